/*
 * Settles orders through settleSalesOrder on a fixture database and checks both the returned
 * status and what the tables 销售, 欠款 and 欠款详细 hold afterwards. onAccount() and paid() build the two
 * kinds of request: the first raises an account's 欠款余额 and adds a debt line, the second touches
 * the order alone. Rows are read back as "column=value" strings, so a whole row can be compared at
 * once. Refusals and failures are checked on the same tables, because a settlement must take
 * effect as a whole or not at all.
 */
#include "settle_fixture.h"
#include "testregistry.h"

#include "sales/salessettlement.h"



using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
using test::AccountValues;
using test::saleLine;

// The string is split at single spaces, and the order of names here is the order of the cells that
// f.rows() returns. The expected rows in the tests follow it cell by cell.
const QStringList orderColumns = u"单据 时间 结单时间 工单 客户 类型 经手人 金额 提货 备注"_s.split(u' ');

SalesSettlement onAccount(qint64 orderId, qint64 accountId)
{
    SalesSettlement s;
    s.orderId = orderId;
    s.kind = SettlementKind::OnAccount;
    // Differs from the date in paid() and from the order's own 20120501, so the stored 结单时间 shows
    // which date was written.
    s.date = QDate(2012, 5, 3);
    s.accountId = accountId;
    // The quote, percent sign and underscore mean something in SQL. The debt line must hold them
    // unchanged.
    s.note = u"月底结清'%_"_s;
    s.user = u"收银员甲"_s;
    return s;
}

// kind and accountId keep their defaults. The tests rely on the default kind being the paid one,
// which needs no account.
SalesSettlement paid(qint64 orderId)
{
    SalesSettlement s;
    s.orderId = orderId;
    s.date = QDate(2012, 5, 1);
    s.user = u"admin"_s;
    return s;
}

// An order of one line whose 金额 is the total.
qint64 orderOf(test::SalesOrderFixture &f, const QString &number, const QString &total,
               const QString &state = SalesState::dispatched)
{
    // With a quantity of 1, the price is also the line amount, so no multiplication enters the
    // total.
    return f.addOrder(number, state, {saleLine(u"LK1"_s, u"电视机"_s, u"1"_s, total)});
}
} // namespace

class SettleSalesTest : public QObject {
    Q_OBJECT
private slots:
    void onAccountChargesTheChosenAccountOnly();
    void balanceIsExact_data();
    void balanceIsExact();
    void noDebtAccountIsRefused();
    void paidSettlementWritesStateAndDate();
    void settledOrderIsNotSettledAgain_data();
    void settledOrderIsNotSettledAgain();
    void goneAccountOrOrderChangesNothing();
    void failedLineLeavesNoRaisedBalance();
    void balanceOutOfRangeIsRefused();
    void debtLineCustomer_data();
    void debtLineCustomer();
    void twoWorkstationsSettleOnce_data();
    void twoWorkstationsSettleOnce();
};

// Settling 20.2 on a balance of 100.1 must give 120.3, both in the result and in the stored row.
void SettleSalesTest::onAccountChargesTheChosenAccountOnly()
{
    test::SalesOrderFixture f;
    f.addCustomer(u"KH1"_s, u"张三"_s);
    const qint64 order = orderOf(f, u"XS201251-1"_s, u"20.2"_s);
    // Two accounts of the same name: the chosen one is the second.
    const qint64 first = test::addAccount(f, {u"QK20123271"_s, u"张三"_s, u"5"_s});
    const qint64 chosen = test::addAccount(f, {u"QK201232711"_s, u"张三"_s, u"100.1"_s});
    const QList<QStringList> accountsBefore = f.rows(u"欠款"_s, test::accountColumns);

    const SettlementResult r = settleSalesOrder(f.db(), onAccount(order, chosen));
    QCOMPARE(int(r.status), int(SettlementStatus::Settled));
    QCOMPARE(r.total.text(), u"20.2"_s);
    QCOMPARE(r.balance.text(), u"120.3"_s);

    // The expected rows are the earlier ones with a single cell changed, so any other change to
    // either account fails the comparison. Row 1 is the second account added. Cell 5 has to be
    // 欠款余额, so a change to test::accountColumns may shift this index.
    QList<QStringList> accounts = accountsBefore;
    accounts[1][5] = u"欠款余额=120.3"_s;
    QCOMPARE(f.rows(u"欠款"_s, test::accountColumns), accounts);
    QCOMPARE(f.text(u"欠款"_s, first, u"欠款余额"_s), u"5"_s);
    // The customer is the KH1 of the order, the date is that of the settlement, and 还欠 starts out
    // equal to 合计 because nothing has been paid off yet.
    const QList<QStringList> expectedLines{{u"单据=XS201251-1"_s, u"账号=QK201232711"_s, u"客户=KH1"_s,
                                            u"经手人=收银员甲"_s, u"分类=销售"_s, u"合计=20.2"_s, u"还欠=20.2"_s,
                                            u"日期=2012年5月3日"_s, u"状态=欠"_s, u"备注=月底结清'%_"_s}};
    QCOMPARE(f.rows(u"欠款详细"_s, test::debtLineColumns), expectedLines);
    // On the order only 工单 and 结单时间 change. The note of the request goes to the debt line, so 备注
    // stays empty here.
    const QList<QStringList> expectedOrder{{u"单据=XS201251-1"_s, u"时间=20120501"_s, u"结单时间=2012年5月3日"_s,
                                            u"工单=结单"_s, u"客户=KH1"_s, u"类型="_s, u"经手人=YG1"_s,
                                            u"金额=20.2"_s, u"提货="_s, u"备注="_s}};
    QCOMPARE(f.rows(u"销售"_s, orderColumns), expectedOrder);
}

void SettleSalesTest::balanceIsExact_data()
{
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("after");
    QTest::newRow("decimals") << u"100.1"_s << u"20.2"_s << u"120.3"_s;
    // An account without a balance counts as zero: 0 + 80 = 80.
    QTest::newRow("empty balance") << QString() << u"80"_s << u"80"_s;
    QTest::newRow("order of 350.5") << u"100"_s << u"350.5"_s << u"450.5"_s;
    // The plain sum would be 140.4999992371. The stored result is expected rounded to 140.5, so
    // leftover float digits do not live on in the balance.
    QTest::newRow("older float text") << u"120.2999992371"_s << u"20.2"_s << u"140.5"_s;
    // Ten digits plus a carry, 99999999.99 + 12345.67 = 100012345.66, which single precision
    // arithmetic could not keep to the cent.
    QTest::newRow("large") << u"99999999.99"_s << u"12345.67"_s << u"100012345.66"_s;
    // An order of 0 is settled too and still gets its debt line, since the test expects one for
    // each data row.
    QTest::newRow("zero order") << u"7"_s << u"0"_s << u"7"_s;
}

void SettleSalesTest::balanceIsExact()
{
    QFETCH(QString, balance);
    QFETCH(QString, total);
    QFETCH(QString, after);
    test::SalesOrderFixture f;
    const qint64 order = orderOf(f, u"XS1"_s, total);
    const qint64 account = test::addAccount(f, {u"QK1"_s, u"张三"_s, balance});
    QVERIFY(settleSalesOrder(f.db(), onAccount(order, account)).ok());
    QCOMPARE(f.text(u"欠款"_s, account, u"欠款余额"_s), after);
    // The total is compared as text, so the data rows must write it as it is stored: "80", not
    // "80.00".
    QCOMPARE(f.rows(u"欠款详细"_s, {u"合计"_s, u"还欠"_s}),
             QList<QStringList>({{u"合计="_s + total, u"还欠="_s + total}}));
}

void SettleSalesTest::noDebtAccountIsRefused()
{
    test::SalesOrderFixture f;
    const qint64 order = orderOf(f, u"XS1"_s, u"20.2"_s);
    AccountValues a{u"QK1"_s, u"张三"_s, u"100.1"_s};
    // This property alone bars the account from being charged. The balance and the order would
    // otherwise allow the settlement.
    a.property = u"不欠款"_s;
    const qint64 account = test::addAccount(f, a);
    const QList<QStringList> accounts = f.rows(u"欠款"_s, test::accountColumns);
    const QList<QStringList> orders = f.rows(u"销售"_s, orderColumns);
    QCOMPARE(int(settleSalesOrder(f.db(), onAccount(order, account)).status), int(SettlementStatus::NoDebtAllowed));
    QCOMPARE(f.rows(u"欠款"_s, test::accountColumns), accounts);
    QCOMPARE(f.rows(u"销售"_s, orderColumns), orders);
    QCOMPARE(f.count(u"欠款详细"_s), 0);
}

void SettleSalesTest::paidSettlementWritesStateAndDate()
{
    test::SalesOrderFixture f;
    // Starts from an order still awaiting review: settling does not require that it was dispatched
    // first.
    const qint64 order = orderOf(f, u"XS1"_s, u"20.2"_s, SalesState::awaitingReview);
    // Never named in the request. It is there to show that a paid settlement leaves balances
    // alone.
    const qint64 account = test::addAccount(f, {u"QK1"_s, u"张三"_s, u"100"_s});
    const SettlementResult r = settleSalesOrder(f.db(), paid(order));
    QCOMPARE(int(r.status), int(SettlementStatus::Settled));
    const QList<QStringList> expected{{u"单据=XS1"_s, u"时间=20120501"_s, u"结单时间=2012年5月1日"_s, u"工单=结单"_s,
                                       u"客户=KH1"_s, u"类型="_s, u"经手人=YG1"_s, u"金额=20.2"_s, u"提货="_s,
                                       u"备注="_s}};
    QCOMPARE(f.rows(u"销售"_s, orderColumns), expected);
    QCOMPARE(f.text(u"欠款"_s, account, u"欠款余额"_s), u"100"_s);
    QCOMPARE(f.count(u"欠款详细"_s), 0);
}

void SettleSalesTest::settledOrderIsNotSettledAgain_data()
{
    QTest::addColumn<bool>("secondOnAccount");
    QTest::newRow("paid again") << false;
    QTest::newRow("on account after paid") << true;
}

void SettleSalesTest::settledOrderIsNotSettledAgain()
{
    QFETCH(bool, secondOnAccount);
    test::SalesOrderFixture f;
    const qint64 order = orderOf(f, u"XS1"_s, u"20.2"_s);
    const qint64 account = test::addAccount(f, {u"QK1"_s, u"张三"_s, u"100"_s});
    QVERIFY(settleSalesOrder(f.db(), paid(order)).ok());
    const QList<QStringList> orders = f.rows(u"销售"_s, orderColumns);
    SalesSettlement again = secondOnAccount ? onAccount(order, account) : paid(order);
    // A later date than the first settlement, so a second write to the order would show in 结单时间.
    again.date = QDate(2012, 6, 1);
    QCOMPARE(int(settleSalesOrder(f.db(), again).status), int(SettlementStatus::AlreadySettled));
    QCOMPARE(f.rows(u"销售"_s, orderColumns), orders);
    QCOMPARE(f.text(u"欠款"_s, account, u"欠款余额"_s), u"100"_s);
    QCOMPARE(f.count(u"欠款详细"_s), 0);
}

void SettleSalesTest::goneAccountOrOrderChangesNothing()
{
    test::SalesOrderFixture f;
    const qint64 order = orderOf(f, u"XS1"_s, u"20.2"_s);
    const qint64 account = test::addAccount(f, {u"QK1"_s, u"张三"_s, u"100"_s});
    // The fixture holds a single account, so an id 50 higher finds none. The order must still be
    // open afterwards, as the next two checks confirm.
    QCOMPARE(int(settleSalesOrder(f.db(), onAccount(order, account + 50)).status), int(SettlementStatus::NoAccount));
    QCOMPARE(f.text(u"销售"_s, order, u"工单"_s), SalesState::dispatched);
    QCOMPARE(f.text(u"销售"_s, order, u"结单时间"_s), QString());
    // Now the account exists and the order does not, so its balance must not be raised for an
    // order that cannot be found.
    QCOMPARE(int(settleSalesOrder(f.db(), onAccount(order + 50, account)).status), int(SettlementStatus::Missing));
    QCOMPARE(f.text(u"欠款"_s, account, u"欠款余额"_s), u"100"_s);
    QCOMPARE(f.count(u"欠款详细"_s), 0);
}

// The balance, the debt line and the order state belong to one transaction. The second settlement,
// with a handler name that fits, ends at 120.3. Had the first raise survived, it would end at
// 140.5.
void SettleSalesTest::failedLineLeavesNoRaisedBalance()
{
    test::SalesOrderFixture f;
    const qint64 order = orderOf(f, u"XS1"_s, u"20.2"_s);
    const qint64 account = test::addAccount(f, {u"QK1"_s, u"张三"_s, u"100.1"_s});
    // A handler name longer than its column: the debt line cannot be
    // written after the balance was raised, and the raise goes too.
    SalesSettlement s = onAccount(order, account);
    s.user = QString(60, u'王');
    const SettlementResult r = settleSalesOrder(f.db(), s);
    QCOMPARE(int(r.status), int(SettlementStatus::Failed));
    QCOMPARE(f.text(u"欠款"_s, account, u"欠款余额"_s), u"100.1"_s);
    QCOMPARE(f.count(u"欠款详细"_s), 0);
    QCOMPARE(f.text(u"销售"_s, order, u"工单"_s), SalesState::dispatched);
    // The connection is usable again at once.
    QVERIFY(settleSalesOrder(f.db(), onAccount(order, account)).ok());
    QCOMPARE(f.text(u"欠款"_s, account, u"欠款余额"_s), u"120.3"_s);
}

void SettleSalesTest::balanceOutOfRangeIsRefused()
{
    test::SalesOrderFixture f;
    const qint64 order = orderOf(f, u"XS1"_s, u"1"_s);
    // Fourteen digits before the point and four after. Adding 1 needs a fifteenth digit, and the
    // settlement has to fail rather than store a cut or rounded balance.
    const qint64 account = test::addAccount(f, {u"QK1"_s, u"张三"_s, u"99999999999999.9999"_s});
    QCOMPARE(int(settleSalesOrder(f.db(), onAccount(order, account)).status), int(SettlementStatus::Failed));
    QCOMPARE(f.text(u"欠款"_s, account, u"欠款余额"_s), u"99999999999999.9999"_s);
    QCOMPARE(f.count(u"欠款详细"_s), 0);
    QCOMPARE(f.text(u"销售"_s, order, u"工单"_s), SalesState::dispatched);
}

void SettleSalesTest::debtLineCustomer_data()
{
    QTest::addColumn<QString>("orderCustomer");
    QTest::addColumn<QString>("lineCustomer");
    QTest::newRow("customer number") << u"KH2"_s << u"KH2"_s;
    // Both KH3 and KH4 are called 李四. The one added first, KH3, is expected.
    QTest::newRow("name of a customer") << u"李四"_s << u"KH3"_s;
    // A name that belongs to no customer leaves the column empty. The settlement itself still
    // succeeds.
    QTest::newRow("walk-in name") << u"路人"_s << QString();
    QTest::newRow("empty") << QString() << QString();
}

void SettleSalesTest::debtLineCustomer()
{
    QFETCH(QString, orderCustomer);
    QFETCH(QString, lineCustomer);
    test::SalesOrderFixture f;
    f.addCustomer(u"KH2"_s, u"张三"_s);
    f.addCustomer(u"KH3"_s, u"李四"_s);
    f.addCustomer(u"KH4"_s, u"李四"_s);
    const qint64 order = orderOf(f, u"XS1"_s, u"10"_s);
    // Overwrites the customer in the stored order, because the settlement takes it from there and
    // not from the request.
    QVERIFY(test::write(f.db(), Sql::updateById(u"销售"_s, {{u"客户"_s, orderCustomer}}, order)));
    // The account bears the name of KH2 in each data row, yet the "empty" row expects no customer:
    // the account's name is not used to fill the gap.
    const qint64 account = test::addAccount(f, {u"QK1"_s, u"张三"_s, u"0"_s});
    QVERIFY(settleSalesOrder(f.db(), onAccount(order, account)).ok());
    QCOMPARE(f.rows(u"欠款详细"_s, {u"客户"_s}), QList<QStringList>({{u"客户="_s + lineCustomer}}));
}

void SettleSalesTest::twoWorkstationsSettleOnce_data()
{
    QTest::addColumn<bool>("viaAccount");
    QTest::newRow("on account") << true;
    QTest::newRow("paid") << false;
}

void SettleSalesTest::twoWorkstationsSettleOnce()
{
    QFETCH(bool, viaAccount);
    test::SalesOrderFixture f;
    const qint64 order = orderOf(f, u"XS1"_s, u"20.2"_s);
    const qint64 account = test::addAccount(f, {u"QK1"_s, u"张三"_s, u"100.1"_s});
    // Each workstation has its own connection on its own thread; both
    // settle the same order at the same moment.
    test::RaceCounts counts;
    // The lambda runs on both threads and only reads what it captures. Statuses other than success
    // and AlreadySettled are counted apart, so a workstation that fails on a lock does not pass
    // for one that was properly refused.
    QVERIFY(test::race(f.database, 2,
                       [&](DbConnection &own, int) {
                           const SettlementResult r =
                               settleSalesOrder(own, viaAccount ? onAccount(order, account) : paid(order));
                           if (r.ok())
                               return test::RaceOutcome::Done;
                           return r.status == SettlementStatus::AlreadySettled ? test::RaceOutcome::Refused
                                                                               : test::RaceOutcome::Other;
                       }, &counts));
    QCOMPARE(counts.other, 0);
    QCOMPARE(counts.done, 1);
    QCOMPARE(counts.refused, 1);
    QCOMPARE(f.text(u"销售"_s, order, u"工单"_s), SalesState::settled);
    // Charged once, the balance is 120.3. If both workstations got through, it would be 140.5 with
    // two debt lines.
    QCOMPARE(f.text(u"欠款"_s, account, u"欠款余额"_s), viaAccount ? u"120.3"_s : u"100.1"_s);
    QCOMPARE(f.count(u"欠款详细"_s), viaAccount ? 1 : 0);
}

// The .moc include that follows is needed because a class with Q_OBJECT is declared in a .cpp and
// not in a header.
SHOPDESK_TEST(SettleSalesTest)
#include "settle_sales_test.moc"
