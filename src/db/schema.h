#pragma once
// The tables of the shop's database, their columns in order, keys and
// indexes, and the rows a new database starts with.
#include "db/dialect.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace shopdesk {

class DbConnection;

struct ColumnDef {
    QString name;
    ColumnType type = ColumnType::Text50;
};

struct TableDef {
    QString name;
    QList<ColumnDef> columns;
    QStringList uniqueColumns; // one unique index each
    QStringList indexedColumns; // one plain index each (what lists filter by)
    // One index each on the number the text starts with, where the engine
    // uses one (Dialect::createNumberIndexIfMissing): lists that compare it.
    QStringList numberIndexedColumns;
    QStringList columnNames() const;
    // The column of that name, in any case; nullptr when the table has none.
    const ColumnDef *column(const QString &name) const;
};

// A column written as "名称" (text of at most 50 characters) or marked
// "名称:255", "备注:memo", "img:bin", "时间:date", "Cash:int".
ColumnDef columnOfEntry(const QString &entry);

const QList<TableDef> &tableDefinitions();
const TableDef *findTable(const QString &name);

// The name of the plain index on one column.
QString plainIndexName(const QString &table, const QString &column);
QString uniqueIndexName(const QString &table, const QString &column);
QString numberIndexName(const QString &table, const QString &column);

// The CREATE TABLE and CREATE INDEX statements of one table.
QStringList createStatements(const Dialect &dialect, const TableDef &table);

// True when the database already holds our tables (it is never touched then).
bool hasSchema(DbConnection &db);
// Creates every table and inserts the seed rows, in one write transaction
// under a lock that keeps a second workstation waiting; true without
// touching anything when the tables turn out to exist by then. Inside a
// caller's transaction it joins that one, and a server's search index is
// left to the caller (addSearchIndexes once it has committed).
bool createSchemaWithSeed(DbConnection &db);

// The rows a new database starts with, table by table: each row a value for
// every column of the table in its order (ID first), the rows in ID order.
struct SeedTable {
    QString table;
    QList<QVariantList> rows;
};
QList<SeedTable> seedTables();

// Adds the plain indexes a database made by an older version lacks; they
// only speed up lists, so a failure leaves the database as it was.
bool addMissingIndexes(DbConnection &db);

// Seed hashes of the initial password "vobix" of the two seed accounts.
QString seedPasswordHash(int accountId);
// The permission names of a new database in ID order (with their IDs).
QList<QPair<int, QString>> seedPermissions();

} // namespace shopdesk
