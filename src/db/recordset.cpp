#include "db/recordset.h"

#include "db/dbconnection.h"
#include "db/sqlshapes.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>

namespace shopdesk {

struct FilterCondition {
    QString column;
    QString op; // "=", "<>" or "like"
    QString value;
};

namespace {
using Condition = FilterCondition;

// Parses "a='x' and b like 'y%'"; values may be quoted ('' is a quote) or bare.
bool parseCriteria(const QString &text, QList<Condition> &out)
{
    int i = 0;
    const int n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text[i].isSpace())
            ++i;
    };
    while (true) {
        skipBlanks();
        Condition c;
        while (i < n && !text[i].isSpace() && text[i] != u'=' && text[i] != u'<')
            c.column += text[i++];
        skipBlanks();
        if (i < n && text[i] == u'=') {
            c.op = QStringLiteral("=");
            ++i;
        } else if (text.mid(i, 2) == QLatin1String("<>")) {
            c.op = QStringLiteral("<>");
            i += 2;
        } else if (text.mid(i, 4).compare(QLatin1String("like"), Qt::CaseInsensitive) == 0) {
            c.op = QStringLiteral("like");
            i += 4;
        } else {
            return false;
        }
        skipBlanks();
        if (i < n && text[i] == u'\'') {
            ++i;
            while (i < n) {
                if (text[i] == u'\'') {
                    if (i + 1 < n && text[i + 1] == u'\'') {
                        c.value += u'\'';
                        i += 2;
                        continue;
                    }
                    break;
                }
                c.value += text[i++];
            }
            if (i >= n)
                return false;
            ++i;
        } else {
            while (i < n && !text[i].isSpace())
                c.value += text[i++];
        }
        if (c.column.isEmpty())
            return false;
        out.append(c);
        skipBlanks();
        if (i >= n)
            return true;
        if (text.mid(i, 3).compare(QLatin1String("and"), Qt::CaseInsensitive) != 0)
            return false;
        i += 3;
    }
}

bool likeMatches(const QString &value, const QString &pattern)
{
    // ADO filters accept both * and % as "any run of characters".
    QString rx;
    for (QChar ch : pattern) {
        if (ch == u'%' || ch == u'*')
            rx += QStringLiteral(".*");
        else if (ch == u'_')
            rx += u'.';
        else
            rx += QRegularExpression::escape(QString(ch));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(rx),
                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption)
        .match(value)
        .hasMatch();
}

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
    filter_.clear();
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
    if (!db_ || !db_->ensureOpen())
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
    if (failed_)
        return false;
    if (!filter_.isEmpty())
        return materialize();
    return true;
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

bool RecordSet::openWhere(const QString &table, const QString &condition, const QVariantList &values)
{
    const TableDef *def = findTable(table);
    if (!def) {
        close();
        return fail(QStringLiteral("no table %1").arg(table));
    }
    const bool ok = run(QStringLiteral("select * from %1 where %2 order by %3")
                            .arg(def->name, condition, def->columns.first().name),
                        values);
    table_ = def->name;
    return ok;
}

void RecordSet::close()
{
    query_ = QSqlQuery();
    open_ = false;
    materialized_ = false;
    streamAtEnd_ = true;
    rows_.clear();
    view_.clear();
    names_.clear();
    table_.clear();
    pos_ = 0;
    lastColumn_ = -1;
    edit_ = Edit::None;
    pending_.clear();
}

bool RecordSet::materialize()
{
    if (materialized_)
        return open_;
    if (!open_)
        return false;
    // Re-run the statement and keep every row; the forward-only stream
    // cannot go back.
    QSqlQuery q(db_->database());
    q.setForwardOnly(true);
    if (!runStatement(q, sql_, values_))
        return fail(q.lastError().text());
    const int columns = names_.size();
    rows_.clear();
    while (fetchNext(q)) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.append(q.value(c));
        rows_.push_back(std::move(row));
    }
    query_ = QSqlQuery();
    if (failed_) {
        rows_.clear();
        view_.clear();
        open_ = false;
        return false;
    }
    materialized_ = true;
    rebuildView();
    return true;
}

void RecordSet::rebuildView()
{
    view_.clear();
    view_.reserve(rows_.size());
    QList<Condition> conditions;
    if (!filter_.isEmpty() && !parseCriteria(filter_, conditions))
        return;
    for (int r = 0; r < int(rows_.size()); ++r) {
        if (matches(r, conditions))
            view_.push_back(r);
    }
}

bool RecordSet::matches(int row, const QList<Condition> &conditions) const
{
    for (const Condition &c : conditions) {
        const int col = columnIndex(c.column);
        if (col < 0)
            return false;
        const QString text = variantText(rows_[row][col]);
        bool ok;
        if (c.op == QLatin1String("like"))
            ok = likeMatches(text, c.value);
        else
            ok = (text == c.value) == (c.op == QLatin1String("="));
        if (!ok)
            return false;
    }
    return true;
}

bool RecordSet::moveFirst()
{
    if (!open_)
        return false;
    if (streaming() && pos_ > 0 && !materialize())
        return false;
    pos_ = 0;
    return !atEnd();
}

bool RecordSet::moveLast()
{
    if (!materialize() || view_.empty())
        return false;
    pos_ = int(view_.size()) - 1;
    return true;
}

bool RecordSet::moveNext()
{
    if (!open_ || atEnd())
        return false;
    edit_ = Edit::None;
    pending_.clear();
    if (streaming())
        streamAtEnd_ = !fetchNext(query_);
    ++pos_;
    return true;
}

bool RecordSet::atEnd() const
{
    if (!open_)
        return true;
    return materialized_ ? pos_ >= int(view_.size()) : streamAtEnd_;
}

int RecordSet::recordCount()
{
    return materialize() ? int(view_.size()) : 0;
}

bool RecordSet::moveTo(int index)
{
    if (!materialize() || index < 0 || index >= int(view_.size()))
        return false;
    pos_ = index;
    return true;
}

bool RecordSet::find(const QString &criteria)
{
    QList<Condition> conditions;
    if (!parseCriteria(criteria, conditions) || !materialize())
        return false;
    for (int p = pos_; p < int(view_.size()); ++p) {
        if (matches(view_[p], conditions)) {
            pos_ = p;
            return true;
        }
    }
    pos_ = int(view_.size());
    return false;
}

bool RecordSet::setFilter(const QString &filter)
{
    QList<Condition> conditions;
    if (!filter.isEmpty() && !parseCriteria(filter, conditions))
        return false;
    filter_ = filter;
    if (!open_)
        return true;
    if (!materialize())
        return false;
    rebuildView();
    pos_ = 0;
    return true;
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
    for (const auto &p : pending_) {
        if (p.first.compare(names_[index], Qt::CaseInsensitive) == 0)
            return p.second;
    }
    if (materialized_)
        return rows_[view_[pos_]][index];
    return query_.value(index);
}

QString RecordSet::readText(int index) const { return variantText(value(index)); }

QByteArray RecordSet::readBinary(QStringView column) const
{
    const QVariant v = value(column);
    return v.isNull() ? QByteArray() : v.toByteArray();
}

bool RecordSet::addNew()
{
    if (!db_ || !db_->isOpen() || table_.isEmpty())
        return false;
    edit_ = Edit::Adding;
    pending_.clear();
    return true;
}

bool RecordSet::beginEdit()
{
    if (edit_ != Edit::None)
        return true;
    if (table_.isEmpty() || !materialize() || atEnd() || columnIndex(u"ID") < 0)
        return false;
    edit_ = Edit::Changing;
    pending_.clear();
    return true;
}

bool RecordSet::writeText(const QString &column, const QString &text)
{
    if (!beginEdit())
        return false;
    for (auto &p : pending_) {
        if (p.first == column) {
            p.second = text;
            return true;
        }
    }
    pending_.append({column, text});
    return true;
}

bool RecordSet::writeBinary(const QString &column, const QByteArray &bytes)
{
    if (!beginEdit())
        return false;
    pending_.append({column, bytes});
    return true;
}

qint64 RecordSet::currentId() const { return value(columnIndex(u"ID")).toLongLong(); }

bool RecordSet::update()
{
    if (edit_ == Edit::None)
        return false;
    ColumnValues written;
    for (const auto &p : pending_)
        written.append({p.first, p.second});
    bool ok = true;
    if (edit_ == Edit::Adding) {
        ok = db_->execute(Sql::insert(table_, written));
    } else if (!written.isEmpty()) {
        const qint64 id = materialized_ && !atEnd() ? rows_[view_[pos_]][columnIndex(u"ID")].toLongLong() : 0;
        ok = db_->execute(Sql::updateById(table_, written, id));
        if (ok) {
            auto &row = rows_[view_[pos_]];
            for (const auto &p : pending_) {
                const int c = columnIndex(p.first);
                if (c >= 0)
                    row[c] = p.second;
            }
        }
    }
    if (!ok)
        error_ = db_->errorText();
    edit_ = Edit::None;
    pending_.clear();
    return ok;
}

bool RecordSet::deleteCurrent()
{
    if (table_.isEmpty() || !materialize() || atEnd() || columnIndex(u"ID") < 0)
        return false;
    const qint64 id = currentId();
    if (!db_->execute(Sql::deleteById(table_, id))) {
        error_ = db_->errorText();
        return false;
    }
    rows_.erase(rows_.begin() + view_[pos_]);
    rebuildView();
    return true;
}

bool RecordSet::deleteAll()
{
    if (!db_ || table_.isEmpty())
        return false;
    if (!db_->execute(Sql::deleteAll(table_))) {
        error_ = db_->errorText();
        return false;
    }
    return true;
}

} // namespace shopdesk
