#pragma once
// Moving the shop's data between the standalone file and a server database
// in one step: every table read from one snapshot of the source and written
// in one transaction on the target, then the target compared with that same
// snapshot (rows and content of every table) before the transaction
// commits. Whatever goes wrong leaves the target as it was.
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
// when missing, in the same transaction); refuses one that does. The source
// connection must not be inside a transaction. progress (tables copied,
// then tables checked) may cancel.
MigrationOutcome migrateDatabase(DbConnection &source, DbConnection &target, const CopyProgress &progress = {});

// The database copied into a new standalone file at `file` (an existing
// file is replaced only once the copy compared equal; a failed copy leaves
// nothing behind).
MigrationOutcome exportToStandaloneFile(DbConnection &source, const QString &file, const CopyProgress &progress = {});

// The database as a standalone file the restore accepts: a snapshot of the
// standalone file, or the server's data copied and compared. A copy the
// restore would refuse is removed; false then, with the reason in why.
bool keepStandaloneCopy(DbConnection &db, const QString &file, QString *why = nullptr,
                        const CopyProgress &progress = {});

// The report's lines: one per table that differs, or one per table copied.
QString comparisonText(const QList<TableComparison> &tables);

} // namespace shopdesk
