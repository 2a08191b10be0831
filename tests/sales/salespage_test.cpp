/*
 * Drives the sales page, and the detail and entry windows it opens, and checks what they show,
 * what they say and what they store. A test builds Orders for the data, a MessageRecorder that
 * catches message boxes and replays queued answers, and then a page or window on the fixture's
 * session. openPage() comes before choose(), which finds an order only among the rows listed at
 * that moment. Results are read back from the page and from the tables, so a change that reaches
 * only one of them is noticed.
 */
#include "salesorder_fixture.h"
#include "modelcheck.h"
#include "testregistry.h"
#include "printcapture.h"
#include "uitestsupport.h"

#include "common/messages.h"
#include "sales/saleslist.h"
#include "sales/salesorderlines.h"
#include "sales/ui/salesdetailwindow.h"
#include "sales/ui/salesentrywindow.h"
#include "sales/ui/salespage.h"

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QTableView>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
using test::child;
using test::saleLine;

QAction *action(SalesPage &page, const QString &caption) { return child<QAction>(&page, u"动作_"_s + caption); }

// Selects by the id in the row whose number matches exactly, so XS201251-1 cannot pick
// XS201251-10. An order the current filter hides is not found; a settled one needs chooseFilter()
// first.
void choose(SalesPage &page, const QString &number)
{
    for (int r = 0; r < page.orderModel()->rowCount(); ++r) {
        if (page.orderModel()->text(r, SalesOrderNumber) == number) {
            page.selectOrder(page.orderModel()->text(r, SalesOrderId).toLongLong());
            return;
        }
    }
    QFAIL(qPrintable(u"order not listed: "_s + number));
}

// Setting the index from code does not emit QComboBox's activated signal, which is kept for user
// choices, so filterChosen() is called by hand to apply it. A text the box lacks gives index -1.
void chooseFilter(SalesPage &page, const QString &text)
{
    auto *filter = child<QComboBox>(&page, u"组合框_销售查询"_s);
    filter->setCurrentIndex(filter->findText(text));
    page.filterChosen();
}

// Four orders in every state, one from April, and their lines.
struct Orders {
    test::SalesOrderFixture f;
    qint64 tv = 0;
    qint64 waiting = 0;
    qint64 settled = 0;
    explicit Orders(const QString &rights = test::allSalesRights) : f(rights)
    {
        // The opening stock is 5 and the orders below leave it there, though they sell 2 + 1 + 1 +
        // 1 sets. The stock figures in the deletion tests count from this 5.
        tv = f.addGoods(u"LK1"_s, u"电视机"_s, u"X1"_s, u"5"_s);
        f.addCustomer(u"KH1"_s, u"张三"_s);
        f.addEmployee(u"YG1"_s, u"李四"_s);
        // 2 x 12.5 = 25 and 1 x 12.5 make 37.5, the total expected on the page and in the detail
        // window. The * line has no goods record behind it.
        waiting = f.addOrder(u"XS201251-1"_s, SalesState::awaitingReview,
                             {saleLine(u"LK1"_s, u"电视机"_s, u"2"_s, u"12.5"_s),
                              saleLine(u"*"_s, u"安装"_s, u"1"_s, u"12.5"_s)});
        // This number begins with the one above, so matching by prefix would mix up the two
        // orders.
        f.addOrder(u"XS201251-10"_s, SalesState::awaitingDispatch, {saleLine(u"LK1"_s, u"电视机"_s, u"1"_s, u"100"_s)});
        f.addOrder(u"XS201251-11"_s, SalesState::dispatched, {saleLine(u"LK1"_s, u"电视机"_s, u"1"_s, u"100"_s)});
        // Only this order is given a date; the others come out as 20120501. One day separates
        // them, and so does the end of a month.
        settled = f.addOrder(u"XS2012430-1"_s, SalesState::settled, {saleLine(u"LK1"_s, u"电视机"_s, u"1"_s, u"100"_s)},
                             u"20120430"_s);
    }
};
} // namespace

// Qt Test runs a slot once for each row supplied by the slot of the same name ending in _data.
// Each test builds its own Orders, so stock and states changed by one do not carry over to the
// next.
class SalesPageTest : public QObject {
    Q_OBJECT
private slots:
    void openingHidesSettledOrders();
    void filters_data();
    void filters();
    void searches_data();
    void searches();
    void selectionShowsLinesAndSteps();
    void reviewAndDispatch();
    void staleReviewIsRefused();
    void stepsAreGated();
    void deleteGivesStockBack();
    void settledDeletion_data();
    void settledDeletion();
    void editRules();
    void detailWindowListsTheOrder();
    void settledOrderPrintsAsItsForm();
    void detailSearches_data();
    void detailSearches();
    void longListCountsWhenWhole();
};

void SalesPageTest::openingHidesSettledOrders()
{
    Orders o;
    MessageRecorder rec;
    SalesPage page(o.f.session);
    page.openPage();
    QCOMPARE(test::columnTexts(page.orderModel(), SalesOrderNumber),
             (QStringList{u"XS201251-1"_s, u"XS201251-10"_s, u"XS201251-11"_s}));
    QCOMPARE(page.orderModel()->text(0, SalesOrderCustomer), u"张三"_s);
    QCOMPARE(page.orderModel()->text(0, SalesOrderSalesperson), u"李四"_s);
    QCOMPARE(page.orderModel()->text(0, SalesOrderTotal), u"37.5"_s);
    chooseFilter(page, u"显示全部记录"_s);
    QCOMPARE(page.orderModel()->rowCount(), 4);
    // Rows follow the order of adding here: the settled order sits last, at row 3, although its
    // number would sort first as text.
    const QModelIndex state = page.orderModel()->index(3, SalesOrderState);
    QCOMPARE(state.data().toString(), u"结单"_s);
    QCOMPARE(state.data(Qt::BackgroundRole).value<QColor>(), QColor(0, 255, 0));
    // An invalid variant means the model gives no background for this state, leaving the colour to
    // the view.
    QVERIFY(!page.orderModel()->index(0, SalesOrderState).data(Qt::BackgroundRole).isValid());
    page.resize(900, 500);
    test::saveShot(&page, u"salespage"_s);
    QVERIFY(rec.entries.isEmpty());
}

// The expected rows rest on the fixture's day being 1 May 2012, not on the real date.
void SalesPageTest::filters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("numbers");
    QTest::newRow("today") << u"显示当天记录"_s
                           << QStringList{u"XS201251-1"_s, u"XS201251-10"_s, u"XS201251-11"_s};
    // 30 April is only a day earlier but outside the month, so a filter that counted back thirty
    // days would list a fourth order and fail.
    QTest::newRow("month") << u"显示本月记录"_s
                           << QStringList{u"XS201251-1"_s, u"XS201251-10"_s, u"XS201251-11"_s};
    QTest::newRow("settled") << u"结单"_s << QStringList{u"XS2012430-1"_s};
    QTest::newRow("to dispatch") << u"待发"_s << QStringList{u"XS201251-10"_s};
}

void SalesPageTest::filters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, numbers);
    Orders o;
    MessageRecorder rec;
    SalesPage page(o.f.session);
    page.openPage();
    chooseFilter(page, filter);
    QCOMPARE(test::columnTexts(page.orderModel(), SalesOrderNumber), numbers);
}

void SalesPageTest::searches_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("numbers");
    // All four numbers contain -1, so the match may fall anywhere in the number. The settled order
    // among them shows that a search is not held to the opening filter.
    QTest::newRow("number") << u"销售单据"_s << u"-1"_s
                            << QStringList{u"XS201251-1"_s, u"XS201251-10"_s, u"XS201251-11"_s, u"XS2012430-1"_s};
    // As a LIKE wildcard % would match every order; taken literally it occurs in no number.
    QTest::newRow("wildcard is literal") << u"销售单据"_s << u"%"_s << QStringList{};
    // The quote has to reach the query as data; pasted into the statement it would end the string
    // literal.
    QTest::newRow("quote") << u"销售单据"_s << u"'"_s << QStringList{};
    QTest::newRow("salesperson by name") << u"经手人"_s << u"李"_s
                                         << QStringList{u"XS201251-1"_s, u"XS201251-10"_s, u"XS201251-11"_s,
                                                        u"XS2012430-1"_s};
    QTest::newRow("day") << u"时间"_s << u"2012-04-30"_s << QStringList{u"XS2012430-1"_s};
}

void SalesPageTest::searches()
{
    QFETCH(QString, entry);
    QFETCH(QString, text);
    QFETCH(QStringList, numbers);
    Orders o;
    MessageRecorder rec;
    SalesPage page(o.f.session);
    page.openPage();
    child<QComboBox>(&page, u"组合框_销售查找"_s)->setCurrentText(entry);
    if (entry == u"时间"_s)
        child<QDateEdit>(&page, u"日期框_销售列查找条件"_s)->setDate(QDate::fromString(text, u"yyyy-MM-dd"_s));
    else
        child<QLineEdit>(&page, u"编辑框_销售列查找条件"_s)->setText(text);
    child<QPushButton>(&page, u"按钮_员工开始1"_s)->click();
    QCOMPARE(test::columnTexts(page.orderModel(), SalesOrderNumber), numbers);
    // Finding nothing is no error: the rows for % and the quote must pass without a message too.
    QVERIFY(rec.entries.isEmpty());
}

// Each state before settling enables exactly one step: awaiting review allows 审核, awaiting
// dispatch 出库, dispatched 结单.
void SalesPageTest::selectionShowsLinesAndSteps()
{
    Orders o;
    MessageRecorder rec;
    SalesPage page(o.f.session);
    page.openPage();
    const QList<std::pair<QString, QString>> cases{
        {u"XS201251-1"_s, u"审核"_s}, {u"XS201251-10"_s, u"出库"_s}, {u"XS201251-11"_s, u"结单"_s}};
    for (const auto &[number, enabled] : cases) {
        choose(page, number);
        // All three steps are compared for each order, so one left enabled from the order chosen
        // before is caught.
        for (const QString &step : {u"审核"_s, u"出库"_s, u"结单"_s})
            QCOMPARE(action(page, step)->isEnabled(), step == enabled);
    }
    // Only the order's own lines, not those of XS201251-10.
    choose(page, u"XS201251-1"_s);
    QCOMPARE(test::columnTexts(page.lineModel(), LineName), (QStringList{u"电视机"_s, u"安装"_s}));
    QCOMPARE(test::columnTexts(page.lineModel(), LineGoods), (QStringList{u"LK1"_s, u"*"_s}));
    QCOMPARE(test::columnTexts(page.lineModel(), LineTotal), (QStringList{u"25"_s, u"12.5"_s}));
}

// Takes one order from review to the request for settlement on the same page, so each step also
// proves that the page picked up the state left by the step before.
void SalesPageTest::reviewAndDispatch()
{
    Orders o;
    MessageRecorder rec;
    SalesPage page(o.f.session);
    page.openPage();
    choose(page, u"XS201251-1"_s);
    // One queued answer declines the first confirmation. With the queue empty the recorder
    // accepts, so the same trigger goes through the second time.
    rec.answers << false;
    action(page, u"审核"_s)->trigger();
    QCOMPARE(rec.last().text, u"你确定要审核该定单！"_s);
    QCOMPARE(o.f.text(u"销售"_s, o.waiting, u"工单"_s), SalesState::awaitingReview);
    action(page, u"审核"_s)->trigger();
    SHOPDESK_VERIFY_MESSAGE(rec, u"对该单审核成功！"_s, u"OK"_s, MsgIcon::Information);
    // There is no new choose() here: the page has to keep its selection and reload the state after
    // the step.
    QCOMPARE(page.selectedOrder().state, SalesState::awaitingDispatch);
    QVERIFY(!action(page, u"审核"_s)->isEnabled());
    QVERIFY(action(page, u"出库"_s)->isEnabled());
    action(page, u"出库"_s)->trigger();
    SHOPDESK_VERIFY_MESSAGE(rec, u"货物已发货成功！"_s, u"OK"_s, MsgIcon::Information);
    QCOMPARE(o.f.text(u"销售"_s, o.waiting, u"工单"_s), SalesState::dispatched);
    QVERIFY(action(page, u"结单"_s)->isEnabled());
    // The page passes settling on through a signal. The spy must exist before the trigger, since
    // it records only what is emitted once it is connected.
    QSignalSpy settle(&page, &SalesPage::settleRequested);
    action(page, u"结单"_s)->trigger();
    QCOMPARE(settle.size(), 1);
}

void SalesPageTest::staleReviewIsRefused()
{
    Orders o;
    MessageRecorder rec;
    SalesPage page(o.f.session);
    page.openPage();
    choose(page, u"XS201251-1"_s);
    // Another workstation reviews and dispatches it meanwhile.
    QCOMPARE(reviewSalesOrder(o.f.db(), o.waiting), SalesStepStatus::Done);
    // These calls go past the page, which still believes the order awaits review. Its 审核 action
    // therefore stays enabled and the trigger below is not ignored.
    QCOMPARE(dispatchSalesOrder(o.f.db(), o.waiting), SalesStepStatus::Done);
    action(page, u"审核"_s)->trigger();
    SHOPDESK_VERIFY_MESSAGE(rec, u"审核失败！"_s, u"错误"_s, MsgIcon::Warning);
    // The refusal also refreshes the page: the selection has moved on two states and now offers
    // 结单.
    QCOMPARE(page.selectedOrder().state, SalesState::dispatched);
    QCOMPARE(o.f.text(u"销售"_s, o.waiting, u"工单"_s), SalesState::dispatched);
    QVERIFY(action(page, u"结单"_s)->isEnabled());
}

// Rights are tested when an action is triggered, not by disabling it: a disabled QAction ignores
// trigger(), and no message would be recorded.
void SalesPageTest::stepsAreGated()
{
    Orders o(u"销售管理|销售新增|"_s);
    MessageRecorder rec;
    SalesPage page(o.f.session);
    page.openPage();
    // The three steps are paired with orders whose state allows them, so only the missing right
    // can be the ground for refusal.
    const QList<std::pair<QString, QString>> gated{{u"XS201251-1"_s, u"审核"_s},   {u"XS201251-10"_s, u"出库"_s},
                                                   {u"XS201251-11"_s, u"结单"_s}, {u"XS201251-1"_s, u"删除"_s},
                                                   {u"XS201251-1"_s, u"修改"_s},  {u"XS201251-1"_s, u"详细"_s}};
    for (const auto &[number, step] : gated) {
        choose(page, number);
        rec.clear();
        action(page, step)->trigger();
        SHOPDESK_VERIFY_MESSAGE(rec, u"您无权操作该功能"_s, u"NO"_s, MsgIcon::Warning);
    }
    QCOMPARE(o.f.text(u"销售"_s, o.waiting, u"工单"_s), SalesState::awaitingReview);
    // Missing selections are told.
    Orders all;
    // The second fixture has full rights, so the message comes from the missing selection. A page
    // has nothing selected after openPage().
    SalesPage other(all.f.session);
    other.openPage();
    const QList<std::pair<QString, QString>> cases{{u"修改"_s, u"请选择需要修改的主单据！"_s},
                                                   {u"删除"_s, u"请选择需要删除的数据！"_s},
                                                   {u"详细"_s, u"请选择需要查看的主单据！"_s},
                                                   {u"审核"_s, u"请选择需要审核的主单据！"_s},
                                                   {u"出库"_s, u"请选择需要发货的主单据！"_s},
                                                   {u"结单"_s, u"请选择需要查看的主单据！"_s}};
    for (const auto &[caption, message] : cases) {
        rec.clear();
        action(other, caption)->trigger();
        SHOPDESK_VERIFY_MESSAGE(rec, message, u"NO"_s, MsgIcon::Warning);
    }
}

void SalesPageTest::deleteGivesStockBack()
{
    Orders o;
    MessageRecorder rec;
    SalesPage page(o.f.session);
    page.openPage();
    choose(page, u"XS201251-1"_s);
    rec.answers << false;
    action(page, u"删除"_s)->trigger();
    QVERIFY(rec.last().cancelIsDefault);
    QCOMPARE(rec.last().text,
             u"你确定要删除该数据，如果该单被删除，该单下所有明细将会被删除！\r\n请谨慎操作，数据无价"_s);
    QCOMPARE(o.f.count(u"销售"_s), 4);
    action(page, u"删除"_s)->trigger();
    SHOPDESK_VERIFY_MESSAGE(rec, u"数据成功删除！"_s, u"OK"_s, MsgIcon::None);
    // The deleted order held two sets: 5 + 2 = 7.
    QCOMPARE(o.f.stock(o.tv), u"7"_s);
    QCOMPARE(o.f.count(u"销售"_s), 3);
    // The fixture stores five lines, two of them in the deleted order, which leaves 3.
    QCOMPARE(o.f.count(u"销售详细"_s), 3);
    QCOMPARE(test::columnTexts(page.orderModel(), SalesOrderNumber), (QStringList{u"XS201251-10"_s, u"XS201251-11"_s}));
}

// Both rows have the same rights; the session's role alone decides whether a settled order may be
// deleted.
void SalesPageTest::settledDeletion_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("ordersLeft");
    QTest::newRow("cashier") << u"收银台"_s << u"该记录已被结单，无法删除该记录！"_s << 4;
    QTest::newRow("administrator") << u"管理员"_s << u"数据成功删除！"_s << 3;
}

void SalesPageTest::settledDeletion()
{
    QFETCH(QString, role);
    QFETCH(QString, message);
    QFETCH(int, ordersLeft);
    Orders o;
    o.f.session.role = role;
    MessageRecorder rec;
    SalesPage page(o.f.session);
    page.openPage();
    chooseFilter(page, u"显示全部记录"_s);
    choose(page, u"XS2012430-1"_s);
    action(page, u"删除"_s)->trigger();
    QCOMPARE(rec.last().text, message);
    QCOMPARE(o.f.count(u"销售"_s), ordersLeft);
    // The stock is 5 in both rows. Even when the administrator's deletion succeeds, the one set
    // sold is not put back, which would make 6; compare deleteGivesStockBack().
    QCOMPARE(o.f.stock(o.tv), u"5"_s);
}

void SalesPageTest::editRules()
{
    Orders o;
    MessageRecorder rec;
    SalesPage page(o.f.session);
    page.openPage();
    chooseFilter(page, u"显示全部记录"_s);
    choose(page, u"XS2012430-1"_s);
    action(page, u"修改"_s)->trigger();
    SHOPDESK_VERIFY_MESSAGE(rec, u"该记录已被结单，无法修改该记录！"_s, u"NO"_s, MsgIcon::Warning);
    QVERIFY(!page.entryWindow());
    choose(page, u"XS201251-1"_s);
    action(page, u"修改"_s)->trigger();
    SalesEntryWindow *w = page.entryWindow();
    QVERIFY(w);
    QCOMPARE(w->mode(), SalesEntryWindow::EditOrder);
    QCOMPARE(w->linesModel()->rowCount(), 2);
    QCOMPARE(child<QComboBox>(w, u"组合框_客户"_s)->currentText(), u"张三"_s);
    // Saving keeps the page's listing and selection.
    child<QLineEdit>(w, u"编辑框_备注"_s)->setText(u"改过"_s);
    child<QPushButton>(w, u"按钮_销售保存"_s)->click();
    // Four rows mean the chosen filter survived the save; falling back to the opening one would
    // leave three.
    QCOMPARE(page.orderModel()->rowCount(), 4);
    QCOMPARE(page.selectedOrder().number, u"XS201251-1"_s);
    // The entry window is still open here, so the page has to learn of the save itself and not of
    // the closing.
    QCOMPARE(page.selectedOrder().note, u"改过"_s);
    w->close();
    action(page, u"增加"_s)->trigger();
    QVERIFY(page.entryWindow());
    QCOMPARE(page.entryWindow()->mode(), SalesEntryWindow::NewOrder);
    page.entryWindow()->close();
}

void SalesPageTest::detailWindowListsTheOrder()
{
    Orders o;
    MessageRecorder rec;
    SalesPage page(o.f.session);
    page.openPage();
    choose(page, u"XS201251-1"_s);
    action(page, u"详细"_s)->trigger();
    SalesDetailWindow *w = page.detailWindow();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), u"销售详细/打印"_s);
    QCOMPARE(child<QComboBox>(w, u"组合框_库存查找"_s)->currentText(), u"主单据"_s);
    QCOMPARE(child<QLineEdit>(w, u"编辑框_库存查找条件"_s)->text(), u"XS201251-1"_s);
    // Opening the window lists this order alone. Running the same text through the search button
    // finds each number containing it, four lines in detailSearches().
    QCOMPARE(w->model()->rowCount(), 2);
    QCOMPARE(test::columnTexts(w->model(), 1), (QStringList{u"电视机"_s, u"安装"_s}));
    QCOMPARE(test::columnTexts(w->model(), 7), (QStringList{u"20120501"_s, u"20120501"_s}));
    // Two lines 25 and 12.5: the exact sum.
    QCOMPARE(child<QLabel>(w, u"标签_进货总额"_s)->text(), u"37.5"_s);
    test::saveShot(w, u"salesdetail"_s);
    w->close();
}

// A settled order, whose settlement window no longer opens, still prints as
// the sales-order form from its detail window, and long texts come out whole.
void SalesPageTest::settledOrderPrintsAsItsForm()
{
    Orders o;
    const QString address = u"浙江省杭州市西湖区文三路新时代大厦A座5层501室"_s;
    test::write(o.f.db(), {u"update 客户 set 地址=?, 电话=? where 编号=?"_s, {address, u"0571-12345678-8001"_s, u"KH1"_s}});
    // KH1 is the number 张三 was added under; the address and phone written above must turn up on
    // this order's form.
    test::write(o.f.db(), {u"update 销售 set 客户=? where 单据=?"_s, {u"KH1"_s, u"XS2012430-1"_s}});
    MessageRecorder rec;
    SalesPage page(o.f.session);
    page.openPage();
    chooseFilter(page, u"结单"_s);
    choose(page, u"XS2012430-1"_s);
    action(page, u"详细"_s)->trigger();
    SalesDetailWindow *w = page.detailWindow();
    QVERIFY(w);
    test::TempRunDir out;
    // The capture has to be in place before the click that prints. The directory is declared
    // first, so it is destroyed after the capture that uses a file in it.
    test::PreviewCapture capture(out.file(u"order.pdf"_s), u"settled-order-form"_s);
    child<QPushButton>(w, u"按钮_打印单据"_s)->click();
    QVERIFY(capture.printed());
    QVERIFY(rec.entries.isEmpty());
    const QString text = capture.text();
    // Only the text comparison is skipped; that the form printed without a message has been
    // checked by now.
    if (text.isEmpty())
        SHOPDESK_SKIP_MISSING("pdftotext is not installed");
    // Wrapped texts come back over several lines: compare without the breaks.
    QString joined = text;
    // All whitespace goes, not just the line breaks, so the expected strings below must contain
    // none.
    joined.remove(QRegularExpression(u"\\s+"_s));
    for (const QString &whole : {u"单据：№XS2012430-1"_s, u"张三公司"_s, address, u"0571-12345678-8001"_s,
                                 u"13900000001"_s, u"打印日期：2012-5-1"_s, u"14:07"_s, u"电视机"_s})
        QVERIFY2(joined.contains(whole), qPrintable(whole + u" missing in:\n"_s + text));
    // An ellipsis anywhere would show a text cut short, including in fields the list above does
    // not name.
    QVERIFY2(!text.contains(u'…'), qPrintable(text));
    w->close();
}

void SalesPageTest::detailSearches_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("total");
    // The number also occurs in XS201251-10 and XS201251-11: 2 + 1 + 1 lines, and 37.5 + 100 + 100
    // = 237.5.
    QTest::newRow("number contains") << u"主单据"_s << u"XS201251-1"_s << 4 << u"237.5"_s;
    QTest::newRow("name") << u"名称"_s << u"安装"_s << 1 << u"12.5"_s;
    // The installation line matches as well, so all five lines count: 237.5 + 100 = 337.5.
    QTest::newRow("model") << u"型号"_s << u"X1"_s << 5 << u"337.5"_s;
    QTest::newRow("day") << u"日期"_s << u"2012-04-30"_s << 1 << u"100"_s;
    // A bare month number is taken within the fixture's year, so 4 finds the order of 30 April
    // 2012 alone.
    QTest::newRow("month of this year") << u"本月数据"_s << u"4"_s << 1 << u"100"_s;
    QTest::newRow("year") << u"年度数据"_s << u"2012"_s << 5 << u"337.5"_s;
    QTest::newRow("no month") << u"本月数据"_s << u"13"_s << 0 << u"0"_s;
    // An empty text finds nothing, where a plain contains query would find everything.
    QTest::newRow("empty") << u"名称"_s << QString() << 0 << u"0"_s;
    // In LIKE an underscore stands for any one character and would match each name here; literally
    // it is in none.
    QTest::newRow("wildcard") << u"名称"_s << u"_"_s << 0 << u"0"_s;
}

void SalesPageTest::detailSearches()
{
    QFETCH(QString, entry);
    QFETCH(QString, text);
    QFETCH(int, rows);
    QFETCH(QString, total);
    Orders o;
    MessageRecorder rec;
    SalesOrderRow order;
    order.number = u"XS201251-1"_s;
    SalesDetailWindow w(o.f.session, order);
    child<QComboBox>(&w, u"组合框_库存查找"_s)->setCurrentText(entry);
    if (entry == u"日期"_s)
        child<QDateEdit>(&w, u"日期框_库存查找条件"_s)->setDate(QDate::fromString(text, u"yyyy-MM-dd"_s));
    else
        child<QLineEdit>(&w, u"编辑框_库存查找条件"_s)->setText(text);
    child<QPushButton>(&w, u"按钮_库存开始"_s)->click();
    QCOMPARE(w.model()->rowCount(), rows);
    QCOMPARE(child<QLabel>(&w, u"标签_进货总额"_s)->text(), total);
    QVERIFY(rec.entries.isEmpty());
}

void SalesPageTest::longListCountsWhenWhole()
{
    Orders o;
    // These 150 and the three unsettled orders make the 153 expected below; the settled one stays
    // hidden.
    for (int i = 0; i < 150; ++i)
        o.f.addOrder(u"XS201252-%1"_s.arg(i), SalesState::awaitingReview, {saleLine(u"LK1"_s, u"电视机"_s, u"1"_s, u"1"_s)});
    MessageRecorder rec;
    SalesPage page(o.f.session);
    page.openPage();
    auto *count = child<QLabel>(&page, u"标签_销售记录数"_s);
    // This check and the next must come before QTRY_COMPARE, which runs the event loop and so lets
    // the remaining rows arrive.
    QCOMPARE(page.orderModel()->rowCount(), int(RecordTableModel::firstSliceRows));
    QCOMPARE(count->text(), u"正在读取销售单…"_s);
    QTRY_COMPARE(count->text(), u"共 153 张销售单"_s);
    QCOMPARE(page.orderModel()->rowCount(), 153);
    // Row 152 is the last, counting from zero. Its customer shows that rows loaded later are
    // filled in like the first ones.
    QCOMPARE(page.orderModel()->text(152, SalesOrderCustomer), u"张三"_s);
    QVERIFY(rec.entries.isEmpty());
}

// Q_OBJECT is used in a .cpp here, so the moc output has to be included below for the class to
// link.
SHOPDESK_TEST(SalesPageTest)
#include "salespage_test.moc"
