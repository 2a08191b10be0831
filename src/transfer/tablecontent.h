#pragma once
// What the rows of one of our tables hold, whatever engine they were read
// from: each value in the form its column stores it, so that a table read
// from SQLite and the same table read from a server compare equal.
#include "db/dialect.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <optional>

namespace shopdesk {

class TableSource;
struct TableDef;

// The value as a column of that type stores it: numbers and dates from their
// text, a date as its moment; nothing when it cannot be (a picture in a text
// column, a date that is none).
std::optional<QVariant> storedValue(const QVariant &value, ColumnType type);

// One row (a value per column of the table, in its order) as bytes that are
// equal exactly when every value is stored alike; an empty text and no value
// differ.
QByteArray rowContent(const TableDef &def, const QVariantList &row);

struct TableContent {
    qint64 rows = 0;
    QByteArray hash; // over every row, in the order read
    QString money;   // the exact sum of the money columns (prices, amounts, balances)
};

// Reads the table as the source hands it out (its columns found by name,
// any letter case). proceed, when given, is asked every few hundred rows; a
// false stops the read. False, with the reason, when the read failed or was
// stopped.
bool readTableContent(TableSource &source, const TableDef &def, const QString &sourceName, TableContent *content,
                      QString *error, const std::function<bool()> &proceed = {});

} // namespace shopdesk
