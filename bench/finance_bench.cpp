// Group "finance": five years of a busy shop — 1,000,000 sales orders,
// 200,000 service orders, 50,000 day-book entries, stock-ins, material
// costs, debt lines, repayments and 1,800 reviewed days (--rows N scales
// everything but the reviewed days: sales are 10 N, service orders 2 N,
// day-book entries N / 2).
//  - the day's ten figures against the bare queries fetching that day's rows;
//  - the year chart and a yearly overall report with the previous year
//    beside it, against the bare queries of the reviewed days they read.
#include "benchdata.h"
#include "measure.h"

#include "common/datetext.h"
#include "db/dbconnection.h"
#include "db/schema.h"
#include "db/sqlshapes.h"
#include "finance/businessfigures.h"
#include "finance/overallreport.h"

#include <QDate>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace shopdesk::bench {

using namespace Qt::StringLiterals;

namespace {

volatile qsizetype sink = 0;

const QDate firstDay(2008, 1, 1);
constexpr int shopDays = 1800;

// The day texts of the five years, made once.
const QStringList &dayTexts()
{
    static const QStringList days = [] {
        QStringList out;
        for (int i = 0; i < shopDays; ++i)
            out << dateText(firstDay.addDays(i));
        return out;
    }();
    return days;
}

// The day of row i of count rows spread evenly over the five years.
QString dayOf(int i, int count) { return dayTexts()[int(qint64(i) * shopDays / std::max(1, count))]; }

struct Size {
    int sales = 1000000;
    int service = 200000;
    int expenses = 50000;
};

bool generate(DbConnection &db, const Size &size)
{
    const int stockIns = size.sales / 10;
    const int materials = size.service / 4;
    const int debts = size.sales / 40;
    const int repayments = size.sales / 50;
    Transaction tx(db, Tx::Write);
    const bool ok =
        insertGeneratedRows(db, u"销售"_s, {u"单据"_s, u"时间"_s, u"结单时间"_s, u"工单"_s, u"客户"_s, u"金额"_s}, size.sales,
                   [&](int i) {
                       const QString day = dayOf(i, size.sales);
                       // One order in ten is still open.
                       return QVariantList{u"XS%1"_s.arg(i), day, day, i % 10 ? u"结单"_s : u"待审核"_s,
                                           u"KH"_s + QString::number(i % 2000), u"497.5"_s};
                   })
        && insertGeneratedRows(db, u"业务"_s, {u"编号"_s, u"受理"_s, u"完成"_s, u"客户"_s, u"合计"_s}, size.service,
                      [&](int i) {
                          const QString day = dayOf(i, size.service);
                          return QVariantList{u"YW%1"_s.arg(i), day, day, u"KH"_s + QString::number(i % 2000),
                                              u"120.5"_s};
                      })
        && insertGeneratedRows(db, u"开支"_s, {u"时间"_s, u"名称"_s, u"类型"_s, u"金额"_s}, size.expenses,
                      [&](int i) {
                          return QVariantList{dayOf(i, size.expenses), u"杂费"_s, i % 3 ? u"支出"_s : u"收入"_s,
                                              u"35.2"_s};
                      })
        && insertGeneratedRows(db, u"进货日志"_s, {u"名称"_s, u"数量"_s, u"进价"_s, u"时间"_s}, stockIns,
                      [&](int i) { return QVariantList{u"硬盘"_s, u"3"_s, u"310.5"_s, dayOf(i, stockIns)}; })
        && insertGeneratedRows(db, u"业务费用"_s, {u"名称"_s, u"型号"_s, u"合计"_s, u"日期"_s}, materials,
                      [&](int i) {
                          return QVariantList{u"焊锡"_s, i % 2 ? u"X1"_s : QString(), u"12.5"_s, dayOf(i, materials)};
                      })
        && insertGeneratedRows(db, u"欠款详细"_s, {u"单据"_s, u"账号"_s, u"经手人"_s, u"合计"_s, u"日期"_s}, debts,
                      [&](int i) {
                          return QVariantList{u"QK%1"_s.arg(i), u"ZH%1"_s.arg(i % 300), u"admin"_s, u"88"_s,
                                              dayOf(i, debts)};
                      })
        && insertGeneratedRows(db, u"回款记录"_s, {u"账号"_s, u"单号"_s, u"日期"_s, u"付款金额"_s}, repayments,
                      [&](int i) {
                          return QVariantList{u"ZH%1"_s.arg(i % 300), u"HK%1"_s.arg(i), dayOf(i, repayments), u"66"_s};
                      })
        && insertGeneratedRows(db, u"数据"_s,
                      {u"统计时间"_s, u"入库总额"_s, u"业务总额"_s, u"业务杂项"_s, u"员工工资"_s, u"销售总额"_s,
                       u"开支收入"_s, u"开支支出"_s, u"欠款总额"_s, u"回款金额"_s, u"最终盘点"_s},
                      shopDays, [](int i) {
                          return QVariantList{dayTexts()[i], u"1552.5"_s, u"13376.5"_s, u"62.5"_s,
                                              u"0"_s, u"248252.5"_s, u"315.1"_s, u"630.2"_s, u"1232"_s, u"726"_s,
                                              u"260655.3"_s};
                      });
    return ok && tx.commit();
}

// The statements that fetch one day's rows of every source of the figures.
QList<Statement> dayStatements(const QDate &day)
{
    const QString d = dateText(day);
    return {Sql::exactMatch(u"进货日志"_s, u"时间"_s, d, {u"进价"_s, u"数量"_s}),
            Sql::exactMatch(u"业务"_s, u"完成"_s, d, {u"合计"_s}),
            Sql::exactMatch(u"业务费用"_s, u"日期"_s, d, {u"型号"_s, u"合计"_s}),
            Sql::exactMatch(u"销售"_s, u"结单时间"_s, d, {u"工单"_s, u"金额"_s}),
            Sql::exactMatch(u"开支"_s, u"时间"_s, d, {u"类型"_s, u"金额"_s}),
            Sql::exactMatch(u"欠款详细"_s, u"日期"_s, d, {u"合计"_s}),
            Sql::exactMatch(u"回款记录"_s, u"日期"_s, d, {u"付款金额"_s})};
}

void measure(DbConnection &db)
{
    // Twenty days per turn, so that the times are measurable.
    const QDate first(2012, 3, 1);
    const auto [day, dayBare] = pairedMedianCpuMs(
        11,
        [&] {
            for (int i = 0; i < 20; ++i) {
                const std::optional<DayFigures> f = computeDayFigures(db, first.addDays(i));
                sink = f ? f->values[FigureFinal].units() : -1;
            }
        },
        [&] {
            for (int i = 0; i < 20; ++i) {
                for (const Statement &s : dayStatements(first.addDays(i)))
                    bareWalk(db, s);
            }
        });
    const std::optional<DayFigures> shown = computeDayFigures(db, first);
    report(u"finance-day-figures (20 days, %1, process time)"_s.arg(shown ? shown->dayLine() : u"failed"_s), day,
           dayBare);

    // Each turn draws the chart and builds the report of the years 2009 to
    // 2012, so that the times are measurable.
    const QList<int> years{2009, 2010, 2011, 2012};
    const auto prefix = [](int year) { return QString::number(year) + u'年'; };
    const QStringList chartColumns{u"统计时间"_s, u"入库总额"_s, u"业务总额"_s, u"销售总额"_s,
                                   u"开支收入"_s, u"开支支出"_s, u"欠款总额"_s, u"回款金额"_s};
    const auto [chart, chartBare] = pairedMedianCpuMs(
        21,
        [&] {
            for (int year : years) {
                const std::optional<YearCurves> c = yearCurves(db, year);
                sink = c ? c->income[0] : -1;
            }
        },
        [&] {
            for (int year : years)
                bareWalk(db, Sql::prefixSearch(db.dialect(), u"数据"_s, u"统计时间"_s, prefix(year), chartColumns));
        });
    report(u"finance-year-chart (4 years, process time)"_s, chart, chartBare);

    QStringList reportColumns{u"ID"_s, u"统计时间"_s};
    reportColumns += figureColumns().mid(0, summedFigureCount);
    int rows = 0;
    const auto [yearly, yearlyBare] = pairedMedianCpuMs(
        21,
        [&] {
            for (int year : years) {
                const std::optional<OverallReport> r =
                    readOverallReport(db, ReportPeriod::Year, QDate(year, 6, 1), true);
                rows = r ? int(overallReportRows(*r, true).size()) : -1;
                sink = rows;
            }
        },
        [&] {
            for (int year : years) {
                bareWalk(db, Sql::prefixSearch(db.dialect(), u"数据"_s, u"统计时间"_s, prefix(year), reportColumns));
                bareWalk(db, Sql::prefixSearch(db.dialect(), u"数据"_s, u"统计时间"_s, prefix(year - 1), reportColumns));
            }
        });
    report(u"finance-yearly-overall-report (4 years, each with the previous year, process time)"_s, yearly,
           yearlyBare);
}

} // namespace

int runFinanceBench(int rows)
{
    Size size;
    size.sales = rows * 10;
    size.service = rows * 2;
    size.expenses = std::max(1, rows / 2);
    QTemporaryDir dir;
    DbConnection db;
    QElapsedTimer timer;
    timer.start();
    // A large page cache keeps the one big insert transaction off the disk
    // until it commits.
    if (!db.openSqlite(dir.filePath(u"bench.db"_s)) || !db.execute(u"pragma cache_size=-262144"_s)
        || !createSchemaWithSeed(db) || !generate(db, size)) {
        std::fprintf(stderr, "finance: cannot build the data: %s\n", qPrintable(db.errorText()));
        return 1;
    }
    std::printf("finance: %d sales orders, %d service orders, %d day-book entries, %d reviewed days "
                "(built in %.1f s)\n",
                size.sales, size.service, size.expenses, shopDays, timer.elapsed() / 1000.0);
    measure(db);
    return 0;
}

} // namespace shopdesk::bench
