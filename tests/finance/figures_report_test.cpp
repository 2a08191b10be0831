/*
 * Stores daily figures through a fixture and checks the overall report made from them, first as
 * data and then on screen. The data tests go one way: storedDay writes the days, readOverallReport
 * picks those of a period around a date, and overallReportRows turns the result into grid rows.
 * The last test drives the window over the same ground by its widgets, then exports and prints.
 * Each test makes its own fixture, so none depends on what another stored.
 */
#include "figures_fixture.h"
#include "testregistry.h"
#include "printcapture.h"
#include "uitestsupport.h"

#include "finance/overallreport.h"
#include "finance/ui/overallreportwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
// Only stock-in and service can differ from zero, so totals, differences and profit can be worked
// out by hand.
QStringList figures(const QString &stockIn, const QString &service = u"0"_s)
{
    return {stockIn, service, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s};
}
QStringList column(const QList<ReportGridRow> &rows, int c)
{
    QStringList out;
    for (const ReportGridRow &r : rows)
        out << r.cell(c);
    return out;
}
} // namespace

class FiguresReportTest : public QObject {
    Q_OBJECT
private slots:
    void monthSumsAreExact();
    void dayWithoutRowsKeepsOnlyTheHeader();
    void yearWithComparison();
    void allWithComparisonBoxShowsNoComparison();
    void dayComparisonIsTheSameCalendarDay();
    void windowShowsTheReport();
};

// The month is taken from 9 May, a date with no stored day of its own. The April day holds 1000,
// so letting it in would turn the stock-in total of 61 into 1061.
void FiguresReportTest::monthSumsAreExact()
{
    test::FiguresFixture f;
    f.storedDay(u"2012年5月1日"_s, {u"10.5"_s, u"100"_s, u"0"_s, u"0"_s, u"20"_s, u"5"_s, u"3"_s, u"7"_s, u"2"_s});
    f.storedDay(u"2012年5月2日"_s, figures(u"20.5"_s));
    f.storedDay(u"2012年4月30日"_s, figures(u"1000"_s));
    f.storedDay(u"2012年5月3日"_s, figures(u"30"_s));
    const std::optional<OverallReport> r = readOverallReport(f.db(), ReportPeriod::Month, QDate(2012, 5, 9), false);
    QVERIFY(r);
    const QList<ReportGridRow> rows = overallReportRows(*r, false);
    QCOMPARE(rows.size(), 5);
    QCOMPARE(column(rows, 1),
             (QStringList{u"2012年5月1日"_s, u"2012年5月2日"_s, u"2012年5月3日"_s, u"合计数据"_s, u"盈利/亏损"_s}));
    QCOMPARE(rows[0].width, 11);
    // A day keeps its figures as stored, 10.5 here, while the totals row has two decimals: 10.5 +
    // 20.5 + 30 gives 61.00.
    QCOMPARE(rows[0].cells().mid(2), (QStringList{u"10.5"_s, u"100"_s, u"0"_s, u"0"_s, u"20"_s, u"5"_s, u"3"_s,
                                                u"7"_s, u"2"_s}));
    QCOMPARE(rows[3].kind, ReportGridRow::Totals);
    QCOMPARE(rows[3].cells().mid(2), (QStringList{u"61.00"_s, u"100.00"_s, u"0.00"_s, u"0.00"_s, u"20.00"_s,
                                                u"5.00"_s, u"3.00"_s, u"7.00"_s, u"2.00"_s}));
    // 100 + 20 + 5 + 2 − 0 − 3 − 7 − 61
    QCOMPARE(rows[4].kind, ReportGridRow::Profit);
    QCOMPARE(rows[4].cell(2), u"56.00"_s);
}

// A period without stored days is a valid, empty result: the optional holds a value, but no totals
// or profit row is made.
void FiguresReportTest::dayWithoutRowsKeepsOnlyTheHeader()
{
    test::FiguresFixture f;
    f.storedDay(u"2012年5月1日"_s, figures(u"1"_s));
    const std::optional<OverallReport> r = readOverallReport(f.db(), ReportPeriod::Day, QDate(2012, 5, 2), false);
    QVERIFY(r);
    QVERIFY(overallReportRows(*r, false).isEmpty());
    // Id, date and nine figures make 11 columns. A comparison puts 11 on each side of a divider at
    // index 11, so 11 + 1 + 11 = 23.
    QCOMPARE(overallReportHeader(false).size(), 11);
    QCOMPARE(overallReportHeader(true).size(), 23);
    QCOMPARE(overallReportHeader(true)[11], u"<<比较>>"_s);
}

// Three days stand against five. The sides are paired by position, not by date, and the summary
// rows follow the third day, so the two left-over 2011 days land below the profit row. The 2010
// day must not count, since only the year directly before is compared.
void FiguresReportTest::yearWithComparison()
{
    test::FiguresFixture f;
    for (int d = 1; d <= 3; ++d)
        f.storedDay(u"2012年3月%1日"_s.arg(d), figures(u"10"_s));
    for (int d = 1; d <= 5; ++d)
        f.storedDay(u"2011年7月%1日"_s.arg(d), figures(u"4"_s));
    f.storedDay(u"2010年7月1日"_s, figures(u"99"_s));
    const std::optional<OverallReport> r = readOverallReport(f.db(), ReportPeriod::Year, QDate(2012, 8, 8), true);
    QVERIFY(r);
    const QList<ReportGridRow> rows = overallReportRows(*r, true);
    // 3 rows with both sides, totals, banner, difference, profit, 2 more previous-year rows.
    QCOMPARE(rows.size(), 9);
    QCOMPARE(column(rows, 1), (QStringList{u"2012年3月1日"_s, u"2012年3月2日"_s, u"2012年3月3日"_s, u"合计数据"_s,
                                           comparisonBanner(), u"往年比较"_s, u"盈利/亏损"_s, QString(), QString()}));
    QCOMPARE(column(rows, 13), (QStringList{u"2011年7月1日"_s, u"2011年7月2日"_s, u"2011年7月3日"_s, QString(),
                                            QString(), QString(), QString(), u"2011年7月4日"_s, u"2011年7月5日"_s}));
    QCOMPARE(rows[3].cell(2), u"30.00"_s);
    QCOMPARE(rows[5].kind, ReportGridRow::Difference);
    QCOMPARE(rows[5].cell(2), u"10.00"_s); // 30 − 20
    // Profit covers the current year alone: 30 of stock-in and no income give -30.00.
    QCOMPARE(rows[6].cell(2), u"-30.00"_s);
    QCOMPARE(rows[7].cell(0), QString());
    QCOMPARE(rows[7].cell(14), u"4"_s);
}

// The whole period has no year before it, so comparing comes back false although true was asked
// for. The rows are still 23 wide, because the width follows the flag given to overallReportRows,
// and the previous side stays empty.
void FiguresReportTest::allWithComparisonBoxShowsNoComparison()
{
    test::FiguresFixture f;
    f.storedDay(u"2012年5月1日"_s, figures(u"1"_s));
    f.storedDay(u"2011年5月1日"_s, figures(u"2"_s));
    const std::optional<OverallReport> r = readOverallReport(f.db(), ReportPeriod::All, QDate(2012, 5, 1), true);
    QVERIFY(r);
    QVERIFY(!r->comparing);
    const QList<ReportGridRow> rows = overallReportRows(*r, true);
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0].width, 23);
    QCOMPARE(column(rows, 1), (QStringList{u"2012年5月1日"_s, u"2011年5月1日"_s, u"合计数据"_s, u"盈利/亏损"_s}));
    QCOMPARE(column(rows, 13), QStringList(4, QString()));
}

// The day 11 May 2011 must stay out: its 50 would turn the difference of 8 − 3 = 5 into 8 − 53 =
// −45.
void FiguresReportTest::dayComparisonIsTheSameCalendarDay()
{
    test::FiguresFixture f;
    f.storedDay(u"2012年5月1日"_s, figures(u"8"_s));
    f.storedDay(u"2011年5月1日"_s, figures(u"3"_s));
    f.storedDay(u"2011年5月11日"_s, figures(u"50"_s));
    const std::optional<OverallReport> r = readOverallReport(f.db(), ReportPeriod::Day, QDate(2012, 5, 1), true);
    QVERIFY(r);
    const QList<ReportGridRow> rows = overallReportRows(*r, true);
    QCOMPARE(column(rows, 1),
             (QStringList{u"2012年5月1日"_s, u"合计数据"_s, comparisonBanner(), u"往日比较"_s, u"盈利/亏损"_s}));
    QCOMPARE(rows[0].cell(13), u"2011年5月1日"_s);
    QCOMPARE(rows[3].cell(2), u"5.00"_s);
}

void FiguresReportTest::windowShowsTheReport()
{
    test::FiguresFixture f;
    f.storedDay(u"2012年5月1日"_s, figures(u"10.5"_s));
    f.storedDay(u"2012年5月2日"_s, figures(u"20.5"_s));
    f.storedDay(u"2012年5月3日"_s, figures(u"30"_s));
    f.storedDay(u"2011年5月3日"_s, figures(u"1"_s));
    OverallReportWindow w(f.session);
    QCOMPARE(w.windowTitle(), u"营业数据整体报表"_s);
    test::child<QDateEdit>(&w, u"日期框1"_s)->setDate(QDate(2012, 5, 9));
    // Index 1 chooses the month. The button builds the report, so date, period and comparison have
    // to be set before the click.
    test::child<QComboBox>(&w, u"组合框1"_s)->setCurrentIndex(1);
    test::child<QCheckBox>(&w, u"选择框_晚年比较"_s)->setChecked(true);
    test::child<QPushButton>(&w, u"按钮1"_s)->click();
    QStandardItemModel *m = w.model();
    QCOMPARE(m->columnCount(), 23);
    QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), u"序号ID"_s);
    QCOMPARE(m->rowCount(), 7);
    QCOMPARE(m->item(3, 1)->text(), u"合计数据"_s);
    QCOMPARE(m->item(3, 2)->text(), u"61.00"_s);
    QVERIFY(m->item(3, 2)->font().bold());
    QCOMPARE(m->item(0, 13)->text(), u"2011年5月3日"_s);
    QCOMPARE(m->item(4, 1)->text(), comparisonBanner());
    // The banner spans columns 1 to 10 and so ends before the divider at 11. The profit cell
    // starts one column later and spans 9, and the divider is merged down all 7 rows.
    QCOMPARE(w.grid()->columnSpan(4, 1), 10);
    QCOMPARE(m->item(5, 1)->text(), u"往月比较"_s);
    QCOMPARE(m->item(5, 2)->text(), u"60.00"_s);
    QCOMPARE(w.grid()->columnSpan(6, 2), 9);
    QCOMPARE(w.grid()->rowSpan(0, 11), 7);
    QCOMPARE(m->item(3, 2)->textAlignment() & Qt::AlignRight, Qt::AlignRight);
    w.resize(1100, 400);
    test::saveShot(&w, u"figures_overall_report"_s);

    // Exported as a workbook where the clerk says.
    const QString file = f.database.runDirectory() + u"/report.xlsx"_s;
    // The answer to the file question is queued before the click that asks it.
    f.messages.fileNames << file;
    test::child<QPushButton>(&w, u"按钮2"_s)->click();
    QVERIFY(QFile::exists(file));

    // Printed through the preview: every date and figure whole, with the
    // merged rows.
    test::PreviewCapture capture(f.database.runDirectory() + u"/report.pdf"_s, u"figures_overall_report_print"_s);
    test::child<QPushButton>(&w, u"按钮3"_s)->click();
    QVERIFY(capture.printed());
    const QString text = capture.text();
    if (text.isEmpty())
        SHOPDESK_SKIP_MISSING("pdftotext is not installed");
    for (const QString &whole : {u"2012年5月1日"_s, u"2012年5月3日"_s, u"2011年5月3日"_s, u"61.00"_s, u"60.00"_s,
                                 comparisonBanner(), u"往月比较"_s, u"合计数据"_s})
        QVERIFY2(text.contains(whole), qPrintable(whole + u" missing in:\n"_s + text));
    // An ellipsis in the printed text would mean that a cell was too narrow and its content was
    // cut.
    QVERIFY2(!text.contains(u'…'), qPrintable(text));
}

#include "figures_report_test.moc"
SHOPDESK_TEST(FiguresReportTest)
