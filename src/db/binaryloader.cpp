/*
 * Runs one worker read at a time and lets at most one further ID wait. request() and finished()
 * both lead to startPending(), which moves the waiting ID to loadingId_ and hands the worker
 * copies of what it needs. Each load gets a new stop flag, owned jointly with the worker.
 */
#include "db/binaryloader.h"

#include <QtConcurrent/QtConcurrentRun>

namespace shopdesk {

BinaryLoader::BinaryLoader(const DbConnection &db, const QString &table, const QString &column, QObject *parent)
    : QObject(parent), db_(db), table_(table), column_(column)
{
    connect(&watcher_, &QFutureWatcher<BinaryResult>::finished, this, &BinaryLoader::finished);
}

BinaryLoader::~BinaryLoader()
{
    // A running load keeps only its own copies; it is left to finish alone.
    // Nothing is signalled from here: the owner may be half destroyed.
    watcher_.disconnect(this);
    if (abandoned_)
        abandoned_->store(true);
}

void BinaryLoader::request(qint64 rowId)
{
    // Negative means that nothing waits, so row IDs must not be negative.
    if (pendingId_ >= 0)
        emit dropped(pendingId_);
    if (running_ && abandoned_)
        abandoned_->store(true);
    pendingId_ = rowId;
    if (!running_)
        startPending();
}

void BinaryLoader::abandon()
{
    const qint64 waiting = pendingId_;
    // Cleared before the signal, so a slot that calls request() does not see the old ID dropped
    // twice.
    pendingId_ = -1;
    if (abandoned_)
        abandoned_->store(true);
    if (waiting >= 0)
        emit dropped(waiting);
}

void BinaryLoader::startPending()
{
    if (pendingId_ < 0)
        return;
    loadingId_ = pendingId_;
    pendingId_ = -1;
    abandoned_ = std::make_shared<std::atomic_bool>(false);
    running_ = true;
    const ConnectionSource source = db_.source();
    const QString table = table_;
    const QString column = column_;
    const qint64 id = loadingId_;
    const std::shared_ptr<std::atomic_bool> abandoned = abandoned_;
    watcher_.setFuture(QtConcurrent::run(
        [source, table, column, id, abandoned] { return readBinaryColumn(source, table, column, id, abandoned.get()); }));
}

void BinaryLoader::finished()
{
    const qint64 id = loadingId_;
    const bool abandoned = !abandoned_ || abandoned_->load();
    const BinaryResult result = watcher_.future().resultCount() > 0 ? watcher_.result() : BinaryResult{};
    loadingId_ = -1;
    running_ = false;
    // The next load starts before this outcome is signalled: with 7 running and 9 waiting, 9
    // already loads when dropped(7) goes out. Hence the copies taken above.
    startPending();
    if (abandoned || result.abandoned)
        emit dropped(id);
    else if (!result.error.isEmpty())
        emit failed(id, result.error);
    else
        emit loaded(id, result.bytes);
}

} // namespace shopdesk
