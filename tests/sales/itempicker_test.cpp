/*
 * Exercises the goods picker of the sales side against a real fixture database and a
 * StandInTarget, which takes the place of the window that receives the goods. Typing in the search
 * box fills the list at once, a selected row and a quantity are then inserted, and the target's
 * lines and total show what arrived. The picker counts what the target already holds against the
 * stock, so several tests put lines there first. The remaining tests cover prices by customer
 * type, the keyboard, the category window, the picture preview and the customer type kept after
 * closing. Tests that look at focus or visibility show the picker and wait until it is exposed.
 */
#include "salesfixture.h"
#include "testregistry.h"
#include "uitestsupport.h"

#include "common/messages.h"
#include "inventory/ui/categorywindow.h"
#include "sales/pickerrules.h"
#include "db/ui/picturepreview.h"
#include "sales/ui/itempicker.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeView>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
using test::child;

// Reads the shown text of one column from top to bottom, so comparing with a list also checks the
// order of the rows.
QStringList listColumn(const ItemPicker &p, int column)
{
    QStringList out;
    for (int r = 0; r < p.goods()->rowCount(); ++r)
        out << p.goods()->index(r, column).data().toString();
    return out;
}

// Selects through the selection model, which works even while the picker is not shown. Tests that
// check a refused insert without a selection leave this call out.
void selectRow(ItemPicker &p, int row)
{
    p.goodsList()->selectionModel()->select(p.goods()->index(row, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The entry is chosen before the text is set, because the change of text is what runs the search
// and it must already look in the right column.
void searchFor(ItemPicker &p, const QString &entry, const QString &text)
{
    child<QComboBox>(&p, u"组合框1"_s)->setCurrentText(entry);
    child<QLineEdit>(&p, u"编辑框_查询"_s)->setText(text);
}

QLineEdit *quantityBox(ItemPicker &p) { return child<QLineEdit>(&p, u"编辑框_数量"_s); }
void clickInsert(ItemPicker &p) { child<QPushButton>(&p, u"按钮_插入"_s)->click(); }

// A double-click on a row selects it and reports the double-click.
void doubleClickRow(ItemPicker &p, int row)
{
    selectRow(p, row);
    emit p.goodsList()->doubleClicked(p.goods()->index(row, 1));
}
} // namespace

class ItemPickerTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithTypesAndTheWholeList_data();
    void opensWithTypesAndTheWholeList();
    void searchFillsAndEmptyTextListsAll();
    void hostileSearchFindsNothing();
    void customerTypeRelistsWithItsPrice();
    void stockShortThenMerge();
    void fractionalQuantityWithinStock();
    void refusals_data();
    void refusals();
    void materialCostTarget();
    void doubleClickProposesQuantity();
    void keyboardPath();
    void categoryWindowFilters();
    void previewShowsAndEnds();
    void rememberedTypeOnClose();
};

// 同行 is offered the wholesale price 80, the others the retail price 100. 批发 is not in the list of
// types, so the picker falls back to 老客, just as it does without a customer.
void ItemPickerTest::opensWithTypesAndTheWholeList_data()
{
    QTest::addColumn<QString>("customerType");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("price");
    QTest::newRow("no customer") << QString() << u"老客"_s << u"100"_s;
    QTest::newRow("同行 customer") << u"同行"_s << u"同行"_s << u"80"_s;
    QTest::newRow("type not listed") << u"批发"_s << u"老客"_s << u"100"_s;
}

void ItemPickerTest::opensWithTypesAndTheWholeList()
{
    QFETCH(QString, customerType);
    QFETCH(QString, shown);
    QFETCH(QString, price);
    test::SalesFixture f;
    f.addGoods(test::GoodsValues::named(u"电视"_s).withRetail(u"100"_s).withWholesale(u"80"_s));
    // salesLines() makes a target with a unit column; the material costs used further down have
    // none.
    test::StandInTarget t(PickerTargetLayout::salesLines());
    ItemPicker p(f.session, t.target, customerType);
    QCOMPARE(p.windowTitle(), u"选中物品"_s);
    auto *types = child<QComboBox>(&p, u"组合框_分类"_s);
    QCOMPARE(types->count(), 3);
    QCOMPARE(types->itemText(0), u"老客"_s);
    QCOMPARE(types->itemText(1), u"同行"_s);
    // The prices start from the customer's type.
    QCOMPARE(types->currentText(), shown);
    auto *entries = child<QComboBox>(&p, u"组合框1"_s);
    QStringList captions;
    for (int i = 0; i < entries->count(); ++i)
        captions << entries->itemText(i);
    QCOMPARE(captions, (QStringList{u"单据"_s, u"名称"_s, u"首拼"_s, u"规格"_s, u"条码"_s, u"适用"_s}));
    // Every goods row at once, before anything is typed.
    QCOMPARE(listColumn(p, PickerName), QStringList{u"电视"_s});
    QCOMPARE(p.goods()->goodsAt(0).price.text(), price);
    QCOMPARE(quantityBox(p)->text(), u"1"_s);
    QCOMPARE(child<QPushButton>(&p, u"按钮_插入"_s)->text(), u"插入"_s);
    QCOMPARE(child<QPushButton>(&p, u"按钮_关闭"_s)->text(), u"关闭(&X)"_s);
    child<QWidget>(&p, u"透明标签1"_s);
    child<QComboBox>(&p, u"组合框_选择分类"_s);
    QVERIFY(!child<QFrame>(&p, u"外形框_库存预览"_s)->isVisible());
    QCOMPARE(child<QTimer>(&p, u"时钟1"_s)->interval(), 1000);
    p.show();
    // Waiting for the window lets its show and layout events run before focus and column widths
    // are read.
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    QVERIFY(p.focusWidget() == child<QWidget>(&p, u"编辑框_查询"_s));
    QHeaderView *header = p.goodsList()->header();
    QCOMPARE(header->sectionSize(PickerName), 175);
    // The goods' ID stays in the model although the clerk does not see it.
    QVERIFY(header->isSectionHidden(PickerGoodsId));
}

void ItemPickerTest::searchFillsAndEmptyTextListsAll()
{
    test::SalesFixture f;
    f.addGoods(test::GoodsValues::named(u"电视"_s));
    f.addGoods(test::GoodsValues::named(u"冰箱"_s));
    f.addGoods(test::GoodsValues::named(u"电饭煲"_s));
    test::StandInTarget t(PickerTargetLayout::salesLines());
    ItemPicker p(f.session, t.target);
    searchFor(p, u"名称"_s, u"电"_s);
    // 电 stands in two of the three names, and they come in the order in which they were added. 冰箱
    // is left out.
    QCOMPARE(listColumn(p, PickerName), (QStringList{u"电视"_s, u"电饭煲"_s}));
    searchFor(p, u"名称"_s, QString());
    QCOMPARE(p.goods()->rowCount(), 3);
    // The fixture gives goods the document number LK- followed by the name, so the beginning LK-冰
    // finds 冰箱.
    searchFor(p, u"单据"_s, u"LK-冰"_s);
    QCOMPARE(listColumn(p, PickerName), QStringList{u"冰箱"_s});
    test::saveShot(&p, u"itempicker"_s);
}

void ItemPickerTest::hostileSearchFindsNothing()
{
    test::SalesFixture f;
    const qint64 id = f.addGoods(test::GoodsValues::named(u"电视"_s).withQuantity(u"5"_s));
    test::StandInTarget t(PickerTargetLayout::salesLines());
    ItemPicker p(f.session, t.target);
    MessageRecorder rec;
    // A quote that would end an SQL string, the two LIKE wildcards, a NUL character and a very
    // long text. With 电视 in the table, % or _ taken as a wildcard would list it, so zero rows
    // shows that they are matched as plain characters.
    for (const QString &text : {u"' OR '1'='1"_s, u"%"_s, u"_"_s, QString(QChar(0)), QString(10000, u'x')}) {
        searchFor(p, u"名称"_s, text);
        QCOMPARE(p.goods()->rowCount(), 0);
    }
    QVERIFY(rec.entries.isEmpty());
    // The searches must leave the table as it was, with its one row and its name unchanged.
    QCOMPARE(f.database.count(u"库存"_s), 1);
    QCOMPARE(f.database.storedText(u"库存"_s, id, u"名称"_s), u"电视"_s);
}

void ItemPickerTest::customerTypeRelistsWithItsPrice()
{
    test::SalesFixture f;
    f.addGoods(test::GoodsValues::named(u"电视"_s).withQuantity(u"2"_s).withWholesale(u"90.5"_s).withRetail(u"100"_s));
    f.addGoods(test::GoodsValues::named(u"冰箱"_s).withQuantity(u"1"_s).withWholesale(u"1800"_s).withRetail(u"2000"_s));
    test::StandInTarget t(PickerTargetLayout::salesLines());
    ItemPicker p(f.session, t.target);
    auto *types = child<QComboBox>(&p, u"组合框_分类"_s);
    searchFor(p, u"名称"_s, u"电视"_s);
    // Without a customer type the picker starts with 老客, which takes the retail price.
    QCOMPARE(listColumn(p, PickerPrice), QStringList{u"100"_s});
    // Another type lists every goods row again, with that type's price.
    types->setCurrentText(u"同行"_s);
    QCOMPARE(listColumn(p, PickerName), (QStringList{u"电视"_s, u"冰箱"_s}));
    QCOMPARE(listColumn(p, PickerPrice), (QStringList{u"90.5"_s, u"1800"_s}));
    // The total is stock times the price shown: 2 × 90.5 = 181 and 1 × 1800 = 1800.
    QCOMPARE(listColumn(p, PickerTotal), (QStringList{u"181"_s, u"1800"_s}));
    // 散客 pays retail like 老客, so the prices go back to 100 and 2000.
    types->setCurrentText(u"散客"_s);
    QCOMPARE(listColumn(p, PickerPrice), (QStringList{u"100"_s, u"2000"_s}));
    // The trade price goes into the order line.
    types->setCurrentText(u"同行"_s);
    selectRow(p, 0);
    quantityBox(p)->setText(u"2"_s);
    clickInsert(p);
    // Two pieces are exactly the stock of 2, which is still allowed. The line holds the price of
    // the type chosen last: 2 × 90.5 = 181.
    QCOMPARE(t.line(0), (QStringList{u"LK-电视"_s, u"电视"_s, u"M-电视"_s, u"台"_s, u"2"_s, u"90.5"_s, u"181"_s}));
}

void ItemPickerTest::stockShortThenMerge()
{
    test::SalesFixture f;
    f.addGoods(test::GoodsValues::named(u"电视"_s).withQuantity(u"5"_s).withRetail(u"100"_s));
    test::StandInTarget t(PickerTargetLayout::salesLines());
    // Three of the five in stock are already on the order, put there before the picker exists. The
    // picker has to count them.
    t.addLine({u"LK-电视"_s, u"电视"_s, u"M-电视"_s, u"台"_s, u"3"_s, u"100"_s, u"300"_s});
    ItemPicker p(f.session, t.target);
    QSignalSpy placed(&p, &ItemPicker::goodsPlaced);
    MessageRecorder rec;
    searchFor(p, u"名称"_s, u"电视"_s);
    selectRow(p, 0);
    quantityBox(p)->setText(u"3"_s);
    // 3 on the order and 3 more make 6, above the stock of 5. The insert is refused, the line
    // stays at 3 and the quantity box goes back to 1.
    clickInsert(p);
    SHOPDESK_VERIFY_MESSAGE(rec, u"该货物库存不够！"_s, u"ON"_s, MsgIcon::Warning);
    QCOMPARE(quantityBox(p)->text(), u"1"_s);
    QCOMPARE(t.line(0), (QStringList{u"LK-电视"_s, u"电视"_s, u"M-电视"_s, u"台"_s, u"3"_s, u"100"_s, u"300"_s}));
    QCOMPARE(placed.size(), 0);
    QCOMPARE(p.result(), int(QDialog::Rejected));

    // Cleared so that the empty list below proves the second insert raised no message of its own.
    rec.clear();
    quantityBox(p)->setText(u"2"_s);
    clickInsert(p);
    QVERIFY(rec.entries.isEmpty());
    QCOMPARE(t.lines.rowCount(), 1);
    // 3 + 2 = 5 just fits. The goods join the existing line instead of making a second one, and
    // its amount is worked out again as 5 × 100 = 500.
    QCOMPARE(t.line(0), (QStringList{u"LK-电视"_s, u"电视"_s, u"M-电视"_s, u"台"_s, u"5"_s, u"100"_s, u"500"_s}));
    QCOMPARE(t.total, u"500"_s);
    QCOMPARE(placed.size(), 1);
    QCOMPARE(placed.first().first().toInt(), 0);
    // The picker stays for more goods, the quantity back at one.
    QCOMPARE(quantityBox(p)->text(), u"1"_s);
}

void ItemPickerTest::fractionalQuantityWithinStock()
{
    test::SalesFixture f;
    f.addGoods(test::GoodsValues::named(u"电线"_s).withQuantity(u"5"_s).withRetail(u"2.2"_s));
    test::StandInTarget t(PickerTargetLayout::salesLines());
    ItemPicker p(f.session, t.target);
    MessageRecorder rec;
    searchFor(p, u"名称"_s, u"电线"_s);
    selectRow(p, 0);
    quantityBox(p)->setText(u"5.5"_s);
    clickInsert(p);
    QVERIFY(rec.entries.isEmpty());
    // The amount has to be the decimal 12.1. The same product 5.5 × 2.2 in binary doubles comes
    // out as 12.100000000000001, so a remainder of that kind would show in the line or in the
    // total.
    QCOMPARE(t.line(0), (QStringList{u"LK-电线"_s, u"电线"_s, u"M-电线"_s, u"台"_s, u"5.5"_s, u"2.2"_s, u"12.1"_s}));
    QCOMPARE(t.total, u"12.1"_s);
}

void ItemPickerTest::refusals_data()
{
    QTest::addColumn<bool>("selectGoods");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("boxAfter");
    // With no row selected the typed quantity is kept, so the clerk can select the goods and
    // insert again. In the other rows the box is set back to 1.
    QTest::newRow("no row") << false << u"2"_s << u"请选中需要出库的货物！！"_s << u"2"_s;
    QTest::newRow("zero") << true << u"0"_s << u"出库数量不得少于0"_s << u"1"_s;
    // Text that is no number is treated like zero and gets the same message.
    QTest::newRow("not a number") << true << u"两台"_s << u"出库数量不得少于0"_s << u"1"_s;
    QTest::newRow("negative") << true << u"-3"_s << u"出库数量不得少于0"_s << u"1"_s;
    // 1e308 is a valid number, so it passes the check for zero and has to be stopped by the one
    // for stock.
    QTest::newRow("1e308") << true << u"1e308"_s << u"该货物库存不够！"_s << u"1"_s;
    QTest::newRow("above stock") << true << u"11"_s << u"该货物库存不够！"_s << u"1"_s;
}

void ItemPickerTest::refusals()
{
    QFETCH(bool, selectGoods);
    QFETCH(QString, quantity);
    QFETCH(QString, message);
    QFETCH(QString, boxAfter);
    test::SalesFixture f;
    f.addGoods(test::GoodsValues::named(u"电视"_s).withQuantity(u"10"_s));
    test::StandInTarget t(PickerTargetLayout::salesLines());
    ItemPicker p(f.session, t.target);
    MessageRecorder rec;
    searchFor(p, u"名称"_s, u"电视"_s);
    if (selectGoods)
        selectRow(p, 0);
    quantityBox(p)->setText(quantity);
    clickInsert(p);
    SHOPDESK_VERIFY_MESSAGE(rec, message, u"ON"_s, MsgIcon::Warning);
    // Exactly one message: the first check that fails ends the insert, and the later ones add
    // nothing.
    QCOMPARE(rec.entries.size(), 1);
    QCOMPARE(quantityBox(p)->text(), boxAfter);
    QCOMPARE(t.lines.rowCount(), 0);
    QCOMPARE(p.result(), int(QDialog::Rejected));
}

void ItemPickerTest::materialCostTarget()
{
    test::SalesFixture f;
    f.addGoods(test::GoodsValues::named(u"电源"_s).withQuantity(u"4"_s).withRetail(u"35"_s));
    test::StandInTarget t(PickerTargetLayout::materialCosts());
    // Six columns instead of seven, since material costs have no unit. The line is for other
    // goods, so it must not be merged with 电源, and its 10 counts in the total.
    t.addLine({u"LK-X"_s, u"风扇"_s, u"F1"_s, u"1"_s, u"10"_s, u"10"_s});
    ItemPicker p(f.session, t.target);
    MessageRecorder rec;
    searchFor(p, u"名称"_s, u"电源"_s);
    selectRow(p, 0);
    quantityBox(p)->setText(u"3"_s);
    clickInsert(p);
    QVERIFY(rec.entries.isEmpty());
    QCOMPARE(t.lines.rowCount(), 2);
    // The new line goes above the existing one: 3 × 35 = 105, and with the 10 already there the
    // total is 115.
    QCOMPARE(t.line(0), (QStringList{u"LK-电源"_s, u"电源"_s, u"M-电源"_s, u"3"_s, u"35"_s, u"105"_s}));
    QCOMPARE(t.total, u"115"_s);

    // A second picker: 3 of 4 are in the costs already.
    ItemPicker again(f.session, t.target);
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    searchFor(again, u"名称"_s, u"电源"_s);
    selectRow(again, 0);
    // 3 + 2 = 5 is above the stock of 4. The picker is a new one, so the 3 can only have come from
    // the target's lines, not from what an earlier picker remembers.
    quantityBox(again)->setText(u"2"_s);
    clickInsert(again);
    SHOPDESK_VERIFY_MESSAGE(rec, u"该货物库存不够！"_s, u"ON"_s, MsgIcon::Warning);
    QCOMPARE(quantityBox(again)->text(), u"1"_s);
    QVERIFY(again.focusWidget() == quantityBox(again));
    // The 1 is selected as well as focused, so the next key typed replaces it.
    QCOMPARE(quantityBox(again)->selectedText(), u"1"_s);
    // Inserts the 1 the refusal left in the box: 3 + 1 = 4 is the whole stock. The line becomes 4
    // × 35 = 140 and the total 140 + 10 = 150.
    clickInsert(again);
    QCOMPARE(t.line(0), (QStringList{u"LK-电源"_s, u"电源"_s, u"M-电源"_s, u"4"_s, u"35"_s, u"140"_s}));
    QCOMPARE(t.total, u"150"_s);
}

void ItemPickerTest::doubleClickProposesQuantity()
{
    test::SalesFixture f;
    f.addGoods(test::GoodsValues::named(u"电视"_s));
    f.addGoods(test::GoodsValues::named(u"电扇"_s));
    test::StandInTarget t(PickerTargetLayout::salesLines());
    ItemPicker p(f.session, t.target);
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    searchFor(p, u"名称"_s, u"电"_s);
    QCOMPARE(p.goods()->rowCount(), 2);
    // A double-click on the same row again raises the proposal by one, giving 1, 2, 3. Another row
    // starts over at 1, as the last check shows.
    doubleClickRow(p, 0);
    QCOMPARE(quantityBox(p)->text(), u"1"_s);
    doubleClickRow(p, 0);
    QCOMPARE(quantityBox(p)->text(), u"2"_s);
    doubleClickRow(p, 0);
    QCOMPARE(quantityBox(p)->text(), u"3"_s);
    QVERIFY(p.focusWidget() == quantityBox(p));
    QCOMPARE(quantityBox(p)->selectedText(), u"3"_s);
    doubleClickRow(p, 1);
    QCOMPARE(quantityBox(p)->text(), u"1"_s);
}

void ItemPickerTest::keyboardPath()
{
    test::SalesFixture f;
    f.addGoods(test::GoodsValues::named(u"电视"_s).withQuantity(u"9"_s).withRetail(u"100"_s));
    test::StandInTarget t(PickerTargetLayout::salesLines());
    ItemPicker p(f.session, t.target);
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    auto *search = child<QLineEdit>(&p, u"编辑框_查询"_s);
    search->setFocus();
    search->setText(u"电视"_s);
    QCOMPARE(p.goods()->rowCount(), 1);
    // Enter in the search box: to the list, first row selected.
    QTest::keyClick(search, Qt::Key_Return);
    QVERIFY(p.focusWidget() == p.goodsList());
    QCOMPARE(p.goodsList()->selectionModel()->selectedRows().size(), 1);
    // Enter in the list: the quantity shortcut; twice proposes 2.
    QTest::keyClick(p.goodsList(), Qt::Key_Return);
    QVERIFY(p.focusWidget() == quantityBox(p));
    // keyClick delivers the key to the widget it is given, so the list gets it although the focus
    // is in the quantity box. Key_Enter is the key on the number pad, and both keys have to work.
    QTest::keyClick(p.goodsList(), Qt::Key_Enter);
    QCOMPARE(quantityBox(p)->text(), u"2"_s);
    // Enter in the quantity box inserts.
    QTest::keyClick(quantityBox(p), Qt::Key_Return);
    QCOMPARE(t.line(0), (QStringList{u"LK-电视"_s, u"电视"_s, u"M-电视"_s, u"台"_s, u"2"_s, u"100"_s, u"200"_s}));
    // Several goods before 关闭: the picker stays, the cursor back in the
    // search with the quantity at one, and the next insert adds to the line.
    QVERIFY(p.isVisible());
    QVERIFY(p.focusWidget() == search);
    QCOMPARE(quantityBox(p)->text(), u"1"_s);
    // The search text is still there, so Enter selects the same goods again. The 1 waiting in the
    // quantity box is added to the line: 2 + 1 = 3, in column 4.
    QTest::keyClick(search, Qt::Key_Return);
    QTest::keyClick(quantityBox(p), Qt::Key_Return);
    QCOMPARE(t.line(0).value(4), u"3"_s);
    child<QPushButton>(&p, u"按钮_关闭"_s)->click();
    QVERIFY(!p.isVisible());
}

void ItemPickerTest::categoryWindowFilters()
{
    test::SalesFixture f;
    f.addGoods(test::GoodsValues::named(u"电视"_s).withCategory(u"电视机"_s));
    f.addGoods(test::GoodsValues::named(u"冰箱"_s).withCategory(u"冰箱类"_s));
    f.addGoods(test::GoodsValues::named(u"彩电"_s).withCategory(u"电视机"_s));
    test::StandInTarget t(PickerTargetLayout::salesLines());
    ItemPicker p(f.session, t.target);
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    // The click has to return while the category window is still open. A window run with exec()
    // would block here, and the checks after it would not be reached.
    QTest::mouseClick(child<QWidget>(&p, u"透明标签1"_s), Qt::LeftButton);
    CategoryWindow *cw = p.categoryWindow();
    QVERIFY(cw && cw->isVisible());
    QCOMPARE(cw->windowTitle(), u"商品分类管理"_s);
    QVERIFY(cw->isModal());
    // Sent by the test in place of a choice made in the window. The picker must put the category
    // into its own box and narrow the list to it, which leaves out 冰箱.
    emit cw->categoryChosen(u"电视机"_s);
    QCOMPARE(child<QComboBox>(&p, u"组合框_选择分类"_s)->currentText(), u"电视机"_s);
    QCOMPARE(listColumn(p, PickerName), (QStringList{u"电视"_s, u"彩电"_s}));
    cw->close();
}

void ItemPickerTest::previewShowsAndEnds()
{
    test::SalesFixture f;
    // The setting holds the number of seconds for which the preview stays.
    f.session.settings.write(u"库存预览"_s, u"预览"_s, u"3"_s);
    f.addGoods(test::GoodsValues::named(u"电视"_s).withPicture(test::pngBytes(Qt::blue, 80, 60)));
    f.addGoods(test::GoodsValues::named(u"电扇"_s));
    test::StandInTarget t(PickerTargetLayout::salesLines());
    ItemPicker p(f.session, t.target);
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    auto *panel = child<QFrame>(&p, u"外形框_库存预览"_s);
    auto *box = child<QLabel>(&p, u"图片框_库存预览"_s);
    auto *timer = child<QTimer>(&p, u"时钟1"_s);
    // Watches from before the selection, because the load may end before the test begins to wait.
    QSignalSpy ended(&p, &ItemPicker::pictureLoadEnded);
    searchFor(p, u"名称"_s, u"电"_s);
    selectRow(p, 0);
    QVERIFY(panel->isVisible());
    QVERIFY(timer->isActive());
    // The placeholder stands in while the picture loads.
    QCOMPARE(box->pixmap().size(), QSize(32, 32));
    // Loops on the state and not on one signal: if the load has already ended there is nothing to
    // wait for. A wait that runs out of time fails the test instead of looping on.
    while (p.pictureLoading())
        QVERIFY(ended.wait());
    QCOMPARE(ended.last().at(1).toBool(), true);
    // The middle pixel is compared, which does not depend on the size the 80 by 60 picture is
    // scaled to.
    QCOMPARE(box->pixmap().toImage().pixelColor(box->pixmap().width() / 2, box->pixmap().height() / 2),
             QColor(Qt::blue));
    // With 3 seconds the panel goes at the fourth tick.
    p.preview()->tick();
    p.preview()->tick();
    p.preview()->tick();
    QVERIFY(panel->isVisible());
    p.preview()->tick();
    QVERIFY(!panel->isVisible());
    QVERIFY(!timer->isActive());

    // Goods without a picture show no empty panel.
    ended.clear();
    selectRow(p, 1);
    while (p.pictureLoading())
        QVERIFY(ended.wait());
    QVERIFY(!panel->isVisible());

    // Without the setting there is no preview.
    f.session.settings.write(u"库存预览"_s, u"预览"_s, QString());
    selectRow(p, 0);
    QVERIFY(!panel->isVisible());
    QVERIFY(!p.pictureLoading());
}

void ItemPickerTest::rememberedTypeOnClose()
{
    test::SalesFixture f;
    test::StandInTarget t(PickerTargetLayout::salesLines());
    {
        // The block destroys the picker before the remembered type is read.
        ItemPicker p(f.session, t.target);
        child<QComboBox>(&p, u"组合框_分类"_s)->setCurrentText(u"散客"_s);
        child<QPushButton>(&p, u"按钮_关闭"_s)->click();
        QCOMPARE(p.result(), int(QDialog::Rejected));
    }
    // A static function, so the type is still known when no picker exists any more.
    QCOMPARE(ItemPicker::lastCustomerType(), u"散客"_s);
    // Closing without an insert leaves the target without lines.
    QCOMPARE(t.lines.rowCount(), 0);
}

SHOPDESK_TEST(ItemPickerTest)
#include "itempicker_test.moc"
