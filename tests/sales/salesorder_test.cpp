/*
 * Checks how sales orders are saved, edited, moved through their states and deleted, mostly by
 * comparing the stored rows and stock before and after. Tests that need a database build their own
 * fixture, store goods or orders through it, call the sales function on its connection and read
 * the tables back. Orders put in by addOrder leave stock alone, so the stock given to addGoods is
 * the starting figure for every sum. Refusals are checked twice: by the status returned, and by
 * counts or stock that must not have moved.
 */
#include "salesorder_fixture.h"
#include "testregistry.h"

#include "common/money.h"
#include "sales/salesorder.h"
#include "sales/salesorderlines.h"



using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
using test::saleLine;

// The order of names here is the order of the "column=value" texts in the expected rows, so a
// change must be made in both places.
const QStringList orderColumns = u"单据 时间 结单时间 工单 客户 类型 经手人 金额 提货 备注"_s.split(u' ');
const QStringList lineColumns = u"主单据 单据 客户 时间 名称 型号 单位 数量 单价 合计"_s.split(u' ');

// The default number is the one numberTakenIsRefused stores beforehand. A test that saves several
// orders has to give each its own number.
SalesOrderHeader header(const QString &number = u"XS201251-5"_s)
{
    SalesOrderHeader h;
    h.number = number;
    h.date = u"20120501"_s;
    h.customer = u"KH1"_s;
    h.customerName = u"张三"_s;
    h.customerType = u"老客"_s;
    h.salesperson = u"YG1"_s;
    h.pickUp = u"自提"_s;
    // Both quote marks and the LIKE wildcards are in the note, so SQL that pasted the text in
    // instead of binding it would fail or store something else.
    h.note = u"送货前电话'\"%_"_s;
    return h;
}
} // namespace

class SalesOrderTest : public QObject {
    Q_OBJECT
private slots:
    void newOrderWritesEveryColumn();
    void shortLineStoresNothing();
    void customLineTouchesNoStock();
    void sameGoodsOnTwoLinesCountTogether();
    void numberTakenIsRefused();
    void badQuantitiesAreRefused_data();
    void badQuantitiesAreRefused();
    void moneyIsExact();
    void lineTotalsAreInFen_data();
    void lineTotalsAreInFen();
    void totalPastEveryAmountIsRefused();
    void codeOrNameKeepsUnknownNames();
    void linesOfOneOrderOnly();
    void editAppliesEverythingOnSave();
    void editShortOfStockChangesNothing();
    void editOfSettledOrderRefused();
    void reviewAndDispatchFollowTheStates();
    void deleteGivesStockBack();
    void settledOrderDeletion_data();
    void settledOrderDeletion();
    void twoWorkstationsSellTheLastPieces();
};

void SalesOrderTest::newOrderWritesEveryColumn()
{
    test::SalesOrderFixture f;
    const qint64 tv = f.addGoods(u"LK1"_s, u"电视机"_s, u"X1"_s, u"5"_s);
    // Two of the five TVs are sold, so the stock must read 3 and the amount 2 x 100 = 200.
    const SalesSaveResult r = saveNewSalesOrder(f.db(), header(), {saleLine(u"LK1"_s, u"电视机"_s, u"2"_s, u"100"_s)});
    QVERIFY2(r.ok(), qPrintable(r.error));
    QVERIFY(r.orderId > 0);
    // The new order starts as 待审核 with its settling date empty. It keeps the customer's number,
    // while its lines further down keep the customer's name.
    QCOMPARE(f.rows(u"销售"_s, orderColumns),
             (QList<QStringList>{{u"单据=XS201251-5"_s, u"时间=20120501"_s, u"结单时间="_s, u"工单=待审核"_s,
                                  u"客户=KH1"_s, u"类型=老客"_s, u"经手人=YG1"_s, u"金额=200"_s, u"提货=自提"_s,
                                  u"备注=送货前电话'\"%_"_s}}));
    QCOMPARE(f.rows(u"销售详细"_s, lineColumns),
             (QList<QStringList>{{u"主单据=XS201251-5"_s, u"单据=LK1"_s, u"客户=张三"_s, u"时间=20120501"_s,
                                  u"名称=电视机"_s, u"型号=X1"_s, u"单位=台"_s, u"数量=2"_s, u"单价=100"_s,
                                  u"合计=200"_s}}));
    QCOMPARE(f.stock(tv), u"3"_s);
}

void SalesOrderTest::shortLineStoresNothing()
{
    test::SalesOrderFixture f;
    const qint64 tv = f.addGoods(u"LK1"_s, u"电视机"_s, u"X1"_s, u"5"_s);
    const qint64 fridge = f.addGoods(u"LK2"_s, u"冰箱"_s, u"B2"_s, u"1"_s);
    // The first line could be met, 2 of 5, but the second asks for 2 fridges of 1. The refusal
    // must also undo anything already done for the first line, hence the check that the TV stock
    // is still 5.
    const SalesSaveResult r = saveNewSalesOrder(f.db(), header(),
                                                {saleLine(u"LK1"_s, u"电视机"_s, u"2"_s, u"100"_s),
                                                 saleLine(u"LK2"_s, u"冰箱"_s, u"2"_s, u"900"_s)});
    QCOMPARE(r.status, SalesSaveStatus::ShortOfStock);
    QCOMPARE(r.article, u"冰箱"_s);
    QCOMPARE(f.count(u"销售"_s), 0);
    QCOMPARE(f.count(u"销售详细"_s), 0);
    QCOMPARE(f.stock(tv), u"5"_s);
    QCOMPARE(f.stock(fridge), u"1"_s);
}

void SalesOrderTest::customLineTouchesNoStock()
{
    test::SalesOrderFixture f;
    // A goods row whose number is "*" must not be lowered by custom lines.
    const qint64 star = f.addGoods(u"*"_s, u"杂项"_s, u""_s, u"4"_s);
    // Three at 0.15 must be stored as exactly 0.45, in the line and in the order's amount.
    const SalesSaveResult r =
        saveNewSalesOrder(f.db(), header(), {saleLine(u"*"_s, u"上门安装"_s, u"3"_s, u"0.15"_s)});
    QVERIFY(r.ok());
    QCOMPARE(f.stock(star), u"4"_s);
    QCOMPARE(f.rows(u"销售详细"_s, {u"单据"_s, u"合计"_s}), (QList<QStringList>{{u"单据=*"_s, u"合计=0.45"_s}}));
    QCOMPARE(f.text(u"销售"_s, r.orderId, u"金额"_s), u"0.45"_s);
}

void SalesOrderTest::sameGoodsOnTwoLinesCountTogether()
{
    test::SalesOrderFixture f;
    const qint64 tv = f.addGoods(u"LK1"_s, u"电视机"_s, u"X1"_s, u"5"_s);
    // Each line alone fits the stock of 5, but 3 + 3 = 6 does not. A check made line by line
    // against the starting stock would let this through.
    const SalesSaveResult r = saveNewSalesOrder(f.db(), header(),
                                                {saleLine(u"LK1"_s, u"电视机"_s, u"3"_s, u"100"_s),
                                                 saleLine(u"LK1"_s, u"电视机"_s, u"3"_s, u"90"_s)});
    QCOMPARE(r.status, SalesSaveStatus::ShortOfStock);
    QCOMPARE(f.stock(tv), u"5"_s);
    // Uses the same order number again, which works only because the refused order left nothing
    // behind. This time 3 + 2 = 5 takes the stock exactly to 0, which is allowed.
    QVERIFY(saveNewSalesOrder(f.db(), header(),
                              {saleLine(u"LK1"_s, u"电视机"_s, u"3"_s, u"100"_s),
                               saleLine(u"LK1"_s, u"电视机"_s, u"2"_s, u"90"_s)})
                .ok());
    QCOMPARE(f.stock(tv), u"0"_s);
}

void SalesOrderTest::numberTakenIsRefused()
{
    test::SalesOrderFixture f;
    const qint64 tv = f.addGoods(u"LK1"_s, u"电视机"_s, u"X1"_s, u"5"_s);
    // Holds the same number as header() and has no lines; the number alone must cause the refusal.
    f.addOrder(u"XS201251-5"_s, SalesState::settled, {});
    const SalesSaveResult r = saveNewSalesOrder(f.db(), header(), {saleLine(u"LK1"_s, u"电视机"_s, u"1"_s, u"100"_s)});
    QCOMPARE(r.status, SalesSaveStatus::NumberTaken);
    QCOMPARE(f.count(u"销售"_s), 1);
    QCOMPARE(f.stock(tv), u"5"_s);
}

void SalesOrderTest::badQuantitiesAreRefused_data()
{
    // Each row spoils one value and leaves the other at 1, so a refusal can be traced to the
    // spoiled one.
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::newRow("zero") << u"0"_s << u"1"_s;
    QTest::newRow("negative") << u"-2"_s << u"1"_s;
    QTest::newRow("huge") << u"1e308"_s << u"1"_s;
    QTest::newRow("words") << u"两件"_s << u"1"_s;
    QTest::newRow("price words") << u"1"_s << u"abc"_s;
    QTest::newRow("price huge") << u"1"_s << u"1e308"_s;
}

void SalesOrderTest::badQuantitiesAreRefused()
{
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    test::SalesOrderFixture f;
    const qint64 tv = f.addGoods(u"LK1"_s, u"电视机"_s, u"X1"_s, u"5"_s);
    // A valid line of 1 at 1 is the starting point, so a refused text must leave "1" in its cell.
    const SalesLine typed = saleLine(u"LK1"_s, u"电视机"_s, u"1"_s, u"1"_s);
    // The entry list takes no such text: the line stays as it was.
    SalesOrderLinesModel entry;
    entry.setLines({typed});
    const bool quantityTaken = entry.setQuantity(0, quantity);
    const bool priceTaken = entry.setPrice(0, price);
    // At least one of the two must be refused, whichever value the row spoils.
    QVERIFY(!quantityTaken || !priceTaken);
    // The expected text depends on the answer: the parsed value if the text was taken, the old "1"
    // if not. parse is dereferenced only in the taken case, so a text the model takes must also
    // parse.
    QCOMPARE(entry.line(0).quantity.text(), quantityTaken ? Quantity::parse(quantity)->text() : u"1"_s);
    QCOMPARE(entry.line(0).price.text(), priceTaken ? Money::parse(price)->text() : u"1"_s);
    // An order whose line takes no stock is refused whole.
    if (Quantity::read(quantity) > Quantity(0))
        return;
    // Puts the quantity straight into the line, past the entry list, so the saving code has to
    // refuse it by itself. Rows with a good quantity, such as "price words" with 1, have already
    // returned. The error must name the goods, so the clerk can tell which line is meant.
    SalesLine l = typed;
    l.quantity = Quantity::read(quantity);
    const SalesSaveResult r = saveNewSalesOrder(f.db(), header(), {l});
    QCOMPARE(r.status, SalesSaveStatus::Invalid);
    QVERIFY(r.error.contains(u"电视机"_s));
    QCOMPARE(f.count(u"销售"_s), 0);
    QCOMPARE(f.stock(tv), u"5"_s);
}

void SalesOrderTest::moneyIsExact()
{
    QCOMPARE(salesLineTotal(u"12.7"_s, u"3"_s), u"38.1"_s);
    QCOMPARE(salesLineTotal(u"0.15"_s, u"3"_s), u"0.45"_s);
    // A price that is no number gives an empty text, not "0".
    QCOMPARE(salesLineTotal(u"abc"_s, u"3"_s), QString());
    QCOMPARE(salesOrderTotal({saleLine(u"A"_s, u"a"_s, u"1"_s, u"10.5"_s), saleLine(u"B"_s, u"b"_s, u"1"_s, u"2.25"_s)})
                 .text(),
             u"12.75"_s);
    // An order without lines totals "0" and not an empty text.
    QCOMPARE(salesOrderTotal({}).text(), u"0"_s);
    // salesOrderDate takes no date, so the fixture has to exist before the call to set the day.
    test::SalesOrderFixture f; // stands on 1 May 2012
    QCOMPARE(salesOrderDate(), u"20120501"_s);
}

void SalesOrderTest::lineTotalsAreInFen_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("total");
    // 1.99 x 2.5 = 4.975, which goes up to 4.98. The next two rows, 0.333 and 3.333, go down. The
    // last one shows that no closing zero is added: 38.1 and not 38.10.
    QTest::newRow("half a fen up") << u"1.99"_s << u"2.5"_s << u"4.98"_s;
    QTest::newRow("below half") << u"0.333"_s << u"1"_s << u"0.33"_s;
    QTest::newRow("fraction of a piece") << u"10"_s << u"0.3333"_s << u"3.33"_s;
    QTest::newRow("exact") << u"12.7"_s << u"3"_s << u"38.1"_s;
}

// What the clerk sees is what is owed: a line's total is in fen.
void SalesOrderTest::lineTotalsAreInFen()
{
    // The three types must match the columns in the _data slot. Prices and quantities stay text,
    // so no binary rounding gets in before the code under test.
    QFETCH(QString, price);
    QFETCH(QString, quantity);
    QFETCH(QString, total);
    QCOMPARE(salesLineTotal(price, quantity), total);
}

// Two custom lines whose sum is beyond any amount: refused with the
// line-total message, nothing stored (no total stored that reads back as 0).
void SalesOrderTest::totalPastEveryAmountIsRefused()
{
    test::SalesOrderFixture f;
    const SalesLine big = saleLine(u"*"_s, u"安装"_s, u"1"_s, u"60000000000000"_s);
    // Shows that one line's total is still held in full. saleLine would have put a default amount
    // in place of one that could not be worked out, and the refusal below would then not come from
    // the sum.
    QCOMPARE(big.total.text(), u"60000000000000"_s);
    const SalesSaveResult r = saveNewSalesOrder(f.db(), header(), {big, big});
    QCOMPARE(r.status, SalesSaveStatus::Invalid);
    QCOMPARE(r.error, lineTotalTooLargeMessage);
    QCOMPARE(f.count(u"销售"_s), 0);
    QCOMPARE(f.count(u"销售详细"_s), 0);
}

void SalesOrderTest::codeOrNameKeepsUnknownNames()
{
    test::SalesOrderFixture f;
    f.addCustomer(u"KH1"_s, u"张三"_s);
    f.addCustomer(u"KH2"_s, u"张三"_s);
    // Two customers share this name, and the number of the one stored first must come back.
    QCOMPARE(codeOrName(f.db(), u"客户"_s, u"张三"_s), u"KH1"_s);
    // A name not on file comes back as typed, so an order can be made out to a customer who was
    // never entered. Empty text stays empty.
    QCOMPARE(codeOrName(f.db(), u"客户"_s, u"路人甲"_s), u"路人甲"_s);
    QCOMPARE(codeOrName(f.db(), u"客户"_s, QString()), QString());
}

void SalesOrderTest::linesOfOneOrderOnly()
{
    test::SalesOrderFixture f;
    // XS1 is also the beginning of XS10, so a search by prefix would return both lines. Only an
    // exact match on the number gives the one line expected.
    f.addOrder(u"XS1"_s, SalesState::awaitingReview, {saleLine(u"LK1"_s, u"甲"_s, u"1"_s, u"1"_s)});
    f.addOrder(u"XS10"_s, SalesState::awaitingReview, {saleLine(u"LK1"_s, u"乙"_s, u"1"_s, u"1"_s)});
    QList<SalesLine> lines;
    QVERIFY(readSalesLines(f.db(), u"XS1"_s, &lines));
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first().name, u"甲"_s);
}

void SalesOrderTest::editAppliesEverythingOnSave()
{
    test::SalesOrderFixture f;
    const qint64 tv = f.addGoods(u"LK1"_s, u"电视机"_s, u"X1"_s, u"5"_s);
    const qint64 fridge = f.addGoods(u"LK2"_s, u"冰箱"_s, u"B2"_s, u"5"_s);
    const qint64 fan = f.addGoods(u"LK3"_s, u"风扇"_s, u"F3"_s, u"5"_s);
    const qint64 id = f.addOrder(u"XS1"_s, SalesState::awaitingDispatch,
                                 {saleLine(u"LK1"_s, u"电视机"_s, u"2"_s, u"100"_s),
                                  saleLine(u"LK2"_s, u"冰箱"_s, u"1"_s, u"900"_s, u"B2"_s)});
    // The stored lines are read back for their IDs, which the edit needs to say which line to
    // remove and which to change.
    QList<SalesLine> stored;
    QVERIFY(readSalesLines(f.db(), u"XS1"_s, &stored));

    SalesOrderEdit edit;
    edit.orderId = id;
    // Taken before anything is altered, so it holds the order as it stood when the edit began.
    edit.shown = f.shownOrder(id);
    edit.header = header(u"XS1"_s);
    edit.header.customer = u"路人甲"_s;
    edit.header.note = u"改"_s;
    // The fridge goes, the TV becomes 4 at 12.7, a fan comes in.
    edit.removedLineIds = {stored[1].id};
    // Copying the stored line keeps its ID, so saving changes that row in place. The fan line from
    // saleLine brings no stored ID and is added as a new row.
    SalesLine tvLine = stored[0];
    tvLine.quantity = test::quantity(u"4"_s);
    tvLine.price = test::money(u"12.7"_s);
    // The line doesn't work out its total by itself, so it must be set again after a change of
    // price or quantity: 4 x 12.7 = 50.8.
    tvLine.total = *lineTotal(tvLine.price, tvLine.quantity);
    edit.lines = {saleLine(u"LK3"_s, u"风扇"_s, u"1"_s, u"30"_s), tvLine};
    const SalesSaveResult r = saveSalesOrderEdit(f.db(), edit);
    QVERIFY2(r.ok(), qPrintable(r.error));

    QCOMPARE(f.stock(tv), u"3"_s);     // 5 - (4 - 2)
    QCOMPARE(f.stock(fridge), u"6"_s); // the removed 1 back
    QCOMPARE(f.stock(fan), u"4"_s);
    // The amount is 50.8 + 30 = 80.8, and the state stays 待发货. The new customer 路人甲 is not on
    // file, so the type is stored empty although the header says 老客.
    QCOMPARE(f.rows(u"销售"_s, orderColumns),
             (QList<QStringList>{{u"单据=XS1"_s, u"时间=20120501"_s, u"结单时间="_s, u"工单=待发货"_s,
                                  u"客户=路人甲"_s, u"类型="_s, u"经手人=YG1"_s, u"金额=80.8"_s, u"提货=自提"_s,
                                  u"备注=改"_s}}));
    // Rows come in ID order, so the TV, already stored, stands before the fan even though the edit
    // lists the fan first.
    QCOMPARE(f.rows(u"销售详细"_s, lineColumns),
             (QList<QStringList>{{u"主单据=XS1"_s, u"单据=LK1"_s, u"客户=张三"_s, u"时间=20120501"_s,
                                  u"名称=电视机"_s, u"型号=X1"_s, u"单位=台"_s, u"数量=4"_s, u"单价=12.7"_s,
                                  u"合计=50.8"_s},
                                 {u"主单据=XS1"_s, u"单据=LK3"_s, u"客户=张三"_s, u"时间=20120501"_s,
                                  u"名称=风扇"_s, u"型号=X1"_s, u"单位=台"_s, u"数量=1"_s, u"单价=30"_s,
                                  u"合计=30"_s}}));
}

void SalesOrderTest::editShortOfStockChangesNothing()
{
    test::SalesOrderFixture f;
    const qint64 tv = f.addGoods(u"LK1"_s, u"电视机"_s, u"X1"_s, u"1"_s);
    const qint64 fridge = f.addGoods(u"LK2"_s, u"冰箱"_s, u"B2"_s, u"5"_s);
    const qint64 id = f.addOrder(u"XS1"_s, SalesState::awaitingReview,
                                 {saleLine(u"LK1"_s, u"电视机"_s, u"2"_s, u"100"_s),
                                  saleLine(u"LK2"_s, u"冰箱"_s, u"1"_s, u"900"_s, u"B2"_s)});
    QList<SalesLine> stored;
    QVERIFY(readSalesLines(f.db(), u"XS1"_s, &stored));
    SalesOrderEdit edit;
    edit.orderId = id;
    edit.shown = f.shownOrder(id);
    edit.header = header(u"XS1"_s);
    // Removing the fridge would by itself raise its stock from 5 to 6. The edit as a whole is
    // refused, so the stock must still be 5 at the end.
    edit.removedLineIds = {stored[1].id};
    SalesLine tvLine = stored[0];
    tvLine.quantity = test::quantity(u"4"_s); // two more than the one in stock
    tvLine.total = *lineTotal(tvLine.price, tvLine.quantity);
    edit.lines = {tvLine};
    // The order already holds 2 TVs, so going to 4 needs 2 more, and only 1 is in stock. Only the
    // difference counts, not the full 4.
    const SalesSaveResult r = saveSalesOrderEdit(f.db(), edit);
    QCOMPARE(r.status, SalesSaveStatus::ShortOfStock);
    QCOMPARE(r.article, u"电视机"_s);
    QCOMPARE(f.stock(tv), u"1"_s);
    QCOMPARE(f.stock(fridge), u"5"_s);
    QCOMPARE(f.count(u"销售详细"_s), 2);
    // The old amount, 2 x 100 + 900 = 1100, must still be there.
    QCOMPARE(f.text(u"销售"_s, id, u"金额"_s), u"1100"_s);
}

void SalesOrderTest::editOfSettledOrderRefused()
{
    test::SalesOrderFixture f;
    const qint64 id = f.addOrder(u"XS1"_s, SalesState::settled, {saleLine(u"*"_s, u"安装"_s, u"1"_s, u"50"_s)});
    // The edit leaves its line lists empty, so the refusal comes from the order's state and not
    // from a line. The one stored line must survive.
    SalesOrderEdit edit;
    edit.orderId = id;
    edit.shown = f.shownOrder(id);
    edit.header = header(u"XS1"_s);
    QCOMPARE(saveSalesOrderEdit(f.db(), edit).status, SalesSaveStatus::Settled);
    // No order has this ID, since only one was stored. Missing must be told apart from Settled.
    edit.orderId = id + 100;
    QCOMPARE(saveSalesOrderEdit(f.db(), edit).status, SalesSaveStatus::Missing);
    QCOMPARE(f.count(u"销售详细"_s), 1);
}

void SalesOrderTest::reviewAndDispatchFollowTheStates()
{
    test::SalesOrderFixture f;
    const qint64 id = f.addOrder(u"XS1"_s, SalesState::awaitingReview, {});
    // Filled by each step. On success it holds the new state; on the refusal below it holds the
    // state found in the database, which a caller can show in place of a stale one.
    QString state;
    // Dispatch before review: refused, the stored state told.
    QCOMPARE(dispatchSalesOrder(f.db(), id, &state), SalesStepStatus::WrongState);
    QCOMPARE(state, SalesState::awaitingReview);
    QCOMPARE(reviewSalesOrder(f.db(), id, &state), SalesStepStatus::Done);
    QCOMPARE(state, SalesState::awaitingDispatch);
    // Reads the table as well, so the state handed back is known to be the one stored.
    QCOMPARE(f.text(u"销售"_s, id, u"工单"_s), SalesState::awaitingDispatch);
    // A second review from a stale list.
    QCOMPARE(reviewSalesOrder(f.db(), id, &state), SalesStepStatus::WrongState);
    QCOMPARE(dispatchSalesOrder(f.db(), id, &state), SalesStepStatus::Done);
    QCOMPARE(f.text(u"销售"_s, id, u"工单"_s), SalesState::dispatched);
    // An order goes forward one step at a time and not twice through the same one: a second
    // dispatch is refused as well.
    QCOMPARE(dispatchSalesOrder(f.db(), id, &state), SalesStepStatus::WrongState);
    QCOMPARE(reviewSalesOrder(f.db(), id + 100, &state), SalesStepStatus::Missing);
}

void SalesOrderTest::deleteGivesStockBack()
{
    test::SalesOrderFixture f;
    const qint64 tv = f.addGoods(u"LK1"_s, u"电视机"_s, u"X1"_s, u"5"_s);
    const qint64 id = f.addOrder(u"XS1"_s, SalesState::dispatched,
                                 {saleLine(u"LK1"_s, u"电视机"_s, u"2"_s, u"100"_s),
                                  saleLine(u"*"_s, u"安装"_s, u"1"_s, u"50"_s)});
    // This order shares goods with the deleted one, and its number begins with the deleted number.
    // Its line must stay, and its 1 TV must not be given back.
    const qint64 other = f.addOrder(u"XS10"_s, SalesState::awaitingReview,
                                    {saleLine(u"LK1"_s, u"电视机"_s, u"1"_s, u"100"_s)});
    QCOMPARE(deleteSalesOrder(f.db(), id, false), SalesStepStatus::Done);
    // 5 + 2 = 7. The custom line has no goods to return, so it adds nothing.
    QCOMPARE(f.stock(tv), u"7"_s);
    QCOMPARE(f.count(u"销售"_s), 1);
    QCOMPARE(f.rows(u"销售详细"_s, {u"主单据"_s}), (QList<QStringList>{{u"主单据=XS10"_s}}));
    // Deleting again finds no order and says so.
    QCOMPARE(deleteSalesOrder(f.db(), id, false), SalesStepStatus::Missing);
    QCOMPARE(f.text(u"销售"_s, other, u"单据"_s), u"XS10"_s);
}

void SalesOrderTest::settledOrderDeletion_data()
{
    QTest::addColumn<bool>("administrator");
    // The status travels as an int, so the rows and the comparison both cast it. QFETCH must name
    // the same type as the column.
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("ordersLeft");
    QTest::newRow("clerk") << false << int(SalesStepStatus::SettledForbidden) << 1;
    QTest::newRow("administrator") << true << int(SalesStepStatus::Done) << 0;
}

void SalesOrderTest::settledOrderDeletion()
{
    QFETCH(bool, administrator);
    QFETCH(int, status);
    QFETCH(int, ordersLeft);
    test::SalesOrderFixture f;
    const qint64 tv = f.addGoods(u"LK1"_s, u"电视机"_s, u"X1"_s, u"5"_s);
    // One order with one line, so ordersLeft serves as the expected count for both tables.
    const qint64 id =
        f.addOrder(u"XS1"_s, SalesState::settled, {saleLine(u"LK1"_s, u"电视机"_s, u"2"_s, u"100"_s)});
    // The flag decides alone here: without it the settled order stays whole, with it the order and
    // its line go.
    QCOMPARE(int(deleteSalesOrder(f.db(), id, administrator)), status);
    QCOMPARE(f.count(u"销售"_s), ordersLeft);
    QCOMPARE(f.count(u"销售详细"_s), ordersLeft);
    // A settled order's goods have left: no stock comes back.
    QCOMPARE(f.stock(tv), u"5"_s);
}

void SalesOrderTest::twoWorkstationsSellTheLastPieces()
{
    test::SalesOrderFixture f;
    const qint64 tv = f.addGoods(u"LK1"_s, u"电视机"_s, u"X1"_s, u"5"_s);
    // Each workstation has its own connection on its own thread; both save
    // an order for 3 of the 5 at the same moment.
    test::RaceCounts counts;
    QVERIFY(test::race(f.database, 2,
                       [&](DbConnection &own, int w) {
                           // Runs on the worker's own connection, never on f.db(). It returns an
                           // outcome instead of using QCOMPARE, and the test compares the counts
                           // once the race is over.
                           const SalesSaveResult r =
                               saveNewSalesOrder(own, header(u"XS201251-%1"_s.arg(w + 1)),
                                                 {saleLine(u"LK1"_s, u"电视机"_s, u"3"_s, u"100"_s)});
                           if (r.ok())
                               return test::RaceOutcome::Done;
                           // Only a shortage that names the TV counts as a proper refusal.
                           // Anything else falls under Other and fails the test.
                           return r.status == SalesSaveStatus::ShortOfStock && r.article == u"电视机"_s
                               ? test::RaceOutcome::Refused
                               : test::RaceOutcome::Other;
                       }, &counts));
    QCOMPARE(counts.other, 0);
    QCOMPARE(counts.done, 1);
    QCOMPARE(counts.refused, 1);
    // One sale of 3 leaves 2. Had both gone through, there would be two orders for 6 of the 5
    // pieces.
    QCOMPARE(f.stock(tv), u"2"_s);
    QCOMPARE(f.count(u"销售"_s), 1);
    QCOMPARE(f.count(u"销售详细"_s), 1);
}

// As the test class is declared in this .cpp file, its moc output has to be included here, after
// the class.
SHOPDESK_TEST(SalesOrderTest)
#include "salesorder_test.moc"
