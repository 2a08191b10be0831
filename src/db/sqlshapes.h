#pragma once
// The statement shapes every subsystem uses, built from the table
// definitions of schema.h: a table or column the definitions do not know, or
// a text longer than its column allows, gives an invalid statement (with its
// reason in Statement::error) instead of SQL that fails, or passes on one
// engine and fails on another, at run time. Every value is a bound parameter.
#include "db/dialect.h"
#include "db/schema.h"
#include "db/statement.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <utility>

namespace shopdesk {

// Named column values of an insert or update, in the order written.
using ColumnValues = QList<std::pair<QString, QVariant>>;

namespace Sql {

// Table and column names are plain words (letters, digits, '_', CJK).
bool isPlainName(const QString &name);
// The columns of a table that lists show: every one but the binary ones
// (pictures, which stay in the database until asked for).
QStringList listedColumns(const TableDef &table);

// In every select below, `columns` empty means listedColumns(table), and
// the rows come in ID order on every engine.

// Rows whose column contains the typed text (which matches literally,
// wildcards included; empty text finds every row).
Statement containsSearch(const Dialect &dialect, const QString &table, const QString &column, const QString &typed,
                         const QStringList &columns = {});
// The same, where the column holds codes of another table: a row is also
// found when the name its code stands for contains the typed text.
Statement containsSearchOrNamed(const Dialect &dialect, const QString &table, const QString &column,
                                const QString &codeTable, const QString &codeColumn, const QString &nameColumn,
                                const QString &typed, const QStringList &columns = {});
// Rows whose column begins with the typed text (matched literally).
Statement prefixSearch(const Dialect &dialect, const QString &table, const QString &column, const QString &typed,
                       const QStringList &columns = {});
// Rows whose column `filled` holds some text (neither null nor empty); with
// a search column, only those whose search column also contains the typed
// text literally.
Statement filledRows(const Dialect &dialect, const QString &table, const QString &filled,
                     const QString &searchColumn = QString(), const QString &typed = QString(),
                     const QStringList &columns = {});
// A select of the table that finds no row (a list of no one's rows).
Statement noRows(const QString &table, const QStringList &columns = {});
// Rows whose column equals the value.
Statement exactMatch(const QString &table, const QString &column, const QVariant &value,
                     const QStringList &columns = {});
// Rows whose column equals one of the values (at most 500 of them: SQL
// Server binds 2,100 values at most).
Statement matchingAny(const QString &table, const QString &column, const QVariantList &values,
                      const QStringList &columns = {});
// Rows of a DateText column on one day or in one month.
Statement dayFilter(const Dialect &dialect, const QString &table, const QString &column, const QDate &day);
Statement monthFilter(const Dialect &dialect, const QString &table, const QString &column, const QDate &month);
// Every row.
Statement selectAll(const QString &table, const QStringList &columns = {});
// The row with that ID (binary columns may be named here).
Statement selectById(const QString &table, const QStringList &columns, qint64 id);
// Page n (from 1) of pageSize rows.
Statement pageOfRows(const Dialect &dialect, const QString &table, int pageSize, int page,
                     const QStringList &columns = {});
// One row, one column: the number of rows of the table.
Statement countRows(const QString &table);

// One condition of a where clause. Its shape spells the column $column (the
// name is checked against the table, then put in); its values bind to the
// shape's '?' in order.
struct Condition {
    QString column;
    QString shape;
    QVariantList values;
};
// column = value
Condition equals(const QString &column, const QVariant &value);
// column = text, a column never written (null) counting as empty text: an
// empty text also finds the rows whose column is null.
Condition sameText(const QString &column, const QString &text);
// column > value
Condition greaterThan(const QString &column, const QVariant &value);
// The column is empty (null) or other than the value.
Condition nullOrNot(const QString &column, const QVariant &value);
// The column is empty (null) or none of the values.
Condition nullOrNone(const QString &column, const QVariantList &values);
// The column contains the typed text, literally (wildcards included).
Condition contains(const Dialect &dialect, const QString &column, const QString &typed);
// The number the column's text starts with (Dialect::leadingNumber) is at
// most the limit.
Condition numberAtMost(const Dialect &dialect, const QString &column, double limit);
// Rows meeting every condition (none: every row).
Statement selectWhere(const QString &table, const QStringList &columns, const QList<Condition> &conditions);
// The same with the table's definition given: also a table of another
// database (the supply platform's) that findTable does not know.
Statement selectWhere(const TableDef &table, const QStringList &columns, const QList<Condition> &conditions);
// selectWhere's rows, each followed by one more column: the number of rows
// of `children` whose `childColumn` holds the row's `keyColumn` (the nodes
// of a tree and whether they have children, in one statement).
Statement selectWithChildCount(const TableDef &table, const QStringList &columns,
                               const QList<Condition> &conditions, const TableDef &children,
                               const QString &childColumn, const QString &keyColumn);
// One row, one column: the number of rows meeting every condition.
Statement countRows(const TableDef &table, const QList<Condition> &conditions = {});

// insert into table(c1,c2,...) values (?,?,...); no values: a row of defaults.
Statement insert(const TableDef &table, const ColumnValues &values);
Statement insert(const QString &table, const ColumnValues &values);
// Rows of the same columns inserted with as few statements as the engines
// allow (a server limits the values one statement may bind); one invalid
// row gives a single invalid statement.
QList<Statement> insertRows(const QString &table, const QList<ColumnValues> &rows);
// Amounts added to columns by the server, column=column+?: two clients
// stepping the same count never lose each other's step.
using ColumnSteps = QList<std::pair<QString, qint64>>;
// update table set c1=?,...,s1=s1+?,... where every condition holds; at
// least one condition (an update of every row is never meant here), and
// rowsAffected() tells how many rows it found.
Statement updateWhere(const TableDef &table, const ColumnValues &values, const QList<Condition> &conditions,
                      const ColumnSteps &steps = {});
// update table set c1=?,c2=?... where ID=?
Statement updateById(const TableDef &table, const ColumnValues &values, qint64 id);
Statement updateById(const QString &table, const ColumnValues &values, qint64 id);
// updateById, written only while the row still meets every condition (a
// state another workstation may have moved on): rowsAffected() tells.
Statement updateByIdWhere(const QString &table, const ColumnValues &values, qint64 id,
                          const QList<Condition> &conditions);
// delete from table where ID=?
// One column of several rows set to each row's own value in one statement
// (the stock of a sale's goods): pairs of row ID and value.
Statement updateColumnByIds(const QString &table, const QString &column,
                            const QList<std::pair<qint64, QVariant>> &values);
Statement deleteById(const QString &table, qint64 id);
// delete from table where column=?
Statement deleteMatching(const QString &table, const QString &column, const QVariant &value);
// delete from table
Statement deleteAll(const QString &table);

} // namespace Sql
} // namespace shopdesk
