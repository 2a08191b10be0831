/*
 * Works the settlement window the way a user does: the sales page opens it for a selected order,
 * the tests fill in its controls and click 按钮_销售结单, then compare the recorded message with what
 * the database holds. Shop supplies the order and accounts, openWindow() takes the page to the
 * open window, and chooseAccount() goes through the steps of a settlement on account.
 * MessageRecorder collects the messages, so a test can also check that none appeared.
 */
#include "settle_fixture.h"
#include "testregistry.h"
#include "uitestsupport.h"

#include "common/messages.h"
#include "common/orderprintout.h"
#include "sales/saleslist.h"
#include "sales/ui/salespage.h"
#include "sales/ui/salessettlementwindow.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
using test::child;
using test::saleLine;

// A dispatched order of 20.2 on a Saturday, and three accounts.
struct Shop {
    // Each test declares its Shop before the page, so the page and its windows are destroyed first
    // and the session they were built with last.
    test::SalesOrderFixture f;
    qint64 order = 0;
    qint64 zhang = 0;
    qint64 zhangToo = 0;
    qint64 closed = 0;
    Shop()
    {
        f.addCustomer(u"KH1"_s, u"张三"_s);
        f.addEmployee(u"YG1"_s, u"李四"_s);
        // Two pieces at 10.1 give the total of 20.2. The order's date, 5 May, differs from the 1
        // May that the window proposes for settling, so the two cannot be confused in a check.
        order = f.addOrder(u"XS201255-1"_s, SalesState::dispatched,
                           {saleLine(u"LK1"_s, u"电视机"_s, u"2"_s, u"10.1"_s)}, u"20120505"_s);
        zhang = test::addAccount(f, {u"QK20123271"_s, u"张三"_s, u"100.1"_s});
        // Has the same name as the account before it, so the two can only be told apart by number.
        // Its credit of 1 differs from the 3 that the first one shows.
        zhangToo = test::addAccount(f, {u"QK20123272"_s, u"张三"_s, u"9"_s, u"可欠款"_s, u"1"_s});
        // Another name that the initials Z find, on an account that may not be charged.
        closed = test::addAccount(f, {u"QK20123273"_s, u"张山"_s, u"0"_s, u"不欠款"_s, u"0"_s});
    }
};

// The page with the order selected and its settlement window open.
SalesSettlementWindow *openWindow(SalesPage &page, qint64 order)
{
    // The order of calls matters: openPage() lists the orders, selectOrder() needs the order in
    // that list, and settleOrder() acts on the selection. The window is a child of the page, so
    // findChild() reaches it, and the result is null if none was opened.
    page.openPage();
    page.selectOrder(order);
    page.settleOrder();
    return page.findChild<SalesSettlementWindow *>();
}

void chooseAccount(SalesSettlementWindow *w, const QString &initials, const QString &entry)
{
    // The kind of settlement comes first, because the account controls are disabled while 普通结单 is
    // chosen. Typing the initials then fills the account list, and only after that can the entry
    // be looked up.
    auto *kind = child<QComboBox>(w, u"组合框_结单方式"_s);
    kind->setCurrentIndex(kind->findText(u"欠款结单"_s));
    child<QLineEdit>(w, u"编辑框_销售首拼"_s)->setText(initials);
    auto *account = child<QComboBox>(w, u"组合框_销售欠款"_s);
    const int index = account->findText(entry);
    QVERIFY2(index >= 0, qPrintable(entry));
    account->setCurrentIndex(index);
    // QComboBox emits activated() only for a choice made by the user, not for setCurrentIndex().
    // It is emitted by hand so that whatever the window ties to such a choice runs here too.
    emit account->activated(index);
}

QStringList entries(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}
} // namespace

class SettleSalesWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithTheOrder();
    void accountSearchAndCredit();
    void onAccountInOneClick();
    void onAccountSettlesAndCloses();
    void paidSettlementStaysOpen();
    void settledOrderKeepsItsRow();
    void refusals_data();
    void refusals();
    void failureIsReported_data();
    void failureIsReported();
    void printoutCarriesTheOrderDate();
};

void SettleSalesWindowTest::opensWithTheOrder()
{
    Shop s;
    MessageRecorder rec;
    // Written before the page is opened, so that the window finds the note among the order's data.
    QVERIFY(test::write(s.f.db(), Sql::updateById(u"销售"_s, {{u"备注"_s, u"送货上门"_s}}, s.order)));
    SalesPage page(s.f.session);
    SalesSettlementWindow *w = openWindow(page, s.order);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), u"销售结单操作"_s);
    QCOMPARE(child<QLabel>(w, u"标签_合计"_s)->text(), u"20.2"_s);
    QCOMPARE(child<QLineEdit>(w, u"编辑框_销售备注"_s)->text(), u"送货上门"_s);
    // The proposed date is not taken from the order, which is dated 5 May.
    QCOMPARE(child<QDateEdit>(w, u"日期框_结单时间"_s)->date(), QDate(2012, 5, 1));
    QCOMPARE(child<QComboBox>(w, u"组合框_结单方式"_s)->currentText(), u"普通结单"_s);
    // Paid: the account controls wait.
    QVERIFY(!child<QComboBox>(w, u"组合框_销售欠款"_s)->isEnabled());
    QVERIFY(!child<QLineEdit>(w, u"编辑框_销售首拼"_s)->isEnabled());
    chooseAccount(w, u"ZS"_s, u"张三（QK20123271）"_s);
    QVERIFY(child<QComboBox>(w, u"组合框_销售欠款"_s)->isEnabled());
    test::saveShot(w, u"settle_sales_window"_s);
    // The credit shows beside the account, no message to close first.
    QCOMPARE(child<QLabel>(w, u"标签_信用度"_s)->text(), u"该客户信用度为【 3 】"_s);
    QVERIFY(rec.entries.isEmpty());
}

void SettleSalesWindowTest::accountSearchAndCredit()
{
    Shop s;
    MessageRecorder rec;
    SalesPage page(s.f.session);
    SalesSettlementWindow *w = openWindow(page, s.order);
    auto *account = child<QComboBox>(w, u"组合框_销售欠款"_s);
    auto *initials = child<QLineEdit>(w, u"编辑框_销售首拼"_s);
    initials->setText(u"Z"_s);
    // A name two accounts share shows their numbers.
    QCOMPARE(entries(account),
             (QStringList{u"张三（QK20123271）"_s, u"张三（QK20123272）"_s, u"张山"_s}));
    // The percent sign is searched for as a plain character. Used as an SQL wildcard it would list
    // all the accounts.
    initials->setText(u"%"_s);
    QCOMPARE(account->count(), 0);
    // Without initials the list is empty instead of showing each account.
    initials->clear();
    QCOMPARE(account->count(), 0);
    // The second 张三 shows a credit of 1 where the first shows 3, so the figure belongs to the
    // chosen account and not to the name.
    chooseAccount(w, u"ZS"_s, u"张三（QK20123272）"_s);
    QCOMPARE(child<QLabel>(w, u"标签_信用度"_s)->text(), u"该客户信用度为【 1 】"_s);
    QVERIFY(rec.entries.isEmpty());
}

// Initials that find one account choose it: one click on 结单 settles.
void SettleSalesWindowTest::onAccountInOneClick()
{
    Shop s;
    // The only account with the initials WW. Its name is unique too, so its entry carries no
    // number.
    const qint64 wang = test::addAccount(s.f, {u"QK20123274"_s, u"王五"_s, u"0"_s, u"可欠款"_s, u"2"_s, u"WW"_s});
    MessageRecorder rec;
    SalesPage page(s.f.session);
    SalesSettlementWindow *w = openWindow(page, s.order);
    auto *kind = child<QComboBox>(w, u"组合框_结单方式"_s);
    kind->setCurrentIndex(kind->findText(u"欠款结单"_s));
    child<QLineEdit>(w, u"编辑框_销售首拼"_s)->setText(u"WW"_s);
    // Here activated() is not emitted: a single match is selected, and its credit shown, by the
    // search itself.
    QCOMPARE(child<QComboBox>(w, u"组合框_销售欠款"_s)->currentText(), u"王五"_s);
    QCOMPARE(child<QLabel>(w, u"标签_信用度"_s)->text(), u"该客户信用度为【 2 】"_s);
    child<QPushButton>(w, u"按钮_销售结单"_s)->click();
    // The one message is the settlement's own.
    QCOMPARE(rec.entries.size(), 1);
    SHOPDESK_VERIFY_MESSAGE(rec, u"欠款结单成功！"_s, u"OK"_s, MsgIcon::None);
    QCOMPARE(s.f.text(u"欠款"_s, wang, u"欠款余额"_s), u"20.2"_s);
}

void SettleSalesWindowTest::onAccountSettlesAndCloses()
{
    Shop s;
    MessageRecorder rec;
    SalesPage page(s.f.session);
    SalesSettlementWindow *w = openWindow(page, s.order);
    // QPointer turns null once the window is destroyed, which a plain pointer could not tell. w
    // must not be used after that point.
    QPointer<SalesSettlementWindow> alive(w);
    chooseAccount(w, u"ZS"_s, u"张三（QK20123272）"_s);
    child<QLineEdit>(w, u"编辑框_销售备注"_s)->setText(u"月底结"_s);
    child<QPushButton>(w, u"按钮_销售结单"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"欠款结单成功！"_s, u"OK"_s, MsgIcon::None);
    // A window released with deleteLater() is destroyed only when its deferred delete event is
    // delivered. No event loop runs in the test, so the event is sent here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!alive);
    // 9 + 20.2 = 29.2 on the chosen account, while the other 张三 keeps its 100.1.
    QCOMPARE(s.f.text(u"欠款"_s, s.zhangToo, u"欠款余额"_s), u"29.2"_s);
    QCOMPARE(s.f.text(u"欠款"_s, s.zhang, u"欠款余额"_s), u"100.1"_s);
    // The customer number comes from the order, the handler is the user of the session, and the
    // note is the one typed into the window.
    QCOMPARE(s.f.rows(u"欠款详细"_s, test::debtLineColumns),
             QList<QStringList>({{u"单据=XS201255-1"_s, u"账号=QK20123272"_s, u"客户=KH1"_s, u"经手人=admin"_s,
                                  u"分类=销售"_s, u"合计=20.2"_s, u"还欠=20.2"_s, u"日期=2012年5月1日"_s,
                                  u"状态=欠"_s, u"备注=月底结"_s}}));
    // The page lists the open orders again, and the order just settled
    // stays in sight, selected, for its follow-up or print.
    QCOMPARE(page.orderModel()->rowCount(), 1);
    QCOMPARE(page.selectedOrder().id, s.order);
    QCOMPARE(page.selectedOrder().state, SalesState::settled);
    // Listing again follows the filter.
    page.filterChosen();
    QCOMPARE(page.orderModel()->rowCount(), 0);
}

// Among the open orders, the one just settled keeps its row (not moved to the
// bottom) and no step is offered on it any more.
void SettleSalesWindowTest::settledOrderKeepsItsRow()
{
    Shop s;
    const qint64 later = s.f.addOrder(u"XS201255-2"_s, SalesState::dispatched,
                                      {saleLine(u"LK1"_s, u"电视机"_s, u"1"_s, u"10"_s)}, u"20120505"_s);
    MessageRecorder rec;
    SalesPage page(s.f.session);
    page.openPage();
    QCOMPARE(page.orderModel()->rowCount(), 2);
    page.selectOrder(s.order);
    // Both orders bear the same date, so the test does not assume which is listed first. It notes
    // the row before settling and expects the same row afterwards.
    const QString numberAt0 = page.orderModel()->text(0, SalesOrderNumber);
    const int row = numberAt0 == u"XS201255-1"_s ? 0 : 1;
    page.settleOrder();
    SalesSettlementWindow *w = page.findChild<SalesSettlementWindow *>();
    QVERIFY(w);
    child<QPushButton>(w, u"按钮_销售结单"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"结单OK"_s, u"OK"_s, MsgIcon::None);
    QCOMPARE(page.orderModel()->rowCount(), 2);
    QCOMPARE(page.orderModel()->text(row, SalesOrderNumber), u"XS201255-1"_s);
    QCOMPARE(page.orderModel()->text(row, SalesOrderState), SalesState::settled);
    QCOMPARE(page.selectedOrder().id, s.order);
    // Looks an action up by its caption. A caption that is not found counts as not enabled, so the
    // last check, which expects 结单 to be enabled for the other order, also shows that this lookup
    // finds it.
    const auto enabled = [&page](const QString &caption) {
        for (const QAction *a : page.findChildren<QAction *>()) {
            if (a->text() == caption)
                return a->isEnabled();
        }
        return false;
    };
    for (const QString &step : {u"审核"_s, u"出库"_s, u"结单"_s})
        QVERIFY2(!enabled(step), qPrintable(step));
    // The other order still offers its step.
    page.selectOrder(later);
    QVERIFY(enabled(u"结单"_s));
    test::saveShot(&page, u"sales-settled-in-place"_s);
}

// After a normal settlement the window stays open with its button disabled. One on account closes
// the window instead.
void SettleSalesWindowTest::paidSettlementStaysOpen()
{
    Shop s;
    MessageRecorder rec;
    SalesPage page(s.f.session);
    SalesSettlementWindow *w = openWindow(page, s.order);
    // Not the proposed 1 May, so the stored 结单时间 has to come from the date box.
    child<QDateEdit>(w, u"日期框_结单时间"_s)->setDate(QDate(2012, 5, 2));
    auto *settle = child<QPushButton>(w, u"按钮_销售结单"_s);
    settle->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"结单OK"_s, u"OK"_s, MsgIcon::None);
    // isVisible() is false for a child of a page that is not shown itself. isHidden() only tells
    // whether the window was hidden or closed, so the check holds either way.
    QVERIFY(w->isVisible() || !w->isHidden());
    QVERIFY(!settle->isEnabled());
    QCOMPARE(s.f.text(u"销售"_s, s.order, u"工单"_s), u"结单"_s);
    QCOMPARE(s.f.text(u"销售"_s, s.order, u"结单时间"_s), u"2012年5月2日"_s);
    QCOMPARE(s.f.count(u"欠款详细"_s), 0);
    // Another window on the same order finds it settled.
    SalesOrderRow row;
    // The row carries only the id and number and says nothing of the state. The second window must
    // learn from the database that the order is settled.
    row.id = s.order;
    row.number = u"XS201255-1"_s;
    SalesSettlementWindow second(s.f.session, row);
    child<QPushButton>(&second, u"按钮_销售结单"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"该单已结单，无需再次操作！"_s, u"警告"_s, MsgIcon::None);
    QVERIFY(!child<QPushButton>(&second, u"按钮_销售结单"_s)->isEnabled());
    // The refused second attempt has not replaced the date of the first.
    QCOMPARE(s.f.text(u"销售"_s, s.order, u"结单时间"_s), u"2012年5月2日"_s);
}

void SettleSalesWindowTest::refusals_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("message");
    // An empty entry stands for switching to 欠款结单 without picking an account.
    QTest::newRow("no account chosen") << QString() << u"请选择欠款客户！"_s;
    QTest::newRow("no debt allowed") << u"张山"_s << u"该客户未开设欠款挂账！"_s;
}

void SettleSalesWindowTest::refusals()
{
    QFETCH(QString, entry);
    QFETCH(QString, message);
    Shop s;
    MessageRecorder rec;
    SalesPage page(s.f.session);
    SalesSettlementWindow *w = openWindow(page, s.order);
    if (entry.isEmpty()) {
        auto *kind = child<QComboBox>(w, u"组合框_结单方式"_s);
        kind->setCurrentIndex(kind->findText(u"欠款结单"_s));
    } else {
        chooseAccount(w, u"Z"_s, entry);
    }
    // Taken just before the click, so the later comparison covers what the click did and nothing
    // else.
    const QList<QStringList> accounts = s.f.rows(u"欠款"_s, test::accountColumns);
    child<QPushButton>(w, u"按钮_销售结单"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, message, u"NO"_s, MsgIcon::None);
    QVERIFY(w->isVisible() || !w->isHidden());
    QCOMPARE(s.f.rows(u"欠款"_s, test::accountColumns), accounts);
    QCOMPARE(s.f.count(u"欠款详细"_s), 0);
    QCOMPARE(s.f.text(u"销售"_s, s.order, u"工单"_s), SalesState::dispatched);
}

void SettleSalesWindowTest::failureIsReported_data()
{
    QTest::addColumn<bool>("viaAccount");
    QTest::addColumn<QString>("message");
    QTest::newRow("paid") << false << u"结单失败！"_s;
    QTest::newRow("on account") << true << u"欠款结单失败！"_s;
}

void SettleSalesWindowTest::failureIsReported()
{
    QFETCH(bool, viaAccount);
    QFETCH(QString, message);
    Shop s;
    MessageRecorder rec;
    SalesPage page(s.f.session);
    SalesSettlementWindow *w = openWindow(page, s.order);
    if (viaAccount)
        chooseAccount(w, u"ZS"_s, u"张三（QK20123271）"_s);
    // The workstation loses its connection before the click.
    s.f.db().close();
    child<QPushButton>(w, u"按钮_销售结单"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, message, u"NO"_s, MsgIcon::None);
    // The button stays enabled, so the user can try again once the connection is back.
    QVERIFY(child<QPushButton>(w, u"按钮_销售结单"_s)->isEnabled());
    // The session's connection is closed by now, so the stored values are read through the
    // fixture's database object instead.
    QCOMPARE(s.f.database.storedText(u"销售"_s, s.order, u"工单"_s), SalesState::dispatched);
    QCOMPARE(s.f.database.storedText(u"欠款"_s, s.zhang, u"欠款余额"_s), u"100.1"_s);
}

void SettleSalesWindowTest::printoutCarriesTheOrderDate()
{
    Shop s;
    MessageRecorder rec;
    SalesPage page(s.f.session);
    SalesSettlementWindow *w = openWindow(page, s.order);
    // This note is only typed, not saved. The printout must take it from the edit box.
    child<QLineEdit>(w, u"编辑框_销售备注"_s)->setText(u"只打印"_s);
    bool read = false;
    // The flag reports whether the order's data could be read. It starts out false, so the check
    // passes only if printout() sets it.
    const OrderPrintout p = w->printout(&read);
    QVERIFY(read);
    QCOMPARE(p.number, u"XS201255-1"_s);
    QCOMPARE(p.dateText, u"20120505"_s);
    // Worked out from the order's own date: 5 May 2012 was a Saturday. With the proposed
    // settlement date of 1 May it would be a Tuesday.
    QCOMPARE(p.weekdayDate, QDate(2012, 5, 5));
    QCOMPARE(weekdayName(p.weekdayDate), u"星期六"_s);
    QCOMPARE(p.note, u"只打印"_s);
    QCOMPARE(p.company, u"张三公司"_s);
    // The printout shows the employee's name where the order stores a number.
    QCOMPARE(p.salesperson, u"李四"_s);
    QCOMPARE(p.preparedBy, u"admin"_s);
    QCOMPARE(p.lines.size(), 1);
    QCOMPARE(p.total.text(), u"20.2"_s);
    // Printing settles nothing.
    QCOMPARE(s.f.text(u"销售"_s, s.order, u"工单"_s), SalesState::dispatched);
}

SHOPDESK_TEST(SettleSalesWindowTest)
#include "settle_saleswindow_test.moc"
