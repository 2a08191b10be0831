#include "db/lockedupdate.h"

#include "common/numbertext.h"
#include "db/dbconnection.h"
#include "db/recordset.h"
#include "db/schema.h"
#include "db/sqlshapes.h"

#include <cmath>

namespace shopdesk {

bool addToNumberColumn(DbConnection &db, const QString &table, const QString &column, qint64 id, double delta,
                       QString *newText)
{
    const TableDef *def = findTable(table);
    if (!def || !def->columnNames().contains(column, Qt::CaseInsensitive)) {
        db.setError(QStringLiteral("no column %1 in table %2").arg(column, table));
        return false;
    }
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return false;
    RecordSet current(db);
    if (!current.openQuery(db.dialect().lockingSelect(column, def->name), {id}) || current.atEnd()) {
        db.setError(current.failed() ? current.errorText() : QStringLiteral("no row %1 in table %2").arg(id).arg(table));
        return false;
    }
    const double sum = parseNumber(current.readText(0)) + delta;
    current.close();
    // "inf" would be stored as text and read back as 0 later.
    if (!std::isfinite(sum)) {
        db.setError(QStringLiteral("the new value of %1.%2 is not a finite number").arg(table, column));
        return false;
    }
    const QString text = numberText(sum);
    if (!db.execute(Sql::updateById(*def, {{column, text}}, id)))
        return false;
    if (!tx.commit())
        return false;
    if (newText)
        *newText = text;
    return true;
}

bool addMoneyToColumn(DbConnection &db, const QString &table, const QString &column, qint64 id, Money delta,
                      QString *newText)
{
    const TableDef *def = findTable(table);
    if (!def || !def->columnNames().contains(column, Qt::CaseInsensitive)) {
        db.setError(QStringLiteral("no column %1 in table %2").arg(column, table));
        return false;
    }
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return false;
    RecordSet current(db);
    if (!current.openQuery(db.dialect().lockingSelect(column, def->name), {id}) || current.atEnd()) {
        db.setError(current.failed() ? current.errorText() : QStringLiteral("no row %1 in table %2").arg(id).arg(table));
        return false;
    }
    const QString text = (Money::read(current.readText(0)) + delta).text();
    current.close();
    // A saturated sum would be stored as a wrong balance.
    if (!Money::parse(text)) {
        db.setError(QStringLiteral("the new value of %1.%2 is out of range").arg(table, column));
        return false;
    }
    if (!db.execute(Sql::updateById(*def, {{column, text}}, id)))
        return false;
    if (!tx.commit())
        return false;
    if (newText)
        *newText = text;
    return true;
}

} // namespace shopdesk
