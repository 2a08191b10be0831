#include "db/lockedupdate.h"

#include "common/numbertext.h"
#include "db/dbconnection.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"

namespace shopdesk {

bool addToNumberColumn(DbConnection &db, const QString &table, const QString &column, qint64 id, double delta,
                       QString *newText)
{
    if (!Sql::isPlainName(table) || !Sql::isPlainName(column))
        return false;
    Transaction tx(db, true);
    if (!tx.started())
        return false;
    RecordSet current(db);
    if (!current.openQuery(db.dialect().lockingSelect(column, table), {id}) || current.atEnd())
        return false;
    const QString text = numberText(parseNumber(current.readText(0)) + delta);
    current.close();
    if (!db.execute(Sql::updateById(table, {column}, {text}, id)))
        return false;
    if (!tx.commit())
        return false;
    if (newText)
        *newText = text;
    return true;
}

} // namespace shopdesk
