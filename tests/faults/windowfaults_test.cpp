/*
 * Drives the shop's windows through a save that is made to fail, and checks both what the clerk
 * sees and what the database holds afterwards. A test builds its own fixture and window, fills the
 * widgets by object name, calls arm and then clicks the save button. The rows from faults() choose
 * which write breaks and how, and arm turns the row into the message to expect. Arming has to be
 * the last step before the click, so that the save itself meets the fault. The closing checks
 * compare the typed text with the widgets and the stored rows with their state before the click.
 */
#include "faulttable.h"
#include "testregistry.h"
#include "windowdriver.h"

#include "admin/ui/accountswindow.h"
#include "admin/ui/lookupwindow.h"
#include "common/messages.h"
#include "db/tablenames.h"
#include "finance/ui/expensepage.h"
#include "finance/ui/repaymentwindow.h"
#include "inventory/ui/goodswindow.h"
#include "people/ui/customerwindow.h"
#include "sales/pickerrules.h"
#include "sales/salesorderlines.h"
#include "sales/ui/itempicker.h"
#include "sales/ui/salesentrywindow.h"
#include "service/ui/serviceorderwindow.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

using namespace shopdesk;
using namespace Qt::StringLiterals;
using test::child;
using Fault = DbConnection::Fault;

// Lets a QTest data column carry the enum, which faults() fills and arm fetches. The macro
// specialises a Qt template, so it stands outside any namespace and spells the type out in full.
Q_DECLARE_METATYPE(shopdesk::DbConnection::Fault)

namespace {

// Replaces the whole content of the box. QLineEdit::setText emits textChanged but not textEdited,
// so only window code that listens to the former reacts to it.
void type(QWidget *w, const QString &name, const QString &text) { child<QLineEdit>(w, name)->setText(text); }
QString typed(QWidget *w, const QString &name) { return child<QLineEdit>(w, name)->text(); }

// Arms the row's fault on the session's connection, the one the window
// saves through; returns what the window must say: its usual failure
// message, the lock-wait text when another workstation held the lock, or
// that the server cannot be reached when a server's connection was lost.
QString arm(test::FaultFixture &f, const QString &usual)
{
    // The fetch reads the row of the test that is running, so arm works only in a test whose _data
    // function has called faults().
    QFETCH(Fault, fault);
    QFETCH(int, step);
    f.db().failNextWriteForTesting(fault, step);
    // Both lock-wait rows end here, at the first statement and at the commit alike, so the
    // window's usual text is not expected for either.
    if (fault == Fault::LockWait)
        return DbConnection::lockWaitText();
    // On another engine the lost-connection row falls through to the usual text: goodsWindow then
    // expects its own 货物添加失败 message, while on PostgreSQL it expects unreachableText().
    if (fault == Fault::ConnectionLost && test::testingOnPostgres())
        return DbConnection::unreachableText();
    return usual;
}

} // namespace

// Each window that saves, with its save failing: it says so in its own
// words (or the lock-wait text), stays open and keeps what the clerk typed.
class WindowFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void goodsWindow_data() { faults(); }
    void goodsWindow();
    void salesEntry_data() { faults(); }
    void salesEntry();
    void serviceOrder_data() { faults(); }
    void serviceOrder();
    void repayment_data() { faults(); }
    void repayment();
    void customer_data() { faults(); }
    void customer();
    void expense_data() { faults(); }
    void expense();
    void lookupTable_data() { faults(); }
    void lookupTable();
    void userManagement_data() { faults(); }
    void userManagement();

private:
    static void faults();
};

// Gives a test four runs, with a new fixture and window for each. The faults strike at both ends
// of a save: at step 1 nothing has been written yet, while at the commit the statements have
// already run and must be undone.
void WindowFaultsTest::faults()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("step");
    // The row counts at the end of the tests matter most here, since they show that work done
    // before the commit did not stay behind.
    QTest::newRow("full disk at the commit") << Fault::DiskFull << DbConnection::faultAtCommit;
    QTest::newRow("lost connection at the first statement") << Fault::ConnectionLost << 1;
    QTest::newRow("lock wait at the first statement") << Fault::LockWait << 1;
    QTest::newRow("lock wait at the commit") << Fault::LockWait << DbConnection::faultAtCommit;
}

void WindowFaultsTest::goodsWindow()
{
    test::FaultFixture f;
    MessageRecorder rec;
    GoodsWindow w(f.session, GoodsWindow::NewGoods);
    w.show();
    type(&w, u"编辑框_名称"_s, u"打印机"_s);
    type(&w, u"编辑框_型号"_s, u"A4"_s);
    type(&w, u"编辑框_进价"_s, u"12.35"_s);
    type(&w, u"编辑框_出价"_s, u"15"_s);
    type(&w, u"编辑框_数量"_s, u"5"_s);
    QVERIFY(test::choose(&w, u"组合框_单位"_s, u"台"_s));
    // The category is entered as free text and need not be in the list, unlike the unit above,
    // which choose has to find there.
    child<QComboBox>(&w, u"组合框_类别"_s)->setEditText(u"打印机"_s);
    const QString text = arm(f, u"货物添加失败！，请确定是否名称与库存中重复，或者其他的问题！"_s);
    test::click(&w, u"按钮_保存"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, text, u"NO"_s, MsgIcon::None);
    QVERIFY(w.isVisible());
    QCOMPARE(typed(&w, u"编辑框_名称"_s), u"打印机"_s);
    // The price is compared as text, so a window that cleared or reformatted 12.35 after the
    // failure would be noticed.
    QCOMPARE(typed(&w, u"编辑框_进价"_s), u"12.35"_s);
    QCOMPARE(typed(&w, u"编辑框_数量"_s), u"5"_s);
    // No goods were added by this test, so 0 means the failed save left no row.
    QCOMPARE(f.database.count(Table::goods), 0);
}

// Takes the longest way to a save: the order line has to come through the item picker before there
// is anything to store. With 5 in stock and 2 on the order, a save that went through halfway could
// leave 3.
void WindowFaultsTest::salesEntry()
{
    test::FaultFixture f;
    f.addGoods(u"电视机"_s, u"5"_s);
    f.addCustomer(u"张三"_s, u"KH1"_s);
    f.addEmployee(u"李四"_s, u"YG1"_s);
    // The picker's memory outlives the picker and is shared between tests. It is reset here as
    // well as at the end, because a failed check returns early and skips the last reset.
    pickerMemory() = PickerMemory();
    MessageRecorder rec;
    SalesEntryWindow w(f.session, SalesEntryWindow::NewOrder);
    w.show();
    child<QComboBox>(&w, u"组合框_客户"_s)->setEditText(u"张三"_s);
    child<QComboBox>(&w, u"组合框_经手人"_s)->setCurrentText(u"李四"_s);
    type(&w, u"编辑框_备注"_s, u"下午送到"_s);
    test::click(&w, u"按钮_选择商品"_s);
    ItemPicker *p = w.picker();
    QVERIFY(p);
    child<QComboBox>(p, u"组合框_分类"_s)->setCurrentText(u"老客"_s);
    child<QComboBox>(p, u"组合框1"_s)->setCurrentText(u"名称"_s);
    // The search follows the typing: 电视 narrows the goods to 电视机 with no button pressed, and the
    // check below relies on it.
    type(p, u"编辑框_查询"_s, u"电视"_s);
    QCOMPARE(p->goods()->rowCount(), 1);
    // The row is selected as a whole through the selection model, replacing any earlier selection,
    // so the insert button finds exactly one item.
    p->goodsList()->selectionModel()->select(p->goods()->index(0, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    type(p, u"编辑框_数量"_s, u"2"_s);
    test::click(p, u"按钮_插入"_s);
    QCOMPARE(w.linesModel()->rowCount(), 1);

    const QString text = arm(f, u"执行初步保存失败"_s);
    test::click(&w, u"按钮_销售保存"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, text, u"NO"_s, MsgIcon::None);
    QVERIFY(w.isVisible());
    // The button has to be usable again, or the clerk could not repeat the save once the cause is
    // gone.
    QVERIFY(child<QPushButton>(&w, u"按钮_销售保存"_s)->isEnabled());
    QCOMPARE(child<QComboBox>(&w, u"组合框_客户"_s)->currentText(), u"张三"_s);
    QCOMPARE(typed(&w, u"编辑框_备注"_s), u"下午送到"_s);
    QCOMPARE(w.linesModel()->rowCount(), 1);
    // Column 4 holds the quantity typed in the picker, so the line has kept its content as well as
    // its place.
    QCOMPARE(w.linesModel()->index(0, 4).data().toString(), u"2"_s);
    QCOMPARE(f.database.count(Table::salesOrders), 0);
    // The stock still reads 5 and not 3: the order and the stock change have to fail together.
    QCOMPARE(f.database.storedText(Table::goods, f.idOf(Table::goods, u"名称"_s, u"电视机"_s), u"数量"_s), u"5"_s);
    pickerMemory() = PickerMemory();
}

void WindowFaultsTest::serviceOrder()
{
    test::FaultFixture f;
    f.addCustomer(u"王五"_s, u"KH7"_s);
    f.addEmployee(u"赵师傅"_s, u"YG3"_s);
    MessageRecorder rec;
    ServiceOrderWindow w(f.session, ServiceOrderWindow::NewMode);
    // The window lives on the stack. With this attribute set, closing it would make Qt delete an
    // object that was not allocated with new.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    type(&w, u"编辑框_业务首拼"_s, u"w"_s);
    // The test stops here if the customer cannot be chosen, as the save would otherwise fail for a
    // reason other than the armed fault.
    QVERIFY(test::choose(&w, u"组合框_客户"_s, u"王五"_s));
    QVERIFY(test::choose(&w, u"组合框_工作人员"_s, u"赵师傅"_s));
    type(&w, u"编辑框_故障"_s, u"不开机"_s);
    type(&w, u"编辑框_型号"_s, u"XQB50"_s);
    child<QPlainTextEdit>(&w, u"编辑框_备注"_s)->setPlainText(u"加急"_s);
    const QString text = arm(f, u"添加失败"_s);
    test::click(&w, u"按钮_新增业务"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, text, u"NO"_s, MsgIcon::None);
    QVERIFY(w.isVisible());
    QVERIFY(child<QPushButton>(&w, u"按钮_新增业务"_s)->isEnabled());
    QCOMPARE(child<QComboBox>(&w, u"组合框_客户"_s)->currentText(), u"王五"_s);
    QCOMPARE(typed(&w, u"编辑框_故障"_s), u"不开机"_s);
    QCOMPARE(typed(&w, u"编辑框_型号"_s), u"XQB50"_s);
    QCOMPARE(child<QPlainTextEdit>(&w, u"编辑框_备注"_s)->toPlainText(), u"加急"_s);
    QCOMPARE(f.database.count(Table::serviceOrders), 0);
}

// Pays 11.1 off a line that owes 33.3. A save that got through would leave 22.2, so the unchanged
// 33.3 and the empty repayment table together show that neither half was stored.
void WindowFaultsTest::repayment()
{
    test::FaultFixture f;
    f.addDebtAccount(u"QK1"_s, u"33.3"_s);
    // The line is inserted before the window is built because the window is given its row id,
    // along with the document, the account and the amounts.
    const qint64 line = f.insert(Table::debtLines, {{u"单据"_s, u"XS1"_s},
                                                    {u"账号"_s, u"QK1"_s},
                                                    {u"分类"_s, u"销售"_s},
                                                    {u"合计"_s, u"33.3"_s},
                                                    {u"还欠"_s, u"33.3"_s},
                                                    {u"状态"_s, u"欠"_s}});
    MessageRecorder rec;
    RepaymentWindow w(f.session, {line, u"XS1"_s, u"QK1"_s, test::money(u"33.3"_s), test::money(u"33.3"_s)});
    w.show();
    type(&w, u"编辑框_金额"_s, u"11.1"_s);
    child<QPlainTextEdit>(&w, u"编辑框_备注"_s)->setPlainText(u"先还一部分"_s);
    const QString text = arm(f, u"回款执行失败！"_s);
    test::click(&w, u"按钮_回款"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, text, u"NO"_s, MsgIcon::None);
    QVERIFY(w.isVisible());
    QVERIFY(child<QPushButton>(&w, u"按钮_回款"_s)->isEnabled());
    QCOMPARE(typed(&w, u"编辑框_金额"_s), u"11.1"_s);
    QCOMPARE(child<QPlainTextEdit>(&w, u"编辑框_备注"_s)->toPlainText(), u"先还一部分"_s);
    QCOMPARE(f.database.storedText(Table::debtLines, line, u"还欠"_s), u"33.3"_s);
    QCOMPARE(f.database.count(Table::repayments), 0);
}

void WindowFaultsTest::customer()
{
    test::FaultFixture f;
    MessageRecorder rec;
    CustomerWindow w(f.session, CustomerWindow::AddMode);
    w.show();
    type(&w, u"编辑框_姓名"_s, u"张三"_s);
    QVERIFY(test::choose(&w, u"组合框_性别"_s, u"男"_s));
    // Entered as free text, so the type need not exist in the list of a fresh database.
    child<QComboBox>(&w, u"组合框_类型"_s)->setEditText(u"老客"_s);
    type(&w, u"编辑框_手机"_s, u"13900000001"_s);
    type(&w, u"编辑框_座机"_s, u"0571-888"_s);
    type(&w, u"编辑框_住址"_s, u"杭州文三路"_s);
    const QString text = arm(f, u"添加失败"_s);
    test::click(&w, u"按钮1_新增"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, text, u"NO"_s, MsgIcon::None);
    QVERIFY(w.isVisible());
    QCOMPARE(typed(&w, u"编辑框_姓名"_s), u"张三"_s);
    QCOMPARE(typed(&w, u"编辑框_手机"_s), u"13900000001"_s);
    QCOMPARE(typed(&w, u"编辑框_住址"_s), u"杭州文三路"_s);
    QCOMPARE(child<QComboBox>(&w, u"组合框_类型"_s)->currentText(), u"老客"_s);
    QCOMPARE(f.database.count(Table::customers), 0);
}

void WindowFaultsTest::expense()
{
    test::FaultFixture f;
    MessageRecorder rec;
    ExpensePage page(f.session);
    page.show();
    // An entry has to be opened before the boxes are filled. The checks after the failure look for
    // the same open state: name box and save button still enabled.
    test::click(&page, u"按钮_日常开支增加"_s);
    type(&page, u"编辑框_开支名称"_s, u"电费"_s);
    type(&page, u"编辑框_支出金额"_s, u"125.5"_s);
    const QString text = arm(f, u"保存失败"_s);
    test::click(&page, u"按钮_日常开支保存"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, text, u"ON"_s, MsgIcon::None);
    // The entry stays open with what was typed, ready to be saved again.
    QVERIFY(child<QLineEdit>(&page, u"编辑框_开支名称"_s)->isEnabled());
    QVERIFY(child<QPushButton>(&page, u"按钮_日常开支保存"_s)->isEnabled());
    QCOMPARE(typed(&page, u"编辑框_开支名称"_s), u"电费"_s);
    QCOMPARE(typed(&page, u"编辑框_支出金额"_s), u"125.5"_s);
    QCOMPARE(f.database.count(Table::expenses), 0);
}

void WindowFaultsTest::lookupTable()
{
    test::FaultFixture f;
    // Counted beforehand because the table need not start empty: goodsWindow chooses the unit 台
    // without adding it. The test therefore compares with this number and not with 0.
    const int units = f.database.count(Table::units);
    MessageRecorder rec;
    LookupWindow w(f.session);
    w.show();
    type(&w, u"编辑框_单位名称"_s, u"捆"_s);
    type(&w, u"编辑框_单位备注"_s, u"电线"_s);
    const QString text = arm(f, u"新增失败！"_s);
    test::click(&w, u"按钮_单位新增"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, text, u"ON"_s, MsgIcon::None);
    QVERIFY(w.isVisible());
    QCOMPARE(typed(&w, u"编辑框_单位名称"_s), u"捆"_s);
    QCOMPARE(typed(&w, u"编辑框_单位备注"_s), u"电线"_s);
    QCOMPARE(f.database.count(Table::units), units);
}

void WindowFaultsTest::userManagement()
{
    test::FaultFixture f;
    // Accounts may exist from the start, so the count taken before the save is the one to return
    // to.
    const int accounts = f.database.count(Table::users);
    MessageRecorder rec;
    AccountsWindow w(f.session);
    w.show();
    type(&w, u"编辑框_用户名"_s, u"小王"_s);
    type(&w, u"编辑框_密码"_s, u"pw"_s);
    child<QComboBox>(&w, u"组合框_权限"_s)->setCurrentText(u"收银台"_s);
    const QString text = arm(f, u"用户添加失败！"_s);
    test::click(&w, u"按钮_确定"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, text, u" NO"_s, MsgIcon::None);
    QVERIFY(w.isVisible());
    QCOMPARE(typed(&w, u"编辑框_用户名"_s), u"小王"_s);
    // The password has to survive the failure too, so that the clerk can press the button again
    // without retyping it.
    QCOMPARE(typed(&w, u"编辑框_密码"_s), u"pw"_s);
    QCOMPARE(child<QComboBox>(&w, u"组合框_权限"_s)->currentText(), u"收银台"_s);
    QCOMPARE(f.database.count(Table::users), accounts);
}

// The moc include below is needed because the Q_OBJECT class is defined in a .cpp and not in a
// header.
SHOPDESK_TEST(WindowFaultsTest)
#include "windowfaults_test.moc"
