/*
 * Checks the GBK conversions in both directions and the test of whether bytes are valid GBK. The
 * plain encoder and its decoder must return any sample text unchanged, while the strict encoder
 * may lose characters and puts a question mark in their place. Each _data slot fills a table, and
 * Qt Test then runs the slot of the same name once per row.
 */
#include "testregistry.h"

#include "common/gbk.h"

#include <QTest>

using namespace shopdesk;

class GbkTest : public QObject {
    Q_OBJECT
private slots:
    void gbkBytes();
    void roundTrip_data();
    void roundTrip();
    void strictGbk_data();
    void strictGbk();
    void validGbk_data();
    void validGbk();
};

void GbkTest::gbkBytes()
{
    QCOMPARE(toGbk(QStringLiteral("中文")), QByteArray("\xD6\xD0\xCE\xC4"));
    QCOMPARE(toGbk(QStringLiteral("a1")), QByteArray("a1"));
    QCOMPARE(fromGbk(QByteArray("\xD6\xD0\xCE\xC4")), QStringLiteral("中文"));
}

void GbkTest::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("mixed") << QStringLiteral("HP 1020 打印机, 价格￥12.50");
    // None of this may be lost: what two-byte GBK lacks goes out as four-byte GB18030, so the
    // decoder can restore it.
    QTest::newRow("outside GBK") << QStringLiteral("€ ☃ Ω é");
    QTest::newRow("supplementary plane") << QStringLiteral("𠀀𪚥😀");
    QTest::newRow("empty") << QString();
}

void GbkTest::roundTrip()
{
    QFETCH(QString, text);
    QCOMPARE(fromGbk(toGbk(text)), text);
}

void GbkTest::strictGbk_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("chinese") << QStringLiteral("中文") << QByteArray("\xD6\xD0\xCE\xC4");
    QTest::newRow("ascii") << QStringLiteral("a1\t") << QByteArray("a1\t");
    QTest::newRow("greek and latin in GBK") << QStringLiteral("Ωé") << QByteArray("\xA6\xB8\xA8\xA6");
    QTest::newRow("outside GBK") << QStringLiteral("☃ x") << QByteArray("? x");
    // Each of these characters is a surrogate pair, two QChars in the string, yet gives one
    // question mark, so replacement must go by code point.
    QTest::newRow("supplementary plane is one character") << QStringLiteral("𠀀😀") << QByteArray("??");
    QTest::newRow("empty") << QString() << QByteArray();
}

void GbkTest::strictGbk()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(toStrictGbk(text), bytes);
}

// A true result means only that the bytes pair up as GBK or GB18030, not that the text was written
// in it.
void GbkTest::validGbk_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::newRow("GBK") << toGbk(QStringLiteral("[系统配置]\r\n标题=澄枫电脑科技\r\n")) << true;
    QTest::newRow("four-byte GB18030") << toGbk(QStringLiteral("𠀀€")) << true;
    QTest::newRow("ASCII") << QByteArray("Server=1\r\n") << true;
    QTest::newRow("empty") << QByteArray() << true;
    // 数据库 in UTF-8 is nine bytes: the last pairs with the line break.
    QTest::newRow("UTF-8, odd bytes before a line break") << QStringLiteral("数据库\r\n").toUtf8() << false;
    // 中文 in UTF-8 is three valid GBK characters.
    QTest::newRow("UTF-8 that pairs up") << QStringLiteral("中文").toUtf8() << true;
    // D6 opens a two-byte character, so input that ends there is cut short and refused.
    QTest::newRow("lead byte at the end") << QByteArray("a=\xD6") << false;
    QTest::newRow("byte that starts nothing") << QByteArray("a=\xFF\xFF") << false;
}

void GbkTest::validGbk()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QCOMPARE(isValidGbk(bytes), valid);
}

SHOPDESK_TEST(GbkTest)
#include "gbk_test.moc"
