#pragma once
// The program's one database connection. Screens reach it through
// RecordSet and the statement shapes of sqlshapes.h.
#include "db/dialect.h"
#include "db/statement.h"

#include <QSqlDatabase>
#include <QString>

class QSqlQuery;

namespace shopdesk {

// Runs a statement with its values bound in order.
bool runStatement(QSqlQuery &query, const QString &sql, const QVariantList &values);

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
    bool execute(const QString &sql, const QVariantList &values = {});
    bool execute(const Statement &statement) { return execute(statement.sql, statement.values); }
    // Runs a statement and returns the first column of its first row.
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    QVariant scalar(const Statement &statement) { return scalar(statement.sql, statement.values); }
    // Autonumber of the row the last insert of this connection created.
    qint64 lastInsertId() const { return lastInsertId_; }

    // Transactions; nested begins join the outer transaction. `forWrite`
    // takes the write lock at once (SQLite BEGIN IMMEDIATE), so that a
    // read-modify-write cannot interleave with another workstation's.
    bool begin(bool forWrite = false);
    bool commit();
    bool rollback();
    bool inTransaction() const { return depth_ > 0; }

    void setError(const QString &text) { error_ = text; }

private:

    QString name_;
    QString filePath_;
    Dialect dialect_;
    QString error_;
    qint64 lastInsertId_ = 0;
    int depth_ = 0;
    bool rollbackOnly_ = false;
};

// Commits when commit() is called, rolls back when it goes out of scope
// otherwise. What a user does in one click runs inside one of these.
class Transaction {
public:
    explicit Transaction(DbConnection &db, bool forWrite = false);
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
