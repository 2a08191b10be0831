#include "testregistry.h"
#include "testsupport.h"

#include "db/dbconnection.h"
#include "startup/autobackup.h"
#include "startup/snapshotmark.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrl>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {

enum class Change {
    Nothing,
    Restart,        // the connection closed (the log emptied at its end) and opened again
    RowWritten,
    RowCheckpointed, // written, then copied from the log into the file, the log emptied
    OtherWrites,    // another connection (another instance) writes and ends
    SnapshotGone,   // the clerk removed the newest snapshot
    SnapshotAltered,
};

QStringList autoFiles(const QString &folder)
{
    return QDir(folder).entryList({u"自动-*.bak"_s}, QDir::Files, QDir::Name);
}

// Read without writing a byte: opening a snapshot as a database would
// change it (and so make it another file than the one checked).
int unitsIn(const QString &file)
{
    int count = -1;
    {
        QSqlDatabase check = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"units"_s);
        QUrl uri = QUrl::fromLocalFile(file);
        uri.setQuery(u"immutable=1"_s);
        check.setDatabaseName(uri.toString(QUrl::FullyEncoded));
        check.setConnectOptions(u"QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"_s);
        if (check.open()) {
            QSqlQuery q(check);
            if (q.exec(u"select count(*) from 单位"_s) && q.next())
                count = q.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(u"units"_s);
    return count;
}

} // namespace

Q_DECLARE_METATYPE(Change)

class SnapshotMarkTest : public QObject {
    Q_OBJECT
private slots:
    void onlyAChangedDatabaseIsCopied_data();
    void onlyAChangedDatabaseIsCopied();
    void noMarkWithoutTheDatabase();
};

void SnapshotMarkTest::onlyAChangedDatabaseIsCopied_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("skipped");
    QTest::newRow("nothing") << Change::Nothing << true;
    QTest::newRow("restart") << Change::Restart << true;
    QTest::newRow("row written") << Change::RowWritten << false;
    QTest::newRow("row checkpointed") << Change::RowCheckpointed << false;
    QTest::newRow("another instance writes") << Change::OtherWrites << false;
    QTest::newRow("snapshot gone") << Change::SnapshotGone << false;
    QTest::newRow("snapshot altered") << Change::SnapshotAltered << false;
}

// A snapshot is skipped only while the database is as the newest verified
// snapshot holds it; every change is copied, and then that copy is the one
// the next skip stands on.
void SnapshotMarkTest::onlyAChangedDatabaseIsCopied()
{
    QFETCH(Change, change);
    QFETCH(bool, skipped);
    if (test::testingOnPostgres())
        QSKIP("the standalone file only");
    test::TestDatabase database;
    DbConnection &db = database.db();
    const QString folder = database.runDirectory() + u"/databak"_s;
    const QString file = db.filePath();
    const QDateTime first(QDate(2012, 5, 1), QTime(9, 0));
    const AutoBackupRules rules;

    const AutoBackupResult taken = takeAutoBackupWhenChanged(db, folder, first, rules, true);
    QVERIFY2(taken.ok, qPrintable(taken.reason));
    QVERIFY(!taken.skipped);
    const int units = unitsIn(taken.file);
    QCOMPARE(units, db.scalar(u"select count(*) from 单位"_s).toInt());

    switch (change) {
    case Change::Nothing: break;
    case Change::Restart:
        db.close();
        QVERIFY(!QFile::exists(file + u"-wal"_s));
        QVERIFY(db.openSqlite(file));
        break;
    case Change::RowWritten:
        QVERIFY(test::write(db, u"insert into 单位 (单位名称) values (?)"_s, {u"箱"_s}));
        break;
    case Change::RowCheckpointed:
        QVERIFY(test::write(db, u"insert into 单位 (单位名称) values (?)"_s, {u"箱"_s}));
        QVERIFY(db.runMaintenance(u"pragma wal_checkpoint(truncate)"_s));
        QCOMPARE(QFileInfo(file + u"-wal"_s).size(), 0);
        break;
    case Change::OtherWrites: {
        DbConnection other;
        QVERIFY(database.openAnother(other));
        QVERIFY(test::write(other, u"insert into 单位 (单位名称) values (?)"_s, {u"箱"_s}));
        other.close();
        break;
    }
    case Change::SnapshotGone: QVERIFY(QFile::remove(taken.file)); break;
    case Change::SnapshotAltered: {
        QFile f(taken.file);
        QVERIFY(f.open(QIODevice::Append) && f.write("x") == 1);
        break;
    }
    }

    // One dated by a clock set years ahead: skipped or not, the status bar
    // hears of it.
    {
        QFile future(QDir(folder).filePath(u"自动-20990101-090000-99.bak"_s));
        QVERIFY(future.open(QIODevice::WriteOnly));
    }
    const AutoBackupResult second = takeAutoBackupWhenChanged(db, folder, first.addSecs(3600), rules, true);
    QVERIFY2(second.ok, qPrintable(second.reason));
    QCOMPARE(second.skipped, skipped);
    QCOMPARE(second.datedAfterToday, QDate(2099, 1, 1));
    if (skipped) {
        QCOMPARE(second.file, taken.file);
        QCOMPARE(autoFiles(folder).size(), 2);
    } else {
        QVERIFY(second.file != taken.file);
        QVERIFY(QFile::exists(second.file));
    }
    // What the database holds now is in the snapshot the next one stands on.
    QCOMPARE(unitsIn(second.file), db.scalar(u"select count(*) from 单位"_s).toInt());
    const bool rowAdded =
        change == Change::RowWritten || change == Change::RowCheckpointed || change == Change::OtherWrites;
    QCOMPARE(unitsIn(second.file), rowAdded ? units + 1 : units);
    // Nothing changed since: the next one stands on the newest.
    const AutoBackupResult third = takeAutoBackupWhenChanged(db, folder, first.addSecs(7200), rules, true);
    QVERIFY2(third.ok, qPrintable(third.reason));
    QVERIFY(third.skipped);
    QCOMPARE(third.file, second.file);
    // Asked to copy all the same (the timer's snapshot), it copies.
    const AutoBackupResult forced = takeAutoBackupWhenChanged(db, folder, first.addSecs(9000), rules, false);
    QVERIFY(forced.ok && !forced.skipped);
    QVERIFY(forced.file != second.file);
    // Nothing but snapshots, the folder's lock and the mark beside them.
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        QVERIFY2(name.endsWith(u".bak"_s) || name.startsWith(u".自动备份"_s), qPrintable(name));
}

// A closed connection has no mark: the snapshot is never skipped for it.
void SnapshotMarkTest::noMarkWithoutTheDatabase()
{
    DbConnection closed;
    QVERIFY(databaseFileMark(closed).isEmpty());
    if (test::testingOnPostgres()) {
        test::TestDatabase database;
        QVERIFY(databaseFileMark(database.db()).isEmpty());
    }
}

SHOPDESK_TEST(SnapshotMarkTest)
#include "snapshotmark_test.moc"
