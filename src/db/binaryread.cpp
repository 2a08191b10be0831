/*
 * Fetches one value over a connection opened for this call alone. Names and source are checked
 * first, so a wrong call costs no connection. The stop flag is looked at between the slow steps,
 * as a step once begun is not interrupted.
 */
#include "db/binaryread.h"

#include "db/dbconnection.h"
#include "db/schema.h"
#include "db/sqlshapes.h"

#include <QSqlError>
#include <QSqlQuery>

namespace shopdesk {

BinaryResult readBinaryColumn(const ConnectionSource &source, const QString &table, const QString &column, qint64 id,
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
    if (!own.openLike(source)) {
        result.error = own.errorText();
        return result;
    }
    if (gaveUp())
        return result;
    // The statement layer checks the names against the schema; the ID is bound.
    {
        // The block ends the query's life before its connection is closed.
        QSqlQuery q(own.database());
        q.setForwardOnly(true);
        const Statement select = Sql::selectById(def->name, {column}, id);
        if (!runStatement(q, select.sql, select.values))
        {
            result.error = q.lastError().text().trimmed();
            // A failure must carry some text, or ok() would take it for a row without a value.
            if (result.error.isEmpty())
                result.error = QStringLiteral("the read failed");
        }
        else if (q.next())
            result.bytes = q.value(0).toByteArray();
    }
    own.close();
    // A flag raised during the query still marks the result, even if bytes were read.
    gaveUp();
    return result;
}

} // namespace shopdesk
