#pragma once
// A cursor over a table's or a query's rows, read and written column by
// column as text. Walking forward streams from the database; moving
// backwards, counting, finding or filtering loads the rows into memory.
// Writes go out as bound statements addressed by the row's ID.
// A read that fails (a statement that cannot run, a damaged page halfway
// through the rows) ends the rows like the last one did, and sets failed():
// check it after a walk before trusting the rows as complete.
#include "db/statement.h"

#include <QByteArray>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace shopdesk {

class DbConnection;
struct FilterCondition; // one "column op value" of a filter or find criteria

class RecordSet {
public:
    RecordSet() = default;
    explicit RecordSet(DbConnection &connection) { bind(connection); }

    bool bind(DbConnection &connection);

    bool openTable(const QString &table);
    bool openQuery(const QString &sql, const QVariantList &values = {});
    bool openQuery(const Statement &statement);
    // "select * from table where condition" in ID order; the condition holds
    // '?' for the values.
    bool openWhere(const QString &table, const QString &condition, const QVariantList &values = {});
    void close();
    bool isOpen() const { return open_; }
    QString tableName() const { return table_; }
    DbConnection *connection() const { return db_; }

    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool atEnd() const;
    int recordCount();
    int position() const { return pos_; }
    bool moveTo(int index);
    // Criteria "column='value'" or "column like 'pattern'", joined by "and";
    // makes the first matching row from the current one onwards current.
    bool find(const QString &criteria);
    // Restricts the rows to those meeting the criteria; "" removes the filter.
    bool setFilter(const QString &filter);
    QString filter() const { return filter_; }

    bool addNew();
    bool update();
    bool deleteCurrent();
    bool deleteAll();

    QStringList columnNames() const { return names_; }
    int columnIndex(QStringView column) const; // -1 when unknown
    QVariant value(int index) const;
    QVariant value(QStringView column) const { return value(columnIndex(column)); }
    QString readText(int index) const;
    QString readText(QStringView column) const { return readText(columnIndex(column)); }
    QByteArray readBinary(QStringView column) const;
    bool writeText(const QString &column, const QString &text);
    bool writeBinary(const QString &column, const QByteArray &bytes);

    // True when the last open or read failed; errorText() says why.
    bool failed() const { return failed_; }
    QString errorText() const { return error_; }

private:
    bool fail(const QString &text);
    bool fetchNext(QSqlQuery &query);
    bool run(const QString &sql, const QVariantList &values);
    bool materialize();
    void rebuildView();
    bool matches(int row, const QList<FilterCondition> &conditions) const;
    bool beginEdit();
    qint64 currentId() const;
    bool streaming() const { return open_ && !materialized_; }

    DbConnection *db_ = nullptr;
    QSqlQuery query_;
    QString sql_;
    QVariantList values_;
    QString table_;
    QString filter_;
    QStringList names_;
    bool open_ = false;
    bool materialized_ = false;
    bool streamAtEnd_ = true;
    std::vector<QVariantList> rows_;
    std::vector<int> view_; // indexes into rows_ that pass the filter
    int pos_ = 0;
    mutable int lastColumn_ = -1;

    enum class Edit { None, Adding, Changing };
    Edit edit_ = Edit::None;
    QList<QPair<QString, QVariant>> pending_;
    QString error_;
    bool failed_ = false;
};

} // namespace shopdesk
