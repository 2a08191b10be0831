/*
 * Checks how chineseCapitalAmount() writes amounts, which each row gives as decimal text and
 * Money::parse() turns into an exact value first. Most of the table is about zeros: when 零 is
 * written, when it is left out, and when 整 closes the amount.
 */
#include "testregistry.h"

#include "common/chinesemoney.h"
#include "common/money.h"

#include <QTest>

using namespace shopdesk;

class ChineseMoneyTest : public QObject {
    Q_OBJECT
private slots:
    void amount_data();
    void amount();
};

void ChineseMoneyTest::amount_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("expected");
    QTest::newRow("inner zeros") << "1005" << "壹仟零伍元整";
    QTest::newRow("jiao only") << "0.5" << "伍角整";
    QTest::newRow("fen only") << "0.05" << "伍分";
    QTest::newRow("yuan jiao fen") << "12.34" << "壹拾贰元叁角肆分";
    QTest::newRow("hundred") << "100" << "壹佰元整";
    QTest::newRow("zero") << "0" << "零";
    // An empty jiao place before fen is marked by 零, and an amount that ends in fen takes no 整.
    QTest::newRow("no jiao") << "10.05" << "壹拾元零伍分";
    QTest::newRow("ten thousands") << "100000" << "壹拾万元整";
    QTest::newRow("zero before tens") << "1010" << "壹仟零壹拾元整";
    QTest::newRow("trailing zeros before jiao") << "20000000.5" << "贰仟万元伍角整";
    QTest::newRow("one point two") << "1.2" << "壹元贰角整";
    QTest::newRow("zero across wan") << "10010000" << "壹仟零壹万元整";
    QTest::newRow("zero after yi") << "100010000" << "壹亿零壹万元整";
    QTest::newRow("yi and wan") << "110000000" << "壹亿壹仟万元整";
    // This is 102 wan and 0304: the lower group has no thousands, so 零 leads it, and another
    // stands for its empty tens.
    QTest::newRow("wan group starts with zero") << "1020304" << "壹佰零贰万零叁佰零肆元整";
    QTest::newRow("rounded to cents") << "0.455" << "肆角陆分";
    QTest::newRow("negative") << "-12.5" << "负壹拾贰元伍角整";
    // The sign is dropped once rounding to cents leaves nothing.
    QTest::newRow("rounds to zero") << "-0.001" << "零";
}

void ChineseMoneyTest::amount()
{
    QFETCH(QString, amount);
    QFETCH(QString, expected);
    const std::optional<Money> exact = Money::parse(amount);
    QVERIFY(exact);
    QCOMPARE(chineseCapitalAmount(*exact), expected);
}

SHOPDESK_TEST(ChineseMoneyTest)
#include "chinesemoney_test.moc"
