#include "db/binaryread.h"

#include "db/dbconnection.h"
#include "db/schema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace shopdesk {

BinarySource BinarySource::of(const DbConnection &db)
{
    BinarySource s;
    s.engine = db.dialect().engine();
    s.sqliteFile = db.filePath();
    s.connectionName = db.connectionName();
    return s;
}

bool openWorkerConnection(DbConnection &own, const BinarySource &source)
{
    if (source.engine == Engine::Sqlite)
        return own.openSqlite(source.sqliteFile);
    // cloneDatabase by name is safe from another thread.
    QSqlDatabase::cloneDatabase(source.connectionName, own.connectionName());
    return own.openConfigured(source.engine);
}

BinaryResult readBinaryColumn(const BinarySource &source, const QString &table, const QString &column, qint64 id,
                              const std::atomic_bool *abandoned)
{
    BinaryResult result;
    const auto gaveUp = [&] {
        if (abandoned && abandoned->load())
            result.abandoned = true;
        return result.abandoned;
    };
    const TableDef *def = findTable(table);
    if (!def || !def->columnNames().contains(column)) {
        result.error = QStringLiteral("no column %1 in table %2").arg(column, table);
        return result;
    }
    if (!source.isValid()) {
        result.error = QStringLiteral("no database to read from");
        return result;
    }
    if (gaveUp())
        return result;
    DbConnection own;
    if (!openWorkerConnection(own, source)) {
        result.error = own.errorText();
        return result;
    }
    if (gaveUp())
        return result;
    // Names come from the schema checked above; the ID is bound.
    {
        QSqlQuery q(own.database());
        q.setForwardOnly(true);
        if (!runStatement(q, QStringLiteral("select %1 from %2 where ID=?").arg(column, def->name), {id}))
        {
            result.error = q.lastError().text().trimmed();
            if (result.error.isEmpty())
                result.error = QStringLiteral("the read failed");
        }
        else if (q.next())
            result.bytes = q.value(0).toByteArray();
    }
    own.close();
    gaveUp();
    return result;
}

} // namespace shopdesk
