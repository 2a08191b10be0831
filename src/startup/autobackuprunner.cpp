/*
 * Runs takeAutoBackup() on a background thread and emits its result once per run. The result
 * arrives either through the watcher's signal in the event loop or through wait(), whichever comes
 * first; reported_ makes the second arrival a no-op.
 */
#include "startup/autobackuprunner.h"

#include "common/backgroundthreads.h"

#include <QtConcurrent>

namespace shopdesk {

AutoBackupRunner::AutoBackupRunner(QObject *parent) : QObject(parent)
{
    connect(&watcher_, &QFutureWatcher<AutoBackupResult>::finished, this, &AutoBackupRunner::report);
}

AutoBackupRunner::~AutoBackupRunner() { watcher_.waitForFinished(); }

bool AutoBackupRunner::start(const ConnectionSource &source, const QString &folder, const QDateTime &now,
                             const AutoBackupRules &rules)
{
    if (running())
        return false;
    reported_ = false;
    // Everything is captured by value, because the caller's arguments may be gone while the task
    // runs. The connection is opened inside the task since a Qt SQL connection belongs to the
    // thread that created it.
    watcher_.setFuture(QtConcurrent::run(&backgroundThreads(), [source, folder, now, rules] {
        DbConnection own;
        if (!own.openLike(source)) {
            AutoBackupResult failed;
            failed.reason = QStringLiteral("无法打开数据库");
            return failed;
        }
        AutoBackupResult result = takeAutoBackup(own, folder, now, rules);
        own.close();
        return result;
    }));
    return true;
}

void AutoBackupRunner::wait()
{
    watcher_.waitForFinished();
    // The watcher's own signal needs the event loop, which may not run again at exit, so the
    // result is reported directly.
    report();
}

void AutoBackupRunner::report()
{
    if (reported_ || watcher_.future().resultCount() == 0)
        return;
    reported_ = true;
    emit finished(watcher_.result());
}

} // namespace shopdesk
