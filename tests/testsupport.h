#pragma once
// Shared fixtures of the test executables.
#include "loopbackport.h"

#include "db/dbconnection.h"
#include "db/recordset.h"
#include "db/serverconnection.h"
#include "users/session.h"

#include "common/messages.h"
#include "common/money.h"

#include <QColor>
#include <QObject>
#include <QSemaphore>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace shopdesk::test {

// The control of that object name under parent; a missing control ends the
// run with its name, since every later step would fail less clearly.
template <typename T> T *child(const QObject *parent, const QString &objectName)
{
    T *c = parent->findChild<T *>(objectName);
    if (!c)
        qFatal("no control %s", qPrintable(objectName));
    return c;
}

// A fixture's amount or quantity from its text ("12.5"); text that is no
// number ends the run, since the fixture itself would be wrong.
Money money(const QString &text);
Quantity quantity(const QString &text);

// A small picture of one colour as PNG bytes (goods pictures, photos).
QByteArray pngBytes(const QColor &colour, int width = 40, int height = 30);

// Why a recorded message differs from the expected one; empty when it matches.
QString messageDifference(const MessageRecorder &recorder, const QString &text, const QString &title, MsgIcon icon);

// Esc on an order form: the rows (typed or not, the answers to its
// question, whether the form stays open) and what is wrong with the one
// question asked over typed work ("" when it is right: the text, Cancel
// the default).
void addDiscardQuestionRows();
QString discardQuestionDifference(const MessageRecorder &recorder);

// Called once per test process before its test class runs, and once after.
void installTestEnvironment();
void finishTestEnvironment();

// Whether the tests run under CI (CI=true), where scripts/setup has
// installed every tool and the test server runs: there a case that misses
// one fails instead of skipping (SHOPDESK_SKIP_MISSING).
bool underCi();

// A file of the shared test data (the Jet sample): under $SHOPDESK_TEST_DATA
// when set, else under shared/testdata beside the repository.
QString testDataPath(const QString &relative);
// The Jet sample (testDataPath("jet/DateTestDatabase.mdb")) with its one
// table renamed 开支 in the catalog: a file that holds one of our tables.
QByteArray jetSampleHoldingExpenses();

// The database tests of an executable run on PostgreSQL when ctest starts
// it with SHOPDESK_TEST_ENGINE=postgres; SHOPDESK_TEST_PG ("host:port")
// names the server, a database "shopdesk_test" on it that user postgres
// may use.
bool testingOnPostgres();
bool postgresServerGiven();
// The PostgreSQL test server as named by SHOPDESK_TEST_PG, database shopdesk_test.
ServerSettings testServer();

// A PostgreSQL cluster of the test's own on loopback, for what the shared
// test server must not suffer (stopping and starting it, TLS). Made with the
// installed server programs (as user postgres when run as root); started()
// is false, with the reason, when they are missing or fail.
class PrivateServer {
public:
    explicit PrivateServer(bool tls = false);
    ~PrivateServer();
    PrivateServer(const PrivateServer &) = delete;
    PrivateServer &operator=(const PrivateServer &) = delete;
    bool started() const { return running_; }
    QString failure() const { return failure_; }
    bool stop();
    bool start();
    // Database postgres as user postgres, no password.
    ServerSettings settings() const;

private:
    bool run(const QString &program, const QStringList &arguments);
    QTemporaryDir dir_;
    QString bin_;
    int port_ = 0;
    bool tls_ = false;
    bool running_ = false;
    QString failure_;
};

// An empty run directory that disappears with the object.
class TempRunDir {
public:
    TempRunDir();
    QString path() const { return dir_.path(); }
    QString file(const QString &relative) const { return dir_.filePath(relative); }

private:
    QTemporaryDir dir_;
};

// A FIFO at that path for the life of the object. A call that opens it for
// reading would wait for a writer for ever; the guard watches for a reader
// and, should one come, opens the writer end and lets go of it, so that the
// reader sees the end of the file and the test fails on readerCame()
// instead of hanging.
class Fifo {
public:
    explicit Fifo(const QString &path);
    ~Fifo();
    Fifo(const Fifo &) = delete;
    Fifo &operator=(const Fifo &) = delete;
    bool made() const { return made_; }
    QString path() const { return path_; }
    bool readerCame() const { return readerCame_; }

private:
    QString path_;
    bool made_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> readerCame_{false};
    std::thread watch_;
};

// Every thread of the program's background pool kept busy until release():
// work handed to the pool meanwhile waits its turn, so a test can act on a
// copy (cancel it) before the copy has started.
class HeldWorkers {
public:
    HeldWorkers();
    ~HeldWorkers() { release(); }
    HeldWorkers(const HeldWorkers &) = delete;
    HeldWorkers &operator=(const HeldWorkers &) = delete;
    void release();

private:
    std::shared_ptr<QSemaphore> free_ = std::make_shared<QSemaphore>();
    int held_ = 0;
};

// A new database with the seed rows: an SQLite file in a temporary folder,
// or a database of its own on the PostgreSQL test server.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    DbConnection &db() { return db_; }
    QString runDirectory() const { return dir_.path(); }
    // Opens a second connection on the same database (another workstation).
    bool openAnother(DbConnection &other) const;
    // On PostgreSQL, the server and database of this test; empty otherwise.
    ServerSettings server() const { return server_; }
    // Number of rows of a table.
    int count(const QString &table);
    // One column of the row with that ID as stored ("" when there is no such row).
    QString storedText(const QString &table, qint64 id, const QString &column);

private:
    TempRunDir dir_;
    DbConnection db_;
    ServerSettings server_; // PostgreSQL only: the database of this test
};

// A fixture's or a test's own write, in a write transaction of its own (the
// connection refuses a write outside one); inside an outer transaction it
// joins that one. rowsAffected() and lastInsertId() tell as after execute().
bool write(DbConnection &db, const QString &sql, const QVariantList &values = {});
bool write(DbConnection &db, const Statement &statement);

// The rows of an open cursor, counted from its first and wound back to it.
int countRows(RecordSet &records);

// A workstation signed in on a fresh test database: version.ini with its
// defaults, a connection of its own to the database, the user admin
// (管理员) with the given rights, and the clock fixed at `now` when given
// (freed again at the end). The subsystems' fixtures add their rows.
class SessionFixture {
public:
    explicit SessionFixture(const QString &rights, const QDateTime &now = {});
    ~SessionFixture();
    SessionFixture(const SessionFixture &) = delete;
    SessionFixture &operator=(const SessionFixture &) = delete;

    DbConnection &db() { return session.db; }

    TestDatabase database;
    Session session;

private:
    bool clockFixed_ = false;
};

// Every row of a table in ID order, the named columns as stored text;
// labelledRows writes each as "column=value", so a swapped column shows.
QList<QStringList> storedRows(DbConnection &db, const QString &table, const QStringList &columns);
QList<QStringList> labelledRows(DbConnection &db, const QString &table, const QStringList &columns);

// What one workstation's attempt in a race came to.
enum class RaceOutcome { Done, Refused, Other };
struct RaceCounts {
    int done = 0;
    int refused = 0;
    int other = 0;
};

// Workstations doing the same thing at the same moment: `attempt` runs on
// `workers` threads released together, each with a connection of its own
// on the test database (one that cannot be opened counts as Other). False
// when a thread did not end within a minute.
bool race(const TestDatabase &database, int workers,
          const std::function<RaceOutcome(DbConnection &own, int worker)> &attempt, RaceCounts *counts);
// The same with each worker's connection opened by `open` (another database
// than the test's).
bool race(const std::function<bool(DbConnection &own)> &open, int workers,
          const std::function<RaceOutcome(DbConnection &own, int worker)> &attempt, RaceCounts *counts);

} // namespace shopdesk::test

// Skips a case that needs what this machine lacks (a tool, a sample file, a
// mount, a server); under CI, where all of it must be there, fails instead.
// Skips by design (a server-only case on SQLite) use QSKIP.
#define SHOPDESK_SKIP_MISSING(reason)                                                                     \
    do {                                                                                                  \
        if (shopdesk::test::underCi())                                                                    \
            QFAIL(qPrintable(QStringLiteral("missing under CI: ") + QString(reason)));                     \
        QSKIP(qPrintable(QString(reason)));                                                               \
    } while (false)

// Passes when the last recorded message has exactly this text, title and icon.
#define SHOPDESK_VERIFY_MESSAGE(recorder, text, title, icon)                                              \
    do {                                                                                                  \
        const QString why_ = shopdesk::test::messageDifference((recorder), (text), (title), (icon));      \
        QVERIFY2(why_.isEmpty(), qPrintable(why_));                                                       \
    } while (false)
