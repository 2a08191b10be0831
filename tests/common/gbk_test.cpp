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
    QTest::newRow("outside GBK") << QStringLiteral("€ ☃ Ω é");
    QTest::newRow("supplementary plane") << QStringLiteral("𠀀𪚥😀");
    QTest::newRow("empty") << QString();
}

void GbkTest::roundTrip()
{
    QFETCH(QString, text);
    QCOMPARE(fromGbk(toGbk(text)), text);
}

SHOPDESK_TEST(GbkTest)
#include "gbk_test.moc"
