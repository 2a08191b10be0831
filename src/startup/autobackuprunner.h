#pragma once
// Takes the automatic snapshot on a worker thread with a connection of its
// own, so that the clerk never waits for it; the result comes back on the
// thread that started it.
#include "db/dbconnection.h"
#include "startup/autobackup.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <QMutex>
#include <QObject>

#include <memory>

namespace shopdesk {

class AutoBackupRunner : public QObject {
    Q_OBJECT
public:
    explicit AutoBackupRunner(QObject *parent = nullptr);
    ~AutoBackupRunner() override;

    // Starts a snapshot of the database the source names, skipped when
    // unlessUnchanged and nothing changed since the newest one
    // (startup/snapshotmark.h); false (nothing started) while one still runs.
    bool start(const ConnectionSource &source, const QString &folder, const QDateTime &now,
               const AutoBackupRules &rules, bool unlessUnchanged = false);
    bool running() const { return watcher_.isRunning(); }
    // Blocks until the running snapshot ended and its finished() was sent
    // (the program ends, a test looks at the files).
    void wait();
    // The program ends without the running snapshot: its half-written file
    // goes now, one not started yet is not started. False when none ran.
    bool abandon();

signals:
    void finished(const shopdesk::AutoBackupResult &result);

private:
    void report();

    // Shared with the worker: the file its copy writes, and whether to go on.
    struct Copying {
        QMutex mutex;
        QString part;
        bool abandoned = false;
    };
    std::shared_ptr<Copying> copying_;
    QFutureWatcher<AutoBackupResult> watcher_;
    bool reported_ = true;
};

} // namespace shopdesk
