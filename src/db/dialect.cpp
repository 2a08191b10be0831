#include "db/dialect.h"

namespace shopdesk {

QString Dialect::columnType(ColumnType type) const
{
    switch (engine_) {
    case Engine::Sqlite:
        switch (type) {
        case ColumnType::AutoId: return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        case ColumnType::Text50: return QStringLiteral("VARCHAR(50)");
        case ColumnType::Text255: return QStringLiteral("VARCHAR(255)");
        case ColumnType::Memo: return QStringLiteral("TEXT");
        case ColumnType::Binary: return QStringLiteral("BLOB");
        case ColumnType::DateTime: return QStringLiteral("DATETIME");
        case ColumnType::Integer: return QStringLiteral("INTEGER");
        }
        break;
    case Engine::Postgres:
        switch (type) {
        case ColumnType::AutoId: return QStringLiteral("SERIAL PRIMARY KEY");
        case ColumnType::Text50: return QStringLiteral("VARCHAR(50)");
        case ColumnType::Text255: return QStringLiteral("VARCHAR(255)");
        case ColumnType::Memo: return QStringLiteral("TEXT");
        case ColumnType::Binary: return QStringLiteral("BYTEA");
        case ColumnType::DateTime: return QStringLiteral("TIMESTAMP");
        case ColumnType::Integer: return QStringLiteral("INTEGER");
        }
        break;
    case Engine::SqlServer:
        switch (type) {
        case ColumnType::AutoId: return QStringLiteral("INT IDENTITY(1,1) PRIMARY KEY");
        case ColumnType::Text50: return QStringLiteral("NVARCHAR(50)");
        case ColumnType::Text255: return QStringLiteral("NVARCHAR(255)");
        case ColumnType::Memo: return QStringLiteral("NVARCHAR(MAX)");
        case ColumnType::Binary: return QStringLiteral("VARBINARY(MAX)");
        case ColumnType::DateTime: return QStringLiteral("DATETIME");
        case ColumnType::Integer: return QStringLiteral("INT");
        }
        break;
    }
    return QString();
}

QString Dialect::limitOffset(const QString &select, int limit, int offset) const
{
    // On SQL Server, offset and fetch belong to the order by clause, so the select passed in must
    // end with one. With limit 50 and offset 100 this appends "offset 100 rows fetch next 50 rows
    // only". Only the appended literal goes through arg(), so a '%' inside the select is left
    // alone.
    if (engine_ == Engine::SqlServer)
        return select + QStringLiteral(" offset %1 rows fetch next %2 rows only").arg(offset).arg(limit);
    return select + QStringLiteral(" limit %1 offset %2").arg(limit).arg(offset);
}

QString Dialect::likeClause(const QString &column) const
{
    // SQLite's like already ignores ASCII case; SQL Server's default
    // collations do too. PostgreSQL needs ilike.
    if (engine_ == Engine::Postgres)
        return column + QStringLiteral(" ilike ? escape '\\'");
    return column + QStringLiteral(" like ? escape '\\'");
}

QString Dialect::likeClauseOnAny(const QString &column) const
{
    // PostgreSQL has no ilike for numbers, hence the cast; SQLite's like converts a number to text
    // by itself.
    switch (engine_) {
    case Engine::Postgres: return QStringLiteral("cast(%1 as text) ilike ? escape '\\'").arg(column);
    case Engine::SqlServer: return QStringLiteral("cast(%1 as nvarchar(max)) like ? escape '\\'").arg(column);
    case Engine::Sqlite: break;
    }
    return likeClause(column);
}

QString Dialect::lockingSelect(const QString &columns, const QString &table) const
{
    return lockingSelect(columns, table, QStringLiteral("ID=?"));
}

QString Dialect::lockingSelect(const QString &columns, const QString &table, const QString &condition) const
{
    // At most one row can match a lookup by primary key, so it needs no order. The test compares
    // the exact text: "ID = ?" with spaces would merely get a needless order by.
    const QString byId = condition == QLatin1String("ID=?") ? QString() : QStringLiteral(" order by ID");
    switch (engine_) {
    case Engine::Postgres:
        return QStringLiteral("select %1 from %2 where %3%4 for update").arg(columns, table, condition, byId);
    case Engine::SqlServer:
        // The update lock is kept until the transaction ends and makes a second updlock reader of
        // the row wait, so two read-modify-writes cannot start from the same value.
        return QStringLiteral("select %1 from %2 with (updlock, rowlock) where %3%4").arg(columns, table, condition, byId);
    case Engine::Sqlite: break; // the transaction began immediate and holds the write lock
    }
    return QStringLiteral("select %1 from %2 where %3%4").arg(columns, table, condition, byId);
}

QStringList Dialect::beforeExplicitIds(const QString &table) const
{
    // SQL Server allows identity_insert on for one table per session at a time, so the matching
    // afterExplicitIds() has to run before the next table is begun.
    if (engine_ == Engine::SqlServer)
        return {QStringLiteral("set identity_insert %1 on").arg(table)};
    return {};
}

QStringList Dialect::afterExplicitIds(const QString &table) const
{
    switch (engine_) {
    case Engine::Postgres:
        // Explicit ids do not advance a PostgreSQL sequence. After seed rows 1 to 5 this sets it
        // to 5 and the next insert gets 6; without it, that insert could collide with a seed row.
        // The column is written 'id' because unquoted names are stored in lower case and this
        // argument is not folded.
        return {QStringLiteral("select setval(pg_get_serial_sequence('%1', 'id'), (select max(ID) from %1))").arg(table)};
    case Engine::SqlServer: return {QStringLiteral("set identity_insert %1 off").arg(table)};
    case Engine::Sqlite: break;
    }
    return {};
}

QString Dialect::escapeLike(const QString &typed) const
{
    QString out;
    out.reserve(typed.size());
    for (QChar c : typed) {
        // The backslash is escaped too, or a typed one would swallow the character after it. Typed
        // 50%_a becomes 50\%\_a.
        if (c == u'%' || c == u'_' || c == u'\\' || (c == u'[' && engine_ == Engine::SqlServer))
            out += u'\\';
        out += c;
    }
    return out;
}

// The outer '%' are added after escaping and so stay wildcards. Empty input gives "%%", which
// matches any text but not null.
QString Dialect::containsPattern(const QString &typed) const { return u'%' + escapeLike(typed) + u'%'; }

QString Dialect::insertReturningId(const QString &insertSql) const
{
    // The clause is appended at the very end, so the insert must not finish with a semicolon, and
    // the table's autonumber column must be called ID.
    return insertReturnsId() ? insertSql + QStringLiteral(" returning ID") : insertSql;
}

QString Dialect::insertedIdQuery() const
{
    // @@IDENTITY, not SCOPE_IDENTITY(): the insert ran as a batch of its own.
    return engine_ == Engine::SqlServer ? QStringLiteral("select @@IDENTITY") : QString();
}

QString Dialect::beginStatement(Tx mode) const
{
    // SQLite's plain begin takes no lock until the first write, which then
    // fails when another connection wrote meanwhile. The servers lock rows
    // as they are read for update (lockingSelect).
    if (engine_ == Engine::Sqlite && mode == Tx::Write)
        return QStringLiteral("begin immediate");
    return QString();
}

QStringList Dialect::snapshotStatements() const
{
    switch (engine_) {
    case Engine::Postgres: return {QStringLiteral("set transaction isolation level repeatable read, read only")};
    // Its snapshot isolation must be allowed database by database; serializable
    // reads hold their locks instead, so writers wait for the copy.
    case Engine::SqlServer: return {QStringLiteral("set transaction isolation level serializable")};
    // In WAL mode the first read of a transaction fixes what all of it sees.
    case Engine::Sqlite: break;
    }
    return {QStringLiteral("select count(*) from sqlite_master")};
}

QStringList Dialect::afterSnapshotStatements() const
{
    // SQL Server keeps the isolation level for the rest of the session.
    if (engine_ == Engine::SqlServer)
        return {QStringLiteral("set transaction isolation level read committed")};
    return {};
}

QStringList Dialect::schemaLockStatements() const
{
    switch (engine_) {
    // An advisory lock excludes only those who ask for the same key, and is released at commit or
    // rollback.
    case Engine::Postgres: return {QStringLiteral("select pg_advisory_xact_lock(74657201)")};
    case Engine::SqlServer:
        return {QStringLiteral("exec sp_getapplock @Resource = 'shopdesk-schema', @LockMode = 'Exclusive', "
                               "@LockOwner = 'Transaction', @LockTimeout = %1")
                    .arg(lockWaitMs)};
    case Engine::Sqlite: break; // begin immediate already excludes every other writer
    }
    return {};
}

QString Dialect::createIndexIfMissing(const QString &index, const QString &table, const QString &column,
                                      bool unique) const
{
    // The existence check goes by name alone: an index of that name with other columns is left as
    // it is, so a changed definition needs a new name.
    const QString kind = unique ? QStringLiteral("unique index") : QStringLiteral("index");
    if (engine_ == Engine::SqlServer)
        return QStringLiteral("if not exists (select 1 from sys.indexes where name = '%1') create %4 %1 on %2 (%3)")
            .arg(index, table, column, kind);
    return QStringLiteral("create %4 if not exists %1 on %2 (%3)").arg(index, table, column, kind);
}

QString Dialect::leadingNumber(const QString &column) const
{
    switch (engine_) {
    case Engine::Postgres:
        // The longest leading number as text, cast exactly. An exponent keeps
        // four digits (after leading zeros), within what numeric holds; the
        // pattern has no '?', which would pass for a placeholder.
        return QStringLiteral("coalesce(cast(substring(%1 from '^[ \\t\\n\\r\\f\\v]*([+-]{0,1}([0-9]+[.]{0,1}[0-9]*|[.][0-9]+)"
                              "([eE][+-]{0,1}0*[0-9]{1,4}){0,1})') as numeric), 0)")
            .arg(column);
    case Engine::SqlServer:
        // The leading run of number characters, when it is a number.
        return QStringLiteral("coalesce(try_cast(left(ltrim(%1), patindex('%[^0-9.eE+-]%', ltrim(%1) + 'x') - 1) "
                              "as float), 0)")
            .arg(column);
    case Engine::Sqlite: break;
    }
    // SQLite's cast reads the longest leading number, 0 when there is none.
    return QStringLiteral("coalesce(cast(%1 as real), 0)").arg(column);
}

QString Dialect::createNumberIndexIfMissing(const QString &index, const QString &table, const QString &column) const
{
    if (engine_ != Engine::Postgres)
        return QString();
    return QStringLiteral("create index if not exists %1 on %2 ((%3))").arg(index, table, leadingNumber(column));
}

QStringList Dialect::exclusiveLockStatements() const
{
    switch (engine_) {
    // The name is hashed to an integer. Two names with equal hashes just wait for each other
    // needlessly. The two-key form has a key space apart from the single key of
    // schemaLockStatements().
    case Engine::Postgres: return {QStringLiteral("select pg_advisory_xact_lock(74657202, hashtext(?))")};
    case Engine::SqlServer:
        return {QStringLiteral("exec sp_getapplock @Resource = ?, @LockMode = 'Exclusive', "
                               "@LockOwner = 'Transaction', @LockTimeout = %1")
                    .arg(lockWaitMs)};
    case Engine::Sqlite: break; // begin immediate already excludes every other writer
    }
    return {};
}

QString Dialect::tableExistsQuery() const
{
    switch (engine_) {
    case Engine::Postgres:
        // PostgreSQL folds unquoted names to lower case, so a table created as Goods is listed as
        // goods; lowering both sides finds it either way.
        return QStringLiteral("select count(*) from information_schema.tables where table_schema = current_schema() "
                              "and lower(table_name) = lower(?)");
    case Engine::SqlServer:
        return QStringLiteral("select count(*) from information_schema.tables where table_schema = schema_name() "
                              "and table_name = ?");
    case Engine::Sqlite: break;
    }
    return QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = ? collate nocase");
}

QString Dialect::indexExistsQuery() const
{
    switch (engine_) {
    case Engine::Postgres:
        return QStringLiteral("select count(*) from pg_indexes where schemaname = current_schema() "
                              "and lower(indexname) = lower(?)");
    case Engine::SqlServer: return QStringLiteral("select count(*) from sys.indexes where name = ?");
    case Engine::Sqlite: break;
    }
    return QStringLiteral("select count(*) from sqlite_master where type = 'index' and name = ? collate nocase");
}

QStringList Dialect::sessionSetup() const
{
    // Both servers read the bare number as milliseconds, so 10000 is ten seconds. The settings
    // belong to the session and are gone when a connection is reopened.
    switch (engine_) {
    case Engine::Postgres:
        // Notices ("drop cascades to ...") are not for the shop's eyes.
        return {QStringLiteral("set client_min_messages to warning"),
                QStringLiteral("set lock_timeout = %1").arg(lockWaitMs)};
    case Engine::SqlServer: return {QStringLiteral("set lock_timeout %1").arg(lockWaitMs)};
    case Engine::Sqlite: break; // the busy timeout is a connect option
    }
    return {};
}

QString Dialect::serverIdentity() const
{
    // Null on a local socket: then there is one server only.
    if (engine_ == Engine::Postgres)
        return QStringLiteral("select host(inet_server_addr()) || ':' || inet_server_port()");
    return {};
}

// Qt applies connect options only when the connection opens, so they must be set before that.
QString Dialect::sqliteConnectOptions() const { return QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(lockWaitMs); }

} // namespace shopdesk
