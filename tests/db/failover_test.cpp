#include "testregistry.h"
#include "testsupport.h"

#include "common/clock.h"
#include "config/settings.h"
#include "db/dbconnection.h"
#include "db/numbering.h"
#include "db/schema.h"
#include "db/serverconnection.h"
#include "db/sqlshapes.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <memory>
#include <unistd.h>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {

// A pg_auto_failover formation on loopback in a folder of its own: a
// monitor and two nodes, each run by its pg_autoctl keeper.
class Formation {
public:
    Formation();
    ~Formation();
    Formation(const Formation &) = delete;
    Formation &operator=(const Formation &) = delete;
    bool started() const { return started_; }
    QString failure() const { return failure_; }
    // Both nodes' addresses, the workstation's settings.
    ServerSettings settings() const;
    int port(int node) const { return ports_.at(node); }
    // Whether, within the wait, the monitor has that node (1 or 2) as the
    // primary, with a secondary beside it when asked.
    bool primaryIs(int node, bool withSecondary, int seconds);
    bool performFailover();
    // The node's keeper and server stop at once (its server without a
    // shutdown), as when its machine fails.
    bool killNode(int node);

private:
    bool run(const QStringList &arguments, int seconds = 60);
    void keep(const QString &pgdata);
    bool initdb(const QString &pgdata);
    bool quickenMonitor();
    ServerSettings monitor() const;
    QString path(const QString &name) const { return dir_.filePath(name); }
    QString monitorUri() const
    {
        return u"postgres://autoctl_node@127.0.0.1:%1/pg_auto_failover?sslmode=disable"_s.arg(ports_.at(0));
    }

    QTemporaryDir dir_;
    QString bin_ = u"/usr/lib/postgresql/15/bin/"_s;
    QList<int> ports_; // monitor, node 1, node 2
    std::vector<std::unique_ptr<QProcess>> keepers_;
    QStringList pgdatas_;
    bool started_ = false;
    QString failure_;
};

Formation::Formation()
{
    for (int i = 0; i < 3; ++i) {
        int port = test::freeLoopbackPort();
        while (port != 0 && ports_.contains(port))
            port = test::freeLoopbackPort();
        ports_ << port;
    }
    if (ports_.contains(0)) {
        failure_ = u"no free loopback port"_s;
        return;
    }
    if (::geteuid() == 0 && QProcess::execute(u"chown"_s, {u"postgres:"_s, dir_.path()}) != 0) {
        failure_ = u"cannot give the folder to user postgres"_s;
        return;
    }
    // The monitor and the first node are initialised here, so that their
    // sockets live in this folder and not in the system's.
    const QStringList common{u"--auth"_s, u"trust"_s, u"--no-ssl"_s, u"--hostname"_s, u"127.0.0.1"_s,
                             u"--pgctl"_s, bin_ + u"pg_ctl"_s};
    if (!initdb(path(u"monitor"_s))
        || !run(QStringList{u"create"_s, u"monitor"_s, u"--pgdata"_s, path(u"monitor"_s), u"--pgport"_s,
                            QString::number(ports_.at(0))}
                + common))
        return;
    keep(path(u"monitor"_s));
    if (!quickenMonitor())
        return;
    for (int node = 1; node <= 2; ++node) {
        const QString pgdata = path(u"node%1"_s.arg(node));
        // The second node is copied from the first by pg_basebackup.
        if (node == 1 && !initdb(pgdata))
            return;
        if (!run(QStringList{u"create"_s, u"postgres"_s, u"--pgdata"_s, pgdata, u"--pgport"_s,
                             QString::number(ports_.at(node)), u"--monitor"_s, monitorUri(), u"--dbname"_s,
                             u"shop"_s, u"--name"_s, u"node%1"_s.arg(node)}
                 + common))
            return;
        keep(pgdata);
    }
    started_ = primaryIs(1, true, 30);
    if (!started_ && failure_.isEmpty())
        failure_ = u"the formation did not settle"_s;
}

Formation::~Formation()
{
    for (auto it = pgdatas_.crbegin(); it != pgdatas_.crend(); ++it)
        run({u"stop"_s, u"--pgdata"_s, *it, u"--fast"_s}, 10);
    for (const auto &keeper : keepers_) {
        if (!keeper->waitForFinished(10000)) {
            keeper->kill();
            keeper->waitForFinished(5000);
        }
    }
}

bool Formation::initdb(const QString &pgdata)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList initdb{bin_ + u"initdb"_s, u"-D"_s, pgdata, u"-A"_s, u"trust"_s, u"-U"_s, u"postgres"_s,
                             u"-E"_s, u"UTF8"_s, u"--locale=C.UTF-8"_s};
    if (::geteuid() == 0)
        p.start(u"runuser"_s, QStringList{u"-u"_s, u"postgres"_s, u"--"_s} + initdb);
    else
        p.start(initdb.first(), initdb.mid(1));
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        failure_ = u"initdb: "_s + QString::fromLocal8Bit(p.readAll());
        return false;
    }
    QFile conf(pgdata + u"/postgresql.conf"_s);
    if (!conf.open(QIODevice::Append)) {
        failure_ = conf.errorString();
        return false;
    }
    conf.write(u"unix_socket_directories = '%1'\nfsync = off\n"_s.arg(dir_.path()).toUtf8());
    return true;
}

// pg_autoctl keeps its state under the XDG folders: this formation's own.
QProcess *startAutoctl(const QString &folder, const QStringList &arguments)
{
    auto *p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_CONFIG_HOME"_s, folder + u"/config"_s);
    env.insert(u"XDG_DATA_HOME"_s, folder + u"/share"_s);
    env.insert(u"XDG_RUNTIME_DIR"_s, folder + u"/run"_s);
    env.insert(u"PGHOST"_s, folder);
    p->setProcessEnvironment(env);
    p->setWorkingDirectory(folder);
    p->setProcessChannelMode(QProcess::MergedChannels);
    if (::geteuid() == 0)
        p->start(u"runuser"_s, QStringList{u"-u"_s, u"postgres"_s, u"--"_s, u"pg_autoctl"_s} + arguments);
    else
        p->start(u"pg_autoctl"_s, arguments);
    return p;
}

bool Formation::run(const QStringList &arguments, int seconds)
{
    std::unique_ptr<QProcess> p(startAutoctl(dir_.path(), arguments));
    if (!p->waitForFinished(seconds * 1000) || p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) {
        p->kill();
        p->waitForFinished(5000);
        failure_ = u"pg_autoctl %1: "_s.arg(arguments.join(u' ')) + QString::fromLocal8Bit(p->readAll().right(2000));
        return false;
    }
    return true;
}

void Formation::keep(const QString &pgdata)
{
    keepers_.emplace_back(startAutoctl(dir_.path(), {u"run"_s, u"--pgdata"_s, pgdata}));
    pgdatas_ << pgdata;
}

ServerSettings Formation::monitor() const
{
    ServerSettings monitor;
    monitor.driver = u"postgresql"_s;
    monitor.host = u"127.0.0.1"_s;
    monitor.port = QString::number(ports_.at(0));
    monitor.database = u"pg_auto_failover"_s;
    monitor.user = u"postgres"_s;
    monitor.sslMode = u"disable"_s;
    return monitor;
}

// A node that stops answering counts as failed after about two seconds
// instead of the twenty or more meant for a real network, and the monitor
// waits as long for a primary it cannot reach to step down by itself
// before the standby takes over (here the primary is surely gone).
bool Formation::quickenMonitor()
{
    const QStringList settings{u"health_check_period = 500"_s,
                               u"health_check_timeout = 1000"_s,
                               u"health_check_max_retries = 1"_s,
                               u"health_check_retry_delay = 200"_s,
                               u"node_considered_unhealthy_timeout = 2000"_s,
                               u"primary_demote_timeout = 2000"_s};
    const QDeadlineTimer deadline(20000);
    DbConnection db;
    while (!openServer(db, monitor()) && !deadline.hasExpired())
        QThread::msleep(200);
    for (const QString &setting : settings) {
        if (!db.runMaintenance(u"alter system set pgautofailover."_s + setting)) {
            failure_ = db.errorText();
            return false;
        }
    }
    return db.scalar(u"select pg_reload_conf()"_s).toBool();
}

bool Formation::primaryIs(int node, bool withSecondary, int seconds)
{
    const QDeadlineTimer deadline(seconds * 1000);
    while (!deadline.hasExpired()) {
        DbConnection db;
        if (openServer(db, monitor())) {
            // Alone, a primary is wait_primary: it takes writes without a standby.
            const QVariant settled = db.scalar(
                u"select bool_or(nodeid = ? and reportedstate = goalstate and reportedstate in"
                " ('primary', 'wait_primary')) and (not ? or bool_or(nodeid <> ? and reportedstate = 'secondary'"
                " and goalstate = 'secondary')) from pgautofailover.node"_s,
                {node, withSecondary, node});
            if (settled.toBool())
                return true;
        }
        QThread::msleep(200);
    }
    return false;
}

bool Formation::performFailover()
{
    // On a loaded machine a health check that ran late can leave the monitor
    // between states for a moment; it is asked again once the formation has
    // settled back.
    for (int tries = 0; tries < 3; ++tries) {
        if (run({u"perform"_s, u"failover"_s, u"--pgdata"_s, path(u"monitor"_s)}))
            return true;
        if (!primaryIs(1, true, 20))
            return false;
    }
    return false;
}

bool Formation::killNode(int node)
{
    const QString pgdata = path(u"node%1"_s.arg(node));
    if (!run({u"stop"_s, u"--pgdata"_s, pgdata, u"--immediate"_s}))
        return false;
    // The keeper is told to stop and goes on its own: its server is gone
    // once the server's pid file is.
    const QDeadlineTimer deadline(20000);
    while (QFile::exists(pgdata + u"/postmaster.pid"_s)) {
        if (deadline.hasExpired()) {
            failure_ = u"node %1 did not stop"_s.arg(node);
            return false;
        }
        QThread::msleep(100);
    }
    return true;
}

ServerSettings Formation::settings() const
{
    ServerSettings s;
    s.driver = u"postgresql"_s;
    s.host = u"127.0.0.1,127.0.0.1"_s;
    s.port = u"%1,%2"_s.arg(ports_.at(1)).arg(ports_.at(2));
    s.database = u"shop"_s;
    s.user = u"postgres"_s;
    s.sslMode = u"disable"_s;
    return s;
}

NumberedSave storeDebtAccount(DbConnection &db, const Settings &s)
{
    return storeNumbered(db, s, DocumentKind::DebtAccount, {}, {}, [&](const QString &number) {
        return test::write(db, Sql::insert(u"欠款"_s, {{u"账号"_s, number}, {u"名称"_s, u"宏达公司"_s}}));
    });
}

} // namespace

// A workstation on a primary and its standby (pg_auto_failover): when the
// primary goes, the save it cut off fails whole, and the next save from the
// same running program lands on the standby that took over.
class FailoverTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { Clock::setFixed({}); }
    void saveAfterFailoverWorks_data();
    void saveAfterFailoverWorks();
};

void FailoverTest::init()
{
    if (!test::testingOnPostgres())
        QSKIP("a PostgreSQL case");
    if (QStandardPaths::findExecutable(u"pg_autoctl"_s).isEmpty())
        SHOPDESK_SKIP_MISSING("pg_autoctl (postgresql-15-auto-failover) is not installed");
}

void FailoverTest::saveAfterFailoverWorks_data()
{
    QTest::addColumn<bool>("primaryKilled");
    QTest::newRow("failover on purpose") << false;
    QTest::newRow("primary killed") << true;
}

void FailoverTest::saveAfterFailoverWorks()
{
    QFETCH(bool, primaryKilled);
    Formation formation;
    QVERIFY2(formation.started(), qPrintable(formation.failure()));
    test::TempRunDir dir;
    Settings s(dir.path());
    QVERIFY(s.writeDefaultFile());
    Clock::setFixed(QDateTime(QDate(2012, 5, 1), QTime(9, 0)));
    DbConnection db;
    QStringList changedTo;
    db.setServerChangedHandler([&](const QString &server) { changedTo << server; });
    QVERIFY2(openServer(db, formation.settings()), qPrintable(db.errorText()));
    QCOMPARE(db.serverAddress(), u"127.0.0.1:%1"_s.arg(formation.port(1)));
    QVERIFY(createSchemaWithSeed(db));
    QVERIFY2(storeDebtAccount(db, s).stored, qPrintable(db.errorText()));

    {
        // A save under way when the primary goes.
        Transaction cut(db, Tx::Write);
        QVERIFY(cut.started());
        QVERIFY(test::write(db, Sql::insert(u"欠款"_s, {{u"账号"_s, u"QK-cut"_s}, {u"名称"_s, u"半途"_s}})));
        QVERIFY2(primaryKilled ? formation.killNode(1) : formation.performFailover(), qPrintable(formation.failure()));
        QVERIFY(!cut.commit());
    }
    QVERIFY(formation.primaryIs(2, !primaryKilled, 40));

    // The standby took over: the next save works without a restart.
    NumberedSave next = storeDebtAccount(db, s);
    QVERIFY2(next.stored, qPrintable(db.errorText()));
    QCOMPARE(next.number, u"QK2012512"_s);
    QCOMPARE(changedTo, QStringList{u"127.0.0.1:%1"_s.arg(formation.port(2))});
    QCOMPARE(db.scalar(u"select inet_server_port()"_s).toInt(), formation.port(2));
    QList<QVariantList> rows;
    QVERIFY(db.readRows(u"select 账号 from 欠款 order by 账号"_s, {}, &rows));
    QCOMPARE(rows, (QList<QVariantList>{{u"QK2012511"_s}, {u"QK2012512"_s}}));
}

SHOPDESK_TEST(FailoverTest)
#include "failover_test.moc"
