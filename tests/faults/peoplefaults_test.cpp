#include "faulttable.h"
#include "testregistry.h"

#include "db/tablenames.h"
#include "knowledge/knowledgebase.h"
#include "knowledge/reminders.h"
#include "people/customers.h"
#include "people/employees.h"

#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {

Customer customerValues(const QString &number)
{
    Customer c;
    c.number = number;
    c.name = u"王五"_s;
    c.initials = u"WW"_s;
    c.sex = u"男"_s;
    c.type = u"老客"_s;
    c.mobile = u"13900000007"_s;
    c.phone = u"0571-7"_s;
    c.address = u"杭州"_s;
    c.note = u"常客"_s;
    c.photo = test::pngBytes(Qt::green);
    c.added = u"2012年5月1日"_s;
    return c;
}

Employee employeeValues()
{
    Employee e;
    e.name = u"赵师傅"_s;
    e.age = u"35"_s;
    e.sex = u"男"_s;
    e.position = u"技术员"_s;
    e.idCard = u"330100197701010011"_s;
    e.mobile = u"13900000003"_s;
    e.basePay = u"2000"_s;
    e.hired = u"20120501"_s;
    e.payDay = u"20120510"_s;
    return e;
}

Reminder reminderValues()
{
    return {u"进货"_s, QDateTime(QDate(2012, 5, 2), QTime(9, 30, 1)), u"电视机"_s};
}

// A change of a row the fixture adds through `add`.
template <typename Add, typename Change> test::FaultCase onRow(Add add, Change change)
{
    return [add, change](test::FaultFixture &f) -> test::FaultWrite {
        const qint64 id = add(f);
        return [&f, id, change] { return change(f.db(), id); };
    };
}

qint64 customerRow(test::FaultFixture &f) { return f.addCustomer(u"王五"_s, u"KH7"_s); }
qint64 employeeRow(test::FaultFixture &f) { return f.addEmployee(u"赵师傅"_s, u"YG3"_s); }
qint64 knowledgeRow(test::FaultFixture &f)
{
    return f.insert(Table::knowledgeBase, {{u"故障"_s, u"不开机"_s}, {u"现象"_s, u"无反应"_s}, {u"解决"_s, u"换电源"_s}});
}
qint64 reminderRow(test::FaultFixture &f)
{
    qint64 id = 0;
    if (!addReminder(f.db(), reminderValues(), &id))
        qFatal("add reminder: %s", qPrintable(f.db().errorText()));
    return id;
}

} // namespace

// Customers, employees, the knowledge base and the reminders.
class PeopleFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void writes_data();
    void writes();
};

void PeopleFaultsTest::writes_data()
{
    QTest::addColumn<test::FaultCase>("write");
    QTest::newRow("new customer") << test::FaultCase([](test::FaultFixture &f) -> test::FaultWrite {
        return [&f] {
            const ProposedNumber proposed = proposeCustomerNumber(f.session.settings);
            return addNumberedCustomer(f.db(), f.session.settings, customerValues(proposed.number), proposed.number)
                .stored;
        };
    });
    QTest::newRow("customer edit") << onRow(customerRow, [](DbConnection &db, qint64 id) {
        return updateCustomer(db, id, customerValues(u"KH7"_s));
    });
    QTest::newRow("customer delete") << onRow(customerRow, deleteCustomer);
    QTest::newRow("new employee") << test::FaultCase([](test::FaultFixture &f) -> test::FaultWrite {
        return [&f] { return addNumberedEmployee(f.db(), f.session.settings, employeeValues()).stored; };
    });
    QTest::newRow("employee edit") << onRow(employeeRow, [](DbConnection &db, qint64 id) {
        return updateEmployee(db, id, employeeValues());
    });
    QTest::newRow("employee delete") << onRow(employeeRow, deleteEmployee);
    QTest::newRow("new knowledge entry") << test::FaultCase([](test::FaultFixture &f) -> test::FaultWrite {
        return [&f] { return addKnowledge(f.db(), {u"花屏"_s, u"有条纹"_s, u"换屏线"_s}); };
    });
    QTest::newRow("knowledge entry edit") << onRow(knowledgeRow, [](DbConnection &db, qint64 id) {
        return updateKnowledge(db, id, {u"不开机"_s, u"指示灯不亮"_s, u"换保险丝"_s});
    });
    QTest::newRow("knowledge entry delete") << onRow(knowledgeRow, deleteKnowledge);
    QTest::newRow("new reminder") << test::FaultCase([](test::FaultFixture &f) -> test::FaultWrite {
        return [&f] { return addReminder(f.db(), reminderValues()); };
    });
    QTest::newRow("reminder edit") << onRow(reminderRow, [](DbConnection &db, qint64 id) {
        return updateReminder(db, id, {u"盘点"_s, QDateTime(QDate(2012, 5, 3), QTime(8, 0, 1)), u"月初"_s});
    });
    QTest::newRow("reminder delete") << onRow(reminderRow, deleteReminder);
}

void PeopleFaultsTest::writes()
{
    QFETCH(test::FaultCase, write);
    test::tryUnderFaults(write);
}

SHOPDESK_TEST(PeopleFaultsTest)
#include "peoplefaults_test.moc"
