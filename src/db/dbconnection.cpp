#include "db/dbconnection.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>

namespace shopdesk {

namespace {
QString newConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("shopdesk-%1").arg(counter.fetchAndAddRelaxed(1));
}

QString describe(const QSqlError &e)
{
    QString text = e.text().trimmed();
    return text.isEmpty() ? QStringLiteral("unknown database error") : text;
}
} // namespace

bool runStatement(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    // PostgreSQL cannot prepare DDL; a statement without values needs no
    // preparing anyway.
    if (values.isEmpty())
        return query.exec(sql);
    if (!query.prepare(sql))
        return false;
    for (const QVariant &v : values)
        query.addBindValue(v);
    return query.exec();
}

DbConnection::DbConnection() : name_(newConnectionName()) {}

DbConnection::~DbConnection()
{
    close();
    QSqlDatabase::removeDatabase(name_);
}

bool DbConnection::openSqlite(const QString &path)
{
    close();
    QSqlDatabase db = QSqlDatabase::contains(name_) ? QSqlDatabase::database(name_, false)
                                                    : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open()) {
        error_ = describe(db.lastError());
        return false;
    }
    dialect_ = Dialect(Engine::Sqlite);
    filePath_ = path;
    // A file that is not a database opens fine; the first read tells.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("pragma journal_mode=wal")) || !q.exec(QStringLiteral("pragma synchronous=full"))) {
        error_ = describe(q.lastError());
        q.finish();
        db.close();
        filePath_.clear();
        return false;
    }
    return true;
}

bool DbConnection::openConfigured(Engine engine)
{
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (!db.isValid() || !db.open()) {
        error_ = describe(db.lastError());
        return false;
    }
    dialect_ = Dialect(engine);
    filePath_.clear();
    return true;
}

void DbConnection::close()
{
    if (!QSqlDatabase::contains(name_))
        return;
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (db.isOpen()) {
        if (depth_ > 0)
            db.rollback();
        db.close();
    }
    depth_ = 0;
    rollbackOnly_ = false;
}

bool DbConnection::isOpen() const
{
    return QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

QSqlDatabase DbConnection::database() const { return QSqlDatabase::database(name_, false); }

bool DbConnection::execute(const QString &sql, const QVariantList &values)
{
    if (!isOpen()) {
        error_ = QStringLiteral("database not open");
        return false;
    }
    QSqlQuery q(database());
    const bool insert = sql.startsWith(QLatin1String("insert"), Qt::CaseInsensitive);
    // PostgreSQL tells the new autonumber only when asked for it.
    const bool returning = insert && dialect_.engine() == Engine::Postgres;
    if (!runStatement(q, returning ? sql + QStringLiteral(" returning ID") : sql, values)) {
        error_ = describe(q.lastError());
        return false;
    }
    if (returning) {
        if (q.next())
            lastInsertId_ = q.value(0).toLongLong();
    } else if (insert && dialect_.engine() == Engine::SqlServer) {
        QSqlQuery id(database());
        if (id.exec(QStringLiteral("select @@IDENTITY")) && id.next())
            lastInsertId_ = id.value(0).toLongLong();
    } else if (insert) {
        const QVariant id = q.lastInsertId();
        if (id.isValid())
            lastInsertId_ = id.toLongLong();
    }
    return true;
}

QVariant DbConnection::scalar(const QString &sql, const QVariantList &values)
{
    if (!isOpen())
        return {};
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!runStatement(q, sql, values) || !q.next()) {
        error_ = describe(q.lastError());
        return {};
    }
    return q.value(0);
}

bool DbConnection::begin(bool forWrite)
{
    if (!isOpen())
        return false;
    if (depth_ > 0) {
        ++depth_;
        return true;
    }
    QSqlDatabase db = database();
    bool ok;
    if (forWrite && dialect_.engine() == Engine::Sqlite) {
        QSqlQuery q(db);
        ok = q.exec(QStringLiteral("begin immediate"));
        if (!ok)
            error_ = describe(q.lastError());
    } else {
        ok = db.transaction();
        if (!ok)
            error_ = describe(db.lastError());
    }
    if (ok) {
        depth_ = 1;
        rollbackOnly_ = false;
    }
    return ok;
}

bool DbConnection::commit()
{
    if (depth_ == 0)
        return false;
    if (--depth_ > 0)
        return !rollbackOnly_;
    QSqlDatabase db = database();
    if (rollbackOnly_) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        error_ = describe(db.lastError());
        db.rollback();
        return false;
    }
    return true;
}

bool DbConnection::rollback()
{
    if (depth_ == 0)
        return false;
    if (--depth_ > 0) {
        // An inner failure dooms the whole outer transaction.
        rollbackOnly_ = true;
        return true;
    }
    rollbackOnly_ = false;
    return database().rollback();
}

Transaction::Transaction(DbConnection &db, bool forWrite) : db_(db), started_(db.begin(forWrite)) {}

Transaction::~Transaction()
{
    if (started_ && !done_)
        db_.rollback();
}

bool Transaction::commit()
{
    if (!started_ || done_)
        return false;
    done_ = true;
    return db_.commit();
}

} // namespace shopdesk
