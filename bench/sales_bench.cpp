// Group "sales": sales orders with 100,000 goods, 200,000 orders and
// 1,000,000 order lines (--rows sets the goods; orders are twice, lines ten
// times as many).
//  - saving an order of 20 lines against the bare statements it needs
//    (one transaction: the number check, the stock rows found and read, the
//    stock updates, the header and line inserts);
//  - the sales page's fill with the default filter, a search, and opening an
//    order's lines and detail, against the bare queries;
//  - a throughput run: 10 connections saving 5-line orders for 10 seconds,
//    orders/s and the 95th percentile of the save time, and whether stock
//    and line counts add up exactly; on SQLite, and on PostgreSQL when
//    SHOPDESK_BENCH_PG names a server ("host:port", database
//    shopdesk_bench; run it on a server with its default durability).
#include "benchdata.h"
#include "measure.h"
#include "salesload.h"

#include "db/dbconnection.h"
#include "db/namelookup.h"
#include "db/recordset.h"
#include "db/recordtablemodel.h"
#include "db/schema.h"
#include "db/serverconnection.h"
#include "sales/saleslist.h"
#include "sales/salesorder.h"

#include <QDate>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

namespace shopdesk::bench {

using namespace Qt::StringLiterals;

namespace {

// Results are written here because a volatile write must be carried out, so the compiler cannot
// drop the work that led to them.
volatile qsizetype sink = 0;

// Seven digits with leading zeros, so 42 gives G0000042. Stock rows, generated order lines and
// newly saved lines have to agree on this form.
QString goodsNumber(int i) { return u"G%1"_s.arg(i, 7, 10, QChar(u'0')); }

// The row counts for generate(). Callers set goods and orders; linesPerOrder keeps its 5, so
// 200,000 orders give 1,000,000 lines.
struct Size {
    int goods = 100000;
    int orders = 200000;
    int linesPerOrder = 5;
};

// The unsettled states, handed out in turn to every tenth order: order 0 gets the first, 10 the
// second, 20 the third and 30 the first again.
const QStringList states{u"待审核"_s, u"待发货"_s, u"已发货"_s};

// Fills stock, customers, employees, orders and lines in one write transaction. A failed insert
// ends the && chain, and the commit is then not reached. The fixed seed gives the same lines on
// every run.
bool generate(DbConnection &db, const Size &size)
{
    QRandomGenerator random(20120501);
    const QDate start(2010, 1, 1);
    Transaction tx(db, Tx::Write);
    const bool ok =
        insertGeneratedRows(db, u"库存"_s, {u"单据"_s, u"名称"_s, u"首拼"_s, u"型号"_s, u"出价"_s, u"批价"_s, u"数量"_s, u"单位"_s},
                   size.goods,
                   [&](int i) {
                       // A stock of 1,000,000 pieces per goods leaves ample room for the measured
                       // saves, which take one piece per line.
                       return QVariantList{goodsNumber(i), u"商品"_s + QString::number(i), u"SP"_s, u"X"_s + QString::number(i % 97),
                                           u"99.5"_s, u"90"_s, u"1000000"_s, u"台"_s};
                   })
        && insertGeneratedRows(db, u"客户"_s, {u"编号"_s, u"姓名"_s, u"首拼"_s}, 2000,
                      [](int i) { return QVariantList{u"KH"_s + QString::number(i), u"客户"_s + QString::number(i), u"KH"_s}; })
        && insertGeneratedRows(db, u"员工"_s, {u"编号"_s, u"姓名"_s}, 50,
                      [](int i) { return QVariantList{u"YG"_s + QString::number(i), u"员工"_s + QString::number(i)}; })
        && insertGeneratedRows(db, u"销售"_s, {u"单据"_s, u"时间"_s, u"工单"_s, u"客户"_s, u"类型"_s, u"经手人"_s, u"金额"_s},
                      size.orders,
                      [&](int i) {
                          // One order in ten is not settled yet.
                          const QString state = i % 10 ? u"结单"_s : states[(i / 10) % 3];
                          // Two hundred orders share a day, so order 170200 is the first on
                          // 2012-05-01, and 200,000 orders end on 2012-09-26. Customer and
                          // employee numbers wrap at 2000 and 50, the numbers of rows inserted
                          // above. The amount 497.5 is five lines of 99.5.
                          return QVariantList{u"XS%1"_s.arg(i), start.addDays(i / 200).toString(u"yyyyMMdd"_s), state,
                                              u"KH"_s + QString::number(i % 2000), u"老客"_s,
                                              u"YG"_s + QString::number(i % 50), u"497.5"_s};
                      })
        && insertGeneratedRows(db, u"销售详细"_s,
                      {u"主单据"_s, u"单据"_s, u"客户"_s, u"时间"_s, u"名称"_s, u"型号"_s, u"单位"_s, u"数量"_s, u"单价"_s,
                       u"合计"_s},
                      size.orders * size.linesPerOrder, [&](int i) {
                          const int order = i / size.linesPerOrder;
                          // The same goods may come up twice in a generated order, unlike in
                          // orderLines(), which draws distinct ones.
                          const int goods = int(random.bounded(size.goods));
                          return QVariantList{u"XS%1"_s.arg(order), goodsNumber(goods), u"客户"_s + QString::number(order % 2000),
                                              start.addDays(order / 200).toString(u"yyyyMMdd"_s),
                                              u"商品"_s + QString::number(goods), u"X"_s, u"台"_s, u"1"_s, u"99.5"_s, u"99.5"_s};
                      });
    return ok && tx.commit();
}


// Draws count different goods and makes a line of one piece for each. goods must be at least
// count, otherwise the loop runs out of unused numbers and does not end.
QList<SalesLine> orderLines(QRandomGenerator &random, int goods, int count)
{
    QList<SalesLine> lines;
    QList<int> used;
    while (lines.size() < count) {
        const int g = int(random.bounded(goods));
        // bareSave() relies on the goods being distinct: its stock query returns a repeated goods
        // number once and would take off one piece instead of two.
        if (used.contains(g))
            continue;
        used << g;
        SalesLine l;
        l.goodsNumber = goodsNumber(g);
        l.name = u"商品"_s + QString::number(g);
        l.model = u"X"_s;
        l.unit = u"台"_s;
        l.quantity = Quantity(1);
        l.price = *Money::parse(u"99.5");
        // The total equals the price because the quantity is 1.
        l.total = l.price;
        lines << l;
    }
    return lines;
}

// Only the number differs between orders. Customer KH1 and salesperson YG1 are among the rows that
// generate() inserts.
SalesOrderHeader orderHeader(const QString &number)
{
    SalesOrderHeader h;
    h.number = number;
    h.date = u"20120501"_s;
    h.customer = u"KH1"_s;
    h.customerName = u"客户1"_s;
    h.customerType = u"老客"_s;
    h.salesperson = u"YG1"_s;
    h.pickUp = u"自提"_s;
    return h;
}

// The statements a save needs, run bare in one transaction: the number
// check, one locking read of the goods' stock rows, one update of them, the
// header and one insert of the lines.
void bareSave(DbConnection &db, const QString &number, const QList<SalesLine> &lines)
{
    const auto run = [&db](const QString &sql, const QVariantList &values) {
        QSqlQuery q(db.database());
        runStatement(q, sql, values);
        return q;
    };
    // Makes the placeholder list for n values: 3 gives ?,?,?.
    const auto marks = [](qsizetype n) { return QStringList(n, u"?"_s).join(u','); };
    db.begin(Tx::Write);
    // The row, if there is one, is not used; the check is run for its cost alone, and the caller
    // has to supply an unused number.
    run(u"select ID from 销售 where 单据=?"_s, {number}).next();
    QVariantList numbers;
    for (const SalesLine &l : lines)
        numbers << l.goodsNumber;
    QSqlQuery stock = run(db.dialect().lockingSelect(u"ID,单据,数量"_s, u"库存"_s,
                                                     u"单据 in (%1)"_s.arg(marks(numbers.size()))),
                          numbers);
    QString cases;
    QVariantList values;
    QVariantList ids;
    // Builds one update for all the goods. Two rows with 1,000,000 pieces give "case ID when ?
    // then ? when ? then ? end", bound to the first ID, 999999, the second ID, 999999.
    while (stock.next()) {
        cases += u" when ? then ?"_s;
        values << stock.value(0) << QString::number(stock.value(2).toString().toDouble() - 1);
        ids << stock.value(0);
    }
    // The case values are bound before the IDs, in the order of the placeholders. The where clause
    // is essential: a case without else yields null, which would wipe the quantity of the other
    // goods. With no rows found the statement would have an empty case and list, so it is left
    // out.
    if (!ids.isEmpty())
        run(u"update 库存 set 数量=case ID%1 end where ID in (%2)"_s.arg(cases, marks(ids.size())), values + ids);
    // The amount 1990 is 20 lines of 99.5, which fits the 20-line orders that pageBench() passes.
    run(u"insert into 销售(单据,时间,工单,客户,类型,经手人,金额,提货,备注) values (?,?,?,?,?,?,?,?,?)"_s,
        {number, u"20120501"_s, u"待审核"_s, u"KH1"_s, u"老客"_s, u"YG1"_s, u"1990"_s, u"自提"_s, QString()});
    QStringList rows;
    QVariantList lineValues;
    for (const SalesLine &l : lines) {
        // Ten placeholders for the ten columns named in the insert; lineValues must follow the
        // same column order. Twenty lines make one statement with 200 values.
        rows << u"("_s + marks(10) + u")"_s;
        lineValues << number << l.goodsNumber << u"客户1"_s << u"20120501"_s << l.name << l.model << l.unit
                   << l.quantity.text() << l.price.text() << l.total.text();
    }
    run(u"insert into 销售详细(主单据,单据,客户,时间,名称,型号,单位,数量,单价,合计) values "_s + rows.join(u','),
        lineValues);
    db.commit();
}

// The saves are measured first and leave their orders in the database that the list measurements
// then read. goods must be the number generated, as both the goods and the order numbers are
// derived from it.
void pageBench(DbConnection &db, int goods)
{
    QRandomGenerator random(7);
    int run = 0;
    // Processor time, each measurement and its bare statements in turns: a
    // busy machine weighs on both alike.
    const auto [save, saveBare] = pairedMedianCpuMs(
        21,
        [&] {
            // Both sides take their numbers from the one counter and add their own prefix, B or R,
            // so no order number comes up twice.
            const SalesSaveResult r =
                saveNewSalesOrder(db, orderHeader(u"B%1"_s.arg(run++)), orderLines(random, goods, 20));
            if (!r.ok())
                qWarning("save failed: %s", qPrintable(r.error));
        },
        [&] { bareSave(db, u"R%1"_s.arg(run++), orderLines(random, goods, 20)); });
    report(u"sales-save-20-lines (process time)"_s, save, saveBare);

    // The columns are given pointers to the two lookups, which are therefore declared before the
    // grid and destroyed after it.
    NameLookup customers(u"客户"_s, u"编号"_s, u"姓名"_s);
    NameLookup employees(u"员工"_s, u"编号"_s, u"姓名"_s);
    RecordTableModel grid;
    grid.setColumns(salesGridColumns(&customers, &employees));
    // Starting is kept apart from waiting so that firstScreenMs() can time the start of a fill by
    // itself, while fillGrid() goes on until the whole list is there.
    const auto startGridFill = [&](const Statement &s) {
        grid.fillInSlices(db, s);
    };
    const auto fillGrid = [&](const Statement &s) {
        startGridFill(s);
        waitForWholeList(grid);
        sink = grid.rowCount();
    };
    // Walks both name tables as well, as the counterpart of the two lookups behind the grid's
    // columns.
    const auto bareGrid = [&](const Statement &s) {
        bareWalk(db, u"select 编号,姓名 from 客户"_s);
        bareWalk(db, u"select 编号,姓名 from 员工"_s);
        bareWalk(db, s.sql, s.values);
    };
    const Statement unsettled = salesFilterStatement(db.dialect(), QString(), QDate(2012, 5, 1));
    const auto [open, openBare] = pairedMedianCpuMs(5, [&] { fillGrid(unsettled); }, [&] { bareGrid(unsettled); });
    // The count is taken after the last fillGrid(), which waited for the whole list, so it covers
    // more than the first slice.
    report(u"sales-page-default-filter (%1 orders listed, process time)"_s.arg(grid.rowCount()), open, openBare);
    const double firstScreen = firstScreenMs(5, grid, [&] { startGridFill(unsettled); });
    const double wholeFill = medianMs(5, [&] { fillGrid(unsettled); });
    report(u"sales-page-first-screen (baseline: the whole fill)"_s, firstScreen, wholeFill);

    // With 200,000 orders, 111 generated numbers begin with this text: XS1999, XS19990 to XS19999
    // and XS199900 to XS199999.
    const Statement search = salesSearchStatement(db.dialect(), u"销售单据"_s, u"XS1999"_s);
    const auto [found, foundBare] = pairedMedianCpuMs(5, [&] { fillGrid(search); }, [&] { bareGrid(search); });
    report(u"sales-page-search (%1 orders found, process time)"_s.arg(grid.rowCount()), found, foundBare);

    RecordTableModel lines;
    lines.setColumns(salesLineListColumns());
    RecordTableModel detail;
    detail.setColumns(salesDetailColumns());
    int order = 0;
    // Has to match the two orders per goods that runSalesBench() generates, or the numbers picked
    // below would name orders that do not exist.
    const int orders = goods * 2;
    // Each turn opens 50 orders, so that the times are measurable.
    const auto [detailOpen, detailBare] = pairedMedianCpuMs(
        11,
        [&] {
            for (int i = 0; i < 50; ++i) {
                // Steps through the orders in strides of 7919, so that neighbouring orders are not
                // opened in a row: XS0, XS7919, XS15838, and at step 26 of 200,000 orders XS5894.
                // The counter is shared with the bare side, which thus opens other orders.
                const QString number = u"XS%1"_s.arg((order++ * 7919) % orders);
                RecordSet rs(db);
                rs.openQuery(salesLinesStatement(number));
                lines.fill(rs);
                RecordSet d(db);
                d.openQuery(salesDetailOfOrderStatement(number));
                detail.fill(d);
                sink = lines.rowCount() + detail.rowCount();
            }
        },
        [&] {
            for (int i = 0; i < 50; ++i) {
                const QString number = u"XS%1"_s.arg((order++ * 7919) % orders);
                const Statement a = salesLinesStatement(number);
                const Statement b = salesDetailOfOrderStatement(number);
                bareWalk(db, a.sql, a.values);
                bareWalk(db, b.sql, b.values);
            }
        });
    report(u"sales-order-lines-and-detail (50 orders opened, process time)"_s, detailOpen, detailBare);
}

// The sum of every stock quantity (whole pieces).
qint64 stockSum(DbConnection &db)
{
    qint64 sum = 0;
    RecordSet rs(db);
    rs.openQuery(u"select 数量 from 库存"_s);
    // Reading starts at the row openQuery() leaves current, without a moveFirst(). The text must
    // be a whole number, since toLongLong() gives 0 for one like 1.5.
    for (; !rs.atEnd(); rs.moveNext())
        sum += rs.readText(0).toLongLong();
    return sum;
}

// A table name cannot be bound as a value, so it is put into the statement text; the callers pass
// fixed names.
qint64 rowCount(DbConnection &db, const QString &table)
{
    return db.scalar(u"select count(*) from %1"_s.arg(table)).toLongLong();
}

} // namespace

bool generateSalesData(DbConnection &db, int goods, int orders)
{
    Size size;
    size.goods = goods;
    size.orders = orders;
    return generate(db, size);
}

// The tables already hold orders, so stock, orders and lines are counted before and after the run
// and the differences compared with the saves reported as successful. Nothing else may write to
// these tables meanwhile. goods must not exceed the generated number.
double salesThroughput(const QString &name, DbConnection &db, int goods, const QString &numbers, int seconds,
                       int workers)
{
    // Each worker opens its own connection from this description, because a Qt database connection
    // may be used only in the thread that created it.
    const ConnectionSource source = db.source();
    const qint64 stockBefore = stockSum(db);
    const qint64 ordersBefore = rowCount(db, u"销售"_s);
    const qint64 linesBefore = rowCount(db, u"销售详细"_s);
    std::atomic<qint64> saved = 0;
    std::atomic<qint64> failed = 0;
    // Sized before the threads start, and each worker appends only to its own element, so no lock
    // is needed. The two counters are shared by the workers and are atomic for that reason.
    std::vector<std::vector<double>> latencies(workers);
    QList<QThread *> threads;
    for (int w = 0; w < workers; ++w) {
        // w is captured by value because the loop goes on changing it. The rest is captured by
        // reference, which holds because the function waits for the threads before its locals go.
        threads << QThread::create([&, w] {
            DbConnection own;
            // A worker that cannot connect counts as one failure and ends; the others carry on.
            if (!own.openLike(source)) {
                ++failed;
                return;
            }
            // A seed per worker gives each its own repeatable sequence of goods, so they do not
            // all ask for the same rows in step.
            QRandomGenerator random(quint32(1000 + w));
            QElapsedTimer total;
            total.start();
            int n = 0;
            // The time is checked between orders, so a save begun just before the end is still
            // finished and counted.
            while (total.elapsed() < seconds * 1000) {
                // The lines are made before the clock starts, which keeps their cost out of the
                // save time.
                const QList<SalesLine> lines = orderLines(random, goods, 5);
                QElapsedTimer one;
                one.start();
                // Worker 3 with the prefix T saves T3-0, T3-1 and so on. The counter also moves on
                // after a failure, so a number is not tried twice. A second run on the same
                // database needs another prefix.
                const SalesSaveResult r =
                    saveNewSalesOrder(own, orderHeader(u"%1%2-%3"_s.arg(numbers).arg(w).arg(n++)), lines);
                // Failed saves are timed too, so they count towards the percentile.
                latencies[w].push_back(one.nsecsElapsed() / 1e6);
                if (r.ok())
                    ++saved;
                else
                    ++failed;
            }
            own.close();
        });
    }
    QElapsedTimer wall;
    wall.start();
    for (QThread *t : threads)
        t->start();
    for (QThread *t : threads) {
        // The wait must come before the delete, as destroying a running QThread aborts the
        // program, and before the counters and latencies are read below.
        t->wait();
        delete t;
    }
    // Covers opening the connections and the last saves, so it can exceed the requested seconds;
    // the rate is worked out from this time.
    const double elapsed = wall.nsecsElapsed() / 1e9;
    std::vector<double> all;
    for (const auto &l : latencies)
        all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    // Takes the sorted value at the index rounded down: of 1000 times, 999 * 0.95 = 949.05 picks
    // index 949. With no times at all it is 0.
    const double p95 = all.empty() ? 0 : all[size_t(double(all.size() - 1) * 0.95)];
    const qint64 orders = rowCount(db, u"销售"_s) - ordersBefore;
    const qint64 lines = rowCount(db, u"销售详细"_s) - linesBefore;
    const qint64 taken = stockBefore - stockSum(db);
    // Each order has five lines of one piece, so 1200 saves must add 1200 orders and 6000 lines
    // and take 6000 pieces. A failed save that left rows behind would show up here. The result is
    // only printed and does not change the return value.
    const bool adds = orders == saved && lines == 5 * saved && taken == 5 * saved;
    std::printf("%s (%d connections, %d s, 5-line orders): %.0f orders/s, p95 %.1f ms, %lld saved, %lld failed, "
                "orders %lld, lines %lld, stock taken %lld: %s\n",
                qPrintable(name), workers, seconds, double(saved) / elapsed, p95, qint64(saved), qint64(failed),
                orders, lines, taken, adds ? "adds up" : "DOES NOT ADD UP");
    std::fflush(stdout);
    return double(saved) / elapsed;
}

int runSalesBench(int rows)
{
    Size size;
    size.goods = rows;
    size.orders = rows * 2;
    {
        // The inner block ends the SQLite part, connection and folder included, before PostgreSQL
        // is measured.
        QTemporaryDir dir;
        DbConnection db;
        QElapsedTimer t;
        t.start();
        if (!db.openSqlite(dir.filePath(u"bench.db"_s)) || !createSchemaWithSeed(db) || !generate(db, size)) {
            qWarning("sales: cannot build the data: %s", qPrintable(db.errorText()));
            return 1;
        }
        std::printf("sales-data (sqlite): %d goods, %d orders, %d lines in %.1f s\n", size.goods, size.orders,
                    size.orders * size.linesPerOrder, t.elapsed() / 1000.0);
        std::fflush(stdout);
        pageBench(db, size.goods);
        salesThroughput(u"sales-throughput-sqlite"_s, db, size.goods);
    }

    const QString pg = qEnvironmentVariable("SHOPDESK_BENCH_PG");
    if (pg.isEmpty()) {
        std::printf("sales-throughput-postgresql: skipped (SHOPDESK_BENCH_PG not set)\n");
        return 0;
    }
    DbConnection db;
    // The variable is split at the colon: the first part is the host, the second the port.
    const ServerSettings server{u"postgresql"_s, pg.section(u':', 0, 0), pg.section(u':', 1, 1), u"shopdesk_bench"_s,
                                u"postgres"_s, {}, u"prefer"_s};
    // Only the goods and a few orders: the throughput run reads no lists.
    Size small = size;
    // The goods stay at full number, since the workers draw from size.goods.
    small.orders = 1000;
    // The order matters: a schema left by an interrupted run is dropped, a new one is created, and
    // the search path is set before the tables are made, so that their unqualified names land in
    // salesbench. The workers, opened from db.source(), need that path as well.
    if (!openServer(db, server) || !runSetUp(db, u"drop schema if exists salesbench cascade"_s)
        || !runSetUp(db, u"create schema salesbench"_s) || !db.setSession(u"set search_path to salesbench"_s)
        || !createSchemaWithSeed(db) || !generate(db, small)) {
        qWarning("sales: cannot build the PostgreSQL data: %s", qPrintable(db.errorText()));
        return 1;
    }
    // Gives PostgreSQL's planner fresh statistics after the bulk inserts.
    db.execute(u"analyze"_s);
    // Printed with the result because the rate depends on it: with synchronous_commit off, a
    // commit returns before its log record is on disk.
    const QString durability = db.scalar(u"show synchronous_commit"_s).toString() + u", fsync "_s
        + db.scalar(u"show fsync"_s).toString();
    std::printf("sales-postgresql: synchronous_commit %s\n", qPrintable(durability));
    salesThroughput(u"sales-throughput-postgresql"_s, db, size.goods);
    runSetUp(db, u"drop schema salesbench cascade"_s);
    return 0;
}

} // namespace shopdesk::bench
