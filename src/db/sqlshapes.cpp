#include "db/sqlshapes.h"

#include "common/datetext.h"

namespace shopdesk::Sql {

bool isPlainName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (QChar c : name) {
        if (!(c.isLetterOrNumber() || c == u'_'))
            return false;
    }
    return true;
}

namespace {
bool allPlain(const QStringList &names)
{
    for (const QString &n : names) {
        if (!isPlainName(n))
            return false;
    }
    return !names.isEmpty();
}

QString marks(int n)
{
    QString out;
    for (int i = 0; i < n; ++i)
        out += i ? QStringLiteral(",?") : QStringLiteral("?");
    return out;
}
} // namespace

Statement containsSearch(const Dialect &dialect, const QString &table, const QString &column, const QString &typed)
{
    if (!allPlain({table, column}))
        return {};
    const QString cond = column.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 ? dialect.likeClauseOnAny(column)
                                                                                       : dialect.likeClause(column);
    return {QStringLiteral("select * from %1 where %2").arg(table, cond), {containsPattern(typed)}};
}

Statement exactMatch(const QString &table, const QString &column, const QVariant &value)
{
    if (!allPlain({table, column}))
        return {};
    return {QStringLiteral("select * from %1 where %2=?").arg(table, column), {value}};
}

Statement dayFilter(const Dialect &dialect, const QString &table, const QString &column, const QDate &day)
{
    return containsSearch(dialect, table, column, dateText(day));
}

Statement monthFilter(const Dialect &dialect, const QString &table, const QString &column, const QDate &month)
{
    return containsSearch(dialect, table, column, monthText(month));
}

Statement insert(const QString &table, const QStringList &columns, const QVariantList &values)
{
    if (!allPlain(QStringList(columns) << table) || columns.size() != values.size())
        return {};
    return {QStringLiteral("insert into %1(%2) values (%3)").arg(table, columns.join(u','), marks(columns.size())),
            values};
}

Statement updateById(const QString &table, const QStringList &columns, const QVariantList &values, qint64 id)
{
    if (!allPlain(QStringList(columns) << table) || columns.size() != values.size())
        return {};
    QStringList sets;
    for (const QString &c : columns)
        sets << c + QStringLiteral("=?");
    QVariantList bound = values;
    bound << id;
    return {QStringLiteral("update %1 set %2 where ID=?").arg(table, sets.join(u',')), bound};
}

Statement deleteById(const QString &table, qint64 id)
{
    if (!isPlainName(table))
        return {};
    return {QStringLiteral("delete from %1 where ID=?").arg(table), {id}};
}

Statement pageOfRows(const Dialect &dialect, const QString &table, int pageSize, int page)
{
    if (!isPlainName(table) || pageSize <= 0 || page < 1)
        return {};
    return {dialect.limitOffset(QStringLiteral("select * from %1 order by ID").arg(table), pageSize,
                                (page - 1) * pageSize),
            {}};
}

} // namespace shopdesk::Sql
