#pragma once
// A pg_auto_failover formation on loopback in a folder of its own: a
// monitor and two nodes, each run by its pg_autoctl keeper. The failover
// test and the failover benchmark start it; it needs pg_autoctl
// (postgresql-15-auto-failover) and, as root, runs everything as user
// postgres.
#include "db/serverconnection.h"

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

namespace shopdesk::test {

// Whether pg_autoctl can be found.
bool autoFailoverInstalled();

class Formation {
public:
    // How a node's server is stopped hard.
    enum class Crash {
        ImmediateStop, // pg_ctl stop -m immediate: no shutdown checkpoint
        KilledPostmaster, // SIGKILL to the pid in postmaster.pid
    };

    Formation();
    ~Formation();
    Formation(const Formation &) = delete;
    Formation &operator=(const Formation &) = delete;
    bool started() const { return started_; }
    QString failure() const { return failure_; }
    // Both nodes' addresses, the workstation's settings.
    ServerSettings settings() const;
    // One node's address alone.
    ServerSettings nodeSettings(int node) const;
    int port(int node) const { return ports_.at(node); }
    // Whether, within the wait, the monitor has that node (1 or 2) as the
    // primary, with a secondary beside it when asked.
    bool primaryIs(int node, bool withSecondary, int seconds);
    // The node the monitor has as a settled primary with a settled
    // secondary beside it, within the wait; 0 when there is none.
    int settledPrimary(int seconds);
    bool performFailover();
    // The same by `perform switchover`, from whichever node is primary.
    bool performSwitchover();
    // The node's keeper and server stop at once (its server without a
    // shutdown), as when its machine fails.
    bool killNode(int node);
    // The node's server is stopped hard while its keeper is held (SIGSTOP),
    // so that nothing starts the server again: the machine is gone as far
    // as the monitor can tell. rejoin() lets the keeper go on.
    bool crashNode(int node, Crash how);
    // The held keeper goes on: it starts its server again, which joins as
    // the secondary of the node that took over.
    bool rejoin(int node);

private:
    bool run(const QStringList &arguments, int seconds = 60);
    // `pg_autoctl perform what`, asked again while the monitor refuses it
    // and the formation settles back.
    bool performOnMonitor(const QString &what, const std::function<bool()> &settledBack);
    bool runAsPostgres(const QStringList &command);
    void keep(const QString &pgdata);
    bool initdb(const QString &pgdata);
    bool quickenMonitor();
    bool signalKeeper(int node, int signal);
    // What the monitor says of each node, for a failure's text.
    QString nodeStates();
    ServerSettings monitor() const;
    QString path(const QString &name) const { return dir_.filePath(name); }
    QString nodeData(int node) const;
    QString monitorUri() const;

    QTemporaryDir dir_;
    QString bin_ = QStringLiteral("/usr/lib/postgresql/15/bin/");
    QList<int> ports_; // monitor, node 1, node 2
    std::vector<std::unique_ptr<QProcess>> keepers_; // monitor, node 1, node 2
    QStringList pgdatas_;
    QList<int> held_; // the nodes whose keeper is stopped
    bool started_ = false;
    QString failure_;
};

} // namespace shopdesk::test
