/*
 * Checks that texts and numbers convert into each other the same way on each machine. Rows from
 * the _data slots feed parseNumber, numberText and wholeNumber, whose answers are compared
 * exactly. Reading takes the longest number at the start of the text and gives 0 when there is
 * none. The last test switches the whole process to a locale with a decimal comma, so it has to
 * put the old one back before it checks anything.
 */
#include "testregistry.h"
#include "testsupport.h"

#include "common/numbertext.h"

#include <QTest>

#include <clocale>

using namespace shopdesk;

class NumberTextTest : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void numberText_data();
    void numberText();
    void wholeNumberTruncates_data();
    void wholeNumberTruncates();
    void textIgnoresProcessLocale();
};

void NumberTextTest::parse_data()
{
    // "7e" shows the rule best: an exponent without digits is not part of the number, so the 7
    // before it still counts.
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("trailing letters") << "12abc" << 12.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("no digits") << "abc" << 0.0;
    QTest::newRow("negative") << "-1" << -1.0;
    QTest::newRow("plus sign") << "+2.5" << 2.5;
    QTest::newRow("leading blanks") << " 3.5" << 3.5;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    QTest::newRow("point first") << ".25" << 0.25;
    QTest::newRow("dangling exponent") << "7e" << 7.0;
    QTest::newRow("infinity word") << "inf" << 0.0;
    QTest::newRow("double sign") << "--1" << 0.0;
    QTest::newRow("chinese after") << "12.5元" << 12.5;
}

void NumberTextTest::parse()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(parseNumber(text), expected);
}

void NumberTextTest::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("trailing zero") << 12.50 << "12.5";
    QTest::newRow("whole double") << 3.0 << "3";
    QTest::newRow("integer") << 5.0 << "5";
    QTest::newRow("negative") << -0.25 << "-0.25";
    QTest::newRow("three times 0.15") << 3 * 0.15 << "0.45";
    // The two floats widen to about 100.0999985 and 20.2000008. Their sum keeps that error, and 13
    // significant digits still show it, while they hide the one in 3 * 0.15.
    QTest::newRow("floats widened and added") << double(100.1f) + double(20.2f) << "120.2999992371";
    QTest::newRow("large") << 1e15 << "1e+15";
    QTest::newRow("thirteen digits") << 1234567890123.0 << "1234567890123";
}

void NumberTextTest::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    // Qualified, because the slot of the same name hides the free function here.
    QCOMPARE(shopdesk::numberText(value), expected);
}

void NumberTextTest::wholeNumberTruncates_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("positive") << 2.9 << qint64(2);
    QTest::newRow("negative") << -2.9 << qint64(-2);
    // Converting NaN to an integer is undefined in C++, so the 0 has to come from an explicit
    // case.
    QTest::newRow("not a number") << qQNaN() << qint64(0);
}

void NumberTextTest::wholeNumberTruncates()
{
    QFETCH(double, value);
    QFETCH(qint64, expected);
    QCOMPARE(wholeNumber(value), expected);
}

void NumberTextTest::textIgnoresProcessLocale()
{
    // Copied at once: a later setlocale call may overwrite the string that the returned pointer
    // refers to.
    const QByteArray previous = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        SHOPDESK_SKIP_MISSING("no locale with a decimal comma is installed");
    const QString written = shopdesk::numberText(12.5);
    const double read = parseNumber(u"12.5");
    // Restored before the comparisons, since a failing QCOMPARE returns from the function and
    // would leave the comma locale to later tests.
    std::setlocale(LC_NUMERIC, previous.constData());
    QCOMPARE(written, "12.5");
    QCOMPARE(read, 12.5);
}

SHOPDESK_TEST(NumberTextTest)
#include "numbertext_test.moc"
