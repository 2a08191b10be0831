// Group "failover": a primary and its standby (pg_auto_failover, started on
// loopback as the failover test starts it, tests/autofailover) with --rows
// goods (default 10,000).
//  - the time from the primary's death (pg_ctl stop -m immediate, its
//    keeper held so that nothing starts it again) to the first save that
//    works on a workstation, which keeps trying with the connection it had
//    (target: 10 s);
//  - 10 connections saving 5-line orders for 10 seconds before the
//    failover (primary and synchronous standby), right after it (the new
//    primary alone) and once the old primary is back as its standby, with
//    the ratios to the first.
// The formation's servers run without fsync: the ratios compare like with
// like, not with a shop's server.
#include "measure.h"
#include "salesload.h"

#include "autofailover.h"

#include "db/dbconnection.h"
#include "db/schema.h"
#include "db/serverconnection.h"
#include "sales/salesorder.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>

namespace shopdesk::bench {

using namespace Qt::StringLiterals;
using test::Formation;

namespace {

constexpr double targetMs = 10000;

// One order of one line of the first goods, as a workstation saves it.
SalesSaveResult saveOne(DbConnection &db, const QString &number)
{
    SalesOrderHeader h;
    h.number = number;
    h.date = u"20120501"_s;
    h.customer = u"散客"_s;
    const Money price = *Money::parse(u"99.5");
    return saveNewSalesOrder(db, h, {{0, u"G0000000"_s, u"商品0"_s, u"X"_s, u"台"_s, Quantity(1), price, price}});
}

void ratio(const char *name, double orders, double before)
{
    std::printf("%s: %.0f orders/s, before the failover %.0f orders/s, ratio %.2f\n", name, orders, before,
                before > 0 ? orders / before : 0.0);
    std::fflush(stdout);
}

} // namespace

int runFailoverBench(int rows)
{
    if (!test::autoFailoverInstalled()) {
        std::printf("failover: pg_autoctl (postgresql-15-auto-failover) is not installed\n");
        return 1;
    }
    QElapsedTimer t;
    t.start();
    Formation formation;
    if (!formation.started()) {
        std::printf("failover: the formation did not start: %s\n", qPrintable(formation.failure()));
        return 1;
    }
    DbConnection db;
    if (!openServer(db, formation.settings()) || !createSchemaWithSeed(db) || !generateSalesData(db, rows, 1000)) {
        std::printf("failover: cannot build the data: %s\n", qPrintable(db.errorText()));
        return 1;
    }
    db.execute(u"analyze"_s);
    std::printf("failover-data: formation started and %d goods made in %.1f s\n", rows, t.elapsed() / 1000.0);
    std::fflush(stdout);

    const double before = salesThroughput(u"failover-throughput-before"_s, db, rows, u"A"_s);
    const int primary = formation.settledPrimary(60);
    if (primary == 0 || !formation.crashNode(primary, Formation::Crash::ImmediateStop)) {
        std::printf("failover: cannot stop the primary: %s\n", qPrintable(formation.failure()));
        return 1;
    }
    QElapsedTimer sinceDeath;
    sinceDeath.start();
    const QDeadlineTimer deadline(60000);
    int tries = 0;
    bool saved = false;
    while (!saved && !deadline.hasExpired()) {
        saved = saveOne(db, u"F%1"_s.arg(++tries)).ok();
        if (!saved)
            QThread::msleep(20);
    }
    const double firstSave = sinceDeath.nsecsElapsed() / 1e6;
    if (!saved) {
        std::printf("failover-first-save: NO SAVE WORKED within 60 s (%d tries)\n", tries);
        return 1;
    }
    report(u"failover-first-save (%1 tries; baseline: the 10 s target)"_s.arg(tries), firstSave, targetMs);
    if (firstSave > targetMs)
        std::printf("failover-first-save: OVER THE TARGET\n");

    ratio("failover-throughput-after", salesThroughput(u"failover-throughput-after (alone)"_s, db, rows, u"B"_s),
          before);
    if (!formation.rejoin(primary)) {
        std::printf("failover: the old primary did not come back: %s\n", qPrintable(formation.failure()));
        return 1;
    }
    ratio("failover-throughput-rejoined",
          salesThroughput(u"failover-throughput-rejoined (with its standby)"_s, db, rows, u"C"_s), before);
    return firstSave <= targetMs ? 0 : 1;
}

} // namespace shopdesk::bench
