/*
 * Runs one snapshot at a time on a background thread and hands its result back as finished(), sent
 * once per run. start() gives the worker copies of all it needs; when it ends, watcher_ calls
 * report(), which wait() can also reach first. abandon() meets the worker only in Copying, the
 * state both share under its mutex.
 */
#include "startup/autobackuprunner.h"

#include "common/backgroundthreads.h"
#include "startup/snapshotmark.h"
#include "startup/sqlitefiles.h"

#include <QtConcurrent>

namespace shopdesk {

AutoBackupRunner::AutoBackupRunner(QObject *parent) : QObject(parent)
{
    connect(&watcher_, &QFutureWatcher<AutoBackupResult>::finished, this, &AutoBackupRunner::report);
}

AutoBackupRunner::~AutoBackupRunner() { watcher_.waitForFinished(); }

bool AutoBackupRunner::start(const ConnectionSource &source, const QString &folder, const QDateTime &now,
                             const AutoBackupRules &rules, bool unlessUnchanged)
{
    if (running())
        return false;
    reported_ = false;
    // A new Copying for each run, so that abandoned set for an earlier one cannot stop this one.
    copying_ = std::make_shared<Copying>();
    watcher_.setFuture(QtConcurrent::run(&backgroundThreads(), [source, folder, now, rules, unlessUnchanged,
                                                                 copying = copying_] {
        // Opened in here because a Qt SQL connection may only be used by the thread that created
        // it.
        DbConnection own;
        if (!own.openLike(source)) {
            AutoBackupResult failed;
            failed.reason = QStringLiteral("无法打开数据库");
            return failed;
        }
        // With one lock over both steps, abandon() either comes first and the copy is refused, or
        // comes later and finds the name of the part to remove.
        const auto startingCopy = [copying](const QString &part) {
            const QMutexLocker lock(&copying->mutex);
            copying->part = part;
            return !copying->abandoned;
        };
        AutoBackupResult result = takeAutoBackupWhenChanged(own, folder, now, rules, unlessUnchanged, startingCopy);
        own.close();
        return result;
    }));
    return true;
}

bool AutoBackupRunner::abandon()
{
    if (!running() || !copying_)
        return false;
    const QMutexLocker lock(&copying_->mutex);
    copying_->abandoned = true;
    // The copy may go on writing into the removed file until the process
    // ends; its rename into place then fails, so nothing half-made stays.
    if (!copying_->part.isEmpty())
        removeSqliteFiles(copying_->part);
    return true;
}

void AutoBackupRunner::wait()
{
    watcher_.waitForFinished();
    report();
}

void AutoBackupRunner::report()
{
    if (reported_ || watcher_.future().resultCount() == 0)
        return;
    // Set before the emit: a slot may call start(), whose false must survive. After wait() it also
    // silences the watcher's own later signal.
    reported_ = true;
    emit finished(watcher_.result());
}

} // namespace shopdesk
