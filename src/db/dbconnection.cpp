/*
 * Runs SQL for one named Qt connection on SQLite, PostgreSQL or SQL Server, with a Dialect
 * supplying the texts that differ. Statements pass through ensureOpen(), which reopens a lost
 * server connection and replays its session settings unless a transaction is open. noteError()
 * classifies engine errors and sets the state that reconnecting and the user messages rely on.
 * Transactions nest by a depth count, and only the outermost level begins or ends one on the
 * server; execute() refuses data changes outside a write transaction. Transaction ties a begin()
 * to a scope.
 */
#include "db/dbconnection.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QDeadlineTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <optional>

namespace shopdesk {

namespace {
// Qt keeps its connections in one registry for the whole process, so two objects must not share a
// name. The counter is atomic because worker threads make connections too. The first name is
// shopdesk-0.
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

// The server went away: SQLSTATE class 08 (connection exception), the
// server's own shutdowns, and what libpq says when the socket is gone.
bool isConnectionLoss(const QSqlError &e)
{
    // The message texts are tested as well because a socket that breaks leaves no answer from the
    // server, hence no SQLSTATE to go by.
    const QString code = e.nativeErrorCode();
    return e.type() == QSqlError::ConnectionError || code.startsWith(QLatin1String("08"))
        || code == QLatin1String("57P01") || code == QLatin1String("57P02") || code == QLatin1String("57P03")
        || e.text().contains(QLatin1String("no connection to the server"))
        || e.text().contains(QLatin1String("server closed the connection"));
}

// A lock another connection held past the lock timeout: PostgreSQL's
// lock_not_available, SQL Server's lock request time-out, SQLite's busy and
// locked.
bool isLockWait(const QSqlError &e)
{
    const QString code = e.nativeErrorCode();
    return code == QLatin1String("55P03") || code == QLatin1String("1222") || code == QLatin1String("5")
        || code == QLatin1String("6");
}

// What each engine answers when that fault really happens.
QSqlError faultError(DbConnection::Fault fault, Engine engine)
{
    struct Answer {
        const char *text;
        const char *code;
    };
    static constexpr Answer answers[3][3] = {
        // SQLite, PostgreSQL, SQL Server
        {{"database or disk is full", "13"},
         {"could not extend file: No space left on device", "53100"},
         {"Could not allocate space: the filegroup is full", "1105"}},
        {{"disk I/O error", "10"},
         {"server closed the connection unexpectedly", "08006"},
         {"Communication link failure", "08S01"}},
        {{"database is locked", "5"},
         {"canceling statement due to lock timeout", "55P03"},
         {"Lock request time out period exceeded", "1222"}},
    };
    // Rows follow the Fault values and columns the Engine values, so a moved enumerator needs the
    // table changed with it. The codes must stay ones that the tests above recognise: 08006 and
    // 08S01 start with 08, and isLockWait() lists 5, 55P03 and 1222.
    const Answer &a = answers[int(fault)][int(engine)];
    const QSqlError::ErrorType type =
        fault == DbConnection::Fault::ConnectionLost && engine != Engine::Sqlite ? QSqlError::ConnectionError
                                                                                  : QSqlError::StatementError;
    return QSqlError(QString(), QString::fromLatin1(a.text), type, QString::fromLatin1(a.code));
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
    // removeDatabase() needs the queries and handles on the connection gone first. close() empties
    // the statement cache, and its own QSqlDatabase handle ends with the call.
    close();
    QSqlDatabase::removeDatabase(name_);
}

bool DbConnection::openSqlite(const QString &path)
{
    close();
    QSqlDatabase db = QSqlDatabase::contains(name_) ? QSqlDatabase::database(name_, false)
                                                    : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    dialect_ = Dialect(Engine::Sqlite);
    db.setDatabaseName(path);
    db.setConnectOptions(dialect_.sqliteConnectOptions());
    if (!db.open()) {
        noteError(db.lastError());
        return false;
    }
    filePath_ = path;
    session_.clear();
    meantOpen_ = true;
    // A file that is not a database opens fine; the first read tells.
    QSqlQuery q(db);
    // Switching a new file to WAL needs it alone: SQLite answers "locked" at
    // once, without waiting, while another connection creates the tables, so
    // wait here as long as for any other lock.
    QDeadlineTimer patience(Dialect::lockWaitMs);
    bool inWal = q.exec(QStringLiteral("pragma journal_mode=wal"));
    while (!inWal && q.lastError().nativeErrorCode() == QLatin1String("5") && !patience.hasExpired()) {
        QThread::msleep(20);
        inWal = q.exec(QStringLiteral("pragma journal_mode=wal"));
    }
    if (!inWal || !q.exec(QStringLiteral("pragma synchronous=full"))) {
        noteError(q.lastError());
        q.finish();
        db.close();
        filePath_.clear();
        return false;
    }
    return true;
}

// Expects name_ to be registered already, as openLike() does by cloning; the false argument
// fetches that registration without opening it. The server's identity is stored as the baseline
// that ensureOpen() compares with after reconnecting.
bool DbConnection::openConfigured(Engine engine)
{
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (!db.isValid() || !db.open()) {
        noteError(db.lastError());
        return false;
    }
    dialect_ = Dialect(engine);
    filePath_.clear();
    session_.clear();
    if (!runSessionSetup()) {
        db.close();
        return false;
    }
    server_ = askServerIdentity();
    meantOpen_ = true;
    return true;
}

QString DbConnection::askServerIdentity()
{
    const QString sql = dialect_.serverIdentity();
    if (sql.isEmpty())
        return {};
    QSqlQuery q(database());
    return q.exec(sql) && q.next() ? q.value(0).toString() : QString();
}

bool DbConnection::runSessionSetup()
{
    QSqlQuery q(database());
    for (const QString &sql : dialect_.sessionSetup()) {
        if (!q.exec(sql)) {
            noteError(q.lastError());
            return false;
        }
    }
    return true;
}

bool DbConnection::openLike(const ConnectionSource &source)
{
    close();
    if (!source.isValid()) {
        error_ = QStringLiteral("no database to open");
        return false;
    }
    bool ok;
    if (Dialect(source.engine).clonesConnection()) {
        if (QSqlDatabase::contains(name_))
            QSqlDatabase::removeDatabase(name_);
        // The overload taking a name is the one safe to call from a worker thread.
        QSqlDatabase::cloneDatabase(source.connectionName, name_);
        ok = openConfigured(source.engine);
    } else {
        ok = openSqlite(source.sqliteFile);
    }
    if (!ok)
        return false;
    // Replayed through setSession() so that session_, emptied by the open just done, lists them
    // again: this connection can then reconnect, or serve as a source itself, with the same
    // settings.
    for (const QString &sql : source.sessionStatements) {
        if (!setSession(sql)) {
            const QString error = error_;
            close();
            error_ = error;
            return false;
        }
    }
    return true;
}

// close() clears neither filePath_ nor session_, so a closed connection still describes what it
// was last opened on. The path is empty for a server connection, where the registered name is what
// gets cloned.
ConnectionSource DbConnection::source() const { return {dialect_.engine(), filePath_, name_, session_}; }

bool DbConnection::setSession(const QString &sql)
{
    // Recorded only after it succeeded, so a reconnect does not replay a refused statement. A text
    // starting with one of isWrite()'s words is refused here outside a write transaction.
    if (!execute(sql))
        return false;
    session_ << sql;
    return true;
}

void DbConnection::close()
{
    // Readers get their finishing call while the connection can still serve them, and the cached
    // statements go before the database closes under them. An open transaction is rolled back,
    // whatever its depth.
    finishUnfinishedRead(true);
    if (depth_ > 0 && mode_ == Tx::Write)
        endWrite();
    meantOpen_ = false;
    lost_ = false;
    prepared_.clear();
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

// lost_ sticks until ensureOpen() has reopened the connection or close() resets it; later errors
// do not clear it. lockWaitError_ instead follows the latest engine error and is emptied by one of
// another kind.
void DbConnection::noteError(const QSqlError &e)
{
    error_ = describe(e);
    lockWaitError_ = isLockWait(e) ? error_ : QString();
    if (dialect_.clonesConnection() && isConnectionLoss(e))
        lost_ = true;
}

bool DbConnection::connectionLost() const { return lost_ || !isOpen(); }

// Some failures write error_ directly, without noteError(). After a lock timeout followed by
// readOnlyRefusal, lockWaitError_ is still filled but differs from error_, so the older lock wait
// is not reported for the refusal.
bool DbConnection::lastFailureWasLockWait() const { return !lockWaitError_.isEmpty() && error_ == lockWaitError_; }

QString DbConnection::lockWaitText() { return QStringLiteral("另一台工作站正在使用这些数据，请稍后再试！"); }

QString DbConnection::unreachableText() { return QStringLiteral("无法连接数据库服务器，没有保存！请检查网络，稍后再试。"); }

QString DbConnection::failureText(const QString &usual) const
{
    // The clerk then waits for the network rather than typing it all again.
    // (A connection closed on purpose is no lost server.)
    if (lost_ || unreachable_)
        return unreachableText();
    return lastFailureWasLockWait() ? lockWaitText() : usual;
}

void DbConnection::reportReachable(bool reachable)
{
    // Acts on a change only, so repeated failed attempts log and call onReachability_ once until
    // the server is back. The warning prints error_, which the caller must therefore set
    // beforehand.
    if (unreachable_ == !reachable)
        return;
    unreachable_ = !reachable;
    if (reachable)
        qInfo("database server reachable again");
    else
        qWarning("database server unreachable: %s", qUtf8Printable(error_));
    if (onReachability_)
        onReachability_(reachable);
}

void DbConnection::setUnfinishedRead(const void *reader, std::function<void()> finish)
{
    for (auto &[listed, finishing] : unfinishedReads_) {
        if (listed == reader) {
            finishing = std::move(finish);
            return;
        }
    }
    unfinishedReads_.emplace_back(reader, std::move(finish));
}

void DbConnection::dropUnfinishedRead(const void *reader)
{
    std::erase_if(unfinishedReads_, [reader](const auto &read) { return read.first == reader; });
}

void DbConnection::finishUnfinishedRead(bool forWrite)
{
    if (!forWrite && dialect_.runsBesideOpenCursor())
        return;
    // Each taken off first: a reader's own reads must not come back here,
    // and one that another's rows dropped meanwhile is not called.
    while (!unfinishedReads_.empty()) {
        // Moved into a local first, because erasing the entry, or a reader adding itself again
        // during the call, would otherwise destroy or move the function being run.
        const std::function<void()> finish = std::move(unfinishedReads_.front().second);
        unfinishedReads_.erase(unfinishedReads_.begin());
        if (finish)
            finish();
    }
}

bool DbConnection::ensureOpen()
{
    finishUnfinishedRead(false);
    if (isOpen() && !lost_)
        return true;
    error_ = QStringLiteral("database not open");
    // An SQLite file does not go away; a transaction cut off stays failed
    // until it is rolled back.
    if (!meantOpen_ || depth_ > 0 || !dialect_.clonesConnection() || !QSqlDatabase::contains(name_))
        return false;
    QSqlDatabase db = database();
    // Closed first, so that the kept statements need not reach the server
    // to be dropped.
    db.close();
    prepared_.clear();
    if (!db.open()) {
        error_ = QStringLiteral("database server unreachable: ") + describe(db.lastError());
        reportReachable(false);
        return false;
    }
    // Run on a query of its own, not through execute(), which would come back into ensureOpen()
    // while lost_ may still be set. The dialect's setup comes first, then the recorded session
    // statements in their old order.
    QSqlQuery q(db);
    for (const QString &sql : dialect_.sessionSetup() + session_) {
        if (!q.exec(sql)) {
            noteError(q.lastError());
            q.finish();
            db.close();
            return false;
        }
    }
    // Cleared only now that the setup is complete. onServerChanged_ comes later still, so its
    // handler can use this connection at once and ensureOpen() returns early for it.
    lost_ = false;
    reportReachable(true);
    const QString server = askServerIdentity();
    if (server.isEmpty())
        return true;
    const bool changed = !server_.isEmpty() && server != server_;
    server_ = server;
    if (changed) {
        qInfo("database server changed to %s", qUtf8Printable(server));
        if (onServerChanged_)
            onServerChanged_(server);
    }
    return true;
}

QSqlDatabase DbConnection::database() const { return QSqlDatabase::database(name_, false); }

namespace {
bool startsWithWord(const QString &sql, QLatin1String word)
{
    // The character after the word must not be a letter or digit: for insert, "INSERT INTO t"
    // matches and "inserted" does not. The size test comes first because at() needs an existing
    // character, so a text that is just the word matches too.
    const QString trimmed = sql.trimmed();
    return trimmed.startsWith(word, Qt::CaseInsensitive)
        && (trimmed.size() == word.size() || !trimmed.at(word.size()).isLetterOrNumber());
}

// Statements that change data or the schema.
bool isWrite(const QString &sql)
{
    for (const char *word : {"insert", "update", "delete", "create", "drop", "alter"}) {
        if (startsWithWord(sql, QLatin1String(word)))
            return true;
    }
    return false;
}

const QString readOnlyRefusal = QStringLiteral("a write was refused inside a read transaction");
const QString outsideRefusal = QStringLiteral("a write was refused outside a write transaction");
} // namespace

bool DbConnection::execute(const QString &sql, const QVariantList &values)
{
    const bool write = isWrite(sql);
    if (write && depth_ == 0) {
        error_ = outsideRefusal;
        return false;
    }
    if (write && inReadTransaction()) {
        error_ = readOnlyRefusal;
        return false;
    }
    return run(sql, values, write);
}

bool DbConnection::runMaintenance(const QString &sql, const QVariantList &values)
{
    if (depth_ > 0) {
        error_ = QStringLiteral("maintenance cannot run inside a transaction");
        return false;
    }
    // This path goes straight to run(), past the refusal that execute() gives outside a
    // transaction. The statement count and an armed fault still work as they do in a write
    // transaction.
    startWrite();
    // It commits itself: a fault meant for its commit fails the statement.
    if (faultAt_ == faultAtCommit)
        faultAt_ = 1;
    const bool ok = run(sql, values, true);
    endWrite();
    return ok;
}

void DbConnection::failNextWriteForTesting(Fault fault, int statement)
{
    fault_ = fault;
    armedAt_ = statement;
}

bool DbConnection::injectFault()
{
    // Disarmed first so that it strikes once. Going through noteError() sets lost_ or the
    // lock-wait state just as the real error would; the constant false lets commit() assign the
    // result.
    faultAt_ = noFault;
    noteError(faultError(fault_, dialect_.engine()));
    return false;
}

void DbConnection::startWrite()
{
    // An armed fault passes to this one write and is disarmed, so the next write runs normally
    // unless armed again. endWrite() saves the count before the next start zeroes it.
    statements_ = 0;
    faultAt_ = armedAt_;
    armedAt_ = noFault;
}

void DbConnection::endWrite()
{
    lastWriteStatements_ = statements_;
    faultAt_ = noFault;
}

// A failure is not tried again here, unlike in readRows() and scalar(): the server may have
// carried out a write whose answer was lost, and a second run would apply it twice.
bool DbConnection::run(const QString &sql, const QVariantList &values, bool write)
{
    if (!countStatement())
        return false;
    if (!ensureOpen())
        return false;
    if (write)
        finishUnfinishedRead(true);
    const bool insert = write && startsWithWord(sql, QLatin1String("insert"));
    const bool returning = insert && dialect_.insertReturnsId();
    rowsAffected_ = 0;
    const QString text = returning ? dialect_.insertReturningId(sql) : sql;
    std::optional<QSqlQuery> once;
    QSqlQuery *q = nullptr;
    if (values.isEmpty()) {
        q = &once.emplace(database());
        if (!q->exec(text)) {
            noteError(q->lastError());
            return false;
        }
    } else if (!(q = runPrepared(text, values))) {
        return false;
    }
    rowsAffected_ = q->numRowsAffected();
    // The new id comes by one of three ways: from the row the insert itself returns, from the
    // driver, or from a separate query. When none gives one, lastInsertId_ keeps its earlier
    // value.
    const QString idQuery = dialect_.insertedIdQuery();
    if (returning) {
        if (q->next())
            lastInsertId_ = q->value(0).toLongLong();
    } else if (insert && idQuery.isEmpty()) {
        const QVariant id = q->lastInsertId();
        if (id.isValid())
            lastInsertId_ = id.toLongLong();
    }
    q->finish();
    if (insert && !returning && !idQuery.isEmpty()) {
        QSqlQuery id(database());
        if (id.exec(idQuery) && id.next())
            lastInsertId_ = id.value(0).toLongLong();
    }
    return true;
}

// Returns a query still owned by prepared_ and valid until that cache is cleared; the caller reads
// its result and must finish() it. Null means failure, already noted.
QSqlQuery *DbConnection::runPrepared(const QString &sql, const QVariantList &values)
{
    // Looking up a new text adds its empty slot at once, so with 200 texts kept the next makes 201
    // and empties the cache. The nested call then finds size 1 and goes on. The reference dangles
    // after clear() or remove(), so both paths return without touching it.
    std::shared_ptr<QSqlQuery> &slot = prepared_[sql];
    if (!slot) {
        // Updates name only the columns they change, so the texts vary;
        // start over rather than keep every one ever run.
        if (prepared_.size() > 200) {
            prepared_.clear();
            return runPrepared(sql, values);
        }
        auto query = std::make_shared<QSqlQuery>(database());
        query->setForwardOnly(true);
        if (!query->prepare(sql)) {
            noteError(query->lastError());
            prepared_.remove(sql);
            return nullptr;
        }
        slot = query;
    }
    QSqlQuery *q = slot.get();
    for (qsizetype i = 0; i < values.size(); ++i)
        q->bindValue(int(i), values[i]);
    if (!q->exec()) {
        noteError(q->lastError());
        q->finish();
        return nullptr;
    }
    return q;
}

bool DbConnection::readRows(const QString &sql, const QVariantList &values, QList<QVariantList> *rows)
{
    rows->clear();
    if (!countStatement() || !ensureOpen())
        return false;
    QSqlQuery *q = runPrepared(sql, values);
    // A read outside a transaction that met a lost connection runs once more.
    if (!q && depth_ == 0 && connectionLost() && ensureOpen())
        q = runPrepared(sql, values);
    if (!q)
        return false;
    const int columns = q->record().count();
    while (q->next()) {
        QVariantList row;
        for (int i = 0; i < columns; ++i)
            row << q->value(i);
        rows->append(row);
    }
    // next() returns false both at the end and on an error, so lastError() tells them apart. After
    // a failure rows may hold the part read before it.
    const bool failed = q->lastError().isValid();
    if (failed)
        noteError(q->lastError());
    q->finish();
    return !failed;
}

bool DbConnection::execute(const Statement &statement)
{
    if (!statement.isValid()) {
        error_ = statement.error.isEmpty() ? QStringLiteral("invalid statement") : statement.error;
        return false;
    }
    return execute(statement.sql, statement.values);
}

QVariant DbConnection::scalar(const QString &sql, const QVariantList &values)
{
    if (!countStatement())
        return {};
    // Two attempts at most, counted as one statement. An empty result is a failure here, with
    // error_ set to "no row"; it is not repeated while the connection is intact.
    for (int attempt = 0;; ++attempt) {
        if (!ensureOpen())
            return {};
        QSqlQuery q(database());
        q.setForwardOnly(true);
        if (runStatement(q, sql, values) && q.next())
            return q.value(0);
        if (q.lastError().isValid())
            noteError(q.lastError());
        else
            error_ = QStringLiteral("no row");
        // A read outside a transaction that met a lost connection runs once more.
        if (attempt > 0 || depth_ > 0 || !connectionLost())
            return {};
    }
}

QVariant DbConnection::scalar(const Statement &statement)
{
    if (!statement.isValid()) {
        error_ = statement.error.isEmpty() ? QStringLiteral("invalid statement") : statement.error;
        return {};
    }
    return scalar(statement.sql, statement.values);
}

bool DbConnection::begin(Tx mode)
{
    finishUnfinishedRead(true);
    if (!ensureOpen())
        return false;
    if (depth_ > 0) {
        // Joining a read transaction for writing would take the write lock
        // too late (or fail on it): refuse at once.
        if (mode == Tx::Write && mode_ == Tx::Read) {
            error_ = readOnlyRefusal;
            return false;
        }
        // Joining leaves mode_ as the outermost call set it: a read begun inside a write makes
        // depth 2 with mode_ still Write.
        ++depth_;
        return true;
    }
    bool ok = beginOnServer(mode);
    // Nothing has run yet: a connection found lost here is opened again.
    if (!ok && connectionLost() && ensureOpen())
        ok = beginOnServer(mode);
    if (ok) {
        depth_ = 1;
        mode_ = mode;
        rollbackOnly_ = false;
        if (mode == Tx::Write)
            startWrite();
    }
    return ok;
}
bool DbConnection::beginOnServer(Tx mode)
{
    QSqlDatabase db = database();
    const QString sql = dialect_.beginStatement(mode);
    if (!sql.isEmpty()) {
        QSqlQuery q(db);
        if (q.exec(sql))
            return true;
        noteError(q.lastError());
        return false;
    }
    if (db.transaction())
        return true;
    noteError(db.lastError());
    return false;
}

bool DbConnection::commit()
{
    if (depth_ == 0)
        return false;
    // Inner levels just count down. Take begin, begin, rollback, commit: the rollback leaves depth
    // 1 and sets rollbackOnly_, so the commit reaches depth 0, rolls back on the server and
    // returns false.
    if (--depth_ > 0)
        return !rollbackOnly_;
    QSqlDatabase db = database();
    bool ok = !rollbackOnly_;
    if (ok && faultAt_ == faultAtCommit)
        ok = injectFault();
    if (ok && !db.commit()) {
        noteError(db.lastError());
        ok = false;
    }
    if (!ok)
        db.rollback();
    if (mode_ == Tx::Write)
        endWrite();
    return ok;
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
    const bool ok = database().rollback();
    if (mode_ == Tx::Write)
        endWrite();
    return ok;
}

bool DbConnection::lockExclusively(const QString &name)
{
    // An inner level passes as well, as long as the outermost one began as Write. The name is
    // bound as the single value of each statement the dialect gives.
    if (depth_ == 0 || mode_ != Tx::Write) {
        error_ = QStringLiteral("an exclusive lock needs a write transaction");
        return false;
    }
    for (const QString &sql : dialect_.exclusiveLockStatements()) {
        if (!execute(sql, {name}))
            return false;
    }
    return true;
}

Transaction::Transaction(DbConnection &db, Tx mode) : db_(db), started_(db.begin(mode)) {}

Transaction::~Transaction()
{
    // A begin() that was refused added no level. Rolling back then would take one from the
    // enclosing transaction and doom it.
    if (started_ && !done_)
        db_.rollback();
}

bool Transaction::commit()
{
    if (!started_ || done_)
        return false;
    // Set before the outcome is known, because DbConnection::commit() gives up its level even when
    // it fails; a rollback from the destructor would then hit the enclosing transaction.
    done_ = true;
    return db_.commit();
}

} // namespace shopdesk
