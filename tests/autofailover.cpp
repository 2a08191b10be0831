#include "autofailover.h"

#include "loopbackport.h"

#include "db/dbconnection.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStandardPaths>
#include <QThread>
#include <signal.h>
#include <unistd.h>

namespace shopdesk::test {

using namespace Qt::StringLiterals;

namespace {

// pg_autoctl keeps its state under the XDG folders: this formation's own.
// A keeper's output goes to its log file (never piling up in memory), a
// command's to the caller.
QProcess *startAutoctl(const QString &folder, const QStringList &arguments, const QString &log = {})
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
    if (!log.isEmpty())
        p->setStandardOutputFile(log);
    if (::geteuid() == 0)
        p->start(u"runuser"_s, QStringList{u"-u"_s, u"postgres"_s, u"--"_s, u"pg_autoctl"_s} + arguments);
    else
        p->start(u"pg_autoctl"_s, arguments);
    return p;
}

struct ProcessEntry {
    qint64 parent = 0;
    QString name; // the command name the kernel keeps (comm)
};

// Every process of the machine, from /proc/<pid>/stat.
QHash<qint64, ProcessEntry> processTable()
{
    QHash<qint64, ProcessEntry> table;
    const QStringList pids = QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        bool number = false;
        const qint64 id = pid.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(u"/proc/%1/stat"_s.arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (comm) state ppid ...": comm may hold spaces and parentheses.
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('(');
        const qsizetype close = line.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (rest.size() < 2)
            continue;
        table.insert(id, {rest.at(1).toLongLong(), QString::fromUtf8(line.mid(open + 1, close - open - 1))});
    }
    return table;
}

// Whether the process is gone or a zombie (dead, not yet waited for).
bool processEnded(qint64 pid)
{
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) == "Z" || line.mid(close + 2, 1) == "X";
}

} // namespace

bool autoFailoverInstalled()
{
    return !QStandardPaths::findExecutable(u"pg_autoctl"_s).isEmpty();
}

Formation::Formation()
{
    ports_ = freeLoopbackPorts(3);
    if (ports_.isEmpty()) {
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
                            QString::number(ports_.value(0))}
                + common))
        return;
    keep(path(u"monitor"_s));
    if (!quickenMonitor())
        return;
    for (int node = 1; node <= 2; ++node) {
        const QString pgdata = nodeData(node);
        // The second node is copied from the first by pg_basebackup.
        if (node == 1 && !initdb(pgdata))
            return;
        if (!run(QStringList{u"create"_s, u"postgres"_s, u"--pgdata"_s, pgdata, u"--pgport"_s,
                             QString::number(ports_.value(node)), u"--monitor"_s, monitorUri(), u"--dbname"_s,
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
    // A held keeper would not hear its stop.
    for (int node : std::as_const(held_))
        signalKeeper(node, SIGCONT);
    for (auto it = pgdatas_.crbegin(); it != pgdatas_.crend(); ++it)
        run({u"stop"_s, u"--pgdata"_s, *it, u"--fast"_s}, 10);
    for (const auto &keeper : keepers_) {
        if (!keeper->waitForFinished(10000)) {
            keeper->kill();
            keeper->waitForFinished(5000);
        }
    }
    // A server its keeper left behind (a keeper killed above).
    for (const QString &pgdata : std::as_const(pgdatas_)) {
        if (QFile::exists(pgdata + u"/postmaster.pid"_s))
            runAsPostgres({bin_ + u"pg_ctl"_s, u"stop"_s, u"-D"_s, pgdata, u"-m"_s, u"immediate"_s, u"-t"_s, u"10"_s});
    }
}

QString Formation::nodeData(int node) const
{
    return path(u"node%1"_s.arg(node));
}

QString Formation::monitorUri() const
{
    return u"postgres://autoctl_node@127.0.0.1:%1/pg_auto_failover?sslmode=disable"_s.arg(ports_.value(0));
}

bool Formation::runAsPostgres(const QStringList &command)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (::geteuid() == 0)
        p.start(u"runuser"_s, QStringList{u"-u"_s, u"postgres"_s, u"--"_s} + command);
    else
        p.start(command.first(), command.mid(1));
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished(5000);
        failure_ = command.first().section(u'/', -1) + u": "_s + QString::fromLocal8Bit(p.readAll().right(2000));
        return false;
    }
    return true;
}

bool Formation::initdb(const QString &pgdata)
{
    if (!runAsPostgres({bin_ + u"initdb"_s, u"-D"_s, pgdata, u"-A"_s, u"trust"_s, u"-U"_s, u"postgres"_s, u"-E"_s,
                        u"UTF8"_s, u"--locale=C.UTF-8"_s}))
        return false;
    QFile conf(pgdata + u"/postgresql.conf"_s);
    if (!conf.open(QIODevice::Append)) {
        failure_ = conf.errorString();
        return false;
    }
    // A node that cannot be rewound after a failover is copied again
    // (pg_basebackup), which waits for a checkpoint: a spread one would take
    // minutes.
    conf.write(u"unix_socket_directories = '%1'\nfsync = off\ncheckpoint_completion_target = 0.05\n"_s
                   .arg(dir_.path())
                   .toUtf8());
    return true;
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
    keepers_.emplace_back(startAutoctl(dir_.path(), {u"run"_s, u"--pgdata"_s, pgdata}, pgdata + u".log"_s));
    pgdatas_ << pgdata;
}

ServerSettings Formation::monitor() const
{
    ServerSettings monitor;
    monitor.driver = u"postgresql"_s;
    monitor.host = u"127.0.0.1"_s;
    monitor.port = QString::number(ports_.value(0));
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
    for (;;) {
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
        if (deadline.hasExpired())
            return false;
        QThread::msleep(200);
    }
}

QString Formation::nodeStates()
{
    DbConnection db;
    QList<QVariantList> rows;
    if (!openServer(db, monitor())
        || !db.readRows(u"select nodeid, reportedstate, goalstate from pgautofailover.node order by nodeid"_s, {},
                        &rows))
        return db.errorText();
    QStringList states;
    for (const QVariantList &row : std::as_const(rows))
        states << u"node %1 %2 (goal %3)"_s.arg(row.at(0).toString(), row.at(1).toString(), row.at(2).toString());
    return states.join(u", "_s);
}

int Formation::settledPrimary(int seconds)
{
    const QDeadlineTimer deadline(seconds * 1000);
    while (!deadline.hasExpired()) {
        for (int node = 1; node <= 2; ++node) {
            if (primaryIs(node, true, 0))
                return node;
        }
        QThread::msleep(200);
    }
    failure_ = u"no settled primary with its secondary: "_s + nodeStates();
    return 0;
}

bool Formation::performFailover() { return performOnMonitor(u"failover"_s, [this] { return primaryIs(1, true, 20); }); }

bool Formation::performSwitchover() { return performOnMonitor(u"switchover"_s, [this] { return settledPrimary(20) != 0; }); }

bool Formation::performOnMonitor(const QString &what, const std::function<bool()> &settledBack)
{
    // On a loaded machine a health check that ran late, or a node that has
    // just rejoined, can leave the monitor between states for a while
    // although both nodes report settled ones ("couldn't find the primary
    // node"): asked again, once the formation has settled back, for a minute.
    const QDeadlineTimer deadline(60000);
    for (;;) {
        if (run({u"perform"_s, what, u"--pgdata"_s, path(u"monitor"_s)}))
            return true;
        const QString refused = failure_;
        if (deadline.hasExpired() || !settledBack()) {
            failure_ = refused + u"\n"_s + nodeStates();
            return false;
        }
        QThread::msleep(1000);
    }
}

bool Formation::killNode(int node)
{
    const QString pgdata = nodeData(node);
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

// The signal goes to every pg_autoctl process under the node's keeper (the
// supervisor and its services), never to its server.
bool Formation::signalKeeper(int node, int signal)
{
    const QHash<qint64, ProcessEntry> table = processTable();
    QList<qint64> tree{keepers_.at(node)->processId()};
    for (qsizetype i = 0; i < tree.size(); ++i) {
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            if (it->parent == tree.at(i) && !tree.contains(it.key()))
                tree << it.key();
        }
    }
    int signalled = 0;
    for (qint64 pid : std::as_const(tree)) {
        if (table.value(pid).name == u"pg_autoctl"_s && ::kill(pid_t(pid), signal) == 0)
            ++signalled;
    }
    if (signalled == 0)
        failure_ = u"no keeper process of node %1"_s.arg(node);
    return signalled > 0;
}

bool Formation::crashNode(int node, Crash how)
{
    const QString pgdata = nodeData(node);
    QFile pidFile(pgdata + u"/postmaster.pid"_s);
    if (!pidFile.open(QIODevice::ReadOnly)) {
        failure_ = u"node %1 runs no server"_s.arg(node);
        return false;
    }
    const qint64 postmaster = pidFile.readLine().trimmed().toLongLong();
    pidFile.close();
    if (!signalKeeper(node, SIGSTOP))
        return false;
    held_ << node;
    if (how == Crash::ImmediateStop) {
        if (!runAsPostgres({bin_ + u"pg_ctl"_s, u"stop"_s, u"-D"_s, pgdata, u"-m"_s, u"immediate"_s, u"-t"_s,
                            u"20"_s}))
            return false;
    } else if (postmaster <= 0 || ::kill(pid_t(postmaster), SIGKILL) != 0) {
        failure_ = u"cannot kill the server of node %1"_s.arg(node);
        return false;
    }
    // Its backends end once they see the postmaster gone.
    const QDeadlineTimer deadline(20000);
    while (!processEnded(postmaster)) {
        if (deadline.hasExpired()) {
            failure_ = u"the server of node %1 did not end"_s.arg(node);
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

bool Formation::rejoin(int node)
{
    if (!held_.contains(node)) {
        failure_ = u"node %1 is not held"_s.arg(node);
        return false;
    }
    held_.removeAll(node);
    if (!signalKeeper(node, SIGCONT))
        return false;
    if (primaryIs(3 - node, true, 60))
        return true;
    QFile log(nodeData(node) + u".log"_s);
    log.open(QIODevice::ReadOnly);
    failure_ = u"node %1 did not rejoin: %2\n%3"_s.arg(node).arg(nodeStates(), QString::fromLocal8Bit(log.readAll().right(3000)));
    return false;
}

ServerSettings Formation::settings() const
{
    ServerSettings s = nodeSettings(1);
    s.host = u"127.0.0.1,127.0.0.1"_s;
    s.port = u"%1,%2"_s.arg(ports_.value(1)).arg(ports_.value(2));
    return s;
}

ServerSettings Formation::nodeSettings(int node) const
{
    ServerSettings s;
    s.driver = u"postgresql"_s;
    s.host = u"127.0.0.1"_s;
    s.port = QString::number(ports_.value(node));
    s.database = u"shop"_s;
    s.user = u"postgres"_s;
    s.sslMode = u"disable"_s;
    return s;
}

} // namespace shopdesk::test
