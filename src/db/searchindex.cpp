/*
 * Makes the indexes behind "contains" searches and builds the search conditions that use them.
 * SQLite gets one FTS5 trigram table per searched table, filled once and then kept current by
 * triggers; PostgreSQL gets one trigram index per searched column; SQL Server gets none.
 * containsAnyCondition() turns to the FTS table only when that exists and can answer, and
 * otherwise writes LIKE conditions, so a search works without an index too. Creation and lookup
 * take the names from the same functions and must go on doing so.
 */
#include "db/searchindex.h"

#include "db/dbconnection.h"
#include "db/tablenames.h"

namespace shopdesk {

using namespace Qt::StringLiterals;

namespace {

// FTS5's trigram tokenizer answers only for three characters or more.
constexpr int trigramLength = 3;

QString joinedPrefixed(const QStringList &columns, const QString &prefix)
{
    QStringList out;
    for (const QString &c : columns)
        out << prefix + c;
    return out.join(u", "_s);
}

// With content= the FTS table holds only the index and reads the texts from the stored table by
// ID. It does not follow that table by itself, hence the triggers.
QString ftsCreate(const SearchedTable &t)
{
    return u"CREATE VIRTUAL TABLE %1 USING fts5(%2, content='%3', content_rowid='ID', tokenize='trigram')"_s.arg(
        searchTableName(t.table), t.columns.join(u", "_s), t.table);
}

// The FTS table's row of a stored row ("new") and the delete of what it
// indexed ("old"): an external-content table must be told the old values.
QString ftsInsert(const SearchedTable &t)
{
    return u"insert into %1(rowid, %2) values (new.ID, %3);"_s.arg(searchTableName(t.table), t.columns.join(u", "_s),
                                                                   joinedPrefixed(t.columns, u"new."_s));
}

// An insert into the column named like the FTS table is a command to FTS5. 'delete' removes the
// entries of the given texts, which must be exactly those indexed before, or stale entries remain.
QString ftsDelete(const SearchedTable &t)
{
    const QString fts = searchTableName(t.table);
    return u"insert into %1(%1, rowid, %2) values ('delete', old.ID, %3);"_s.arg(fts, t.columns.join(u", "_s),
                                                                                joinedPrefixed(t.columns, u"old."_s));
}

struct Trigger {
    QString name;
    QString sql;
};

QList<Trigger> ftsTriggers(const SearchedTable &t)
{
    const QString fts = searchTableName(t.table);
    // ftsInsert() and ftsDelete() end in the semicolon that SQLite demands after each statement
    // between BEGIN and END.
    return {
        {fts + u"_增"_s, u"CREATE TRIGGER %1_增 AFTER INSERT ON %2 BEGIN %3 END"_s.arg(fts, t.table, ftsInsert(t))},
        {fts + u"_删"_s, u"CREATE TRIGGER %1_删 AFTER DELETE ON %2 BEGIN %3 END"_s.arg(fts, t.table, ftsDelete(t))},
        // Only a change of a searched column touches the index (stock and
        // balances change far more often).
        {fts + u"_改"_s, u"CREATE TRIGGER %1_改 AFTER UPDATE OF %2 ON %3 BEGIN %4 %5 END"_s.arg(
                             fts, t.columns.join(u", "_s), t.table, ftsDelete(t), ftsInsert(t))},
    };
}

// A false result has two meanings, so *failed must be read as well: it is true when the query gave
// no answer.
bool sqliteObjectExists(DbConnection &db, const QString &type, const QString &name, bool *failed)
{
    const QVariant n = db.scalar(u"select count(*) from sqlite_master where type = ? and name = ?"_s, {type, name});
    *failed = !n.isValid();
    return n.toLongLong() > 0;
}

// An existing FTS table is taken as proof that its triggers and its fill are there too. The caller
// must therefore hold a write transaction around this, so that a failure halfway does not leave
// the table alone behind.
bool addSqliteIndex(DbConnection &db, const SearchedTable &t)
{
    const QString fts = searchTableName(t.table);
    bool failed = false;
    if (sqliteObjectExists(db, u"table"_s, fts, &failed))
        return true;
    if (failed || !db.execute(ftsCreate(t)))
        return false;
    for (const Trigger &trigger : ftsTriggers(t)) {
        // Triggers belong to the stored table and outlive a dropped FTS table, so an old one of
        // the same name may still be there.
        if (!db.execute(u"drop trigger if exists "_s + trigger.name) || !db.execute(trigger.sql))
            return false;
    }
    // Rows stored before the index existed.
    return db.execute(u"insert into %1(%1) values ('rebuild')"_s.arg(fts));
}

QString postgresIndexName(const SearchedTable &t, const QString &column) { return u"搜索_%1_%2"_s.arg(t.table, column); }

// The schema pg_trgm lives in, created there when the role may; empty when
// the server has no trigram index to offer.
QString trigramSchema(DbConnection &db)
{
    static const QString query = u"select n.nspname from pg_extension e join pg_namespace n on n.oid = e.extnamespace "
                                 "where e.extname = 'pg_trgm'"_s;
    QVariant schema = db.scalar(query);
    if (schema.isValid())
        return schema.toString();
    {
        Transaction tx(db, Tx::Write);
        if (!tx.started() || !db.execute(u"create extension if not exists pg_trgm schema public"_s) || !tx.commit())
            return {};
    }
    // Asked again instead of assuming public: if another workstation installed the extension
    // meanwhile, "if not exists" changed nothing and it may live in another schema.
    schema = db.scalar(query);
    return schema.isValid() ? schema.toString() : QString();
}

// Wraps the name in double quotes and doubles those inside it: a"b becomes "a""b".
QString quotedIdentifier(QString name) { return u'"' + name.replace(u'"', u"\"\""_s) + u'"'; }

bool addPostgresIndex(DbConnection &db, const SearchedTable &t)
{
    const QString schema = trigramSchema(db);
    if (schema.isEmpty())
        return true; // the plain search still works
    for (const QString &column : t.columns) {
        const QString name = postgresIndexName(t, column);
        const QVariant present = db.scalar(db.dialect().indexExistsQuery(), {name});
        if (!present.isValid())
            return false;
        if (present.toLongLong() > 0)
            continue;
        bool made = false;
        {
            // Has its own scope so that it has ended before the lookup below: PostgreSQL refuses
            // further queries in a transaction in which a statement failed.
            Transaction tx(db, Tx::Write);
            made = tx.started()
                && db.execute(u"create index if not exists %1 on %2 using gin (%3 %4.gin_trgm_ops)"_s.arg(
                    name, t.table, column, quotedIdentifier(schema)))
                && tx.commit();
        }
        // Another workstation starting at the same moment may have made it.
        if (!made && db.scalar(db.dialect().indexExistsQuery(), {name}).toLongLong() == 0)
            return false;
    }
    return true;
}

// A failed lookup counts as no index, which sends a search to the LIKE conditions.
bool hasSqliteIndex(DbConnection &db, const QString &table)
{
    bool failed = false;
    return sqliteObjectExists(db, u"table"_s, searchTableName(table), &failed);
}

// An FTS5 query for the typed text as one phrase in those columns: inside
// the phrase only '"' is special (doubled).
QString ftsPhrase(const QStringList &columns, QString typed)
{
    // For the columns A and B and the typed text x"y this gives {A B} : "x""y".
    return u"{%1} : \"%2\""_s.arg(columns.join(u' '), typed.replace(u'"', u"\"\""_s));
}

} // namespace

// A column added here does not reach an SQLite database that already has the FTS table, because
// addSqliteIndex() stops at the existing table. That table has to be dropped and made again.
const QList<SearchedTable> &searchedTables()
{
    static const QList<SearchedTable> tables{
        {Table::customers, {u"姓名"_s, u"首拼"_s, u"手机"_s, u"电话"_s, u"编号"_s}},
        {Table::serviceOrders, {u"编号"_s, u"手机"_s, u"电话"_s, u"机号"_s, u"机芯"_s, u"型号"_s}},
        {Table::salesOrders, {u"单据"_s, u"客户"_s}},
        {Table::goods, {u"单据"_s, u"名称"_s, u"首拼"_s, u"条码"_s, u"型号"_s}},
        {Table::debtAccounts, {u"账号"_s, u"名称"_s}},
    };
    return tables;
}

const SearchedTable *findSearchedTable(const QString &table)
{
    for (const SearchedTable &t : searchedTables()) {
        if (t.table == table)
            return &t;
    }
    return nullptr;
}

QString searchTableName(const QString &table) { return u"搜索_"_s + table; }

QList<SearchObject> sqliteSearchObjects()
{
    QList<SearchObject> out;
    for (const SearchedTable &t : searchedTables()) {
        const QString fts = searchTableName(t.table);
        out.append({u"table"_s, fts, ftsCreate(t)});
        // FTS5 makes these tables itself, so they carry no statement of their own. There is no
        // _content table, as the texts stay in the stored table.
        for (const char16_t *shadow : {u"_data", u"_idx", u"_docsize", u"_config"})
            out.append({u"table"_s, fts + QString::fromUtf16(shadow), {}});
        for (const Trigger &trigger : ftsTriggers(t))
            out.append({u"trigger"_s, trigger.name, trigger.sql});
    }
    return out;
}

bool addSearchIndex(DbConnection &db, const SearchedTable &table)
{
    switch (db.dialect().engine()) {
    case Engine::Sqlite: return addSqliteIndex(db, table);
    case Engine::Postgres: return addPostgresIndex(db, table);
    case Engine::SqlServer: break;
    }
    return true;
}

// On PostgreSQL this can stay false after addSearchIndexes() returned true, since a server without
// pg_trgm is passed over there.
bool searchIndexComplete(DbConnection &db)
{
    switch (db.dialect().engine()) {
    case Engine::SqlServer: return true;
    case Engine::Postgres: {
        QStringList marks;
        QVariantList names;
        for (const SearchedTable &t : searchedTables()) {
            for (const QString &c : t.columns) {
                marks << u"?"_s;
                names << postgresIndexName(t, c);
            }
        }
        const QVariant n = db.scalar(u"select count(*) from pg_indexes where schemaname = current_schema() "
                                     "and indexname in (%1)"_s.arg(marks.join(u',')),
                                     names);
        // The five tables have 5, 6, 2, 5 and 2 columns, so 20 indexes must be found.
        return n.isValid() && n.toLongLong() == names.size();
    }
    case Engine::Sqlite: break;
    }
    for (const SearchedTable &t : searchedTables()) {
        if (!hasSqliteIndex(db, t.table))
            return false;
    }
    return true;
}

// Tables finished before a failure keep their index, and a later call passes over them. progress
// may be empty; it hears (1, 5) up to (5, 5), each after the table is done.
bool addSearchIndexes(DbConnection &db, const std::function<void(int, int)> &progress)
{
    const QList<SearchedTable> &tables = searchedTables();
    const bool sqlite = db.dialect().engine() == Engine::Sqlite;
    for (int i = 0; i < tables.size(); ++i) {
        if (sqlite) {
            // One table at a time, so that other workstations' saves wait
            // for one table's fill at most.
            Transaction tx(db, Tx::Write);
            if (!tx.started() || !addSearchIndex(db, tables[i]) || !tx.commit())
                return false;
        } else if (!addSearchIndex(db, tables[i])) {
            return false;
        }
        if (progress)
            progress(i + 1, int(tables.size()));
    }
    return true;
}

Statement containsAnyCondition(DbConnection &db, const QString &table, const QStringList &columns,
                               const QString &typed)
{
    const Dialect &dialect = db.dialect();
    const SearchedTable *searched = findSearchedTable(table);
    bool covered = searched != nullptr;
    for (const QString &c : columns)
        covered = covered && searched->columns.contains(c);
    // Counts whole characters, because one outside the basic plane takes two QChars: "123" can use
    // the index, "12" cannot. The database is asked last, only when the other conditions hold.
    if (dialect.engine() == Engine::Sqlite && covered && typed.toUcs4().size() >= trigramLength
        && hasSqliteIndex(db, table)) {
        const QString fts = searchTableName(table);
        return {u"ID in (select rowid from %1 where %1 match ?)"_s.arg(fts), {ftsPhrase(columns, typed)}};
    }
    QStringList parts;
    QVariantList values;
    const QString pattern = dialect.containsPattern(typed);
    for (const QString &c : columns) {
        parts << dialect.likeClause(c);
        values << pattern;
    }
    // The parentheses let the caller join the condition with "and". There is one value per column,
    // in the order of the placeholders, and columns must not be empty.
    return {u"("_s + parts.join(u" or "_s) + u')', values};
}

} // namespace shopdesk
