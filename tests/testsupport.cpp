/*
 * Gives tests their databases, servers, sessions and small value helpers, on SQLite or PostgreSQL
 * as the environment chooses. On SQLite a test database is a file in its own run directory; on
 * PostgreSQL it is copied from a seeded template that the process makes on first use. That
 * template and its copies hang on one process-wide object, which finishTestEnvironment() must
 * destroy once the tests are over. Broken preconditions, such as an unreadable sample or a
 * database that does not open, end the process through qFatal, so callers get no error value to
 * check. The comparing helpers instead return a text that is empty when everything matches.
 */
#include "testsupport.h"

#include "common/backgroundthreads.h"
#include "common/clock.h"
#include "db/recordset.h"
#include "db/schema.h"
#include "db/sqlshapes.h"

#include <QBuffer>
#include <QImage>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThreadPool>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QSemaphore>
#include <QThread>
#include <QtGlobal>
#include <atomic>
#include <memory>

namespace shopdesk::test {

// A text that does not parse ends the whole process, not just the current test function, so this
// is for literals written in tests, not for input whose refusal is being tested.
Money money(const QString &text)
{
    const std::optional<Money> m = Money::parse(text);
    if (!m)
        qFatal("no amount: %s", qPrintable(text));
    return *m;
}

Quantity quantity(const QString &text)
{
    const std::optional<Quantity> q = Quantity::parse(text);
    if (!q)
        qFatal("no quantity: %s", qPrintable(text));
    return *q;
}

// SHOPDESK_TEST_PG is read as host:port, so "localhost:5432" gives host "localhost" and port
// "5432". Without a colon the port stays empty.
ServerSettings testServer()
{
    const QString given = qEnvironmentVariable("SHOPDESK_TEST_PG");
    ServerSettings s;
    s.driver = QStringLiteral("postgresql");
    s.host = given.section(u':', 0, 0);
    s.port = given.section(u':', 1, 1);
    s.database = QStringLiteral("shopdesk_test");
    s.user = QStringLiteral("postgres");
    return s;
}

// Decides the engine for every TestDatabase. Only the exact value "postgres" selects the server;
// anything else, or no value, means SQLite.
bool testingOnPostgres() { return qEnvironmentVariable("SHOPDESK_TEST_ENGINE") == QLatin1String("postgres"); }
// Tells only that the variable is not empty, not that a server answers there.
bool postgresServerGiven() { return !qEnvironmentVariableIsEmpty("SHOPDESK_TEST_PG"); }

// Compares with the exact text "true"; a value such as "1" does not count. main() turns a missing
// server into a failure here and into a skip elsewhere.
bool underCi() { return qEnvironmentVariable("CI") == QLatin1String("true"); }

// The variable wins over the folder fixed at build time. An absolute path passed as relative comes
// back unchanged, as QDir::filePath does not join those.
QString testDataPath(const QString &relative)
{
    QString root = qEnvironmentVariable("SHOPDESK_TEST_DATA");
    if (root.isEmpty())
        root = QStringLiteral(SHOPDESK_SOURCE_DIR "/../shared/testdata");
    return QDir(root).filePath(relative);
}

// Builds the sample in memory by renaming one table in the catalog; the file on disk stays as it
// is.
QByteArray jetSampleHoldingExpenses()
{
    QFile f(testDataPath(QStringLiteral("jet/DateTestDatabase.mdb")));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read the Jet sample");
    QByteArray data = f.readAll();
    // The name is stored as UTF-16 in the catalog's row; what follows the
    // two characters reads as the name's end, so the row keeps its length.
    const QByteArray name(reinterpret_cast<const char *>(u"DateTest"), 16);
    // Finds the first occurrence only; later mentions of the name in the file are left alone.
    const qsizetype at = data.indexOf(name);
    if (at < 0)
        qFatal("the Jet sample's catalog does not name DateTest");
    // Two UTF-16 characters take 4 bytes, and 12 zero bytes fill up to the 16 bytes of "DateTest".
    // Equal lengths matter: a shorter replacement would shift everything behind it and break the
    // file's page layout.
    QByteArray ours(reinterpret_cast<const char *>(u"开支"), 4);
    ours.append(QByteArray(12, '\0'));
    data.replace(at, ours.size(), ours);
    return data;
}

void installTestEnvironment() {}

QByteArray pngBytes(const QColor &colour, int width, int height)
{
    // RGB32 has no alpha channel, so a translucent colour is stored opaque.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Looks at the last message only, so earlier ones go unnoticed. Returning all differences in one
// text lets a test compare with an empty string and still see every mismatch at once.
QString messageDifference(const MessageRecorder &recorder, const QString &text, const QString &title, MsgIcon icon)
{
    if (recorder.entries.isEmpty())
        return QStringLiteral("no message was shown; expected \"%1\"").arg(text);
    const MessageRecorder::Entry &e = recorder.entries.last();
    QStringList diffs;
    if (e.text != text)
        diffs << QStringLiteral("text \"%1\", expected \"%2\"").arg(e.text, text);
    if (e.title != title)
        diffs << QStringLiteral("title \"%1\", expected \"%2\"").arg(e.title, title);
    if (e.icon != icon)
        diffs << QStringLiteral("icon %1, expected %2").arg(int(e.icon)).arg(int(icon));
    return diffs.join(QStringLiteral("; "));
}

// To be called from a test's _data function. The values streamed into each row must follow the
// order and types of the columns added first.
void addDiscardQuestionRows()
{
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("stillOpen");
    QTest::newRow("nothing typed: closes at once") << false << QList<bool>{} << false;
    QTest::newRow("typed, 取消 keeps it") << true << QList<bool>{false} << true;
    QTest::newRow("typed, 确定 throws it away") << true << QList<bool>{true} << false;
}

// Unlike messageDifference(), this insists on exactly one message, so a question asked twice is
// reported as a difference too.
QString discardQuestionDifference(const MessageRecorder &recorder)
{
    if (recorder.entries.size() != 1)
        return QStringLiteral("%1 messages, expected one question").arg(recorder.entries.size());
    const MessageRecorder::Entry &e = recorder.entries.last();
    QStringList diffs;
    if (!e.question)
        diffs << QStringLiteral("not a question");
    if (!e.cancelIsDefault)
        diffs << QStringLiteral("取消 is not the default");
    const QString expected = QStringLiteral("填写的内容还没有保存，确定要关闭并放弃这些内容吗？");
    if (e.text != expected)
        diffs << QStringLiteral("text \"%1\", expected \"%2\"").arg(e.text, expected);
    return diffs.join(QStringLiteral("; "));
}

TempRunDir::TempRunDir() { Q_ASSERT(dir_.isValid()); }

// Makes a named pipe and watches from a thread whether anybody opens it for reading. If mkfifo
// fails, for instance because the path exists, no thread starts and made_ stays false.
Fifo::Fifo(const QString &path) : path_(path)
{
    made_ = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (!made_)
        return;
    watch_ = std::thread([this] {
        const QByteArray name = QFile::encodeName(path_);
        while (!stop_) {
            // Opening the writer end without waiting works only while a reader has it open.
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            // Without a reader the open fails at once and the loop tries again. With one it
            // succeeds, which also frees a reader blocked in its own open; closing then gives that
            // reader end of file. The loop goes on, so later readers are let go as well.
            if (fd >= 0) {
                readerCame_ = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
}

// The flag must be set before the join, or the join would wait forever; a joinable std::thread
// must not be destroyed either. The pipe is removed only if this object made it, so a file that
// was already there survives.
Fifo::~Fifo()
{
    stop_ = true;
    if (watch_.joinable())
        watch_.join();
    if (made_)
        QFile::remove(path_);
}

// Sets up a throwaway cluster and starts it. Each step needs the one before, and a failure leaves
// the constructor early with running_ untouched and the reason in failure_.
PrivateServer::PrivateServer(bool tls) : tls_(tls)
{
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Sorted as numbers, since as text "9" would come after "16" and be taken for the newest.
    std::sort(versions.begin(), versions.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    if (versions.isEmpty()) {
        failure_ = QStringLiteral("PostgreSQL server programs not installed");
        return;
    }
    bin_ = QStringLiteral("/usr/lib/postgresql/%1/bin/").arg(versions.last());
    port_ = freeLoopbackPort();
    const QString data = dir_.filePath(QStringLiteral("data"));
    // As root, the directory must first go to the postgres user, because run() starts initdb under
    // that user, who could not write there otherwise. Port 0 counts as no port found.
    if (port_ == 0 || (::geteuid() == 0 && !run(QStringLiteral("chown"), {QStringLiteral("postgres:"), dir_.path()}))
        || !run(bin_ + QStringLiteral("initdb"), {QStringLiteral("-D"), data, QStringLiteral("-A"), QStringLiteral("trust"),
                                                  QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-E"),
                                                  QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8")})) {
        failure_ = QStringLiteral("initdb failed: ") + failure_;
        return;
    }
    // This has to follow initdb, which refuses a data directory that already holds files.
    // server.key and server.crt are the names PostgreSQL looks for by default, so start() needs
    // only ssl=on. The server rejects a key that others may read, hence the chmod.
    if (tls_) {
        // A self-signed certificate, as a shop's own server would have.
        const bool made =
            run(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                 QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                 QStringLiteral("/CN=localhost"), QStringLiteral("-keyout"), data + QStringLiteral("/server.key"),
                 QStringLiteral("-out"), data + QStringLiteral("/server.crt")})
            && run(QStringLiteral("chmod"), {QStringLiteral("600"), data + QStringLiteral("/server.key")});
        if (!made) {
            failure_ = QStringLiteral("no certificate: ") + failure_;
            return;
        }
    }
    start();
}

// Immediate mode skips the orderly shutdown, which costs nothing as the data is not kept. A server
// that stop() has already ended is not stopped again.
PrivateServer::~PrivateServer()
{
    if (running_)
        run(bin_ + QStringLiteral("pg_ctl"), {QStringLiteral("-D"), dir_.filePath(QStringLiteral("data")),
                                              QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("stop")});
}

// Runs a program to its end and reports success only for a normal exit with code 0 within 120
// seconds. Each failure overwrites failure_ with the program's output, error stream included, and
// Qt's error text; a success leaves the old text in place.
bool PrivateServer::run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The server refuses to run as root, and wants its files (the
    // certificate's key among them) to be its own.
    const bool asPostgres = ::geteuid() == 0 && program != QLatin1String("chown");
    // chown is exempt because only root may give files to another user.
    if (asPostgres)
        p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"),
                                                       program} + arguments);
    else
        p.start(program, arguments);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        failure_ = QString::fromLocal8Bit(p.readAll()).trimmed() + u' ' + p.errorString();
        return false;
    }
    return true;
}

bool PrivateServer::start()
{
    // The socket goes into the private directory, as the default one may be missing or closed to
    // this user. fsync=off gives up durability after a system crash for speed.
    QString options = QStringLiteral("-p %1 -c listen_addresses=127.0.0.1 -k %2 -c fsync=off").arg(port_).arg(dir_.path());
    if (tls_)
        options += QStringLiteral(" -c ssl=on");
    // With -w pg_ctl returns only when the server accepts connections, so a test may connect right
    // after true.
    running_ = run(bin_ + QStringLiteral("pg_ctl"),
                   {QStringLiteral("-D"), dir_.filePath(QStringLiteral("data")), QStringLiteral("-l"),
                    dir_.filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("-o"), options,
                    QStringLiteral("start")});
    return running_;
}

// Fast mode ends the open sessions and shuts down in order. Data directory and port stay, so
// start() can bring the same server back with its rows.
bool PrivateServer::stop()
{
    const bool stopped = run(bin_ + QStringLiteral("pg_ctl"), {QStringLiteral("-D"), dir_.filePath(QStringLiteral("data")),
                                                               QStringLiteral("-m"), QStringLiteral("fast"),
                                                               QStringLiteral("-w"), QStringLiteral("stop")});
    // A failed stop leaves running_ set, so the destructor tries once more.
    running_ = running_ && !stopped;
    return stopped;
}

ServerSettings PrivateServer::settings() const
{
    // No password is needed, since initdb was given trust authentication; the postgres database
    // exists in every new cluster.
    ServerSettings s;
    s.driver = QStringLiteral("postgresql");
    s.host = QStringLiteral("127.0.0.1");
    s.port = QString::number(port_);
    s.database = QStringLiteral("postgres");
    s.user = QStringLiteral("postgres");
    return s;
}

namespace {

// On PostgreSQL every test database is a database of its own, copied from a
// template in which this process made the schema and its seed rows once:
// connections a window opens like the test's own (worker threads) then see
// exactly what the test sees, with no session setting to carry along.
class ServerDatabases {
public:
    // A new database holding the seeded schema; its name, empty on failure.
    QString make(QString *error)
    {
        // In process 4711 the template is shopdesk_t4711 and the copies are shopdesk_t4711_1,
        // shopdesk_t4711_2 and so on. The number rises even when a creation fails, so no name is
        // tried twice.
        if (!ensureTemplate()) {
            *error = admin_.errorText();
            return {};
        }
        const QString name = QStringLiteral("%1_%2").arg(template_).arg(++made_);
        if (!admin_.runMaintenance(QStringLiteral("create database %1 template %2").arg(name, template_))) {
            *error = admin_.errorText();
            return {};
        }
        live_ << name;
        return name;
    }
    void drop(const QString &name)
    {
        live_.removeOne(name);
        // Connections a test left open (a window's worker) must not keep it.
        if (!admin_.runMaintenance(QStringLiteral("drop database if exists %1 with (force)").arg(name)))
            qWarning("could not drop the test database %s: %s", qPrintable(name), qPrintable(admin_.errorText()));
    }
    // Also the databases of fixtures that outlive the test class (statics).
    ~ServerDatabases()
    {
        // Loops over a copy, because drop() takes each name out of live_. The template goes last.
        for (const QString &name : QStringList(live_))
            drop(name);
        if (!template_.isEmpty())
            drop(template_);
    }

private:
    // Makes the template once; later calls return at the first check. template_ is set only after
    // full success, so a failed attempt is repeated by the next call.
    bool ensureTemplate()
    {
        if (!template_.isEmpty())
            return true;
        if (!admin_.isOpen() && !openServer(admin_, testServer()))
            return false;
        const QString name = QStringLiteral("shopdesk_t%1").arg(QCoreApplication::applicationPid());
        drop(name); // left by an earlier process of the same number
        if (!admin_.runMaintenance(QStringLiteral("create database ") + name))
            return false;
        DbConnection seed;
        ServerSettings settings = testServer();
        settings.database = name;
        const bool made = openServer(seed, settings) && createSchemaWithSeed(seed);
        if (!made)
            admin_.setError(seed.errorText());
        // PostgreSQL refuses to copy a database that has other sessions, so the seeding connection
        // must be closed before make() uses the template.
        seed.close();
        if (!made) {
            drop(name);
            return false;
        }
        template_ = name;
        return true;
    }

    DbConnection admin_;
    QString template_;
    QStringList live_;
    int made_ = 0;
};

// Created by the first TestDatabase on the server, null on SQLite and again after
// finishTestEnvironment().
std::unique_ptr<ServerDatabases> serverDatabases;

} // namespace

void finishTestEnvironment() { serverDatabases.reset(); }

// On the server the copy already holds schema and seed, so opening is enough; on SQLite both are
// made here. server_.database stays empty on SQLite, and that is how the other methods tell the
// engines apart.
TestDatabase::TestDatabase()
{
    bool ok;
    if (testingOnPostgres()) {
        if (!serverDatabases)
            serverDatabases = std::make_unique<ServerDatabases>();
        QString error;
        server_ = testServer();
        server_.database = serverDatabases->make(&error);
        if (server_.database.isEmpty())
            qFatal("test database: %s", qPrintable(error));
        ok = openServer(db_, server_);
    } else {
        // SQLite creates a missing file but not a missing folder.
        QDir(dir_.path()).mkpath(QStringLiteral("data"));
        ok = db_.openSqlite(dir_.file(QStringLiteral("data/data.db"))) && createSchemaWithSeed(db_);
    }
    if (!ok)
        qFatal("test database: %s", qPrintable(db_.errorText()));
}

// A static fixture may be destroyed after finishTestEnvironment(); its database is gone by then,
// and the null pointer tells so.
TestDatabase::~TestDatabase()
{
    if (server_.database.isEmpty() || !serverDatabases)
        return;
    db_.close();
    serverDatabases->drop(server_.database);
}

// An empty list means an empty table, as a failed query ends the process. Cells follow the order
// of the columns asked for.
QList<QStringList> storedRows(DbConnection &db, const QString &table, const QStringList &columns)
{
    QList<QStringList> out;
    RecordSet rs(db);
    if (!rs.openQuery(Sql::selectAll(table, columns)))
        qFatal("cannot read %s", qPrintable(table));
    for (; !rs.atEnd(); rs.moveNext()) {
        QStringList row;
        for (int c = 0; c < columns.size(); ++c)
            row << rs.readText(c);
        out << row;
    }
    return out;
}

// For columns id and name a row reads "id=1", "name=Tea", so a failed comparison shows which
// column differs.
QList<QStringList> labelledRows(DbConnection &db, const QString &table, const QStringList &columns)
{
    QList<QStringList> rows = storedRows(db, table, columns);
    for (QStringList &row : rows)
        for (int c = 0; c < row.size(); ++c)
            row[c] = columns[c] + u'=' + row[c];
    return rows;
}

bool TestDatabase::openAnother(DbConnection &other) const
{
    if (server_.database.isEmpty())
        return other.openSqlite(dir_.file(QStringLiteral("data/data.db")));
    return openServer(other, server_);
}

QString TestDatabase::storedText(const QString &table, qint64 id, const QString &column)
{
    return db_.scalar(Sql::selectById(table, {column}, id)).toString();
}

int TestDatabase::count(const QString &table)
{
    return db_.scalar(Sql::countRows(table)).toInt();
}

bool race(const TestDatabase &database, int workers,
          const std::function<RaceOutcome(DbConnection &own, int worker)> &attempt, RaceCounts *counts)
{
    return race([&database](DbConnection &own) { return database.openAnother(own); }, workers, attempt, counts);
}

// Lets several connections attempt the same thing at once and counts the outcomes: two workers
// after one item might give done 1, refused 1. The attempt runs on several threads together, so
// whatever it captures must bear that.
bool race(const std::function<bool(DbConnection &own)> &open, int workers,
          const std::function<RaceOutcome(DbConnection &own, int worker)> &attempt, RaceCounts *counts)
{
    QSemaphore ready;
    QSemaphore go;
    std::atomic<int> tally[3] = {0, 0, 0};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back(QThread::create([&, w] {
            DbConnection own;
            const bool opened = open(own);
            // Released even when opening failed; otherwise the acquire of all workers below would
            // never return. Such a worker counts as Other.
            ready.release();
            go.acquire();
            ++tally[int(opened ? attempt(own, w) : RaceOutcome::Other)];
            own.close();
        }));
        threads.back()->start();
    }
    // Holds everyone until each connection has been tried, so that slow opening does not spread
    // out the attempts.
    ready.acquire(workers);
    go.release(workers);
    bool ended = true;
    for (std::unique_ptr<QThread> &t : threads) {
        // A thread still running cannot be destroyed: leave it.
        if (!t->wait(60000)) {
            t.release();
            ended = false;
        }
    }
    // When a worker did not end in time, the three counts may add up to less than the number of
    // workers, and the result is false.
    counts->done = tally[int(RaceOutcome::Done)];
    counts->refused = tally[int(RaceOutcome::Refused)];
    counts->other = tally[int(RaceOutcome::Other)];
    return ended;
}

// The session gets a connection of its own, so it sees what a test wrote through database only
// after a commit. database must be constructed before session, which takes its directory.
SessionFixture::SessionFixture(const QString &rights, const QDateTime &now) : session(database.runDirectory())
{
    if (now.isValid()) {
        Clock::setFixed(now);
        clockFixed_ = true;
    }
    session.settings.writeDefaultFile();
    if (!database.openAnother(session.db))
        qFatal("cannot open the test database a second time");
    session.userName = QStringLiteral("admin");
    session.role = QStringLiteral("管理员");
    session.permissionText = rights;
}

SessionFixture::~SessionFixture()
{
    // The clock is shared by the whole process. It is touched only if this fixture fixed it, so a
    // time set elsewhere stays.
    if (clockFixed_)
        Clock::setFixed(QDateTime());
}

bool write(DbConnection &db, const QString &sql, const QVariantList &values)
{
    return write(db, Statement{sql, values});
}

bool write(DbConnection &db, const Statement &statement)
{
    Transaction tx(db, Tx::Write);
    // The steps stop at the first failure, so a failed statement is never followed by a commit.
    return tx.started() && db.execute(statement) && tx.commit();
}

// Counts by walking all rows and ends on the first one; the caller's position is lost.
int countRows(RecordSet &records)
{
    int rows = 0;
    for (records.moveFirst(); !records.atEnd(); records.moveNext())
        ++rows;
    records.moveFirst();
    return rows;
}

// Fills every thread of the background pool with a waiting job, so work queued afterwards does not
// begin until release(). If the pool is busy, the constructor waits for its running jobs to end.
HeldWorkers::HeldWorkers()
{
    QThreadPool &pool = backgroundThreads();
    QSemaphore started;
    held_ = pool.maxThreadCount();
    for (int i = 0; i < held_; ++i) {
        pool.start([free = free_, &started] {
            started.release();
            free->acquire();
        });
    }
    // Each holds a thread of its own before the test goes on.
    started.acquire(held_);
}

void HeldWorkers::release()
{
    // Setting held_ to 0 makes a second call release nothing.
    free_->release(held_);
    held_ = 0;
}

} // namespace shopdesk::test
