// Group "copies": whole-database copies of a shop's data while three
// workstations save orders throughout, against the same copy with nobody
// saving (ratio). Each copy under load must be accepted and hold one moment:
// the stock of every goods sold meanwhile is its initial stock less the
// lines of the copy. --rows N goods (default 100,000) with N / 5 sales
// orders of 3 lines, N / 50 customers, N / 10 service orders and expenses.
//  - copies-migration-sqlite: the standalone file into a new file;
//  - with SHOPDESK_BENCH_PG ("host:port", database shopdesk_bench):
//    copies-network-backup-postgresql, the server into a standalone file
//    (备份不退出 in network mode), and copies-migration-postgresql, the
//    standalone file into the server.
#include "benchdata.h"
#include "measure.h"

#include "common/money.h"
#include "db/dbconnection.h"
#include "db/recordset.h"
#include "db/schema.h"
#include "db/serverconnection.h"
#include "db/sqlshapes.h"
#include "sales/salesorder.h"
#include "startup/migration.h"
#include "startup/sqlitefiles.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cstdio>

namespace shopdesk::bench {

using namespace Qt::StringLiterals;

namespace {

constexpr int soldGoods = 20;
constexpr qint64 soldStock = 1000000;
constexpr int workstations = 3;

QString soldNumber(int i) { return u"BX%1"_s.arg(i); }

// The goods the workstations sell, with a stock no bench run uses up.
bool addSoldGoods(DbConnection &db)
{
    Transaction tx(db, Tx::Write);
    for (int i = 0; i < soldGoods; ++i) {
        if (!db.execute(Sql::insert(u"库存"_s, {{u"单据"_s, soldNumber(i)},
                                               {u"名称"_s, u"移动硬盘%1"_s.arg(i)},
                                               {u"单位"_s, u"个"_s},
                                               {u"出价"_s, u"300"_s},
                                               {u"数量"_s, QString::number(soldStock)}})))
            return false;
    }
    return tx.commit();
}

// Whether the stock of every goods sold matches the lines the database holds.
bool stockFollowsLines(DbConnection &db)
{
    QHash<QString, qint64> sold;
    RecordSet lines(db);
    if (!lines.openQuery(Sql::selectAll(u"销售详细"_s, {u"单据"_s, u"数量"_s})))
        return false;
    for (; !lines.atEnd(); lines.moveNext())
        sold[lines.readText(0)] += lines.readText(1).toLongLong();
    lines.close();
    for (int i = 0; i < soldGoods; ++i) {
        const QVariant stock = db.scalar(u"select 数量 from 库存 where 单据 = ?"_s, {soldNumber(i)});
        if (!stock.isValid() || stock.toLongLong() != soldStock - sold.value(soldNumber(i)))
            return false;
    }
    return true;
}

// Three workstations saving one-line orders until the object ends.
class Workstations {
public:
    Workstations(const std::function<bool(DbConnection &)> &open, const QString &prefix)
    {
        for (int w = 0; w < workstations; ++w) {
            threads_ << QThread::create([this, open, prefix, w] {
                DbConnection own;
                if (!open(own)) {
                    ++failed_;
                    return;
                }
                for (int n = 0; !stop_; ++n) {
                    SalesOrderHeader header;
                    header.number = u"%1%2-%3"_s.arg(prefix).arg(w).arg(n);
                    header.date = u"20120501"_s;
                    SalesLine line;
                    line.goodsNumber = soldNumber((w * 7 + n) % soldGoods);
                    line.name = u"移动硬盘"_s;
                    line.unit = u"个"_s;
                    line.quantity = Quantity(1);
                    line.price = Money::fromYuan(300);
                    line.total = line.price;
                    if (saveNewSalesOrder(own, header, {line}).ok())
                        ++saved_;
                    else
                        ++failed_;
                }
            });
            threads_.last()->start();
        }
    }
    ~Workstations()
    {
        stop_ = true;
        for (QThread *t : threads_) {
            t->wait();
            delete t;
        }
    }
    Workstations(const Workstations &) = delete;
    Workstations &operator=(const Workstations &) = delete;

    qint64 saved() const { return saved_; }
    qint64 failed() const { return failed_; }

private:
    QList<QThread *> threads_;
    std::atomic<bool> stop_ = false;
    std::atomic<qint64> saved_ = 0;
    std::atomic<qint64> failed_ = 0;
};

// One copy: ready() makes its target empty again, copy() runs it and says
// whether it was accepted, check() opens the copy and tells whether its
// stock follows its lines.
struct Copy {
    std::function<bool()> ready;
    std::function<MigrationOutcome()> copy;
    std::function<bool()> check;
};

// The copy with nobody saving, then with the workstations saving
// throughout; one line with both times, and false when a copy was refused
// or inconsistent.
bool measure(const QString &name, const Copy &copy, const std::function<bool(DbConnection &)> &open)
{
    const auto timed = [&](double *ms) {
        if (!copy.ready())
            return false;
        QElapsedTimer t;
        t.start();
        const MigrationOutcome outcome = copy.copy();
        *ms = t.nsecsElapsed() / 1e6;
        if (!outcome.ok)
            std::printf("%s: refused: %s\n", qPrintable(name), qPrintable(outcome.error));
        return outcome.ok && copy.check();
    };
    double quiet = 0;
    if (!timed(&quiet))
        return false;
    static int round = 0;
    double loaded = 0;
    bool accepted = false;
    qint64 saved = 0;
    qint64 failed = 0;
    {
        Workstations saving(open, u"L%1-"_s.arg(++round));
        QThread::msleep(200); // the saves are under way when the copy starts
        accepted = timed(&loaded);
        saved = saving.saved();
        failed = saving.failed();
    }
    std::printf("%s (%d workstations saving, %lld orders saved, %lld failed): %s\n", qPrintable(name), workstations,
                saved, failed, accepted ? "accepted, stock = lines" : "REFUSED OR INCONSISTENT");
    report(name, loaded, quiet);
    return accepted;
}

} // namespace

int runCopiesBench(int rows)
{
    DataSize size;
    size.goods = rows;
    size.suppliers = std::max(10, rows / 100);
    size.customers = std::max(10, rows / 50);
    size.sales = std::max(10, rows / 5);
    size.serviceOrders = std::max(10, rows / 10);
    size.expenses = std::max(10, rows / 10);
    QTemporaryDir dir;
    DbConnection shop;
    QElapsedTimer t;
    t.start();
    if (!openGeneratedShop(shop, dir, size, "copies") || !addSoldGoods(shop)) {
        qWarning("copies: cannot build the data: %s", qPrintable(shop.errorText()));
        return 1;
    }
    std::printf("copies-data (sqlite): %d goods, %d orders in %.1f s\n", size.goods, size.sales, t.elapsed() / 1000.0);
    std::fflush(stdout);
    const QString shopFile = shop.filePath();
    const auto openShop = [shopFile](DbConnection &own) { return own.openSqlite(shopFile); };
    const QString copyFile = dir.filePath(u"copy.db"_s);
    const auto copyHoldsOneMoment = [copyFile] {
        DbConnection copy;
        return copy.openSqlite(copyFile) && stockFollowsLines(copy);
    };
    bool ok = measure(u"copies-migration-sqlite"_s,
                      {[&] {
                           removeSqliteFiles(copyFile);
                           return true;
                       },
                       [&] { return exportToStandaloneFile(shop, copyFile); }, copyHoldsOneMoment},
                      openShop);

    const QString pg = qEnvironmentVariable("SHOPDESK_BENCH_PG");
    if (pg.isEmpty()) {
        std::printf("copies-postgresql: skipped (SHOPDESK_BENCH_PG not set)\n");
        return ok ? 0 : 1;
    }
    const ServerSettings server{u"postgresql"_s, pg.section(u':', 0, 0), pg.section(u':', 1, 1), u"shopdesk_bench"_s,
                                u"postgres"_s, {}, u"prefer"_s};
    const auto openOnServer = [server](DbConnection &own) {
        return openServer(own, server) && own.setSession(u"set search_path to copiesbench"_s);
    };
    DbConnection db;
    const auto emptyServer = [&] {
        return runSetUp(db, u"drop schema if exists copiesbench cascade"_s)
            && runSetUp(db, u"create schema copiesbench"_s);
    };
    if (!openOnServer(db) || !emptyServer()) {
        qWarning("copies: cannot reach the PostgreSQL server: %s", qPrintable(db.errorText()));
        return 1;
    }
    const auto serverHoldsOneMoment = [&] { return stockFollowsLines(db); };
    ok = measure(u"copies-migration-postgresql"_s,
                 {emptyServer, [&] { return migrateDatabase(shop, db); }, serverHoldsOneMoment}, openShop)
        && ok;
    ok = measure(u"copies-network-backup-postgresql"_s,
                 {[&] {
                      removeSqliteFiles(copyFile);
                      return true;
                  },
                  [&] { return exportToStandaloneFile(db, copyFile); }, copyHoldsOneMoment},
                 openOnServer)
        && ok;
    runSetUp(db, u"drop schema copiesbench cascade"_s);
    return ok ? 0 : 1;
}

} // namespace shopdesk::bench
