#pragma once
// Bringing in the data of the Windows installation (its Access data file):
// every table of ours the file holds replaces that table's rows. A database
// that already holds shop data is replaced only when a copy of it is kept
// first.
#include "transfer/tablecopy.h"

#include <QString>

class QTextStream;

namespace shopdesk {

class DbConnection;
class TableSource;

struct ImportOutcome {
    bool ok = false;
    bool holdsData = false; // refused: the database holds shop data and no copy was asked for
    QString error;
    CopyOutcome copy;
};

// The rows of the source into the database. With shop data there, keepCopy
// names the file the data goes to first (a standalone snapshot, or the
// server's data as a standalone file); empty refuses. progress (when given)
// is asked as the copy goes on; a false cancels it and nothing changes.
ImportOutcome importTables(TableSource &source, DbConnection &db, const QString &keepCopy,
                           const CopyProgress &progress = {});
// The same from an Access data file, read by a process of its own
// (transfer/jetprocesssource.h).
ImportOutcome importDataFile(const QString &file, DbConnection &db, const QString &keepCopy,
                             const CopyProgress &progress = {});

// Where the data already here goes before an import replaces it:
// databak/导入前-<stamp>.bak of the run directory.
QString importKeepCopyPath(const QString &runDirectory);

// Per table: rows brought in and the columns not known here.
QString importReportText(const CopyOutcome &copy);

// shopdesk --import-jet FILE [--replace]: opens the run directory's database
// as the program does and imports; --replace keeps a copy of data already
// there in databak/ and replaces it. The report or the reason goes to out.
// Returns the exit code (0 when imported).
int runImportCommand(const QString &runDirectory, const QString &file, bool replace, QTextStream &out);

} // namespace shopdesk
