#pragma once
// The standalone database of a first start.
#include <QString>

namespace shopdesk {

class DbConnection;

// True when there is no database to keep at path: no file, an empty file, or
// an SQLite file without a single table (what a first start that crashed
// leaves behind). A file with any content of its own is never taken for one.
bool needsFirstDatabase(const QString &path);

// Builds the tables and the initial rows in a work file beside path and
// moves it into place only when complete, then opens db on it. On failure
// nothing is left under path but what was there before.
bool buildFirstDatabase(DbConnection &db, const QString &path);

} // namespace shopdesk
