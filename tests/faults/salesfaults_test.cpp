/*
 * Puts the writes in a sales order's life through test::tryUnderFaults: entry, edit, review,
 * dispatch, deletion and settlement. Setup starts with shop(), which adds the goods and people
 * and, where the write needs it, a stored order. The step, delete and settlement cases then use
 * setState() to put that order where the write is to begin, which needs the ID shop() returned.
 * The write comes last and maps its status or result to a bool.
 */
#include "faulttable.h"
#include "sales/shownsalesorder.h"
#include "testregistry.h"

#include "db/tablenames.h"
#include "sales/salesorder.h"
#include "sales/salessettlement.h"

#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {

// The total is lineTotal's result, dereferenced without a check, so price and quantity must be
// ones it can multiply. For example, 2 at 100 gives 200.
SalesLine line(const QString &goods, const QString &name, const QString &quantity, const QString &price)
{
    SalesLine l;
    l.goodsNumber = goods;
    l.name = name;
    l.model = u"M-"_s + name;
    l.unit = u"台"_s;
    l.quantity = test::quantity(quantity);
    l.price = test::money(price);
    l.total = *lineTotal(l.price, l.quantity);
    return l;
}

// The lines of a sale: two goods from stock and one custom article.
QList<SalesLine> saleLines()
{
    // The quantities 2 and 1 fit the stock of 5 and 3 that shop() adds. The line totals are 200,
    // 100 and 50, so 350 in all.
    return {line(u"LK-电视"_s, u"电视"_s, u"2"_s, u"100"_s), line(u"LK-冰箱"_s, u"冰箱"_s, u"1"_s, u"100"_s),
            line(customGoodsNumber, u"安装"_s, u"1"_s, u"50"_s)};
}

// Looks up the customer and the salesperson through the connection, so shop() must have added them
// first. newOrder() and editOrder() call it inside the write, where these lookups run under the
// faults too.
SalesOrderHeader header(test::FaultFixture &f, const QString &number)
{
    SalesOrderHeader h;
    h.number = number;
    h.date = salesOrderDate();
    h.customerName = u"王五"_s;
    h.customer = codeOrName(f.db(), Table::customers, h.customerName);
    h.customerType = u"老客"_s;
    h.salesperson = codeOrName(f.db(), Table::employees, u"赵师傅"_s);
    h.pickUp = u"自提"_s;
    h.note = u"加急"_s;
    return h;
}

// Goods, a customer, a salesperson and a debt account; with `stored`, also
// the order XS20120501-1 of saleLines(). Returns the order's ID (0 without).
qint64 shop(test::FaultFixture &f, bool stored)
{
    f.addGoods(u"电视"_s, u"5"_s);
    f.addGoods(u"冰箱"_s, u"3"_s);
    f.addCustomer(u"王五"_s, u"KH7"_s);
    f.addEmployee(u"赵师傅"_s, u"YG3"_s);
    f.addDebtAccount(u"QK1"_s, u"100.1"_s);
    if (!stored)
        return 0;
    // Stored through the program's own save and not by plain inserts, so the later writes work on
    // an order as that save leaves it.
    const SalesSaveResult r = saveNewSalesOrder(f.db(), header(f, u"XS20120501-1"_s), saleLines());
    if (!r.ok())
        qFatal("store the order: %s", qPrintable(r.error));
    return r.orderId;
}

// Changes just the state column. A case can thus begin at a late state such as settled without
// running the steps before it, but also without the other rows those steps would write.
void setState(test::FaultFixture &f, qint64 order, const QString &state)
{
    if (!test::write(f.db(), Sql::updateById(Table::salesOrders, {{u"工单"_s, state}}, order)))
        qFatal("order state: %s", qPrintable(f.db().errorText()));
}

// The sales entry's new order under the number it proposed, or one typed over it.
test::FaultCase newOrder(bool typed)
{
    return [typed](test::FaultFixture &f) -> test::FaultWrite {
        shop(f, false);
        return [&f, typed] {
            const ProposedNumber proposed = proposeNumber(f.session.settings, DocumentKind::SalesOrder);
            // Filled by the call but not looked at; success is judged by ok() alone.
            NumberedSave numbering;
            return storeNewSalesOrder(f.db(), f.session.settings,
                                      header(f, typed ? u"XS-手填"_s : proposed.number), saleLines(),
                                      proposed.number, &numbering)
                .ok();
        };
    };
}

// An edit that removes a line, changes one and adds one.
test::FaultCase editOrder()
{
    return [](test::FaultFixture &f) -> test::FaultWrite {
        const qint64 order = shop(f, true);
        // Stock for the line the edit adds: it asks for 1 of these 2.
        f.addGoods(u"空调"_s, u"2"_s);
        // The order and its lines as the edit window read them when it opened.
        const SalesOrderShown shown = test::shownSalesOrder(f.db(), order);
        return [&f, order, shown] {
            const QList<SalesLine> &stored = shown.lines;
            SalesOrderEdit edit;
            edit.orderId = order;
            edit.shown = shown;
            edit.header = header(f, u"XS20120501-1"_s);
            edit.header.note = u"改过"_s;
            // The indexes count on the lines being read back in the order of saleLines(), which
            // makes this the 冰箱 line.
            edit.removedLineIds = {stored[1].id};
            // A copy keeps the stored line's ID, which ties the change to that line; the line
            // built by line() below has no ID set.
            SalesLine more = stored[0];
            more.quantity = test::quantity(u"3"_s);
            // Must follow the quantity by hand: 3 at the stored price of 100.
            more.total = test::money(u"300"_s);
            // With stored[2] passed on unchanged, the edited order comes to 300 + 50 + 2000 =
            // 2350.
            edit.lines = {more, stored[2], line(u"LK-空调"_s, u"空调"_s, u"1"_s, u"2000"_s)};
            return saveSalesOrderEdit(f.db(), edit).ok();
        };
    };
}

// Takes any step function of this signature. The null argument declines the error text, and a
// status other than Done counts as failure.
test::FaultCase stepOrder(const QString &state, SalesStepStatus (*step)(DbConnection &, qint64, QString *))
{
    return [state, step](test::FaultFixture &f) -> test::FaultWrite {
        const qint64 order = shop(f, true);
        setState(f, order, state);
        return [&f, order, step] { return step(f.db(), order, nullptr) == SalesStepStatus::Done; };
    };
}

test::FaultCase deleteOrder(const QString &state)
{
    return [state](test::FaultFixture &f) -> test::FaultWrite {
        const qint64 order = shop(f, true);
        setState(f, order, state);
        return [&f, order] { return deleteSalesOrder(f.db(), order, true) == SalesStepStatus::Done; };
    };
}

test::FaultCase settle(SettlementKind kind)
{
    return [kind](test::FaultFixture &f) -> test::FaultWrite {
        const qint64 order = shop(f, true);
        setState(f, order, SalesState::dispatched);
        // Looked up in setup, so that this query is not part of the write under test.
        const qint64 account = f.idOf(Table::debtAccounts, u"账号"_s, u"QK1"_s);
        return [&f, order, kind, account] {
            SalesSettlement s;
            s.orderId = order;
            s.kind = kind;
            s.date = QDate(2012, 5, 1);
            // The account exists in both cases, but a paid settlement passes 0 in place of its ID.
            s.accountId = kind == SettlementKind::OnAccount ? account : 0;
            s.note = u"月底付"_s;
            s.user = u"admin"_s;
            return settleSalesOrder(f.db(), s).ok();
        };
    };
}

} // namespace

class SalesFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void writes_data();
    void writes();
};

void SalesFaultsTest::writes_data()
{
    QTest::addColumn<test::FaultCase>("write");
    QTest::newRow("new sales order") << newOrder(false);
    QTest::newRow("new sales order, number typed") << newOrder(true);
    QTest::newRow("sales order edit") << editOrder();
    // State and step belong together: the order is put in the given state just before the step is
    // handed over.
    QTest::newRow("sales order review") << stepOrder(SalesState::awaitingReview, reviewSalesOrder);
    QTest::newRow("sales order dispatch") << stepOrder(SalesState::awaitingDispatch, dispatchSalesOrder);
    QTest::newRow("sales order delete") << deleteOrder(SalesState::awaitingDispatch);
    QTest::newRow("settled sales order delete") << deleteOrder(SalesState::settled);
    QTest::newRow("sales settlement, paid") << settle(SettlementKind::Paid);
    QTest::newRow("sales settlement, on account") << settle(SettlementKind::OnAccount);
}

void SalesFaultsTest::writes()
{
    QFETCH(test::FaultCase, write);
    test::tryUnderFaults(write);
}

SHOPDESK_TEST(SalesFaultsTest)
#include "salesfaults_test.moc"
