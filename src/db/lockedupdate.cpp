#include "db/lockedupdate.h"

#include "common/numbertext.h"
#include "db/dbconnection.h"
#include "db/recordset.h"
#include "db/schema.h"
#include "db/sqlshapes.h"

#include <cmath>
#include <functional>

namespace shopdesk {

namespace {
// Reads the column of row id with a row lock inside a write transaction
// (joining the caller's), and writes what `next` makes of the old text;
// `next` gives an empty text (and the reason) to refuse.
bool changeLockedColumn(DbConnection &db, const QString &table, const QString &column, qint64 id,
                        const std::function<QString(const QString &old, QString *why)> &next, QString *newText)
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
    QString why;
    const QString text = next(current.readText(0), &why);
    current.close();
    if (text.isEmpty()) {
        db.setError(QStringLiteral("the new value of %1.%2 %3").arg(table, column, why));
        return false;
    }
    if (!db.execute(Sql::updateById(*def, {{column, text}}, id)) || !tx.commit())
        return false;
    if (newText)
        *newText = text;
    return true;
}
} // namespace

bool addToNumberColumn(DbConnection &db, const QString &table, const QString &column, qint64 id, double delta,
                       QString *newText)
{
    return changeLockedColumn(
        db, table, column, id,
        [delta](const QString &old, QString *why) {
            const double sum = parseNumber(old) + delta;
            // "inf" would be stored as text and read back as 0 later.
            if (!std::isfinite(sum)) {
                *why = QStringLiteral("is not a finite number");
                return QString();
            }
            return numberText(sum);
        },
        newText);
}

bool addMoneyToColumn(DbConnection &db, const QString &table, const QString &column, qint64 id, Money delta,
                      Money *newValue)
{
    Money sum;
    const bool changed = changeLockedColumn(
        db, table, column, id,
        [delta, &sum](const QString &old, QString *why) {
            sum = Money::read(old) + delta;
            const QString text = sum.text();
            // A saturated sum would be stored as a wrong balance.
            if (!sum.isWithinRange()) {
                *why = QStringLiteral("is out of range");
                return QString();
            }
            return text;
        },
        nullptr);
    if (changed && newValue)
        *newValue = sum;
    return changed;
}

} // namespace shopdesk
