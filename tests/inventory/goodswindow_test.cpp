/*
 * Drives GoodsWindow the way a clerk does, finding its boxes and buttons by object name, and then
 * checks what came of it. A save is judged by the messages in MessageRecorder, the rows in 库存 and
 * 进货日志, the stored signal and the number counter in the settings file. Tests for new goods fill
 * the form with fillNew; tests for an edit pass in a GoodsRow read by rowOf, which can be older
 * than the database. storedRow and compareColumns then check the saved row column by column. Each
 * slot has its own fixture, so rows and counters start afresh.
 */
#include "inventoryfixture.h"
#include "testregistry.h"
#include "uitestsupport.h"

#include "common/messages.h"
#include "db/ui/editsave.h"
#include "inventory/inventorylist.h"
#include "inventory/ui/categorywindow.h"
#include "common/ui/photobox.h"
#include "inventory/ui/goodswindow.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
using test::child;

// Only name, price and quantity vary; the rest is valid, so a test can spoil one box and know the
// cause. The barcode has a blank in it on purpose, to show that the blank is dropped on saving.
// Number and picture are left as the window has them.
void fillNew(GoodsWindow &w, const QString &name, const QString &price, const QString &quantity)
{
    child<QLineEdit>(&w, u"编辑框_名称"_s)->setText(name);
    child<QLineEdit>(&w, u"编辑框_型号"_s)->setText(u"A4"_s);
    child<QLineEdit>(&w, u"编辑框_进价"_s)->setText(price);
    child<QLineEdit>(&w, u"编辑框_批价"_s)->setText(u"13.5"_s);
    child<QLineEdit>(&w, u"编辑框_出价"_s)->setText(u"15"_s);
    child<QLineEdit>(&w, u"编辑框_数量"_s)->setText(quantity);
    child<QLineEdit>(&w, u"编辑框_条码"_s)->setText(u"69 01"_s);
    child<QLineEdit>(&w, u"编辑框_适用"_s)->setText(u"办公室"_s);
    child<QLineEdit>(&w, u"编辑框_备注"_s)->setText(u"黑白激光"_s);
    auto *unit = child<QComboBox>(&w, u"组合框_单位"_s);
    // findText gives -1 for a text that is not in the list, which would leave the unit empty and
    // make the save stop at its check.
    unit->setCurrentIndex(unit->findText(u"台"_s));
    child<QComboBox>(&w, u"组合框_类别"_s)->setEditText(u"打印机"_s);
    auto *supplier = child<QComboBox>(&w, u"组合框_货商"_s);
    supplier->setCurrentIndex(supplier->findText(u"澄枫电脑科技"_s));
}
} // namespace

class GoodsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void newGoodsStoresRowAndLogLine();
    void failedLogLineLeavesNoGoodsRow();
    void unwritableSettingsStillStoreTheGoods();
    void enterMovesToTheNextBox();
    void numberTakenMeanwhileIsIssuedAfresh();
    void validationOrder_data();
    void validationOrder();
    void combosAreReversed();
    void editFillsFromRowAndReadsPictureById();
    void editKeepsInitialsNumberAndQuantity();
    void unknownSupplierStoresMinusOne();
    void uploadPicture();
    void categoryWindowFillsCategory();
    void cameraButtonsDisabled();
    void amountPastEveryAmountStoresNothing();
    void numbersRefused_data();
    void numbersRefused();
    void pastedControlCharactersDropped();
};

namespace {
// Every stored column of a row, by column name.
QHash<QString, QVariant> storedRow(DbConnection &db, const QString &table, const QString &condition,
                                   const QVariantList &values = {})
{
    RecordSet rs(db);
    QHash<QString, QVariant> out;
    // A failed query and a condition without a match both give an empty hash. compareColumns then
    // fails at the first column whose expected text is not empty.
    if (!rs.openQuery(u"select * from "_s + table + u" where "_s + condition, values) || rs.atEnd())
        return out;
    for (const QString &c : rs.columnNames())
        out.insert(c, rs.value(c));
    // A second matching row adds a marker key that compareColumns refuses, so goods stored twice
    // cannot pass as stored once.
    rs.moveNext();
    if (!rs.atEnd())
        out.insert(u"<more rows>"_s, true);
    return out;
}

void compareColumns(const QHash<QString, QVariant> &row, const QList<std::pair<QString, QString>> &expected)
{
    // Column and value are compared as a pair so that a failure names the column. QCOMPARE returns
    // from this helper only: the calling test goes on, already marked as failed.
    for (const auto &[column, value] : expected)
        QCOMPARE(qMakePair(column, row.value(column).toString()), qMakePair(column, value));
    QVERIFY(!row.contains(u"<more rows>"_s));
}

// Builds the row that an edit window is opened with. The supplier's name is not read from 库存,
// which holds only the code, so the caller gives it and can give one that matches no supplier. The
// picture is left out, as the window has to fetch it by id.
GoodsRow rowOf(test::InventoryFixture &f, qint64 id, const QString &supplierName = u"澄枫电脑科技"_s)
{
    RecordSet rs(f.db());
    rs.openQuery(u"select * from 库存 where ID=?"_s, {id});
    GoodsRow g;
    g.id = id;
    g.number = rs.readText(u"单据");
    g.name = rs.readText(u"名称");
    g.model = rs.readText(u"型号");
    g.purchasePrice = Money::read(rs.readText(u"进价"));
    g.wholesalePrice = readOptionalMoney(rs.readText(u"批价"));
    g.retailPrice = readOptionalMoney(rs.readText(u"出价"));
    g.quantity = Quantity::read(rs.readText(u"数量"));
    g.unit = rs.readText(u"单位");
    g.category = rs.readText(u"分类");
    g.supplierName = supplierName;
    g.supplierCode = rs.readText(u"货商");
    g.barcode = rs.readText(u"条码");
    g.fits = rs.readText(u"适用");
    g.description = rs.readText(u"介绍");
    return g;
}
} // namespace

void GoodsWindowTest::newGoodsStoresRowAndLogLine()
{
    test::InventoryFixture f;
    MessageRecorder rec;
    GoodsWindow w(f.session, GoodsWindow::NewGoods);
    QSignalSpy stored(&w, &GoodsWindow::stored);
    QCOMPARE(w.windowTitle(), u"新增货品"_s);
    // The default file's counter is day 201251, number 3: today's next is 4.
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_单据"_s)->text(), u"LK2012514"_s);
    // The blank in the name tells the columns apart: 名称 is stored without it, while 首拼 and the log
    // line keep the name as typed.
    fillNew(w, u"HP 1020"_s, u"12.35"_s, u"5"_s);
    w.setPicture(test::pngBytes(Qt::red));
    child<QPushButton>(&w, u"按钮_保存"_s)->click();

    QCOMPARE(rec.texts(), QStringList{u"货物添加成功！"_s});
    QCOMPARE(rec.last().title, u"OK"_s);
    QCOMPARE(stored.count(), 1);
    // The condition 1=1 selects the whole table, so a stray second row would be noticed too.
    const auto goods = storedRow(f.db(), u"库存"_s, u"1=1"_s);
    compareColumns(goods, {{u"单据"_s, u"LK2012514"_s},
                           {u"名称"_s, u"HP1020"_s},
                           {u"首拼"_s, u"HP 1020"_s},
                           {u"型号"_s, u"A4"_s},
                           {u"条码"_s, u"6901"_s},
                           {u"进价"_s, u"12.35"_s},
                           {u"批价"_s, u"13.5"_s},
                           {u"出价"_s, u"15"_s},
                           {u"数量"_s, u"5"_s},
                           {u"单位"_s, u"台"_s},
                           {u"分类"_s, u"打印机"_s},
                           {u"货商"_s, u"1"_s},
                           {u"适用"_s, u"办公室"_s},
                           {u"介绍"_s, u"黑白激光"_s}});
    QCOMPARE(goods.value(u"img"_s).toByteArray(), test::pngBytes(Qt::red));
    // The amount due is 12.35 × 5 = 61.75, rounded to one decimal: 61.8. The log has 新增 in 编号
    // instead of the id of the new goods.
    compareColumns(storedRow(f.db(), u"进货日志"_s, u"1=1"_s), {{u"编号"_s, u"新增"_s},
                                                                 {u"单据"_s, u"LK2012514"_s},
                                                                 {u"名称"_s, u"HP 1020"_s},
                                                                 {u"型号"_s, u"A4"_s},
                                                                 {u"数量"_s, u"5"_s},
                                                                 {u"进价"_s, u"12.35"_s},
                                                                 {u"时间"_s, u"2012年5月1日"_s},
                                                                 {u"供应商"_s, u"澄枫电脑科技"_s},
                                                                 {u"经手人"_s, u"admin"_s},
                                                                 {u"应付金额"_s, u"61.8"_s}});
    // The number is committed and the window stays for the next article.
    QCOMPARE(f.session.settings.read(u"入库单据开头"_s, u"单据结尾"_s), u"4"_s);
    QCOMPARE(f.session.settings.read(u"入库单据开头"_s, u"单据日期"_s), u"201251"_s);
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_单据"_s)->text(), u"LK2012515"_s);
    // Name and quantity are emptied for the next article, while barcode, unit and picture stay.
    // The barcode box still has its blank: only the stored value was stripped.
    QVERIFY(child<QLineEdit>(&w, u"编辑框_名称"_s)->text().isEmpty());
    QVERIFY(child<QLineEdit>(&w, u"编辑框_数量"_s)->text().isEmpty());
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_条码"_s)->text(), u"69 01"_s);
    QCOMPARE(child<QComboBox>(&w, u"组合框_单位"_s)->currentText(), u"台"_s);
    QVERIFY(!w.picture().isEmpty());
}

void GoodsWindowTest::failedLogLineLeavesNoGoodsRow()
{
    test::InventoryFixture f;
    QFile ini(f.session.settings.filePath());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // The file's bytes are kept to show later that a failed save does not write the settings at
    // all, not even with the same values.
    const QByteArray before = ini.readAll();
    ini.close();
    // Without its table the log line cannot be inserted, while 库存 itself still works. The empty 库存
    // below shows that goods are not kept without their log line.
    QVERIFY(test::write(f.db(), u"alter table 进货日志 rename to 进货日志旧"_s));
    MessageRecorder rec;
    GoodsWindow w(f.session, GoodsWindow::NewGoods);
    QSignalSpy stored(&w, &GoodsWindow::stored);
    fillNew(w, u"HP 1020"_s, u"12.35"_s, u"5"_s);
    child<QPushButton>(&w, u"按钮_保存"_s)->click();
    QCOMPARE(rec.texts(), QStringList{u"货物添加失败！，请确定是否名称与库存中重复，或者其他的问题！"_s});
    QCOMPARE(rec.last().title, u"NO"_s);
    QCOMPARE(f.count(u"库存"_s), 0);
    QCOMPARE(stored.count(), 0);
    QCOMPARE(f.session.settings.read(u"入库单据开头"_s, u"单据结尾"_s), u"3"_s);
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QCOMPARE(ini.readAll(), before);
    // The form keeps its number and its contents, so the clerk can try again without typing
    // everything anew.
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_单据"_s)->text(), u"LK2012514"_s);
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_名称"_s)->text(), u"HP 1020"_s);
}

// The counter cannot be written (the lock file's place is taken): the goods
// are stored all the same, and the clerk is told; the next save skips the
// number stored.
void GoodsWindowTest::unwritableSettingsStillStoreTheGoods()
{
    test::InventoryFixture f;
    QFile ini(f.session.settings.filePath());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray before = ini.readAll();
    ini.close();
    MessageRecorder rec;
    GoodsWindow w(f.session, GoodsWindow::NewGoods);
    QSignalSpy stored(&w, &GoodsWindow::stored);
    fillNew(w, u"HP 1020"_s, u"12.35"_s, u"5"_s);
    // A folder where the lock file must go: version.ini cannot be written.
    QVERIFY(QDir(f.session.runDirectory()).mkpath(u"version.ini.lock"_s));
    child<QPushButton>(&w, u"按钮_保存"_s)->click();
    // The order matters: first the success, then the warning about the settings. That is why the
    // last title is NO although the goods are stored.
    QCOMPARE(rec.texts(), (QStringList{u"货物添加成功！"_s, Settings::writeFailureText()}));
    QCOMPARE(rec.last().title, u"NO"_s);
    QCOMPARE(f.count(u"库存"_s), 1);
    QCOMPARE(f.count(u"进货日志"_s), 1);
    QCOMPARE(stored.count(), 1);
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QCOMPARE(ini.readAll(), before);
    ini.close();
    // With the folder gone the counter can be written again, but it still stands at 3. Counting
    // from the file alone would give LK2012514 a second time, so the next save has to come to
    // LK2012515.
    QVERIFY(QDir(f.session.runDirectory()).rmdir(u"version.ini.lock"_s));
    fillNew(w, u"HP 1022"_s, u"12.35"_s, u"5"_s);
    child<QPushButton>(&w, u"按钮_保存"_s)->click();
    // The highest ID comes first, so scalar() reads the number of the goods saved last.
    QCOMPARE(f.db().scalar(u"select 单据 from 库存 order by ID desc"_s).toString(), u"LK2012515"_s);
}

// Enter moves on box by box, as a clerk types a form through; only Enter in
// the last box (or the save button) saves.
void GoodsWindowTest::enterMovesToTheNextBox()
{
    test::InventoryFixture f;
    MessageRecorder rec;
    GoodsWindow w(f.session, GoodsWindow::NewGoods);
    w.show();
    auto *number = child<QLineEdit>(&w, u"编辑框_单据"_s);
    number->setFocus();
    QTest::keyClick(number, Qt::Key_Return);
    QVERIFY(rec.entries.isEmpty());
    // The window's focusWidget() is asked, not the application's: it names the window's focus
    // child even when the window is not the active one.
    QCOMPARE(w.focusWidget(), child<QLineEdit>(&w, u"编辑框_名称"_s));
    // The Enter key of the number pad has its own key code, so it is tested apart from Return.
    QTest::keyClick(child<QLineEdit>(&w, u"编辑框_名称"_s), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(w.focusWidget(), child<QLineEdit>(&w, u"编辑框_型号"_s));
    QCOMPARE(f.count(u"库存"_s), 0);
    fillNew(w, u"HP 1020"_s, u"12.35"_s, u"5"_s);
    // 备注 is the last box, so here Return saves; after the two moves above the table was still
    // empty.
    QTest::keyClick(child<QLineEdit>(&w, u"编辑框_备注"_s), Qt::Key_Return);
    QCOMPARE(rec.texts(), QStringList{u"货物添加成功！"_s});
    QCOMPARE(f.count(u"库存"_s), 1);
}

void GoodsWindowTest::numberTakenMeanwhileIsIssuedAfresh()
{
    test::InventoryFixture f;
    MessageRecorder rec;
    GoodsWindow w(f.session, GoodsWindow::NewGoods);
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_单据"_s)->text(), u"LK2012514"_s);
    // Another instance on the run directory stores goods with that number first.
    QVERIFY(commitNumber(f.session.settings, DocumentKind::Goods, proposeNumber(f.session.settings, DocumentKind::Goods)));
    fillNew(w, u"HP 1020"_s, u"12.35"_s, u"5"_s);
    child<QPushButton>(&w, u"按钮_保存"_s)->click();
    QCOMPARE(rec.texts(), QStringList{u"货物添加成功！"_s});
    // The window had proposed 4, which the commit above used up. The save therefore takes 5 for
    // both the goods and the log line, the counter ends at 5 and the next proposal is 6.
    QCOMPARE(f.db().scalar(u"select 单据 from 库存"_s).toString(), u"LK2012515"_s);
    QCOMPARE(f.db().scalar(u"select 单据 from 进货日志"_s).toString(), u"LK2012515"_s);
    QCOMPARE(f.session.settings.read(u"入库单据开头"_s, u"单据结尾"_s), u"5"_s);
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_单据"_s)->text(), u"LK2012516"_s);
}

void GoodsWindowTest::validationOrder_data()
{
    // One row for each box that must be filled. The optional prices, barcode and supplier have no
    // row, as they may stay empty.
    QTest::addColumn<QString>("emptied");
    QTest::addColumn<QString>("message");
    QTest::newRow("name") << u"编辑框_名称"_s << u"名称不能为空！"_s;
    QTest::newRow("model") << u"编辑框_型号"_s << u"型号不能为空！"_s;
    QTest::newRow("price") << u"编辑框_进价"_s << u"进价不能为空！"_s;
    QTest::newRow("quantity") << u"编辑框_数量"_s << u"数量不能为空！"_s;
    QTest::newRow("unit") << u"组合框_单位"_s << u"单位不能为空！"_s;
    QTest::newRow("category") << u"组合框_类别"_s << u"类别不能为空！"_s;
}

void GoodsWindowTest::validationOrder()
{
    QFETCH(QString, emptied);
    QFETCH(QString, message);
    test::InventoryFixture f;
    MessageRecorder rec;
    GoodsWindow w(f.session, GoodsWindow::NewGoods);
    w.show();
    fillNew(w, u"HP"_s, u"1"_s, u"1"_s);
    QWidget *field = child<QWidget>(&w, emptied);
    // How a field is emptied depends on its kind: a line edit is cleared, an editable combo loses
    // its text, and a fixed list can only be set to no selection, index -1.
    if (auto *e = qobject_cast<QLineEdit *>(field))
        e->clear();
    else if (auto *c = qobject_cast<QComboBox *>(field); c->isEditable())
        c->setEditText(QString());
    else
        c->setCurrentIndex(-1);
    // Every other field is filled, the later ones included: the message is
    // the emptied field's own.
    child<QPushButton>(&w, u"按钮_保存"_s)->click();
    // Comparing the whole list also shows that the check stops at one message.
    QCOMPARE(rec.texts(), QStringList{message});
    QCOMPARE(rec.last().title, u"NO"_s);
    QCOMPARE(rec.last().icon, MsgIcon::None);
    QCOMPARE(f.count(u"库存"_s), 0);
    // A combo box has widgets inside it, so focus on one of those counts as focus on the field.
    QVERIFY(w.focusWidget() == field || field->isAncestorOf(w.focusWidget()));
}

void GoodsWindowTest::combosAreReversed()
{
    test::InventoryFixture f;
    QVERIFY(test::write(f.db(), u"insert into 货商(货商名称,数值) values ('二号','2'),('三号','3')"_s));
    GoodsWindow w(f.session, GoodsWindow::NewGoods);
    auto *supplier = child<QComboBox>(&w, u"组合框_货商"_s);
    // The fixture brings one supplier and two are added, so there are three, the last one added on
    // top. The item data holds the supplier's code from 数值, and nothing is selected until the
    // clerk chooses.
    QCOMPARE(supplier->count(), 3);
    QCOMPARE(supplier->itemText(0), u"三号"_s);
    QCOMPARE(supplier->itemData(0).toString(), u"3"_s);
    QCOMPARE(supplier->itemText(2), u"澄枫电脑科技"_s);
    QCOMPARE(supplier->currentIndex(), -1);
    auto *unit = child<QComboBox>(&w, u"组合框_单位"_s);
    QCOMPARE(unit->itemText(0), u"斤"_s);
    QCOMPARE(unit->itemText(unit->count() - 1), u"包"_s);
}

void GoodsWindowTest::editFillsFromRowAndReadsPictureById()
{
    test::InventoryFixture f;
    // Two rows with the same number: each keeps its own picture.
    const qint64 first = f.addGoods(u"甲"_s, u"2"_s, u"10"_s, u"1"_s, test::pngBytes(Qt::red), u"电视机"_s, u"LK1"_s);
    // Both rows have the number LK1, so a picture looked up by number could be the blue one. Only
    // the id leads to the red one.
    f.addGoods(u"乙"_s, u"2"_s, u"10"_s, u"1"_s, test::pngBytes(Qt::blue), u"电视机"_s, u"LK1"_s);
    GoodsRow row = rowOf(f, first);
    // The price 11 is set in the row only, not in the database. Finding it in the box shows that
    // the boxes are filled from the row passed in.
    row.wholesalePrice = test::money(u"11"_s);
    GoodsWindow w(f.session, GoodsWindow::EditGoods, row);
    QCOMPARE(w.windowTitle(), u"货品修改"_s);
    QVERIFY(child<QLineEdit>(&w, u"编辑框_数量"_s)->isReadOnly());
    // The read-only box shows on the window's background, the others do not.
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_数量"_s)->palette().color(QPalette::Base),
             w.palette().color(QPalette::Window));
    QVERIFY(child<QLineEdit>(&w, u"编辑框_名称"_s)->palette().color(QPalette::Base)
            != w.palette().color(QPalette::Window));
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_批价"_s)->text(), u"11"_s);
    QCOMPARE(child<QComboBox>(&w, u"组合框_单位"_s)->currentText(), u"台"_s);
    QCOMPARE(child<QComboBox>(&w, u"组合框_类别"_s)->currentText(), u"电视机"_s);
    QCOMPARE(child<QComboBox>(&w, u"组合框_货商"_s)->currentText(), u"澄枫电脑科技"_s);
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_备注"_s)->text(), u"介绍甲"_s);
    QCOMPARE(w.picture(), test::pngBytes(Qt::red));
}

void GoodsWindowTest::editKeepsInitialsNumberAndQuantity()
{
    test::InventoryFixture f;
    const qint64 id = f.addGoods(u"电视"_s, u"3"_s);
    // New goods get their name as 首拼. The separate value DS makes it visible if an edit with a new
    // name overwrites the column.
    QVERIFY(test::write(f.db(), u"update 库存 set 首拼='DS' where ID=?"_s, {id}));
    // Read before the quantity changes, so this row says 3 while the database will say 8. The edit
    // window works with the old copy.
    const GoodsRow row = rowOf(f, id);
    // Meanwhile another workstation books a stock-in.
    QVERIFY(test::write(f.db(), u"update 库存 set 数量='8' where ID=?"_s, {id}));
    MessageRecorder rec;
    QVERIFY(test::write(f.db(), u"insert into 货商(货商名称,数值) values ('二号','2')"_s));
    GoodsWindow w(f.session, GoodsWindow::EditGoods, row);
    QSignalSpy stored(&w, &GoodsWindow::stored);
    // An edit stores the blank in the name, unlike the saving of new goods; the blank in the
    // barcode is dropped in both cases.
    child<QLineEdit>(&w, u"编辑框_名称"_s)->setText(u"彩色 电视"_s);
    child<QLineEdit>(&w, u"编辑框_型号"_s)->setText(u"55寸"_s);
    child<QLineEdit>(&w, u"编辑框_条码"_s)->setText(u"12 34"_s);
    child<QLineEdit>(&w, u"编辑框_进价"_s)->setText(u"100"_s);
    child<QLineEdit>(&w, u"编辑框_批价"_s)->setText(u"120"_s);
    child<QLineEdit>(&w, u"编辑框_出价"_s)->setText(u"150"_s);
    auto *unit = child<QComboBox>(&w, u"组合框_单位"_s);
    unit->setCurrentIndex(unit->findText(u"个"_s));
    child<QComboBox>(&w, u"组合框_类别"_s)->setEditText(u"TCL"_s);
    auto *supplier = child<QComboBox>(&w, u"组合框_货商"_s);
    supplier->setCurrentIndex(supplier->findText(u"二号"_s));
    child<QLineEdit>(&w, u"编辑框_适用"_s)->setText(u"客厅"_s);
    child<QLineEdit>(&w, u"编辑框_备注"_s)->setText(u"新款"_s);
    w.setPicture(test::pngBytes(Qt::green));
    child<QPushButton>(&w, u"按钮_保存"_s)->click();
    QCOMPARE(rec.texts(), QStringList{u"货物修改成功！"_s});
    QCOMPARE(rec.last().title, u"OK"_s);
    QCOMPARE(stored.count(), 1);
    const auto goods = storedRow(f.db(), u"库存"_s, u"ID=?"_s, {id});
    // Number, initials and quantity must be what they were in the database. Above all the quantity
    // has to be 8: writing back the 3 from the row would undo the other workstation's stock-in.
    compareColumns(goods, {{u"单据"_s, u"LK-电视"_s},
                           {u"名称"_s, u"彩色 电视"_s},
                           {u"首拼"_s, u"DS"_s},
                           {u"型号"_s, u"55寸"_s},
                           {u"条码"_s, u"1234"_s},
                           {u"进价"_s, u"100"_s},
                           {u"批价"_s, u"120"_s},
                           {u"出价"_s, u"150"_s},
                           {u"数量"_s, u"8"_s},
                           {u"单位"_s, u"个"_s},
                           {u"分类"_s, u"TCL"_s},
                           {u"货商"_s, u"2"_s},
                           {u"适用"_s, u"客厅"_s},
                           {u"介绍"_s, u"新款"_s}});
    QCOMPARE(goods.value(u"img"_s).toByteArray(), test::pngBytes(Qt::green));
    // An edit writes no log line.
    QCOMPARE(f.count(u"进货日志"_s), 0);

    // A row deleted meanwhile cannot be changed, and the clerk is told why.
    rec.clear();
    QVERIFY(test::write(f.db(), u"delete from 库存 where ID=?"_s, {id}));
    // The window opens without complaint from a row that is already gone. Only the save finds out,
    // and it must not insert the goods anew.
    GoodsWindow again(f.session, GoodsWindow::EditGoods, row);
    child<QPushButton>(&again, u"按钮_保存"_s)->click();
    QCOMPARE(rec.texts(), QStringList{changedMeanwhileText()});
    QCOMPARE(rec.last().title, u"NO"_s);
    QCOMPARE(f.count(u"库存"_s), 0);
}

void GoodsWindowTest::unknownSupplierStoresMinusOne()
{
    test::InventoryFixture f;
    const qint64 id = f.addGoods(u"甲"_s, u"3"_s);
    // The name matches no supplier in the list, as after a renaming, although the row still has
    // the code it was stored with.
    const GoodsRow row = rowOf(f, id, u"改过名的货商"_s);
    MessageRecorder rec;
    GoodsWindow w(f.session, GoodsWindow::EditGoods, row);
    QCOMPARE(child<QComboBox>(&w, u"组合框_货商"_s)->currentIndex(), -1);
    // With nothing selected the save writes -1 as the supplier's code and does not fall back on
    // the row's old code.
    child<QPushButton>(&w, u"按钮_保存"_s)->click();
    QCOMPARE(f.goodsText(id, u"货商"_s), u"-1"_s);
    // No picture: the stored picture is empty.
    QVERIFY(f.db().scalar(u"select img from 库存 where ID=?"_s, {id}).toByteArray().isEmpty());
}

void GoodsWindowTest::uploadPicture()
{
    test::InventoryFixture f;
    const QString path = f.database.runDirectory() + u"/p.png"_s;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(test::pngBytes(Qt::green));
    file.close();
    MessageRecorder rec;
    GoodsWindow w(f.session, GoodsWindow::NewGoods);
    // The recorder answers the file dialogs from this list in order: the empty name stands for a
    // cancelled dialog, the path for a chosen file.
    rec.fileNames << QString() << path;
    child<QPushButton>(&w, u"按钮_上传"_s)->click(); // cancelled
    QVERIFY(w.picture().isEmpty());
    QVERIFY(rec.lastFilter.startsWith(u"图片文件(*.JPEG,*.gif,*.png,*.bmp)"_s));
    child<QPushButton>(&w, u"按钮_上传"_s)->click();
    QCOMPARE(w.picture(), test::pngBytes(Qt::green));
    // The kept bytes and the shown image are separate results: the bytes must equal the file's,
    // and the label must have got a pixmap from them.
    QVERIFY(!child<QLabel>(&w, u"图片框_图片"_s)->pixmap().isNull());
    test::saveShot(&w, u"goods-window"_s);
}

void GoodsWindowTest::categoryWindowFillsCategory()
{
    test::InventoryFixture f;
    GoodsWindow w(f.session, GoodsWindow::NewGoods);
    w.show();
    // Mouse clicks go to positions, so the window has to be laid out and on screen first. The same
    // holds for the category window below.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(child<QWidget>(&w, u"透明标签1"_s), Qt::LeftButton);
    CategoryWindow *cw = w.categoryWindow();
    QVERIFY(cw);
    QVERIFY(cw->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(cw));
    // The search goes through nested items as well. One single match is required, as the click
    // goes to the first one found.
    const QList<QTreeWidgetItem *> found = cw->tree()->findItems(u"TCL"_s, Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(found.size(), 1);
    const QRect r = cw->tree()->visualItemRect(found.first());
    // visualItemRect() counts from the viewport's corner, and item views take their mouse events
    // there, so the click is sent to the viewport, not to the tree.
    QTest::mouseClick(cw->tree()->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(child<QComboBox>(&w, u"组合框_类别"_s)->currentText(), u"TCL"_s);
    cw->close();
}

void GoodsWindowTest::cameraButtonsDisabled()
{
    test::InventoryFixture f;
    // As on a workstation without a camera, whatever this machine has.
    PhotoBox::setCameraCheck([] { return false; });
    GoodsWindow w(f.session, GoodsWindow::NewGoods);
    // The check is set for the whole class, not for one window. It is reset right after the window
    // is built so that later tests do not inherit the missing camera.
    PhotoBox::setCameraCheck({});
    QVERIFY(!child<QPushButton>(&w, u"按钮_摄像头"_s)->isEnabled());
    QVERIFY(!child<QPushButton>(&w, u"按钮_拍照"_s)->isEnabled());
    QVERIFY(child<QPushButton>(&w, u"按钮_上传"_s)->isEnabled());
}

// Price × quantity beyond any amount would log the goods with no amount due.
void GoodsWindowTest::amountPastEveryAmountStoresNothing()
{
    test::InventoryFixture f;
    MessageRecorder rec;
    GoodsWindow w(f.session, GoodsWindow::NewGoods);
    w.show();
    // Price and quantity each pass as numbers on their own; only their product, about 10 to the
    // power of 22, is too large. So the message is the one for the total, and the focus goes to
    // the quantity.
    fillNew(w, u"HP"_s, u"999999999999"_s, u"9999999999"_s);
    child<QPushButton>(&w, u"按钮_保存"_s)->click();
    QCOMPARE(rec.texts(), QStringList{lineTotalTooLargeMessage});
    QCOMPARE(rec.last().title, u"NO"_s);
    QCOMPARE(w.focusWidget(), child<QLineEdit>(&w, u"编辑框_数量"_s));
    QCOMPARE(f.count(u"库存"_s), 0);
    QCOMPARE(f.count(u"进货日志"_s), 0);
}

void GoodsWindowTest::numbersRefused_data()
{
    // Each numeric box has at least one row. The texts show that words, a trailing unit and an
    // exponent are refused, even where the exponent form would be a number to a computer.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("quantity 五台") << u"编辑框_数量"_s << u"五台"_s << u"数量必须是数字！"_s;
    QTest::newRow("quantity 1e308") << u"编辑框_数量"_s << u"1e308"_s << u"数量必须是数字！"_s;
    QTest::newRow("purchase price") << u"编辑框_进价"_s << u"十二元"_s << u"进价必须是数字！"_s;
    QTest::newRow("wholesale price") << u"编辑框_批价"_s << u"12元"_s << u"批价必须是数字！"_s;
    QTest::newRow("retail price") << u"编辑框_出价"_s << u"1e5"_s << u"出价必须是数字！"_s;
}

void GoodsWindowTest::numbersRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    test::InventoryFixture f;
    MessageRecorder rec;
    GoodsWindow w(f.session, GoodsWindow::NewGoods);
    w.show();
    // Price and quantity are negative from the start, so a refusal of negative numbers would bring
    // a message other than the expected one.
    fillNew(w, u"HP"_s, u"-1.5"_s, u"-2"_s);
    auto *box = child<QLineEdit>(&w, field);
    box->setText(text);
    child<QPushButton>(&w, u"按钮_保存"_s)->click();
    QCOMPARE(rec.texts(), QStringList{message});
    QCOMPARE(rec.last().title, u"NO"_s);
    QCOMPARE(rec.last().icon, MsgIcon::None);
    QCOMPARE(w.focusWidget(), box);
    QCOMPARE(f.count(u"库存"_s), 0);
    QCOMPARE(f.count(u"进货日志"_s), 0);
    // Negative numbers and empty optional prices are taken.
    rec.clear();
    // A required box gets -3 and an optional price is emptied. The save then succeeds in the same
    // window, so a refusal leaves nothing behind that blocks the next try.
    box->setText(field == u"编辑框_批价"_s || field == u"编辑框_出价"_s ? QString() : u"-3"_s);
    child<QPushButton>(&w, u"按钮_保存"_s)->click();
    QCOMPARE(rec.texts(), QStringList{u"货物添加成功！"_s});
    QCOMPARE(f.count(u"库存"_s), 1);
}

void GoodsWindowTest::pastedControlCharactersDropped()
{
    test::InventoryFixture f;
    GoodsWindow w(f.session, GoodsWindow::NewGoods);
    auto *name = child<QLineEdit>(&w, u"编辑框_名称"_s);
    // insert() is what a paste does.
    name->insert(u"惠普"_s + QChar(0) + u"打印\t机\r\n"_s);
    // The characters are taken out without a blank in their place: 打印, a tab and 机 become 打印机.
    QCOMPARE(name->text(), u"惠普打印机"_s);
    auto *category = child<QComboBox>(&w, u"组合框_类别"_s);
    // An editable combo box takes a paste in its inner line edit, so the filter has to work there
    // too.
    category->lineEdit()->insert(u"打印\n机"_s);
    QCOMPARE(category->currentText(), u"打印机"_s);
}

SHOPDESK_TEST(GoodsWindowTest)
#include "goodswindow_test.moc"
