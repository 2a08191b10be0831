#pragma once
// Every difference between the database engines lives here: column types,
// autonumbers, row limits, case-insensitive like, locking reads, how a
// transaction takes the write lock, lock waits, how results are buffered
// and how a worker thread gets a connection of its own.
#include <QString>
#include <QStringList>

namespace shopdesk {

enum class Engine { Sqlite, Postgres, SqlServer };

// Integer is a plain whole number (a peer database's counts); the shop's own
// tables keep their numbers as text.
enum class ColumnType { AutoId, Text50, Text255, Memo, Binary, DateTime, Integer };

// What a transaction is for: Read never writes; Write takes the write lock
// when it begins.
enum class Tx { Read, Write };

class Dialect {
public:
    // How long a statement waits for another workstation's lock before it
    // fails, on every engine.
    static constexpr int lockWaitMs = 10000;

    explicit Dialect(Engine engine = Engine::Sqlite) : engine_(engine) {}
    Engine engine() const { return engine_; }

    QString columnType(ColumnType type) const;
    // "select * from T where cond" limited to n rows, skipping offset rows.
    QString limitOffset(const QString &selectWithoutLimit, int limit, int offset) const;
    // like that ignores letter case on every engine, with '\' as the escape.
    QString likeClause(const QString &column) const;
    // The same on a column that may not be text (ID and the like).
    QString likeClauseOnAny(const QString &column) const;
    // The typed text with every character that like treats as special
    // escaped by '\' (SQL Server also treats '[' so).
    QString escapeLike(const QString &typed) const;
    // The contains-search pattern for a value typed by the user.
    QString containsPattern(const QString &typed) const;
    // "select columns from table where ID=?" that locks the row it reads
    // until the transaction ends (read-modify-write of stock and balances).
    QString lockingSelect(const QString &columns, const QString &table) const;
    // The same for every row the condition ('?' for its values) finds, locked
    // in ID order, so that two transactions locking overlapping rows wait
    // for each other instead of deadlocking.
    QString lockingSelect(const QString &columns, const QString &table, const QString &condition) const;
    // Statements around inserts that give the autonumber column explicit
    // values (seed rows), so later inserts continue after them.
    QStringList beforeExplicitIds(const QString &table) const;
    QStringList afterExplicitIds(const QString &table) const;

    // The insert as run: PostgreSQL tells the new autonumber only when the
    // insert asks for it.
    QString insertReturningId(const QString &insertSql) const;
    bool insertReturnsId() const { return engine_ == Engine::Postgres; }
    // A query run after an insert for its autonumber; empty where the
    // driver tells it.
    QString insertedIdQuery() const;

    // The statement that begins a transaction of that mode; empty: the
    // driver's own begin.
    QString beginStatement(Tx mode) const;
    // Statements run first inside a read transaction that make every later
    // read of it see the database as at one moment, while other connections
    // go on writing (a copy of the whole database), and those that set the
    // connection back once it has ended.
    QStringList snapshotStatements() const;
    QStringList afterSnapshotStatements() const;
    // Statements run inside a write transaction before the schema is
    // created, so that two workstations never create it at once.
    QStringList schemaLockStatements() const;
    // Statements run inside a write transaction, with one bound value (the
    // name of what is locked), that hold a lock of that name until the
    // transaction ends: a check followed by an insert (a free document
    // number, the day's review) then runs alone on every engine.
    QStringList exclusiveLockStatements() const;
    // Counts the tables named ? (one row, one column) in the connection's
    // schema.
    QString tableExistsQuery() const;
    // Counts the indexes named ? (one row, one column) in the connection's schema.
    QString indexExistsQuery() const;
    // Creates the plain index unless it exists (our own names only).
    QString createIndexIfMissing(const QString &index, const QString &table, const QString &column,
                                 bool unique = false) const;
    // The number a text column starts with, as parseNumber reads it (blanks,
    // a sign, digits with one point, an exponent; 0 when there is none), for
    // comparing stored quantities in SQL. Out-of-range exponents give an
    // infinity (SQLite) or a number as large (PostgreSQL): on either side of
    // every limit alike.
    QString leadingNumber(const QString &column) const;
    // Creates the index on leadingNumber(column) unless it exists; empty
    // where the engine would not use one: SQLite keeps the ID-ordered scan
    // of a list (it has no statistics to prefer the index and sort), SQL
    // Server indexes no expressions.
    QString createNumberIndexIfMissing(const QString &index, const QString &table, const QString &column) const;

    // Statements run once on every new connection (lock waits, notices).
    QStringList sessionSetup() const;
    // A select of one text telling which server answers (its address and
    // port), so that a reconnect can tell a failover from a restart; empty
    // where there is nothing to tell.
    QString serverIdentity() const;
    // Connect options of an SQLite connection.
    QString sqliteConnectOptions() const;

    // Whether a read cursor keeps the whole result client-side, so that
    // other statements may run on the connection while it is walked.
    bool bufferedResults() const { return engine_ == Engine::Postgres; }
    // Whether a statement may run while a forward cursor of the same
    // connection is still open: SQLite runs several at once, a buffered
    // result is already read, a streamed one is cut off.
    bool runsBesideOpenCursor() const { return engine_ != Engine::SqlServer; }
    // Whether a server has standbys that a connection of its own may read
    // on while the primary takes the writes (PostgreSQL's hot standby).
    bool readsOnStandby() const { return engine_ == Engine::Postgres; }
    // Whether a worker's connection is a clone of the driver connection
    // (servers) rather than the same file opened anew (SQLite).
    bool clonesConnection() const { return engine_ != Engine::Sqlite; }

private:
    Engine engine_;
};

} // namespace shopdesk
