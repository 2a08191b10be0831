#pragma once
// Indexes for contains-searches ("5678" finds 13912345678) over the columns
// a clerk searches by: SQLite keeps an FTS5 trigram table per searched table,
// filled by triggers inside the same write transactions as the rows;
// PostgreSQL keeps pg_trgm GIN indexes that its ilike uses by itself (when
// the role may create the extension). SQL Server and databases without the
// index search by a plain scan.
#include "db/statement.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace shopdesk {

class DbConnection;
class Dialect;

struct SearchedTable {
    QString table;
    QStringList columns;
};

// The tables and columns the index covers.
const QList<SearchedTable> &searchedTables();
const SearchedTable *findSearchedTable(const QString &table);

// Name of the SQLite FTS table of a searched table.
QString searchTableName(const QString &table);
// The schema objects (type, name) the index adds to an SQLite database,
// with the exact text SQLite keeps of each (empty for the tables FTS5 makes
// for itself); a restore accepts these and nothing else.
struct SearchObject {
    QString type;
    QString name;
    QString sql;
};
QList<SearchObject> sqliteSearchObjects();

// Creates what a table's index lacks and fills it from the rows already
// stored. SQLite: inside the caller's write transaction. PostgreSQL: each
// index in a transaction of its own, after the extension; a server that
// refuses the extension leaves the plain search (true).
bool addSearchIndex(DbConnection &db, const SearchedTable &table);
// Whether every table's index is in place (SQL Server: true, it has none).
bool searchIndexComplete(DbConnection &db);
// Adds every missing table index; progress(done, total) after each table.
bool addSearchIndexes(DbConnection &db, const std::function<void(int, int)> &progress = {});

// "column contains typed" over several columns of a searched table, as a
// condition with its values: through the index where it can answer (SQLite
// FTS5 with at least three characters typed), a like scan otherwise. The
// typed text is a value, never SQL.
Statement containsAnyCondition(DbConnection &db, const QString &table, const QStringList &columns,
                               const QString &typed);

} // namespace shopdesk
