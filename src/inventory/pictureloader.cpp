#include "inventory/pictureloader.h"

#include "db/dbconnection.h"
#include "inventory/goods.h"

#include <QSqlDatabase>

namespace shopdesk {

PictureSource PictureSource::of(const DbConnection &db, const QString &sqliteFile)
{
    PictureSource s;
    s.engine = db.dialect().engine();
    s.sqliteFile = db.filePath().isEmpty() ? sqliteFile : db.filePath();
    s.connectionName = db.connectionName();
    return s;
}

QImage loadGoodsPicture(const PictureSource &source, qint64 id, const std::atomic_bool *abandoned)
{
    const auto gaveUp = [abandoned] { return abandoned && abandoned->load(); };
    if (!source.isValid() || gaveUp())
        return QImage();
    DbConnection own;
    bool opened;
    if (source.engine == Engine::Sqlite) {
        opened = own.openSqlite(source.sqliteFile);
    } else {
        QSqlDatabase::cloneDatabase(source.connectionName, own.connectionName());
        opened = own.openConfigured(source.engine);
    }
    if (!opened || gaveUp())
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
