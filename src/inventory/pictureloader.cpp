/*
 * Fetches one goods picture by ID over a connection opened just for that call and decodes it on
 * the calling thread. PictureSource::of captures beforehand what the worker needs to open that
 * connection.
 */
#include "inventory/pictureloader.h"

#include "db/dbconnection.h"
#include "inventory/goods.h"

namespace shopdesk {

PictureSource PictureSource::of(const DbConnection &db, const QString &sqliteFile)
{
    PictureSource s{db.source()};
    // The fallback path fills in a SQLite source that names no file; other sources pass unchanged.
    if (s.connection.sqliteFile.isEmpty() && s.connection.engine == Engine::Sqlite)
        s.connection.sqliteFile = sqliteFile;
    return s;
}

QImage loadGoodsPicture(const PictureSource &source, qint64 id, const std::atomic_bool *abandoned)
{
    // Polled between the steps, so a query or decode already running finishes first.
    const auto gaveUp = [abandoned] { return abandoned && abandoned->load(); };
    if (!source.isValid() || gaveUp())
        return QImage();
    DbConnection own;
    if (!own.openLike(source.connection) || gaveUp())
        return QImage();
    const QByteArray bytes = readGoodsPicture(own, id);
    own.close();
    if (bytes.isEmpty() || gaveUp())
        return QImage();
    QImage image;
    if (!image.loadFromData(bytes) || gaveUp())
        return QImage();
    return image;
}

} // namespace shopdesk
