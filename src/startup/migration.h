#pragma once
// Moving the shop's data between the standalone file and a server database
// in one step: every table copied in one transaction on the target, then
// both sides compared (rows per table, money sums) before it counts as done.
#include "transfer/tablecopy.h"

#include <QList>
#include <QString>

namespace shopdesk {

class DbConnection;

struct MigrationOutcome {
    bool ok = false;
    QString error;
    QList<TableComparison> comparison; // filled once the copy ran
};

// Copies into a database that holds no shop data yet (its tables are made
// when missing); refuses one that does.
MigrationOutcome migrateDatabase(DbConnection &source, DbConnection &target);

// The database copied into a new standalone file at `file` (an existing
// file is replaced only once the copy compared equal; a failed copy leaves
// nothing behind).
MigrationOutcome exportToStandaloneFile(DbConnection &source, const QString &file);

// The database as a standalone file the restore accepts: a snapshot of the
// standalone file, or the server's data copied and compared. A copy the
// restore would refuse is removed; false then.
bool keepStandaloneCopy(DbConnection &db, const QString &file);

// The report's lines: one per table that differs, or one per table copied.
QString comparisonText(const QList<TableComparison> &tables);

} // namespace shopdesk
