/*
 * Arms a DbConnection to fail its next write at a chosen statement or at the commit, then checks
 * what the caller is left with: the error text, the statement count, no open transaction and no
 * stored row. The cases share one helper write, so the statement positions they name are the
 * positions in that helper. The fault is armed before the write and used up by it, and the count
 * is read after it. Each case, and each data row, opens its own test database.
 */
#include "testregistry.h"
#include "testsupport.h"

#include "db/recordset.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"

#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

// Lets a Fault travel through the test data columns. The macro has to stand outside any namespace,
// and before the column of that type is added.
Q_DECLARE_METATYPE(shopdesk::DbConnection::Fault)

namespace {
using Fault = DbConnection::Fault;

// One write of four statements, one of each way a statement reaches the
// database: execute, scalar, readRows and a cursor. False as soon as one fails.
bool fourStatementWrite(DbConnection &db, const QString &unit)
{
    // Each early return below leaves tx uncommitted when it goes out of scope; the tests then
    // expect no open transaction and no row.
    Transaction tx(db, Tx::Write);
    if (!tx.started() || !db.execute(Sql::insert(Table::units, {{u"单位名称"_s, unit}})))
        return false;
    // A count of zero is still a valid value, so only an invalid one means that the statement
    // failed.
    if (!db.scalar(Sql::countRows(Table::units)).isValid())
        return false;
    QList<QVariantList> rows;
    if (!db.readRows(u"select ID from 单位 where 单位名称=?"_s, {unit}, &rows))
        return false;
    // Declared after tx and so destroyed before it: the cursor is gone by the time a failed write
    // ends its transaction.
    RecordSet rs(db);
    if (!rs.openQuery(Sql::exactMatch(Table::units, u"单位名称"_s, unit)))
        return false;
    return tx.commit();
}

int unitsNamed(DbConnection &db, const QString &unit)
{
    // An invalid result also converts to 0, so a case that expects 0 goes on to expect 1 after a
    // good write.
    return db.scalar(u"select count(*) from 单位 where 单位名称=?"_s, {unit}).toInt();
}
} // namespace

class FaultHookTest : public QObject {
    Q_OBJECT
private slots:
    void countsEveryStatementOfTheWrite();
    void failsTheChosenStatementOnly_data();
    void failsTheChosenStatementOnly();
    void onlyTheNextWriteFails();
    void maintenanceFailsAsAWriteOfItsOwn();
};

void FaultHookTest::countsEveryStatementOfTheWrite()
{
    test::TestDatabase t;
    DbConnection &db = t.db();
    QVERIFY2(fourStatementWrite(db, u"摞"_s), qPrintable(db.errorText()));
    QCOMPARE(db.statementsOfLastWrite(), 4);
    // Reads after the write are not counted with it; a nested write joins the outer one.
    QVERIFY(db.scalar(Sql::countRows(Table::units)).isValid());
    QCOMPARE(db.statementsOfLastWrite(), 4);
    {
        Transaction outer(db, Tx::Write);
        QVERIFY(test::write(db, Sql::insert(Table::units, {{u"单位名称"_s, u"捆"_s}})));
        QVERIFY(fourStatementWrite(db, u"扎"_s));
        QVERIFY(outer.commit());
    }
    // One insert of the outer write and four statements of the nested one; beginning and
    // committing add nothing.
    QCOMPARE(db.statementsOfLastWrite(), 5);
}

void FaultHookTest::failsTheChosenStatementOnly_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("statement");
    const QList<std::pair<const char *, Fault>> faults{
        {"full disk", Fault::DiskFull}, {"lost connection", Fault::ConnectionLost}, {"lock wait", Fault::LockWait}};
    for (const auto &[name, fault] : faults) {
        // Statements count from 1. With the commit, three faults at five places give 15 rows.
        for (int n = 1; n <= 4; ++n)
            QTest::addRow("%s at statement %d", name, n) << fault << n;
        QTest::addRow("%s at the commit", name) << fault << DbConnection::faultAtCommit;
    }
}

void FaultHookTest::failsTheChosenStatementOnly()
{
    QFETCH(Fault, fault);
    QFETCH(int, statement);
    test::TestDatabase t;
    DbConnection &db = t.db();
    const bool server = db.dialect().engine() != Engine::Sqlite;
    db.failNextWriteForTesting(fault, statement);
    QVERIFY(!fourStatementWrite(db, u"摞"_s));
    // The statements before ran, the failed one did not, the rest never came.
    QCOMPARE(db.statementsOfLastWrite(), statement == DbConnection::faultAtCommit ? 4 : statement);
    if (!server) {
        // Indexed by the value of the fault, so the order must follow the enum.
        const QString texts[] = {u"database or disk is full"_s, u"disk I/O error"_s, u"database is locked"_s};
        QCOMPARE(db.errorText(), texts[int(fault)]);
    }
    QCOMPARE(db.lastFailureWasLockWait(), fault == Fault::LockWait);
    // A lock wait has its own text on both kinds of engine, a lost connection only on a server. On
    // SQLite that fault is a disk I/O error, and the caller's text is used.
    const QString said = fault == Fault::LockWait                        ? DbConnection::lockWaitText()
                         : server && fault == Fault::ConnectionLost ? DbConnection::unreachableText()
                                                                    : u"保存失败！"_s;
    QCOMPARE(db.failureText(u"保存失败！"_s), said);
    QCOMPARE(db.connectionLost(), server && fault == Fault::ConnectionLost);
    QVERIFY(!db.inTransaction());
    // Nothing of it stayed, and the next write works (on a server, over a
    // connection opened again).
    QCOMPARE(unitsNamed(db, u"摞"_s), 0);
    QVERIFY2(fourStatementWrite(db, u"摞"_s), qPrintable(db.errorText()));
    QCOMPARE(unitsNamed(db, u"摞"_s), 1);
    QVERIFY(!db.connectionLost());
}

void FaultHookTest::onlyTheNextWriteFails()
{
    test::TestDatabase t;
    DbConnection &db = t.db();
    // Armed for statement 1, so the first read below would trip it if reads counted.
    db.failNextWriteForTesting(Fault::DiskFull, 1);
    // Reads outside a write, and read transactions, are not it.
    QVERIFY(db.scalar(Sql::countRows(Table::units)).isValid());
    {
        Transaction read(db, Tx::Read);
        RecordSet rs(db);
        QVERIFY(rs.openTable(Table::units));
        QVERIFY(read.commit());
    }
    QVERIFY(!fourStatementWrite(db, u"摞"_s));
    QVERIFY(fourStatementWrite(db, u"摞"_s));
    QVERIFY(fourStatementWrite(db, u"捆"_s));
    QCOMPARE(unitsNamed(db, u"摞"_s) + unitsNamed(db, u"捆"_s), 2);
}

void FaultHookTest::maintenanceFailsAsAWriteOfItsOwn()
{
    test::TestDatabase t;
    DbConnection &db = t.db();
    for (const int at : {1, DbConnection::faultAtCommit}) {
        db.failNextWriteForTesting(Fault::DiskFull, at);
        QVERIFY(!db.runMaintenance(db.dialect().engine() == Engine::Sqlite ? u"vacuum"_s : u"select 1"_s));
        QVERIFY(db.errorText().contains(u"No space left on device"_s) || db.errorText().contains(u"disk is full"_s));
    }
    // SQLite refuses vacuum inside a transaction, so success here also shows that none was open
    // around it.
    QVERIFY2(db.runMaintenance(db.dialect().engine() == Engine::Sqlite ? u"vacuum"_s : u"select 1"_s),
             qPrintable(db.errorText()));
    QCOMPARE(db.statementsOfLastWrite(), 1);
}

SHOPDESK_TEST(FaultHookTest)
#include "faulthook_test.moc"
