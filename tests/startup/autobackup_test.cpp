/*
 * Checks the automatic backups from the file name up to the main window. Naming and pruning are
 * tested on plain values, with no files. The snapshot tests copy a real test database into its
 * databak folder and look at which files remain. The window test fixes the Clock so that file
 * names are predictable, then checks the backup made at login and the places where a failure is
 * shown.
 */
#include "testregistry.h"
#include "app/shellfixture.h"
#include "uitestsupport.h"

#include "common/clock.h"
#include "db/dbconnection.h"
#include "startup/autobackup.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {

// Text that does not fit the pattern gives an invalid QDateTime, so table entries need two digits
// for month, day and hour.
QDateTime at(const QString &text) { return QDateTime::fromString(text, u"yyyy-MM-dd HH:mm"_s); }

QList<QDateTime> moments(const QStringList &texts)
{
    QList<QDateTime> out;
    for (const QString &t : texts)
        out << at(t);
    return out;
}

// The pattern leaves out the clerk's own backups and names ending in .part. Sorting by name is
// also sorting by time, because the date and time in the name have fixed widths.
QStringList autoFiles(const QString &folder)
{
    return QDir(folder).entryList({u"自动-*.bak"_s}, QDir::Files, QDir::Name);
}

// A standalone test database whose snapshots go to its databak/, keeping
// one of today.
struct Snapshots {
    // Members are initialised in the order they are declared, and folder asks database for its
    // directory, so database must stay first.
    test::TestDatabase database;
    QString folder = database.runDirectory() + u"/databak"_s;
    QDateTime first{QDate(2012, 5, 1), QTime(9, 0)};
    // Only keepToday is changed; the other rules keep their defaults. With 1, a second good
    // snapshot on the same day pushes out the first.
    AutoBackupRules rules = [] {
        AutoBackupRules r;
        r.keepToday = 1;
        return r;
    }();
};

} // namespace

class AutoBackupTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test, failed ones included, so a fixed time cannot leak into
    // the next.
    void cleanup() { Clock::setFixed({}); }
    void names();
    void pruning_data();
    void pruning();
    void snapshotIsCheckedBeforeOldOnesGo();
    void damagedSnapshotIsNeverKept();
    void mainWindowBacksUpAtLoginAndSaysWhenItCannot();
};

void AutoBackupTest::names()
{
    // Minute and second have one digit, which shows that the name pads them: 14:07:09 becomes
    // 140709.
    const QDateTime moment(QDate(2012, 5, 1), QTime(14, 7, 9));
    QCOMPARE(autoBackupName(moment), u"自动-20120501-140709.bak"_s);
    QCOMPARE(autoBackupMoment(autoBackupName(moment)), moment);
    // A clerk's backup, a name with only a year and a partly written file must all give an invalid
    // moment, so none of them passes for an automatic snapshot.
    for (const QString &other : {u"2012-5-1-7-9.bak"_s, u"自动-2012.bak"_s, u"自动-20120501-140709.bak.part"_s})
        QVERIFY2(!autoBackupMoment(other).isValid(), qPrintable(other));
}

void AutoBackupTest::pruning_data()
{
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QStringList>("pruned");
    // Now is 2012-05-20 15:00; 2 of today, days back to 2012-04-20, months back to 2011-05.
    QTest::newRow("today keeps its newest") << QStringList{u"2012-05-20 09:00"_s, u"2012-05-20 13:00"_s,
                                                           u"2012-05-20 11:00"_s}
                                            << QStringList{u"2012-05-20 09:00"_s};
    QTest::newRow("one per earlier day") << QStringList{u"2012-05-19 09:00"_s, u"2012-05-19 17:00"_s,
                                                        u"2012-05-01 08:00"_s}
                                         << QStringList{u"2012-05-19 09:00"_s};
    // All four lie before 2012-04-20, so the newest of each month stays: 04-10 for April and 03-31
    // for March.
    QTest::newRow("one per month beyond the days")
        << QStringList{u"2012-04-02 10:00"_s, u"2012-04-10 10:00"_s, u"2012-03-31 10:00"_s, u"2012-03-01 10:00"_s}
        << QStringList{u"2012-04-02 10:00"_s, u"2012-03-01 10:00"_s};
    // 2011-04-30 is the only snapshot of its month but falls before 2011-05, so it goes;
    // 2011-06-15 is still in range.
    QTest::newRow("nothing older than the months") << QStringList{u"2011-06-15 10:00"_s, u"2011-04-30 10:00"_s}
                                                   << QStringList{u"2011-04-30 10:00"_s};
    QTest::newRow("none") << QStringList{} << QStringList{};
}

void AutoBackupTest::pruning()
{
    QFETCH(QStringList, taken);
    QFETCH(QStringList, pruned);
    AutoBackupRules rules;
    rules.keepToday = 2;
    QList<QDateTime> expected = moments(pruned);
    QList<QDateTime> got = snapshotsToPrune(moments(taken), at(u"2012-05-20 15:00"_s), rules);
    // Both lists are sorted because only the choice of snapshots is checked, not the order in
    // which they are returned.
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    QCOMPARE(got, expected);
}

// A good snapshot is kept and only then are older ones let go; the clerk's
// own backups are never touched.
void AutoBackupTest::snapshotIsCheckedBeforeOldOnesGo()
{
    if (test::testingOnPostgres())
        QSKIP("the standalone file only");
    Snapshots s;
    QVERIFY(takeAutoBackup(s.database.db(), s.folder, s.first, s.rules).ok);
    // The copy has the same contents as the automatic snapshot, so only its name can protect it
    // from pruning.
    QVERIFY(QFile::copy(s.folder + u"/自动-20120501-090000.bak"_s, s.folder + u"/2012-5-1-0-0.bak"_s));
    // Four hours later is 13:00 on the same day. With one snapshot kept for today, the one from
    // 09:00 is the single file pruned.
    const AutoBackupResult second = takeAutoBackup(s.database.db(), s.folder, s.first.addSecs(4 * 3600), s.rules);
    QVERIFY2(second.ok, qPrintable(second.reason));
    QCOMPARE(second.pruned, 1);
    QCOMPARE(autoFiles(s.folder), QStringList{u"自动-20120501-130000.bak"_s});
    QVERIFY(QFile::exists(s.folder + u"/2012-5-1-0-0.bak"_s));
}

void AutoBackupTest::damagedSnapshotIsNeverKept()
{
    if (test::testingOnPostgres())
        QSKIP("the standalone file only");
    Snapshots s;
    QVERIFY(takeAutoBackup(s.database.db(), s.folder, s.first, s.rules).ok);
    // Something the program never creates makes the copy fail the restore check.
    QVERIFY(test::write(s.database.db(), u"create table 陌生表 (x integer)"_s));
    const AutoBackupResult later = takeAutoBackup(s.database.db(), s.folder, s.first.addSecs(3600), s.rules);
    QVERIFY(!later.ok);
    QCOMPARE(later.reason, u"备份文件校验失败，已删除"_s);
    // The 10:00 copy is gone and the 09:00 one remains. If pruning came before the check, the rule
    // of one per day would have removed the last good snapshot.
    QCOMPARE(autoFiles(s.folder), QStringList{u"自动-20120501-090000.bak"_s});
}

void AutoBackupTest::mainWindowBacksUpAtLoginAndSaysWhenItCannot()
{
    // Set before the window starts, because the login backup takes its file name from this time.
    Clock::setFixed(QDateTime(QDate(2012, 5, 1), QTime(14, 7, 9)));
    {
        test::Shell s;
        QVERIFY(s.start());
        // The backup may still be running when start() returns, so the folder is read only after
        // waiting for it.
        s.window->waitForAutoBackup();
        QCOMPARE(autoFiles(s.file(u"databak"_s)), QStringList{u"自动-20120501-140709.bak"_s});
        QVERIFY(s.window->autoBackupFailure().isEmpty());
        QVERIFY(s.window->findChild<QLabel *>(u"状态条1_备份"_s)->isHidden());
        // Never in the middle of a save: that copy is put off.
        Clock::setFixed(QDateTime(QDate(2012, 5, 1), QTime(18, 7, 9)));
        {
            // The write transaction stays open during the request and ends with this block. A copy
            // made at 18:07 would have a new name, so a count of one below shows that none was
            // made.
            Transaction save(s.session().db, Tx::Write);
            QVERIFY(save.started());
            s.window->takeAutoBackupNow();
        }
        s.window->waitForAutoBackup();
        QCOMPARE(autoFiles(s.file(u"databak"_s)).size(), 1);
    }
    {
        // databak/ is a file: no folder, no backup, and the status bar says so.
        test::Shell s;
        // The file must be in place before start(), because the backup at login is the one that
        // has to fail.
        QFile blocker(s.file(u"databak"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(s.start());
        s.window->waitForAutoBackup();
        QCOMPARE(s.window->autoBackupFailure(), u"无法创建备份目录"_s);
        auto *notice = s.window->findChild<QLabel *>(u"状态条1_备份"_s);
        QVERIFY(!notice->isHidden());
        QCOMPARE(notice->text(), u" 自动备份失败：无法创建备份目录 "_s);
        // The exit window says it again.
        QString warned;
        // Set before the exit button is triggered. It notes the warning, then rejects the dialog
        // so that the test can go on without a clerk.
        s.onDialog = [&warned](QDialog &d) {
            if (auto *label = d.findChild<QLabel *>(u"标签_自动备份"_s))
                warned = label->text();
            test::saveShot(&d, u"exit-auto-backup-failed"_s);
            d.reject();
        };
        s.window->triggerToolbar(8);
        QCOMPARE(warned, u"自动备份失败：无法创建备份目录，请手动备份。"_s);
    }
}

SHOPDESK_TEST(AutoBackupTest)
#include "autobackup_test.moc"
