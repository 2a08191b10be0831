#pragma once
// The program's database connection.
//
// How every subsystem reaches the database:
// - Reads go through RecordSet (db/recordset.h) or a list model built on
//   RecordTableModel (db/recordtablemodel.h), with statements from
//   db/sqlshapes.h; a failed read is an error (RecordSet::failed()), never
//   a short list.
// - Writes are statements from db/sqlshapes.h run by execute() inside a
//   Transaction(db, Tx::Write), called from the subsystem's core functions
//   (createGoods, bookStockIn, deleteGoods, ...), one transaction per user
//   action.
// - Widget code runs no SQL of its own: it calls those core functions and
//   fills its lists from the models.
// - Whatever differs between SQLite, PostgreSQL and SQL Server is a method
//   of Dialect (db/dialect.h), nowhere else.
#include "db/dialect.h"
#include "db/statement.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QSqlError;
class QSqlQuery;

namespace shopdesk {

// Runs a statement with its values bound in order.
bool runStatement(QSqlQuery &query, const QString &sql, const QVariantList &values);

// What a worker thread needs to open a connection like another one: taken on
// the thread that owns the original, used on the worker's.
struct ConnectionSource {
    Engine engine = Engine::Sqlite;
    QString sqliteFile;
    QString connectionName;
    QStringList sessionStatements;
    bool isValid() const { return engine == Engine::Sqlite ? !sqliteFile.isEmpty() : !connectionName.isEmpty(); }
};

class DbConnection {
public:
    DbConnection();
    ~DbConnection();
    DbConnection(const DbConnection &) = delete;
    DbConnection &operator=(const DbConnection &) = delete;

    // Opens (creating when missing) an SQLite database file.
    bool openSqlite(const QString &path);
    // Opens an already configured QSqlDatabase of this connection's name
    // (server engines); fills errorText() on failure.
    bool openConfigured(Engine engine);
    // Opens a connection of its own on the same database as the source
    // (for a worker thread: a connection belongs to the thread that opened it).
    bool openLike(const ConnectionSource &source);
    ConnectionSource source() const;
    // Runs a session setting (such as a search path) now and again on every
    // connection opened like this one.
    bool setSession(const QString &sql);
    void close();
    bool isOpen() const;
    // A server connection that was lost (the server restarted, the network
    // dropped) is opened again, with its session, when no transaction was
    // running on it: what was cut off mid-transaction stays a failure, the
    // next action works again. True when the connection is open.
    bool ensureOpen();
    // Whether the connection was found lost (or is not open).
    bool connectionLost() const;
    // Takes the failure of a statement run on this connection by a cursor of
    // its own as the last failure (a lost server, a lock wait).
    void noteError(const QSqlError &e);
    // Called with false when the server cannot be reached, and with true
    // once it can again (the main window's status line).
    void setReachabilityHandler(std::function<void(bool reachable)> handler) { onReachability_ = std::move(handler); }
    // Called when a reconnect reached another server than before (a standby
    // that took over), with that server's address.
    void setServerChangedHandler(std::function<void(const QString &server)> handler)
    {
        onServerChanged_ = std::move(handler);
    }
    // The address of the server answering now; empty on SQLite or a local socket.
    QString serverAddress() const { return server_; }

    QString connectionName() const { return name_; }
    QSqlDatabase database() const;
    const Dialect &dialect() const { return dialect_; }
    // Path of the SQLite file, empty on a server.
    QString filePath() const { return filePath_; }

    // Description of the last failure.
    QString errorText() const { return error_; }
    // Whether the last failure was a wait for another connection's lock that
    // ran out, and what a window then says instead of its usual failure text.
    bool lastFailureWasLockWait() const;
    static QString lockWaitText();
    // What a window says instead of its usual failure text: that the server
    // cannot be reached when the connection was lost, that another
    // workstation held the lock, or the usual text.
    static QString unreachableText();
    QString failureText(const QString &usual) const;

    // Runs an insert, update, delete or DDL statement; true only when it ran.
    // A write runs only inside a write Transaction: outside one, or inside a
    // read transaction, it is refused (errorText() says so).
    bool execute(const QString &sql, const QVariantList &values = {});
    // An invalid statement is refused with its reason as errorText().
    bool execute(const Statement &statement);
    // What cannot run inside a transaction (SQLite's VACUUM, a server's
    // CREATE or DROP DATABASE): refused inside one.
    bool runMaintenance(const QString &sql, const QVariantList &values = {});
    // Runs a statement and returns the first column of its first row; an
    // invalid QVariant (and errorText()) when it fails or finds no row.
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    QVariant scalar(const Statement &statement);
    // Every row of a short select that runs again and again (the stock rows
    // of a save), prepared once per connection; false (and errorText()) when
    // it fails.
    bool readRows(const QString &sql, const QVariantList &values, QList<QVariantList> *rows);
    // Autonumber of the row the last insert of this connection created.
    qint64 lastInsertId() const { return lastInsertId_; }
    // Rows changed by the last execute() that ran (a conditional update that
    // must touch one row checks it).
    int rowsAffected() const { return rowsAffected_; }

    // Transactions; nested begins join the outer transaction. Tx::Write
    // takes the write lock at once (SQLite BEGIN IMMEDIATE), so that a
    // read-modify-write cannot interleave with another workstation's; a
    // write begun inside a read transaction is refused.
    bool begin(Tx mode);
    bool commit();
    bool rollback();
    bool inTransaction() const { return depth_ > 0; }
    bool inReadTransaction() const { return depth_ > 0 && mode_ == Tx::Read; }
    // Inside a write transaction: holds a lock of that name until it ends,
    // so that a check followed by an insert (a free number, the day's
    // review) runs alone among the workstations, on every engine.
    bool lockExclusively(const QString &name);

    void setError(const QString &text) { error_ = text; }

    // For tests only; nothing in the program calls these. A test makes a
    // write fail on purpose, as SQLite and KMyMoney test theirs, to see that
    // every save reports the failure and leaves nothing half-written.
    enum class Fault {
        DiskFull,       // the engine's "database or disk is full"
        ConnectionLost, // on a server the connection then counts as lost; SQLite's disk I/O error
        LockWait,       // another connection's lock held past the wait (lastFailureWasLockWait())
    };
    static constexpr int faultAtCommit = 0;
    // The next write transaction on this connection fails at its statement
    // number `statement` (from 1, as statementsOfLastWrite() counts) or,
    // given faultAtCommit, at its commit, as if the database had answered
    // with that fault; the statement does not run. A maintenance statement
    // is a write of its own that commits itself.
    void failNextWriteForTesting(Fault fault, int statement);
    // The statements the last write transaction ran through this connection
    // (execute, scalar, readRows and the cursors of RecordSet), begin and
    // commit not counted.
    int statementsOfLastWrite() const { return int(lastWriteStatements_); }

    // A list still reading the rest of its rows from an open cursor of this
    // connection, slice by slice from the event loop. Whatever must not run
    // beside that cursor (on SQLite a write or a transaction, which the
    // cursor would half see; where results stream, any statement) first has
    // the list read the rest. Several lists of a page read on side by side
    // where the engine runs statements beside open cursors; elsewhere the
    // statement of a new list finishes the one before.
    void setUnfinishedRead(const void *reader, std::function<void()> finish);
    void dropUnfinishedRead(const void *reader);

private:
    friend class RecordSet;
    // Before each statement: counts it, false (errorText()) when it is the
    // one a test made fail.
    bool countStatement()
    {
        if (++statements_ != faultAt_)
            return true;
        return injectFault();
    }
    bool injectFault();
    void startWrite();
    void endWrite();
    bool run(const QString &sql, const QVariantList &values, bool write);
    void finishUnfinishedRead(bool forWrite);
    bool runSessionSetup();
    QString askServerIdentity();
    void reportReachable(bool reachable);
    bool beginOnServer(Tx mode);
    // The statement prepared on its first run and kept for this connection,
    // with the values bound and run: a server would otherwise prepare and
    // drop it on every run, most of the work of a short write. Null (and
    // errorText()) when it fails. finish() it once its rows are read.
    QSqlQuery *runPrepared(const QString &sql, const QVariantList &values);

    QString name_;
    QString filePath_;
    Dialect dialect_;
    QString error_;
    QString lockWaitError_; // error_ as it was when a lock wait ran out
    QStringList session_;
    qint64 lastInsertId_ = 0;
    int rowsAffected_ = 0;
    int depth_ = 0;
    Tx mode_ = Tx::Read;
    bool rollbackOnly_ = false;
    QHash<QString, std::shared_ptr<QSqlQuery>> prepared_;
    std::function<void(bool)> onReachability_;
    std::function<void(const QString &)> onServerChanged_;
    QString server_;
    bool unreachable_ = false;
    bool meantOpen_ = false; // opened and not closed on purpose since
    bool lost_ = false;      // a statement found the server gone
    std::vector<std::pair<const void *, std::function<void()>>> unfinishedReads_;
    // The fault hook: statements of the write running now, the statement
    // to fail in it (noFault: none), the one asked for the next write.
    static constexpr qint64 noFault = -1;
    qint64 statements_ = 0;
    qint64 lastWriteStatements_ = 0;
    qint64 faultAt_ = noFault;
    qint64 armedAt_ = noFault;
    Fault fault_ = Fault::DiskFull;
};

// Commits when commit() is called, rolls back when it goes out of scope
// otherwise. What a user does in one click runs inside one of these.
class Transaction {
public:
    Transaction(DbConnection &db, Tx mode);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool started() const { return started_; }
    bool commit();

private:
    DbConnection &db_;
    bool started_ = false;
    bool done_ = false;
};

} // namespace shopdesk
