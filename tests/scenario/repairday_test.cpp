// A repair on a fresh install, across the windows that meet in it: the order
// taken in, a part picked from stock and a fee typed by hand, the part taken
// off again at settlement, the follow-up, and the technician's performance.
// Only the goods, the customer and the technician are put in by the test.
#include "../service/servicefixture.h"
#include "testregistry.h"
#include "windowdriver.h"
#include "uitestsupport.h"

#include "common/messages.h"
#include "db/recordtablemodel.h"
#include "people/ui/employeepage.h"
#include "sales/pickerrules.h"
#include "sales/ui/itempicker.h"
#include "service/servicelist.h"
#include "service/ui/followupwindow.h"
#include "service/ui/materialcostwindow.h"
#include "service/ui/serviceorderwindow.h"
#include "service/ui/servicepage.h"
#include "service/ui/servicesettlementwindow.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeView>

using namespace shopdesk;
using namespace Qt::StringLiterals;
using test::child;
using test::choose;
using test::click;
using test::trigger;


// One long story in a single test: each step works on what the step before left in the database
// and on the page, so the steps cannot be reordered or run alone.
class RepairDayTest : public QObject {
    Q_OBJECT
private slots:
    // The picker's memory outlives its window. Without the reset, the next test's picker would
    // start from the choices made in this one.
    void cleanup() { pickerMemory() = PickerMemory(); }
    void repairFromFreshInstall();
};

void RepairDayTest::repairFromFreshInstall()
{
    test::ServiceFixture f;
    MessageRecorder rec;
    // The figures used below: 5 boards in stock, sold at 100 each, bought at 60.
    f.insert(u"库存"_s, {{u"单据"_s, u"LK1"_s}, {u"名称"_s, u"主板"_s}, {u"首拼"_s, u"ZB"_s}, {u"型号"_s, u"M1"_s},
                         {u"数量"_s, u"5"_s}, {u"出价"_s, u"100"_s}, {u"批价"_s, u"100"_s}, {u"进价"_s, u"60"_s}});
    // Reads the table anew at each call, so the same check serves before and after a booking. Rows
    // come back as "column=value" texts.
    const auto stock = [&f] { return test::labelledRows(f.db(), u"库存"_s, {u"数量"_s}); };
    f.addCustomer(u"张三"_s, u"KH1"_s, u"ZS"_s);
    f.addEmployee(u"李四"_s, u"YG1"_s);

    // 1. The order, taken in from the service page.
    ServicePage page(f.session);
    page.openPage();
    trigger(&page, u"增加"_s);
    ServiceOrderWindow *order = page.orderWindow();
    QVERIFY(order);
    // The customer was added with the initials ZS, so the letter typed here still fits the one
    // picked next.
    child<QLineEdit>(order, u"编辑框_业务首拼"_s)->setText(u"Z"_s);
    QVERIFY(choose(order, u"组合框_客户"_s, u"张三"_s));
    QVERIFY(choose(order, u"组合框_工作人员"_s, u"李四"_s));
    QVERIFY(choose(order, u"组合框_工单状态"_s, u"在修"_s));
    child<QLineEdit>(order, u"编辑框_故障"_s)->setText(u"不开机"_s);
    auto *brand = child<QComboBox>(order, u"组合框_品牌"_s);
    QVERIFY(brand->count() > 0); // the brands a first start writes
    const QString brandName = brand->itemText(0);
    QVERIFY(choose(order, u"组合框_品牌"_s, brandName));
    child<QLineEdit>(order, u"编辑框_型号"_s)->setText(u"T-1000"_s);
    click(order, u"按钮_新增业务"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"添加成功"_s, u"OK"_s, MsgIcon::None);
    // The program gives the number, so it is read from the window while that is open; the later
    // steps recognise the order by it.
    const QString number = child<QLineEdit>(order, u"编辑框_业务编号"_s)->text();
    order->close();
    // The names picked in the window are stored as numbers: KH1 for the customer, YG1 for the
    // technician.
    QCOMPARE(test::labelledRows(f.db(), u"业务"_s, {u"编号"_s, u"客户"_s, u"工作员"_s, u"故障"_s, u"工单"_s}),
             (QList<QStringList>{{u"编号="_s + number, u"客户=KH1"_s, u"工作员=YG1"_s, u"故障=不开机"_s,
                                  u"工单=在修"_s}}));
    // The commands that follow act on the page's selected order, and the test never selects one
    // itself. The new order must therefore be the selected one.
    QCOMPARE(page.orderModel()->text(page.selectedRow(), ServiceNumber), number);

    // 2. Material costs: a board from stock and a fee typed by hand.
    trigger(&page, u"费用"_s);
    auto *costs = page.findChild<MaterialCostWindow *>();
    QVERIFY(costs);
    click(costs, u"按钮_选择"_s);
    ItemPicker *picker = costs->picker();
    QVERIFY(picker);
    child<QComboBox>(picker, u"组合框1"_s)->setCurrentText(u"名称"_s);
    child<QLineEdit>(picker, u"编辑框_查询"_s)->setText(u"主板"_s);
    // The search is run directly, so the goods are listed before the row count is checked.
    picker->search();
    QCOMPARE(picker->goods()->rowCount(), 1);
    picker->goodsList()->selectionModel()->select(picker->goods()->index(0, 0),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    child<QLineEdit>(picker, u"编辑框_数量"_s)->setText(u"2"_s);
    click(picker, u"按钮_插入"_s);
    // The fee is typed straight into the cost window without the picker, so its stored line has an
    // empty 单据 and touches no stock.
    child<QLineEdit>(costs, u"编辑框_名称"_s)->setText(u"上门费"_s);
    child<QLineEdit>(costs, u"编辑框_数量"_s)->setText(u"1"_s);
    child<QLineEdit>(costs, u"编辑框_单价"_s)->setText(u"30"_s);
    click(costs, u"按钮_插入"_s);
    // Cleared so that what is recorded from here on comes from the save alone.
    rec.clear();
    click(costs, u"按钮_保存"_s);
    // A good save shows no message; if one appears, its text becomes the failure text.
    QVERIFY2(rec.entries.isEmpty(), qPrintable(rec.texts().join(u'|')));
    // 5 boards less the 2 picked.
    QCOMPARE(stock(), (QList<QStringList>{{u"数量=3"_s}}));
    // The fee is listed first although it was entered second: the expected rows follow the order
    // in which labelledRows() returns them. The board's total is 2 x 100 = 200.
    QCOMPARE(test::labelledRows(f.db(), u"业务费用"_s, {u"业务编号"_s, u"单据"_s, u"名称"_s, u"数量"_s, u"单价"_s, u"合计"_s}),
             (QList<QStringList>{
                 {u"业务编号="_s + number, u"单据="_s, u"名称=上门费"_s, u"数量=1"_s, u"单价=30"_s, u"合计=30"_s},
                 {u"业务编号="_s + number, u"单据=LK1"_s, u"名称=主板"_s, u"数量=2"_s, u"单价=100"_s, u"合计=200"_s}}));

    // 3. Settlement: the customer keeps the old board; the fee is paid.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Carrying out the deferred deletions just before this can destroy windows used earlier, so
    // costs and picker must not be touched from here on.
    trigger(&page, u"结单"_s);
    auto *settle = page.findChild<ServiceSettlementWindow *>();
    QVERIFY(settle);
    // The order of the lines is not taken for granted. There are two, so if the name in column 1
    // of row 0 is not the board, the board is in row 1.
    const int boardRow = settle->linesModel()->index(0, 1).data().toString() == u"主板"_s ? 0 : 1;
    settle->lineList()->selectionModel()->select(settle->linesModel()->index(boardRow, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The deletion asks first; the answer has to be in place before the click.
    rec.answers = {true};
    click(settle, u"按钮_删除"_s);
    // The 2 boards return to stock with the deletion itself (3 + 2 = 5), before the order is
    // settled.
    QCOMPARE(stock(), (QList<QStringList>{{u"数量=5"_s}}));
    // 230 less the board's 200 leaves the fee.
    QCOMPARE(child<QLabel>(settle, u"标签_合计"_s)->text(), u"30"_s);
    // Typed by hand and not derived from the total; step 5 expects the same 12 in the technician's
    // total.
    child<QLineEdit>(settle, u"编辑框_业绩"_s)->setText(u"12"_s);
    child<QDateEdit>(settle, u"日期框_结单时间"_s)->setDate(QDate(2012, 5, 1));
    rec.clear();
    click(settle, u"按钮_结单"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"结单成功！"_s, u"OK"_s, MsgIcon::None);
    // Settling closes the order and writes date, total and performance into its row. The date is
    // stored as text without leading zeros.
    QCOMPARE(test::labelledRows(f.db(), u"业务"_s, {u"工单"_s, u"完成"_s, u"合计"_s, u"业绩"_s}),
             (QList<QStringList>{{u"工单=结单"_s, u"完成=2012年5月1日"_s, u"合计=30"_s, u"业绩=12"_s}}));
    // The board's line is gone from the table as well, so the fee is the one left.
    QCOMPARE(f.count(u"业务费用"_s), 1);
    // The closed order stays selected on the page for its follow-up.
    QCOMPARE(page.orderModel()->text(page.selectedRow(), ServiceNumber), number);
    settle->close();

    // 4. The follow-up.
    trigger(&page, u"投访"_s);
    auto *followUp = page.findChild<FollowUpWindow *>();
    QVERIFY(followUp);
    QVERIFY(choose(followUp, u"组合框_回访人"_s, u"李四"_s));
    child<QLineEdit>(followUp, u"编辑框_运行情况"_s)->setText(u"运行正常"_s);
    child<QDateEdit>(followUp, u"日期框_回访日期"_s)->setDate(QDate(2012, 5, 2));
    rec.clear();
    click(followUp, u"按钮1_回访保存"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"添加成功"_s, u"OK"_s, MsgIcon::None);
    // Saving does two things: it adds the follow-up record and marks the order itself as 已回访,
    // checked next.
    QCOMPARE(f.count(u"回访记录"_s), 1);
    QCOMPARE(test::labelledRows(f.db(), u"业务"_s, {u"回访"_s}), (QList<QStringList>{{u"回访=已回访"_s}}));

    // 5. The technician's performance counts the settled order.
    EmployeePage employees(f.session);
    employees.openPage();
    // Performance is shown for the selected employee; row 0 is the technician added at the start.
    employees.grid()->selectionModel()->select(employees.employeeModel()->index(0, 0),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCOMPARE(employees.performanceModel()->rowCount(), 1);
    // The turnover is the settled 30, without the board that was taken off. The text is compared
    // as a whole, spaces included.
    QCOMPARE(employees.totalsLabel()->text(), u" 客户维修表↓     业务总额：30 元    业绩总额：12 元"_s);
}

SHOPDESK_TEST(RepairDayTest)
#include "repairday_test.moc"
