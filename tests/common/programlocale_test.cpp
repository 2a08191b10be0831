/*
 * Compares the program's default QLocale with Chinese date texts and with the number handling of
 * QLocale::c(). Each row is read by both locales, and value and success flag must agree, also for
 * texts that do not parse. The program's own parsers are then run under each default locale in
 * turn and must not notice the change. QLocale::setDefault acts on the whole process, so the order
 * of the switches matters.
 */
#include "testregistry.h"
#include "testsupport.h"

#include "common/money.h"
#include "common/numbertext.h"
#include "common/programlocale.h"

#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

// The program's locale writes dates in Chinese and leaves numbers as the C
// locale has them; the program's own number texts do not follow it.
class ProgramLocaleTest : public QObject {
    Q_OBJECT
private slots:
    // QTest runs this before each test function and each data row, so a row does not depend on the
    // default locale an earlier one left behind.
    void init() { useProgramLocale(); }
    void datesInChinese();
    void numbersAsTheCLocale_data();
    void numbersAsTheCLocale();
};

void ProgramLocaleTest::datesInChinese()
{
    QCOMPARE(QLocale().language(), QLocale::Chinese);
    // The 35 seconds are missing from the expected text, as the short format stops at minutes.
    QCOMPARE(QLocale().toString(QDateTime(QDate(2027, 1, 4), QTime(22, 21, 35)), QLocale::ShortFormat),
             u"2027/1/4 22:21"_s);
    QCOMPARE(QLocale().monthName(1), u"一月"_s);
    // Qt counts weekdays from 1 for Monday.
    QCOMPARE(QLocale().dayName(1, QLocale::ShortFormat), u"周一"_s);
}

void ProgramLocaleTest::numbersAsTheCLocale_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << u"1234567"_s;
    QTest::newRow("fraction") << u"1234.5"_s;
    QTest::newRow("negative") << u"-0.25"_s;
    QTest::newRow("grouped") << u"1,234.5"_s;
    QTest::newRow("decimal comma") << u"12,50"_s;
    QTest::newRow("yuan sign") << u"￥1,250.5"_s;
}

void ProgramLocaleTest::numbersAsTheCLocale()
{
    QFETCH(QString, text);
    const QLocale c = QLocale::c();
    bool ok = false;
    bool cOk = false;
    QCOMPARE(QLocale().toDouble(text, &ok), c.toDouble(text, &cOk));
    QCOMPARE(ok, cOk);
    QCOMPARE(QLocale().toLongLong(text, &ok), c.toLongLong(text, &cOk));
    QCOMPARE(ok, cOk);
    if (cOk) {
        const double value = c.toDouble(text);
        QCOMPARE(QLocale().toString(value, 'f', 2), c.toString(value, 'f', 2));
        QCOMPARE(QLocale().toString(qint64(value)), c.toString(qint64(value)));
    }
    QCOMPARE(QLocale().decimalPoint(), u"."_s);
    // The program's own readings.
    QLocale::setDefault(QLocale::c());
    // Taken while the C locale is the default; these are the answers to match once
    // useProgramLocale has switched back.
    const double asC = parseNumber(text);
    const std::optional<MoneyText> moneyAsC = MoneyText::parse(text);
    useProgramLocale();
    QCOMPARE(parseNumber(text), asC);
    QCOMPARE(MoneyText::parse(text).has_value(), moneyAsC.has_value());
    // Without this test a row that is not money would dereference an empty optional.
    if (moneyAsC)
        QCOMPARE(MoneyText::parse(text)->value(), moneyAsC->value());
}

SHOPDESK_TEST(ProgramLocaleTest)
#include "programlocale_test.moc"
