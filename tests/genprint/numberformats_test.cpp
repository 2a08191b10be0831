/*
 * Runs convertNumber over tables of typed text and checks the formatted result. Qt Test takes the
 * rows of a slot from the slot of the same name ending in _data and calls the slot once for each
 * row. Input that is accepted must come back as a filled optional, while input whose number is too
 * large must come back as an empty one.
 */
#include "testregistry.h"

#include "genprint/numberformats.h"

#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

class NumberFormatsTest : public QObject {
    Q_OBJECT
private slots:
    void converts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("expected");
        // The format travels as int to match its declared column type, which QFETCH requires;
        // converts() casts it back.
        const auto row = [](const char *name, const QString &text, NumberFormat f, const QString &out) {
            QTest::newRow(name) << text << int(f) << out;
        };
        row("yuan", u"1234.5"_s, NumberFormat::Yuan, u"￥1234.50"_s);
        row("thousands", u"1234.5"_s, NumberFormat::Thousands, u"1,234.50"_s);
        row("capital amount", u"1005"_s, NumberFormat::CapitalAmount, u"壹仟零伍元整"_s);
        row("plain amount", u"1005"_s, NumberFormat::PlainAmount, u"一千零五元整"_s);
        // The cents drop the 整 that closes the whole 1005 above, and the leading ten keeps its 一.
        row("plain amount cents", u"12.34"_s, NumberFormat::PlainAmount, u"一十二元三角四分"_s);
        row("capital numeral", u"1234.5"_s, NumberFormat::CapitalNumeral, u"壹仟贰佰叁拾肆点伍"_s);
        row("plain numeral", u"1234.5"_s, NumberFormat::PlainNumeral, u"一千二百三十四点五"_s);
        row("numeral zero", u"0"_s, NumberFormat::CapitalNumeral, u"零"_s);
        row("numeral negative", u"-10.05"_s, NumberFormat::CapitalNumeral, u"负壹拾点零伍"_s);
        // In groups of four digits this is 1, 0001, 0000: the zeros before the middle 1 become a
        // single 零, and the empty last group adds nothing.
        row("numeral 10^4", u"100010000"_s, NumberFormat::PlainNumeral, u"一亿零一万"_s);
        // Text without a number counts as zero and is not refused.
        row("not a number", u"价格"_s, NumberFormat::Yuan, u"￥0.00"_s);
        row("empty", QString(), NumberFormat::CapitalAmount, u"零"_s);
        row("leading number of 12元", u"12元"_s, NumberFormat::Thousands, u"12.00"_s);
        row("leading number of 12.5kg", u"12.5kg"_s, NumberFormat::CapitalNumeral, u"壹拾贰点伍"_s);
        row("leading negative number", u"-3.5元"_s, NumberFormat::Yuan, u"-￥3.50"_s);
        row("leading yuan sign", u"￥8元"_s, NumberFormat::Yuan, u"￥8.00"_s);
        // A number is read only at the start, so 约 in front of 12 gives zero.
        row("words before the number", u"约12元"_s, NumberFormat::Yuan, u"￥0.00"_s);
        row("exact, no float error", u"0.1"_s, NumberFormat::Yuan, u"￥0.10"_s);
        row("large exact", u"98765432109.87"_s, NumberFormat::Thousands, u"98,765,432,109.87"_s);
        row("grouped input", u"1,234.5"_s, NumberFormat::Yuan, u"￥1234.50"_s);
    }
    void converts()
    {
        QFETCH(QString, text);
        QFETCH(int, format);
        QFETCH(QString, expected);
        // Comparing with a filled optional makes a refusal fail the row without dereferencing an
        // empty result.
        QCOMPARE(convertNumber(text, NumberFormat(format)), std::optional<QString>(expected));
    }

    void tooLargeIsRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("1e308") << u"1e308"_s;
        QTest::newRow("10^14") << u"100000000000000"_s;
        QTest::newRow("negative") << u"-1e20"_s;
        QTest::newRow("leading number") << u"1e20元"_s;
    }
    void tooLargeIsRefused()
    {
        QFETCH(QString, text);
        QCOMPARE(convertNumber(text, NumberFormat::CapitalAmount), std::nullopt);
    }
};
SHOPDESK_TEST(NumberFormatsTest)
#include "numberformats_test.moc"
