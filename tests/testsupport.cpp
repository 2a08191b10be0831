#include "testsupport.h"

#include "db/schema.h"
#include "db/sqlshapes.h"

#include <QAtomicInt>
#include <QBuffer>
#include <QImage>
#include <QCoreApplication>
#include <QDir>
#include <QSemaphore>
#include <QThread>
#include <QtGlobal>
#include <atomic>
#include <memory>

namespace shopdesk::test {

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

bool testingOnPostgres() { return qEnvironmentVariable("SHOPDESK_TEST_ENGINE") == QLatin1String("postgres"); }
bool postgresServerGiven() { return !qEnvironmentVariableIsEmpty("SHOPDESK_TEST_PG"); }

void installTestEnvironment() {}

QByteArray pngBytes(const QColor &colour, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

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

TempRunDir::TempRunDir() { Q_ASSERT(dir_.isValid()); }

TestDatabase::TestDatabase()
{
    bool ok;
    if (testingOnPostgres()) {
        static QAtomicInt counter;
        schema_ = QStringLiteral("t%1_%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
        ok = openServer(db_, testServer()) && db_.execute(QStringLiteral("create schema ") + schema_)
            && db_.setSession(QStringLiteral("set search_path to ") + schema_);
    } else {
        QDir(dir_.path()).mkpath(QStringLiteral("data"));
        ok = db_.openSqlite(dir_.file(QStringLiteral("data/data.db")));
    }
    if (!ok || !createSchemaWithSeed(db_))
        qFatal("test database: %s", qPrintable(db_.errorText()));
}

TestDatabase::~TestDatabase()
{
    if (!schema_.isEmpty())
        db_.execute(QStringLiteral("drop schema %1 cascade").arg(schema_));
}

bool TestDatabase::openAnother(DbConnection &other) const
{
    if (schema_.isEmpty())
        return other.openSqlite(dir_.file(QStringLiteral("data/data.db")));
    return openServer(other, testServer()) && other.setSession(QStringLiteral("set search_path to ") + schema_);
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
    QSemaphore ready;
    QSemaphore go;
    std::atomic<int> tally[3] = {0, 0, 0};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back(QThread::create([&, w] {
            DbConnection own;
            const bool opened = database.openAnother(own);
            ready.release();
            go.acquire();
            ++tally[int(opened ? attempt(own, w) : RaceOutcome::Other)];
            own.close();
        }));
        threads.back()->start();
    }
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
    counts->done = tally[int(RaceOutcome::Done)];
    counts->refused = tally[int(RaceOutcome::Refused)];
    counts->other = tally[int(RaceOutcome::Other)];
    return ended;
}

} // namespace shopdesk::test
