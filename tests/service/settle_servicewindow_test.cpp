/*
 * Drives the settlement window the way a clerk would, from the service page through to the
 * database. Each test creates a SettleShop, a MessageRecorder and a ServicePage, opens the window
 * for the shop's order through openWindow, and then sets fields and clicks buttons found by object
 * name. Messages go to the recorder, which also supplies answers to questions, so no dialog has to
 * be closed by hand. The results are checked twice: in the widgets and models, and in the stored
 * rows.
 */
#include "settle_servicefixture.h"
#include "modelcheck.h"
#include "testregistry.h"
#include "uitestsupport.h"

#include "common/messages.h"
#include "common/repairprintout.h"
#include "db/recordtablemodel.h"
#include "service/servicelist.h"
#include "service/ui/servicepage.h"
#include "service/ui/servicesettlementwindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
using test::child;
using test::SettleShop;

// Settling works on the selected row, so the page must be opened and the order selected first.
// Returns null when the order is not listed or no window appears. The window is a child of the
// page and must not be used after the page is gone.
ServiceSettlementWindow *openWindow(ServicePage &page, qint64 order)
{
    page.openPage();
    if (!page.selectRowWithId(order))
        return nullptr;
    page.settle();
    return page.findChild<ServiceSettlementWindow *>();
}

// The short text goes in first, since the entry is looked up in the combo box only afterwards. A
// missing entry marks the test as failed, but QVERIFY2 returns from this helper only, so the
// caller carries on.
void chooseAccount(ServiceSettlementWindow *w, const QString &entry)
{
    child<QLineEdit>(w, u"编辑框_首拼"_s)->setText(u"WW"_s);
    auto *account = child<QComboBox>(w, u"组合框_欠款"_s);
    const int index = account->findText(entry);
    QVERIFY2(index >= 0, qPrintable(entry));
    account->setCurrentIndex(index);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex. It is emitted
    // by hand so that the window reacts as it would to a click on the entry.
    emit account->activated(index);
}
} // namespace

class SettleServiceWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithTheCostLines();
    void deleteGivesStockBack();
    void paidSettlement_data();
    void paidSettlement();
    void onAccountSettlement();
    void refusals_data();
    void refusals();
    void failureIsReported();
    void repairSheetOfTheOrder();
};

void SettleServiceWindowTest::opensWithTheCostLines()
{
    SettleShop s;
    s.addCost(u"D-1"_s, u"主板"_s, u"1"_s, u"12000"_s, u"12000"_s);
    s.addCost(QString(), u"上门费"_s, u"1"_s, u"345.67"_s, u"345.67"_s);
    MessageRecorder rec;
    ServicePage page(s.f.session);
    ServiceSettlementWindow *w = openWindow(page, s.order);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), u"业务结单"_s);
    // Columns of the lines model checked here: 1 is the name, 2 the model and 5 the line's total.
    // The texts appear in the order the lines were added.
    QCOMPARE(test::columnTexts(w->linesModel(), 1), (QStringList{u"主板"_s, u"上门费"_s}));
    QCOMPARE(test::columnTexts(w->linesModel(), 2), (QStringList{u"M-主板"_s, u"M-上门费"_s}));
    QCOMPARE(test::columnTexts(w->linesModel(), 5), (QStringList{u"12000"_s, u"345.67"_s}));
    QCOMPARE(w->lineList()->columnWidth(4), 50); // 单价
    QCOMPARE(child<QLabel>(w, u"标签_合计"_s)->text(), u"12345.67"_s);
    // The field starts at 0 and does not show the 5 already stored in the order.
    QCOMPARE(child<QLineEdit>(w, u"编辑框_业绩"_s)->text(), u"0"_s);
    // The expected day is fixed, so the window must take its date from the test's setup and not
    // from the computer's clock.
    QCOMPARE(child<QDateEdit>(w, u"日期框_结单时间"_s)->date(), QDate(2012, 5, 1));
    // Cash until an account is chosen: the note waits.
    QVERIFY(!child<QLineEdit>(w, u"编辑框_备注"_s)->isEnabled());
    chooseAccount(w, u"王五（QK20123271）"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"该客户信用度为【 2 】"_s, u"提示"_s, MsgIcon::Information);
    QVERIFY(child<QLineEdit>(w, u"编辑框_备注"_s)->isEnabled());
    // An on-account settlement does not store a performance figure, so the field is closed while
    // the note opens.
    QVERIFY(!child<QLineEdit>(w, u"编辑框_业绩"_s)->isEnabled());
    test::saveShot(w, u"settle_service_window"_s);
}

void SettleServiceWindowTest::deleteGivesStockBack()
{
    SettleShop s;
    const qint64 board = s.addGoods(u"D-1"_s, u"主板"_s, u"3"_s);
    s.addCost(u"D-1"_s, u"主板"_s, u"2"_s, u"10"_s, u"20"_s);
    s.addCost(QString(), u"上门费"_s, u"1"_s, u"30"_s, u"30"_s);
    MessageRecorder rec;
    ServicePage page(s.f.session);
    ServiceSettlementWindow *w = openWindow(page, s.order);
    auto *remove = child<QPushButton>(w, u"按钮_删除"_s);
    // Nothing is selected yet, so the click must end in a warning before any question is asked.
    remove->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"请选择需要删除的费用！"_s, u"NO"_s, MsgIcon::Warning);
    w->lineList()->selectionModel()->select(w->linesModel()->index(0, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The queued answer declines the question, and both cost lines must survive. Cancel has to be
    // the default button, so that a stray Enter key does not delete anything.
    rec.answers = {false};
    remove->click();
    QVERIFY(rec.last().question);
    QVERIFY(rec.last().cancelIsDefault);
    QCOMPARE(rec.last().title, u"警告"_s);
    QCOMPARE(s.f.count(u"业务费用"_s), 2);
    // The row is selected again because a click without a selection would only bring back the
    // first warning.
    w->lineList()->selectionModel()->select(w->linesModel()->index(0, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // No answer is queued this time, and the recorder then accepts the question. The line of 2
    // boards goes, the stock rises from 3 to 5, and the total shown drops from 50 to 30.
    remove->click();
    QCOMPARE(s.f.count(u"业务费用"_s), 1);
    QCOMPARE(s.text(u"库存"_s, board, u"数量"_s), u"5"_s);
    QCOMPARE(test::columnTexts(w->linesModel(), 1), QStringList{u"上门费"_s});
    QCOMPARE(child<QLabel>(w, u"标签_合计"_s)->text(), u"30"_s);
}

// 业绩 is kept as the clerk typed it, an amount or not.
void SettleServiceWindowTest::paidSettlement_data()
{
    QTest::addColumn<QString>("performance");
    QTest::newRow("amount") << u"50"_s;
    QTest::newRow("blank") << QString();
    QTest::newRow("with unit") << u"50元"_s;
    QTest::newRow("words") << u"很好"_s;
    // The trailing zero matters: passing the text through a number would store 12.5.
    QTest::newRow("decimals") << u"12.50"_s;
}

void SettleServiceWindowTest::paidSettlement()
{
    QFETCH(QString, performance);
    SettleShop s;
    s.addCost(u"D-1"_s, u"主板"_s, u"1"_s, u"42.5"_s, u"42.5"_s);
    MessageRecorder rec;
    ServicePage page(s.f.session);
    ServiceSettlementWindow *w = openWindow(page, s.order);
    child<QLineEdit>(w, u"编辑框_业绩"_s)->setText(performance);
    // Differs from the window's starting date of 1 May, so the stored 完成 proves that the edited
    // date is used.
    child<QDateEdit>(w, u"日期框_结单时间"_s)->setDate(QDate(2012, 5, 2));
    auto *settle = child<QPushButton>(w, u"按钮_结单"_s);
    settle->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"结单成功！"_s, u"OK"_s, MsgIcon::None);
    // The button is closed after success, so the same order cannot be settled again from this
    // window.
    QVERIFY(!settle->isEnabled());
    QCOMPARE(s.text(u"业务"_s, s.order, u"工单"_s), u"结单"_s);
    QCOMPARE(s.text(u"业务"_s, s.order, u"完成"_s), u"2012年5月2日"_s);
    // The first view hides closed orders, yet the order just settled stays
    // in sight, selected, for the follow-up.
    QVERIFY(page.selectedRow() >= 0);
    QCOMPARE(page.orderModel()->text(page.selectedRow(), ServiceId), QString::number(s.order));
    QCOMPARE(page.orderModel()->text(page.selectedRow(), ServiceJob), u"结单"_s);
    // Listing all orders reloads the model, and the selection has to follow the order's id and not
    // a row position.
    page.listAll();
    QCOMPARE(page.orderModel()->text(page.selectedRow(), ServiceId), QString::number(s.order));
    QCOMPARE(s.text(u"业务"_s, s.order, u"合计"_s), u"42.5"_s);
    QCOMPARE(s.text(u"业务"_s, s.order, u"业绩"_s), performance);
    QCOMPARE(s.f.count(u"欠款详细"_s), 0);
    // Nothing more can be deleted from a settled order.
    child<QPushButton>(w, u"按钮_删除"_s)->setEnabled(true);
    // No line is selected here either, yet the message is about the settled order and not about a
    // missing selection. The order's state is thus checked first.
    child<QPushButton>(w, u"按钮_删除"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"该业务已经被结单！无法继续操作！"_s, u"NO"_s, MsgIcon::None);
}

void SettleServiceWindowTest::onAccountSettlement()
{
    SettleShop s;
    s.addCost(u"D-1"_s, u"主板"_s, u"1"_s, u"20.2"_s, u"20.2"_s);
    MessageRecorder rec;
    ServicePage page(s.f.session);
    ServiceSettlementWindow *w = openWindow(page, s.order);
    chooseAccount(w, u"王五（QK20123271）"_s);
    child<QLineEdit>(w, u"编辑框_备注"_s)->setText(u"下月付"_s);
    child<QPushButton>(w, u"按钮_结单"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"欠款结单成功！"_s, u"OK"_s, MsgIcon::None);
    // 100.1 + 20.2 = 120.3 on the chosen account. The other account of the same name must stay at
    // 7, which shows that the number in the entry decides.
    QCOMPARE(s.text(u"欠款"_s, s.account, u"欠款余额"_s), u"120.3"_s);
    QCOMPARE(s.text(u"欠款"_s, s.otherAccount, u"欠款余额"_s), u"7"_s);
    QCOMPARE(s.rows(u"欠款详细"_s, test::serviceDebtLineColumns),
             QList<QStringList>({{u"单据=YW201251-1"_s, u"账号=QK20123271"_s, u"客户=KH7"_s, u"经手人=赵师傅"_s,
                                  u"分类=业务"_s, u"合计=20.2"_s, u"还欠=20.2"_s, u"日期=2012年5月1日"_s,
                                  u"状态=欠"_s, u"备注=下月付"_s}}));
    // The order keeps its earlier 5; the 0 shown in the closed field is not written over it.
    QCOMPARE(s.text(u"业务"_s, s.order, u"业绩"_s), u"5"_s);
    // The page lists the orders again; the settled order stays selected.
    QCOMPARE(page.orderModel()->text(page.selectedRow(), ServiceId), QString::number(s.order));
}

void SettleServiceWindowTest::refusals_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("performance");
    QTest::addColumn<QString>("message");
    QTest::newRow("no debt allowed") << u"王伍"_s << u"0"_s << u"该客户未开设欠款挂账！"_s;
}

void SettleServiceWindowTest::refusals()
{
    QFETCH(QString, entry);
    QFETCH(QString, performance);
    QFETCH(QString, message);
    SettleShop s;
    s.addCost(u"D-1"_s, u"主板"_s, u"1"_s, u"20.2"_s, u"20.2"_s);
    MessageRecorder rec;
    ServicePage page(s.f.session);
    ServiceSettlementWindow *w = openWindow(page, s.order);
    // An empty entry would leave the combo box alone and settle as paid.
    if (!entry.isEmpty()) {
        child<QLineEdit>(w, u"编辑框_首拼"_s)->setText(u"W"_s);
        auto *account = child<QComboBox>(w, u"组合框_欠款"_s);
        // The signal activated is not emitted here, so the refusal rests on the combo box's
        // current entry when the button is clicked.
        account->setCurrentIndex(account->findText(entry));
    }
    child<QLineEdit>(w, u"编辑框_业绩"_s)->setText(performance);
    const QList<QStringList> orders = s.rows(u"业务"_s, test::serviceOrderColumns);
    child<QPushButton>(w, u"按钮_结单"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, message, u"NO"_s, MsgIcon::None);
    // After a refusal the button stays open, so the clerk can choose another account and try
    // again.
    QVERIFY(child<QPushButton>(w, u"按钮_结单"_s)->isEnabled());
    QCOMPARE(s.rows(u"业务"_s, test::serviceOrderColumns), orders);
    QCOMPARE(s.f.count(u"欠款详细"_s), 0);
    QCOMPARE(s.text(u"欠款"_s, s.closedAccount, u"欠款余额"_s), u"0"_s);
}

void SettleServiceWindowTest::failureIsReported()
{
    SettleShop s;
    s.addCost(u"D-1"_s, u"主板"_s, u"1"_s, u"20.2"_s, u"20.2"_s);
    MessageRecorder rec;
    ServicePage page(s.f.session);
    ServiceSettlementWindow *w = openWindow(page, s.order);
    // The workstation loses its connection before the click.
    s.f.db().close();
    child<QPushButton>(w, u"按钮_结单"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"结单失败！"_s, u"NO"_s, MsgIcon::None);
    QVERIFY(child<QPushButton>(w, u"按钮_结单"_s)->isEnabled());
    // Read through the database object, because the fixture's own connection was closed above. The
    // job must still be 修好, meaning that the failed settlement left nothing behind.
    QCOMPARE(s.f.database.storedText(u"业务"_s, s.order, u"工单"_s), u"修好"_s);
}

void SettleServiceWindowTest::repairSheetOfTheOrder()
{
    SettleShop s;
    s.addCost(u"D-1"_s, u"主板"_s, u"1"_s, u"20.2"_s, u"20.2"_s);
    MessageRecorder rec;
    ServicePage page(s.f.session);
    ServiceSettlementWindow *w = openWindow(page, s.order);
    bool read = false;
    // The flag tells whether the data could be read, so it is checked before any field of the
    // sheet is trusted.
    const RepairSheet sheet = w->repairSheet(&read);
    QVERIFY(read);
    QCOMPARE(sheet.number, u"YW201251-1"_s);
    // The order stores only the numbers KH7 and YG3; the sheet must carry the names that belong to
    // them.
    QCOMPARE(sheet.customer, u"王五"_s);
    QCOMPARE(sheet.worker, u"赵师傅"_s);
    QCOMPARE(sheet.brand, u"海尔"_s);
    QCOMPARE(sheet.lines.size(), 1);
    QCOMPARE(repairSheetTotal(sheet).text(), u"20.2"_s);
}

SHOPDESK_TEST(SettleServiceWindowTest)
#include "settle_servicewindow_test.moc"
