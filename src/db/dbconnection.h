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
#include <memory>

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

    QString connectionName() const { return name_; }
    QSqlDatabase database() const;
    const Dialect &dialect() const { return dialect_; }
    // Path of the SQLite file, empty on a server.
    QString filePath() const { return filePath_; }

    // Description of the last failure.
    QString errorText() const { return error_; }

    // Runs an insert, update, delete or DDL statement; true only when it ran.
    // Inside a read transaction a write is refused.
    bool execute(const QString &sql, const QVariantList &values = {});
    // An invalid statement is refused with its reason as errorText().
    bool execute(const Statement &statement);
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

    void setError(const QString &text) { error_ = text; }

private:
    bool runSessionSetup();
    // The statement prepared on its first run and kept for this connection,
    // with the values bound and run: a server would otherwise prepare and
    // drop it on every run, most of the work of a short write. Null (and
    // errorText()) when it fails. finish() it once its rows are read.
    QSqlQuery *runPrepared(const QString &sql, const QVariantList &values);

    QString name_;
    QString filePath_;
    Dialect dialect_;
    QString error_;
    QStringList session_;
    qint64 lastInsertId_ = 0;
    int rowsAffected_ = 0;
    int depth_ = 0;
    Tx mode_ = Tx::Read;
    bool rollbackOnly_ = false;
    QHash<QString, std::shared_ptr<QSqlQuery>> prepared_;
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
