/*
 * Puts adds, edits and deletes of four kinds of record through test::tryUnderFaults. Adds are
 * written out as lambdas without setup rows, edits are built by editOf() and deletes by onRow().
 * Both templates add a row through the fixture first and return a write bound to its ID. An edit
 * also takes the shown values between those two steps, and these must agree with the stored row,
 * which is why several literals and value functions serve both sides.
 */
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

// The number is a parameter because a new customer takes the proposed one, while the edit keeps
// the KH7 of the fixture's row.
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

// The number is left unset: for a new employee, addNumberedEmployee gets the settings and no
// proposed number from the caller.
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

// Called once to store the row and again to stand for what the edit window showed, so it must
// return the same values every time; a current time here would break the edit case.
Reminder reminderValues()
{
    return {u"进货"_s, QDateTime(QDate(2012, 5, 2), QTime(9, 30, 1)), u"电视机"_s};
}

// A change of a row the fixture adds through `add`.
template <typename Add, typename Change> test::FaultCase onRow(Add add, Change change)
{
    // Both callables are copied into the lambda, and change once more into the write, because they
    // are used after onRow() has returned.
    return [add, change](test::FaultFixture &f) -> test::FaultWrite {
        const qint64 id = add(f);
        // The result of change becomes the write's success flag, so it must convert to bool, as
        // that of the delete functions passed here does.
        return [&f, id, change] { return change(f.db(), id); };
    };
}

// An edit window's save of a row the fixture adds through `add`, over the
// row as the window read it when it opened (`read`); it succeeds only when
// it is saved.
template <typename Add, typename Read, typename Save> test::FaultCase editOf(Add add, Read read, Save save)
{
    return [add, read, save](test::FaultFixture &f) -> test::FaultWrite {
        const qint64 id = add(f);
        // Must come after add and before the write: the snapshot is held by value and does not
        // follow later changes to the row.
        const auto shown = read(f.db(), id);
        return [&f, id, shown, save] { return save(f.db(), id, shown) == EditSave::Saved; };
    };
}

// The edit case saves with the same KH7, so the number stays unchanged there.
qint64 customerRow(test::FaultFixture &f) { return f.addCustomer(u"王五"_s, u"KH7"_s); }
// The employee edit repeats this number and name as its shown values; change them in both places.
qint64 employeeRow(test::FaultFixture &f) { return f.addEmployee(u"赵师傅"_s, u"YG3"_s); }

// Source of both the inserted row and the edit's shown values, so the two cannot drift apart.
const KnowledgeEntry storedKnowledge{u"不开机"_s, u"无反应"_s, u"换电源"_s};
qint64 knowledgeRow(test::FaultFixture &f)
{
    // Inserted through the fixture because that returns the row's ID, which the edit and the
    // delete need.
    return f.insert(Table::knowledgeBase, {{u"故障"_s, storedKnowledge.fault},
                                           {u"现象"_s, storedKnowledge.symptom},
                                           {u"解决"_s, storedKnowledge.solution}});
}
qint64 reminderRow(test::FaultFixture &f)
{
    qint64 id = 0;
    // The optional last argument receives the new row's ID; the new reminder case leaves it out.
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
            // Proposed within the write, and used unchanged as the customer's number, so this case
            // covers an accepted proposal and not a typed number.
            const ProposedNumber proposed = proposeCustomerNumber(f.session.settings);
            return addNumberedCustomer(f.db(), f.session.settings, customerValues(proposed.number), proposed.number)
                .stored;
        };
    });
    // The customer window reads the row when it opens.
    QTest::newRow("customer edit") << editOf(
        customerRow,
        [](DbConnection &db, qint64 id) {
            const std::optional<Customer> c = readCustomer(db, id);
            if (!c)
                qFatal("cannot read customer %lld: %s", id, qPrintable(db.errorText()));
            return *c;
        },
        [](DbConnection &db, qint64, const Customer &shown) {
            // The row ID parameter goes unused, as updateCustomer takes the shown customer and the
            // new values instead.
            return updateCustomer(db, shown, customerValues(u"KH7"_s));
        });
    QTest::newRow("customer delete") << onRow(customerRow, deleteCustomer);
    QTest::newRow("new employee") << test::FaultCase([](test::FaultFixture &f) -> test::FaultWrite {
        return [&f] { return addNumberedEmployee(f.db(), f.session.settings, employeeValues()).stored; };
    });
    // The employee window shows the grid's row: the fixture's number and name.
    QTest::newRow("employee edit") << editOf(
        employeeRow,
        [](DbConnection &, qint64 id) {
            // Fields other than these three stay at their defaults, as the grid's row does not
            // supply them.
            Employee e;
            e.id = id;
            e.number = u"YG3"_s;
            e.name = u"赵师傅"_s;
            return e;
        },
        [](DbConnection &db, qint64, const Employee &shown) { return updateEmployee(db, shown, employeeValues()); });
    QTest::newRow("employee delete") << onRow(employeeRow, deleteEmployee);
    QTest::newRow("new knowledge entry") << test::FaultCase([](test::FaultFixture &f) -> test::FaultWrite {
        return [&f] { return addKnowledge(f.db(), {u"花屏"_s, u"有条纹"_s, u"换屏线"_s}); };
    });
    QTest::newRow("knowledge entry edit") << editOf(
        knowledgeRow, [](DbConnection &, qint64) { return storedKnowledge; },
        [](DbConnection &db, qint64 id, const KnowledgeEntry &shown) {
            // The fault text stays as stored; the symptom and the solution change.
            return updateKnowledge(db, id, shown, {u"不开机"_s, u"指示灯不亮"_s, u"换保险丝"_s});
        });
    QTest::newRow("knowledge entry delete") << onRow(knowledgeRow, deleteKnowledge);
    QTest::newRow("new reminder") << test::FaultCase([](test::FaultFixture &f) -> test::FaultWrite {
        return [&f] { return addReminder(f.db(), reminderValues()); };
    });
    QTest::newRow("reminder edit") << editOf(
        reminderRow, [](DbConnection &, qint64) { return reminderValues(); },
        [](DbConnection &db, qint64 id, const Reminder &shown) {
            // All three values differ from reminderValues(), so the edit touches the whole
            // reminder.
            return updateReminder(db, id, shown, {u"盘点"_s, QDateTime(QDate(2012, 5, 3), QTime(8, 0, 1)), u"月初"_s});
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
