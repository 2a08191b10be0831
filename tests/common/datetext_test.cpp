/*
 * Checks the written Chinese date form in both directions and the bare digit form of a day.
 * Failure has no separate signal: an invalid date is written as an empty string, and text that is
 * no date reads as an invalid QDate.
 */
#include "testregistry.h"

#include "common/datetext.h"

#include <QTest>

using namespace shopdesk;

class DateTextTest : public QObject {
    Q_OBJECT
private slots:
    void write();
    void parse_data();
    void parse();
    void dayDigits_data();
    void dayDigits();
};

void DateTextTest::write()
{
    QCOMPARE(dateText(QDate(2012, 4, 30)), "2012年4月30日");
    QCOMPARE(monthText(QDate(2012, 4, 30)), "2012年4月");
    QCOMPARE(dateText(QDate()), QString());
}

void DateTextTest::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("written form") << "2012年4月30日" << QDate(2012, 4, 30);
    QTest::newRow("leading zeros") << "2012年04月05日" << QDate(2012, 4, 5);
    // A time may follow the date and is ignored, while other words after it spoil the whole text,
    // as a later row shows.
    QTest::newRow("with time") << "2012年4月30日 10:00:00" << QDate(2012, 4, 30);
    QTest::newRow("no such day") << "2012年2月30日" << QDate();
    QTest::newRow("iso form") << "2012-04-30" << QDate();
    QTest::newRow("trailing words") << "2012年4月30日以后" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void DateTextTest::parse()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    QCOMPARE(parseDateText(text), expected);
}

void DateTextTest::dayDigits_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");
    QTest::newRow("1 May") << QDate(2012, 5, 1) << "201251";
    // Month and day are not padded, so the digits cannot be split again: 1 November and 11 January
    // 2012 both give 2012111.
    QTest::newRow("29 April") << QDate(2012, 4, 29) << "2012429";
    QTest::newRow("31 December") << QDate(2012, 12, 31) << "20121231";
}

void DateTextTest::dayDigits()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    // Qualified because the slot of the same name hides the function inside the class.
    QCOMPARE(shopdesk::dayDigits(date), expected);
}

SHOPDESK_TEST(DateTextTest)
#include "datetext_test.moc"
