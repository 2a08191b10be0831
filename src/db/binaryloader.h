#pragma once
// Loads one binary column (a goods picture, a customer photo, a service
// picture) of the row a window selects, away from the user-interface thread.
// One load runs at a time; a newer request replaces a waiting one and marks
// the running one abandoned, whose result is then dropped. Each load opens a
// connection of its own (see binaryread.h).
#include "db/binaryread.h"

#include <QFutureWatcher>
#include <QObject>

#include <memory>

namespace shopdesk {

class BinaryLoader : public QObject {
    Q_OBJECT
public:
    // `db` is the screens' connection: where to read is taken from it at each
    // request, so a reopened connection is followed. It must outlive the loader.
    BinaryLoader(const DbConnection &db, const QString &table, const QString &column, QObject *parent = nullptr);
    ~BinaryLoader() override;

    QString table() const { return table_; }
    QString column() const { return column_; }

    // Loads the column of the row with that ID; an earlier request still
    // running or waiting ends in dropped().
    void request(qint64 rowId);
    // Drops the waiting request and the result of the running one.
    void abandon();
    // True from a request until its outcome was signalled.
    bool isLoading() const { return running_ || pendingId_ >= 0; }

signals:
    // The row's bytes; empty when the row has none or is gone.
    void loaded(qint64 rowId, const QByteArray &bytes);
    // The connection or the read failed.
    void failed(qint64 rowId, const QString &error);
    // A newer request or abandon() came first; nothing is to be shown.
    void dropped(qint64 rowId);

private:
    void startPending();
    void finished();

    const DbConnection &db_;
    QString table_;
    QString column_;
    QFutureWatcher<BinaryResult> watcher_;
    std::shared_ptr<std::atomic_bool> abandoned_;
    qint64 loadingId_ = -1;
    qint64 pendingId_ = -1;
    // From the start of a load until its end was handled here (the worker
    // may be done before its finished signal arrives).
    bool running_ = false;
};

} // namespace shopdesk
