/*
 * Drives the service order page through its real widgets and checks what its models, dialogs and
 * database hold afterwards. Each test fills a fixture database with orders, builds the page on the
 * fixture's session, calls openPage to list them, then selects rows, triggers actions or changes
 * filters. Widgets and actions are looked up by object name, so renaming one in the page breaks
 * the tests that use it. Page and test share one session: settings or a role changed through the
 * fixture reach a page that is already open, and the fixture is declared first so that it outlives
 * the page.
 */
#include "servicefixture.h"
#include "modelcheck.h"
#include "testregistry.h"
#include "uitestsupport.h"

#include "common/messages.h"
#include "service/servicelist.h"
#include "service/ui/servicepage.h"

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QToolButton>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;
using test::child;

namespace {
// Five orders: two open ones, one closed, one hard to repair, one awaiting payment.
void prepare(test::ServiceFixture &f)
{
    // Initials ZS matter later: the new order test types Z before it picks this customer. The
    // other customer's name carries a quote and both SQL wildcards, so a search that pasted it
    // into a statement or pattern unescaped would fail or match too much.
    f.addCustomer(u"张三"_s, u"KH1"_s, u"ZS"_s);
    f.addCustomer(u"O'Neil %_"_s, u"KH2"_s, u"ON"_s);
    // The second employee's number is the first one's with a 1 appended. A lookup by prefix or
    // substring would therefore mix the two workers up, which the worker search relies on to tell
    // exact matching from loose matching.
    f.addEmployee(u"李四"_s, u"YG201205011"_s);
    f.addEmployee(u"钱七"_s, u"YG2012050111"_s);
    // Every order gets the same expected date and total, so tests can tell orders apart by state,
    // customer, worker, accepted date and phone alone.
    const auto order = [&](const QString &number, const QString &job, const QString &customer, const QString &worker,
                           const QString &accepted, const QString &phone) {
        f.addOrder(number, {{u"工单"_s, job},        {u"客户"_s, customer}, {u"工作员"_s, worker},
                            {u"受理"_s, accepted},   {u"预计"_s, u"2012年4月20日"_s},
                            {u"电话"_s, phone},      {u"合计"_s, u"12.5"_s}});
    };
    // This number is a prefix of the next one, so costs, complaints and deletions matched loosely
    // would spill over to the closed order.
    order(u"YW20124301"_s, u"待修"_s, u"KH1"_s, u"YG201205011"_s, u"2012年4月30日"_s, u"0571-1"_s);
    order(u"YW201243011"_s, u"结单"_s, u"KH1"_s, u"YG2012050111"_s, u"2012年4月30日"_s, u"0571-2"_s);
    order(u"YW2012511"_s, u"难修"_s, u"KH2"_s, u"YG2012050111"_s, u"2012年5月1日"_s, u"0571-3"_s);
    // KH9 is deliberately absent from the customers added above; the page has no name to show for
    // it.
    order(u"YW2012512"_s, u"待付款"_s, u"KH9"_s, u"YG201205011"_s, u"2012年5月1日"_s, u"0571-4"_s);
    // The three orders of 1 May end in 1, 2 and 3 after YW201251, which makes YW2012514 the number
    // expected for the next order of that day.
    order(u"YW2012513"_s, u"修好"_s, u"KH2"_s, u"YG201205011"_s, u"2012年5月1日"_s, u"0571-5"_s);
}

// Gives the row in the current listing, or -1 when the order is not listed. Rows move when the
// filter changes, so look the number up again after each change.
int rowOf(ServicePage &page, const QString &number) { return test::columnTexts(page.orderModel(), ServiceNumber).indexOf(number); }

// Selects through the grid's selection model, as a click would, so the page reacts to the
// selection change. The order must be in the current listing: a closed one needs the display set
// to 全部 first.
void selectOrder(ServicePage &page, const QString &number)
{
    const int row = rowOf(page, number);
    QVERIFY2(row >= 0, qPrintable(number));
    page.grid()->selectionModel()->select(page.orderModel()->index(row, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void trigger(ServicePage &page, const QString &caption) { child<QAction>(&page, u"动作_"_s + caption)->trigger(); }

void chooseDisplay(ServicePage &page, const QString &entry)
{
    QComboBox *display = child<QComboBox>(&page, u"组合框_业务显示"_s);
    display->setCurrentIndex(display->findText(entry));
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the signal
    // is sent by hand.
    emit display->activated(display->currentIndex());
}
} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot it is named after. Every test builds its own fixture and page, so none depends on what
// another left behind.
class ServicePageTest : public QObject {
    Q_OBJECT
private slots:
    void firstViewHidesClosedOrders();
    void longIdsAndNumbersFit();
    void displayFilter_data();
    void displayFilter();
    void searches_data();
    void searches();
    void detailTabsListExactlyTheSelectedOrder();
    void overdueTab();
    void toolbarChecks_data();
    void toolbarChecks();
    void deleteTakesTheCostsAlong();
    void deleteOfAClosedOrderNeedsAnAdministrator();
    void saveKeepsTheSelection();
    void previewShowsThePicture();
    void longListShowsItsFirstScreenAtOnce();
    void orderOutsideTheListComesAfterTheLongList();
};

void ServicePageTest::firstViewHidesClosedOrders()
{
    test::ServiceFixture f;
    prepare(f);
    ServicePage page(f.session);
    page.openPage();
    RecordTableModel *orders = page.orderModel();
    QCOMPARE(orders->columnCount(), 24);
    // Columns count from 0, so 23 is the last of the 24.
    QCOMPARE(orders->headerData(23, Qt::Horizontal).toString(), u"合计"_s);
    QCOMPARE(test::columnTexts(orders, ServiceNumber),
             (QStringList{u"YW20124301"_s, u"YW2012511"_s, u"YW2012512"_s, u"YW2012513"_s}));
    // Names instead of numbers; an unknown number stays as it is.
    QCOMPARE(test::columnTexts(orders, ServiceCustomer), (QStringList{u"张三"_s, u"O'Neil %_"_s, u"KH9"_s, u"O'Neil %_"_s}));
    QCOMPARE(orders->text(0, ServiceWorker), u"李四"_s);
    // Stored as 12.5 and shown with two decimals.
    QCOMPARE(orders->data(orders->index(0, ServiceTotal)).toString(), u"12.50"_s);
    // The background of the job column tells the state: row 0 is 待修, row 1 难修, row 2 待付款. The
    // closed order is not in this first listing, so its colour is checked after switching to 全部.
    QCOMPARE(orders->data(orders->index(0, ServiceJob), Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    QCOMPARE(orders->data(orders->index(1, ServiceJob), Qt::BackgroundRole).value<QColor>(), QColor(144, 0, 255));
    QCOMPARE(orders->data(orders->index(2, ServiceJob), Qt::BackgroundRole).value<QColor>(), QColor(128, 224, 0));
    chooseDisplay(page, u"全部"_s);
    QCOMPARE(orders->rowCount(), 5);
    const int closed = rowOf(page, u"YW201243011"_s);
    QCOMPARE(orders->data(orders->index(closed, ServiceJob), Qt::BackgroundRole).value<QColor>(), QColor(0, 255, 0));
    test::saveShot(&page, u"service-page"_s);
}

// A six-digit ID and the number of an order of 31 December fit their columns.
void ServicePageTest::longIdsAndNumbersFit()
{
    test::ServiceFixture f;
    // Inserted directly so that the row carries exactly this ID.
    QVERIFY(test::write(f.db(), Sql::insert(u"业务"_s, {{u"ID"_s, 999999}, {u"编号"_s, u"YW20121231999"_s},
                                                        {u"受理"_s, u"2012年12月31日"_s}})));
    ServicePage page(f.session);
    page.openPage();
    page.show();
    // Column widths and size hints are compared on a window that is really on screen, after its
    // layout has been done.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *grid = child<QTableView>(&page, u"高级表格_业务表"_s);
    QCOMPARE(page.orderModel()->text(0, ServiceId), u"999999"_s);
    for (int c : {int(ServiceId), int(ServiceNumber)})
        QVERIFY2(grid->columnWidth(c) >= static_cast<QAbstractItemView *>(grid)->sizeHintForColumn(c),
                 qPrintable(page.orderModel()->headerData(c, Qt::Horizontal).toString()));
    test::saveShot(&page, u"service-page-long-ids"_s);
}

void ServicePageTest::displayFilter_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QStringList>("numbers");
    // The order was taken in on 30 April but the day box says 1 May: this entry goes by state and
    // ignores the day. The 结单 rows below do depend on it.
    QTest::newRow("待修") << u"待修"_s << QDate(2012, 5, 1) << QStringList{u"YW20124301"_s};
    QTest::newRow("结单 taken in that day") << u"结单"_s << QDate(2012, 4, 30) << QStringList{u"YW201243011"_s};
    QTest::newRow("结单 other day") << u"结单"_s << QDate(2012, 5, 1) << QStringList{};
    QTest::newRow("未回访") << u"未回访"_s << QDate(2012, 5, 1) << QStringList{};
}

void ServicePageTest::displayFilter()
{
    QFETCH(QString, entry);
    QFETCH(QDate, day);
    QFETCH(QStringList, numbers);
    test::ServiceFixture f;
    prepare(f);
    ServicePage page(f.session);
    page.openPage();
    QDateEdit *dayBox = child<QDateEdit>(&page, u"日期框_业务日期"_s);
    {
        // With signals blocked the new date does not refilter the list by itself, so the result
        // compared below comes from the display entry alone.
        const QSignalBlocker block(dayBox);
        dayBox->setDate(day);
    }
    chooseDisplay(page, entry);
    QCOMPARE(test::columnTexts(page.orderModel(), ServiceNumber), numbers);
    // The day filter lists the orders taken in on the chosen day.
    {
        const QSignalBlocker block(dayBox);
        // Moves the box off 30 April silently. One data row already starts on that day, and
        // setting an unchanged date emits no signal, so the day filter would not run.
        dayBox->setDate(QDate(2012, 4, 29));
    }
    dayBox->setDate(QDate(2012, 4, 30));
    // Both orders of 30 April appear, the closed one included: the day filter replaces the display
    // entry and does not narrow it.
    QCOMPARE(test::columnTexts(page.orderModel(), ServiceNumber), (QStringList{u"YW20124301"_s, u"YW201243011"_s}));
}

void ServicePageTest::searches_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("numbers");
    QTest::newRow("number") << u"业务编号"_s << u"YW2012511"_s << QStringList{u"YW2012511"_s};
    // All five order numbers begin with YW201, so a prefix search would list every one.
    QTest::newRow("number is exact") << u"业务编号"_s << u"YW201"_s << QStringList{};
    QTest::newRow("customer by name") << u"业务客户"_s << u"O'Neil %_"_s
                                      << QStringList{u"YW2012511"_s, u"YW2012513"_s};
    QTest::newRow("nobody's name") << u"业务客户"_s << u"无名"_s << QStringList{};
    // The worker's own orders, not those of a number that contains his.
    QTest::newRow("worker") << u"工作人员"_s << u"李四"_s
                            << QStringList{u"YW20124301"_s, u"YW2012512"_s, u"YW2012513"_s};
    QTest::newRow("phone") << u"电话"_s << u"0571-4"_s << QStringList{u"YW2012512"_s};
    // Pasted into the statement, this text would make the condition true for all rows; as plain
    // data it matches no phone.
    QTest::newRow("quotes") << u"电话"_s << u"' or '1'='1"_s << QStringList{};
    // In an unescaped LIKE pattern a single % would match all the phones.
    QTest::newRow("wildcard") << u"电话"_s << u"%"_s << QStringList{};
}

void ServicePageTest::searches()
{
    QFETCH(QString, entry);
    QFETCH(QString, typed);
    QFETCH(QStringList, numbers);
    test::ServiceFixture f;
    prepare(f);
    MessageRecorder rec;
    ServicePage page(f.session);
    page.openPage();
    // Starts from the full list, so rows missing from the result were left out by the search.
    chooseDisplay(page, u"全部"_s);
    QComboBox *searchEntry = child<QComboBox>(&page, u"组合框_业务查找"_s);
    searchEntry->setCurrentIndex(searchEntry->findText(entry));
    child<QLineEdit>(&page, u"编辑框_业务查找条件"_s)->setText(typed);
    child<QPushButton>(&page, u"按钮_业务开始"_s)->click();
    QCOMPARE(test::columnTexts(page.orderModel(), ServiceNumber), numbers);
    // A search that finds nothing leaves an empty list and shows no message.
    QVERIFY(rec.entries.isEmpty());
}

void ServicePageTest::detailTabsListExactlyTheSelectedOrder()
{
    test::ServiceFixture f;
    prepare(f);
    // Each kind of detail gets one row for the selected order and one for the order whose number
    // begins with the same digits; only the first may show.
    f.addCost(u"YW20124301"_s, u"电容"_s, u"5"_s);
    f.addCost(u"YW201243011"_s, u"屏幕"_s, u"300"_s);
    f.addComplaint(u"YW20124301"_s, u"太慢"_s);
    f.addComplaint(u"YW201243011"_s, u"别人的"_s);
    f.addFollowUp(u"YW20124301"_s, u"满意"_s);
    f.addFollowUp(u"YW201243011"_s, u"别人的"_s);
    ServicePage page(f.session);
    page.openPage();
    selectOrder(page, u"YW20124301"_s);
    // The costs follow the selection without a tab change; the other two lists are read after
    // their tab has been opened.
    QCOMPARE(test::columnTexts(page.costModel(), 1), QStringList{u"电容"_s});
    QCOMPARE(page.costModel()->text(0, 7), u"D-电容"_s);
    page.detailTabs()->setCurrentIndex(ServicePage::ComplaintTab);
    QCOMPARE(test::columnTexts(page.complaintModel(), 5), QStringList{u"太慢"_s});
    page.detailTabs()->setCurrentIndex(ServicePage::FollowUpTab);
    QCOMPARE(test::columnTexts(page.followUpModel(), 7), QStringList{u"满意"_s});
}

void ServicePageTest::overdueTab()
{
    test::ServiceFixture f;
    prepare(f); // expected 2012-4-20, today 2012-5-1: 264 hours
    ServicePage page(f.session);
    page.openPage();
    page.detailTabs()->setCurrentIndex(ServicePage::OverdueTab);
    // All five orders share the expected date, yet the closed one and the repaired one (修好) are
    // not listed as overdue.
    QCOMPARE(test::columnTexts(page.overdueModel(), 1), (QStringList{u"YW20124301"_s, u"YW2012511"_s, u"YW2012512"_s}));
    QCOMPARE(page.overdueModel()->text(0, 4), u"张三"_s);
    QCOMPARE(page.overdueModel()->text(0, 7), u"李四"_s);
    // The limit is in hours. The orders are 11 days late, 11 * 24 = 264, so a limit of 265 leaves
    // none. It is read again by listOverdue, which is why the open page picks it up.
    f.session.settings.write(u"业务管理"_s, u"业务超时提醒"_s, u"265"_s);
    page.listOverdue();
    QCOMPARE(page.overdueModel()->rowCount(), 0);
}

void ServicePageTest::toolbarChecks_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("order"); // "" selects nothing
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");
    // A missing selection is reported with the warning icon, a refusal because of the order's
    // state with no icon.
    const int warn = int(MsgIcon::Warning);
    const int none = int(MsgIcon::None);
    const QString closed = u"该业务已经被结单！无法继续操作！"_s;
    QTest::newRow("edit nothing") << u"编辑"_s << u""_s << u"请选择需要修改的数据！"_s << warn;
    QTest::newRow("edit closed") << u"编辑"_s << u"YW201243011"_s << closed << none;
    QTest::newRow("delete nothing") << u"删除"_s << u""_s << u"请选择需要删除的数据！"_s << warn;
    QTest::newRow("costs nothing") << u"费用"_s << u""_s << u"请选择需要查看的用户！"_s << warn;
    QTest::newRow("costs closed") << u"费用"_s << u"YW201243011"_s << closed << none;
    QTest::newRow("costs returned") << u"费用"_s << u"YW2012519"_s << u"该业务已经被退返！无需费用操作！"_s << none;
    QTest::newRow("follow-ups nothing") << u"投访"_s << u""_s << u"请选择需要投诉与回访的业务！"_s << warn;
    QTest::newRow("settle closed") << u"结单"_s << u"YW201243011"_s << closed << none;
    QTest::newRow("settle returned") << u"结单"_s << u"YW2012519"_s << u"该业务已经被退返！无需结单操作！"_s << none;
    QTest::newRow("view nothing") << u"查看"_s << u""_s << u"请选择需要查看的用户！"_s << warn;
}

void ServicePageTest::toolbarChecks()
{
    QFETCH(QString, caption);
    QFETCH(QString, order);
    QFETCH(QString, text);
    QFETCH(int, icon);
    test::ServiceFixture f;
    prepare(f);
    // A sixth order, returned (退返), which only these checks need.
    f.addOrder(u"YW2012519"_s, {{u"工单"_s, u"退返"_s}});
    MessageRecorder rec;
    ServicePage page(f.session);
    page.openPage();
    chooseDisplay(page, u"全部"_s);
    if (!order.isEmpty())
        selectOrder(page, order);
    trigger(page, caption);
    SHOPDESK_VERIFY_MESSAGE(rec, text, u"NO"_s, MsgIcon(icon));
    // A refused action must stop at its message and open no order window.
    QVERIFY(!page.orderWindow());
}

void ServicePageTest::deleteTakesTheCostsAlong()
{
    test::ServiceFixture f;
    prepare(f);
    f.addCost(u"YW20124301"_s, u"电容"_s, u"5"_s);
    f.addCost(u"YW201243011"_s, u"屏幕"_s, u"300"_s);
    MessageRecorder rec;
    ServicePage page(f.session);
    page.openPage();
    selectOrder(page, u"YW20124301"_s);
    // One queued answer declines the first question. The second delete finds no queued answer
    // left, and it goes through.
    rec.answers = {false};
    trigger(page, u"删除"_s);
    QVERIFY(rec.last().question);
    QVERIFY(rec.last().cancelIsDefault);
    QCOMPARE(f.count(u"业务"_s), 5);
    trigger(page, u"删除"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"数据成功删除！"_s, u"OK"_s, MsgIcon::None);
    QCOMPARE(f.count(u"业务"_s), 4);
    // What remains is the cost of YW201243011, whose number merely begins with the deleted one.
    QCOMPARE(f.count(u"业务费用"_s), 1);
    QCOMPARE(rowOf(page, u"YW20124301"_s), -1);
    QCOMPARE(page.costModel()->rowCount(), 0);
}

void ServicePageTest::deleteOfAClosedOrderNeedsAnAdministrator()
{
    test::ServiceFixture f;
    prepare(f);
    f.session.role = u"店员"_s;
    MessageRecorder rec;
    ServicePage page(f.session);
    page.openPage();
    chooseDisplay(page, u"全部"_s);
    selectOrder(page, u"YW201243011"_s);
    trigger(page, u"删除"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"该业务已经被结单！无法继续操作！"_s, u"NO"_s, MsgIcon::None);
    QCOMPARE(f.count(u"业务"_s), 5);
    // The role is looked up when the action runs, so the same page with the same selection now
    // lets the delete pass.
    f.session.role = u"管理员"_s;
    trigger(page, u"删除"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"数据成功删除！"_s, u"OK"_s, MsgIcon::None);
    QCOMPARE(f.count(u"业务"_s), 4);
}

void ServicePageTest::saveKeepsTheSelection()
{
    test::ServiceFixture f;
    prepare(f);
    MessageRecorder rec;
    ServicePage page(f.session);
    page.openPage();
    selectOrder(page, u"YW2012511"_s);
    trigger(page, u"编辑"_s);
    ServiceOrderWindow *w = page.orderWindow();
    QVERIFY(w);
    QCOMPARE(w->mode(), ServiceOrderWindow::EditMode);
    child<QLineEdit>(w, u"编辑框_型号"_s)->setText(u"NEW-1"_s);
    // The same button saves in both modes; the message tells a change (修改成功) from an addition
    // (添加成功).
    child<QPushButton>(w, u"按钮_新增业务"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"修改成功"_s, u"OK"_s, MsgIcon::None);
    const int row = page.selectedRow();
    QCOMPARE(page.orderModel()->text(row, ServiceNumber), u"YW2012511"_s);
    QCOMPARE(page.orderModel()->text(row, ServiceModel), u"NEW-1"_s);
    w->close();

    // A new order shows at once, selected.
    trigger(page, u"增加"_s);
    // Fetched again, since the earlier pointer belongs to the edit window just closed.
    w = page.orderWindow();
    QVERIFY(w);
    child<QLineEdit>(w, u"编辑框_业务首拼"_s)->setText(u"Z"_s);
    for (const QString &box : {u"组合框_客户"_s, u"组合框_工作人员"_s}) {
        auto *combo = child<QComboBox>(w, box);
        const int index = combo->findText(box == u"组合框_客户"_s ? u"张三"_s : u"李四"_s);
        QVERIFY2(index >= 0, qPrintable(box));
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    child<QPushButton>(w, u"按钮_新增业务"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"添加成功"_s, u"OK"_s, MsgIcon::None);
    QVERIFY(page.selectedRow() >= 0);
    // The fixture's today is 1 May 2012 and that day's orders end in 1 to 3, so the new one gets
    // 4: YW, 2012, 5, 1, 4.
    QCOMPARE(page.orderModel()->text(page.selectedRow(), ServiceNumber), u"YW2012514"_s);
    QCOMPARE(child<QLineEdit>(w, u"编辑框_业务编号"_s)->text(), u"YW2012514"_s);
    w->close();
}

void ServicePageTest::previewShowsThePicture()
{
    test::ServiceFixture f;
    prepare(f);
    f.session.settings.write(u"库存预览"_s, u"预览"_s, u"3"_s);
    const qint64 id = f.db().scalar(u"select ID from 业务 where 编号=?"_s, {u"YW2012511"_s}).toLongLong();
    test::write(f.db(), u"update 业务 set img=? where ID=?"_s, {test::pngBytes(Qt::red), id});
    ServicePage page(f.session);
    page.resize(900, 600);
    page.show();
    // The preview frame counts as visible only while its window is shown, so the page has to be on
    // screen before isVisible is asked.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.openPage();
    // The spy is set up before the selection that starts the load, so the signal cannot slip by.
    QSignalSpy ended(&page, &ServicePage::pictureLoadEnded);
    selectOrder(page, u"YW2012511"_s);
    // wait only sees signals that arrive after it starts; the count covers a load that ended
    // earlier.
    QVERIFY(ended.wait(10000) || ended.count() > 0);
    QCOMPARE(ended.last().at(0).toLongLong(), id);
    QVERIFY(ended.last().at(1).toBool());
    QVERIFY(child<QFrame>(&page, u"外形框_业务预览"_s)->isVisible());
    child<QAbstractButton>(&page, u"按钮_业务关闭"_s)->click();
    QVERIFY(!child<QFrame>(&page, u"外形框_业务预览"_s)->isVisible());
}

void ServicePageTest::longListShowsItsFirstScreenAtOnce()
{
    test::ServiceFixture f;
    f.addCustomer(u"张三"_s, u"KH1"_s, u"ZS"_s);
    const int orders = 250;
    for (int i = 0; i < orders; ++i)
        f.addOrder(u"YW%1"_s.arg(1000 + i), {{u"工单"_s, i % 10 == 0 ? u"修好"_s : u"待修"_s}, {u"客户"_s, u"KH1"_s}});
    MessageRecorder rec;
    ServicePage page(f.session);
    page.openPage();
    RecordTableModel *list = page.orderModel();
    QCOMPARE(list->rowCount(), int(RecordTableModel::firstSliceRows));
    QCOMPARE(list->text(0, ServiceCustomer), u"张三"_s);
    // QTRY_COMPARE keeps the event loop running while it polls, which lets the remaining rows come
    // in.
    QTRY_COMPARE(list->rowCount(), orders);
    QCOMPARE(list->text(orders - 1, ServiceNumber), u"YW1249"_s);

    // A record asked for beyond the first screen is found, once, selected
    // when its rows come: the window does not wait for the rest meanwhile.
    page.openPage();
    page.showRecord(0, u"YW1248"_s);
    // Still filling right after the call proves that showRecord returned without loading the rest
    // itself.
    QVERIFY(list->filling());
    QTRY_COMPARE(list->text(page.selectedRow(), ServiceNumber), u"YW1248"_s);
    QTRY_COMPARE(list->rowCount(), orders);
    // The record must not be added separately and then a second time with its slice.
    QCOMPARE(test::columnTexts(list, ServiceNumber).count(u"YW1248"_s), 1);
    QCOMPARE(list->text(page.selectedRow(), ServiceNumber), u"YW1248"_s);

    // Another view chosen while the list still grows shows only its rows.
    page.openPage();
    chooseDisplay(page, u"修好"_s);
    // A fixed wait on purpose: polling would succeed as soon as 25 rows are there and miss
    // leftover rows of the old listing appended later.
    QTest::qWait(100);
    QCOMPARE(list->rowCount(), orders / 10);
    QVERIFY(rec.entries.isEmpty());
}

// An order the listed filter leaves out (a closed one) is added after the
// rest of a long list once that has come, and selected.
void ServicePageTest::orderOutsideTheListComesAfterTheLongList()
{
    test::ServiceFixture f;
    f.addCustomer(u"张三"_s, u"KH1"_s, u"ZS"_s);
    const int orders = 250;
    // Added before all others and closed, so the first view leaves it out; ending up last shows
    // that it was appended.
    f.addOrder(u"YW999"_s, {{u"工单"_s, u"结单"_s}, {u"客户"_s, u"KH1"_s}});
    for (int i = 0; i < orders; ++i)
        f.addOrder(u"YW%1"_s.arg(1000 + i), {{u"工单"_s, u"待修"_s}, {u"客户"_s, u"KH1"_s}});
    MessageRecorder rec;
    ServicePage page(f.session);
    page.openPage();
    RecordTableModel *list = page.orderModel();
    page.showRecord(0, u"YW999"_s);
    QVERIFY(list->filling());
    // 250 listed orders plus the appended one make 251 rows, so its index is 250, the value of
    // orders.
    QTRY_COMPARE(list->rowCount(), orders + 1);
    QTRY_COMPARE(page.selectedRow(), orders);
    QCOMPARE(list->text(orders, ServiceNumber), u"YW999"_s);
    // The appended row gets its customer name resolved like the listed ones.
    QCOMPARE(list->text(orders, ServiceCustomer), u"张三"_s);
    QVERIFY(rec.entries.isEmpty());
}

SHOPDESK_TEST(ServicePageTest)
#include "servicepage_test.moc"
