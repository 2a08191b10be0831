/*
 * Runs Qt's model checker while the real windows change their lists, so that a wrong insert,
 * remove or reset signal fails the test at the step that sent it. Most tests hand a model and a
 * list of steps to runModelSteps; each step has a name, an action on the window and the row count
 * expected after it. Steps build on each other, so the counts hold only in the order written. The
 * device history takes its data once and is checked as it stands.
 */
#include "modelcheck.h"
#include "servicefixture.h"
#include "testregistry.h"

#include "common/messages.h"
#include "sales/ui/itempicker.h"
#include "service/devicehistory.h"
#include "service/ui/devicehistorywindow.h"
#include "service/ui/materialcostwindow.h"
#include "service/ui/servicepage.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeView>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
using test::child;

// In this mode the checker reports a broken model rule as a failure of the running test, where its
// other modes would warn or abort.
constexpr QAbstractItemModelTester::FailureReportingMode failTheTest =
    QAbstractItemModelTester::FailureReportingMode::QtTest;

// Orders YW1 … YWn of 张三 by 李四, due long ago, each with one cost line;
// every third closed.
void addOrders(test::ServiceFixture &f, int n)
{
    f.addCustomer(u"张三"_s, u"KH1"_s, u"ZS"_s);
    f.addEmployee(u"李四"_s, u"YG1"_s);
    // All the inserts share one write transaction, so the 240 orders and 240 cost lines of the
    // largest test are committed once and not row by row.
    Transaction tx(f.db(), Tx::Write);
    for (int i = 1; i <= n; ++i) {
        const QString number = u"YW%1"_s.arg(i);
        // The multiples of 3 are closed: of 30 orders 10 are closed and 20 open, of 240 orders 80
        // are closed and 160 open. The row counts expected in the tests rest on this.
        f.addOrder(number, {{u"工单"_s, i % 3 == 0 ? u"结单"_s : u"待修"_s},
                            {u"客户"_s, u"KH1"_s},
                            {u"工作员"_s, u"YG1"_s},
                            {u"受理"_s, u"2012年4月1日"_s},
                            {u"预计"_s, u"2012年4月20日"_s},
                            {u"合计"_s, u"12.5"_s}});
        f.addCost(number, u"电容"_s, u"5"_s);
    }
    QVERIFY(tx.commit());
}

void selectRow(ServicePage &page, int row)
{
    // The index names column 0 only; the Rows flag widens the selection to the whole row, and
    // ClearAndSelect drops the row chosen before.
    page.grid()->selectionModel()->select(page.orderModel()->index(row, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void typeLine(MaterialCostWindow &w, const QString &name, const QString &quantity, const QString &price)
{
    child<QLineEdit>(&w, u"编辑框_名称"_s)->setText(name);
    // The model is the same for each typed line, so two calls with equal arguments describe the
    // same goods and can be merged by the window.
    child<QLineEdit>(&w, u"编辑框_型号"_s)->setText(u"M"_s);
    child<QLineEdit>(&w, u"编辑框_数量"_s)->setText(quantity);
    child<QLineEdit>(&w, u"编辑框_单价"_s)->setText(price);
    child<QPushButton>(&w, u"按钮_插入"_s)->click();
}
} // namespace

// Qt's model checker over the service page's lists (the grid in slices, an
// order's costs, the overdue alerts) and the material-cost and device-history
// windows' lists.
class ServiceModelCheckTest : public QObject {
    Q_OBJECT
private slots:
    void servicePageLists();
    void overdueList();
    void materialCostLines();
    void deviceHistory_data();
    void deviceHistory();
};

void ServiceModelCheckTest::servicePageLists()
{
    test::ServiceFixture f;
    const int orders = 240; // 160 open ones: more than the first slice
    addOrders(f, orders);
    MessageRecorder rec;
    ServicePage page(f.session);
    page.show();
    // The cost list has its own checker for the length of the test, because runModelSteps is given
    // the order list only. It is declared after the page and so goes away before the model it
    // watches.
    const QAbstractItemModelTester costsTester(page.costModel(), failTheTest);
    test::runModelSteps(*page.orderModel(),
                        {{u"the page opens"_s, [&] { page.openPage(); }, 160},
                         {u"an order chosen"_s,
                          [&] {
                              selectRow(page, 0);
                              // Choosing an order fills the cost list; addOrders gave each order
                              // one line.
                              QCOMPARE(page.costModel()->rowCount(), 1);
                          },
                          160},
                         {u"every order"_s, [&] { page.listAll(); }, 160},
                         {u"an order deleted"_s,
                          [&] {
                              selectRow(page, 1);
                              // The answer has to be waiting before the action is triggered, since
                              // the delete question is asked and answered within trigger().
                              rec.answers << true;
                              child<QAction>(&page, u"动作_删除"_s)->trigger();
                          },
                          159},
                         {u"a search that finds nothing"_s,
                          [&] {
                              // The search field is set before the text and the search. No order
                              // is called 无此单, so the list must empty without breaking a model
                              // rule; the page then opens on the full list again, one short after
                              // the delete.
                              child<QComboBox>(&page, u"组合框_业务查找"_s)->setCurrentText(u"业务编号"_s);
                              child<QLineEdit>(&page, u"编辑框_业务查找条件"_s)->setText(u"无此单"_s);
                              page.search();
                          },
                          0},
                         {u"the page opens again"_s, [&] { page.openPage(); }, 159}});
}

void ServiceModelCheckTest::overdueList()
{
    test::ServiceFixture f;
    addOrders(f, 30);
    ServicePage page(f.session);
    page.openPage();
    // The orders were expected on 20 April and today is 1 May, which makes 11 days or 264 hours.
    // That passes thresholds of 72 and 24 but not 100000, so the list goes from 20 rows to none
    // and back.
    test::runModelSteps(*page.overdueModel(),
                        {{u"the tab shown"_s, [&] { page.detailTabs()->setCurrentIndex(ServicePage::OverdueTab); }, 20},
                         {u"a threshold none passes"_s,
                          [&] {
                              // The new threshold is only written to the settings; listOverdue has
                              // to read it again for the row count to change.
                              f.session.settings.write(u"业务管理"_s, u"业务超时提醒"_s, u"100000"_s);
                              page.listOverdue();
                          },
                          0},
                         {u"the usual threshold again"_s,
                          [&] {
                              f.session.settings.write(u"业务管理"_s, u"业务超时提醒"_s, u"24"_s);
                              page.listOverdue();
                          },
                          20}});
}

void ServiceModelCheckTest::materialCostLines()
{
    test::ServiceFixture f;
    addOrders(f, 1);
    // The picker finds this row by its name. There are 10 pieces in stock and the step takes one.
    f.insert(u"库存"_s, {{u"单据"_s, u"SP1"_s}, {u"名称"_s, u"屏幕"_s}, {u"首拼"_s, u"PM"_s}, {u"型号"_s, u"L-19"_s},
                         {u"数量"_s, u"10"_s}, {u"出价"_s, u"120"_s}, {u"批价"_s, u"120"_s}, {u"进价"_s, u"100"_s}});
    MessageRecorder rec;
    // addOrders made a single order, so the first ID found is the right one.
    MaterialCostWindow w(f.session, f.db().scalar(u"select ID from 业务"_s).toLongLong());
    w.show();
    const auto selectLine = [&](int row) {
        child<QTreeView>(&w, u"超级列表框_显示"_s)
            ->selectionModel()
            ->select(w.lineModel()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    const auto deleteLine = [&](int row) {
        // The delete button works on the selected line, so the row is selected first. Row 0 is the
        // top of the list at the time of the call.
        selectLine(row);
        child<QPushButton>(&w, u"按钮_删除"_s)->click();
    };
    // The first typed line makes the count 1, although addOrders already stored a cost for this
    // order, so that one is not in the list. The repeat raises the quantity to 2 and adds no row.
    test::runModelSteps(*w.lineModel(),
                        {{u"a typed line"_s, [&] { typeLine(w, u"人工"_s, u"1"_s, u"30"_s); }, 1},
                         {u"the same again, merged"_s, [&] { typeLine(w, u"人工"_s, u"1"_s, u"30"_s); }, 1},
                         {u"goods from stock"_s,
                          [&] {
                              child<QPushButton>(&w, u"按钮_选择"_s)->click();
                              // The picker stays open after the click returns, which lets the test
                              // go on and work in it.
                              ItemPicker *p = w.picker();
                              QVERIFY(p);
                              child<QComboBox>(p, u"组合框1"_s)->setCurrentText(u"名称"_s);
                              child<QLineEdit>(p, u"编辑框_查询"_s)->setText(u"屏幕"_s);
                              p->search();
                              // Exactly one match makes row 0 below certain to be the screen.
                              QCOMPARE(p->goods()->rowCount(), 1);
                              p->goodsList()->selectionModel()->select(
                                  p->goods()->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                              child<QLineEdit>(p, u"编辑框_数量"_s)->setText(u"1"_s);
                              child<QPushButton>(p, u"按钮_插入"_s)->click();
                          },
                          2},
                         {u"a line deleted"_s, [&] { deleteLine(0); }, 1},
                         {u"one piece of two deleted"_s,
                          [&] {
                              // The goods line stood at the top and went in the step before, so
                              // row 0 is now the merged 人工 line with quantity 2. Deleting from it
                              // asks how much; the choice queued here takes one piece, so the row
                              // stays with quantity 1.
                              rec.chosen << 1; // 删除一件
                              deleteLine(0);
                              QCOMPARE(w.lineModel()->index(0, MaterialCostWindow::QuantityColumn).data().toString(),
                                       u"1"_s);
                          },
                          1},
                         {u"the last line deleted"_s, [&] { deleteLine(0); }, 0},
                         {u"typed again"_s, [&] { typeLine(w, u"上门"_s, u"1"_s, u"20"_s); }, 1}});
}

void ServiceModelCheckTest::deviceHistory_data()
{
    QTest::addColumn<int>("repairs");
    QTest::addColumn<int>("sales");
    // Empty lists are worth a run of their own: the checker then sees models with columns but no
    // rows.
    QTest::newRow("no history") << 0 << 0;
    QTest::newRow("repairs and sales") << 3 << 2;
}

void ServiceModelCheckTest::deviceHistory()
{
    QFETCH(int, repairs);
    QFETCH(int, sales);
    DeviceHistory history;
    // Days start at 1, hence i + 1. The first repair has no amount and the others have 12.5, so
    // both the empty and the filled amount cell are shown.
    for (int i = 0; i < repairs; ++i)
        history.repairs.append({u"YW%1"_s.arg(i), u"2012年4月%1日"_s.arg(i + 1), QString(), u"结单"_s, u"不开机"_s,
                                u"换电容"_s, i == 0 ? std::nullopt : std::optional(test::money(u"12.5"_s))});
    for (int i = 0; i < sales; ++i)
        history.sales.append({u"XS%1"_s.arg(i), u"2012-04-0%1"_s.arg(i + 1), u"电视机"_s, u"X1"_s});
    // The window shows the history it is made with: the checker looks at
    // both lists as the window shows them.
    DeviceHistoryWindow w(u"SN12345"_s, history);
    w.show();
    // The checker goes through the model as soon as it is made, so a list that never changes
    // afterwards is still checked in full.
    const QAbstractItemModelTester repairsTester(w.repairs(), failTheTest);
    const QAbstractItemModelTester salesTester(w.sales(), failTheTest);
    QCOMPARE(w.repairs()->rowCount(), repairs);
    QCOMPARE(w.sales()->rowCount(), sales);
    // One column for each value of an entry, 7 for a repair and 4 for a sale, also when there are
    // no entries.
    QCOMPARE(w.repairs()->columnCount(), 7);
    QCOMPARE(w.sales()->columnCount(), 4);
}

SHOPDESK_TEST(ServiceModelCheckTest)
#include "servicemodelcheck_test.moc"
