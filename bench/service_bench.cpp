// Group "service": what the service page and the employee page do with
// 2 × rows service orders (200,000 by default), rows / 2 customers and 500
// employees on SQLite, each against the bare queries it needs: filling the
// order grid (closed orders hidden, names looked up), a search by phone,
// the overdue alerts, and one employee's performance for a month.
#include "benchdata.h"
#include "measure.h"

#include "common/clock.h"
#include "common/datetext.h"
#include "db/dbconnection.h"
#include "db/namelookup.h"
#include "db/recordset.h"
#include "db/schema.h"
#include "people/employees.h"
#include "service/servicelist.h"
#include "service/serviceorders.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace shopdesk::bench {

using namespace Qt::StringLiterals;

namespace {

// Volatile, so the compiler must carry out the stores of measured results and cannot treat those
// results as unused.
volatile qsizetype sink = 0;


// Prepares the statement once and runs it for i from 0 to count - 1 with the values row(i)
// returns. They are bound by position, so their order and number must match the question marks in
// sql. The first failure ends the loop with false, which stops the && chain in generate before its
// commit.
bool insertAll(DbConnection &db, const QString &sql, int count, const std::function<QVariantList(int)> &row)
{
    QSqlQuery q(db.database());
    if (!q.prepare(sql))
        return false;
    for (int i = 0; i < count; ++i) {
        for (const QVariant &v : row(i))
            q.addBindValue(v);
        if (!q.exec())
            return false;
    }
    return true;
}

// Customer codes run from KH0 to KH(customers - 1) and employee codes likewise from 0, so i modulo
// these counts gives each order a customer and a worker that exist. Both counts must be above
// zero.
bool generate(DbConnection &db, int orders, int customers, int employees)
{
    // 结单 stands twice among the seven states, so two orders in seven are closed: those where i % 7
    // is 5 or 6.
    static const QStringList jobs{u"待修"_s, u"在修"_s, u"难修"_s, u"修好"_s, u"待付款"_s, u"结单"_s, u"结单"_s};
    const QDate start(2011, 1, 1);
    Transaction tx(db, Tx::Write);
    return tx.started()
        && insertAll(db, u"insert into 客户(编号,姓名,首拼,手机,电话,地址) values(?,?,?,?,?,?)"_s, customers,
                     [](int i) {
                         return QVariantList{u"KH%1"_s.arg(i), personName(i), u"WJH%1"_s.arg(i % 97),
                                             u"139%1"_s.arg(i, 8, 10, QLatin1Char('0')), u"0571-%1"_s.arg(i),
                                             u"杭州市文三路%1号"_s.arg(i)};
                     })
        && insertAll(db, u"insert into 员工(编号,姓名) values(?,?)"_s, employees,
                     [](int i) { return QVariantList{u"YG2012050%1"_s.arg(i), personName(i + 7)}; })
        && insertAll(db,
                     u"insert into 业务(编号,受理,预计,完成,客户,手机,电话,业务,工单,故障,品牌,型号,工作员,地址,合计,业绩) "
                     "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s,
                     orders,
                     [&](int i) {
                         // Acceptance dates repeat every 500 orders. Order 5 is accepted on
                         // 2011-01-06, expected on 2011-01-09 and, being closed, completed on
                         // 2011-01-11; orders in another state get no completion date.
                         const QDate accepted = start.addDays(i % 500);
                         const QString job = jobs.at(i % jobs.size());
                         return QVariantList{u"YW%1"_s.arg(i), dateText(accepted), dateText(accepted.addDays(3)),
                                             job == u"结单"_s ? dateText(accepted.addDays(5)) : QString(),
                                             u"KH%1"_s.arg(i % customers), u"139%1"_s.arg(i % customers, 8, 10, QLatin1Char('0')),
                                             u"0571-%1"_s.arg(i % customers), u"已坏待修"_s, job, u"不开机"_s,
                                             u"海尔"_s, u"XQB%1"_s.arg(i % 300),
                                             u"YG2012050%1"_s.arg(i % employees), u"杭州市文三路%1号"_s.arg(i),
                                             QString::number(100 + i % 50), QString::number(10 + i % 5)};
                     })
        && tx.commit();
}

// As the page fills its grid: the first screen, then the rest in slices.
void fillGrid(DbConnection &db, ServiceGridModel &model, const Statement &s)
{
    model.fillInSlices(db, s);
    // Without this wait the time and the row count could cover just the slices loaded so far.
    waitForWholeList(model);
    sink = model.rowCount();
}

} // namespace

int runServiceBench(int rows)
{
    const int orders = rows * 2;
    const int customers = qMax(1, rows / 2);
    const int employees = 500;
    QTemporaryDir dir;
    DbConnection db;
    if (!db.openSqlite(dir.filePath(u"bench.db"_s)) || !createSchemaWithSeed(db)
        || !generate(db, orders, customers, employees)) {
        qWarning("service: cannot build the data: %s", qPrintable(db.errorText()));
        return 1;
    }
    Clock::setFixed(QDateTime(QDate(2012, 5, 1), QTime(12, 0)));
    bareWalk(db, u"select * from 业务"_s); // warm the caches alike
    const auto bareCodes = [&] {
        bareWalk(db, u"select 编号,姓名 from 客户 order by ID"_s);
        bareWalk(db, u"select 编号,姓名 from 员工 order by ID"_s);
    };

    NameLookup customerNames(u"客户"_s, u"编号"_s, u"姓名"_s);
    NameLookup employeeNames(u"员工"_s, u"编号"_s, u"姓名"_s);
    ServiceGridModel grid;
    grid.setColumns(serviceGridColumns(&customerNames, &employeeNames));
    const Statement all = allOrdersStatement(true);
    // Taken in turns, in process time: this machine's neighbours move wall
    // times by half between runs.
    const auto [fill, fillBare] = pairedMedianCpuMs(
        5, [&] { fillGrid(db, grid, all); },
        [&] {
            bareCodes();
            bareWalk(db, all.sql, all.values);
        });
    report(u"service-page-fill (%1 orders listed, process time)"_s.arg(grid.rowCount()), fill, fillBare);
    const double firstScreen = firstScreenMs(5, grid, [&] { grid.fillInSlices(db, all); });
    report(u"service-page-first-screen (baseline: the whole fill)"_s, firstScreen, fill);

    const Statement byPhone = orderSearchStatement(db, u"电话"_s, u"0571-77"_s, true);
    const double search = medianMs(5, [&] { fillGrid(db, grid, byPhone); });
    const double searchBare = medianMs(5, [&] {
        bareCodes();
        bareWalk(db, byPhone.sql, byPhone.values);
    });
    report(u"service-search-phone (%1 rows found)"_s.arg(grid.rowCount()), search, searchBare);

    // As the page lists the alerts: the first screen, then the rest in slices.
    NameLookup overdueCustomers(u"客户"_s, u"编号"_s, u"姓名"_s);
    NameLookup overdueWorkers(u"员工"_s, u"编号"_s, u"姓名"_s);
    RecordTableModel overdue;
    overdue.setColumns(overdueColumns(&overdueCustomers, &overdueWorkers));
    const auto [alerts, alertsBare] = pairedMedianCpuMs(
        5,
        [&] {
            fillOverdueOrders(overdue, db, Clock::today(), 72);
            waitForWholeList(overdue);
            sink = overdue.rowCount();
        },
        [&] {
            bareCodes();
            bareWalk(db, u"select ID,编号,业务,工单,客户,手机,电话,工作员,受理,预计,机器,品牌,型号,故障,现象,服务类型,备注 "
                         "from 业务 where 工单 is null or 工单 not in (?,?) order by ID"_s,
                     {u"结单"_s, u"修好"_s});
        });
    report(u"service-overdue (%1 alerts, process time)"_s.arg(overdue.rowCount()), alerts, alertsBare);

    // An employee's settled orders of a month with many of them.
    const QDate month(2011, 1, 1);
    RecordTableModel performance;
    performance.setColumns(performanceColumns(nullptr));
    const Statement monthOrders = performanceStatement(db.dialect(), u"YG20120507"_s, PerformancePeriod::ThisMonth, month);
    const double perf = medianMs(5, [&] {
        RecordSet rs(db);
        rs.openQuery(monthOrders);
        performance.fill(rs);
        nameCustomersOfPerformance(db, performance);
        sink = performanceLabel(performanceTotals(performance)).size();
    });
    const double perfBare = medianMs(5, [&] {
        bareWalk(db, monthOrders.sql, monthOrders.values);
        bareWalk(db, u"select 编号,姓名 from 客户 where 编号 in (select 客户 from 业务 where 工作员=?) order by ID"_s,
                 {u"YG20120507"_s});
    });
    report(u"employee-performance-month (%1 orders)"_s.arg(performance.rowCount()), perf, perfBare);
    Clock::setFixed(QDateTime());
    return 0;
}

} // namespace shopdesk::bench
