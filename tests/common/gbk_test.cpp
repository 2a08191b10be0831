/*
 * Checks the two ways of turning text into GBK bytes. toGbk() must lose nothing, so fromGbk()
 * restores even characters that GBK lacks, while toStrictGbk() keeps to GBK and writes a question
 * mark for the rest.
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
};

void GbkTest::gbkBytes()
{
    // Two bytes for each Chinese character; ASCII below stays at one.
    QCOMPARE(toGbk(QStringLiteral("中文")), QByteArray("\xD6\xD0\xCE\xC4"));
    QCOMPARE(toGbk(QStringLiteral("a1")), QByteArray("a1"));
    QCOMPARE(fromGbk(QByteArray("\xD6\xD0\xCE\xC4")), QStringLiteral("中文"));
}

void GbkTest::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("mixed") << QStringLiteral("HP 1020 打印机, 价格￥12.50");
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
    // Being non-Chinese does not put a character outside GBK: these have two-byte codes and must
    // not turn into question marks.
    QTest::newRow("greek and latin in GBK") << QStringLiteral("Ωé") << QByteArray("\xA6\xB8\xA8\xA6");
    QTest::newRow("outside GBK") << QStringLiteral("☃ x") << QByteArray("? x");
    // A QString holds each of these as two UTF-16 units. The replacement goes by character, so
    // four units give two question marks and not four.
    QTest::newRow("supplementary plane is one character") << QStringLiteral("𠀀😀") << QByteArray("??");
    QTest::newRow("empty") << QString() << QByteArray();
}

void GbkTest::strictGbk()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(toStrictGbk(text), bytes);
}

SHOPDESK_TEST(GbkTest)
#include "gbk_test.moc"
