/*
 * Puts the writes around a service order through test::tryUnderFaults: the order itself, its
 * material costs, its settlement, and the follow-up and complaint about it. Most cases call shop()
 * in setup for an order in a chosen job state with two cost lines, then return a write that works
 * on its ID. The records refer to each other by the text of orderNumber as well as by ID, so the
 * values functions and shop() share that constant.
 */
#include "faulttable.h"
#include "testregistry.h"

#include "db/tablenames.h"
#include "finance/debtcharges.h"
#include "service/followups.h"
#include "service/materialcosts.h"
#include "service/serviceorders.h"
#include "service/servicesettlement.h"

#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {

// Cost lines, follow-ups and complaints carry this text to name their order, so it has to be the
// number the order is stored under.
const QString orderNumber = u"YW201251-1"_s;

// Customer and worker are held as the codes KH7 and YG3, which shop() gives to the people it adds.
// Callers that need another job state change it on their copy.
ServiceOrder orderValues()
{
    ServiceOrder o;
    o.number = orderNumber;
    o.accepted = u"2012年5月1日"_s;
    o.expected = u"2012年5月3日"_s;
    o.customer = u"KH7"_s;
    o.mobile = u"13900000007"_s;
    o.business = u"维修"_s;
    o.job = u"在修"_s;
    o.fault = u"不开机"_s;
    o.brand = u"海尔"_s;
    o.model = u"L42"_s;
    o.worker = u"YG3"_s;
    o.address = u"杭州"_s;
    o.picture = test::pngBytes(Qt::blue);
    return o;
}

// A customer, a worker, goods, a debt account and the order in the job
// state given, with two cost lines of goods taken from stock.
qint64 shop(test::FaultFixture &f, const QString &job)
{
    f.addCustomer(u"王五"_s, u"KH7"_s);
    f.addEmployee(u"赵师傅"_s, u"YG3"_s);
    f.addGoods(u"电源"_s, u"5"_s);
    f.addGoods(u"屏线"_s, u"5"_s);
    f.addDebtAccount(u"QK1"_s, u"100.1"_s);
    ServiceOrder o = orderValues();
    o.job = job;
    qint64 id = 0;
    // The ID comes back through the last argument and is what shop() returns; without it no case
    // could address the order.
    if (!addServiceOrder(f.db(), o, &id))
        qFatal("add the order: %s", qPrintable(f.db().errorText()));
    // One line for each of the goods added above, 1 at 60, so the order starts with costs of 120.
    // The cost line delete finds its line by the name stored here.
    for (const QString &name : {u"电源"_s, u"屏线"_s})
        f.insert(Table::serviceCosts, {{u"业务编号"_s, orderNumber},
                                       {u"客户"_s, u"KH7"_s},
                                       {u"名称"_s, name},
                                       {u"型号"_s, u"M-"_s + name},
                                       {u"数量"_s, u"1"_s},
                                       {u"单价"_s, u"60"_s},
                                       {u"合计"_s, u"60"_s},
                                       {u"日期"_s, u"2012年5月1日"_s},
                                       {u"单据"_s, u"LK-"_s + name}});
    return id;
}

// The order of shop() as the follow-up window takes it from the grid's row.
FollowUpOrder takenOrder(qint64 id)
{
    // The order holds codes, but this structure gets the names of the customer and the worker, so
    // they are written out and must match those in shop().
    const ServiceOrder o = orderValues();
    return {id, o.number, u"王五"_s, u"赵师傅"_s, o.brand, o.model};
}

// Quantity, price and total are fixed and agree: 2 at 30 make 60. An empty goods number makes it a
// typed line, which then has just its name and model to go by.
MaterialCostLine costLine(const QString &goods, const QString &name, const QString &model)
{
    MaterialCostLine l;
    l.goodsNumber = goods;
    l.name = name;
    l.model = model;
    l.quantity = test::quantity(u"2"_s);
    l.price = test::money(u"30"_s);
    l.total = test::money(u"60"_s);
    return l;
}

test::FaultCase settle(SettlementKind kind)
{
    return [kind](test::FaultFixture &f) -> test::FaultWrite {
        const qint64 order = shop(f, u"修好"_s);
        // Found during setup, so the write itself contains only the settlement.
        const qint64 account = f.idOf(Table::debtAccounts, u"账号"_s, u"QK1"_s);
        return [&f, order, kind, account] {
            ServiceSettlement s;
            s.orderId = order;
            s.kind = kind;
            s.date = QDate(2012, 5, 1);
            s.performance = u"20"_s;
            // Only a settlement on account names the debt account; a paid one passes 0, although
            // shop() adds the account either way.
            s.accountId = kind == SettlementKind::OnAccount ? account : 0;
            s.note = u"月底付"_s;
            return settleServiceOrder(f.db(), s).ok();
        };
    };
}

// Uses names for the customer and visitor, as takenOrder() does, and not the codes stored in the
// order.
FollowUp followUpValues()
{
    FollowUp v;
    v.orderNumber = orderNumber;
    v.date = u"2012年5月1日"_s;
    v.customer = u"王五"_s;
    v.brand = u"海尔"_s;
    v.visitor = u"赵师傅"_s;
    v.method = u"电话"_s;
    v.opinion = u"满意"_s;
    return v;
}

// The order number, customer and accused repeat what takenOrder() passes beside them, so the
// complaint and its order agree.
Complaint complaintValues()
{
    Complaint c;
    c.orderNumber = orderNumber;
    c.date = u"2012年5月1日"_s;
    c.customer = u"王五"_s;
    c.content = u"上门迟到"_s;
    c.accused = u"赵师傅"_s;
    c.method = u"电话"_s;
    c.handling = u"否"_s;
    return c;
}

} // namespace

class ServiceFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void writes_data();
    void writes();
};

void ServiceFaultsTest::writes_data()
{
    QTest::addColumn<test::FaultCase>("write");
    QTest::newRow("new service order") << test::FaultCase([](test::FaultFixture &f) -> test::FaultWrite {
        // No order may be stored beforehand here, so this case adds a customer on its own and does
        // not call shop().
        f.addCustomer(u"王五"_s, u"KH7"_s);
        return [&f] { return addNumberedServiceOrder(f.db(), f.session.settings, orderValues()).stored; };
    });
    QTest::newRow("service order edit") << test::FaultCase([](test::FaultFixture &f) -> test::FaultWrite {
        // The order window reads the order when it opens.
        const std::optional<ServiceOrder> shown = readServiceOrder(f.db(), shop(f, u"在修"_s));
        if (!shown)
            qFatal("cannot read the order: %s", qPrintable(f.db().errorText()));
        // Copies the order out of the optional into the write, which outlives the local variable.
        return [&f, shown = *shown] {
            // Begins with the values shop() stored and changes the job from 在修 to 修好 and the
            // record; the other fields are saved as they were.
            ServiceOrder o = orderValues();
            o.job = u"修好"_s;
            o.record = u"换电源"_s;
            return updateServiceOrder(f.db(), shown, o) == EditSave::Saved;
        };
    });
    QTest::newRow("service order delete") << test::FaultCase([](test::FaultFixture &f) -> test::FaultWrite {
        // The order comes with two cost lines, so the delete is tried on an order that has rows
        // depending on it.
        const qint64 order = shop(f, u"在修"_s);
        return [&f, order] { return deleteServiceOrder(f.db(), order); };
    });
    QTest::newRow("material costs") << test::FaultCase([](test::FaultFixture &f) -> test::FaultWrite {
        const qint64 order = shop(f, u"在修"_s);
        // The order already has the two cost lines of shop() when these three are saved. Two of
        // the new lines ask for 2 each of goods added with a stock of 5.
        return [&f, order] {
            // A line of picked goods, a typed line of goods in stock, a typed line of none.
            const QList<MaterialCostLine> lines{costLine(u"LK-电源"_s, u"电源"_s, u"M-电源"_s),
                                                costLine({}, u"屏线"_s, u"M-屏线"_s), costLine({}, u"上门费"_s, {})};
            return saveMaterialCosts(f.db(), order, lines).ok();
        };
    });
    QTest::newRow("cost line delete") << test::FaultCase([](test::FaultFixture &f) -> test::FaultWrite {
        const qint64 order = shop(f, u"在修"_s);
        // The name identifies the line because shop() stores one cost line per goods name; a
        // second 屏线 line would make this lookup ambiguous.
        const qint64 line = f.idOf(Table::serviceCosts, u"名称"_s, u"屏线"_s);
        return [&f, order, line] {
            return deleteServiceCostLine(f.db(), order, line) == CostLineDeleteStatus::Deleted;
        };
    });
    QTest::newRow("service settlement, paid") << settle(SettlementKind::Paid);
    QTest::newRow("service settlement, on account") << settle(SettlementKind::OnAccount);
    QTest::newRow("follow-up") << test::FaultCase([](test::FaultFixture &f) -> test::FaultWrite {
        // The follow-up is tried on an order in the state 结单, the complaint below on one still in
        // 在修.
        const qint64 order = shop(f, u"结单"_s);
        return [&f, order] {
            // Receives details of the numbering that the test does not read; ok() decides.
            NumberedSave numbering;
            return saveNumberedFollowUp(f.db(), f.session.settings, takenOrder(order), followUpValues(), &numbering)
                .ok();
        };
    });
    QTest::newRow("complaint") << test::FaultCase([](test::FaultFixture &f) -> test::FaultWrite {
        const qint64 order = shop(f, u"在修"_s);
        return [&f, order] {
            // Needed for the call as in the follow-up case, and likewise not examined.
            NumberedSave numbering;
            return addNumberedComplaint(f.db(), f.session.settings, takenOrder(order), complaintValues(), &numbering)
                .ok();
        };
    });
}

void ServiceFaultsTest::writes()
{
    QFETCH(test::FaultCase, write);
    test::tryUnderFaults(write);
}

SHOPDESK_TEST(ServiceFaultsTest)
#include "servicefaults_test.moc"
