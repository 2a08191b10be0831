/*
 * Checks the rules for transactions and locks on real connections to a test database. Statements
 * that write need a write transaction, a read transaction turns them away, and a write blocked by
 * another connection fails after a wait. Most cases share one pattern: addGoods stores a known
 * quantity, something is tried, and quantityOf shows whether the value moved. The last two cases
 * open connections in threads of their own, to cover a simultaneous first start and a background
 * worker.
 */
#include "testregistry.h"
#include "testsupport.h"

#include "db/lockedupdate.h"
#include "db/recordset.h"
#include "db/schema.h"
#include "db/sqlshapes.h"

#include <QCoreApplication>
#include <QMutex>
#include <QTest>
#include <QThread>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
// A failed insert ends the whole run through qFatal: QVERIFY returns without a value and cannot be
// used in a function that returns an ID.
qint64 addGoods(DbConnection &db, const QString &quantity)
{
    if (!test::write(db, Sql::insert(u"库存"_s, {{u"名称"_s, u"打印纸"_s}, {u"数量"_s, quantity}})))
        qFatal("insert goods: %s", qPrintable(db.errorText()));
    return db.lastInsertId();
}

// The quantity is compared as text, so the tests also notice a change in how the number is
// written.
QString quantityOf(DbConnection &db, qint64 id)
{
    return db.scalar(Sql::selectById(u"库存"_s, {u"数量"_s}, id)).toString();
}
} // namespace

class TransactionTest : public QObject {
    Q_OBJECT
private slots:
    void writeOutsideAWriteTransactionIsRefused();
    void writeInsideReadTransactionIsRefused();
    void heldLockEndsInFailureNotInWaiting();
    void lockedAddRefusesNonFiniteResult_data();
    void lockedAddRefusesNonFiniteResult();
    void twoWorkstationsCreateTheSchemaOnce();
    void workerConnectionOpensLikeTheScreens();
};

void TransactionTest::writeOutsideAWriteTransactionIsRefused()
{
    test::TestDatabase t;
    DbConnection &db = t.db();
    const qint64 id = addGoods(db, u"5"_s);
    // Every kind of write, refused with its reason before it reaches the database.
    const QList<Statement> writes{Sql::insert(u"单位"_s, {{u"单位名称"_s, u"箱"_s}}),
                                  Sql::updateById(u"库存"_s, {{u"数量"_s, u"9"_s}}, id), Sql::deleteById(u"库存"_s, id),
                                  Statement(u"create table 临时 (x integer)"_s), Statement(u"drop table 单位"_s)};
    for (const Statement &s : writes) {
        QVERIFY2(!db.execute(s), qPrintable(s.sql));
        QCOMPARE(db.errorText(), u"a write was refused outside a write transaction"_s);
    }
    // A new test database starts with 16 units, so this count shows that neither the insert nor
    // the drop got through.
    QCOMPARE(t.count(u"单位"_s), 16);
    QCOMPARE(quantityOf(db, id), u"5"_s);
    // Reads need no transaction.
    QVERIFY(db.scalar(Sql::countRows(u"库存"_s)).isValid());
    // Maintenance runs only outside one.
    {
        // The braces end this transaction before the second vacuum, which has to succeed.
        Transaction tx(db, Tx::Write);
        QVERIFY(tx.started());
        QVERIFY(!db.runMaintenance(u"vacuum"_s));
        QVERIFY(db.errorText().contains(u"inside a transaction"_s));
    }
    QVERIFY2(db.runMaintenance(u"vacuum"_s), qPrintable(db.errorText()));
}

void TransactionTest::writeInsideReadTransactionIsRefused()
{
    test::TestDatabase t;
    DbConnection &db = t.db();
    const qint64 id = addGoods(db, u"5"_s);
    {
        Transaction read(db, Tx::Read);
        QVERIFY(read.started());
        RecordSet rs(db);
        QVERIFY(rs.openTable(u"库存"_s));
        QCOMPARE(rs.readText(u"数量"), u"5"_s);
        rs.close();
        // Joining for writing is refused at begin, with a clear reason.
        {
            // The refused Transaction ends with this block. The read transaction around it must
            // stay usable, as the inner read and the commit further down show.
            Transaction write(db, Tx::Write);
            QVERIFY(!write.started());
            QVERIFY(db.errorText().contains(u"read transaction"_s));
        }
        QVERIFY(!db.execute(Sql::insert(u"单位"_s, {{u"单位名称"_s, u"箱"_s}})));
        QVERIFY(db.errorText().contains(u"read transaction"_s));
        QVERIFY(!db.execute(Sql::deleteById(u"库存"_s, id)));
        // addToNumberColumn works without a transaction of the caller's, as
        // heldLockEndsInFailureNotInWaiting shows, but it must not get round a read transaction
        // that is already open.
        QVERIFY(!addToNumberColumn(db, u"库存"_s, u"数量"_s, id, 1));
        // A read inside the read transaction joins it.
        Transaction inner(db, Tx::Read);
        QVERIFY(inner.started());
        QVERIFY(inner.commit());
        QVERIFY(read.commit());
    }
    QCOMPARE(t.count(u"单位"_s), 16);
    QCOMPARE(quantityOf(db, id), u"5"_s);
    // Outside it, and in a write transaction, writes go through.
    Transaction write(db, Tx::Write);
    QVERIFY(write.started());
    // The reverse nesting is allowed: a read joins the write transaction, and writing still works
    // while that inner read is open.
    Transaction inner(db, Tx::Read);
    QVERIFY(inner.started());
    QVERIFY(addToNumberColumn(db, u"库存"_s, u"数量"_s, id, 1));
    QVERIFY(inner.commit());
    QVERIFY(write.commit());
    QCOMPARE(quantityOf(db, id), u"6"_s);
}

void TransactionTest::heldLockEndsInFailureNotInWaiting()
{
    // A stalled workstation holds the goods row in its write transaction;
    // another one gives up after the lock wait (SQLite's busy timeout, the
    // servers' lock timeout) instead of waiting for ever, and loses nothing.
    test::TestDatabase t;
    const qint64 id = addGoods(t.db(), u"10"_s);
    DbConnection stalled;
    DbConnection other;
    QVERIFY(t.openAnother(stalled));
    QVERIFY(t.openAnother(other));
    {
        Transaction held(stalled, Tx::Write);
        QVERIFY(held.started());
        QVERIFY(addToNumberColumn(stalled, u"库存"_s, u"数量"_s, id, 1));
        // Both connections live in this one thread, so nothing can release the lock during the
        // call. It can return only by giving up.
        QVERIFY(!addToNumberColumn(other, u"库存"_s, u"数量"_s, id, 5));
        QVERIFY(!other.errorText().isEmpty());
        // The failed attempt must not leave a transaction open, because this connection is used
        // again below.
        QVERIFY(!other.inTransaction());
        QVERIFY(held.commit());
    }
    // 10 + 1 = 11: the held change counts and the refused 5 does not. The retry after the commit
    // then gives 11 + 5 = 16.
    QCOMPARE(quantityOf(t.db(), id), u"11"_s);
    QVERIFY(addToNumberColumn(other, u"库存"_s, u"数量"_s, id, 5));
    QCOMPARE(quantityOf(t.db(), id), u"16"_s);
}

void TransactionTest::lockedAddRefusesNonFiniteResult_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<double>("delta");
    // 1e308 + 1e308 is beyond the largest double, about 1.8e308, and becomes infinite although
    // both numbers are finite. In the last two cases the delta itself is not finite.
    QTest::newRow("overflow") << u"1e308"_s << 1e308;
    QTest::newRow("minus overflow") << u"-1e308"_s << -1e308;
    QTest::newRow("not a number") << u"1"_s << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("infinite delta") << u"1"_s << std::numeric_limits<double>::infinity();
}

void TransactionTest::lockedAddRefusesNonFiniteResult()
{
    QFETCH(QString, stored);
    QFETCH(double, delta);
    test::TestDatabase t;
    const qint64 id = addGoods(t.db(), stored);
    QString text = u"untouched"_s;
    QVERIFY(!addToNumberColumn(t.db(), u"库存"_s, u"数量"_s, id, delta, &text));
    QVERIFY(t.db().errorText().contains(u"finite"_s));
    // On refusal the output text keeps what the caller put there, and the stored quantity stays
    // the same to the letter.
    QCOMPARE(text, u"untouched"_s);
    QCOMPARE(quantityOf(t.db(), id), stored);
}

void TransactionTest::twoWorkstationsCreateTheSchemaOnce()
{
    // Two workstations start together on an empty database: the second
    // waits for the first and then finds the tables (no duplicate rows, no
    // duplicate-key failure).
    test::TempRunDir dir;
    QString schema;
    DbConnection admin;
    if (test::testingOnPostgres()) {
        // The process ID in the name keeps test runs that share a server apart.
        schema = u"empty%1"_s.arg(QCoreApplication::applicationPid());
        QVERIFY(openServer(admin, test::testServer()));
        QVERIFY(test::write(admin, u"create schema "_s + schema));
    }
    // An empty schema name means SQLite, where the connections share one file. On PostgreSQL each
    // connection has to set its own search_path to reach the new schema.
    const auto open = [&](DbConnection &db) {
        if (schema.isEmpty())
            return db.openSqlite(dir.file(u"data.db"_s));
        return openServer(db, test::testServer()) && db.setSession(u"set search_path to "_s + schema);
    };
    QAtomicInt failures;
    QStringList errors;
    QMutex errorsLock;
    auto workstation = [&] {
        // The connection is created inside the thread because Qt allows a database connection to
        // be used only in the thread that made it.
        DbConnection own;
        // Both threads may find the database empty here, so this check does not decide who creates
        // the tables. createSchemaWithSeed must also succeed when the other thread got there
        // first.
        if (!open(own) || !(hasSchema(own) || createSchemaWithSeed(own))) {
            failures.fetchAndAddRelaxed(1);
            QMutexLocker locker(&errorsLock);
            errors << own.errorText();
        }
    };
    std::unique_ptr<QThread> a(QThread::create(workstation));
    std::unique_ptr<QThread> b(QThread::create(workstation));
    a->start();
    b->start();
    // The time limit turns a deadlock between the two into a failed test after two minutes.
    QVERIFY(a->wait(120000));
    QVERIFY(b->wait(120000));
    // The list is read without the mutex because both threads have finished by now.
    QVERIFY2(failures.loadRelaxed() == 0, qPrintable(errors.join(u"; ")));
    DbConnection check;
    QVERIFY(open(check));
    QVERIFY(hasSchema(check));
    // Exact counts show that the seed rows went in once; a second seeding would add to them.
    QCOMPARE(check.scalar(Sql::countRows(u"User1"_s)).toInt(), 2);
    QCOMPARE(check.scalar(Sql::countRows(u"权限"_s)).toInt(), int(seedPermissions().size()));
    check.close();
    if (!schema.isEmpty())
        QVERIFY(test::write(admin, u"drop schema %1 cascade"_s.arg(schema)));
}

void TransactionTest::workerConnectionOpensLikeTheScreens()
{
    test::TestDatabase t;
    const qint64 id = addGoods(t.db(), u"7"_s);
    // The worker gets this description of the connection, not the connection itself, which belongs
    // to the main thread.
    const ConnectionSource source = t.db().source();
    QVERIFY(source.isValid());
    QString read;
    QString error;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        DbConnection own;
        if (!own.openLike(source)) {
            error = own.errorText();
            return;
        }
        read = quantityOf(own, id);
    }));
    worker->start();
    // read and error are written by the worker without a lock, so they may be looked at only after
    // this wait has succeeded.
    QVERIFY(worker->wait(60000));
    QCOMPARE(error, QString());
    QCOMPARE(read, u"7"_s);
}

SHOPDESK_TEST(TransactionTest)
#include "transaction_test.moc"
