/*
 * Feeds GBK-encoded web pages to the code that reads the network time and the public address, and
 * checks the texts that come out. Two builders make the page bytes. The table-driven tests hand
 * those bytes straight to the parsers, while later tests serve them from a local web server and
 * run the fetch functions on a pool thread. Failure has a fixed form throughout: "时分秒" for the
 * time and an empty string for the address.
 */
#include "standins.h"
#include "testregistry.h"
#include "testsupport.h"

#include "common/gbk.h"
#include "config/settings.h"
#include "online/networkinfo.h"
#include "online/onlinesettings.h"

#include <QTest>
#include <QtConcurrent>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
// The date stands inside the quoted write call and the clock in three script variables, so the
// parser has to find them separately. The defaults give 10时5分3秒.
QByteArray timePage(const QString &date, const QString &hour = u"10"_s, const QString &minute = u"5"_s,
                    const QString &second = u"3"_s)
{
    return toGbk(u"<script>\r\ndocument.write('"_s + date + u"');\r\nvar hrs = "_s + hour + u";\r\nvar min = "_s
                 + minute + u";\r\nvar sec = "_s + second + u";\r\n</script>"_s);
}

QByteArray ipPage(const QString &address)
{
    return toGbk(u"<html><body>您的IP地址是：["_s + address + u"] 来自：本地</body></html>"_s);
}
} // namespace

class NetworkInfoTest : public QObject {
    Q_OBJECT

private slots:
    void timeFromPage_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("expected");
        QTest::newRow("usual") << timePage(u"2012年4月30日"_s) << u"2012年4月30日10时5分3秒"_s;
        // The marker document.write(' takes 16 of the 30 bytes. The date takes the other 14 in
        // GBK: 8 digits and three characters of two bytes each.
        QTest::newRow("two-digit month fills the 30 bytes") << timePage(u"2012年12月30日"_s, u"23"_s, u"59"_s, u"0"_s)
                                                            << u"2012年12月30日23时59分0秒"_s;
        // 30 bytes from the marker leave 14 bytes of date: the weekday is cut.
        QTest::newRow("date cut at 30 bytes") << timePage(u"2012年12月30日星期日"_s) << u"2012年12月30日10时5分3秒"_s;
        // 13 bytes of date and the first byte of "星": the half character goes.
        QTest::newRow("cut inside a character") << timePage(u"2012年1月30日星期日"_s) << u"2012年1月30日10时5分3秒"_s;
        // With no date and no numbers just the three unit characters are left, which makes "时分秒"
        // the text for an unknown time.
        QTest::newRow("no marker") << QByteArray("<html>busy</html>") << u"时分秒"_s;
        QTest::newRow("empty") << QByteArray() << u"时分秒"_s;
        // The page still holds hrs, min and sec, yet none of them shows in the result: a refused
        // date drops the clock as well.
        QTest::newRow("year not 20xx") << timePage(u"1999年1月1日"_s) << u"时分秒"_s;
        // The reverse case keeps the date although the clock is missing, so a text with a date can
        // still lack an hour.
        QTest::newRow("no hour variable") << toGbk(u"document.write('2012年4月30日');"_s) << u"2012年4月30日时分秒"_s;
        // One control character sits inside the date and a zero character follows the hour digit.
        // Both vanish, and the zero does not end the page: minute and second after it are still
        // read.
        QTest::newRow("control characters dropped")
            << toGbk(u"document.write('2012年4"_s + QChar(1) + u"月');var hrs = 1"_s + QChar(0)
                     + u";var min = 2;var sec = 3;"_s)
            << u"2012年4月1时2分3秒"_s;
    }

    void timeFromPage()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, expected);
        QCOMPARE(networkTimeFromPage(page), expected);
    }

    void ipFromPage_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("expected");
        QTest::newRow("usual") << ipPage(u"1.2.3.4"_s) << u"1.2.3.4"_s;
        // Marker and "[" take 15 of the 30 bytes; the "]" of the longest
        // address is the 31st byte, past the slice: the address is kept.
        QTest::newRow("bracket past 30 bytes") << ipPage(u"255.255.255.255"_s) << u"255.255.255.255"_s;
        // 30 bytes less the 15 before the address leave 15 characters, so the text stops after
        // "1234:".
        QTest::newRow("longer than the slice") << ipPage(u"2001:db8::1234:5678"_s) << u"2001:db8::1234:"_s;
        // A bare address is not searched for; without the marker the result is empty.
        QTest::newRow("no marker") << QByteArray("<html>1.2.3.4</html>") << QString();
        QTest::newRow("no bracket") << toGbk(u"您的IP地址是：1.2.3.4"_s) << QString();
        QTest::newRow("empty") << QByteArray() << QString();
    }

    void ipFromPage()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, expected);
        QCOMPARE(publicIpFromPage(page), expected);
    }

    void partsOfTimeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("hour");
        QTest::newRow("usual") << u"2012年4月30日10时5分3秒"_s << u"2012年4月30日"_s << 10;
        // Hour 0 is a real hour, which is why an unknown one is -1.
        QTest::newRow("midnight") << u"2012年4月30日0时0分0秒"_s << u"2012年4月30日"_s << 0;
        QTest::newRow("unknown") << u"时分秒"_s << QString() << -1;
        QTest::newRow("empty") << QString() << QString() << -1;
    }

    void partsOfTimeText()
    {
        QFETCH(QString, text);
        QFETCH(QString, date);
        QFETCH(int, hour);
        QCOMPARE(datePartOfNetworkTime(text), date);
        QCOMPARE(hourOfNetworkTime(text), hour);
    }

    void fetchedFromStandIn()
    {
        test::HttpStandIn web;
        QVERIFY(web.listen());
        web.pages.insert("/stime.asp", timePage(u"2012年4月30日"_s));
        web.pages.insert("/ips8.asp", ipPage(u"10.1.2.3"_s));
        const QString timeUrl = web.url(u"/stime.asp"_s);
        const QString ipUrl = web.url(u"/ips8.asp"_s);
        // The fetch runs on a pool thread while the test's thread waits. The lambda holds its own
        // copy of the URL.
        QCOMPARE(test::waitFor(QtConcurrent::run([timeUrl] { return fetchNetworkTime(timeUrl); })),
                 u"2012年4月30日10时5分3秒"_s);
        QCOMPARE(test::waitFor(QtConcurrent::run([ipUrl] { return fetchPublicIp(ipUrl); })), u"10.1.2.3"_s);
    }

    void unreachablePages_data()
    {
        QTest::addColumn<QString>("timeUrl");
        QTest::newRow("nothing listening") << u"http://127.0.0.1:%1/stime.asp"_s.arg(test::closedPort());
        QTest::newRow("not set") << QString();
        // This address has a valid form but a scheme other than http, and must give the same
        // result as an unreachable page.
        QTest::newRow("not a web address") << u"file:///etc/passwd"_s;
    }

    void unreachablePages()
    {
        QFETCH(QString, timeUrl);
        // Both fetch functions get the same address, to show their different failure values side
        // by side.
        QCOMPARE(test::waitFor(QtConcurrent::run([timeUrl] { return fetchNetworkTime(timeUrl); })), u"时分秒"_s);
        QCOMPARE(test::waitFor(QtConcurrent::run([timeUrl] { return fetchPublicIp(timeUrl); })), QString());
    }

    void missingPageIsUnknown()
    {
        test::HttpStandIn web;
        QVERIFY(web.listen());
        const QString url = web.url(u"/stime.asp"_s);
        QCOMPARE(test::waitFor(QtConcurrent::run([url] { return fetchNetworkTime(url); })), u"时分秒"_s);
        // The server has no pages, but it did get one request. The unknown time thus comes from
        // its answer, not from a failed connection.
        QCOMPARE(web.requests, 1);
    }

    void publicIpKeepsLastAddress()
    {
        test::HttpStandIn web;
        QVERIFY(web.listen());
        web.pages.insert("/ips8.asp", ipPage(u"10.1.2.3"_s));
        const QString url = web.url(u"/ips8.asp"_s);
        PublicIp ip;
        QCOMPARE(ip.text(), QString());
        ip.update(test::waitFor(QtConcurrent::run([url] { return fetchPublicIp(url); })));
        QCOMPARE(ip.text(), u"10.1.2.3"_s);
        web.pages.insert("/ips8.asp", QByteArray("<html>busy</html>"));
        ip.update(test::waitFor(QtConcurrent::run([url] { return fetchPublicIp(url); })));
        QCOMPARE(ip.text(), u"10.1.2.3"_s);
        web.pages.insert("/ips8.asp", ipPage(u"10.9.9.9"_s));
        ip.update(test::waitFor(QtConcurrent::run([url] { return fetchPublicIp(url); })));
        QCOMPARE(ip.text(), u"10.9.9.9"_s);
    }

    void addressesAreSettings()
    {
        test::TempRunDir dir;
        Settings settings(dir.path());
        QVERIFY(settings.writeDefaultFile());
        // A freshly written default file leaves both page addresses empty, the "not set" case
        // above.
        QCOMPARE(timePageUrl(settings), QString());
        QCOMPARE(ipPageUrl(settings), QString());
        QVERIFY(settings.write(OnlineKeys::section, OnlineKeys::timePage, u"http://t.example/stime.asp"_s));
        QCOMPARE(timePageUrl(settings), u"http://t.example/stime.asp"_s);
    }
};

SHOPDESK_TEST(NetworkInfoTest)
#include "networkinfo_test.moc"
