/*
 * Checks the way from the server settings to an open connection, and the locked change of a stored
 * number. The settings become either a FreeTDS connection string or a PostgresTarget with host,
 * port and options, and these are compared as text without any server. Failed openings use a port
 * on this computer where nothing listens, or server lists that must be refused, and look at the
 * error text left in the DbConnection. Passing over a dead server needs a real PostgreSQL and is
 * skipped elsewhere. The last two cases change a quantity in a test database, one of them from two
 * threads.
 */
#include "testregistry.h"
#include "testsupport.h"

#include "config/settings.h"
#include "db/lockedupdate.h"
#include "db/recordset.h"
#include "db/serverconnection.h"
#include "db/sqlshapes.h"

#include <QTest>
#include <QThread>

using namespace shopdesk;
using namespace Qt::StringLiterals;

class ServerTest : public QObject {
    Q_OBJECT
private slots:
    void settingsOfANewWorkstation();
    void freeTdsConnectionString_data();
    void freeTdsConnectionString();
    void freeTdsEncryptionFollowsSslMode_data();
    void freeTdsEncryptionFollowsSslMode();
    void unreachableServerFailsWithDriverText_data();
    void unreachableServerFailsWithDriverText();
    void passwordLettersStayInTheText_data();
    void passwordLettersStayInTheText();
    void echoedConnectionAttributesAreLeftOut();
    void postgresTarget_data();
    void postgresTarget();
    void reportsOnStandbyWhereTheyCan_data();
    void reportsOnStandbyWhereTheyCan();
    void unfitServerListRefused_data();
    void unfitServerListRefused();
    void deadFirstServerIsPassed();
    void concurrentStockDecrementsLoseNothing();
    void lockedAddWritesNumberText();
};

void ServerTest::settingsOfANewWorkstation()
{
    test::TempRunDir dir;
    Settings s(dir.path());
    QVERIFY(s.writeDefaultFile());
    const ServerSettings server = readServerSettings(s);
    QCOMPARE(server.driver, u"sqlserver"_s);
    QCOMPARE(server.host, u"."_s);
    QCOMPARE(server.database, u"db_Supply"_s);
    QCOMPARE(server.user, u"sa"_s);
    QCOMPARE(server.password, QString());
    QCOMPARE(server.port, QString());
    QCOMPARE(server.sslMode, u"prefer"_s);
    QCOMPARE(server.reportServer, QString());
}

void ServerTest::freeTdsConnectionString_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("expected");
    QTest::newRow("defaults") << u"."_s << QString() << QString()
                              << u"DRIVER={FreeTDS};SERVER=127.0.0.1;PORT=1433;DATABASE=db_Supply;UID=sa;PWD=;"
                                 u"TDS_Version=7.4;ClientCharset=UTF-8"_s;
    QTest::newRow("host and port") << u"192.168.1.5"_s << u"1500"_s << u"pw"_s
                                   << u"DRIVER={FreeTDS};SERVER=192.168.1.5;PORT=1500;DATABASE=db_Supply;UID=sa;"
                                      u"PWD=pw;TDS_Version=7.4;ClientCharset=UTF-8"_s;
    // A password cannot add attributes of its own.
    QTest::newRow("delimiters braced") << u"srv"_s << QString() << u"a;DRIVER={x}"_s
                                       << u"DRIVER={FreeTDS};SERVER=srv;PORT=1433;DATABASE=db_Supply;UID=sa;"
                                          u"PWD={a;DRIVER={x}}};TDS_Version=7.4;ClientCharset=UTF-8"_s;
}

void ServerTest::freeTdsConnectionString()
{
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(QString, password);
    QFETCH(QString, expected);
    // The values follow the order of the struct: driver, host, port, database, user, password, SSL
    // mode. reportServer comes after them and stays empty.
    ServerSettings s{u"sqlserver"_s, host, port, u"db_Supply"_s, u"sa"_s, password, u"prefer"_s};
    // The namespace is needed: inside the class the plain name means the test slot, which hides
    // the function under test.
    QCOMPARE(shopdesk::freeTdsConnectionString(s), expected);
}

void ServerTest::unreachableServerFailsWithDriverText_data()
{
    QTest::addColumn<QString>("driver");
    QTest::newRow("postgresql") << u"postgresql"_s;
    QTest::newRow("sqlserver") << u"sqlserver"_s;
}

// prefer adds no Encryption attribute, so its string must end with the charset. require and
// verify-full both end in Encryption=require.
void ServerTest::freeTdsEncryptionFollowsSslMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("ending");
    QTest::newRow("prefer") << u"prefer"_s << u"ClientCharset=UTF-8"_s;
    QTest::newRow("require") << u"require"_s << u"ClientCharset=UTF-8;Encryption=require"_s;
    QTest::newRow("verify-full") << u"verify-full"_s << u"ClientCharset=UTF-8;Encryption=require"_s;
    QTest::newRow("disable") << u"disable"_s << u"ClientCharset=UTF-8;Encryption=off"_s;
}

void ServerTest::freeTdsEncryptionFollowsSslMode()
{
    QFETCH(QString, mode);
    QFETCH(QString, ending);
    const ServerSettings s{u"sqlserver"_s, u"srv"_s, QString(), u"db_Supply"_s, u"sa"_s, QString(), mode};
    QVERIFY2(shopdesk::freeTdsConnectionString(s).endsWith(ending), qPrintable(shopdesk::freeTdsConnectionString(s)));
}

void ServerTest::unreachableServerFailsWithDriverText()
{
    QFETCH(QString, driver);
    // Nothing listens on port 1 of this computer.
    const QString port = u"1"_s;
    DbConnection db;
    QVERIFY(!openServer(db, {driver, u"127.0.0.1"_s, port, u"db_Supply"_s, u"sa"_s, u"geheim"_s, u"prefer"_s}));
    QVERIFY(!db.errorText().isEmpty());
    // The password is a word the driver would hardly use by itself, so finding it in the text
    // would mean that it leaked into the message.
    QVERIFY(!db.errorText().contains(u"geheim"_s));
    QVERIFY(!db.isOpen());
}

// QTest looks for data under the name of the test with _data added, so sharing the two drivers
// takes this forwarding function.
void ServerTest::passwordLettersStayInTheText_data() { unreachableServerFailsWithDriverText_data(); }

void ServerTest::passwordLettersStayInTheText()
{
    QFETCH(QString, driver);
    // A one-letter password: the driver's text must come through unchanged,
    // not with every "e" starred.
    DbConnection withE;
    DbConnection withOther;
    // The two attempts differ only in the password. If its letters were masked wherever they
    // occur, the two texts would differ too.
    QVERIFY(!openServer(withE, {driver, u"127.0.0.1"_s, u"1"_s, u"db_Supply"_s, u"sa"_s, u"e"_s, u"prefer"_s}));
    QVERIFY(!openServer(withOther, {driver, u"127.0.0.1"_s, u"1"_s, u"db_Supply"_s, u"sa"_s, u"zq"_s, u"prefer"_s}));
    // Makes sure the text has an e at all; without one, the checks below could not show that it
    // was left alone.
    QVERIFY(withE.errorText().contains(u'e'));
    QVERIFY(!withE.errorText().contains(u'*'));
    QCOMPARE(withE.errorText(), withOther.errorText());
}

void ServerTest::echoedConnectionAttributesAreLeftOut()
{
    // The second and third lines carry attributes in the two usual styles, with semicolons, and
    // with blanks around the equals sign and quotes. Both must go as whole lines while the first
    // and last stay.
    const QString text = u"[unixODBC][Driver Manager]Connection failed\n"
                         "DRIVER={FreeTDS};SERVER=127.0.0.1;UID=sa;PWD={x;y};\n"
                         "host=db user=sa password = 'geheim'\n"
                         "Is the server running?"_s;
    QCOMPARE(shownDriverText(text), u"[unixODBC][Driver Manager]Connection failed\nIs the server running?"_s);
    // The word password alone is no attribute: there is no equals sign after it, so the server's
    // sentence must come through whole.
    QCOMPARE(shownDriverText(u"FATAL:  password authentication failed for user \"sa\""_s),
             u"FATAL:  password authentication failed for user \"sa\""_s);
}

void ServerTest::postgresTarget_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("hostName");
    QTest::addColumn<int>("portNumber");
    QTest::addColumn<QString>("options");
    // A single host gets 5 seconds to answer. With several hosts it is 3 seconds, and read-write
    // makes the client library pass over a server that takes no writes.
    const QString one = u"connect_timeout=5;sslmode=prefer"_s;
    const QString several = u"connect_timeout=3;target_session_attrs=read-write;sslmode=prefer"_s;
    QTest::newRow("one host") << u"db1"_s << u"5432"_s << u"db1"_s << 5432 << one;
    QTest::newRow("this computer") << u"."_s << QString() << u"127.0.0.1"_s << -1 << one;
    QTest::newRow("two hosts, one port") << u"db1, db2"_s << u"5432"_s << u"db1,db2"_s << 5432 << several;
    // One number cannot hold two ports, so the list moves into the options and the number stays
    // -1, Qt's value for no port set. A single port for two hosts, as in the row above, still goes
    // in as a number.
    QTest::newRow("two hosts, two ports") << u"db1,db2"_s << u"5432, 5433"_s << u"db1,db2"_s << -1
                                          << several + u";port=5432,5433"_s;
    QTest::newRow("this computer twice") << u".,."_s << u"26101,26102"_s << u"127.0.0.1,127.0.0.1"_s << -1
                                         << several + u";port=26101,26102"_s;
    // With no port given, neither the number nor the options name one, and the client library uses
    // its default.
    QTest::newRow("two hosts, default port") << u"10.0.0.1,10.0.0.2"_s << QString() << u"10.0.0.1,10.0.0.2"_s << -1
                                             << several;
}

void ServerTest::postgresTarget()
{
    QFETCH(QString, host);
    QFETCH(QString, port);
    const ServerSettings s{u"postgresql"_s, host, port, u"db_Supply"_s, u"sa"_s, QString(), u"prefer"_s};
    PostgresTarget target;
    QString error;
    QVERIFY2(shopdesk::postgresTarget(s, &target, &error), qPrintable(error));
    // QTEST compares with the named column of the current data row, so these three need no QFETCH.
    QTEST(target.host, "hostName");
    QTEST(target.port, "portNumber");
    QTEST(target.options, "options");
}

// Three things must come together: PostgreSQL, more than one host and exactly the value standby.
// Each of the other rows breaks one of them.
void ServerTest::reportsOnStandbyWhereTheyCan_data()
{
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("reportServer");
    QTest::addColumn<bool>("onStandby");
    const QString pg = u"postgresql"_s;
    QTest::newRow("primary and standby") << pg << u"db1,db2"_s << u"standby"_s << true;
    QTest::newRow("not asked") << pg << u"db1,db2"_s << QString() << false;
    QTest::newRow("another value") << pg << u"db1,db2"_s << u"replica"_s << false;
    QTest::newRow("one host") << pg << u"db1"_s << u"standby"_s << false;
    QTest::newRow("sqlserver") << u"sqlserver"_s << u"db1,db2"_s << u"standby"_s << false;
}

void ServerTest::reportsOnStandbyWhereTheyCan()
{
    QFETCH(QString, driver);
    QFETCH(QString, host);
    QFETCH(QString, reportServer);
    QFETCH(bool, onStandby);
    ServerSettings s{driver, host, u"5432"_s, u"db_Supply"_s, u"sa"_s, QString(), u"disable"_s};
    s.reportServer = reportServer;
    QCOMPARE(readsReportsOnStandby(s), onStandby);
    PostgresTarget target;
    QString error;
    if (onStandby) {
        // The last argument asks for the report connection: the same server list, but with
        // prefer-standby in place of read-write, so a standby is taken first and the primary still
        // serves when there is none.
        QVERIFY2(shopdesk::postgresTarget(s, &target, &error, true), qPrintable(error));
        QCOMPARE(target.options, u"connect_timeout=3;target_session_attrs=prefer-standby;sslmode=disable"_s);
    } else {
        // Nothing to open: the reports read on the primary's connection.
        DbConnection db;
        QVERIFY(!openReportServer(db, s));
        QVERIFY(!db.isOpen());
    }
}

void ServerTest::unfitServerListRefused_data()
{
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("said");
    const QString pg = u"postgresql"_s;
    // Ports must be one for all hosts or as many as the hosts. Three hosts with two ports leave
    // open which port belongs to the third.
    QTest::newRow("ports do not pair") << pg << u"db1,db2,db3"_s << u"5432,5433"_s << u"3 servers but 2 ports"_s;
    QTest::newRow("several ports, one host") << pg << u"db1"_s << u"5432,5433"_s << u"several ports"_s;
    // An option behind a blank in the host or port must not reach the connection options, so such
    // an entry is refused as a whole.
    QTest::newRow("host adds an option") << pg << u"db1,db2 target_session_attrs=any"_s << u"5432"_s
                                         << u"not a list of host names"_s;
    QTest::newRow("empty host in the list") << pg << u"db1,"_s << u"5432"_s << u"not a list of host names"_s;
    QTest::newRow("port adds an option") << pg << u"db1,db2"_s << u"5432 sslmode=disable"_s << u"not a port number"_s;
    QTest::newRow("sqlserver") << u"sqlserver"_s << u"db1,db2"_s << QString() << u"PostgreSQL only"_s;
}

void ServerTest::unfitServerListRefused()
{
    QFETCH(QString, driver);
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(QString, said);
    DbConnection db;
    QVERIFY(!openServer(db, {driver, host, port, u"db_Supply"_s, u"sa"_s, QString(), u"prefer"_s}));
    // Looks for a part of the message only, and prints the whole text when it is not there.
    QVERIFY2(db.errorText().contains(said), qPrintable(db.errorText()));
    QVERIFY(!db.isOpen());
}

// The first server of the list is down: the workstation opens on the next.
void ServerTest::deadFirstServerIsPassed()
{
    if (!test::testingOnPostgres())
        QSKIP("a PostgreSQL case");
    ServerSettings s = test::testServer();
    // Nothing listens on port 1 of this computer.
    s.host = u"127.0.0.1,"_s + s.host;
    // The ports must pair with the hosts, so the dead server's port goes in front as its host did.
    // An empty port is filled in as 5432, because the list would otherwise end in an empty entry.
    s.port = u"1,"_s + (s.port.isEmpty() ? u"5432"_s : s.port);
    DbConnection db;
    QVERIFY2(openServer(db, s), qPrintable(db.errorText()));
    // The server itself is asked for its port. section from field 1 on drops the dead server's
    // entry: 1,5432 gives 5432.
    QCOMPARE(db.scalar(u"select inet_server_port()"_s).toString(), s.port.section(u',', 1));
    // The connection must name the server it really reached, not the first one of the list.
    QCOMPARE(db.serverAddress(), test::testServer().host + u':' + s.port.section(u',', 1));
}

// Two threads each take 1 from the same quantity 500 times over their own connections. A read and
// a write without a lock between them would let one thread overwrite the other's result and leave
// more than 4000.
void ServerTest::concurrentStockDecrementsLoseNothing()
{
    test::TestDatabase t;
    QVERIFY(test::write(t.db(), Sql::insert(u"库存"_s, {{u"名称"_s, u"打印纸"_s}, {u"数量"_s, u"5000"_s}})));
    const qint64 id = t.db().lastInsertId();
    QAtomicInt failures;
    auto worker = [&] {
        DbConnection own; // a connection belongs to the thread that opened it
        if (!t.openAnother(own)) {
            // A worker that cannot connect counts all its 500 steps as failed, so the check below
            // reports it and not only a wrong quantity.
            failures.fetchAndAddRelaxed(500);
            return;
        }
        for (int i = 0; i < 500; ++i) {
            if (!addToNumberColumn(own, u"库存"_s, u"数量"_s, id, -1))
                failures.fetchAndAddRelaxed(1);
        }
    };
    std::unique_ptr<QThread> a(QThread::create(worker));
    std::unique_ptr<QThread> b(QThread::create(worker));
    a->start();
    b->start();
    // The worker uses t, id and failures of this function by reference, so both threads must have
    // ended before it returns. Each wait allows four minutes.
    QVERIFY(a->wait(240000));
    QVERIFY(b->wait(240000));
    QCOMPARE(failures.loadRelaxed(), 0);
    // 5000 - 2 x 500 = 4000, read after both threads are done.
    QCOMPARE(t.db().scalar(u"select 数量 from 库存 where ID=?"_s, {id}).toString(), u"4000"_s);
}

void ServerTest::lockedAddWritesNumberText()
{
    test::TestDatabase t;
    QVERIFY(test::write(t.db(), Sql::insert(u"库存"_s, {{u"名称"_s, u"a"_s}, {u"数量"_s, u"2.5"_s}})));
    const qint64 id = t.db().lastInsertId();
    QString text;
    // The new text comes back through the last argument: 2.5 + 1 is stored as 3.5, with no added
    // digits.
    QVERIFY(addToNumberColumn(t.db(), u"库存"_s, u"数量"_s, id, 1, &text));
    QCOMPARE(text, u"3.5"_s);
    // No row has this ID. Changing nothing must be reported as a failure, or a caller would take
    // the quantity as booked.
    QVERIFY(!addToNumberColumn(t.db(), u"库存"_s, u"数量"_s, id + 100, 1));
}

SHOPDESK_TEST(ServerTest)
#include "server_test.moc"
