// A day at the till on a fresh install, across the windows that meet in it:
// an account opened for a customer, a sale on it through review, dispatch
// and settlement on account, two repayments that close it, and the day's
// figures. Only the goods, the customer and the salesperson are put in by
// the test; every lookup row is what a first start writes.
#include "../sales/salesorder_fixture.h"
#include "testregistry.h"
#include "windowdriver.h"
#include "uitestsupport.h"

#include "common/messages.h"
#include "finance/businessfigures.h"
#include "finance/ui/debtaccountwindow.h"
#include "finance/ui/debtpage.h"
#include "finance/ui/debtstatementwindow.h"
#include "finance/ui/repaymentwindow.h"
#include "db/recordtablemodel.h"
#include "sales/pickerrules.h"
#include "sales/ui/itempicker.h"
#include "sales/ui/salesentrywindow.h"
#include "sales/ui/salespage.h"
#include "sales/ui/salessettlementwindow.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

using namespace shopdesk;
using namespace Qt::StringLiterals;
using test::child;
using test::choose;
using test::click;
using test::trigger;


// One continuous day: the account number from step 1 and the order number from step 2 are carried
// through to the repayments, so each step needs the ones before it.
class SalesDayTest : public QObject {
    Q_OBJECT
private slots:
    // Step 2 changes the picker's price type and search column, which are kept outside the window
    // and would carry over to the next test.
    void cleanup() { pickerMemory() = PickerMemory(); }
    void saleOnAccountFromFreshInstall();
};

void SalesDayTest::saleOnAccountFromFreshInstall()
{
    test::SalesOrderFixture f;
    MessageRecorder rec;
    const qint64 tv = f.addGoods(u"LK1"_s, u"电视机"_s, u"X1"_s, u"5"_s, u"100"_s);
    f.addCustomer(u"KH1"_s, u"张三"_s, u"ZS"_s);
    f.addEmployee(u"YG1"_s, u"李四"_s);
    f.session.permissionText = test::allSalesRights + u"欠款管理|欠款新增|欠款回款|"_s;

    // 1. An account for the customer, taken over from the customer record.
    DebtPage debts(f.session);
    debts.activatePage();
    trigger(&debts, u"增加"_s);
    DebtAccountWindow *account = debts.accountWindow();
    QVERIFY(account);
    const QString accountNumber = child<QLineEdit>(account, u"编辑框_账号"_s)->text();
    click(account, u"按钮3"_s);
    child<QLineEdit>(account, u"编辑框_首拼"_s)->setText(u"zs"_s);
    QVERIFY(choose(child<QComboBox>(account, u"组合框_客户"_s), u"张三"_s));
    click(account, u"按钮_新增"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"增加成功！"_s, u"OK"_s, MsgIcon::None);
    QCOMPARE(f.rows(u"欠款"_s, {u"账号"_s, u"名称"_s, u"首拼"_s, u"编号"_s, u"欠款余额"_s}),
             (QList<QStringList>{{u"账号="_s + accountNumber, u"名称=张三公司"_s, u"首拼=zsgs"_s, u"编号=KH1"_s,
                                  u"欠款余额="_s}}));
    account->close();

    // 2. The sale: two sets at the regular customers' price of the seed's type.
    SalesPage sales(f.session);
    sales.openPage();
    trigger(&sales, u"增加"_s);
    SalesEntryWindow *entry = sales.entryWindow();
    QVERIFY(entry);
    const QString number = child<QLineEdit>(entry, u"编辑框_单据"_s)->text();
    child<QComboBox>(entry, u"组合框_客户"_s)->setEditText(u"张三"_s);
    child<QComboBox>(entry, u"组合框_经手人"_s)->setCurrentText(u"李四"_s);
    click(entry, u"按钮_选择商品"_s);
    ItemPicker *picker = entry->picker();
    QVERIFY(picker);
    QVERIFY(choose(child<QComboBox>(picker, u"组合框_分类"_s), u"老客"_s));
    child<QComboBox>(picker, u"组合框1"_s)->setCurrentText(u"名称"_s);
    child<QLineEdit>(picker, u"编辑框_查询"_s)->setText(u"电视"_s);
    QCOMPARE(picker->goods()->rowCount(), 1);
    picker->goodsList()->selectionModel()->select(picker->goods()->index(0, 0),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    child<QLineEdit>(picker, u"编辑框_数量"_s)->setText(u"2"_s);
    click(picker, u"按钮_插入"_s);
    click(picker, u"按钮_关闭"_s);
    click(entry, u"按钮_销售保存"_s);
    QCOMPARE(f.rows(u"销售"_s, {u"单据"_s, u"工单"_s, u"客户"_s, u"类型"_s, u"经手人"_s, u"金额"_s}),
             (QList<QStringList>{{u"单据="_s + number, u"工单=待审核"_s, u"客户=KH1"_s, u"类型=老客"_s,
                                  u"经手人=YG1"_s, u"金额=200"_s}}));
    QCOMPARE(f.stock(tv), u"3"_s);
    entry->close();
    rec.clear();

    // 3. Review, dispatch, settlement on account; the order stays selected.
    QVERIFY(sales.selectedOrder().number == number);
    trigger(&sales, u"审核"_s);
    QCOMPARE(f.rows(u"销售"_s, {u"工单"_s}), (QList<QStringList>{{u"工单=待发货"_s}}));
    trigger(&sales, u"出库"_s);
    QCOMPARE(f.rows(u"销售"_s, {u"工单"_s}), (QList<QStringList>{{u"工单=已发货"_s}}));
    trigger(&sales, u"结单"_s);
    auto *settle = sales.findChild<SalesSettlementWindow *>();
    QVERIFY(settle);
    QVERIFY(choose(child<QComboBox>(settle, u"组合框_结单方式"_s), u"欠款结单"_s));
    child<QLineEdit>(settle, u"编辑框_销售首拼"_s)->setText(u"zs"_s);
    QVERIFY(choose(child<QComboBox>(settle, u"组合框_销售欠款"_s), u"张三公司"_s));
    rec.clear();
    click(settle, u"按钮_销售结单"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"欠款结单成功！"_s, u"OK"_s, MsgIcon::None);
    QCOMPARE(f.rows(u"销售"_s, {u"工单"_s}), (QList<QStringList>{{u"工单=结单"_s}}));
    QCOMPARE(sales.selectedOrder().number, number);
    QCOMPARE(f.rows(u"欠款详细"_s, {u"单据"_s, u"账号"_s, u"合计"_s, u"还欠"_s, u"状态"_s}),
             (QList<QStringList>{{u"单据="_s + number, u"账号="_s + accountNumber, u"合计=200"_s, u"还欠=200"_s,
                                  u"状态=欠"_s}}));
    QCOMPARE(f.rows(u"欠款"_s, {u"欠款余额"_s}), (QList<QStringList>{{u"欠款余额=200"_s}}));
    QCOMPARE(f.stock(tv), u"3"_s);

    // 4. Two repayments close the line and the balance.
    debts.activatePage();
    QCOMPARE(debts.model()->rowCount(), 1);
    debts.list()->setCurrentIndex(debts.model()->index(0, 0));
    trigger(&debts, u"回款"_s);
    DebtStatementWindow *statement = debts.statementWindow();
    QVERIFY(statement);
    for (const QString &amount : {u"50.5"_s, u"149.5"_s}) {
        statement->lineList()->setCurrentIndex(statement->lines()->index(0, 0));
        click(statement, u"按钮_单项付款"_s);
        RepaymentWindow *repay = statement->repaymentWindow();
        QVERIFY(repay);
        child<QLineEdit>(repay, u"编辑框_金额"_s)->setText(amount);
        rec.clear();
        click(repay, u"按钮_回款"_s);
        SHOPDESK_VERIFY_MESSAGE(rec, u"回款成功！"_s, u"OK"_s, MsgIcon::None);
        repay->close();
    }
    QCOMPARE(f.rows(u"欠款详细"_s, {u"还欠"_s, u"状态"_s}), (QList<QStringList>{{u"还欠=0"_s, u"状态=已付"_s}}));
    QCOMPARE(f.rows(u"欠款"_s, {u"欠款余额"_s}), (QList<QStringList>{{u"欠款余额=0"_s}}));
    QCOMPARE(f.count(u"回款记录"_s), 2);

    // 5. The day's figures: the sale on account and what came back.
    const std::optional<DayFigures> day = computeDayFigures(f.db(), QDate(2012, 5, 1));
    QVERIFY(day);
    QCOMPARE(day->values[FigureSales].fixedText(2), u"200.00"_s);
    QCOMPARE(day->values[FigureDebt].fixedText(2), u"200.00"_s);
    QCOMPARE(day->values[FigureRepaid].fixedText(2), u"200.00"_s);
}

SHOPDESK_TEST(SalesDayTest)
#include "salesday_test.moc"
