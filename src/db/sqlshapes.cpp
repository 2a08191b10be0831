/*
 * Builds SQL statements as text with ? marks, together with the values to bind in the same order.
 * Table and column names are looked up in the table definitions and written in the definition's
 * spelling, while typed text travels as a value. Functions that take a table name find its
 * definition first; row selects then end in rowsOf, and written values pass through resolveWrite.
 * A failed lookup or check comes back as an invalid Statement carrying its reason, so a caller
 * tests isValid() before use. Whoever changes a statement must keep its marks and its values in
 * step.
 */
#include "db/sqlshapes.h"

#include "common/datetext.h"

namespace shopdesk::Sql {

// Letters are Unicode letters, so Chinese names pass, and a digit may come first. Characters
// stored as surrogate pairs are refused, because a lone surrogate is not a letter.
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

// Binary columns are left out so that a list of rows does not load their contents; a caller who
// wants one must name it.
QStringList listedColumns(const TableDef &table)
{
    QStringList out;
    for (const ColumnDef &c : table.columns) {
        if (c.type != ColumnType::Binary)
            out << c.name;
    }
    return out;
}

namespace {

// marks(3) gives "?,?,?" and marks(0) the empty text.
QString marks(qsizetype n)
{
    QString out;
    for (qsizetype i = 0; i < n; ++i)
        out += i ? QStringLiteral(",?") : QStringLiteral("?");
    return out;
}

const ColumnDef *findColumn(const TableDef &table, const QString &name) { return table.column(name); }

Statement unknownTable(const QString &table) { return Statement::invalid(QStringLiteral("no table %1").arg(table)); }

Statement unknownColumn(const TableDef &table, const QString &column)
{
    return Statement::invalid(QStringLiteral("no column %1 in table %2").arg(column, table.name));
}

// -1 means that no length is checked for the type.
int maxLength(ColumnType type)
{
    switch (type) {
    case ColumnType::Text50: return 50;
    case ColumnType::Text255: return 255;
    default: return -1;
    }
}

// Characters as PostgreSQL counts them: code points, not UTF-16 units.
qsizetype codePoints(const QString &text)
{
    // Starts from the UTF-16 length and takes one off per surrogate pair: an emoji has size 2 and
    // counts as 1.
    qsizetype n = text.size();
    for (QChar c : text) {
        if (c.isLowSurrogate())
            --n;
    }
    return n;
}

// Why the value does not fit the column; empty when it does.
QString lengthProblem(const TableDef &table, const ColumnDef &column, const QVariant &value)
{
    // SQLite does not enforce declared text lengths, so checking here makes the same limit hold on
    // each engine: 51 characters for a Text50 column are refused before the statement runs.
    const int limit = maxLength(column.type);
    // Bytes are skipped because toString would decode them and measure something else.
    if (limit < 0 || value.isNull() || value.typeId() == QMetaType::QByteArray)
        return QString();
    const qsizetype n = codePoints(value.toString());
    if (n <= limit)
        return QString();
    return QStringLiteral("value too long for %1.%2: %3 characters, at most %4")
        .arg(table.name, column.name)
        .arg(n)
        .arg(limit);
}

// Resolves the written columns against the definition and checks every
// value's length; fills names and values, or returns the invalid statement.
bool resolveWrite(const TableDef &table, const ColumnValues &written, QStringList &names, QVariantList &values,
                  Statement &failure)
{
    // Names and values grow together, so names[i] belongs to values[i]. The first problem ends the
    // loop with both lists perhaps partly filled, so callers return the failure at once.
    for (const auto &[name, value] : written) {
        const ColumnDef *column = findColumn(table, name);
        if (!column) {
            failure = unknownColumn(table, name);
            return false;
        }
        const QString problem = lengthProblem(table, *column, value);
        if (!problem.isEmpty()) {
            failure = Statement::invalid(problem);
            return false;
        }
        names << column->name;
        values << value;
    }
    return true;
}

// The select list of a table, checked against its definition.
bool resolveColumns(const TableDef &table, const QStringList &wanted, QStringList &out, Statement &failure)
{
    // An empty list asks for the default columns, not for none; selectById refuses it before it
    // gets here.
    if (wanted.isEmpty()) {
        out = listedColumns(table);
        return true;
    }
    for (const QString &name : wanted) {
        const ColumnDef *column = findColumn(table, name);
        if (!column) {
            failure = unknownColumn(table, name);
            return false;
        }
        out << column->name;
    }
    return true;
}

// The first column of a definition is taken as its ID, so a definition needs at least one column
// and must keep the ID in front.
QString idColumn(const TableDef &table) { return table.columns.first().name; }

// "c1 and c2 and ...", each condition's column checked against the table.
bool whereClause(const TableDef &table, const QList<Condition> &conditions, QString &clause, QVariantList &values,
                 Statement &failure)
{
    QStringList parts;
    for (const Condition &c : conditions) {
        const ColumnDef *column = findColumn(table, c.column);
        if (!column) {
            failure = unknownColumn(table, c.column);
            return false;
        }
        // Replaces each $column in the shape, as in "($column=? or $column is null)". Since parts
        // are joined with "and", a shape containing "or" needs its own brackets once another
        // condition stands beside it.
        parts << QString(c.shape).replace(QStringLiteral("$column"), column->name);
        // Appended, not assigned: updateWhere passes a list that already holds the values of its
        // set part.
        values << c.values;
    }
    clause = parts.join(QStringLiteral(" and "));
    return true;
}

// "select columns[,extra] from table[ alias][ where conditions] order by ID",
// the columns and conditions checked against the table.
Statement rowsOf(const TableDef &table, const QStringList &wanted, const QList<Condition> &conditions,
                 const QString &extra, const QString &alias)
{
    QStringList columns;
    QString clause;
    QVariantList values;
    Statement failure;
    if (!resolveColumns(table, wanted, columns, failure) || !whereClause(table, conditions, clause, values, failure))
        return failure;
    // The extra expression goes in unchecked, so it must be built from checked names. It comes
    // last, which keeps the wanted columns at their positions.
    if (!extra.isEmpty())
        columns << extra;
    const QString from = alias.isEmpty() ? table.name : table.name + u' ' + alias;
    const QString where = clause.isEmpty() ? QString() : QStringLiteral(" where ") + clause;
    // Ordering by ID gives the rows a fixed order, which pageOfRows depends on.
    return {QStringLiteral("select %1 from %2%3 order by %4").arg(columns.join(u','), from, where, idColumn(table)),
            values};
}

// "select columns from table [where condition] order by ID": one condition
// of selectWhere, its column spelled $column in the condition.
Statement select(const QString &tableName, const QStringList &wanted, const QString &column,
                 const QString &condition, const QVariantList &values)
{
    // An empty column drops the condition along with its values and selects the whole table.
    if (column.isEmpty())
        return selectWhere(tableName, wanted, {});
    return selectWhere(tableName, wanted, {{column, condition, values}});
}

} // namespace

Statement containsSearch(const Dialect &dialect, const QString &table, const QString &column, const QString &typed,
                         const QStringList &columns)
{
    // Ids are numbers, and PostgreSQL has no like for an integer column, so ID takes the dialect's
    // form for any type.
    const QString cond = column.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0
        ? dialect.likeClauseOnAny(QStringLiteral("$column"))
        : dialect.likeClause(QStringLiteral("$column"));
    return select(table, columns, column, cond, {dialect.containsPattern(typed)});
}

Statement containsSearchOrNamed(const Dialect &dialect, const QString &table, const QString &column,
                                const QString &codeTable, const QString &codeColumn, const QString &nameColumn,
                                const QString &typed, const QStringList &columns)
{
    // Finds rows whose column contains the typed text, or holds a code whose name in the code
    // table contains it. The code table's names are checked here; the searched table and column
    // are checked in select.
    const TableDef *codes = findTable(codeTable);
    if (!codes)
        return unknownTable(codeTable);
    const ColumnDef *code = findColumn(*codes, codeColumn);
    if (!code)
        return unknownColumn(*codes, codeColumn);
    const ColumnDef *name = findColumn(*codes, nameColumn);
    if (!name)
        return unknownColumn(*codes, nameColumn);
    const QString pattern = dialect.containsPattern(typed);
    // The "or" has no brackets, which works because this is the sole condition of its select.
    // Adding another beside it would change what it matches.
    const QString cond = QStringLiteral("%1 or $column in (select %2 from %3 where %4)")
                             .arg(dialect.likeClauseOnAny(QStringLiteral("$column")), code->name, codes->name,
                                  dialect.likeClause(name->name));
    // The pattern is bound twice, once for the column and once for the name in the subselect.
    return select(table, columns, column, cond, {pattern, pattern});
}

Statement prefixSearch(const Dialect &dialect, const QString &table, const QString &column, const QString &typed,
                       const QStringList &columns)
{
    // The typed text is escaped before the closing % is added, so that this one still works as a
    // wildcard: 139 becomes 139%.
    return select(table, columns, column, dialect.likeClause(QStringLiteral("$column")),
                  {dialect.escapeLike(typed) + u'%'});
}

Statement filledRows(const Dialect &dialect, const QString &table, const QString &filled,
                     const QString &searchColumn, const QString &typed, const QStringList &columns)
{
    // Null fails the test as well as the empty text does.
    QString cond = QStringLiteral("$column<>?");
    QVariantList values{QStringLiteral("")};
    if (!searchColumn.isEmpty()) {
        const TableDef *def = findTable(table);
        if (!def)
            return unknownTable(table);
        // $column already stands for the filled column, so the searched one must be looked up here
        // and written by name.
        const ColumnDef *searched = findColumn(*def, searchColumn);
        if (!searched)
            return unknownColumn(*def, searchColumn);
        cond += QStringLiteral(" and ") + dialect.likeClause(searched->name);
        values << dialect.containsPattern(typed);
    }
    return select(table, columns, filled, cond, values);
}

Statement noRows(const QString &table, const QStringList &columns)
{
    const TableDef *def = findTable(table);
    if (!def)
        return unknownTable(table);
    // The condition has no $column, yet a column must be passed: with an empty one, select would
    // drop "1=0" and return every row.
    return select(table, columns, idColumn(*def), QStringLiteral("1=0"), {});
}

Statement exactMatch(const QString &table, const QString &column, const QVariant &value, const QStringList &columns)
{
    // A null value matches nothing, as "= null" is not true in SQL even for null columns; sameText
    // covers null for an empty text.
    return select(table, columns, column, QStringLiteral("$column=?"), {value});
}

Statement matchingAny(const QString &table, const QString &column, const QVariantList &values,
                      const QStringList &columns)
{
    // PostgreSQL and SQL Server refuse an empty "in ()", and 500 stays well under SQL Server's
    // limit of bound values. A caller with more splits them.
    if (values.isEmpty() || values.size() > 500)
        return Statement::invalid(QStringLiteral("between 1 and 500 values to match"));
    return select(table, columns, column, QStringLiteral("$column in (%1)").arg(marks(values.size())), values);
}

Statement dayFilter(const Dialect &dialect, const QString &table, const QString &column, const QDate &day)
{
    // The day is looked for as text inside the column, so a value with a time after the date is
    // found too.
    return containsSearch(dialect, table, column, dateText(day));
}

Statement monthFilter(const Dialect &dialect, const QString &table, const QString &column, const QDate &month)
{
    // Finds the days of a month as long as monthText gives a part of what dateText writes.
    return containsSearch(dialect, table, column, monthText(month));
}

Statement selectAll(const QString &table, const QStringList &columns)
{
    return select(table, columns, QString(), QString(), {});
}

Statement selectById(const QString &table, const QStringList &columns, qint64 id)
{
    const TableDef *def = findTable(table);
    if (!def)
        return unknownTable(table);
    // Without this check an empty list would read every column but the binary ones; here the
    // caller has to say what is wanted.
    if (columns.isEmpty())
        return Statement::invalid(QStringLiteral("no columns to read"));
    return select(table, columns, idColumn(*def), QStringLiteral("$column=?"), {id});
}

Statement pageOfRows(const Dialect &dialect, const QString &table, int pageSize, int page, const QStringList &columns)
{
    if (pageSize <= 0 || page < 1)
        return Statement::invalid(QStringLiteral("no such page"));
    Statement s = selectAll(table, columns);
    // Pages count from 1: page 3 of 50 rows skips 100. SQL Server accepts an offset only after
    // "order by", which the select already has. An invalid statement is passed on unchanged to
    // keep its reason.
    if (s.isValid())
        s.sql = dialect.limitOffset(s.sql, pageSize, (page - 1) * pageSize);
    return s;
}

Statement countRows(const QString &table)
{
    const TableDef *def = findTable(table);
    return def ? countRows(*def) : unknownTable(table);
}

Statement countRows(const TableDef &table, const QList<Condition> &conditions)
{
    QString clause;
    QVariantList values;
    Statement failure;
    // With no conditions the clause stays empty and the whole table is counted.
    if (!whereClause(table, conditions, clause, values, failure))
        return failure;
    const QString where = clause.isEmpty() ? QString() : QStringLiteral(" where ") + clause;
    return {QStringLiteral("select count(*) from ") + table.name + where, values};
}

Statement insert(const TableDef &table, const ColumnValues &written)
{
    QStringList names;
    QVariantList values;
    Statement failure;
    if (!resolveWrite(table, written, names, values, failure))
        return failure;
    // An empty column list with empty values is not valid SQL on these engines, so a row made of
    // defaults needs this form.
    if (names.isEmpty())
        return {QStringLiteral("insert into %1 default values").arg(table.name), {}};
    return {QStringLiteral("insert into %1(%2) values (%3)").arg(table.name, names.join(u','), marks(names.size())),
            values};
}

Statement insert(const QString &table, const ColumnValues &values)
{
    const TableDef *def = findTable(table);
    return def ? insert(*def, values) : unknownTable(table);
}

// Packs rows into as few statements as the value limit allows, to be run in order. No rows give an
// empty list; a bad row gives a list with just the failure, so that no part of the batch is run.
QList<Statement> insertRows(const QString &table, const QList<ColumnValues> &rows)
{
    const TableDef *def = findTable(table);
    if (!def)
        return {unknownTable(table)};
    // SQL Server binds at most 2,100 values in one statement.
    constexpr qsizetype maxValues = 2000;
    QList<Statement> out;
    QStringList firstNames;
    Statement current;
    qsizetype rowsInCurrent = 0;
    for (const ColumnValues &row : rows) {
        QStringList names;
        QVariantList values;
        Statement failure;
        if (!resolveWrite(*def, row, names, values, failure))
            return {failure};
        // True for the first row alone, as later either the current statement or the finished list
        // holds something.
        if (out.isEmpty() && rowsInCurrent == 0)
            firstNames = names;
        // One column list serves the whole statement, so rows must name the same columns in the
        // same order. A row without columns cannot share a values list.
        if (names != firstNames || names.isEmpty())
            return {Statement::invalid(QStringLiteral("rows of %1 differ in their columns").arg(table))};
        // With three columns, 666 rows bind 1998 values and the next would make 2001, so it opens
        // a new statement: 1000 rows become 666 and 334.
        if (rowsInCurrent > 0 && current.values.size() + values.size() > maxValues) {
            out << current;
            rowsInCurrent = 0;
        }
        if (rowsInCurrent == 0)
            current = {QStringLiteral("insert into %1(%2) values ").arg(def->name, names.join(u',')), {}};
        else
            current.sql += u',';
        current.sql += u'(' + marks(names.size()) + u')';
        current.values << values;
        ++rowsInCurrent;
    }
    // The loop stores a statement when the next one begins, so the last is still pending here.
    if (rowsInCurrent > 0)
        out << current;
    return out;
}

Statement updateWhere(const TableDef &table, const ColumnValues &written, const QList<Condition> &conditions,
                      const ColumnSteps &steps)
{
    QStringList names;
    QVariantList values;
    Statement failure;
    // Values are collected in the order of the marks: written columns, then steps, then
    // conditions. Moving one of these blocks would bind values to the wrong columns.
    if (!resolveWrite(table, written, names, values, failure))
        return failure;
    QStringList sets;
    for (const QString &c : names)
        sets << c + QStringLiteral("=?");
    for (const auto &[name, amount] : steps) {
        const ColumnDef *column = findColumn(table, name);
        if (!column)
            return unknownColumn(table, name);
        // The database does the adding, so two workstations changing the same figure both count,
        // where writing back a figure read earlier would lose one change. A null column stays
        // null.
        sets << QStringLiteral("%1=%1+?").arg(column->name);
        values << amount;
    }
    if (sets.isEmpty())
        return Statement::invalid(QStringLiteral("nothing to update"));
    QString clause;
    if (!whereClause(table, conditions, clause, values, failure))
        return failure;
    // An update without a condition would change the whole table, so it is refused.
    if (clause.isEmpty())
        return Statement::invalid(QStringLiteral("no condition for the update of %1").arg(table.name));
    return {QStringLiteral("update %1 set %2 where %3").arg(table.name, sets.join(u','), clause), values};
}

Statement updateById(const TableDef &table, const ColumnValues &written, qint64 id)
{
    return updateWhere(table, written, {equals(idColumn(table), id)});
}

Statement updateById(const QString &table, const ColumnValues &values, qint64 id)
{
    const TableDef *def = findTable(table);
    return def ? updateById(*def, values, id) : unknownTable(table);
}

// Sets one column to a different value per row in a single statement. For 4→a and 9→b it reads
// "case ID when ? then ? when ? then ? end where ID in (?,?)", bound as 4,a,9,b,4,9. If an id
// occurs twice, its first value wins.
Statement updateColumnByIds(const QString &table, const QString &column,
                            const QList<std::pair<qint64, QVariant>> &values)
{
    const TableDef *def = findTable(table);
    if (!def)
        return unknownTable(table);
    // One row needs no case and goes through the plain update, with the same checks.
    if (values.size() == 1)
        return updateById(*def, {{column, values.first().second}}, values.first().first);
    if (values.isEmpty())
        return Statement::invalid(QStringLiteral("nothing to update"));
    const QString id = idColumn(*def);
    QString cases;
    QVariantList bound;
    QVariantList ids;
    QString name;
    for (const auto &[rowId, value] : values) {
        QStringList names;
        QVariantList checked;
        Statement failure;
        // Each value is checked by itself, so one that is too long fails the whole batch before
        // anything is sent.
        if (!resolveWrite(*def, {{column, value}}, names, checked, failure))
            return failure;
        name = names.first();
        cases += QStringLiteral(" when ? then ?");
        bound << rowId << checked.first();
        ids << rowId;
    }
    // The ids are bound a second time for the where part. Without it, rows not listed would fall
    // through the case and be set to null.
    bound << ids;
    return {QStringLiteral("update %1 set %2=case %3%4 end where %3 in (%5)")
                .arg(def->name, name, id, cases, marks(ids.size())),
            bound};
}

Statement deleteById(const QString &table, qint64 id)
{
    const TableDef *def = findTable(table);
    if (!def)
        return unknownTable(table);
    return {QStringLiteral("delete from %1 where %2=?").arg(def->name, idColumn(*def)), {id}};
}

Condition equals(const QString &column, const QVariant &value) { return {column, QStringLiteral("$column=?"), {value}}; }

Condition sameText(const QString &column, const QString &text)
{
    // An empty text also finds null, so a field never filled and one cleared later count as the
    // same. The brackets keep the "or" together when other conditions follow.
    if (!text.isEmpty())
        return equals(column, text);
    return {column, QStringLiteral("($column=? or $column is null)"), {text}};
}

Condition greaterThan(const QString &column, const QVariant &value)
{
    return {column, QStringLiteral("$column>?"), {value}};
}

Condition nullOrNot(const QString &column, const QVariant &value)
{
    // "<>" is not true for null, so rows without a value have to be let in by name.
    return {column, QStringLiteral("($column is null or $column<>?)"), {value}};
}

Condition nullOrNone(const QString &column, const QVariantList &values)
{
    // As with nullOrNot, null rows are let in expressly. A null among the values would keep "not
    // in" from ever being true, leaving just the null rows.
    return {column, QStringLiteral("($column is null or $column not in (%1))").arg(marks(values.size())), values};
}

Condition contains(const Dialect &dialect, const QString &column, const QString &typed)
{
    // The same test as containsSearch, as a part to combine with other conditions. It uses the
    // plain like form, so it suits text columns and not the ID.
    return {column, dialect.likeClause(QStringLiteral("$column")), {dialect.containsPattern(typed)}};
}

Condition numberAtMost(const Dialect &dialect, const QString &column, double limit)
{
    // Compared as numbers, because as text "9" would sort after "10".
    return {column, dialect.leadingNumber(QStringLiteral("$column")) + QStringLiteral(" <= ?"), {limit}};
}

Statement selectWhere(const QString &tableName, const QStringList &wanted, const QList<Condition> &conditions)
{
    const TableDef *table = findTable(tableName);
    return table ? selectWhere(*table, wanted, conditions) : unknownTable(tableName);
}

Statement selectWhere(const TableDef &table, const QStringList &wanted, const QList<Condition> &conditions)
{
    return rowsOf(table, wanted, conditions, QString(), QString());
}

Statement selectWithChildCount(const TableDef &table, const QStringList &wanted, const QList<Condition> &conditions,
                               const TableDef &children, const QString &childColumn, const QString &keyColumn)
{
    // The count is a subselect tied to the outer row by key. It arrives as the last column, after
    // the wanted ones, and is 0 for a row without children or with a null key. The conditions
    // narrow the outer rows, not the children counted.
    const ColumnDef *child = findColumn(children, childColumn);
    if (!child)
        return unknownColumn(children, childColumn);
    const ColumnDef *key = findColumn(table, keyColumn);
    if (!key)
        return unknownColumn(table, keyColumn);
    // Both tables get an alias, as the children may be rows of the same
    // table; the outer columns stay unqualified (only the outer table is in
    // scope outside the count).
    const QString count = QStringLiteral("(select count(*) from %1 counted where counted.%2=listed.%3)")
                              .arg(children.name, child->name, key->name);
    return rowsOf(table, wanted, conditions, count, QStringLiteral("listed"));
}

Statement updateByIdWhere(const QString &table, const ColumnValues &written, qint64 id,
                          const QList<Condition> &conditions)
{
    const TableDef *def = findTable(table);
    if (!def)
        return unknownTable(table);
    // The row is updated only while it still meets the conditions. No row affected means that it
    // is gone or no longer meets them, which the caller can tell from the count.
    return updateWhere(*def, written, QList<Condition>{equals(idColumn(*def), id)} + conditions);
}

Statement deleteMatching(const QString &table, const QString &column, const QVariant &value)
{
    const TableDef *def = findTable(table);
    if (!def)
        return unknownTable(table);
    const ColumnDef *c = findColumn(*def, column);
    if (!c)
        return unknownColumn(*def, column);
    // A null value deletes nothing, as "= null" is not true for any row.
    return {QStringLiteral("delete from %1 where %2=?").arg(def->name, c->name), {value}};
}

// Empties the table: the one update or delete built here that has no where part, so it is kept
// apart from deleteMatching instead of being a case of it.
Statement deleteAll(const QString &table)
{
    const TableDef *def = findTable(table);
    if (!def)
        return unknownTable(table);
    return {QStringLiteral("delete from ") + def->name, {}};
}

} // namespace shopdesk::Sql
