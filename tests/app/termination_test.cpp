/*
 * Checks that a termination signal ends the program in an orderly way. Two tests raise the signal
 * inside the test process against a Shell window, where a TerminationSignals object passes it on
 * to endOnSignal and the resulting exit code lands in endCodes. The third starts the real program
 * as a child process and judges it by its exit status, its log and its database file. In the
 * in-process tests the signal object must exist before raise is called, since the default action
 * of these signals would end the test run itself.
 */
#include "testregistry.h"
#include "shellfixture.h"

#include "app/terminationsignals.h"
#include "common/programlog.h"
#include "db/sqlshapes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <csignal>

using namespace shopdesk;
using namespace Qt::StringLiterals;

// A logout or shutdown sends SIGTERM (a closed terminal SIGHUP): the program
// ends as a normal exit would, nothing of the day lost.
class TerminationTest : public QObject {
    Q_OBJECT
private slots:
    void signalEndsAsANormalExit_data();
    void signalEndsAsANormalExit();
    void saveUnderWayEndsFirst();
    void programAtItsLoginWindow();
};

namespace {

// Names of the automatic backups in the run directory, without their folder.
QStringList snapshots(const test::Shell &s)
{
    return QDir(s.file(u"databak"_s)).entryList({u"自动-*.bak"_s}, QDir::Files);
}

} // namespace

void TerminationTest::signalEndsAsANormalExit_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TerminationTest::signalEndsAsANormalExit()
{
    QFETCH(int, signal);
    test::Shell s;
    QVERIFY(s.start());
    // The login's snapshot must be finished first, so that the row written next can only reach a
    // later one.
    s.window->waitForAutoBackup();
    // Written after the login's snapshot.
    QVERIFY(test::write(s.session().db, Sql::insert(u"开支"_s, {{u"名称"_s, u"房租"_s}, {u"金额"_s, u"3000"_s}})));
    TerminationSignals termination;
    QStringList received;
    connect(&termination, &TerminationSignals::received, s.window.get(), [&](const QString &name) {
        received << name;
        s.window->endOnSignal(std::chrono::seconds(20));
    });
    QVERIFY(::raise(signal) == 0);
    // The retrying compare keeps the event loop running, which the queued work of the ending
    // needs; the list also shows that the window ended just once, with code 0.
    QTRY_COMPARE(s.endCodes, QList<int>{0});
    QCOMPARE(received, QStringList{signal == SIGHUP ? u"SIGHUP"_s : u"SIGTERM"_s});
    QVERIFY(!s.session().db.isOpen());
    QVERIFY(!s.window->snapshotAbandoned());
    // The exit's snapshot holds the day, and no question was asked.
    QStringList taken = snapshots(s);
    QVERIFY(!taken.isEmpty());
    // The time stamp in the names makes text order the order in time, so the last name is the
    // newest snapshot.
    taken.sort();
    DbConnection snapshot;
    QVERIFY(snapshot.openSqlite(s.file(u"databak/"_s + taken.constLast())));
    QCOMPARE(snapshot.scalar(u"select 名称 from 开支"_s).toString(), u"房租"_s);
    QVERIFY(s.rec.entries.isEmpty());
}

void TerminationTest::saveUnderWayEndsFirst()
{
    test::Shell s;
    QVERIFY(s.start());
    DbConnection &db = s.session().db;
    TerminationSignals termination;
    connect(&termination, &TerminationSignals::received, s.window.get(),
            [&] { s.window->endOnSignal(std::chrono::seconds(20)); });
    {
        // A save showing its progress while the signal comes.
        Transaction tx(db, Tx::Write);
        QVERIFY(tx.started());
        QVERIFY(db.execute(Sql::insert(u"开支"_s, {{u"名称"_s, u"房租"_s}, {u"金额"_s, u"3000"_s}})));
        QVERIFY(::raise(SIGTERM) == 0);
        // Runs the event loop with the transaction still open, giving the signal time to arrive;
        // endCodes staying empty shows that the end waits for the save.
        QTest::qWait(200);
        QVERIFY(s.endCodes.isEmpty());
        QVERIFY(tx.commit());
    }
    QTRY_COMPARE(s.endCodes, QList<int>{0});
    // A fresh connection reads the file itself, so the row is found only if the commit reached it.
    DbConnection check;
    QVERIFY(check.openSqlite(s.session().databasePath()));
    QCOMPARE(check.scalar(u"select 名称 from 开支"_s).toString(), u"房租"_s);
}

void TerminationTest::programAtItsLoginWindow()
{
    test::TempRunDir home;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    // Both folders lie in the temporary directory, which keeps the child off the user's own data
    // and log.
    environment.insert(u"XDG_DATA_HOME"_s, home.file(u"data"_s));
    environment.insert(u"XDG_STATE_HOME"_s, home.file(u"state"_s));
    program.setProcessEnvironment(environment);
    program.start(QCoreApplication::applicationDirPath() + u"/shopdesk"_s);
    QVERIFY(program.waitForStarted());
    const QString log = home.file(u"state/shopdesk/shopdesk.log"_s);
    const QString database = home.file(u"data/shopdesk/data/data.db"_s);
    // Gives an empty text while the log does not exist yet, so the wait below simply tries again.
    const auto logText = [&] {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    // Up to its login window: the database made, the login snapshot taken.
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(u" info start: shopdesk "_s) && QFile::exists(database), 30000);
    QTest::qWait(500);
    program.terminate(); // SIGTERM
    QVERIFY(program.waitForFinished(15000));
    // A process killed by the signal's default action would report CrashExit here.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QString text = logText();
    QVERIFY2(text.contains(u" info SIGTERM: ending as at a normal exit\n"_s), qPrintable(text));
    QVERIFY2(text.contains(u" info end: exit code 0\n"_s), qPrintable(text));
    DbConnection check;
    QVERIFY(check.openSqlite(database));
    QCOMPARE(check.scalar(u"pragma integrity_check"_s).toString(), u"ok"_s);
    QCOMPARE(check.scalar(u"select count(*) from User1"_s).toInt(), 2);
}

SHOPDESK_TEST(TerminationTest)
#include "termination_test.moc"
