/*
 * Runs settleServiceOrder and deleteServiceCostLine against a small shop database and then reads
 * the stored rows back. Each test builds its own SettleShop, adds cost lines and perhaps goods,
 * makes the call, and compares order, accounts, debt lines and stock with exact texts. The helpers
 * paid and onAccount build the two kinds of settlement, and orderRow gives the whole order row
 * expected afterwards. Refusals must leave orders, balances, cost lines and stock as they were.
 * The last test lets two connections settle the same order, and just one may win.
 */
#include "settle_servicefixture.h"
#include "testregistry.h"

#include "service/servicesettlement.h"



using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
using test::SettleShop;

// Leaves kind at its default, which the tests expect to settle as paid. The note is filled on
// purpose: a paid settlement must not store it, so orderRow expects an empty 备注 and the tests
// expect no row in 欠款详细.
ServiceSettlement paid(qint64 orderId, const QString &performance = u"50"_s)
{
    ServiceSettlement s;
    s.orderId = orderId;
    s.date = QDate(2012, 5, 3);
    s.performance = performance;
    s.note = u"不该写"_s;
    return s;
}

// The performance of 80 is a marker: an on-account settlement must ignore it, so the order has to
// keep its earlier 5. The quote and percent sign in the note show that such characters reach the
// debt line unchanged.
ServiceSettlement onAccount(qint64 orderId, qint64 accountId)
{
    ServiceSettlement s = paid(orderId, u"80"_s);
    s.kind = SettlementKind::OnAccount;
    s.accountId = accountId;
    s.note = u"分两次付'%"_s;
    return s;
}

// The order's row as the test shop stores it, with the settlement's columns.
QList<QStringList> orderRow(const QString &finished, const QString &job, const QString &total,
                            const QString &performance)
{
    // Only 完成, 工单, 合计 and 业绩 vary between the callers. The other columns are fixed, so a
    // settlement that touched one of them, for example by copying its note into 备注, would fail the
    // comparison.
    return {{u"编号=YW201251-1"_s, u"受理=2012年4月28日"_s, u"预计="_s, u"完成="_s + finished, u"客户=KH7"_s,
             u"手机="_s, u"电话="_s, u"业务="_s, u"工单="_s + job, u"故障="_s, u"品牌=海尔"_s, u"型号="_s,
             u"工作员=YG3"_s, u"回访="_s, u"备注="_s, u"合计="_s + total, u"业绩="_s + performance}};
}
} // namespace

// Slots ending in _data supply the rows for the slot of the same name, which Qt Test runs once per
// row. No shop is shared between slots or rows, so they may run in any order.
class SettleServiceTest : public QObject {
    Q_OBJECT
private slots:
    void paidSettlementWritesTheOrder();
    void performanceIsKeptAsTyped_data();
    void performanceIsKeptAsTyped();
    void onAccountChargesTheChosenAccount();
    void orderWithoutCostsSettlesForZero();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void deletingALineGivesItsStockBack();
    void deletedLineGivesBackToItsGoods_data();
    void deletedLineGivesBackToItsGoods();
    void deletionRefusals_data();
    void deletionRefusals();
    void twoWorkstationsSettleOnce();
};

void SettleServiceTest::paidSettlementWritesTheOrder()
{
    SettleShop s;
    s.addCost(u"D-1"_s, u"主板"_s, u"1"_s, u"12000"_s, u"12000"_s);
    s.addCost(u""_s, u"上门费"_s, u"1"_s, u"345.67"_s, u"345.67"_s);
    const SettlementResult r = settleServiceOrder(s.f.db(), paid(s.order));
    QCOMPARE(int(r.status), int(SettlementStatus::Settled));
    // The exact sum: six significant digits would give 12345.7.
    QCOMPARE(r.total.text(), u"12345.67"_s);
    QCOMPARE(s.rows(u"业务"_s, test::serviceOrderColumns), orderRow(u"2012年5月3日"_s, u"结单"_s, u"12345.67"_s, u"50"_s));
    // A paid order leaves no trace among the debts: no debt line is written and the account keeps
    // its opening balance of 100.1.
    QCOMPARE(s.f.count(u"欠款详细"_s), 0);
    QCOMPARE(s.text(u"欠款"_s, s.account, u"欠款余额"_s), u"100.1"_s);
}

// 业绩 is the clerk's note of the work's worth: any text a one-line column
// holds is stored as typed; only the settlement's own total must be a number.
void SettleServiceTest::performanceIsKeptAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("whole") << u"50"_s;
    QTest::newRow("decimals") << u" 12.50 "_s;
    QTest::newRow("thousands") << u"1,000"_s;
    QTest::newRow("zero") << u"0"_s;
    // A null QString compares equal to an empty one, so this row passes whether the column reads
    // back as null or as empty text.
    QTest::newRow("blank") << QString();
    QTest::newRow("with unit") << u"50元"_s;
    QTest::newRow("words") << u"五十"_s;
    QTest::newRow("huge") << u"1e308"_s;
    // Fifty characters is the longest text accepted; refusalsChangeNothing_data has the row with
    // 51, which is refused as Invalid.
    QTest::newRow("column long") << QString(50, u'9');
}

void SettleServiceTest::performanceIsKeptAsTyped()
{
    QFETCH(QString, typed);
    SettleShop s;
    s.addCost(u"D-1"_s, u"主板"_s, u"1"_s, u"42.5"_s, u"42.5"_s);
    const SettlementResult r = settleServiceOrder(s.f.db(), paid(s.order, typed));
    QCOMPARE(int(r.status), int(SettlementStatus::Settled));
    QCOMPARE(s.text(u"业务"_s, s.order, u"业绩"_s), typed);
    QCOMPARE(s.text(u"业务"_s, s.order, u"合计"_s), u"42.5"_s);
}

void SettleServiceTest::onAccountChargesTheChosenAccount()
{
    SettleShop s;
    // The lines add up to 12000 + 345.67 = 12345.67. The chosen account starts at 7, so its
    // balance must become 12352.67.
    s.addCost(u"D-1"_s, u"主板"_s, u"2"_s, u"6000"_s, u"12000"_s);
    s.addCost(QString(), u"上门费"_s, u"1"_s, u"345.67"_s, u"345.67"_s);
    // The second account of the same name is the one chosen.
    const SettlementResult r = settleServiceOrder(s.f.db(), onAccount(s.order, s.otherAccount));
    QCOMPARE(int(r.status), int(SettlementStatus::Settled));
    QCOMPARE(r.balance.text(), u"12352.67"_s);
    QCOMPARE(s.text(u"欠款"_s, s.otherAccount, u"欠款余额"_s), u"12352.67"_s);
    // The account of the same name that was not chosen keeps its 100.1, so the charge goes by
    // account id and not by customer name.
    QCOMPARE(s.text(u"欠款"_s, s.account, u"欠款余额"_s), u"100.1"_s);
    // The new debt is wholly open: 合计 and 还欠 both hold the order's total and the state is 欠. The
    // line carries the worker's name in 经手人, while the order row itself holds the number YG3.
    const QList<QStringList> lines{{u"单据=YW201251-1"_s, u"账号=QK201232711"_s, u"客户=KH7"_s, u"经手人=赵师傅"_s,
                                    u"分类=业务"_s, u"合计=12345.67"_s, u"还欠=12345.67"_s, u"日期=2012年5月3日"_s,
                                    u"状态=欠"_s, u"备注=分两次付'%"_s}};
    QCOMPARE(s.rows(u"欠款详细"_s, test::serviceDebtLineColumns), lines);
    // On account the performance figure stays as it was.
    QCOMPARE(s.rows(u"业务"_s, test::serviceOrderColumns), orderRow(u"2012年5月3日"_s, u"结单"_s, u"12345.67"_s, u"5"_s));
}

void SettleServiceTest::orderWithoutCostsSettlesForZero()
{
    SettleShop s;
    // With no cost lines the sum is 0, which is no reason to refuse. The balance stays at 100.1,
    // yet a debt line with 0 in both amounts is still written.
    QVERIFY(settleServiceOrder(s.f.db(), onAccount(s.order, s.account)).ok());
    QCOMPARE(s.text(u"业务"_s, s.order, u"合计"_s), u"0"_s);
    QCOMPARE(s.text(u"欠款"_s, s.account, u"欠款余额"_s), u"100.1"_s);
    QCOMPARE(s.rows(u"欠款详细"_s, {u"合计"_s, u"还欠"_s}), QList<QStringList>({{u"合计=0"_s, u"还欠=0"_s}}));
}

void SettleServiceTest::refusalsChangeNothing_data()
{
    QTest::addColumn<QString>("job");
    QTest::addColumn<bool>("viaAccount");
    QTest::addColumn<QString>("performance");
    QTest::addColumn<int>("status");
    const int invalid = int(SettlementStatus::Invalid);
    // Rows with viaAccount true settle on closedAccount, the account that may not run up debts.
    // The job 修好 is one that can be settled, so the account alone causes this refusal.
    QTest::newRow("no debt allowed") << u"修好"_s << true << u"0"_s << int(SettlementStatus::NoDebtAllowed);
    QTest::newRow("settled") << u"结单"_s << false << u"0"_s << int(SettlementStatus::AlreadySettled);
    // This row also uses the closed account, so two reasons to refuse apply at once. Expecting
    // Returned fixes their order: the state of the order is reported ahead of the account's.
    QTest::newRow("returned") << u"退返"_s << true << u"0"_s << int(SettlementStatus::Returned);
    // The NUL character sits between two digits, where trimming the ends would not remove it. The
    // whole text has to be refused, not cut off after the 5.
    QTest::newRow("performance control") << u"修好"_s << false << (u"5"_s + QChar(0) + u"0"_s) << invalid;
    QTest::newRow("performance long") << u"修好"_s << false << QString(51, u'9') << invalid;
}

void SettleServiceTest::refusalsChangeNothing()
{
    QFETCH(QString, job);
    QFETCH(bool, viaAccount);
    QFETCH(QString, performance);
    QFETCH(int, status);
    SettleShop s;
    s.addCost(u"D-1"_s, u"主板"_s, u"1"_s, u"20.2"_s, u"20.2"_s);
    // The job is written straight into the row to put the order in the wanted state. The snapshots
    // below must be taken after this write, or they would differ from the later rows even when the
    // refusal changed nothing.
    QVERIFY(test::write(s.f.db(), Sql::updateById(u"业务"_s, {{u"工单"_s, job}}, s.order)));
    const QList<QStringList> orders = s.rows(u"业务"_s, test::serviceOrderColumns);
    const QList<QStringList> accounts = s.rows(u"欠款"_s, {u"账号"_s, u"欠款余额"_s});
    // The performance column matters only for paid rows, because onAccount sets its own figure.
    ServiceSettlement settlement = viaAccount ? onAccount(s.order, s.closedAccount) : paid(s.order, performance);
    QCOMPARE(int(settleServiceOrder(s.f.db(), settlement).status), status);
    QCOMPARE(s.rows(u"业务"_s, test::serviceOrderColumns), orders);
    QCOMPARE(s.rows(u"欠款"_s, {u"账号"_s, u"欠款余额"_s}), accounts);
    QCOMPARE(s.f.count(u"欠款详细"_s), 0);
}

void SettleServiceTest::deletingALineGivesItsStockBack()
{
    SettleShop s;
    const qint64 board = s.addGoods(u"D-1"_s, u"主板"_s, u"3"_s);
    // Same name and model, another goods number: not the line's goods.
    const qint64 lookalike = s.addGoods(u"D-9"_s, u"主板"_s, u"8"_s);
    // Adding the line does not lower the stock in this fixture. The board therefore still stands
    // at 3 before the deletion, and giving back 2 pieces makes 5.
    const qint64 line = s.addCost(u"D-1"_s, u"主板"_s, u"2"_s, u"10"_s, u"20"_s);
    s.addCost(QString(), u"上门费"_s, u"1"_s, u"30"_s, u"30"_s);
    QCOMPARE(int(deleteServiceCostLine(s.f.db(), s.order, line)), int(CostLineDeleteStatus::Deleted));
    QCOMPARE(s.text(u"库存"_s, board, u"数量"_s), u"5"_s);
    QCOMPARE(s.text(u"库存"_s, lookalike, u"数量"_s), u"8"_s);
    QList<ServiceCostLine> lines;
    // Lines are read by the order's number text, whereas deletion takes the ids of the order and
    // the line.
    QVERIFY(readServiceCostLines(s.f.db(), u"YW201251-1"_s, &lines));
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first().name, u"上门费"_s);
    QCOMPARE(serviceCostTotal(lines).text(), u"30"_s);
    // A typed line takes nothing back.
    QCOMPARE(int(deleteServiceCostLine(s.f.db(), s.order, lines.first().id)), int(CostLineDeleteStatus::Deleted));
    QCOMPARE(s.text(u"库存"_s, board, u"数量"_s), u"5"_s);
    QCOMPARE(s.f.count(u"业务费用"_s), 0);
}

void SettleServiceTest::deletedLineGivesBackToItsGoods_data()
{
    // The goods in stock: 主板 M-主板 under D-1 (3 pieces), then the
    // article named; the line takes 2 主板 M-主板 under its 单据.
    QTest::addColumn<QString>("lineNumber");
    QTest::addColumn<QString>("otherNumber");
    QTest::addColumn<QString>("otherName");
    QTest::addColumn<QString>("otherModel");
    QTest::addColumn<bool>("boardKept");
    QTest::addColumn<QString>("boardAfter");
    QTest::addColumn<QString>("otherAfter");
    // Typed lines of older versions have no 单据: the goods of that name and model.
    QTest::newRow("typed line, first goods of its name and model")
        << QString() << u"D-9"_s << u"主板"_s << u"M-主板"_s << true << u"5"_s << u"8"_s;
    QTest::newRow("typed line, same name, other model")
        << QString() << u"D-9"_s << u"主板"_s << u"M-其他"_s << false << QString() << u"8"_s;
    QTest::newRow("typed line, name of no goods")
        << QString() << u"D-9"_s << u"电源"_s << u"M-主板"_s << false << QString() << u"8"_s;
    // Both articles carry the number D-1, so the number alone does not decide. Name and model pick
    // the board, which goes from 3 to 5, while the other article stays at 8.
    QTest::newRow("goods number, goods kept")
        << u"D-1"_s << u"D-1"_s << u"电源"_s << u"P1"_s << true << u"5"_s << u"8"_s;
    // The board is gone and D-1 now belongs to a different article. That article must not receive
    // the 2 pieces, so it stays at 8 and the stock is given to nobody.
    QTest::newRow("goods number reused by another article")
        << u"D-1"_s << u"D-1"_s << u"电源"_s << u"P1"_s << false << QString() << u"8"_s;
}

void SettleServiceTest::deletedLineGivesBackToItsGoods()
{
    QFETCH(QString, lineNumber);
    QFETCH(QString, otherNumber);
    QFETCH(QString, otherName);
    QFETCH(QString, otherModel);
    QFETCH(bool, boardKept);
    QFETCH(QString, boardAfter);
    QFETCH(QString, otherAfter);
    SettleShop s;
    const qint64 board = s.addGoods(u"D-1"_s, u"主板"_s, u"3"_s);
    // The board is added first and then removed, so its id is valid but has no row. Reading its 数量
    // later gives an empty text, which is what boardAfter holds in these rows.
    if (!boardKept)
        QVERIFY(test::write(s.f.db(), Sql::deleteById(u"库存"_s, board)));
    // Inserted directly because addGoods takes no model, and some rows need a model that does not
    // follow from the name.
    s.f.insert(u"库存"_s, {{u"单据"_s, otherNumber}, {u"名称"_s, otherName}, {u"型号"_s, otherModel}, {u"数量"_s, u"8"_s}});
    // The id has to be read before addCost inserts its own row on the same connection, or it would
    // name the cost line instead.
    const qint64 other = s.f.db().lastInsertId();
    const qint64 line = s.addCost(lineNumber, u"主板"_s, u"2"_s, u"10"_s, u"20"_s);
    // Deletion succeeds in every row, even when no goods are found to take the pieces back; the
    // cost line goes either way.
    QCOMPARE(int(deleteServiceCostLine(s.f.db(), s.order, line)), int(CostLineDeleteStatus::Deleted));
    QCOMPARE(s.f.count(u"业务费用"_s), 0);
    QCOMPARE(s.text(u"库存"_s, board, u"数量"_s), boardAfter);
    QCOMPARE(s.text(u"库存"_s, other, u"数量"_s), otherAfter);
}

void SettleServiceTest::deletionRefusals_data()
{
    QTest::addColumn<QString>("job");
    QTest::addColumn<bool>("otherOrdersLine");
    QTest::addColumn<int>("status");
    QTest::newRow("settled") << u"结单"_s << false << int(CostLineDeleteStatus::OrderSettled);
    QTest::newRow("returned") << u"退返"_s << false << int(CostLineDeleteStatus::OrderReturned);
    // The order itself is open here. The line exists but belongs to YW201251-2, and asking for it
    // through s.order must report Missing and leave it in place.
    QTest::newRow("line of another order") << u"修好"_s << true << int(CostLineDeleteStatus::Missing);
}

void SettleServiceTest::deletionRefusals()
{
    QFETCH(QString, job);
    QFETCH(bool, otherOrdersLine);
    QFETCH(int, status);
    SettleShop s;
    const qint64 board = s.addGoods(u"D-1"_s, u"主板"_s, u"3"_s);
    s.f.addOrder(u"YW201251-2"_s);
    const qint64 line = s.addCost(u"D-1"_s, u"主板"_s, u"2"_s, u"10"_s, u"20"_s,
                                  otherOrdersLine ? u"YW201251-2"_s : u"YW201251-1"_s);
    QVERIFY(test::write(s.f.db(), Sql::updateById(u"业务"_s, {{u"工单"_s, job}}, s.order)));
    QCOMPARE(int(deleteServiceCostLine(s.f.db(), s.order, line)), status);
    QCOMPARE(s.f.count(u"业务费用"_s), 1);
    // The stock still reads 3. A result of 5 would mean the pieces were given back although the
    // line stayed.
    QCOMPARE(s.text(u"库存"_s, board, u"数量"_s), u"3"_s);
}

void SettleServiceTest::twoWorkstationsSettleOnce()
{
    SettleShop s;
    s.addCost(u"D-1"_s, u"主板"_s, u"1"_s, u"20.2"_s, u"20.2"_s);
    test::RaceCounts counts;
    // Each of the two runs settles through the connection it is handed, never through the
    // fixture's own. AlreadySettled is the one refusal expected of the loser; any other failure,
    // such as a database error, is counted as Other and fails the test.
    QVERIFY(test::race(s.f.database, 2,
                       [&](DbConnection &own, int) {
                           const SettlementResult r = settleServiceOrder(own, onAccount(s.order, s.account));
                           if (r.ok())
                               return test::RaceOutcome::Done;
                           return r.status == SettlementStatus::AlreadySettled ? test::RaceOutcome::Refused
                                                                               : test::RaceOutcome::Other;
                       }, &counts));
    QCOMPARE(counts.other, 0);
    QCOMPARE(counts.done, 1);
    QCOMPARE(counts.refused, 1);
    // 100.1 + 20.2 = 120.3 is a single charge. Charging twice would leave 140.5 and a second debt
    // line.
    QCOMPARE(s.text(u"欠款"_s, s.account, u"欠款余额"_s), u"120.3"_s);
    QCOMPARE(s.f.count(u"欠款详细"_s), 1);
}

SHOPDESK_TEST(SettleServiceTest)
#include "settle_service_test.moc"
