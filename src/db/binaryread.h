#pragma once
// Reading one binary column (pictures, photos) on a worker thread. A
// connection belongs to the thread that opened it, so the worker opens its
// own, alike to the screens' connection; the screens' connection stays free.
#include "db/dbconnection.h"

#include <QByteArray>
#include <QString>

#include <atomic>

namespace shopdesk {

struct BinaryResult {
    QByteArray bytes;  // empty: the row has no value there, or the row is gone
    QString error;     // empty unless the connection or the read failed
    bool abandoned = false;
    bool ok() const { return error.isEmpty() && !abandoned; }
};

// Reads `column` of the row of `table` with that ID, on the calling thread,
// with a connection of its own. Table and column must be one of the schema's
// (anything else is a programming error, reported as an error). Stops early,
// with `abandoned` set, once *abandoned becomes true.
// The worker opens its own connection alike to `source` (see
// DbConnection::openLike), since a connection belongs to the thread that
// opened it.
BinaryResult readBinaryColumn(const ConnectionSource &source, const QString &table, const QString &column, qint64 id,
                              const std::atomic_bool *abandoned = nullptr);

} // namespace shopdesk
