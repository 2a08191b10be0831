#include "testregistry.h"
#include "app/shellfixture.h"
#include "uitestsupport.h"

#include "common/clock.h"
#include "db/databaselock.h"
#include "db/dbconnection.h"
#include "startup/autobackup.h"
#include "startup/backup.h"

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

// Snapshots made in the order listed (running numbers 1, 2, ...), dated as given.
QList<AutoSnapshot> madeInOrder(const QStringList &texts)
{
    QList<AutoSnapshot> out;
    for (const QString &t : texts)
        out << AutoSnapshot{at(t), out.size() + 1};
    return out;
}

QList<AutoSnapshot> sorted(QList<AutoSnapshot> snapshots)
{
    std::sort(snapshots.begin(), snapshots.end(),
              [](const AutoSnapshot &a, const AutoSnapshot &b) { return a.number < b.number; });
    return snapshots;
}

// Empty files under snapshot names: rotation goes by the names alone.
void placeSnapshots(const QString &folder, const QList<AutoSnapshot> &snapshots)
{
    QDir().mkpath(folder);
    for (const AutoSnapshot &s : snapshots) {
        QFile f(QDir(folder).filePath(autoBackupName(s)));
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(f.fileName()));
    }
}

QStringList namesOf(const QList<AutoSnapshot> &snapshots)
{
    QStringList names;
    for (const AutoSnapshot &s : snapshots)
        names << autoBackupName(s);
    return names;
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
    void cleanup() { Clock::setFixed({}); }
    void names();
    void pruning_data();
    void pruning();
    void snapshotIsCheckedBeforeOldOnesGo();
    void damagedSnapshotIsNeverKept();
    void wrongClock_data();
    void wrongClock();
    void leftoversOfAnEndedSnapshotGo();
    void snapshotOfAnotherInstanceIsLeftAlone();
    void mainWindowBacksUpAtLoginAndSaysWhenItCannot();
    void statusBarSaysWhenTheDateLooksWrong();
};

void AutoBackupTest::names()
{
    const QDateTime moment(QDate(2012, 5, 1), QTime(14, 7, 9));
    QCOMPARE(autoBackupName({moment, 7}), u"自动-20120501-140709-7.bak"_s);
    QCOMPARE(autoBackupSnapshot(autoBackupName({moment, 7})), (AutoSnapshot{moment, 7}));
    // Older versions wrote no number: made before every numbered one.
    QCOMPARE(autoBackupSnapshot(u"自动-20120501-140709.bak"_s), (AutoSnapshot{moment, 0}));
    for (const QString &other : {u"2012-5-1-7-9.bak"_s, u"自动-2012.bak"_s, u"自动-20120501-140709-7.bak.part"_s,
                                 u"自动-20120501-140709-.bak"_s, u"自动-20120501-140709-0.bak"_s,
                                 u"自动-20120501-140709-07.bak"_s, u"自动-20120501-140709--7.bak"_s,
                                 u"自动-20120501-140709_7.bak"_s, u"自动-20120501-140709-x.bak"_s})
        QVERIFY2(!autoBackupSnapshot(other), qPrintable(other));
}

void AutoBackupTest::pruning_data()
{
    QTest::addColumn<QStringList>("taken"); // in the order they were made
    QTest::addColumn<QStringList>("pruned");
    // Now is 2012-05-20 15:00; 2 of today, days back to 2012-04-20, months
    // back to 2011-05. The two made last always stay: where the calendar is
    // to decide, they are two of today.
    const QStringList madeToday{u"2012-05-20 10:00"_s, u"2012-05-20 11:00"_s};
    QTest::newRow("today keeps its newest") << QStringList{u"2012-05-20 09:00"_s, u"2012-05-20 13:00"_s,
                                                           u"2012-05-20 11:00"_s}
                                            << QStringList{u"2012-05-20 09:00"_s};
    QTest::newRow("one per earlier day")
        << QStringList{u"2012-05-01 08:00"_s, u"2012-05-19 09:00"_s, u"2012-05-19 17:00"_s} + madeToday
        << QStringList{u"2012-05-19 09:00"_s};
    QTest::newRow("one per month beyond the days")
        << QStringList{u"2012-03-01 10:00"_s, u"2012-03-31 10:00"_s, u"2012-04-02 10:00"_s, u"2012-04-10 10:00"_s}
            + madeToday
        << QStringList{u"2012-04-02 10:00"_s, u"2012-03-01 10:00"_s};
    QTest::newRow("nothing older than the months")
        << QStringList{u"2011-04-30 10:00"_s, u"2011-06-15 10:00"_s} + madeToday << QStringList{u"2011-04-30 10:00"_s};
    QTest::newRow("none") << QStringList{} << QStringList{};
    // The last two were made while the clock ran two years ahead: dated
    // after today, they stay until their day comes.
    QTest::newRow("clock was ahead")
        << QStringList{u"2012-05-18 10:00"_s, u"2012-05-19 10:00"_s, u"2014-05-19 10:00"_s, u"2014-05-20 10:00"_s}
        << QStringList{};
    // Now the clock runs two years ahead: what the calendar lets go goes,
    // but never the two made last, dated two years back.
    QTest::newRow("clock is ahead")
        << QStringList{u"2010-05-17 10:00"_s, u"2010-05-18 10:00"_s, u"2010-05-19 10:00"_s, u"2012-05-20 15:00"_s}
        << QStringList{u"2010-05-17 10:00"_s, u"2010-05-18 10:00"_s};
    // The clock was set back: what is dated after today stays, and so do the
    // newest of today by both the calendar and the order they were made.
    QTest::newRow("clock set back")
        << QStringList{u"2012-05-20 12:00"_s, u"2012-05-20 14:00"_s, u"2012-06-10 09:00"_s, u"2012-06-11 09:00"_s,
                       u"2012-05-20 08:00"_s, u"2012-05-20 09:00"_s, u"2012-05-20 10:00"_s}
        << QStringList{u"2012-05-20 08:00"_s};
}

void AutoBackupTest::pruning()
{
    QFETCH(QStringList, taken);
    QFETCH(QStringList, pruned);
    AutoBackupRules rules;
    rules.keepToday = 2;
    const QList<AutoSnapshot> made = madeInOrder(taken);
    QList<AutoSnapshot> expected;
    for (const AutoSnapshot &s : made) {
        if (pruned.contains(s.moment.toString(u"yyyy-MM-dd HH:mm"_s)))
            expected << s;
    }
    QCOMPARE(sorted(snapshotsToPrune(made, at(u"2012-05-20 15:00"_s), rules)), expected);
}

// A good snapshot is kept and only then are older ones let go; the clerk's
// own backups are never touched.
void AutoBackupTest::snapshotIsCheckedBeforeOldOnesGo()
{
    if (test::testingOnPostgres())
        QSKIP("the standalone file only");
    Snapshots s;
    QVERIFY(takeAutoBackup(s.database.db(), s.folder, s.first, s.rules).ok);
    QVERIFY(QFile::copy(s.folder + u"/自动-20120501-090000-1.bak"_s, s.folder + u"/2012-5-1-0-0.bak"_s));
    const AutoBackupResult second = takeAutoBackup(s.database.db(), s.folder, s.first.addSecs(4 * 3600), s.rules);
    QVERIFY2(second.ok, qPrintable(second.reason));
    QCOMPARE(second.pruned, 1);
    QCOMPARE(autoFiles(s.folder), QStringList{u"自动-20120501-130000-2.bak"_s});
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
    QCOMPARE(autoFiles(s.folder), QStringList{u"自动-20120501-090000-1.bak"_s});
}

// Snapshots one a day at 09:00 from `first`, and three a day from `dense`
// to `last`, made in date order.
QList<AutoSnapshot> dailySnapshots(const QDate &first, const QDate &dense, const QDate &last)
{
    QStringList texts;
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        const QStringList hours = d < dense ? QStringList{u"09:00"_s} : QStringList{u"08:00"_s, u"12:00"_s, u"16:00"_s};
        for (const QString &h : hours)
            texts << d.toString(u"yyyy-MM-dd "_s) + h;
    }
    return madeInOrder(texts);
}

void AutoBackupTest::wrongClock_data()
{
    QTest::addColumn<QList<AutoSnapshot>>("taken");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("left"); // snapshots in the folder afterwards, the new one with them
    QTest::addColumn<QDate>("datedAfterToday");
    const QDate far(2999, 1, 1);
    // 128 days of snapshots up to 2012-05-07; then a start with the date two
    // years ahead, where the calendar keeps none of them.
    QTest::newRow("two years ahead") << dailySnapshots(QDate(2012, 1, 1), far, QDate(2012, 5, 7))
                                     << at(u"2014-05-08 09:00"_s) << 5 << QDate();
    // Three a day up to 2012-05-08; then a start with the date three weeks
    // back. Of the 14 days before that day two of three go; the rest is
    // dated that day or after it.
    QTest::newRow("three weeks back") << dailySnapshots(QDate(2012, 4, 1), QDate(2012, 4, 1), QDate(2012, 5, 8))
                                      << at(u"2012-04-15 09:00"_s) << 38 * 3 + 1 - 28 << QDate(2012, 5, 8);
}

void AutoBackupTest::wrongClock()
{
    QFETCH(QList<AutoSnapshot>, taken);
    QFETCH(QDateTime, now);
    QFETCH(int, left);
    QFETCH(QDate, datedAfterToday);
    if (test::testingOnPostgres())
        QSKIP("the standalone file only");
    Snapshots s;
    placeSnapshots(s.folder, taken);
    const AutoBackupResult result = takeAutoBackup(s.database.db(), s.folder, now, AutoBackupRules());
    QVERIFY2(result.ok, qPrintable(result.reason));
    QCOMPARE(result.datedAfterToday, datedAfterToday);
    const QStringList files = autoFiles(s.folder);
    QCOMPARE(files.size(), left);
    QCOMPARE(result.pruned, taken.size() + 1 - left);
    // The one just taken, numbered after all the others, is there, ...
    const AutoSnapshot made{now, taken.size() + 1};
    QCOMPARE(result.file, QDir(s.folder).filePath(autoBackupName(made)));
    QVERIFY(isUsableBackup(result.file));
    // ... with the four made before it, ...
    for (const QString &name : namesOf(taken.mid(taken.size() - 4)))
        QVERIFY2(files.contains(name), qPrintable(name));
    // ... and every one dated after today.
    for (const AutoSnapshot &t : taken) {
        if (t.moment.date() > now.date())
            QVERIFY2(files.contains(autoBackupName(t)), qPrintable(autoBackupName(t)));
    }
}

// What a snapshot killed half way leaves goes with the next one; nothing
// else in the folder is touched, and nothing there is opened.
void AutoBackupTest::leftoversOfAnEndedSnapshotGo()
{
    if (test::testingOnPostgres())
        QSKIP("the standalone file only");
    Snapshots s;
    QVERIFY(takeAutoBackup(s.database.db(), s.folder, s.first, s.rules).ok);
    const QStringList leftovers{u"自动-20120501-130000-2.bak.part"_s, u"自动-20120501-130000-2.bak.part-journal"_s,
                                u"自动-20120501-090000-1.bak-journal"_s};
    const QStringList others{u"2012-5-1-0-0.bak"_s, u"自动备份说明.txt"_s, u"自动-草稿.bak.part"_s};
    for (const QString &name : leftovers + others) {
        QFile f(s.folder + u'/' + name);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("half") == 4);
    }
    // Special files under such names: one a leftover, one the clerk's.
    const test::Fifo fifoLeftover(s.folder + u"/自动-20120501-120000-3.bak.part"_s);
    const test::Fifo fifoOther(s.folder + u"/管道.bak"_s);
    QVERIFY(fifoLeftover.made() && fifoOther.made());

    const AutoBackupResult next = takeAutoBackup(s.database.db(), s.folder, s.first.addSecs(5 * 3600), s.rules);
    QVERIFY2(next.ok, qPrintable(next.reason));
    QVERIFY(!fifoLeftover.readerCame() && !fifoOther.readerCame());
    const QStringList remaining = QDir(s.folder).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    QStringList expected = others + QStringList{u"管道.bak"_s, u"自动-20120501-140000-2.bak"_s, u".自动备份.lock"_s};
    expected.sort();
    QCOMPARE(remaining, expected);
}

// A snapshot under way in another instance of the program is no leftover:
// this one waits for it (here not at all) rather than removing its file.
void AutoBackupTest::snapshotOfAnotherInstanceIsLeftAlone()
{
    if (test::testingOnPostgres())
        QSKIP("the standalone file only");
    Snapshots s;
    QVERIFY(QDir().mkpath(s.folder));
    const QString theirs = s.folder + u"/自动-20120501-085959-1.bak.part"_s;
    QFile part(theirs);
    QVERIFY(part.open(QIODevice::WriteOnly));
    part.close();
    auto other = std::make_unique<DatabaseLock>();
    QVERIFY(other->takeAlone(s.folder + u"/.自动备份"_s));
    s.rules.busyWaitMs = 0;
    const AutoBackupResult refused = takeAutoBackup(s.database.db(), s.folder, s.first, s.rules);
    QVERIFY(!refused.ok);
    QCOMPARE(refused.reason, u"另一个程序正在备份到同一目录"_s);
    QVERIFY(QFile::exists(theirs));
    QVERIFY(autoFiles(s.folder).isEmpty());
    // That instance ended without finishing: its file is a leftover now.
    other.reset();
    QVERIFY(takeAutoBackup(s.database.db(), s.folder, s.first, s.rules).ok);
    QVERIFY(!QFile::exists(theirs));
    QCOMPARE(autoFiles(s.folder), QStringList{u"自动-20120501-090000-1.bak"_s});
}

void AutoBackupTest::mainWindowBacksUpAtLoginAndSaysWhenItCannot()
{
    Clock::setFixed(QDateTime(QDate(2012, 5, 1), QTime(14, 7, 9)));
    {
        test::Shell s;
        QVERIFY(s.start());
        s.window->waitForAutoBackup();
        QCOMPARE(autoFiles(s.file(u"databak"_s)), QStringList{u"自动-20120501-140709-1.bak"_s});
        QVERIFY(s.window->autoBackupFailure().isEmpty());
        QVERIFY(s.window->findChild<QLabel *>(u"状态条1_备份"_s)->isHidden());
        // Never in the middle of a save: that copy is put off.
        Clock::setFixed(QDateTime(QDate(2012, 5, 1), QTime(18, 7, 9)));
        {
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

// The clock set back three weeks after a snapshot: the status bar says the
// date looks wrong, and both snapshots stay. With the date right again the
// warning goes.
void AutoBackupTest::statusBarSaysWhenTheDateLooksWrong()
{
    Clock::setFixed(QDateTime(QDate(2012, 5, 1), QTime(14, 7, 9)));
    test::Shell s;
    QVERIFY(s.start());
    s.window->waitForAutoBackup();
    auto *notice = s.window->findChild<QLabel *>(u"状态条1_备份"_s);
    QVERIFY(notice->isHidden());

    Clock::setFixed(QDateTime(QDate(2012, 4, 10), QTime(9, 0)));
    s.window->takeAutoBackupNow();
    s.window->waitForAutoBackup();
    QVERIFY(s.window->autoBackupFailure().isEmpty());
    QVERIFY(!notice->isHidden());
    QCOMPARE(notice->text(),
             u" 电脑的日期可能不对：已有 2012-05-01 的自动备份，晚于今天（2012-04-10），请核对电脑的日期和时间 "_s);
    QCOMPARE(autoFiles(s.file(u"databak"_s)),
             (QStringList{u"自动-20120410-090000-2.bak"_s, u"自动-20120501-140709-1.bak"_s}));

    Clock::setFixed(QDateTime(QDate(2012, 5, 2), QTime(9, 0)));
    s.window->takeAutoBackupNow();
    s.window->waitForAutoBackup();
    QVERIFY(notice->isHidden());
    QCOMPARE(autoFiles(s.file(u"databak"_s)).size(), 3);
}

SHOPDESK_TEST(AutoBackupTest)
#include "autobackup_test.moc"
