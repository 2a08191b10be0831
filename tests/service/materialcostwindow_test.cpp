/*
 * Operates MaterialCostWindow the way a user does: type or pick lines, delete them, change prices,
 * save. Until the save, lines live in the window's model with the newest at row 0, and neither 库存
 * nor 业务费用 changes. Saving stores the lines, takes the stock and closes the window without a
 * message, whereas a shortage leaves window and lines in place for correction. Questions and input
 * boxes are answered by MessageRecorder, whose chosen and inputs must be set before the click or
 * signal that opens them.
 */
#include "servicefixture.h"
#include "testregistry.h"
#include "uitestsupport.h"

#include "common/messages.h"
#include "inventory/ui/categorywindow.h"
#include "sales/ui/itempicker.h"
#include "service/servicelist.h"
#include "service/ui/materialcostwindow.h"
#include "service/ui/servicepage.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTreeView>

using namespace shopdesk;
using namespace Qt::StringLiterals;
using test::child;

namespace {
// The three prices are set alike, so the picker test expects 120 whichever of them the picker
// takes over.
qint64 addStock(test::ServiceFixture &f, const QString &number, const QString &name, const QString &model,
                const QString &quantity, const QString &price)
{
    f.insert(u"库存"_s, {{u"单据"_s, number}, {u"名称"_s, name}, {u"首拼"_s, u"X"_s}, {u"型号"_s, model},
                         {u"数量"_s, quantity}, {u"出价"_s, price}, {u"批价"_s, price}, {u"进价"_s, price}});
    return f.db().scalar(u"select max(ID) from 库存"_s).toLongLong();
}

// An open order of 张三 with a fan (5 in stock) and a screen (10 in stock).
struct Shop {
    // Declared first and used by the members' setup in the constructor; windows opened on
    // f.session must be gone before the Shop is.
    test::ServiceFixture f;
    qint64 order = 0;
    qint64 fan = 0;
    qint64 screen = 0;
    Shop()
    {
        f.addCustomer(u"张三"_s, u"KH1"_s, u"ZS"_s);
        order = f.addOrder(u"YW2012511"_s, {{u"工单"_s, u"在修"_s}, {u"客户"_s, u"KH1"_s}});
        fan = addStock(f, u"SP2"_s, u"风扇"_s, u"F1"_s, u"5"_s, u"8"_s);
        screen = addStock(f, u"SP1"_s, u"屏幕"_s, u"L-19"_s, u"10"_s, u"120"_s);
    }
    // Reads the database, not the window, so it shows a change only after a save.
    QString stock(qint64 id) { return f.database.storedText(u"库存"_s, id, u"数量"_s); }
};

// Replaces the text of all four boxes before inserting, so leftovers from a refused line do not
// leak into the next one.
void typeLine(MaterialCostWindow &w, const QString &name, const QString &model, const QString &quantity,
              const QString &price)
{
    child<QLineEdit>(&w, u"编辑框_名称"_s)->setText(name);
    child<QLineEdit>(&w, u"编辑框_型号"_s)->setText(model);
    child<QLineEdit>(&w, u"编辑框_数量"_s)->setText(quantity);
    child<QLineEdit>(&w, u"编辑框_单价"_s)->setText(price);
    child<QPushButton>(&w, u"按钮_插入"_s)->click();
}

// The values come in the order of the columns: 单据, name, model, quantity, price, total. The first
// is empty for a typed line.
QStringList lineAt(const MaterialCostWindow &w, int row)
{
    QStringList out;
    for (int c = 0; c < w.lineModel()->columnCount(); ++c)
        out << w.lineModel()->index(row, c).data().toString();
    return out;
}

QString total(MaterialCostWindow &w) { return child<QLabel>(&w, u"标签_合计"_s)->text(); }

// Replaces any earlier selection by the whole row, since the delete button works on the selected
// line.
void selectLine(MaterialCostWindow &w, int row)
{
    child<QTreeView>(&w, u"超级列表框_显示"_s)
        ->selectionModel()
        ->select(w.lineModel()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
} // namespace

class MaterialCostWindowTest : public QObject {
    Q_OBJECT
private slots:
    void typedLinesMergeOnlyAtTheTop();
    void typedLineRefusals_data();
    void typedLineRefusals();
    void deleteAsksForMoreThanOne();
    void priceEdit();
    void pickerAddsLinesWithTheirNumber();
    void shortStockKeepsTheWindowAndStoresNothing();
    void saveFromThePageStoresClosesAndRefreshes();
    void emptySaveOnlyCloses();
};

// Equal goods are added to the newest line alone; the same goods further down stay a line of their
// own.
void MaterialCostWindowTest::typedLinesMergeOnlyAtTheTop()
{
    Shop s;
    MaterialCostWindow w(s.f.session, s.order);
    QCOMPARE(total(w), u"0.00"_s);
    MessageRecorder rec;
    typeLine(w, u"风扇"_s, u"F1"_s, u"2"_s, u"8"_s);
    typeLine(w, u"风扇"_s, u"F1"_s, u"1"_s, u"99"_s); // merges; the line keeps its price
    QCOMPARE(w.lineModel()->rowCount(), 1);
    // 2 + 1 = 3 pieces at the first price of 8 make 24. The 99 typed with the second insert is
    // dropped.
    QCOMPARE(lineAt(w, 0), (QStringList{u""_s, u"风扇"_s, u"F1"_s, u"3"_s, u"8"_s, u"24"_s}));
    typeLine(w, u"人工"_s, u""_s, u"1"_s, u"0.1"_s);
    typeLine(w, u"风扇"_s, u"F1"_s, u"1"_s, u"8"_s); // not the top line: a new one
    QCOMPARE(w.lineModel()->rowCount(), 3);
    // The first fan line has moved down to row 2 and still holds 3 pieces, because 人工 was on top
    // when these fans were typed.
    QCOMPARE(lineAt(w, 0), (QStringList{u""_s, u"风扇"_s, u"F1"_s, u"1"_s, u"8"_s, u"8"_s}));
    QCOMPARE(lineAt(w, 1), (QStringList{u""_s, u"人工"_s, u""_s, u"1"_s, u"0.1"_s, u"0.1"_s}));
    // 24 + 0.1 + 8 = 32.1, shown with two decimals.
    QCOMPARE(total(w), u"32.10"_s);
    QVERIFY(rec.entries.isEmpty());
    // Each insert leaves the four boxes empty for the next line.
    for (const QString &box : {u"编辑框_名称"_s, u"编辑框_型号"_s, u"编辑框_数量"_s, u"编辑框_单价"_s})
        QVERIFY2(child<QLineEdit>(&w, box)->text().isEmpty(), qPrintable(box));
    QCOMPARE(w.lineModel()->index(0, MaterialCostWindow::TotalColumn).data(Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignRight | Qt::AlignVCenter));
    test::saveShot(&w, u"material-costs"_s);
}

void MaterialCostWindowTest::typedLineRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("message");
    // Two different texts: this one for an empty box, the next for content that is not a usable
    // number.
    const QString empty = u"名称，数量，单价等内容不能为空！"_s;
    const QString notNumber = u"数量和单价须为数字，数量大于0！"_s;
    QTest::newRow("no name") << u""_s << u"1"_s << u"1"_s << empty;
    QTest::newRow("no quantity") << u"风扇"_s << u""_s << u"1"_s << empty;
    QTest::newRow("no price") << u"风扇"_s << u"1"_s << u""_s << empty;
    QTest::newRow("text quantity") << u"风扇"_s << u"abc"_s << u"1"_s << notNumber;
    QTest::newRow("zero quantity") << u"风扇"_s << u"0"_s << u"1"_s << notNumber;
    QTest::newRow("negative price") << u"风扇"_s << u"1"_s << u"-5"_s << notNumber;
    QTest::newRow("1e308") << u"风扇"_s << u"1e308"_s << u"1"_s << notNumber;
    // Quantity and price each pass on their own, but their product of about 9 × 10^20 does not fit
    // an amount, hence a message of its own.
    QTest::newRow("amount too large") << u"风扇"_s << u"9000000000"_s << u"99999999999"_s
                                      << u"金额过大，无法插入！"_s;
}

void MaterialCostWindowTest::typedLineRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(QString, message);
    Shop s;
    MaterialCostWindow w(s.f.session, s.order);
    MessageRecorder rec;
    // The model is left empty in every row; it is optional, so it cannot be the cause of the
    // refusal.
    typeLine(w, name, u""_s, quantity, price);
    SHOPDESK_VERIFY_MESSAGE(rec, message, u"ON"_s, MsgIcon::None);
    QCOMPARE(w.lineModel()->rowCount(), 0);
    // The boxes keep what was typed, so the user can correct it, whereas a successful insert
    // empties them.
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_数量"_s)->text(), quantity);
}

void MaterialCostWindowTest::deleteAsksForMoreThanOne()
{
    Shop s;
    MaterialCostWindow w(s.f.session, s.order);
    MessageRecorder rec;
    typeLine(w, u"人工"_s, u""_s, u"1"_s, u"30"_s);
    typeLine(w, u"风扇"_s, u"F1"_s, u"5"_s, u"3"_s);
    // Makes sure that no line is selected, whatever the inserts left behind.
    child<QTreeView>(&w, u"超级列表框_显示"_s)->selectionModel()->clearSelection();
    child<QPushButton>(&w, u"按钮_删除"_s)->click(); // nothing selected: nothing goes
    QCOMPARE(w.lineModel()->rowCount(), 2);
    selectLine(w, 0);
    // Answers are positions in the list of choices: 0 deletes the whole line, 1 takes off one
    // piece, and -1 stands for Cancel.
    rec.chosen = {-1}; // Cancel, the default, changes nothing
    child<QPushButton>(&w, u"按钮_删除"_s)->click();
    // The number in brackets is the quantity of the selected line, here 5 fans.
    QCOMPARE(rec.last().text, u"该货物有（5）件\r\n按全部删除则删除整行！\r\n按删除一件则数量减一，取消则不删除"_s);
    QCOMPARE(rec.last().title, u"询问"_s);
    QCOMPARE(rec.last().icon, MsgIcon::Information);
    QVERIFY(rec.last().cancelIsDefault);
    QCOMPARE(rec.last().choices, (QStringList{u"全部删除"_s, u"删除一件"_s}));
    QCOMPARE(lineAt(w, 0), (QStringList{u""_s, u"风扇"_s, u"F1"_s, u"5"_s, u"3"_s, u"15"_s}));
    // 30 for 人工 plus 5 × 3 = 15 for the fans.
    QCOMPARE(total(w), u"45.00"_s);
    rec.chosen = {1}; // one piece
    child<QPushButton>(&w, u"按钮_删除"_s)->click();
    // One piece fewer: 4 × 3 = 12, so the total drops from 45 to 42.
    QCOMPARE(lineAt(w, 0), (QStringList{u""_s, u"风扇"_s, u"F1"_s, u"4"_s, u"3"_s, u"12"_s}));
    QCOMPARE(total(w), u"42.00"_s);
    rec.chosen = {0}; // the whole line
    // The row is not selected again, so this relies on the selection surviving the change of
    // quantity.
    child<QPushButton>(&w, u"按钮_删除"_s)->click();
    QCOMPARE(w.lineModel()->rowCount(), 1);
    rec.clear();
    // What is left is 人工 with quantity 1. Taking one piece and deleting the line are then the same
    // thing, so there is nothing to ask.
    selectLine(w, 0);
    child<QPushButton>(&w, u"按钮_删除"_s)->click(); // one piece goes without a question
    QVERIFY(rec.entries.isEmpty());
    QCOMPARE(w.lineModel()->rowCount(), 0);
    QCOMPARE(total(w), u"0.00"_s);
}

void MaterialCostWindowTest::priceEdit()
{
    Shop s;
    MaterialCostWindow w(s.f.session, s.order);
    MessageRecorder rec;
    typeLine(w, u"风扇"_s, u"F1"_s, u"3"_s, u"8"_s);
    QTreeView *list = child<QTreeView>(&w, u"超级列表框_显示"_s);
    // Must be set before activated is emitted, because the price dialog is answered from it while
    // the signal is being handled.
    rec.inputs = {u"2.1"_s};
    emit list->activated(w.lineModel()->index(0, 1));
    QCOMPARE(rec.dialogTitles.last(), u" 修改商品单价"_s);
    // The dialog starts from the current price, so confirming it unchanged would keep the line as
    // it is.
    QCOMPARE(rec.proposedInputs.last(), u"8"_s);
    // Exact: 3 × 2.1 is 6.3, not 6.2999999.
    QCOMPARE(lineAt(w, 0), (QStringList{u""_s, u"风扇"_s, u"F1"_s, u"3"_s, u"2.1"_s, u"6.3"_s}));
    QCOMPARE(total(w), u"6.30"_s);
    // An unreadable price is refused with a message, and the line keeps the 2.1 from the edit
    // before, as the last comparison shows.
    rec.inputs = {u"abc"_s};
    emit list->activated(w.lineModel()->index(0, 1));
    SHOPDESK_VERIFY_MESSAGE(rec, u"单价须为不小于0的数字！"_s, u"ON"_s, MsgIcon::None);
    rec.inputs.clear(); // Cancel
    emit list->activated(w.lineModel()->index(0, 1));
    QCOMPARE(lineAt(w, 0), (QStringList{u""_s, u"风扇"_s, u"F1"_s, u"3"_s, u"2.1"_s, u"6.3"_s}));
}

void MaterialCostWindowTest::pickerAddsLinesWithTheirNumber()
{
    Shop s;
    MaterialCostWindow w(s.f.session, s.order);
    MessageRecorder rec;
    // A typed line comes first, so the picked one has to appear above it and both kinds take part
    // in the same save.
    typeLine(w, u"人工"_s, u""_s, u"1"_s, u"30"_s);
    child<QPushButton>(&w, u"按钮_选择"_s)->click();
    ItemPicker *p = w.picker();
    QVERIFY(p);
    // Sets the field to search in before the text, so that 屏幕 is looked up among the names.
    child<QComboBox>(p, u"组合框1"_s)->setCurrentText(u"名称"_s);
    child<QLineEdit>(p, u"编辑框_查询"_s)->setText(u"屏幕"_s);
    p->search();
    QCOMPARE(p->goods()->rowCount(), 1);
    p->goodsList()->selectionModel()->select(p->goods()->index(0, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    child<QLineEdit>(p, u"编辑框_数量"_s)->setText(u"2"_s);
    child<QPushButton>(p, u"按钮_插入"_s)->click();
    QCOMPARE(w.lineModel()->rowCount(), 2);
    // Unlike a typed line, a picked one carries its 单据, SP1, by which the save finds the stock
    // row. 2 × 120 = 240, and with the 30 for 人工 the total is 270.
    QCOMPARE(lineAt(w, 0), (QStringList{u"SP1"_s, u"屏幕"_s, u"L-19"_s, u"2"_s, u"120"_s, u"240"_s}));
    QCOMPARE(total(w), u"270.00"_s);
    child<QPushButton>(&w, u"按钮_保存"_s)->click();
    // 10 - 2 = 8. The 人工 line matches no goods, so it is stored without moving any stock.
    QCOMPARE(s.stock(s.screen), u"8"_s);
    QCOMPARE(s.f.count(u"业务费用"_s), 2);
}

void MaterialCostWindowTest::shortStockKeepsTheWindowAndStoresNothing()
{
    Shop s;
    // On the heap, because the window deletes itself after the successful save at the end.
    auto *w = new MaterialCostWindow(s.f.session, s.order);
    QPointer<MaterialCostWindow> alive(w);
    w->show();
    MessageRecorder rec;
    // This line would fit, so the unchanged 10 screens below show that nothing is stored in part.
    typeLine(*w, u"屏幕"_s, u"L-19"_s, u"2"_s, u"120"_s);
    typeLine(*w, u"风扇"_s, u"F1"_s, u"6"_s, u"8"_s); // 5 in stock
    child<QPushButton>(w, u"按钮_保存"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"(风扇)货物库存不够！"_s, u"ON"_s, MsgIcon::None);
    // Delivers a deletion that might be pending, so that the checks for a living window mean
    // something.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alive);
    QVERIFY(w->isVisible());
    QCOMPARE(w->lineModel()->rowCount(), 2);
    QCOMPARE(s.f.count(u"业务费用"_s), 0);
    QCOMPARE(s.stock(s.fan), u"5"_s);
    QCOMPARE(s.stock(s.screen), u"10"_s);
    // One less and the same window saves.
    rec.chosen = {1}; // 删除一件
    // Row 0 is the fan line, being the last one typed. Taking one piece off leaves 6 - 1 = 5,
    // exactly what is in stock.
    selectLine(*w, 0);
    child<QPushButton>(w, u"按钮_删除"_s)->click();
    child<QPushButton>(w, u"按钮_保存"_s)->click();
    // 5 - 5 = 0 fans and 10 - 2 = 8 screens: the refused attempt before has not been counted as
    // well.
    QCOMPARE(s.stock(s.fan), u"0"_s);
    QCOMPARE(s.stock(s.screen), u"8"_s);
    QCOMPARE(s.f.count(u"业务费用"_s), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!alive);
}

void MaterialCostWindowTest::saveFromThePageStoresClosesAndRefreshes()
{
    Shop s;
    ServicePage page(s.f.session);
    page.openPage();
    // The action works on the selected order, so a row has to be selected first; the Shop holds a
    // single order, at row 0.
    page.grid()->selectionModel()->select(page.orderModel()->index(0, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCOMPARE(page.costModel()->rowCount(), 0);
    child<QAction>(&page, u"动作_费用"_s)->trigger();
    // Found as a child of the page; the guarded pointer then shows when the window has deleted
    // itself.
    QPointer<MaterialCostWindow> w = page.findChild<MaterialCostWindow *>();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    MessageRecorder rec;
    typeLine(*w, u"风扇"_s, u"F1"_s, u"2"_s, u"8"_s);
    child<QPushButton>(w, u"按钮_保存"_s)->click();
    QVERIFY(rec.entries.isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!w);
    // The page's cost list went from 0 rows to 1 without being reloaded by the test, so closing
    // after a save refreshes it.
    QCOMPARE(page.costModel()->rowCount(), 1);
    QCOMPARE(s.stock(s.fan), u"3"_s);
}

void MaterialCostWindowTest::emptySaveOnlyCloses()
{
    Shop s;
    auto *w = new MaterialCostWindow(s.f.session, s.order);
    QPointer<MaterialCostWindow> alive(w);
    w->show();
    MessageRecorder rec;
    // With no lines there is nothing to store, and the button still closes the window, without a
    // message or a row in 业务费用.
    child<QPushButton>(w, u"按钮_保存"_s)->click();
    QVERIFY(rec.entries.isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!alive);
    QCOMPARE(s.f.count(u"业务费用"_s), 0);
}

SHOPDESK_TEST(MaterialCostWindowTest)
#include "materialcostwindow_test.moc"
