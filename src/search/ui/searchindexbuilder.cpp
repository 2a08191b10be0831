/*
 * Runs the index build as a future on a pool thread and turns the watcher's events into the
 * progressed and finished signals. startIfNeeded decides on the caller's connection whether there
 * is work; the worker then opens its own connection, counts finished tables as progress and leaves
 * one text as its result, empty for success.
 */
#include "search/ui/searchindexbuilder.h"

#include "common/backgroundthreads.h"
#include "db/dbconnection.h"
#include "db/searchindex.h"

#include <QPromise>
#include <QtConcurrent>

namespace shopdesk {

SearchIndexBuilder::SearchIndexBuilder(QObject *parent) : QObject(parent)
{
    connect(&watcher_, &QFutureWatcher<QString>::progressValueChanged, this,
            [this](int done) { emit progressed(done, watcher_.progressMaximum()); });
    connect(&watcher_, &QFutureWatcher<QString>::finished, this, [this] {
        // A future that ended without a result has nothing for result() to return, hence the count
        // first.
        const QFuture<QString> future = watcher_.future();
        emit finished(future.resultCount() > 0 ? future.result() : QStringLiteral("建立被中止"));
    });
}

SearchIndexBuilder::~SearchIndexBuilder() { wait(); }

void SearchIndexBuilder::wait() { watcher_.waitForFinished(); }

bool SearchIndexBuilder::startIfNeeded(DbConnection &db)
{
    if (running() || !db.isOpen() || searchIndexComplete(db))
        return false;
    // Copied into the worker, which therefore never touches the caller's connection.
    const ConnectionSource source = db.source();
    const int total = int(searchedTables().size());
    watcher_.setFuture(QtConcurrent::run(&backgroundThreads(), [source, total](QPromise<QString> &promise) {
        promise.setProgressRange(0, total);
        DbConnection own;
        if (!own.openLike(source)) {
            promise.addResult(own.errorText());
            return;
        }
        const bool built = addSearchIndexes(own, [&promise](int done, int) { promise.setProgressValue(done); });
        // An empty text would read as success, so a failure without a text gets a fixed one.
        promise.addResult(built ? QString() : own.errorText().isEmpty() ? QStringLiteral("读写失败") : own.errorText());
        own.close();
    }));
    emit progressed(0, total);
    return true;
}

} // namespace shopdesk
