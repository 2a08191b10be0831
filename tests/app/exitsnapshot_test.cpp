#include "testregistry.h"
#include "shellfixture.h"

#include "common/clock.h"
#include "db/databaselock.h"
#include "db/sqlshapes.h"
#include "users/session.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {

QStringList snapshots(const test::Shell &s)
{
    return QDir(s.file(u"databak"_s)).entryList({u"自动-*.bak"_s}, QDir::Files, QDir::Name);
}

// Everything in databak/ that is neither a finished copy nor the folder's
// own lock and mark: what a copy would leave half made or beside itself.
QStringList sideFiles(const test::Shell &s)
{
    QStringList out = QDir(s.file(u"databak"_s)).entryList(QDir::Files | QDir::Hidden | QDir::System);
    out.removeIf([](const QString &f) { return f.endsWith(u".bak"_s) || f.startsWith(u".自动备份"_s); });
    return out;
}

bool addUnit(test::Shell &s, const QString &name)
{
    return test::write(s.session().db, Sql::insert(u"单位"_s, {{u"单位名称"_s, name}}));
}

int unitsIn(const QString &file)
{
    DbConnection db;
    return db.openSqlite(file) ? db.scalar(u"select count(*) from 单位"_s).toInt() : -1;
}

// The folder held as another instance holds it while it copies: a snapshot
// started now waits, as a long copy of a large shop would.
struct BusyFolder {
    DatabaseLock lock;
    explicit BusyFolder(const test::Shell &s)
    {
        QDir().mkpath(s.file(u"databak"_s));
        if (!lock.takeAlone(s.file(u"databak/.自动备份"_s)))
            qFatal("cannot hold the snapshot folder");
    }
};

QWidget *exitProgress()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == u"窗口_退出备份"_s && w->isVisible())
            return w;
    }
    return nullptr;
}

} // namespace

class ExitSnapshotTest : public QObject {
    Q_OBJECT
private slots:
    void init() { Clock::setFixed(QDateTime(QDate(2012, 5, 1), QTime(14, 7, 9))); }
    void cleanup() { Clock::setFixed({}); }
    void unchangedDatabaseIsNotCopiedAgain();
    void leavingWithoutBackupAbandonsTheSnapshot();
    void exitSnapshotWaitsWithTheWindowLive_data();
    void exitSnapshotWaitsWithTheWindowLive();
    void refusedLoginEndsWithoutSnapshot();
};

// Login, exit and the next login copy the file once while nothing changes;
// a change is copied at the exit that follows it.
void ExitSnapshotTest::unchangedDatabaseIsNotCopiedAgain()
{
    if (test::testingOnPostgres())
        QSKIP("snapshots are of the standalone file");
    test::Shell s;
    QVERIFY(s.start());
    s.window->waitForAutoBackup();
    const QStringList first = snapshots(s);
    QCOMPARE(first.size(), 1);
    QVERIFY(s.window->close()); // the exit window's close box: a normal exit
    QCOMPARE(s.endCodes, QList<int>{0});
    QCOMPARE(snapshots(s), first);

    s.create();
    QVERIFY(s.start());
    s.window->waitForAutoBackup();
    QCOMPARE(snapshots(s), first);
    QVERIFY(addUnit(s, u"箱"_s));
    const int units = s.session().db.scalar(u"select count(*) from 单位"_s).toInt();
    QVERIFY(s.window->close());
    const QStringList after = snapshots(s);
    QCOMPARE(after.size(), 2);
    QCOMPARE(unitsIn(s.file(u"databak/"_s + after.constLast())), units);
    QCOMPARE(sideFiles(s), QStringList{});
}

// 不备份退出 ends at once while a snapshot runs; the snapshot is let go and
// leaves nothing behind.
void ExitSnapshotTest::leavingWithoutBackupAbandonsTheSnapshot()
{
    if (test::testingOnPostgres())
        QSKIP("snapshots are of the standalone file");
    test::Shell s;
    auto busy = std::make_unique<BusyFolder>(s);
    QVERIFY(s.start());
    s.clickNext(u"按钮_不备份推出"_s);
    s.window->triggerToolbar(8);
    QCOMPARE(s.endCodes, QList<int>{0});
    QVERIFY(s.window->snapshotAbandoned());
    QVERIFY(!s.session().db.isOpen());
    busy.reset();
    s.window.reset(); // the worker ends
    QCOMPARE(snapshots(s), QStringList{});
    QCOMPARE(sideFiles(s), QStringList{});
}

void ExitSnapshotTest::exitSnapshotWaitsWithTheWindowLive_data()
{
    QTest::addColumn<bool>("leave");
    QTest::newRow("waits for it") << false;
    QTest::newRow("不备份退出 meanwhile") << true;
}

// A snapshot that must run at exit shows its progress; the event loop turns
// throughout, and the clerk may still leave without it.
void ExitSnapshotTest::exitSnapshotWaitsWithTheWindowLive()
{
    QFETCH(bool, leave);
    if (test::testingOnPostgres())
        QSKIP("snapshots are of the standalone file");
    test::Shell s;
    auto busy = std::make_unique<BusyFolder>(s);
    QVERIFY(s.start());
    QVERIFY(addUnit(s, u"箱"_s));
    const int units = s.session().db.scalar(u"select count(*) from 单位"_s).toInt();
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(10);
    bool shown = false;
    std::function<void()> look = [&] {
        QWidget *progress = exitProgress();
        if (!progress) {
            QTimer::singleShot(20, look);
            return;
        }
        shown = true;
        if (leave)
            progress->findChild<QPushButton *>(u"按钮_不备份推出"_s)->click();
        else
            busy.reset();
    };
    QTimer::singleShot(0, look);
    QVERIFY(s.window->close());
    QVERIFY(shown);
    QVERIFY(ticks > 0);
    QCOMPARE(s.endCodes, QList<int>{0});
    QCOMPARE(s.window->snapshotAbandoned(), leave);
    busy.reset();
    s.window.reset();
    QCOMPARE(sideFiles(s), QStringList{});
    const QStringList taken = snapshots(s);
    if (leave) {
        QCOMPARE(taken, QStringList{});
    } else {
        QVERIFY(!taken.isEmpty());
        QCOMPARE(unitsIn(s.file(u"databak/"_s + taken.constLast())), units);
    }
}

void ExitSnapshotTest::refusedLoginEndsWithoutSnapshot()
{
    test::Shell s;
    QVERIFY(s.onTestServer());
    s.loginPassword = u"不对"_s;
    QVERIFY(!s.start());
    QCOMPARE(s.endCodes, QList<int>{0});
    QVERIFY(!s.session().db.isOpen());
    QCOMPARE(snapshots(s), QStringList{});
}

SHOPDESK_TEST(ExitSnapshotTest)
#include "exitsnapshot_test.moc"
