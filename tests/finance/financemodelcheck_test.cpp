/*
 * Runs the models behind two finance grids through a series of changes while a model checker
 * watches them. Each step given to runModelSteps has a name, an action on the widgets and the
 * number of rows expected afterwards. The steps return to an earlier state at the end, so that
 * refilling a model after it has shrunk is covered too. A MessageRecorder made before the page or
 * window must still be empty when the steps are done.
 */
#include "figures_fixture.h"
#include "modelcheck.h"
#include "testregistry.h"

#include "common/messages.h"
#include "finance/ui/businessfiguresdetailpage.h"
#include "finance/ui/overallreportwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
using test::child;

// A reviewed day whose only figure is the stock-in total.
QStringList stockInOnly(const QString &amount)
{
    QStringList figures(10, u"0"_s);
    figures[0] = amount;
    return figures;
}
} // namespace

// Qt's model checker over the finance grids: the day's detail of the
// business figures and the overall report, shown, switched and shown again.
class FinanceModelCheckTest : public QObject {
    Q_OBJECT
private slots:
    void dayDetail();
    void overallReport();
};

// One employee, two debts, one repayment, one sale and one stock-in all fall on the same day,
// while no service order is stored. The fourth kind in the list therefore has nothing to show.
void FinanceModelCheckTest::dayDetail()
{
    test::FiguresFixture f;
    f.insert(u"员工"_s, {{u"编号"_s, u"YG1"_s}, {u"姓名"_s, u"李娜"_s}});
    const QDate d = test::FiguresFixture::knownDay();
    f.debtLine(d, u"50"_s, u"李娜"_s);
    f.debtLine(d, u"60"_s, u"李娜"_s);
    f.repayment(d, u"40"_s);
    f.sale(d, u"结单"_s, u"200"_s);
    f.stockIn(d, u"3"_s, u"10.5"_s);
    MessageRecorder rec;
    BusinessFiguresDetailPage page(f.session);
    page.show();
    QListWidget *kinds = child<QListWidget>(&page, u"列表框_明细列表"_s);
    test::runModelSteps(*page.model(),
                        {{u"an operator's day"_s,
                          [&] {
                              page.setDay(d);
                              page.activatePage();
                              QComboBox *operators = child<QComboBox>(&page, u"组合框_明细操作员"_s);
                              // findText gives -1 for a name that is not in the box, and that
                              // index would clear the choice instead of making one.
                              operators->setCurrentIndex(operators->findText(u"李娜"_s));
                              child<QPushButton>(&page, u"按钮1"_s)->click();
                          },
                          6},
                         {u"the day's sales"_s, [&] { kinds->setCurrentRow(1); }, 2},
                         {u"the day's stock-ins"_s, [&] { kinds->setCurrentRow(2); }, 2},
                         {u"a day without service orders"_s,
                          [&] {
                              kinds->setCurrentRow(3);
                              // Even an empty kind has a row 1, which carries the notice, hence 2
                              // rows and not 0. A failed QCOMPARE leaves only this lambda, not the
                              // whole test.
                              QCOMPARE(page.model()->item(1, 0)->text(), u"当天没有记录"_s);
                          },
                          2},
                         {u"the operator's day again"_s, [&] { kinds->setCurrentRow(0); }, 6}});
    QVERIFY(rec.entries.isEmpty());
}

void FinanceModelCheckTest::overallReport()
{
    test::FiguresFixture f;
    f.storedDay(u"2012年5月1日"_s, stockInOnly(u"10.5"_s));
    f.storedDay(u"2012年5月2日"_s, stockInOnly(u"20.5"_s));
    f.storedDay(u"2012年5月3日"_s, stockInOnly(u"30"_s));
    f.storedDay(u"2011年5月3日"_s, stockInOnly(u"1"_s));
    MessageRecorder rec;
    OverallReportWindow w(f.session);
    w.show();
    QCheckBox *comparison = child<QCheckBox>(&w, u"选择框_晚年比较"_s);
    // Sets all three inputs on every call, so no step depends on the one before. Period 0 is the
    // day and 1 the month; 9 May has no figures, so the day gives 0 rows, while the month gives 3
    // days plus 2 summary rows, or plus 4 with a comparison.
    const auto show = [&](int period, bool compared) {
        child<QDateEdit>(&w, u"日期框1"_s)->setDate(QDate(2012, 5, 9));
        child<QComboBox>(&w, u"组合框1"_s)->setCurrentIndex(period);
        comparison->setChecked(compared);
        child<QPushButton>(&w, u"按钮1"_s)->click();
    };
    test::runModelSteps(*w.model(), {{u"a month beside the year before"_s, [&] { show(1, true); }, 7},
                                     {u"the month alone"_s, [&] { show(1, false); }, 5},
                                     {u"a day without figures"_s, [&] { show(0, false); }, 0},
                                     {u"the month beside the year before again"_s, [&] { show(1, true); }, 7}});
    QVERIFY(rec.entries.isEmpty());
}

SHOPDESK_TEST(FinanceModelCheckTest)
#include "financemodelcheck_test.moc"
