#include "testregistry.h"

#include "common/numbertext.h"

#include <QTest>

#include <clocale>

using namespace shopdesk;

class NumberTextTest : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void parseSingleKeepsFloatPrecision();
    void numberText_data();
    void numberText();
    void shortNumberText_data();
    void shortNumberText();
    void roundedText_data();
    void roundedText();
    void twoDecimalText_data();
    void twoDecimalText();
    void wholeNumberTruncates_data();
    void wholeNumberTruncates();
    void textIgnoresProcessLocale();
};

void NumberTextTest::parse_data()
{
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
    QCOMPARE(parseSingle(text), float(expected));
}

void NumberTextTest::parseSingleKeepsFloatPrecision()
{
    // Read straight into a float, not through a double, so no double rounding.
    QCOMPARE(parseSingle(u"12.35"), 12.35f);
    QCOMPARE(parseSingle(u"-0.1"), -0.1f);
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
    QTest::newRow("floats widened and added") << double(100.1f) + double(20.2f) << "120.2999992371";
    QTest::newRow("large") << 1e15 << "1e+15";
    QTest::newRow("thirteen digits") << 1234567890123.0 << "1234567890123";
}

void NumberTextTest::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(shopdesk::numberText(value), expected);
}

void NumberTextTest::shortNumberText_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("rounds to six digits") << 12345.67f << "12345.7";
    QTest::newRow("drops the fraction") << 123456.7f << "123457";
    QTest::newRow("exponent form") << 1234567.0f << "1.23457e+06";
    QTest::newRow("whole") << 5.0f << "5";
}

void NumberTextTest::shortNumberText()
{
    QFETCH(float, value);
    QFETCH(QString, expected);
    QCOMPARE(shopdesk::shortNumberText(value), expected);
}

void NumberTextTest::roundedText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    QTest::newRow("float price times five") << double(5) * double(12.35f) << 1 << "61.8";
    QTest::newRow("three times 0.15") << 3 * 0.15 << 2 << "0.45";
    QTest::newRow("half away from zero") << -2.5 << 0 << "-3";
    QTest::newRow("whole") << 12.4 << 0 << "12";
}

void NumberTextTest::roundedText()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(shopdesk::numberText(roundTo(value, decimals)), expected);
}

void NumberTextTest::twoDecimalText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one decimal") << 12.5 << "12.50";
    QTest::newRow("three times 0.15") << 3 * 0.15 << "0.45";
    QTest::newRow("negative whole") << -3.0 << "-3.00";
    QTest::newRow("negative half cent") << -1.005 << "-1.01";
    QTest::newRow("rounds to zero") << -0.001 << "0.00";
}

void NumberTextTest::twoDecimalText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(shopdesk::twoDecimalText(value), expected);
}

void NumberTextTest::wholeNumberTruncates_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("positive") << 2.9 << qint64(2);
    QTest::newRow("negative") << -2.9 << qint64(-2);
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
    const QByteArray previous = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        QSKIP("no locale with a decimal comma is installed");
    const QString written = shopdesk::twoDecimalText(12.5);
    const double read = parseNumber(u"12.5");
    std::setlocale(LC_NUMERIC, previous.constData());
    QCOMPARE(written, "12.50");
    QCOMPARE(read, 12.5);
}

SHOPDESK_TEST(NumberTextTest)
#include "numbertext_test.moc"
