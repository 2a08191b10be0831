#include "testregistry.h"
#include "testsupport.h"

#include "common/money.h"
#include "db/dbconnection.h"
#include "db/schema.h"
#include "db/sqlshapes.h"
#include "sales/salesorder.h"
#include "startup/backup.h"
#include "startup/migration.h"

#include <QDir>
#include <QHash>
#include <QSemaphore>
#include <QTest>

#include <atomic>

using namespace shopdesk;
using namespace Qt::StringLiterals;

// Copies of the whole database taken while two workstations save orders:
// each is accepted and holds the database of one moment, in which the stock
// of every goods is what its sold lines left of it. On SQLite the backup is
// a snapshot of the file and the migration goes into another file; on
// PostgreSQL the backup copies the server into a file and the migration
// copies a standalone file into the server.
class CopyUnderLoadTest : public QObject {
    Q_OBJECT
private slots:
    void backupWhileOrdersAreSaved();
    void migrationWhileOrdersAreSaved();
};

namespace {

constexpr int goodsCount = 5;
constexpr int initialStock = 1000;

QString goodsNumber(int i) { return u"SP%1"_s.arg(i); }

bool addGoods(DbConnection &db)
{
    for (int i = 0; i < goodsCount; ++i) {
        if (!test::write(db, Sql::insert(u"库存"_s, {{u"单据"_s, goodsNumber(i)},
                                                     {u"名称"_s, u"硬盘%1"_s.arg(i)},
                                                     {u"单位"_s, u"个"_s},
                                                     {u"出价"_s, u"10"_s},
                                                     {u"数量"_s, QString::number(initialStock)}})))
            return false;
    }
    return true;
}

bool sellOne(DbConnection &db, int worker, int n)
{
    SalesOrderHeader header;
    header.number = u"XS%1-%2"_s.arg(worker).arg(n);
    header.date = u"20120501"_s;
    header.customerName = u"散客"_s;
    SalesLine line;
    line.goodsNumber = goodsNumber(n % goodsCount);
    line.name = u"硬盘%1"_s.arg(n % goodsCount);
    line.unit = u"个"_s;
    line.quantity = test::quantity(QString::number(1 + n % 3));
    line.price = test::money(u"10"_s);
    line.total = lineTotal(line.price, line.quantity).value_or(Money());
    return saveNewSalesOrder(db, header, {line}).ok();
}

// Why the stock does not follow from the sold lines (empty when it does);
// orders gets the number of orders.
QString stockProblem(DbConnection &db, int *orders)
{
    QHash<QString, qint64> sold;
    for (const QStringList &line : test::storedRows(db, u"销售详细"_s, {u"单据"_s, u"数量"_s}))
        sold[line[0]] += line[1].toLongLong();
    for (const QStringList &goods : test::storedRows(db, u"库存"_s, {u"单据"_s, u"数量"_s})) {
        if (goods[1].toLongLong() != initialStock - sold.value(goods[0]))
            return u"%1: stock %2, sold %3"_s.arg(goods[0], goods[1]).arg(sold.value(goods[0]));
    }
    *orders = db.scalar(Sql::countRows(u"销售"_s)).toInt();
    const int lines = db.scalar(Sql::countRows(u"销售详细"_s)).toInt();
    if (lines != *orders)
        return u"%1 orders, %2 lines"_s.arg(*orders).arg(lines);
    return {};
}

// Two workers save orders for as long as `copy` runs on a third. Once the
// copy has copied the goods (its progress past the third table), it waits
// until the savers have saved three orders more, so that orders are saved
// while it reads. What the copy said goes to copyError ("" when it was
// accepted); savedMeanwhile tells whether that wait ended in saves.
struct Load {
    std::atomic<bool> stop = false;
    QSemaphore saved;
    bool waited = false;
    bool savedMeanwhile = false;

    CopyProgress progress()
    {
        return [this](int done, int) {
            if (done >= 3 && !waited) {
                waited = true;
                saved.acquire(saved.available());
                savedMeanwhile = saved.tryAcquire(3, 60000);
            }
            return true;
        };
    }

    bool run(const std::function<bool(DbConnection &)> &open, const std::function<bool(DbConnection &)> &copy)
    {
        test::RaceCounts counts;
        const bool ended = test::race(open, 3,
                                      [&](DbConnection &own, int worker) {
                                          if (worker == 0) {
                                              // Saves are running before the copy starts.
                                              saved.acquire(2);
                                              const bool accepted = copy(own);
                                              stop = true;
                                              return accepted ? test::RaceOutcome::Done : test::RaceOutcome::Refused;
                                          }
                                          for (int n = 0; !stop && n < 2000; ++n) {
                                              if (!sellOne(own, worker, n))
                                                  return test::RaceOutcome::Other;
                                              saved.release();
                                          }
                                          return test::RaceOutcome::Done;
                                      },
                                      &counts);
        return ended && counts.done == 3;
    }
};

} // namespace

void CopyUnderLoadTest::backupWhileOrdersAreSaved()
{
    test::TestDatabase database;
    QVERIFY(addGoods(database.db()));
    const QString file = database.runDirectory() + u"/databak/备份.bak"_s;
    QVERIFY(QDir().mkpath(database.runDirectory() + u"/databak"_s));
    Load load;
    QString why;
    QVERIFY2(load.run([&](DbConnection &own) { return database.openAnother(own); },
                      [&](DbConnection &own) { return keepStandaloneCopy(own, file, &why, load.progress()); }),
             qPrintable(why));
    // A server is copied table by table: the saves came while it read.
    QCOMPARE(load.waited, test::testingOnPostgres());
    QCOMPARE(load.savedMeanwhile, load.waited);

    QVERIFY(isUsableBackup(file));
    DbConnection copy;
    QVERIFY(copy.openSqlite(file));
    int copied = 0;
    QCOMPARE(stockProblem(copy, &copied), QString());
    int all = 0;
    QCOMPARE(stockProblem(database.db(), &all), QString());
    QVERIFY(copied > 0);
    if (load.waited)
        QVERIFY2(copied + 3 <= all, qPrintable(u"%1 of %2"_s.arg(copied).arg(all)));
}

void CopyUnderLoadTest::migrationWhileOrdersAreSaved()
{
    test::TempRunDir dir;
    const QString shop = dir.file(u"data.db"_s);
    {
        DbConnection standalone;
        QVERIFY(standalone.openSqlite(shop));
        QVERIFY(createSchemaWithSeed(standalone));
        QVERIFY(addGoods(standalone));
    }
    test::TestDatabase target;
    Load load;
    QString why;
    QVERIFY2(load.run([&](DbConnection &own) { return own.openSqlite(shop); },
                      [&](DbConnection &own) {
                          DbConnection server;
                          if (!target.openAnother(server))
                              return false;
                          const MigrationOutcome outcome = migrateDatabase(own, server, load.progress());
                          why = outcome.error;
                          return outcome.ok;
                      }),
             qPrintable(why));
    QVERIFY(load.savedMeanwhile);

    int copied = 0;
    QCOMPARE(stockProblem(target.db(), &copied), QString());
    DbConnection standalone;
    QVERIFY(standalone.openSqlite(shop));
    int all = 0;
    QCOMPARE(stockProblem(standalone, &all), QString());
    QVERIFY2(copied > 0 && copied + 3 <= all, qPrintable(u"%1 of %2"_s.arg(copied).arg(all)));
}

SHOPDESK_TEST(CopyUnderLoadTest)
#include "copyunderload_test.moc"
