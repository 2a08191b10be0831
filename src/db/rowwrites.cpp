/*
 * Runs a one-row insert or update inside a write transaction and reports success only once the
 * commit has gone through.
 */
#include "db/rowwrites.h"

#include "db/dbconnection.h"
#include "db/sqlshapes.h"

namespace shopdesk {

bool insertRow(DbConnection &db, const Statement &insert, qint64 *newId)
{
    Transaction tx(db, Tx::Write);
    if (!tx.started() || !db.execute(insert))
        return false;
    const qint64 id = db.lastInsertId();
    if (!tx.commit())
        return false;
    // Handed out only after the commit, so a failed insert leaves the caller's variable as it was.
    if (newId)
        *newId = id;
    return true;
}

bool updateExistingRow(DbConnection &db, const QString &table, qint64 id, const Statement &update)
{
    Transaction tx(db, Tx::Write);
    if (!tx.started() || !db.scalar(Sql::selectById(table, {QStringLiteral("ID")}, id)).isValid()
        || !db.execute(update))
        return false;
    return tx.commit();
}

} // namespace shopdesk
