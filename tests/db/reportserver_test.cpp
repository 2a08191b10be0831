/*
 * Starts a real PostgreSQL primary and hot standby and checks where a workstation reads its
 * reports. The pair is built once before the first case and shared by the others, while each data
 * row writes its own settings file and opens a new Session from it. Which server a connection
 * reached is asked of the server itself, and pausing the replay makes the standby's figures differ
 * from the primary's for a while. Since the pair is shared, a case has to hand the standby back
 * running, replaying and accepting connections.
 */
#include "testregistry.h"
#include "testsupport.h"

#include "common/datetext.h"
#include "config/settings.h"
#include "db/dbconnection.h"
#include "db/serverconnection.h"
#include "finance/businessfigures.h"
#include "finance/expenses.h"
#include "startup/startup.h"
#include "users/session.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <memory>
#include <unistd.h>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {

const QString bin = u"/usr/lib/postgresql/15/bin/"_s;

// A primary and its hot standby (pg_basebackup -R) on loopback in a folder
// of their own, holding the database "shop".
class StandbyPair {
public:
    StandbyPair();
    ~StandbyPair();
    StandbyPair(const StandbyPair &) = delete;
    StandbyPair &operator=(const StandbyPair &) = delete;
    bool started() const { return started_; }
    QString failure() const { return failure_; }
    // Gives 0 as long as no ports were found, since value() falls back to a default.
    int primaryPort() const { return ports_.value(0); }
    int standbyPort() const { return ports_.value(1); }
    // Fast mode ends open sessions instead of waiting for them; a workstation still holds its
    // report connection there when a case stops the standby.
    bool stopStandby() { return pgCtl(u"standby"_s, {u"-m"_s, u"fast"_s, u"stop"_s}); }
    bool startStandby() { return start(u"standby"_s, standbyPort()); }
    // The standby refuses the workstations (but still replicates), as one
    // whose pg_hba.conf was never given their line.
    bool refuseOnStandby(bool refuse);
    // Whether, within the wait, the standby has replayed all the primary wrote.
    bool caughtUp(int seconds);
    // The standby stops replaying what it receives (a standby behind), or
    // goes on; true once it has.
    bool pauseReplay(bool pause);
    // One server alone, database shop.
    ServerSettings server(int port) const;

private:
    bool run(const QString &program, const QStringList &arguments);
    bool pgCtl(const QString &node, const QStringList &arguments);
    bool start(const QString &node, int port);
    QString path(const QString &name) const { return dir_.filePath(name); }

    // Removed after the destructor's body has run, by which time the servers using the folder have
    // been told to stop.
    QTemporaryDir dir_;
    QList<int> ports_; // primary, standby
    bool started_ = false;
    // The reason for the last failed step. caughtUp() does not set it.
    QString failure_;
};

// Gives up at the first step that fails and leaves started_ false with the reason in failure_, so
// the caller has to ask started() before using the pair. The order is fixed: the standby is a copy
// taken from the running primary.
StandbyPair::StandbyPair()
{
    ports_ = test::freeLoopbackPorts(2);
    if (ports_.isEmpty()) {
        failure_ = u"no free loopback port"_s;
        return;
    }
    // Under root the temporary folder belongs to root, but the servers run as postgres and have to
    // write in it.
    if (::geteuid() == 0 && QProcess::execute(u"chown"_s, {u"postgres:"_s, dir_.path()}) != 0) {
        failure_ = u"cannot give the folder to user postgres"_s;
        return;
    }
    if (!run(bin + u"initdb"_s, {u"-D"_s, path(u"primary"_s), u"-A"_s, u"trust"_s, u"-U"_s, u"postgres"_s, u"-E"_s,
                                 u"UTF8"_s, u"--locale=C.UTF-8"_s})
        || !start(u"primary"_s, primaryPort()))
        return;
    DbConnection admin;
    // The database shop does not exist yet, so the first connection goes to the postgres database
    // that initdb creates. PostgreSQL refuses "create database" inside a transaction block.
    ServerSettings postgres = server(primaryPort());
    postgres.database = u"postgres"_s;
    if (!openServer(admin, postgres) || !admin.runMaintenance(u"create database shop"_s)) {
        failure_ = admin.errorText();
        return;
    }
    admin.close();
    // -R leaves standby.signal and the primary's address in the copy.
    if (!run(bin + u"pg_basebackup"_s, {u"-h"_s, u"127.0.0.1"_s, u"-p"_s, QString::number(primaryPort()), u"-U"_s,
                                        u"postgres"_s, u"-D"_s, path(u"standby"_s), u"-R"_s, u"-X"_s, u"stream"_s,
                                        u"-c"_s, u"fast"_s})
        || !startStandby())
        return;
    started_ = true;
}

StandbyPair::~StandbyPair()
{
    // The pair may be half built, so a node without a postmaster.pid, one that is not running, is
    // passed over. An immediate stop skips the orderly shutdown, which costs nothing as the data
    // is deleted next.
    for (const QString &node : {u"standby"_s, u"primary"_s}) {
        if (QFile::exists(path(node + u"/postmaster.pid"_s)))
            pgCtl(node, {u"-m"_s, u"immediate"_s, u"stop"_s});
    }
}

bool StandbyPair::run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    // Error output is read together with normal output, so failure_ carries the program's own
    // message.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The server refuses to run as root and wants its files to be its own.
    if (::geteuid() == 0)
        p.start(u"runuser"_s, QStringList{u"-u"_s, u"postgres"_s, u"--"_s, program} + arguments);
    else
        p.start(program, arguments);
    // waitForFinished() is also false when the program did not start or is still running after two
    // minutes, hence the kill before its output is collected.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished(5000);
        failure_ = QFileInfo(program).fileName() + u": "_s + QString::fromLocal8Bit(p.readAll()).trimmed();
        return false;
    }
    return true;
}

bool StandbyPair::pgCtl(const QString &node, const QStringList &arguments)
{
    // pg_ctl waits up to 60 seconds for the server to come up or go down. That is below the 120
    // seconds run() allows, so pg_ctl itself reports a server that hangs.
    return run(bin + u"pg_ctl"_s, QStringList{u"-D"_s, path(node), u"-w"_s, u"-t"_s, u"60"_s} + arguments);
}

bool StandbyPair::start(const QString &node, int port)
{
    // The socket goes into the pair's own folder, so the server needs no right to the system's
    // socket directory. Switching fsync off gives up durability after a crash, which throwaway
    // data does not need.
    const QString options = u"-p %1 -c listen_addresses=127.0.0.1 -k %2 -c fsync=off"_s.arg(port).arg(dir_.path());
    return pgCtl(node, {u"-l"_s, path(node + u".log"_s), u"-o"_s, options, u"start"_s});
}

bool StandbyPair::refuseOnStandby(bool refuse)
{
    QFile hba(path(u"standby/pg_hba.conf"_s));
    if (!hba.open(QIODevice::ReadOnly)) {
        failure_ = hba.errorString();
        return false;
    }
    // The first matching line of pg_hba.conf decides, so the refusal goes on top. An old copy is
    // taken out first, so asking twice leaves a single line. Replication goes on because the
    // standby itself connects out to the primary, whose file stays as it is.
    const QByteArray refusal = "host shop all 127.0.0.1/32 reject\n";
    QByteArray text = hba.readAll();
    hba.close();
    text.replace(refusal, "");
    if (refuse)
        text.prepend(refusal);
    if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate) || hba.write(text) != text.size()) {
        failure_ = hba.errorString();
        return false;
    }
    // Closed before the reload, so the server reads the complete text. The new rules apply to
    // connections made from then on, not to open ones.
    hba.close();
    return pgCtl(u"standby"_s, {u"reload"_s});
}

// Waits for what the primary had written at the time of the call; later writes are not covered.
// With the replay paused and records outstanding it can only run out of time, so resume first.
bool StandbyPair::caughtUp(int seconds)
{
    DbConnection primary;
    DbConnection standby;
    if (!openServer(primary, server(primaryPort())) || !openServer(standby, server(standbyPort())))
        return false;
    const QString written = primary.scalar(u"select pg_current_wal_lsn()::text"_s).toString();
    const QDeadlineTimer deadline(seconds * 1000);
    while (!deadline.hasExpired()) {
        // The position travels as text and is cast back to pg_lsn, so the server compares
        // positions and not strings. A null position reads as false and the loop goes on.
        if (standby.scalar(u"select pg_last_wal_replay_lsn() >= ?::pg_lsn"_s, {written}).toBool())
            return true;
        QThread::msleep(50);
    }
    return false;
}

bool StandbyPair::pauseReplay(bool pause)
{
    DbConnection standby;
    // Neither function returns anything of use; a valid result merely shows that the statement
    // ran.
    if (!openServer(standby, server(standbyPort()))
        || !standby.scalar(pause ? u"select pg_wal_replay_pause()"_s : u"select pg_wal_replay_resume()"_s).isValid()) {
        failure_ = standby.errorText();
        return false;
    }
    const QString state = pause ? u"paused"_s : u"not paused"_s;
    // A pause is first only requested and takes effect a little later, so the state is polled
    // until it reads "paused". Going on without that, a save could still reach the standby and
    // spoil the comparison.
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        if (standby.scalar(u"select pg_get_wal_replay_pause_state()"_s).toString() == state)
            return true;
        QThread::msleep(20);
    }
    failure_ = u"the standby's replay is not "_s + state;
    return false;
}

ServerSettings StandbyPair::server(int port) const
{
    ServerSettings s;
    s.driver = u"postgresql"_s;
    s.host = u"127.0.0.1"_s;
    s.port = QString::number(port);
    s.database = u"shop"_s;
    s.user = u"postgres"_s;
    s.sslMode = u"disable"_s;
    return s;
}

// True on a standby and false on a primary, which tells the two apart although they share one
// address. A query that fails also reads as false.
bool inRecovery(DbConnection &db) { return db.scalar(u"select pg_is_in_recovery()"_s).toBool(); }

const QDate day(2012, 5, 20);

// An income of the day's book, saved as the expense page saves it.
bool bookIncome(DbConnection &db, const QString &amount)
{
    Expense income;
    income.date = dateText(day);
    income.name = u"回收"_s;
    income.kind = incomeKind;
    income.amount = MoneyText::read(amount);
    return addExpense(db, income);
}

// Gives default values when the figures cannot be computed; a case that needs the reason calls
// computeDayFigures() itself.
FigureValues figuresOf(DbConnection &db)
{
    const std::optional<DayFigures> figures = computeDayFigures(db, day);
    return figures ? figures->values : FigureValues{};
}

} // namespace

// A workstation whose version.ini asks for reports on the standby reads the
// day's figures on a connection of its own there, and saves on the primary;
// without the setting, or when the standby cannot serve, everything is on
// the primary as before.
class ReportServerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    // Stops both servers. When initTestCase() skipped, there is no pair and this does nothing.
    void cleanupTestCase() { pair_.reset(); }
    void reportsReadWhereTheSettingSays_data();
    void reportsReadWhereTheSettingSays();
    void reportsFallBackToThePrimary_data();
    void reportsFallBackToThePrimary();

private:
    // A workstation's run directory in network mode on the pair.
    void writeSettings(const test::TempRunDir &dir, const QString &hosts, const QString &ports,
                       const QString &reportServer);

    std::unique_ptr<StandbyPair> pair_;
};

void ReportServerTest::initTestCase()
{
    if (!test::testingOnPostgres())
        QSKIP("a PostgreSQL case");
    for (const char *program : {"initdb", "pg_basebackup", "pg_ctl"}) {
        if (!QFile::exists(bin + QLatin1String(program)))
            SHOPDESK_SKIP_MISSING(u"%1 is not installed in %2"_s.arg(QLatin1String(program), bin));
    }
    pair_ = std::make_unique<StandbyPair>();
    QVERIFY2(pair_->started(), qPrintable(pair_->failure()));
}

// QtTest calls this after each data row, passed or failed. Resuming a standby that is already
// replaying changes nothing, so there is no need to know whether the row had paused it.
void ReportServerTest::cleanup()
{
    // A failed case leaves no standby behind for the next.
    if (pair_ && pair_->started())
        pair_->pauseReplay(false);
}

void ReportServerTest::writeSettings(const test::TempRunDir &dir, const QString &hosts, const QString &ports,
                                     const QString &reportServer)
{
    // The default file is written first, so settings not named below keep their defaults.
    Settings s(dir.path());
    QVERIFY(s.writeDefaultFile());
    QVERIFY(s.write(u"系统配置"_s, {{u"Server"_s, u"2"_s},
                                 {u"Driver"_s, u"postgresql"_s},
                                 {u"ServerName"_s, hosts},
                                 {u"Port"_s, ports},
                                 {u"DataBaseName"_s, u"shop"_s},
                                 {u"User"_s, u"postgres"_s},
                                 {u"SslMode"_s, u"disable"_s},
                                 {u"ReportServer"_s, reportServer}}));
}

void ReportServerTest::reportsReadWhereTheSettingSays_data()
{
    QTest::addColumn<bool>("bothHosts");
    QTest::addColumn<QString>("reportServer");
    QTest::addColumn<bool>("onStandby");
    QTest::newRow("standby") << true << u"standby"_s << true;
    // A leading space and a capital letter must not keep the setting from being understood.
    QTest::newRow("written in capitals") << true << u" Standby"_s << true;
    QTest::newRow("no setting") << true << QString() << false;
    // With a single host there is no standby to go to, so the setting has no effect.
    QTest::newRow("one host") << false << u"standby"_s << false;
    QTest::newRow("unknown value") << true << u"replica"_s << false;
}

void ReportServerTest::reportsReadWhereTheSettingSays()
{
    QFETCH(bool, bothHosts);
    QFETCH(QString, reportServer);
    QFETCH(bool, onStandby);
    const QString both = u"%1,%2"_s.arg(pair_->primaryPort()).arg(pair_->standbyPort());
    test::TempRunDir dir;
    writeSettings(dir, bothHosts ? u"127.0.0.1,127.0.0.1"_s : u"127.0.0.1"_s,
                  bothHosts ? both : QString::number(pair_->primaryPort()), reportServer);
    // Announced before the session opens, since that is when the warning comes. QtTest also fails
    // the case if the message does not appear.
    if (reportServer == u"replica"_s)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"ReportServer=replica is not known"_s));
    Session session(dir.path());
    StartupFailure failure;
    QVERIFY2(openShopDatabase(session, &failure), qPrintable(failure.text));

    // Without a connection of its own for reports, reports() is session.db itself, so comparing
    // the addresses shows whether a second one was opened.
    QCOMPARE(&session.reports() != &session.db, onStandby);
    QCOMPARE(inRecovery(session.reports()), onStandby);
    QVERIFY(!inRecovery(session.db));

    // The save goes to the primary; a standby behind does not show it yet,
    // and once it has caught up its figures are the primary's.
    DbConnection primary;
    // A separate connection sees only committed data, so finding the income here proves that the
    // save went through on the primary.
    QVERIFY2(openServer(primary, pair_->server(pair_->primaryPort())), qPrintable(primary.errorText()));
    // Earlier data rows have left their incomes in the shared database, so the 10 is checked as an
    // increase and not as a total.
    const Money before = figuresOf(primary)[FigureIncome];
    // Paused before the save; otherwise the standby might replay it before the figures are read.
    QVERIFY2(pair_->pauseReplay(true), qPrintable(pair_->failure()));
    QVERIFY2(bookIncome(session.db, u"10"_s), qPrintable(session.db.errorText()));
    const FigureValues onPrimary = figuresOf(primary);
    QCOMPARE(onPrimary[FigureIncome], before + Money::read(u"10"));
    QCOMPARE(figuresOf(session.reports())[FigureIncome], onStandby ? before : onPrimary[FigureIncome]);
    QVERIFY2(pair_->pauseReplay(false), qPrintable(pair_->failure()));
    // The replay has to be resumed before this wait, and the figures may be compared only after
    // it.
    QVERIFY(pair_->caughtUp(30));
    QCOMPARE(figuresOf(session.reports()), onPrimary);
    QCOMPARE(figuresOf(session.db), onPrimary);
    // A write on the report connection's server would be refused there.
    Transaction write(session.reports(), Tx::Write);
    // On the standby either the start or the insert may be what is refused, and && covers both. On
    // the primary both must succeed; the income of 1 is not committed here.
    QCOMPARE(write.started() && bookIncome(session.reports(), u"1"_s), !onStandby);
}

void ReportServerTest::reportsFallBackToThePrimary_data()
{
    QTest::addColumn<QString>("when");
    QTest::newRow("standby stopped before the start") << u"before"_s;
    QTest::newRow("standby stopped while reading") << u"while"_s;
    QTest::newRow("standby refuses the workstation") << u"refused"_s;
}

void ReportServerTest::reportsFallBackToThePrimary()
{
    QFETCH(QString, when);
    test::TempRunDir dir;
    writeSettings(dir, u"127.0.0.1,127.0.0.1"_s, u"%1,%2"_s.arg(pair_->primaryPort()).arg(pair_->standbyPort()),
                  u"standby"_s);
    if (when == u"before"_s)
        QVERIFY2(pair_->stopStandby(), qPrintable(pair_->failure()));
    if (when == u"refused"_s) {
        // Refused before the session opens, as the new rule does not affect a connection already
        // made.
        QVERIFY2(pair_->refuseOnStandby(true), qPrintable(pair_->failure()));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"^report connection not opened, reports read on the primary"_s));
    }
    Session session(dir.path());
    StartupFailure failure;
    QVERIFY2(openShopDatabase(session, &failure), qPrintable(failure.text));
    if (when == u"while"_s) {
        // Shows that the reports really were on the standby before it is stopped under the open
        // connection.
        QVERIFY(inRecovery(session.reports()));
        QVERIFY2(pair_->stopStandby(), qPrintable(pair_->failure()));
    }

    // The day's figures still come, from the primary, with the latest save.
    const Money before = figuresOf(session.db)[FigureIncome];
    QVERIFY2(bookIncome(session.db, u"10"_s), qPrintable(session.db.errorText()));
    // Called directly and not through figuresOf(), so a failed read is reported with its error and
    // not taken for a day of default figures.
    const std::optional<DayFigures> figures = computeDayFigures(session.reports(), day);
    QVERIFY2(figures, qPrintable(session.reports().errorText()));
    QCOMPARE(figures->values[FigureIncome], before + Money::read(u"10"));
    QVERIFY(!inRecovery(session.reports()));
    // A standby that refuses the workstation leaves no report connection, so reports() is
    // session.db itself. With the standby stopped, the report connection remains a separate one,
    // but by now it leads to the primary.
    QCOMPARE(&session.reports() == &session.db, when == u"refused"_s);

    // The standby serves the next test again.
    if (when == u"refused"_s)
        QVERIFY2(pair_->refuseOnStandby(false), qPrintable(pair_->failure()));
    else
        QVERIFY2(pair_->startStandby(), qPrintable(pair_->failure()));
    // The income was booked while the standby may have been down, so the next data row waits until
    // both servers agree again.
    QVERIFY(pair_->caughtUp(30));
}

SHOPDESK_TEST(ReportServerTest)
#include "reportserver_test.moc"
