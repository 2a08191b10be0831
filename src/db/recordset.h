#pragma once
// A forward cursor over a table's or a query's rows, read column by column
// as text. Walking streams from the database; moveFirst() after a walk runs
// the statement again. Writes are statements of db/sqlshapes.h run by
// DbConnection::execute() inside a write Transaction, never through here.
// A read that fails (a statement that cannot run, a damaged page halfway
// through the rows) ends the rows like the last one did, and sets failed():
// check it after a walk before trusting the rows as complete.
#include "db/statement.h"

#include <QByteArray>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace shopdesk {

class DbConnection;

class RecordSet {
public:
    RecordSet() = default;
    explicit RecordSet(DbConnection &connection) { bind(connection); }

    bool bind(DbConnection &connection);

    bool openTable(const QString &table);
    bool openQuery(const QString &sql, const QVariantList &values = {});
    bool openQuery(const Statement &statement);
    void close();
    bool isOpen() const { return open_; }
    QString tableName() const { return table_; }
    DbConnection *connection() const { return db_; }

    bool moveFirst();
    bool moveNext();
    int position() const { return pos_; }
    bool atEnd() const;

    QStringList columnNames() const { return names_; }
    int columnIndex(QStringView column) const; // -1 when unknown
    QVariant value(int index) const;
    QVariant value(QStringView column) const { return value(columnIndex(column)); }
    QString readText(int index) const;
    QString readText(QStringView column) const { return readText(columnIndex(column)); }
    QByteArray readBinary(QStringView column) const;

    // True when the last open or read failed; errorText() says why.
    bool failed() const { return failed_; }
    QString errorText() const { return error_; }

private:
    bool fail(const QString &text);
    bool fetchNext(QSqlQuery &query);
    bool run(const QString &sql, const QVariantList &values);

    DbConnection *db_ = nullptr;
    QSqlQuery query_;
    QString sql_;
    QVariantList values_;
    QString table_;
    QStringList names_;
    bool open_ = false;
    bool streamAtEnd_ = true;
    int pos_ = 0;
    mutable int lastColumn_ = -1;
    QString error_;
    bool failed_ = false;
};

} // namespace shopdesk
