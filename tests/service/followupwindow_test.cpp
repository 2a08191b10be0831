/*
 * Drives FollowUpWindow through its named boxes and buttons against a fixture database, then
 * compares messages, stored rows, the order's 回访 text and the counters. A Shop supplies one order,
 * fillFollowUp or fillComplaint sets the boxes, saveFollowUp or addComplaint presses the button,
 * and a MessageRecorder holds what the window said. Follow-ups need a settled order and happen
 * once per order, while complaints are accepted on an open order and count separately. A window
 * deletes itself after a successful follow-up, so tests that check this allocate it on the heap
 * and deliver the deferred delete by hand.
 */
#include "servicefixture.h"
#include "testregistry.h"
#include "uitestsupport.h"

#include "common/messages.h"
#include "db/recordset.h"
#include "service/followups.h"
#include "service/servicelist.h"
#include "service/ui/followupwindow.h"
#include "service/ui/servicepage.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;
using test::child;

namespace {
// The expected rows below list their values in this same order. Names are split at single spaces,
// so a doubled space would add an empty column name.
const QStringList storedFollowUpColumns =
    QString::fromUtf16(u"业务编号 编号 回访日期 回访客户 品牌 型号 回访人 回访方式 客户评价 运行情况 客户建议").split(u' ');
// 投诉人 holds the employee complained about, which the window shows in 组合框_被投诉人, and 是否处理 holds the
// choice made in 组合框_投诉结果.
const QStringList storedComplaintColumns =
    QString::fromUtf16(u"业务编号 编号 时间 客户 品牌 型号 内容 投诉人 投诉方式 是否处理 处理结果").split(u' ');

// Seeds one customer, two employees and one order. The database belongs to the fixture member, so
// a window built on f.session must not outlive its Shop.
struct Shop {
    test::ServiceFixture f;
    qint64 order = 0;
    // The default state 结单 is the one in which a follow-up is accepted; tests of refusals and of
    // complaints on an open order pass another state.
    Shop(const QString &job = u"结单"_s)
    {
        f.addCustomer(u"张三"_s, u"KH1"_s, u"ZS"_s);
        f.addEmployee(u"李四"_s, u"YG1"_s);
        f.addEmployee(u"钱七"_s, u"YG2"_s);
        order = f.addOrder(u"YW2012511"_s, {{u"工单"_s, job}, {u"品牌"_s, u"海尔洗衣机"_s}, {u"型号"_s, u"XQB-1"_s}});
    }
    // The order as the service page lists it.
    FollowUpOrder summary() const
    {
        // Written out by hand and not read back, so the texts must stay equal to those the
        // constructor seeds. Here 钱七 is the worker, whom the window proposes as the person
        // complained about.
        return {order, u"YW2012511"_s, u"张三"_s, u"钱七"_s, u"海尔洗衣机"_s, u"XQB-1"_s};
    }
};

// A list that is not editable needs the exact item text, trailing blanks included: findText
// returns -1 for anything else, and setCurrentIndex(-1) leaves the box without a choice.
void choose(QWidget *w, const QString &name, const QString &text)
{
    QComboBox *combo = child<QComboBox>(w, name);
    if (combo->isEditable())
        combo->setEditText(text);
    else
        combo->setCurrentIndex(combo->findText(text));
}

// Fills what the order does not supply; customer, brand and model are already in the window from
// the summary.
void fillFollowUp(FollowUpWindow &w)
{
    choose(&w, u"组合框_回访人"_s, u"李四"_s);
    choose(&w, u"组合框_回访方式"_s, u"上门回访"_s);
    // The trailing blank belongs to the item's text and is stored with it.
    choose(&w, u"组合框_客户评价"_s, u"非常满意 "_s);
    child<QLineEdit>(&w, u"编辑框_运行情况"_s)->setText(u"运行正常"_s);
    // The quote, percent sign and underscore have a meaning in SQL, so finding them unchanged in
    // the stored row shows that the text is passed on as plain data.
    child<QLineEdit>(&w, u"编辑框_客户建议"_s)->setText(u"O'Neil %_"_s);
    // One day after the date the window proposes, so the stored 2012年5月2日 can come only from this
    // box.
    child<QDateEdit>(&w, u"日期框_回访日期"_s)->setDate(QDate(2012, 5, 2));
}

// Leaves 组合框_被投诉人 alone, so a caller can clear that box beforehand and still have the rest filled.
void fillComplaint(FollowUpWindow &w, const QString &content)
{
    choose(&w, u"组合框_投诉方式"_s, u"电话投诉"_s);
    choose(&w, u"组合框_投诉结果"_s, u"暂缓处理"_s);
    child<QLineEdit>(&w, u"编辑框_投诉内容"_s)->setText(content);
    child<QLineEdit>(&w, u"编辑框_处理结果"_s)->setText(u"约定周五上门"_s);
}

void saveFollowUp(FollowUpWindow &w) { child<QPushButton>(&w, u"按钮1_回访保存"_s)->click(); }
void addComplaint(FollowUpWindow &w) { child<QPushButton>(&w, u"按钮1_投诉新增"_s)->click(); }
} // namespace

class FollowUpWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensFilledFromTheOrder();
    void followUpStoresEveryColumnAndCountsItsNumber();
    // Qt Test runs refusalsKeepTheWindow once for each row that the slot with the _data suffix
    // adds.
    void refusalsKeepTheWindow_data();
    void refusalsKeepTheWindow();
    void settledLaterIsAccepted();
    void complaintsCountTheirOwnNumbers();
    void complaintFieldsRequired();
    void pageOpensItAndRefreshes();
};

void FollowUpWindowTest::opensFilledFromTheOrder()
{
    Shop s;
    FollowUpWindow w(s.f.session, s.summary());
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_回访业务编号"_s)->text(), u"YW2012511"_s);
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_业务编号"_s)->text(), u"YW2012511"_s);
    // The number is a prefix, the day without zero padding and a running count: 2012, 5 and 1 give
    // 201251, then -1. The counter stored by the fixture carries another day, so counting starts
    // at 1.
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_回访编号"_s)->text(), u"HF201251-1"_s);
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_投诉编号"_s)->text(), u"TS201251-1"_s);
    QVERIFY(child<QLineEdit>(&w, u"编辑框_回访编号"_s)->isReadOnly());
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_回访客户"_s)->text(), u"张三"_s);
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_投诉客户"_s)->text(), u"张三"_s);
    QCOMPARE(child<QComboBox>(&w, u"组合框_回访品牌"_s)->currentText(), u"海尔洗衣机"_s);
    QCOMPARE(child<QComboBox>(&w, u"组合框_品牌"_s)->currentText(), u"海尔洗衣机"_s);
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_型号"_s)->text(), u"XQB-1"_s);
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_回访型号"_s)->text(), u"XQB-1"_s);
    QCOMPARE(child<QComboBox>(&w, u"组合框_被投诉人"_s)->currentText(), u"钱七"_s);
    // Both employees are offered but none is preselected, so the user has to name who made the
    // call.
    QCOMPARE(child<QComboBox>(&w, u"组合框_回访人"_s)->currentIndex(), -1);
    QCOMPARE(child<QComboBox>(&w, u"组合框_回访人"_s)->count(), 2);
    QCOMPARE(child<QComboBox>(&w, u"组合框_客户评价"_s)->itemText(4), u"非常满意 "_s);
    QCOMPARE(child<QDateEdit>(&w, u"日期框_回访日期"_s)->date(), QDate(2012, 5, 1));
    test::saveShot(&w, u"followup"_s);
    // Enter moves on from box to box.
    w.activateWindow();
    // focusWidget() tells which child of the window last took the focus, so the check below does
    // not depend on the window being active on the desktop.
    QLineEdit *running = child<QLineEdit>(&w, u"编辑框_运行情况"_s);
    running->setFocus();
    QTest::keyClick(running, Qt::Key_Return);
    QCOMPARE(w.focusWidget(), child<QLineEdit>(&w, u"编辑框_客户建议"_s));
    w.tabs()->setCurrentIndex(FollowUpWindow::ComplaintTab);
    test::saveShot(&w, u"complaint"_s);
}

void FollowUpWindowTest::followUpStoresEveryColumnAndCountsItsNumber()
{
    Shop s;
    // On the heap because the window deletes itself once the follow-up is stored.
    auto *w = new FollowUpWindow(s.f.session, s.summary());
    QPointer<FollowUpWindow> alive(w);
    w->show();
    MessageRecorder rec;
    fillFollowUp(*w);
    saveFollowUp(*w);
    SHOPDESK_VERIFY_MESSAGE(rec, u"添加成功"_s, u"OK"_s, MsgIcon::None);
    // The visit date is the chosen 2 May, yet the number still carries 201251: it follows the day
    // on which the window was opened, not the date box.
    QCOMPARE(test::storedRows(s.f.db(), u"回访记录"_s, storedFollowUpColumns),
             (QList<QStringList>{{u"YW2012511"_s, u"HF201251-1"_s, u"2012年5月2日"_s, u"张三"_s, u"海尔洗衣机"_s,
                                  u"XQB-1"_s, u"李四"_s, u"上门回访"_s, u"非常满意 "_s, u"运行正常"_s,
                                  u"O'Neil %_"_s}}));
    QCOMPARE(s.f.orderText(s.order, u"回访"_s), u"已回访"_s);
    QCOMPARE(s.f.setting(u"回访管理"_s, u"回访单据日期"_s), u"201251"_s);
    QCOMPARE(s.f.setting(u"回访管理"_s, u"回访结尾"_s), u"1"_s);
    // The complaint counter did not move.
    QCOMPARE(s.f.setting(u"投诉管理"_s, u"投诉单据日期"_s), u"2012213"_s);
    // No event loop runs inside the test, so the posted deletion has to be delivered explicitly
    // before the pointer can become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!alive);

    // A second window on the same order is refused; its number stays unused.
    FollowUpWindow again(s.f.session, s.summary());
    // The stored count is 1 for the same day, so the window proposes 1 + 1 = 2. Proposing a number
    // writes nothing; the count moves when a follow-up is stored.
    QCOMPARE(child<QLineEdit>(&again, u"编辑框_回访编号"_s)->text(), u"HF201251-2"_s);
    fillFollowUp(again);
    saveFollowUp(again);
    SHOPDESK_VERIFY_MESSAGE(rec, u"该业务已经有人回访了！"_s, u"ON"_s, MsgIcon::None);
    QCOMPARE(s.f.count(u"回访记录"_s), 1);
    QCOMPARE(s.f.setting(u"回访管理"_s, u"回访结尾"_s), u"1"_s);
}

void FollowUpWindowTest::refusalsKeepTheWindow_data()
{
    QTest::addColumn<QString>("job");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::newRow("open order, every field filled") << u"在修"_s << true << u"还未结单无法回访！"_s << u"NO"_s;
    // Nothing is filled in here and the message is still the one about the open order, so the
    // order's state is checked before the fields.
    QTest::newRow("open order before fields") << u"在修"_s << false << u"还未结单无法回访！"_s << u"NO"_s;
    QTest::newRow("returned") << u"退返"_s << true << u"退返的业务！无需回访！"_s << u"NO"_s;
    // The text names the required fields as a fixed list: 品牌 and 型号 appear in it although the
    // order has filled both.
    QTest::newRow("fields missing") << u"结单"_s << false << u"品牌，型号，回访人，运行情况"_s << u"NO"_s;
}

void FollowUpWindowTest::refusalsKeepTheWindow()
{
    QFETCH(QString, job);
    QFETCH(bool, filled);
    QFETCH(QString, message);
    QFETCH(QString, title);
    Shop s(job);
    auto *w = new FollowUpWindow(s.f.session, s.summary());
    QPointer<FollowUpWindow> alive(w);
    w->show();
    MessageRecorder rec;
    if (filled)
        fillFollowUp(*w);
    else
        child<QLineEdit>(w, u"编辑框_运行情况"_s)->setText(u"   "_s);
    saveFollowUp(*w);
    SHOPDESK_VERIFY_MESSAGE(rec, message, title, MsgIcon::None);
    // Delivers any pending deletion first; otherwise a window that had closed itself would still
    // look alive in the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alive);
    QVERIFY(w->isVisible());
    if (filled)
        QCOMPARE(child<QLineEdit>(w, u"编辑框_运行情况"_s)->text(), u"运行正常"_s);
    QCOMPARE(s.f.count(u"回访记录"_s), 0);
    QCOMPARE(s.f.orderText(s.order, u"回访"_s), QString());
    // Still the day the fixture stored, so a refused save has not touched the counter.
    QCOMPARE(s.f.setting(u"回访管理"_s, u"回访单据日期"_s), u"2012327"_s);
    delete w;
}

// The order's state is read again at each save, not remembered from the opening, so the same
// window succeeds as soon as the order is settled.
void FollowUpWindowTest::settledLaterIsAccepted()
{
    Shop s(u"在修"_s);
    FollowUpWindow w(s.f.session, s.summary());
    MessageRecorder rec;
    fillFollowUp(w);
    saveFollowUp(w);
    SHOPDESK_VERIFY_MESSAGE(rec, u"还未结单无法回访！"_s, u"NO"_s, MsgIcon::None);
    // Settled on another workstation while the window is open.
    QVERIFY(test::write(s.f.db(), Sql::updateById(u"业务"_s, {{u"工单"_s, u"结单"_s}}, s.order)));
    // Nothing is filled in again, because the refusal left the boxes as they were.
    saveFollowUp(w);
    SHOPDESK_VERIFY_MESSAGE(rec, u"添加成功"_s, u"OK"_s, MsgIcon::None);
    QCOMPARE(s.f.count(u"回访记录"_s), 1);
    QCOMPARE(s.f.orderText(s.order, u"回访"_s), u"已回访"_s);
}

void FollowUpWindowTest::complaintsCountTheirOwnNumbers()
{
    Shop s(u"在修"_s);
    MessageRecorder rec;
    // A fresh window for each complaint, so the second number has to come from the stored counter:
    // TS201251-1, then TS201251-2.
    for (const QString &content : {u"迟到两小时"_s, u"态度不好"_s}) {
        FollowUpWindow w(s.f.session, s.summary());
        w.tabs()->setCurrentIndex(FollowUpWindow::ComplaintTab);
        fillComplaint(w, content);
        addComplaint(w);
        SHOPDESK_VERIFY_MESSAGE(rec, u"添加成功"_s, u"OK"_s, MsgIcon::None);
    }
    QCOMPARE(test::storedRows(s.f.db(), u"投诉"_s, storedComplaintColumns),
             (QList<QStringList>{{u"YW2012511"_s, u"TS201251-1"_s, u"2012年5月1日"_s, u"张三"_s, u"海尔洗衣机"_s,
                                  u"XQB-1"_s, u"迟到两小时"_s, u"钱七"_s, u"电话投诉"_s, u"暂缓处理"_s,
                                  u"约定周五上门"_s},
                                 {u"YW2012511"_s, u"TS201251-2"_s, u"2012年5月1日"_s, u"张三"_s, u"海尔洗衣机"_s,
                                  u"XQB-1"_s, u"态度不好"_s, u"钱七"_s, u"电话投诉"_s, u"暂缓处理"_s,
                                  u"约定周五上门"_s}}));
    QCOMPARE(s.f.setting(u"投诉管理"_s, u"投诉尾号"_s), u"2"_s);
    // A follow-up that day still starts at 1, once the order is settled.
    QVERIFY(test::write(s.f.db(), Sql::updateById(u"业务"_s, {{u"工单"_s, u"结单"_s}}, s.order)));
    // Shows that complaints neither use up follow-up numbers nor mark the order as followed up.
    FollowUpWindow w(s.f.session, s.summary());
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_回访编号"_s)->text(), u"HF201251-1"_s);
    QCOMPARE(s.f.orderText(s.order, u"回访"_s), QString());
}

void FollowUpWindowTest::complaintFieldsRequired()
{
    Shop s;
    FollowUpWindow w(s.f.session, s.summary());
    MessageRecorder rec;
    // Must be cleared by hand, since the window preselects the order's worker here.
    child<QComboBox>(&w, u"组合框_被投诉人"_s)->setCurrentIndex(-1);
    fillComplaint(w, u"迟到"_s);
    addComplaint(w);
    SHOPDESK_VERIFY_MESSAGE(rec, u"品牌，型号，被投诉的人，投诉内容"_s, u"NO"_s, MsgIcon::None);
    QCOMPARE(s.f.count(u"投诉"_s), 0);
    QCOMPARE(s.f.setting(u"投诉管理"_s, u"投诉尾号"_s), u"1"_s);
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_投诉内容"_s)->text(), u"迟到"_s);
}

void FollowUpWindowTest::pageOpensItAndRefreshes()
{
    Shop s;
    // The order stores the numbers KH1 and YG2, while the window must show 张三 and 钱七, so the page
    // has to look the names up. The new brand 美的 proves that the values come from the order's row.
    QVERIFY(test::write(s.f.db(), Sql::updateById(
        u"业务"_s, {{u"客户"_s, u"KH1"_s}, {u"工作员"_s, u"YG2"_s}, {u"品牌"_s, u"美的"_s}, {u"型号"_s, u"KFR"_s}},
        s.order)));
    ServicePage page(s.f.session);
    page.openPage();
    // Choosing 全部 keeps the listing independent of whatever filter the page opens with.
    child<QComboBox>(&page, u"组合框_业务显示"_s)->setCurrentIndex(
        child<QComboBox>(&page, u"组合框_业务显示"_s)->findText(u"全部"_s));
    page.displayChosen();
    QVERIFY(page.selectRowWithId(s.order));
    page.detailTabs()->setCurrentIndex(ServicePage::FollowUpTab);
    child<QAction>(&page, u"动作_投访"_s)->trigger();
    // The page is the window's parent, which is why findChild reaches it.
    QPointer<FollowUpWindow> w = page.findChild<FollowUpWindow *>();
    QVERIFY(w);
    QCOMPARE(child<QLineEdit>(w, u"编辑框_回访客户"_s)->text(), u"张三"_s);
    QCOMPARE(child<QComboBox>(w, u"组合框_被投诉人"_s)->currentText(), u"钱七"_s);
    QCOMPARE(child<QComboBox>(w, u"组合框_回访品牌"_s)->currentText(), u"美的"_s);
    MessageRecorder rec;
    fillFollowUp(*w);
    saveFollowUp(*w);
    SHOPDESK_VERIFY_MESSAGE(rec, u"添加成功"_s, u"OK"_s, MsgIcon::None);
    // The follow-up list on the page shows the new row without being reopened, and the order stays
    // selected.
    QCOMPARE(page.followUpModel()->rowCount(), 1);
    QVERIFY(page.selectedRow() >= 0);
}

SHOPDESK_TEST(FollowUpWindowTest)
#include "followupwindow_test.moc"
