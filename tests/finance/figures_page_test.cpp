/*
 * Tests the business figures page, its yearly chart and the detail page of one day. Rows are put
 * into the fixture's database, a page is given a day and told to generate or fill itself, and the
 * widgets are compared with known results. Reviewing a day stores its figures as one record in 数据,
 * and those stored records feed the other columns of the list as well as the chart. The detail
 * page reads the single entries behind a day, and the figures page asks for it by signal.
 */
#include "figures_fixture.h"
#include "testregistry.h"
#include "uitestsupport.h"

#include "common/datetext.h"
#include "finance/ui/businessfigureschart.h"
#include "finance/ui/businessfiguresdetailpage.h"
#include "finance/ui/businessfigurespage.h"
#include "finance/ui/overallreportwindow.h"

#include <QCategoryAxis>
#include <QChart>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTest>
#include <QValueAxis>

#include <cmath>

using namespace shopdesk;
using namespace Qt::StringLiterals;

// Pages take their rights from the fixture's session, so a test that needs other rights changes
// the session before it builds the page.
class FiguresPageTest : public QObject {
    Q_OBJECT
private slots:
    void generateShowsTheDay();
    void reviewOnceFromThePage();
    void reviewNeedsItsPermission();
    void futureDayCannotBeReviewed();
    void chartShowsTheYearByMonth();
    void detailShowsDebtsAndRepayments();
    void detailFillsAtOnceWithNames();
};

void FiguresPageTest::generateShowsTheDay()
{
    test::FiguresFixture f;
    f.fillKnownDay();
    // One stored day with a value unlike the known figures, so its 999 can be recognised wherever
    // the list shows it.
    f.storedDay(u"2012年5月2日"_s, {u"999"_s});
    BusinessFiguresPage page(f.session);
    QSignalSpy dateChanged(&page, &BusinessFiguresPage::chosenDateChanged);
    test::child<QDateEdit>(&page, u"日期框_营业数据"_s)->setDate(test::FiguresFixture::knownDay());
    // One change of the date box must give one signal. This needs the page to open on another day,
    // since setting the same date changes nothing.
    QCOMPARE(dateChanged.size(), 1);
    QCOMPARE(page.chosenDate(), test::FiguresFixture::knownDay());
    test::child<QPushButton>(&page, u"按钮_生成日数据"_s)->click();
    QTableWidget *list = test::child<QTableWidget>(&page, u"超级列表框_营业数据"_s);
    const QStringList expected = test::FiguresFixture::knownFigures();
    // Column 0 holds the figures worked out for the chosen day, ten rows in a fixed order.
    for (int r = 0; r < 10; ++r) {
        QCOMPARE(list->item(r, 0)->text(), expected[r]);
        // The alignment value carries the vertical flag too, so the right-align bit is masked out
        // before comparing.
        QCOMPARE(list->item(r, 0)->textAlignment() & Qt::AlignRight, int(Qt::AlignRight));
    }
    QCOMPARE(list->verticalHeaderItem(5)->text(), u"日常收入："_s);
    QCOMPARE(test::child<QLabel>(&page, u"标签_本日合计"_s)->text(), u"今日收入：390 今日支出：70"_s);
    // The stored 999 appears in columns 1, 2 and 4. Column 3 has no stored day to draw on and
    // leaves this cell without text, yet its last row shows 0.
    QCOMPARE(list->item(0, 1)->text(), u"999"_s);
    QCOMPARE(list->item(0, 2)->text(), u"999"_s);
    QCOMPARE(list->item(0, 3)->text(), QString());
    QCOMPARE(list->item(9, 3)->text(), u"0"_s);
    QCOMPARE(list->item(0, 4)->text(), u"999"_s);
    QVERIFY(test::child<QPushButton>(&page, u"按钮_日审"_s)->isEnabled());
    page.resize(900, 620);
    test::saveShot(&page, u"figures_page"_s);
}

void FiguresPageTest::reviewOnceFromThePage()
{
    test::FiguresFixture f;
    f.fillKnownDay();
    BusinessFiguresPage page(f.session);
    page.setChosenDate(test::FiguresFixture::knownDay());
    page.generate();
    QPushButton *review = test::child<QPushButton>(&page, u"按钮_日审"_s);

    // Cancel on the warning stores nothing.
    f.messages.answers << false;
    review->click();
    QCOMPARE(f.messages.entries.size(), 1);
    QCOMPARE(f.messages.last().text, u"日审最好在下班时候，或者当天晚上23.59之前日审，您确定现在日审！"_s);
    QCOMPARE(f.messages.last().title, u"警告"_s);
    // The count of 数据 is the proof that nothing was stored, whatever the messages say.
    QCOMPARE(f.database.count(u"数据"_s), 0);

    review->click();
    SHOPDESK_VERIFY_MESSAGE(f.messages, u"日审成功！"_s, u"OK"_s, MsgIcon::Information);
    // The button goes off by itself after the review, with no new generate().
    QVERIFY(!review->isEnabled());
    QCOMPARE(f.database.count(u"数据"_s), 1);
    QTableWidget *list = test::child<QTableWidget>(&page, u"超级列表框_营业数据"_s);
    // The list has been refreshed too: the figure just stored already shows in column 1.
    QCOMPARE(list->item(0, 1)->text(), u"31.5"_s);

    // Another workstation's page still offers the review: it is refused.
    BusinessFiguresPage other(f.session);
    other.setChosenDate(test::FiguresFixture::knownDay());
    // Calls review() directly, without generate(), so the state of the button plays no part. The
    // refusal must come from looking up the stored day.
    other.review();
    SHOPDESK_VERIFY_MESSAGE(f.messages, u"今天已日审过，请勿再次日审！"_s, u"NO"_s, MsgIcon::Warning);
    QCOMPARE(f.database.count(u"数据"_s), 1);

    // Generating a reviewed day leaves the review off.
    other.generate();
    QVERIFY(!test::child<QPushButton>(&other, u"按钮_日审"_s)->isEnabled());
}

void FiguresPageTest::reviewNeedsItsPermission()
{
    test::FiguresFixture f;
    // The permission text opens the page but does not include the review. Both values are set
    // before the page is built.
    f.session.role = u"员工"_s;
    f.session.permissionText = u"营业数据|"_s;
    BusinessFiguresPage page(f.session);
    page.generate();
    // Called past the button on purpose: the method has to check the right itself.
    page.review();
    QCOMPARE(f.database.count(u"数据"_s), 0);
    QVERIFY(!f.messages.entries.isEmpty());
    // The last message is not a question, so the refusal comes instead of the warning that asks
    // for confirmation.
    QVERIFY(!f.messages.last().question);
}

void FiguresPageTest::futureDayCannotBeReviewed()
{
    test::FiguresFixture f;
    BusinessFiguresPage page(f.session);
    // Tomorrow is taken from Clock, the same source as today, so the test holds on whatever date
    // it runs.
    page.setChosenDate(Clock::today().addDays(1));
    page.generate();
    QVERIFY(!test::child<QPushButton>(&page, u"按钮_日审"_s)->isEnabled());
    page.setChosenDate(Clock::today());
    // The button follows the day last generated: back on today, the same page offers the review
    // again.
    page.generate();
    QVERIFY(test::child<QPushButton>(&page, u"按钮_日审"_s)->isEnabled());
}

void FiguresPageTest::chartShowsTheYearByMonth()
{
    test::FiguresFixture f;
    const QStringList rest{u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s};
    // Position decides what a figure means. Income adds the second, fifth and sixth values;
    // spending adds the first and seventh, which makes 1000 + 400 = 1400 for January.
    f.storedDay(u"2012年1月5日"_s, QStringList{u"1000"_s, u"2500.5"_s, u"0"_s, u"0"_s, u"1200"_s, u"300"_s, u"400"_s, u"150"_s, u"80"_s});
    f.storedDay(u"2012年3月5日"_s, QStringList{u"3000"_s, u"1800"_s, u"0"_s, u"0"_s, u"2500"_s, u"0"_s, u"700"_s, u"600"_s, u"900"_s});
    f.storedDay(u"2012年5月5日"_s, QStringList{u"500"_s, u"4100"_s, u"0"_s, u"0"_s, u"900"_s, u"120"_s, u"300"_s, u"0"_s, u"1300"_s});
    f.storedDay(u"2012年9月5日"_s, QStringList{u"2000"_s, u"3333.3"_s, u"0"_s, u"0"_s, u"800"_s, u"0"_s, u"200"_s, u"333"_s, u"0"_s});
    // Falls outside the year on the chart. Its 90000 would dwarf the other values if September
    // were matched without the year.
    f.storedDay(u"2011年9月5日"_s, QStringList{u"90000"_s, u"90000"_s});
    BusinessFiguresPage page(f.session);
    page.generate();
    BusinessFiguresChart *chart = test::child<BusinessFiguresChart>(&page, u"曲线图控件_营业数据"_s);
    // No date was chosen, so the year comes from the day the page opens on.
    QCOMPARE(chart->year(), 2012);
    QCOMPARE(chart->chart()->title(), u"综合营业数据曲线图"_s);
    const QList<QAbstractSeries *> series = chart->chart()->series();
    QCOMPARE(series.size(), 4);
    QStringList names;
    for (QAbstractSeries *s : series)
        names << s->name();
    // The order of the series matters below, where they are picked by index and cast to line
    // series.
    QCOMPARE(names, (QStringList{u"收入"_s, u"支出"_s, u"欠款"_s, u"回款"_s}));
    auto *income = static_cast<QLineSeries *>(series[0]);
    // The line has a point for each month, and a month with no stored day, such as February, is
    // drawn at 0 rather than left out.
    QCOMPARE(income->count(), 12);
    QCOMPARE(income->at(0).y(), 4000.0); // 2500.5 + 1200 + 300, fraction dropped
    QCOMPARE(income->at(1).y(), 0.0);
    // March, index 2: 3000 + 700.
    QCOMPARE(static_cast<QLineSeries *>(series[1])->at(2).y(), 3700.0);

    // value(0) gives null when there is no horizontal axis, so the check below fails cleanly
    // instead of reading past the list.
    auto *months = qobject_cast<QCategoryAxis *>(chart->chart()->axes(Qt::Horizontal).value(0));
    QVERIFY(months);
    QCOMPARE(months->categoriesLabels().size(), 12);
    QCOMPARE(months->categoriesLabels().first(), u"一月"_s);
    QCOMPARE(months->titleText(), u"月份"_s);
    // Whole-number labels: every tick of the value axis is a whole number.
    QValueAxis *values = chart->valueAxis();
    QCOMPARE(values->labelFormat(), u"%.0f"_s);
    // The ticks include both ends, so there is one interval fewer than ticks: a range of 0 to 6000
    // with 7 ticks would step by 1000.
    const double step = (values->max() - values->min()) / (values->tickCount() - 1);
    QCOMPARE(step, std::round(step));
    // A whole minimum and a whole step together make the ticks whole. The label format alone would
    // hide a fraction by rounding it.
    QCOMPARE(values->min(), std::round(values->min()));
    // The highest income is May's, 4100 + 900 + 120 = 5120, so the axis has to reach well past
    // 4500.
    QVERIFY(values->max() >= 4500);

    page.resize(900, 620);
    page.show();
    // The chart is grabbed as an image, which needs the window shown and laid out first.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QImage shot = chart->grab().toImage();
    QVERIFY(shot.width() > 400);
    QVERIFY(shot.save(f.database.runDirectory() + u"/chart.png"_s));
    // The copy for viewing is written only when the variable names a folder; the test does not
    // depend on it.
    if (qEnvironmentVariableIsSet("SHOPDESK_SCREENSHOTS"))
        shot.save(qEnvironmentVariable("SHOPDESK_SCREENSHOTS") + u"/figures_chart.png"_s);
}

void FiguresPageTest::detailShowsDebtsAndRepayments()
{
    test::FiguresFixture f;
    f.insert(u"员工"_s, {{u"编号"_s, u"YG1"_s}, {u"姓名"_s, u"王建华"_s}});
    f.insert(u"员工"_s, {{u"编号"_s, u"YG2"_s}, {u"姓名"_s, u"李娜"_s}});
    const QDate d = test::FiguresFixture::knownDay();
    // Of these five entries two belong in the detail: the 50 of 李娜 and the repayment of 40. The 70
    // is another operator's, and the 80 and the 11 fall on the days around.
    f.debtLine(d, u"50"_s, u"李娜"_s);
    f.debtLine(d, u"70"_s, u"王建华"_s);
    f.debtLine(d.addDays(1), u"80"_s, u"李娜"_s);
    f.repayment(d, u"40"_s);
    f.repayment(d.addDays(-1), u"11"_s);

    BusinessFiguresDetailPage detail(f.session);
    detail.setDay(d);
    detail.activatePage();
    QComboBox *operators = test::child<QComboBox>(&detail, u"组合框_明细操作员"_s);
    QStringList names;
    for (int i = 0; i < operators->count(); ++i)
        names << operators->itemText(i);
    // Names and not codes, with admin first. The two employees do not follow their order of
    // insertion.
    QCOMPARE(names, (QStringList{u"admin"_s, u"李娜"_s, u"王建华"_s}));
    operators->setCurrentIndex(1);
    test::child<QPushButton>(&detail, u"按钮1"_s)->click();
    // The pointer is kept for the rest of the test, so the page has to refill this model and must
    // not replace it.
    QStandardItemModel *m = detail.model();
    QCOMPARE(m->columnCount(), 7);
    // A heading row and one debt, an empty row between, then a heading row and one repayment.
    QCOMPARE(m->rowCount(), 5);
    QCOMPARE(m->item(0, 0)->text(), u"单据"_s);
    QVERIFY(m->item(0, 0)->font().bold());
    QCOMPARE(m->item(1, 4)->text(), u"50"_s);
    QCOMPARE(m->item(1, 6)->text(), u"赊账"_s);
    QCOMPARE(m->item(2, 0)->text(), QString());
    QCOMPARE(m->item(3, 2)->text(), u"付款方式"_s);
    QCOMPARE(m->item(4, 3)->text(), u"40"_s);
    QCOMPARE(m->item(4, 4)->text(), u"还款"_s);
    detail.resize(800, 400);
    test::saveShot(&detail, u"figures_detail"_s);

    // The day's sales, stock-ins and finished service orders of every operator.
    f.sale(d, u"结单"_s, u"200"_s);
    f.sale(d.addDays(1), u"结单"_s, u"300"_s);
    f.stockIn(d, u"3"_s, u"10.5"_s);
    QListWidget *kinds = test::child<QListWidget>(&detail, u"列表框_明细列表"_s);
    kinds->setCurrentRow(1);
    // The heading and the sale of 200; the 300 belongs to the next day.
    QCOMPARE(m->rowCount(), 2);
    QCOMPARE(m->item(0, 4)->text(), u"金额"_s);
    QCOMPARE(m->item(1, 3)->text(), u"结单"_s);
    QCOMPARE(m->item(1, 4)->text(), u"200"_s);
    kinds->setCurrentRow(2);
    QCOMPARE(m->rowCount(), 2);
    QCOMPARE(m->item(1, 3)->text(), u"3"_s);
    QCOMPARE(m->item(1, 4)->text(), u"10.5"_s);
    kinds->setCurrentRow(3);
    QCOMPARE(m->rowCount(), 2);
    // A kind without entries keeps its heading and says so in the row below, so the list is never
    // blank.
    QCOMPARE(m->item(1, 0)->text(), u"当天没有记录"_s);

    // The business-data page asks for the detail of its day.
    BusinessFiguresPage page(f.session);
    page.setChosenDate(d);
    QSignalSpy asked(&page, &BusinessFiguresPage::detailRequested);
    test::child<QPushButton>(&page, u"按钮_日审明细表"_s)->click();
    QCOMPARE(asked.size(), 1);
    // The first argument of the first signal is the day to show.
    QCOMPARE(asked.first().first().toDate(), d);
}

// Coming to the page shows the chosen operator's detail at once, and every
// list names customers and staff instead of showing their codes.
void FiguresPageTest::detailFillsAtOnceWithNames()
{
    test::FiguresFixture f;
    f.insert(u"员工"_s, {{u"编号"_s, u"YG1"_s}, {u"姓名"_s, u"王建华"_s}});
    f.insert(u"客户"_s, {{u"编号"_s, u"KH2027141"_s}, {u"姓名"_s, u"张三丰"_s}});
    const QDate d = test::FiguresFixture::knownDay();
    // The entry stores the customer as a code and admin as the operator. Opening the page has to
    // turn the code into 张三丰.
    f.insert(u"欠款详细"_s, {{u"单据"_s, u"QK1"_s}, {u"账号"_s, u"ZH1"_s}, {u"客户"_s, u"KH2027141"_s},
                             {u"经手人"_s, u"admin"_s}, {u"合计"_s, u"30"_s}, {u"日期"_s, dateText(d)}});
    // This sale belongs to YG1, while the page will have admin chosen; it is listed all the same,
    // because sales are not narrowed by operator.
    f.insert(u"销售"_s, {{u"单据"_s, u"XS1"_s}, {u"结单时间"_s, dateText(d)}, {u"客户"_s, u"KH2027141"_s},
                         {u"经手人"_s, u"YG1"_s}, {u"工单"_s, u"结单"_s}, {u"金额"_s, u"200"_s}});
    // A walk-in customer's name stands as typed.
    f.insert(u"销售"_s, {{u"单据"_s, u"XS2"_s}, {u"结单时间"_s, dateText(d)}, {u"客户"_s, u"路人"_s},
                         {u"工单"_s, u"结单"_s}, {u"金额"_s, u"5"_s}});

    BusinessFiguresDetailPage detail(f.session);
    detail.setDay(d);
    detail.activatePage();
    QStandardItemModel *m = detail.model();
    // Nothing was chosen or clicked: admin is selected at the start, and the debt entry of admin
    // is already listed.
    QCOMPARE(test::child<QComboBox>(&detail, u"组合框_明细操作员"_s)->currentText(), u"admin"_s);
    QVERIFY(m->rowCount() > 1);
    QCOMPARE(m->item(1, 0)->text(), u"QK1"_s);
    QCOMPARE(m->item(1, 2)->text(), u"张三丰"_s);

    test::child<QListWidget>(&detail, u"列表框_明细列表"_s)->setCurrentRow(1);
    QCOMPARE(m->rowCount(), 3);
    QStringList customers;
    QStringList staff;
    // Starts at 1 to pass over the heading row.
    for (int r = 1; r < m->rowCount(); ++r) {
        customers << m->item(r, 1)->text();
        staff << m->item(r, 2)->text();
    }
    // The order of the rows is not part of this check, so the names are sorted first; 张 comes
    // before 路 by character code.
    customers.sort();
    QCOMPARE(customers, (QStringList{u"张三丰"_s, u"路人"_s}));
    // The second sale has no operator, so the column is searched for the name and not compared as
    // a whole.
    QVERIFY(staff.contains(u"王建华"_s));
    detail.resize(800, 400);
    test::saveShot(&detail, u"figures_detail_names"_s);
}

#include "figures_page_test.moc"
SHOPDESK_TEST(FiguresPageTest)
