#pragma once
// Where copied shop data comes from: another database of ours (moving
// between the standalone file and a server) or the data file of the Windows
// installation. A source lists its tables and their columns and hands out
// each table's rows in its stored order; the copy maps them onto our tables
// by name.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace shopdesk {

class TableSource {
public:
    virtual ~TableSource() = default;
    // The names of the source's tables (any letter case); false on failure.
    virtual bool tables(QStringList *names) = 0;
    // The column names of one table, in order; false on failure.
    virtual bool columns(const QString &table, QStringList *names) = 0;
    // Calls row() with each row's values, in the order of columns(); a
    // false from row() stops the read (and the call returns false). Text as
    // QString, numbers as numbers or their text, dates as QDateTime (or an
    // invalid QVariant for none), pictures as QByteArray, empty cells as
    // null QVariants. False on failure.
    virtual bool readRows(const QString &table, const std::function<bool(const QVariantList &row)> &row) = 0;
    // Why the last call failed.
    virtual QString errorText() const = 0;
};

} // namespace shopdesk
