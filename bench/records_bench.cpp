// Group "records": walking every row and column of 库存 through RecordSet
// against a bare QSqlQuery walk, on SQLite and, when SHOPDESK_BENCH_PG
// names a server ("host:port", database shopdesk_bench), on PostgreSQL; and
// the first start in an empty folder.
#include "benchdata.h"
#include "measure.h"

#include "config/settings.h"
#include "db/dbconnection.h"
#include "db/recordset.h"
#include "db/schema.h"
#include "db/serverconnection.h"

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace shopdesk::bench {

using namespace Qt::StringLiterals;

namespace {

volatile qsizetype sink = 0;

void walkWithRecordSet(DbConnection &db)
{
    RecordSet rs(db);
    rs.openTable(u"库存"_s);
    const QStringList columns = rs.columnNames();
    qsizetype total = 0;
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
        for (const QString &c : columns)
            total += rs.readText(c).size();
    }
    sink = total;
}

// The plain Qt walk: forward-only on SQLite; on PostgreSQL Qt's default
// buffered result, the only form that survives another statement on the
// connection during the walk (a forward-only result is streamed and cut off).
void walkBare(DbConnection &db)
{
    QSqlQuery q(db.database());
    q.setForwardOnly(db.dialect().engine() != Engine::Postgres);
    q.exec(u"select * from 库存"_s);
    const int n = q.record().count();
    qsizetype total = 0;
    while (q.next()) {
        for (int i = 0; i < n; ++i)
            total += q.value(i).toString().size();
    }
    sink = total;
}

void compareWalks(const QString &name, DbConnection &db)
{
    walkBare(db); // warm the caches alike
    const double bare = medianMs(5, [&] { walkBare(db); });
    const double records = medianMs(5, [&] { walkWithRecordSet(db); });
    report(name, records, bare);
}

} // namespace

int runRecordsBench(int rows)
{
    QTemporaryDir dir;
    {
        DbConnection db;
        if (!db.openSqlite(dir.filePath(u"bench.db"_s)) || !createSchemaWithSeed(db)
            || !generateShopData(db, goodsOnly(rows))) {
            qWarning("records: cannot build the SQLite data: %s", qPrintable(db.errorText()));
            return 1;
        }
        compareWalks(u"records-walk-sqlite (%1 rows)"_s.arg(rows), db);
    }

    int run = 0;
    const double firstStart = medianCpuMs(5, [&] {
        const QString runDir = dir.filePath(u"start%1"_s.arg(run++));
        QDir().mkpath(runDir + u"/data"_s);
        Settings(runDir).writeDefaultFile();
        DbConnection db;
        db.openSqlite(runDir + u"/data/data.db"_s);
        createSchemaWithSeed(db);
    });
    const double emptyFile = medianCpuMs(5, [&] {
        const QString runDir = dir.filePath(u"empty%1"_s.arg(run++));
        QDir().mkpath(runDir);
        DbConnection db;
        db.openSqlite(runDir + u"/data.db"_s);
        runSetUp(db, u"create table t (ID integer primary key)"_s);
    });
    report(u"records-first-start (process time; baseline: an empty database file)"_s, firstStart, emptyFile);

    const QString pg = qEnvironmentVariable("SHOPDESK_BENCH_PG");
    if (!pg.isEmpty()) {
        DbConnection db;
        const ServerSettings server{u"postgresql"_s, pg.section(u':', 0, 0), pg.section(u':', 1, 1),
                                    u"shopdesk_bench"_s, u"postgres"_s, {}, u"prefer"_s};
        if (!openServer(db, server) || !runSetUp(db, u"drop schema if exists bench cascade"_s)
            || !runSetUp(db, u"create schema bench"_s) || !db.execute(u"set search_path to bench"_s)
            || !createSchemaWithSeed(db) || !generateShopData(db, goodsOnly(rows))) {
            qWarning("records: cannot build the PostgreSQL data: %s", qPrintable(db.errorText()));
            return 1;
        }
        compareWalks(u"records-walk-postgresql (%1 rows)"_s.arg(rows), db);
        runSetUp(db, u"drop schema bench cascade"_s);
    }
    return 0;
}

} // namespace shopdesk::bench
