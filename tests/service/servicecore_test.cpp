/*
 * Checks the service and employee rules that need no window: overdue hours, deleting an order with
 * its costs, reading one order's cost lines, performance totals, employee numbers and required
 * fields. The database tests build a ServiceFixture, plant a few rows and compare what the
 * statements and models return. Several of them plant a neighbour whose number merely begins with
 * the wanted one, so a prefix or pattern match would show up at once. Dates are taken from Clock,
 * which makes today a known day.
 */
#include "servicefixture.h"
#include "testregistry.h"

#include "db/namelookup.h"
#include "db/recordset.h"
#include "people/employees.h"
#include "service/servicelist.h"
#include "service/serviceorders.h"

#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

class ServiceCoreTest : public QObject {
    Q_OBJECT
private slots:
    void overdueHours_data();
    void overdueHours();
    void overdueListKeepsOpenOrdersPastTheThreshold();
    void deleteTakesExactlyItsOwnCosts();
    void costLinesOfExactlyOneOrder();
    void performanceOfAnEmployee_data();
    void performanceOfAnEmployee();
    void employeeNumberNeverResets();
    void employeeRequiredFields_data();
    void employeeRequiredFields();
};

void ServiceCoreTest::overdueHours_data()
{
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<qint64>("hours");
    // Hours are whole days times 24: from 1 May to 4 May is 3 days, so 72.
    QTest::newRow("3 days") << u"2012年5月1日"_s << QDate(2012, 5, 4) << qint64(72);
    QTest::newRow("2 days") << u"2012年5月1日"_s << QDate(2012, 5, 3) << qint64(48);
    // Months count as 30 days: 1 May is day 5*30+1 = 151 and 28 April is day 4*30+28 = 148, so the
    // difference is 3 days or 72 hours.
    QTest::newRow("month of 30 days") << u"2012年4月28日"_s << QDate(2012, 5, 1) << qint64(72);
    // A date still ahead gives negative hours. With 30-day months 30 May is 180 and 3 June is 183,
    // hence -3 days and -72 hours, where the calendar would count 4 days.
    QTest::newRow("ahead") << u"2012年6月3日"_s << QDate(2012, 5, 30) << qint64(-72);
    // A year counts as 365 days, 365*24 = 8760, although 29 February 2012 lies between these two
    // dates.
    QTest::newRow("year of 365 days") << u"2011年5月1日"_s << QDate(2012, 5, 1) << qint64(8760);
    QTest::newRow("leading zeros") << u"2012年05月01日"_s << QDate(2012, 5, 2) << qint64(24);
    QTest::newRow("no date") << u""_s << QDate(2012, 5, 2) << qint64(0);
    // Text without the 年, 月 and 日 marks is not read as a date and yields 0 hours instead of an
    // error. The empty, cut-off and oversized texts around it end the same way.
    QTest::newRow("digits") << u"20120501"_s << QDate(2012, 5, 9) << qint64(0);
    QTest::newRow("missing day") << u"2012年5月"_s << QDate(2012, 5, 9) << qint64(0);
    QTest::newRow("huge year") << u"99999999999年5月1日"_s << QDate(2012, 5, 9) << qint64(0);
}

void ServiceCoreTest::overdueHours()
{
    QFETCH(QString, expected);
    QFETCH(QDate, today);
    QFETCH(qint64, hours);
    QCOMPARE(shopdesk::overdueHours(expected, today), hours);
}

void ServiceCoreTest::overdueListKeepsOpenOrdersPastTheThreshold()
{
    test::ServiceFixture f; // today 2012-5-1, 业务超时提醒 72
    QCOMPARE(overdueThresholdHours(f.session.settings), qint64(72));
    f.addCustomer(u"张三"_s, u"KH1"_s, u"ZS"_s);
    f.addEmployee(u"李四"_s, u"YG1"_s);
    const auto order = [&](const QString &number, const QString &job, const QString &expected) {
        f.addOrder(number, {{u"工单"_s, job}, {u"预计"_s, expected}, {u"客户"_s, u"KH1"_s}, {u"工作员"_s, u"YG1"_s}});
    };
    // The limit is inclusive: 3 days make 72 hours, which meets the threshold of 72, while the 2
    // days of YW2 make 48 and stay below it.
    order(u"YW1"_s, u"待修"_s, u"2012年4月28日"_s);  // three days ago: listed
    order(u"YW2"_s, u"待修"_s, u"2012年4月29日"_s);  // two days ago
    order(u"YW3"_s, u"修好"_s, u"2012年4月21日"_s);  // repaired
    order(u"YW4"_s, u"结单"_s, u"2012年4月21日"_s);  // closed
    order(u"YW5"_s, u"退返"_s, u"2012年4月1日"_s);   // returned: still open
    // With no 工单 value the order counts as open, so only 修好 and 结单 keep an old order off this
    // list.
    f.addOrder(u"YW6"_s, {{u"预计"_s, u"2012年4月1日"_s}}); // no state at all
    NameLookup customers(u"客户"_s, u"编号"_s, u"姓名"_s);
    NameLookup workers(u"员工"_s, u"编号"_s, u"姓名"_s);
    RecordTableModel rows;
    // The lookups turn the stored numbers into names for display, which is why KH1 and YG1 come
    // out below as 张三 and 李四.
    rows.setColumns(overdueColumns(&customers, &workers));
    QVERIFY(fillOverdueOrders(rows, f.db(), Clock::today(), 72));
    rows.finishFill();
    QStringList numbers;
    for (int r = 0; r < rows.rowCount(); ++r)
        numbers << rows.text(r, 1);
    QCOMPARE(numbers, (QStringList{u"YW1"_s, u"YW5"_s, u"YW6"_s}));
    QCOMPARE(rows.text(0, 4), u"张三"_s);
    QCOMPARE(rows.text(0, 7), u"李四"_s);
    QCOMPARE(rows.text(0, 9), u"2012年4月28日"_s);
    // A missing threshold counts as 0: the order expected today is due.
    f.session.settings.write(u"业务管理"_s, u"业务超时提醒"_s, QString());
    QCOMPARE(overdueThresholdHours(f.session.settings), qint64(0));
    // Expected today means 0 hours, and 0 reaches a threshold of 0, so the order is already
    // overdue on the day itself.
    QVERIFY(isOverdue(u"待修"_s, u"2012年5月1日"_s, Clock::today(), 0));
}

void ServiceCoreTest::deleteTakesExactlyItsOwnCosts()
{
    test::ServiceFixture f;
    const qint64 id = f.addOrder(u"YW20124301"_s);
    // This number begins with the whole of YW20124301. Deleting costs by prefix or containment
    // would take its 屏幕 line as well.
    f.addOrder(u"YW201243011"_s);
    f.addCost(u"YW20124301"_s, u"电容"_s, u"5"_s);
    f.addCost(u"YW20124301"_s, u"电阻"_s, u"1"_s);
    f.addCost(u"YW201243011"_s, u"屏幕"_s, u"300"_s);
    QVERIFY(deleteServiceOrder(f.db(), id));
    QCOMPARE(f.count(u"业务"_s), 1);
    QCOMPARE(f.count(u"业务费用"_s), 1);
    QCOMPARE(f.db().scalar(u"select 业务编号 from 业务费用"_s).toString(), u"YW201243011"_s);
    // The result tells whether an order was there to delete; a second call with the same ID finds
    // no row and returns false.
    QVERIFY(!deleteServiceOrder(f.db(), id)); // gone already
}

void ServiceCoreTest::costLinesOfExactlyOneOrder()
{
    test::ServiceFixture f;
    f.addCost(u"YW1"_s, u"电容"_s, u"5.5"_s);
    // YW11 begins with YW1 and sits between its two lines, so the checks below cover both the
    // exact match and the order of the lines returned.
    f.addCost(u"YW11"_s, u"屏幕"_s, u"300"_s);
    f.addCost(u"YW1"_s, u"电阻"_s, u"1.25"_s);
    bool ok = false;
    const QList<RepairSheetLine> lines = readCostLines(f.db(), u"YW1"_s, &ok);
    QVERIFY(ok);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).document, u"D-电容"_s);
    QCOMPARE(lines.at(0).name, u"电容"_s);
    QCOMPARE(lines.at(0).model, u"M-电容"_s);
    QCOMPARE(lines.at(0).quantity.text(), u"1"_s);
    QCOMPARE(lines.at(0).price.text(), u"5.5"_s);
    QCOMPARE(lines.at(1).amount.fixedText(2), u"1.25"_s);
    RecordSet rs(f.db());
    QVERIFY(rs.openQuery(costsOfOrderStatement(u"YW1"_s)));
    QCOMPARE(test::countRows(rs), 2);
    // As a LIKE pattern the percent sign would match the costs of each order. Compared as plain
    // text it equals no order number, so nothing comes back.
    QVERIFY(rs.openQuery(costsOfOrderStatement(u"%"_s)));
    QCOMPARE(test::countRows(rs), 0);
}

void ServiceCoreTest::performanceOfAnEmployee_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QString>("label");
    // YW1 and YW2 were both finished in May 2012: 100 + 50.5 = 150.5 and 10 + 5 = 15. YW1 is dated
    // 11 May, after the fixture's today, so the month is compared as a whole and not just up to
    // today.
    QTest::newRow("本月") << int(PerformancePeriod::ThisMonth) << QStringList{u"YW1"_s, u"YW2"_s}
                        << u" 客户维修表↓     业务总额：150.5 元    业绩总额：15 元"_s;
    // Only 1 May counts. The text 2012年5月11日 shares its beginning with 2012年5月1日, so the day has
    // to match in full.
    QTest::newRow("本日") << int(PerformancePeriod::Today) << QStringList{u"YW2"_s}
                        << u" 客户维修表↓     业务总额：50.5 元    业绩总额：5 元"_s;
    // The closed order of April joins in: 150.5 + 20.25 = 170.75 and 15 + 2 = 17. The open YW3
    // stays out even here.
    QTest::newRow("全部") << int(PerformancePeriod::All) << QStringList{u"YW1"_s, u"YW2"_s, u"YW4"_s}
                        << u" 客户维修表↓     业务总额：170.75 元    业绩总额：17 元"_s;
}

void ServiceCoreTest::performanceOfAnEmployee()
{
    QFETCH(int, period);
    QFETCH(QStringList, numbers);
    QFETCH(QString, label);
    test::ServiceFixture f;
    const auto order = [&](const QString &number, const QString &worker, const QString &job, const QString &done,
                           const QString &total, const QString &value) {
        f.addOrder(number, {{u"工作员"_s, worker}, {u"工单"_s, job}, {u"完成"_s, done}, {u"合计"_s, total},
                            {u"业绩"_s, value}});
    };
    order(u"YW1"_s, u"YG1"_s, u"结单"_s, u"2012年5月11日"_s, u"100"_s, u"10"_s);
    order(u"YW2"_s, u"YG1"_s, u"结单"_s, u"2012年5月1日"_s, u"50.5"_s, u"5"_s);
    order(u"YW3"_s, u"YG1"_s, u"在修"_s, u""_s, u"70"_s, u"7"_s);                 // open
    order(u"YW4"_s, u"YG1"_s, u"结单"_s, u"2012年4月30日"_s, u"20.25"_s, u"2"_s); // last month
    // YG11 begins with YG1, and its large amounts would be plain to see in the totals if the
    // worker were matched by prefix.
    order(u"YW5"_s, u"YG11"_s, u"结单"_s, u"2012年5月1日"_s, u"999"_s, u"99"_s);  // another worker
    RecordTableModel model;
    model.setColumns(performanceColumns(nullptr));
    RecordSet rs(f.db());
    QVERIFY(rs.openQuery(performanceStatement(f.db().dialect(), u"YG1"_s, PerformancePeriod(period), Clock::today())));
    QVERIFY(model.fill(rs));
    QStringList listed;
    for (int r = 0; r < model.rowCount(); ++r)
        listed << model.text(r, 1);
    QCOMPARE(listed, numbers);
    // The totals are summed from the rows in the model, so the label always speaks of the same
    // orders as the list above.
    QCOMPARE(performanceLabel(performanceTotals(model)), label);
}

void ServiceCoreTest::employeeNumberNeverResets()
{
    test::ServiceFixture f;
    Clock::setFixed(QDateTime(QDate(2012, 11, 3), QTime(9, 0)));
    f.session.settings.write(u"员工管理"_s, u"员工尾号"_s, u"5"_s);
    // The number is YG, the date with month and day padded to two digits, then the counter plus
    // one: YG + 20121103 + 6.
    QCOMPARE(proposeEmployeeNumber(f.session.settings).number, u"YG201211036"_s);
    QCOMPARE(employeeDateText(Clock::today()), u"20121103"_s);
    // Proposing only reads the counter. It was proposed once already above, and this second
    // proposal still carries 6; the stored value moves from 5 to 6 when commitNumber succeeds.
    QVERIFY(commitNumber(f.session.settings, DocumentKind::Employee, proposeEmployeeNumber(f.session.settings)));
    QCOMPARE(f.setting(u"员工管理"_s, u"员工尾号"_s), u"6"_s);
    Clock::setFixed(QDateTime(QDate(2013, 1, 2), QTime(9, 0)));
    // A new day, month and year change the date part only; the counter goes on from 6 to 7.
    QCOMPARE(proposeEmployeeNumber(f.session.settings).number, u"YG201301027"_s);
}

void ServiceCoreTest::employeeRequiredFields_data()
{
    QTest::addColumn<int>("field");
    const char *names[] = {"姓名", "年龄", "性别", "职位", "身份证", "手机", "底薪", "上岗时间", "发放时间"};
    // The row carries only the position of the field. It picks the pointer in the fields array of
    // the test below, so both lists must keep the same order and length.
    for (int i = 0; i < 9; ++i)
        QTest::newRow(names[i]) << i;
}

void ServiceCoreTest::employeeRequiredFields()
{
    QFETCH(int, field);
    // Values are given by position, so a new member in Employee shifts them. The texts left empty
    // here belong to optional fields: the employee passes as complete without them.
    Employee e{0,       u"YG1"_s, u"王五"_s, u"30"_s, u"男"_s, u"技术员"_s, u"3301"_s, u"139"_s, u""_s,
               u""_s,   u"2000"_s, u""_s,    u""_s,   u"20120501"_s, u"20120510"_s, u""_s};
    QVERIFY(hasRequiredFields(e));
    QString *fields[] = {&e.name, &e.age, &e.sex, &e.position, &e.idCard, &e.mobile, &e.basePay, &e.hired, &e.payDay};
    // One field is emptied in an otherwise complete employee, so a failure points to that single
    // field.
    fields[field]->clear();
    QVERIFY(!hasRequiredFields(e));
}

SHOPDESK_TEST(ServiceCoreTest)
#include "servicecore_test.moc"
