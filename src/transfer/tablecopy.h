#pragma once
// Copies the shop's tables from a source (another database of ours, the
// data file of the Windows installation) into a database of ours, and
// compares two databases table by table.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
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

// Asked before each table and every few hundred rows with the tables done
// and the tables in all; a false cancels the copy, which then changes
// nothing.
using CopyProgress = std::function<bool(int done, int total)>;

struct CopyOptions {
    // A password stored in clear in User1 is hashed on the way (the data file
    // of the Windows installation); a copy of one of our own databases keeps
    // every value as stored, so that it compares equal with its source.
    bool hashClearPasswords = true;
    CopyProgress progress;
};

// Every table of ours the source holds replaces the rows of that table in
// the target, in one write transaction on the target (or inside the
// caller's): columns mapped by name (letter case ignored), values converted
// to the column's type, the IDs kept. Refuses a source that holds none of
// our tables. A value that does not fit its column fails the whole copy
// with the table, row and column named.
CopyOutcome copyIntoDatabase(TableSource &source, DbConnection &target, const CopyOptions &options = {});

struct TableComparison {
    QString table;
    qint64 sourceRows = 0;
    qint64 targetRows = 0;
    QByteArray sourceHash; // over every column of every row, in ID order
    QByteArray targetHash;
    QString sourceMoney; // the sum of the table's money columns, exact
    QString targetMoney;
    bool equal() const
    {
        return sourceRows == targetRows && sourceHash == targetHash && sourceMoney == targetMoney;
    }
};

// Every table of ours the source holds, read from both sides (rows, their
// content, money sums): what a copy is checked by. False (with error) when
// a read failed, the target lacks the table or progress cancelled.
bool compareTables(TableSource &source, TableSource &target, QList<TableComparison> *tables, QString *error,
                   const CopyProgress &progress = {});

} // namespace shopdesk
