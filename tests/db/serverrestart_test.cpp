#include "testregistry.h"
#include "testsupport.h"

#include "common/clock.h"
#include "config/settings.h"
#include "db/dbconnection.h"
#include "db/numbering.h"
#include "db/recordset.h"
#include "db/schema.h"
#include "db/serverconnection.h"
#include "db/sqlshapes.h"

#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

// A workstation whose server goes away and comes back, and one that reaches
// its server over TLS. Each case runs on a cluster of its own, so that the
// shared test server keeps serving the other tests.
class ServerRestartTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { Clock::setFixed({}); }
    void saveAfterRestartWorks();
    void readsAfterRestartWork();
    void tlsRequired();
    void unknownSslModeRefused();
};

void ServerRestartTest::init()
{
    if (!test::testingOnPostgres())
        QSKIP("a PostgreSQL case");
}

namespace {
NumberedSave storeDebtAccount(DbConnection &db, const Settings &s)
{
    return storeNumbered(db, s, DocumentKind::DebtAccount, {}, {}, [&](const QString &number) {
        return test::write(db, Sql::insert(u"欠款"_s, {{u"账号"_s, number}, {u"名称"_s, u"宏达公司"_s}}));
    });
}
} // namespace

// The server restarted between two saves: the second works without the
// program being opened again, and the status line said when it was away.
void ServerRestartTest::saveAfterRestartWorks()
{
    test::PrivateServer server;
    QVERIFY2(server.started(), qPrintable(server.failure()));
    test::TempRunDir dir;
    Settings s(dir.path());
    QVERIFY(s.writeDefaultFile());
    Clock::setFixed(QDateTime(QDate(2012, 5, 1), QTime(9, 0)));
    DbConnection db;
    QList<bool> reachability;
    db.setReachabilityHandler([&](bool reachable) { reachability << reachable; });
    QVERIFY2(openServer(db, server.settings()), qPrintable(db.errorText()));
    QVERIFY(createSchemaWithSeed(db));
    QCOMPARE(storeDebtAccount(db, s).number, u"QK2012511"_s);

    QVERIFY2(server.stop(), qPrintable(server.failure()));
    // While the server is away a save fails and stores nothing.
    const NumberedSave away = storeDebtAccount(db, s);
    QVERIFY(!away.stored);
    QCOMPARE(reachability, QList<bool>{false});
    QVERIFY(db.connectionLost());
    QCOMPARE(db.failureText(u"执行初步保存失败"_s), u"无法连接数据库服务器，没有保存！请检查网络，稍后再试。"_s);
    QVERIFY2(server.start(), qPrintable(server.failure()));

    const NumberedSave back = storeDebtAccount(db, s);
    QVERIFY2(back.stored, qPrintable(db.errorText()));
    QCOMPARE(back.number, u"QK2012512"_s);
    QCOMPARE(reachability, (QList<bool>{false, true}));
    QCOMPARE(db.scalar(Sql::countRows(u"欠款"_s)).toInt(), 2);

    // Restarted while the workstation was idle: the connection is found
    // dead only by the next save, which still works.
    QVERIFY(server.stop());
    QVERIFY(server.start());
    const NumberedSave idle = storeDebtAccount(db, s);
    QVERIFY2(idle.stored, qPrintable(db.errorText()));
    QCOMPARE(idle.number, u"QK2012513"_s);
    QCOMPARE(s.read(u"欠款管理"_s, u"欠款结尾"_s), u"3"_s);
}

void ServerRestartTest::readsAfterRestartWork()
{
    test::PrivateServer server;
    QVERIFY2(server.started(), qPrintable(server.failure()));
    DbConnection db;
    QVERIFY2(openServer(db, server.settings()), qPrintable(db.errorText()));
    QVERIFY(db.setSession(u"set application_name = 'shopdesk-test'"_s));
    QVERIFY(createSchemaWithSeed(db));
    QVERIFY(server.stop());
    QVERIFY(server.start());
    // A read retries once on a connection found lost, with its session.
    const QVariant name = db.scalar(u"select current_setting('application_name')"_s);
    QVERIFY2(name.isValid(), qPrintable(db.errorText()));
    QCOMPARE(name.toString(), u"shopdesk-test"_s);
    QVERIFY(server.stop());
    QVERIFY(server.start());
    RecordSet rs(db);
    QVERIFY2(rs.openQuery(Sql::selectAll(u"User1"_s, {u"numbers"_s})), qPrintable(rs.errorText()));
    QVERIFY(!rs.atEnd());
}

void ServerRestartTest::tlsRequired()
{
    test::PrivateServer server(true);
    QVERIFY2(server.started(), qPrintable(server.failure()));
    ServerSettings settings = server.settings();
    settings.sslMode = u"require"_s;
    DbConnection db;
    QVERIFY2(openServer(db, settings), qPrintable(db.errorText()));
    QCOMPARE(db.scalar(u"select ssl from pg_stat_ssl where pid = pg_backend_pid()"_s).toBool(), true);
}

void ServerRestartTest::unknownSslModeRefused()
{
    ServerSettings settings = test::testServer();
    // The mode travels in the driver's options: other text must not add any.
    settings.sslMode = u"require;host=elsewhere"_s;
    DbConnection db;
    QVERIFY(!openServer(db, settings));
    QVERIFY(db.errorText().contains(u"SslMode"_s));
}

SHOPDESK_TEST(ServerRestartTest)
#include "serverrestart_test.moc"
