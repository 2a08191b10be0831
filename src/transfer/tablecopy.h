#pragma once
// Copies the shop's tables from a source (another database of ours, the
// data file of the Windows installation) into a database of ours, and
// compares two databases table by table.
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace shopdesk {

class DbConnection;
class TableSource;
struct TableDef;

struct TableCopyReport {
    QString table;
    qint64 rows = 0;
    QStringList unknownColumns; // source columns our table lacks (not copied)
};

struct CopyOutcome {
    bool ok = false;
    QString error;
    QList<TableCopyReport> tables; // the tables copied, in our order
    QStringList missingTables;     // our tables the source lacks (left as they were)
};

// Our tables the source holds, each with its name there (any letter case);
// missing (when given) gets the names of ours it lacks. False, with the
// reason, when the source cannot be read or holds none of ours.
bool matchOurTables(TableSource &source, QList<std::pair<const TableDef *, QString>> *present, QStringList *missing,
                    QString *error);

// Every table of ours the source holds replaces the rows of that table in
// the target, in one write transaction on the target: columns mapped by name
// (letter case ignored), values converted to the column's type, the IDs
// kept, a password stored in clear in User1 hashed on the way. Refuses a
// source that holds none of our tables. A value that does not fit its
// column fails the whole copy with the table, row and column named.
CopyOutcome copyIntoDatabase(TableSource &source, DbConnection &target);

// Whether any of our tables holds a row (the copy then replaces data).
bool holdsShopData(DbConnection &db, bool *failed = nullptr);

struct TableComparison {
    QString table;
    qint64 sourceRows = 0;
    qint64 targetRows = 0;
    QString sourceMoney; // the sum of the table's money columns, exact
    QString targetMoney;
    bool equal() const { return sourceRows == targetRows && sourceMoney == targetMoney; }
};

// Row counts and money sums of every table of ours in both databases;
// false (with error) when a read failed.
bool compareDatabases(DbConnection &source, DbConnection &target, QList<TableComparison> *tables,
                      QString *error);

} // namespace shopdesk
