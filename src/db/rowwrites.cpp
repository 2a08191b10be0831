/*
 * Inserts rows, and updates a row only while it still holds what the user was shown.
 * updateShownRow() opens a write transaction, has checkShownRow() read the row again through the
 * dialect's locking select, and runs the update in that same transaction. shownValues() pairs the
 * shown texts with the readings used to compare them.
 */
#include "db/rowwrites.h"

#include "common/money.h"
#include "db/dbconnection.h"
#include "db/recordset.h"
#include "db/schema.h"

namespace shopdesk {

namespace {
// Compared in the program, not by the engine: a server's collation may
// ignore case or trailing blanks, and an empty text may be stored as null.
bool sameValue(const RecordSet &stored, const ColumnDef &column, const ShownValue &shown)
{
    // Null and empty bytes count as equal here; in the text branch a null reads as an empty text,
    // which QString's == also treats as equal.
    if (column.type == ColumnType::Binary) {
        const QByteArray bytes = stored.readBinary(column.name);
        const QByteArray expected = shown.value.toByteArray();
        return bytes.isEmpty() ? expected.isEmpty() : bytes == expected;
    }
    const QString text = stored.readText(column.name);
    const QString expected = shown.value.toString();
    return shown.reading ? shown.reading(text) == shown.reading(expected) : text == expected;
}
} // namespace

bool insertRow(DbConnection &db, const Statement &insert, qint64 *newId)
{
    Transaction tx(db, Tx::Write);
    if (!tx.started() || !db.execute(insert))
        return false;
    const qint64 id = db.lastInsertId();
    if (!tx.commit())
        return false;
    // Written only after the commit, so a failed insert leaves the caller's variable untouched.
    if (newId)
        *newId = id;
    return true;
}

QString amountReading(const QString &text) { return Money::read(text).text(); }

QString optionalAmountReading(const QString &text)
{
    // Blank text stays empty instead of being read as an amount, so null and "  " compare equal.
    return text.trimmed().isEmpty() ? QString() : amountReading(text);
}

ShownValues shownValues(const ColumnValues &values, const QList<std::pair<QString, TextReading>> &readings)
{
    ShownValues shown;
    for (const auto &[column, value] : values) {
        TextReading reading = nullptr;
        // No break: if a column is listed twice, the last reading wins.
        for (const auto &[name, read] : readings) {
            if (name == column)
                reading = read;
        }
        shown.append({column, value, reading});
    }
    return shown;
}

// Saved here means only that the row still matches; nothing has been written yet.
EditSave checkShownRow(DbConnection &db, const QString &table, qint64 id, const ShownValues &shown,
                       const ShownValues &closedWhen)
{
    const TableDef *def = findTable(table);
    if (!def) {
        db.setError(QStringLiteral("no table %1").arg(table));
        return EditSave::Failed;
    }
    QList<const ColumnDef *> columns;
    QStringList names{QStringLiteral("ID")};
    // The closing columns come first: with one of them and two shown, columns[0] is the closing
    // one and shown[0] is columns[1].
    for (const ShownValue &v : closedWhen + shown) {
        const ColumnDef *c = def->column(v.column);
        if (!c) {
            db.setError(QStringLiteral("no column %1 in table %2").arg(v.column, def->name));
            return EditSave::Failed;
        }
        columns << c;
        names << c->name;
    }
    RecordSet stored(db);
    if (!stored.openQuery(db.dialect().lockingSelect(names.join(u','), def->name), {id})) {
        db.setError(stored.errorText());
        return EditSave::Failed;
    }
    if (stored.atEnd()) {
        // No row and no read error means the ID is gone, which counts as a change.
        if (!stored.failed())
            return EditSave::Changed;
        db.setError(stored.errorText());
        return EditSave::Failed;
    }
    const qsizetype closing = closedWhen.size();
    // Tested before the shown values, so a row both closed and changed reports Closed. One
    // matching value is enough, and any reading is ignored.
    for (qsizetype i = 0; i < closing; ++i) {
        if (stored.readText(columns[i]->name) == closedWhen[i].value.toString())
            return EditSave::Closed;
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (!sameValue(stored, *columns[closing + i], shown[i]))
            return EditSave::Changed;
    }
    return EditSave::Saved;
}

EditSave updateShownRow(DbConnection &db, const QString &table, qint64 id, const ShownValues &shown,
                        const ColumnValues &values, const ShownValues &closedWhen)
{
    // Built first, so an invalid statement returns before a transaction begins.
    const Statement update = Sql::updateById(table, values, id);
    if (!update.isValid()) {
        db.setError(update.error);
        return EditSave::Failed;
    }
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return EditSave::Failed;
    if (const EditSave check = checkShownRow(db, table, id, shown, closedWhen); check != EditSave::Saved)
        return check;
    if (!db.execute(update))
        return EditSave::Failed;
    if (db.rowsAffected() != 1) {
        db.setError(QStringLiteral("the update of %1 %2 changed %3 rows").arg(table).arg(id).arg(db.rowsAffected()));
        return EditSave::Failed;
    }
    return tx.commit() ? EditSave::Saved : EditSave::Failed;
}

} // namespace shopdesk
