/*
 * Pins down the decimal arithmetic, reading and writing of amounts and quantities. An amount is a
 * whole number of units of 0.0001 and a quantity goes down to 0.00000001, so results are compared
 * exactly, with no tolerance. Text enters by a strict parse, which gives nothing for bad input, or
 * by a lenient read, which takes the leading number or falls back to a default. The later tests
 * cover MoneyText, which carries an amount together with the text it was written as, and the
 * helpers for optional prices and line prices built on it.
 */
#include "testregistry.h"
#include "testsupport.h"

#include "common/money.h"

#include <QTest>

#include <limits>

using namespace shopdesk;
using namespace Qt::StringLiterals;

using test::money;
using test::quantity;

class MoneyTest : public QObject {
    Q_OBJECT
private slots:
    // The operator is a column of its own, so sums, differences and products share one table.
    // Operands stay as text because a double could not hold values such as 0.1 exactly.
    void arithmetic_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("expected");
        QTest::newRow("12.7 × 3") << "*" << "12.7" << "3" << "38.1";
        QTest::newRow("100.1 + 20.2") << "+" << "100.1" << "20.2" << "120.3";
        QTest::newRow("3 × 12345.67") << "*" << "12345.67" << "3" << "37037.01";
        QTest::newRow("0.1 + 0.2") << "+" << "0.1" << "0.2" << "0.3";
        QTest::newRow("0.3 - 0.1") << "-" << "0.3" << "0.1" << "0.2";
        QTest::newRow("below zero") << "-" << "20.2" << "100.1" << "-79.9";
        QTest::newRow("fractional quantity") << "*" << "12.35" << "5.5" << "67.925";
        QTest::newRow("negative quantity") << "*" << "12.35" << "-2" << "-24.7";
        // One unit times 0.5 is half a unit, 0.00005, and a half goes away from zero: up to 0.0001
        // here, down to -0.0001 in the next row.
        QTest::newRow("product finer than the unit rounds up") << "*" << "0.0001" << "0.5" << "0.0001";
        QTest::newRow("negative product rounds away from zero") << "*" << "-0.0001" << "0.5" << "-0.0001";
        // 0.49999999 of a unit stays below the half and gives 0. In the next row 3 units times
        // 0.33333333 is 0.99999999 of a unit, which rounds to 1 unit, where cutting off would give
        // 0.
        QTest::newRow("product below half a unit") << "*" << "0.0001" << "0.49999999" << "0";
        QTest::newRow("tiny product") << "*" << "0.0003" << "0.33333333" << "0.0001";
        QTest::newRow("zero quantity") << "*" << "38.1" << "0" << "0";
    }
    void arithmetic()
    {
        QFETCH(QString, op);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, expected);
        Money result;
        // Sums and differences give a Money directly, but times() gives an optional, as a product
        // can be refused; value() would throw if one of these rows were.
        if (op == u"+")
            result = money(a) + money(b);
        else if (op == u"-")
            result = money(a) - money(b);
        else
            result = money(a).times(quantity(b)).value();
        QCOMPARE(result.text(), expected);
        // The text check fixes the written form; this one also requires the amount itself to equal
        // the one read from that text.
        QCOMPARE(result, money(expected));
    }

    void wholeNumberOfAnExactSum()
    {
        const Money sum = money(u"10.5"_s) + money(u"10.5"_s);
        QCOMPARE(sum.wholeYuan(), 21);
        QCOMPARE(sum.rounded(0).text(), u"21"_s);
        QCOMPARE(money(u"3 "_s).times(3)->text(), u"9"_s);
    }

    void comparisonAndNegation()
    {
        // This equality fails with doubles, where 0.1 + 0.2 is slightly more than 0.3. It holds
        // here because 1000 units plus 2000 units is exactly 3000.
        QVERIFY(money(u"0.1"_s) + money(u"0.2"_s) == money(u"0.3"_s));
        QVERIFY(money(u"-1"_s) < money(u"0.0001"_s));
        QVERIFY(money(u"1,250.00"_s) > money(u"1249.9999"_s));
        QCOMPARE((-money(u"12.5"_s)).text(), u"-12.5"_s);
        // Zero has no sign: negating it must not write "-0".
        QCOMPARE((-Money()).text(), u"0"_s);
        QVERIFY(Money().isZero());
        QVERIFY(money(u"-0.0001"_s).isNegative());
        QCOMPARE(Money::fromYuan(-3).text(), u"-3"_s);
        QCOMPARE(Money::fromUnits(5).text(), u"0.0005"_s);
    }

    // The two kinds of overflow differ. A product beyond the largest amount is refused with an
    // empty optional, while a sum or difference stops at the end of the 64-bit range instead of
    // wrapping round to the other sign.
    void overflowIsRefusedOrSaturates()
    {
        const Money largest = money(u"99999999999999.9999"_s);
        // Even the smallest step above 1 adds about a million yuan to the largest amount. The next
        // lines show that the limit holds for negative products too, and that a product exactly at
        // the limit is still accepted.
        QVERIFY(!largest.times(quantity(u"1.00000001"_s)));
        QVERIFY(!largest.times(-2));
        QCOMPARE(*largest.times(1), largest);
        const qint64 top = std::numeric_limits<qint64>::max();
        QCOMPARE((Money::fromUnits(top) + Money::fromUnits(1)).units(), top);
        // The lower stop is -top, one above the smallest qint64, so the range is symmetric and a
        // saturated amount can still be negated without overflow.
        QCOMPARE((Money::fromUnits(-top) - Money::fromUnits(5)).units(), -top);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("expected");
        // Rounding to four decimals repairs such values: 38.0999994278 is 380999.994278 units,
        // which becomes 381000, or 38.1.
        QTest::newRow("stored single-precision artifact") << "38.0999994278" << true << "38.1";
        QTest::newRow("grid thousands") << "1,250.00" << true << "1250";
        QTest::newRow("millions") << "1,234,567.891" << true << "1234567.891";
        QTest::newRow("full-width yuan sign") << "￥12.50" << true << "12.5";
        QTest::newRow("yuan sign") << "¥12.50" << true << "12.5";
        QTest::newRow("blanks around") << "  -3.5 " << true << "-3.5";
        QTest::newRow("ideographic blank") << "\u300012\u3000" << true << "12";
        QTest::newRow("sign before yuan sign") << "-￥12.50" << true << "-12.5";
        QTest::newRow("sign after yuan sign") << "￥-12.50" << true << "-12.5";
        QTest::newRow("plus") << "+7" << true << "7";
        QTest::newRow("no integer part") << ".5" << true << "0.5";
        QTest::newRow("trailing point") << "5." << true << "5";
        QTest::newRow("leading zeros") << "007.50" << true << "7.5";
        QTest::newRow("tiny exponent") << "5.551115123126e-17" << true << "0";
        QTest::newRow("exponent") << "1.2e+3" << true << "1200";
        // Input finer than a unit is rounded, not refused, with halves away from zero: 0.00005
        // becomes 0.0001, while 0.0000499999 two rows on becomes 0.
        QTest::newRow("half a unit") << "0.00005" << true << "0.0001";
        QTest::newRow("minus half a unit") << "-0.00005" << true << "-0.0001";
        QTest::newRow("under half a unit") << "0.0000499999" << true << "0";
        QTest::newRow("minus zero") << "-0" << true << "0";
        QTest::newRow("largest") << "99999999999999.9999" << true << "99999999999999.9999";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("blank") << "   " << false << "";
        QTest::newRow("letters") << "abc" << false << "";
        QTest::newRow("trailing letters") << "12abc" << false << "";
        QTest::newRow("yuan after") << "5元" << false << "";
        QTest::newRow("1e308") << "1e308" << false << "";
        // The C library's number parsing accepts inf, nan and hex such as 0x10, so these rows
        // guard against handing the text straight to it.
        QTest::newRow("inf") << "inf" << false << "";
        QTest::newRow("minus inf") << "-inf" << false << "";
        QTest::newRow("nan") << "nan" << false << "";
        QTest::newRow("NaN") << "NaN" << false << "";
        QTest::newRow("10^14") << "100000000000000" << false << "";
        // The range has to be checked after rounding: as typed this is below 10^14, but its fifth
        // decimal carries it up to exactly 10^14, which is refused.
        QTest::newRow("rounds up to 10^14") << "99999999999999.99995" << false << "";
        // A comma counts only as a thousands separator, with one to three digits before the first
        // and exactly three after each. Otherwise 1,25 could be taken for 125 or for 1.25.
        QTest::newRow("short group") << "1,25" << false << "";
        QTest::newRow("short last group") << "12,345,67" << false << "";
        QTest::newRow("long first group") << "1234,567" << false << "";
        QTest::newRow("long group") << "1,2345" << false << "";
        QTest::newRow("two signs") << "--5" << false << "";
        QTest::newRow("plus minus") << "+-5" << false << "";
        QTest::newRow("yuan sign only") << "￥" << false << "";
        QTest::newRow("point only") << "." << false << "";
        QTest::newRow("two points") << "1.2.3" << false << "";
        QTest::newRow("blank inside") << "12 34" << false << "";
        // Full-width digits are refused although the full-width yuan sign is accepted.
        QTest::newRow("full-width digits") << "１２" << false << "";
        QTest::newRow("exponent without digits") << "1e" << false << "";
        QTest::newRow("hex") << "0x10" << false << "";
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, expected);
        // The has_value check comes first because QCOMPARE leaves the slot when it fails, so the
        // optional is not dereferenced while empty.
        const std::optional<Money> m = Money::parse(text);
        QCOMPARE(m.has_value(), valid);
        if (valid)
            QCOMPARE(m->text(), expected);
    }

    // These are mostly texts that parse() refuses. Reading stops at the first character that
    // cannot continue the number, and a text without a leading number, or with one out of range,
    // gives 0 instead of an error.
    void read_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unit after") << "12元" << "12";
        QTest::newRow("empty") << "" << "0";
        QTest::newRow("letters") << "abc" << "0";
        QTest::newRow("1e308") << "1e308" << "0";
        // The comma is not followed by three digits, so the number ends before it: the result is
        // 1, not 125.
        QTest::newRow("short group ends the number") << "1,25" << "1";
        QTest::newRow("text after") << " 3.9x" << "3.9";
        QTest::newRow("sign only") << "-" << "0";
        QTest::newRow("grid text") << "￥1,250.50" << "1250.5";
    }
    void read()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Money::read(text).text(), expected);
    }

    // Each value is tried both ways: rounded() takes halves away from zero and truncated() cuts
    // towards zero. For -2.25 at one decimal that gives -2.3 and -2.2.
    void rounding_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("rounded");
        QTest::addColumn<QString>("truncated");
        QTest::newRow("half up") << "2.25" << 1 << "2.3" << "2.2";
        QTest::newRow("half away from zero") << "-2.25" << 1 << "-2.3" << "-2.2";
        QTest::newRow("below half") << "2.249" << 1 << "2.2" << "2.2";
        QTest::newRow("cents") << "0.005" << 2 << "0.01" << "0";
        QTest::newRow("whole") << "10.5" << 0 << "11" << "10";
        // Rounding reaches -1, while truncation leaves zero, which again must be written without a
        // minus sign.
        QTest::newRow("minus half") << "-0.5" << 0 << "-1" << "0";
        QTest::newRow("already whole") << "21" << 0 << "21" << "21";
        QTest::newRow("four decimals") << "1.2346" << 4 << "1.2346" << "1.2346";
        // The carry runs through every digit: 999.95 rounds to 1000 at one decimal, but truncates
        // to 999.9.
        QTest::newRow("carry") << "999.95" << 1 << "1000" << "999.9";
    }
    void rounding()
    {
        QFETCH(QString, value);
        QFETCH(int, decimals);
        QFETCH(QString, rounded);
        QFETCH(QString, truncated);
        QCOMPARE(money(value).rounded(decimals).text(), rounded);
        QCOMPARE(money(value).truncated(decimals).text(), truncated);
    }

    // Each row gives one amount in all its written forms. The plain text drops trailing zeros, the
    // price text has at least two decimals but keeps finer ones, and the yuan, grouped and capital
    // forms round to two decimals.
    void formats_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("oneDecimal");
        QTest::addColumn<QString>("twoDecimals");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("yuan");
        QTest::addColumn<QString>("grouped");
        QTest::addColumn<QString>("capital");
        QTest::newRow("38.1") << "38.1" << "38.1" << "38.1" << "38.10" << "38.10" << "￥38.10" << "38.10" << "叁拾捌元壹角整";
        QTest::newRow("200") << "200" << "200" << "200.0" << "200.00" << "200.00" << "￥200.00" << "200.00" << "贰佰元整";
        // The capital form writes 零 where zero digits are skipped, here for the empty hundreds and
        // for the missing 角 before 壹分. It ends in 整 only when there is no 分, as in the rows above.
        QTest::newRow("37037.01") << "37037.01" << "37037.01" << "37037.0" << "37037.01" << "37037.01" << "￥37037.01"
                                  << "37,037.01" << "叁万柒仟零叁拾柒元零壹分";
        QTest::newRow("1,250.00") << "1,250.00" << "1250" << "1250.0" << "1250.00" << "1250.00" << "￥1250.00" << "1,250.00"
                                  << "壹仟贰佰伍拾元整";
        QTest::newRow("1234.5") << "1234.5" << "1234.5" << "1234.5" << "1234.50" << "1234.50" << "￥1234.50" << "1,234.50"
                                << "壹仟贰佰叁拾肆元伍角整";
        QTest::newRow("1005") << "1005" << "1005" << "1005.0" << "1005.00" << "1005.00" << "￥1005.00" << "1,005.00"
                              << "壹仟零伍元整";
        // The price text keeps the third decimal, .891, while the yuan text rounds it to .89 and
        // puts the minus sign before the yuan sign.
        QTest::newRow("negative") << "-1234567.891" << "-1234567.891" << "-1234567.9" << "-1234567.89"
                                  << "-1234567.891" << "-￥1234567.89" << "-1,234,567.89" << "负壹佰贰拾叁万肆仟伍佰陆拾柒元捌角玖分";
        QTest::newRow("zero") << "0" << "0" << "0.0" << "0.00" << "0.00" << "￥0.00" << "0.00" << "零";
        // The sign is decided after rounding: forms that round -0.004 to zero show no minus, but
        // the plain and price texts still hold the value and keep theirs.
        QTest::newRow("rounds to zero") << "-0.004" << "-0.004" << "0.0" << "0.00" << "-0.004" << "￥0.00" << "0.00" << "零";
        // Both fixed forms round the original amount: 0.125 gives 0.1 and 0.13. Below one yuan the
        // capital form leaves out the 元 part altogether.
        QTest::newRow("half a cent") << "0.125" << "0.125" << "0.1" << "0.13" << "0.125" << "￥0.13" << "0.13" << "壹角叁分";
        QTest::newRow("carry") << "999.95" << "999.95" << "1000.0" << "999.95" << "999.95" << "￥999.95" << "999.95"
                               << "玖佰玖拾玖元玖角伍分";
        QTest::newRow("hundreds of millions") << "123456789.5" << "123456789.5" << "123456789.5" << "123456789.50"
                                              << "123456789.50" << "￥123456789.50" << "123,456,789.50" << "壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元伍角整";
    }
    void formats()
    {
        QFETCH(QString, value);
        QFETCH(QString, plain);
        QFETCH(QString, oneDecimal);
        QFETCH(QString, twoDecimals);
        QFETCH(QString, price);
        QFETCH(QString, yuan);
        QFETCH(QString, grouped);
        QFETCH(QString, capital);
        const Money m = money(value);
        QCOMPARE(m.text(), plain);
        QCOMPARE(m.fixedText(1), oneDecimal);
        QCOMPARE(m.fixedText(2), twoDecimals);
        // Zero decimals have no column; the text must agree with rounding to whole yuan, so no
        // decimal point may be left behind.
        QCOMPARE(m.fixedText(0), m.rounded(0).text());
        QCOMPARE(m.priceText(), price);
        QCOMPARE(m.yuanText(), yuan);
        QCOMPARE(m.groupedText(), grouped);
        QCOMPARE(m.chineseCapital(), capital);
        // Every written form reads back as the value it shows.
        QCOMPARE(money(grouped), m.rounded(2));
        QCOMPARE(money(yuan), m.rounded(2));
        QCOMPARE(money(plain), m);
    }

    void quantities_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fraction") << "5.5" << true << "5.5";
        QTest::newRow("whole") << "3" << true << "3";
        QTest::newRow("negative") << " -2.25 " << true << "-2.25";
        QTest::newRow("thousands") << "1,000" << true << "1000";
        QTest::newRow("eight decimals") << "0.12345678" << true << "0.12345678";
        // Half of the smallest step, 0.00000001, rounds up to it, the same rule as for amounts but
        // four decimals finer.
        QTest::newRow("finer rounds") << "0.000000005" << true << "0.00000001";
        // Seven decimals fit a quantity, so this stays 2.9999999, where an amount would have
        // become 3.
        QTest::newRow("stored artifact") << "2.9999999" << true << "2.9999999";
        QTest::newRow("10^10") << "1e10" << false << "";
        QTest::newRow("1e308") << "1e308" << false << "";
        QTest::newRow("inf") << "inf" << false << "";
        QTest::newRow("words") << "五台" << false << "";
        QTest::newRow("unit after") << "5台" << false << "";
        // A yuan sign is accepted before an amount but makes a quantity invalid.
        QTest::newRow("yuan sign") << "￥5" << false << "";
    }
    void quantities()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, expected);
        const std::optional<Quantity> q = Quantity::parse(text);
        QCOMPARE(q.has_value(), valid);
        if (valid)
            QCOMPARE(q->text(), expected);
    }

    void quantityRead()
    {
        // The lenient counterpart: 5台, refused by parse() above, reads as 5. Text without a
        // leading number and values out of range give the default quantity.
        QCOMPARE(Quantity::read(u"5台"_s), Quantity(5));
        QCOMPARE(Quantity::read(u"五台"_s), Quantity());
        QCOMPARE(Quantity::read(u"1e308"_s), Quantity());
        QCOMPARE(Quantity::read(u"2.5kg"_s).text(), u"2.5"_s);
    }

    // What a sum or product may reach before a save refuses it, and the
    // optional prices that stay blank.
    void rangeAndOptionalAmounts()
    {
        const Money largest = money(u"99999999999999.9999"_s);
        QVERIFY(largest.isWithinRange());
        QVERIFY((-largest).isWithinRange());
        QVERIFY(!(largest + Money::fromUnits(1)).isWithinRange());
        // Twice the largest amount is about 2 × 10^18 units, which still fits in 64 bits, so the
        // sum is held exactly and only the range check rejects it.
        QVERIFY(!(largest + largest).isWithinRange());
        // The smallest qint64 has no positive counterpart, so a range check that took its absolute
        // value would overflow.
        QVERIFY(!Money::fromUnits(std::numeric_limits<qint64>::min()).isWithinRange());

        // A line total is rounded to two decimals: 1.99 × 2.5 is 4.975, which becomes 4.98. The
        // next line's 120000000000000 is over the limit, so there is no total.
        QCOMPARE(lineTotal(money(u"1.99"_s), quantity(u"2.5"_s))->text(), u"4.98"_s);
        QVERIFY(!lineTotal(money(u"60000000000000"_s), quantity(u"2"_s)));

        // Blank means that no price is set, which must stay distinct from a price of 0, two lines
        // below.
        QVERIFY(!readOptionalMoney(u""_s));
        QVERIFY(!readOptionalMoney(u"  "_s));
        QCOMPARE(readOptionalMoney(u"0"_s)->text(), u"0"_s);
        QCOMPARE(readOptionalMoney(u"38.0999994278"_s)->value().text(), u"38.1"_s);
        // A stored price keeps its text; a typed one is kept when plain.
        QCOMPARE(readOptionalMoney(u"38.0999994278"_s)->text(), u"38.0999994278"_s);
        QVERIFY(!typedOptionalMoney(u" "_s));
        QCOMPARE(typedOptionalMoney(u"12.50"_s)->text(), u"12.50"_s);
        QVERIFY(!typedOptionalMoney(u"十二"_s));
        QCOMPARE(optionalMoneyText(std::nullopt), QString());
        // A plain Money carries no typed text, so its trailing zero is gone; the parsed MoneyText
        // on the next line still has it.
        QCOMPARE(optionalMoneyText(money(u"12.50"_s)), u"12.5"_s);
        QCOMPARE(optionalMoneyText(MoneyText::parse(u"12.50"_s)), u"12.50"_s);
    }

    // The text kept with a typed amount: the typed one when it is plain
    // digits standing for exactly the amount, else the amount's own text.
    void typedTexts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept"); // "(refused)": no amount
        QTest::addColumn<QString>("value");
        QTest::newRow("two decimals") << u"12.50"_s << u"12.50"_s << u"12.5"_s;
        QTest::newRow("thousands") << u"1250.50"_s << u"1250.50"_s << u"1250.5"_s;
        QTest::newRow("blanks around") << u" 11.10 "_s << u"11.10"_s << u"11.1"_s;
        QTest::newRow("four decimals") << u"5.5000"_s << u"5.5000"_s << u"5.5"_s;
        QTest::newRow("negative") << u"-3.00"_s << u"-3.00"_s << u"-3"_s;
        QTest::newRow("whole") << u"100"_s << u"100"_s << u"100"_s;
        // The typed digits no longer equal the amount, as 1234.56 units round to 1235, so the text
        // is replaced by 0.1235.
        QTest::newRow("finer than 0.0001") << u"0.123456"_s << u"0.1235"_s << u"0.1235"_s;
        // From here to the plus sign the amounts are exact, but the typed text holds more than a
        // minus, digits and a point, so the amount's own text is kept and the trailing zeros go
        // too.
        QTest::newRow("yuan sign") << u"￥12.50"_s << u"12.5"_s << u"12.5"_s;
        QTest::newRow("separators") << u"1,250.50"_s << u"1250.5"_s << u"1250.5"_s;
        QTest::newRow("exponent") << u"1.5e2"_s << u"150"_s << u"150"_s;
        QTest::newRow("plus sign") << u"+7.0"_s << u"7"_s << u"7"_s;
        QTest::newRow("words") << u"12元"_s << u"(refused)"_s << QString();
        QTest::newRow("too large") << u"100000000000000"_s << u"(refused)"_s << QString();
    }
    void typedTexts()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, value);
        const std::optional<MoneyText> parsed = MoneyText::parse(typed);
        // The marker stands for a refusal, and the slot returns here because there is no amount to
        // compare.
        if (kept == u"(refused)"_s) {
            QVERIFY(!parsed);
            return;
        }
        QVERIFY(parsed);
        QCOMPARE(parsed->text(), kept);
        QCOMPARE(parsed->value().text(), value);
        // What is stored reads back as the amount typed.
        QCOMPARE(Money::read(parsed->text()), parsed->value());
    }

    void storedAndMadeTexts()
    {
        // A stored amount keeps its text as it is; a text that is no whole
        // amount keeps the amount read.
        QCOMPARE(MoneyText::read(u"12.50"_s).text(), u"12.50"_s);
        // Unlike typed text, stored text is kept even when it is finer than a unit; only the value
        // beside it is rounded, to 38.1.
        QCOMPARE(MoneyText::read(u"38.0999994278"_s).text(), u"38.0999994278"_s);
        QCOMPARE(MoneyText::read(u"38.0999994278"_s).value(), money(u"38.1"_s));
        QCOMPARE(MoneyText::read(u"12元"_s).text(), u"12"_s);
        QCOMPARE(MoneyText::read(QString()).text(), u"0"_s);
        // Made by the program: the plain text; and a MoneyText is its Money.
        const MoneyText made = money(u"4.50"_s);
        QCOMPARE(made.text(), u"4.5"_s);
        QCOMPARE(MoneyText().text(), u"0"_s);
        // Adding works on the amounts alone, so the sum is a Money and the text 1.50 has no effect
        // on how it is written.
        const Money sum = MoneyText::read(u"1.50"_s) + money(u"1"_s);
        QCOMPARE(sum.text(), u"2.5"_s);
        // Rounding keeps a text that already stands for the rounded amount.
        QCOMPARE(MoneyText::parse(u"11.10"_s)->rounded(2).text(), u"11.10"_s);
        // Here the text cannot be kept: 11.105 rounds to 11.11, and the text follows the new
        // amount.
        QCOMPARE(MoneyText::parse(u"11.105"_s)->rounded(2).text(), u"11.11"_s);
    }

    // A line price follows the rules for typed amounts but may not be negative. Zero is allowed,
    // for goods given free, and an empty text is refused rather than taken as zero.
    void typedLinePrices_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept"); // "" : refused
        QTest::newRow("price") << u"12.50"_s << u"12.50"_s;
        QTest::newRow("free") << u"0"_s << u"0"_s;
        QTest::newRow("negative") << u"-1"_s << QString();
        QTest::newRow("negative cents") << u"-0.01"_s << QString();
        QTest::newRow("words") << u"十元"_s << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void typedLinePrices()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        const std::optional<MoneyText> price = typedLinePrice(typed);
        // A refusal is turned into an empty string, so one comparison serves both the accepted and
        // the refused rows.
        QCOMPARE(price ? price->text() : QString(), kept);
    }
};

// The class is declared in a .cpp with Q_OBJECT, so the moc output has to be included after it for
// the test slots to be found.
SHOPDESK_TEST(MoneyTest)
#include "money_test.moc"
