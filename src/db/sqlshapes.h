#pragma once
// The statement shapes every screen uses. Table and column names come from
// the program, never from the user; every value is a bound parameter.
#include "db/dialect.h"
#include "db/statement.h"

#include <QDate>
#include <QStringList>

namespace shopdesk::Sql {

// Table and column names are plain words (letters, digits, '_', CJK);
// anything else is a programming error and yields an invalid statement.
bool isPlainName(const QString &name);

// select * from table where column like '%typed%' (the typed text matches
// literally, wildcards included; empty text finds every row).
Statement containsSearch(const Dialect &dialect, const QString &table, const QString &column, const QString &typed);
// select * from table where column = value
Statement exactMatch(const QString &table, const QString &column, const QVariant &value);
// Rows of a DateText column on one day or in one month.
Statement dayFilter(const Dialect &dialect, const QString &table, const QString &column, const QDate &day);
Statement monthFilter(const Dialect &dialect, const QString &table, const QString &column, const QDate &month);
// insert into table(c1,c2,...) values (?,?,...)
Statement insert(const QString &table, const QStringList &columns, const QVariantList &values);
// update table set c1=?,c2=?... where ID=?
Statement updateById(const QString &table, const QStringList &columns, const QVariantList &values, qint64 id);
// delete from table where ID=?
Statement deleteById(const QString &table, qint64 id);
// Page n (from 1) of pageSize rows in ID order.
Statement pageOfRows(const Dialect &dialect, const QString &table, int pageSize, int page);

} // namespace shopdesk::Sql
