// Group "failover": a primary and its standby (pg_auto_failover, started on
// loopback as the failover test starts it, tests/autofailover) with --rows
// goods (default 10,000).
//  - the time from the primary's death (pg_ctl stop -m immediate, its
//    keeper held so that nothing starts it again) to the first save that
//    works on a workstation, which keeps trying with the connection it had
//    (target: 10 s);
//  - 10 connections saving 5-line orders for 10 seconds before the
//    failover (primary and synchronous standby) and right after it (the new
//    primary alone, no synchronous standby), and their ratio. A first short
//    run warms the fresh formation up: its first seconds are often ten
//    times slower than any later ones.
// The formation's servers run without fsync: the ratio compares like with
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

// The primary's synchronous standbys as it names them, for the lines.
QString synchronousStandbys(DbConnection &db)
{
    const QString names = db.scalar(u"show synchronous_standby_names"_s).toString();
    return names.isEmpty() ? u"no synchronous standby"_s : u"synchronous standby "_s + names;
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

    salesThroughput(u"failover-throughput-warm-up"_s, db, rows, u"W"_s, 5);
    const double before =
        salesThroughput(u"failover-throughput-before (%1)"_s.arg(synchronousStandbys(db)), db, rows, u"A"_s);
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

    const double after =
        salesThroughput(u"failover-throughput-after (%1)"_s.arg(synchronousStandbys(db)), db, rows, u"B"_s);
    std::printf("failover-throughput-ratio: %.0f orders/s after the failover, %.0f before, ratio %.2f\n", after, before,
                before > 0 ? after / before : 0.0);
    std::fflush(stdout);
    return firstSave <= targetMs ? 0 : 1;
}

} // namespace shopdesk::bench
