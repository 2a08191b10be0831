#include "db/recordset.h"

#include "db/dbconnection.h"
#include "db/sqlshapes.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlRecord>

namespace shopdesk {

namespace {
// SQLite hands a date-time column back as the ISO text Qt bound
// ("2012-07-07T22:01:01.000"), the servers as a date-time: both read as the
// program writes them, "2012-07-07 22:01:01".
QString dateTimeText(QString text)
{
    const qsizetype n = text.size();
    if ((n != 19 && n != 23) || text[10] != u'T' || text[4] != u'-' || text[7] != u'-' || text[13] != u':'
        || text[16] != u':' || (n == 23 && text[19] != u'.'))
        return text;
    text.truncate(19);
    text[10] = u' ';
    return text;
}

QString variantText(const QVariant &v)
{
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QString:
        return dateTimeText(v.toString());
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

} // namespace

bool RecordSet::bind(DbConnection &connection)
{
    close();
    db_ = &connection;
    return true;
}

bool RecordSet::fail(const QString &text)
{
    failed_ = true;
    error_ = text.isEmpty() ? QStringLiteral("the database could not be read") : text;
    return false;
}

bool RecordSet::fetchNext(QSqlQuery &query)
{
    if (query.next())
        return true;
    // A damaged page or a statement failing halfway ends the rows too; only
    // the error tells it from the last row.
    if (query.lastError().isValid())
        fail(query.lastError().text());
    return false;
}

bool RecordSet::run(const QString &sql, const QVariantList &values)
{
    close();
    failed_ = false;
    error_.clear();
    sql_ = sql;
    values_ = values;
    if (!db_)
        return fail(QStringLiteral("database not open"));
    // Counted with the connection's own statements (and failed when a test
    // makes this one fail).
    if (!db_->countStatement())
        return fail(db_->errorText());
    if (!db_->ensureOpen())
        return fail(QStringLiteral("database not open"));
    // A cursor only reads: a statement that is not a select never runs here.
    if (!sql.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive))
        return fail(QStringLiteral("not a select statement"));
    const auto runQuery = [&] {
        query_ = QSqlQuery(db_->database());
        // Where a forward-only result streams row by row and any other statement
        // on the connection cuts that stream off, a buffered result lets screens
        // look things up while they walk.
        query_.setForwardOnly(!db_->dialect().bufferedResults());
        return runStatement(query_, sql, values);
    };
    bool ran = runQuery();
    if (!ran)
        db_->noteError(query_.lastError());
    // A read outside a transaction that met a lost connection runs once more.
    if (!ran && !db_->inTransaction() && db_->connectionLost() && db_->ensureOpen())
        ran = runQuery();
    if (!ran || !query_.isSelect()) {
        const QString text = query_.lastError().text();
        query_ = QSqlQuery();
        return fail(text);
    }
    const QSqlRecord rec = query_.record();
    for (int i = 0; i < rec.count(); ++i)
        names_ << rec.fieldName(i);
    open_ = true;
    streamAtEnd_ = !fetchNext(query_);
    pos_ = 0;
    return !failed_;
}

bool RecordSet::openTable(const QString &table)
{
    // Every column, in ID order on every engine (a server returns changed
    // rows last otherwise).
    const TableDef *def = findTable(table);
    if (!def) {
        close();
        return fail(QStringLiteral("no table %1").arg(table));
    }
    const bool ok = openQuery(Sql::selectAll(def->name, def->columnNames()));
    table_ = def->name;
    return ok;
}

bool RecordSet::openQuery(const QString &sql, const QVariantList &values) { return run(sql, values); }

bool RecordSet::openQuery(const Statement &statement)
{
    if (!statement.isValid()) {
        close();
        return fail(statement.error.isEmpty() ? QStringLiteral("invalid statement") : statement.error);
    }
    return run(statement.sql, statement.values);
}

void RecordSet::close()
{
    query_ = QSqlQuery();
    open_ = false;
    streamAtEnd_ = true;
    names_.clear();
    table_.clear();
    pos_ = 0;
    lastColumn_ = -1;
}

bool RecordSet::moveFirst()
{
    if (!open_)
        return false;
    // A forward cursor starts again by running its statement again.
    if (pos_ > 0) {
        const QString table = table_;
        if (!run(sql_, values_))
            return false;
        table_ = table;
    }
    return !atEnd();
}

bool RecordSet::moveNext()
{
    if (!open_ || atEnd())
        return false;
    streamAtEnd_ = !fetchNext(query_);
    ++pos_;
    return true;
}

bool RecordSet::atEnd() const
{
    return !open_ || streamAtEnd_;
}

int RecordSet::columnIndex(QStringView column) const
{
    const int n = names_.size();
    // Walks read the columns in the same order row after row: try the one
    // after the last before searching.
    const int guess = lastColumn_ + 1 < n ? lastColumn_ + 1 : 0;
    if (n > 0 && names_[guess].compare(column, Qt::CaseInsensitive) == 0) {
        lastColumn_ = guess;
        return guess;
    }
    for (int i = 0; i < n; ++i) {
        if (names_[i].compare(column, Qt::CaseInsensitive) == 0) {
            lastColumn_ = i;
            return i;
        }
    }
    return -1;
}

QVariant RecordSet::value(int index) const
{
    if (index < 0 || index >= names_.size() || atEnd())
        return {};
    return query_.value(index);
}

QString RecordSet::readText(int index) const { return variantText(value(index)); }

QByteArray RecordSet::readBinary(QStringView column) const
{
    const QVariant v = value(column);
    return v.isNull() ? QByteArray() : v.toByteArray();
}

} // namespace shopdesk
