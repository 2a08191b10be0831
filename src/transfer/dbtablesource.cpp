/*
 * Reads a database through the program's own schema: tables() reports those defined tables that
 * exist in it, columns() answers from the definition without a query, and readRows() hands the
 * rows one by one to a callback. A failed call returns false and leaves its text in error_, which
 * stays until a later failure replaces it.
 */
#include "transfer/dbtablesource.h"

#include "db/dbconnection.h"
#include "db/schema.h"

#include <QSqlError>
#include <QSqlQuery>

namespace shopdesk {

bool DbTableSource::tables(QStringList *names)
{
    names->clear();
    for (const TableDef &t : tableDefinitions()) {
        const QVariant n = db_.scalar(db_.dialect().tableExistsQuery(), {t.name});
        if (!n.isValid()) {
            error_ = db_.errorText();
            return false;
        }
        if (n.toLongLong() > 0)
            *names << t.name;
    }
    return true;
}

bool DbTableSource::columns(const QString &table, QStringList *names)
{
    const TableDef *def = findTable(table);
    if (!def) {
        error_ = QStringLiteral("no table %1").arg(table);
        return false;
    }
    *names = def->columnNames();
    return true;
}

bool DbTableSource::readRows(const QString &table, const std::function<bool(const QVariantList &row)> &row)
{
    const TableDef *def = findTable(table);
    if (!def) {
        error_ = QStringLiteral("no table %1").arg(table);
        return false;
    }
    // Names from our own definitions only; nothing typed goes into the text.
    const QStringList columns = def->columnNames();
    QSqlQuery q(db_.database());
    q.setForwardOnly(true);
    // The column list is the one columns() returns, so a value's position in the row matches its
    // name there.
    if (!q.exec(QStringLiteral("select %1 from %2 order by %3").arg(columns.join(u','), def->name, columns.first()))) {
        error_ = q.lastError().text().trimmed();
        db_.noteError(q.lastError());
        return false;
    }
    QVariantList values;
    while (q.next()) {
        values.clear();
        for (int i = 0; i < columns.size(); ++i)
            values << q.value(i);
        if (!row(values)) {
            error_ = QStringLiteral("stopped");
            return false;
        }
    }
    // next() also returns false on an error; without this check a read broken off midway would
    // pass for a complete table.
    if (q.lastError().isValid()) {
        error_ = q.lastError().text().trimmed();
        return false;
    }
    return true;
}

} // namespace shopdesk
