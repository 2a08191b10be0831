#pragma once
// Reading a goods picture away from the user-interface thread. The worker
// opens a connection of its own: a connection belongs to the thread that
// opened it, and the screens' connection stays free for list reloads.
#include "db/dbconnection.h"

#include <QImage>
#include <QString>

#include <atomic>

namespace shopdesk {

// Where a worker finds the database: the SQLite file, or the settings of the
// screens' server connection, which the worker clones.
struct PictureSource {
    ConnectionSource connection;

    static PictureSource of(const DbConnection &db, const QString &sqliteFile);
    bool isValid() const { return connection.isValid(); }
};

// Reads and decodes img of the goods row with that ID on the calling thread
// with its own connection. A null image when there is no picture, the row is
// gone, the bytes are no picture, or *abandoned became true meanwhile.
QImage loadGoodsPicture(const PictureSource &source, qint64 id, const std::atomic_bool *abandoned = nullptr);

} // namespace shopdesk
