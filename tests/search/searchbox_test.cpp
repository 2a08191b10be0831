/*
 * Drives the search box of a complete main window over a small database and checks what it lists,
 * opens and refuses. Each test starts from a new shell holding two customers and one service
 * order, types a text and waits for the signal that the results are shown. Results form a flat
 * list in which a heading with a count precedes the records of its kind, so the first record
 * stands at position 1. The last test first removes the search index, then follows its rebuilding
 * in the background until a search finds records again.
 */
#include "testregistry.h"
#include "app/shellfixture.h"
#include "uitestsupport.h"

#include "common/ui/shellpage.h"
#include "db/recordtablemodel.h"
#include "people/customers.h"
#include "people/ui/customerpage.h"
#include "db/searchindex.h"
#include "search/ui/searchindexbuilder.h"
#include "search/ui/universalsearchbox.h"
#include "service/servicelist.h"
#include "service/serviceorders.h"
#include "service/ui/devicehistorywindow.h"
#include "service/ui/servicepage.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStandardItemModel>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace shopdesk;
using namespace Qt::StringLiterals;

// The toolbar's search box as a clerk uses it: type, see the results by
// kind, open one in its page.
class SearchBoxTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function, so a test may change permissions, records or
    // the index without affecting the next.
    void init();
    void resultsGroupedByKind();
    void enterOpensTheRecordSelected();
    void doubleClickOpensAServiceOrder();
    void deviceHistoryFromAServiceOrder();
    void pageGateHolds();
    void emptyResultSaysSo();
    void moreShowsTheRest();
    void escapeAndCtrlF();
    void olderDatabaseIndexedInTheBackground();

private:
    std::unique_ptr<test::Shell> shell_;
    // Belongs to the shell's window and is fetched again whenever a new shell is made.
    UniversalSearchBox *box_ = nullptr;
};

namespace {

// Types the text and waits for its results.
bool typeAndWait(UniversalSearchBox *box, const QString &text)
{
    // The spy is set up before the text goes in, so no signal is missed. The wait gives up after
    // five seconds and returns false, which fails the calling test.
    QSignalSpy shown(box, &UniversalSearchBox::resultsShown);
    box->edit()->clear();
    // As an input method commits Chinese text (keyClicks types ASCII only).
    box->edit()->insert(text);
    return shown.wait(5000);
}

QStringList shownTexts(QTreeWidget *results)
{
    QStringList out;
    // Headings and records are both top-level items, so both end up in the list in the order
    // shown. Trimming removes the spaces that indent a record under its heading.
    for (int i = 0; i < results->topLevelItemCount(); ++i)
        out << results->topLevelItem(i)->text(0).trimmed();
    return out;
}

} // namespace

void SearchBoxTest::init()
{
    shell_ = std::make_unique<test::Shell>();
    // The shell is pointed at the test server before it is started.
    QVERIFY(shell_->onTestServer());
    QVERIFY(shell_->start());
    shell_->window->resize(932, 676);
    // The window must really be shown, because the tests ask whether the results are visible,
    // where they lie and who has the focus.
    shell_->window->show();
    box_ = shell_->window->searchBox();
    QVERIFY(box_);
    QCOMPARE(box_->edit()->objectName(), u"文本框_全局搜索"_s);
    DbConnection &db = shell_->session().db;
    for (int i = 1; i <= 2; ++i) {
        Customer c;
        // Gives KH2012511 for 张三 with mobile 13912345671, and KH2012512 for 王五 with 13912345672.
        // The numbers differ only in the last digit.
        c.number = u"KH201251%1"_s.arg(i);
        c.name = i == 1 ? u"张三"_s : u"王五"_s;
        c.mobile = u"1391234567%1"_s.arg(i);
        QVERIFY(addCustomer(db, c));
    }
    // The order names the first customer and repeats his mobile number, so one search can find a
    // record of each kind.
    ServiceOrder o;
    o.number = u"YW2012511"_s;
    o.customer = u"KH2012511"_s;
    o.mobile = u"13912345671"_s;
    o.serial = u"SN-ABC12345"_s;
    QVERIFY(addServiceOrder(db, o));
}

void SearchBoxTest::resultsGroupedByKind()
{
    // The digits end the mobile number 13912345671, which the first customer and the order share.
    // The second customer's ends in 345672 and must not appear.
    QVERIFY(typeAndWait(box_, u"345671"_s));
    QTreeWidget *results = box_->results();
    QVERIFY(results->isVisible());
    QCOMPARE(results->objectName(), u"列表_全局搜索结果"_s);
    QCOMPARE(shownTexts(results), (QStringList{u"客户（1）"_s, u"张三"_s, u"业务单（1）"_s, u"YW2012511"_s}));
    QCOMPARE(results->topLevelItem(1)->text(1), u"KH2012511  13912345671"_s);
    // The first record is the current one, ready for Enter.
    QCOMPARE(results->currentItem(), results->topLevelItem(1));
    // Laid under the box, inside the window.
    const QRect area = results->geometry();
    QVERIFY(shell_->window->rect().contains(area));
    // The bottom edge of the box is converted to the window's coordinates, in which the geometry
    // of the results is also measured.
    QVERIFY(area.top() >= box_->edit()->mapTo(shell_->window.get(), QPoint(0, box_->edit()->height())).y());
    test::saveShot(shell_->window.get(), u"searchbox"_s);
}

void SearchBoxTest::enterOpensTheRecordSelected()
{
    QVERIFY(typeAndWait(box_, u"王五"_s));
    // The key goes to the text box and not to the list: the clerk keeps typing there while the
    // current record waits below.
    QTest::keyClick(box_->edit(), Qt::Key_Return);
    QVERIFY(!box_->results()->isVisible());
    QCOMPARE(shell_->window->currentPage(), 4);
    auto *page = qobject_cast<CustomerPage *>(shell_->window->pageContent(4));
    QVERIFY(page);
    const int row = page->selectedRow();
    // Checked before the cell is read, since a page with nothing selected has no valid row.
    QVERIFY(row >= 0);
    QCOMPARE(page->customerModel()->text(row, page->customerModel()->columnOf(u"编号"_s)), u"KH2012512"_s);
}

void SearchBoxTest::doubleClickOpensAServiceOrder()
{
    // Lower-case letters from the middle of SN-ABC12345, so the search must ignore case and match
    // inside a word.
    QVERIFY(typeAndWait(box_, u"abc12"_s));
    QTreeWidget *results = box_->results();
    QCOMPARE(shownTexts(results), (QStringList{u"业务单（1）"_s, u"YW2012511"_s}));
    QTreeWidgetItem *order = results->topLevelItem(1);
    // The rectangle is in the coordinates of the viewport, which is why the mouse events are sent
    // there and not to the tree.
    const QRect cell = results->visualItemRect(order);
    // A double-click as the platform delivers it: press, release, then
    // the second press as a double-click.
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(results->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(shell_->window->currentPage(), 5);
    auto *page = qobject_cast<ServicePage *>(shell_->window->pageContent(5));
    QVERIFY(page);
    const int row = page->selectedRow();
    QVERIFY(row >= 0);
    QCOMPARE(page->orderModel()->text(row, ServiceNumber), u"YW2012511"_s);
}

// A service order's context menu shows the history of the device it names.
void SearchBoxTest::deviceHistoryFromAServiceOrder()
{
    QVERIFY(typeAndWait(box_, u"abc12"_s));
    QTreeWidget *results = box_->results();
    QTreeWidgetItem *order = results->topLevelItem(1);
    results->setCurrentItem(order);
    QString caption;
    // The hook receives the menu and triggers the entry itself. A failed check inside it leaves
    // only the hook, but the caption then stays empty and the comparison below fails the test.
    box_->menuHook = [&caption](QMenu &menu) {
        QAction *history = menu.findChild<QAction *>(u"动作_设备记录"_s);
        QVERIFY(history);
        caption = history->text();
        history->trigger();
    };
    // Starts at -1, so a history window that never opened is told apart from one without repairs.
    int repairs = -1;
    shell_->onDialog = [&repairs](QDialog &d) {
        if (auto *window = qobject_cast<DeviceHistoryWindow *>(&d))
            repairs = window->repairs()->rowCount();
    };
    emit results->customContextMenuRequested(results->visualItemRect(order).center());
    QCOMPARE(caption, u"设备记录（机号 SN-ABC12345）"_s);
    QCOMPARE(repairs, 1);
    // A customer has no device: no menu.
    caption.clear();
    QVERIFY(typeAndWait(box_, u"王五"_s));
    emit box_->results()->customContextMenuRequested(box_->results()->visualItemRect(box_->results()->topLevelItem(1)).center());
    QVERIFY(caption.isEmpty());
}

void SearchBoxTest::pageGateHolds()
{
    // A bar alone names no permission. The search still lists the customer, and the refusal comes
    // only when the record is to be opened.
    shell_->session().permissionText = u"|"_s;
    QVERIFY(typeAndWait(box_, u"张三"_s));
    const int before = shell_->window->currentPage();
    QTest::keyClick(box_->edit(), Qt::Key_Return);
    SHOPDESK_VERIFY_MESSAGE(shell_->rec, u"您无权操作该功能"_s, u"NO"_s, MsgIcon::Warning);
    QCOMPARE(shell_->window->currentPage(), before);
}

void SearchBoxTest::emptyResultSaysSo()
{
    QVERIFY(typeAndWait(box_, u"zzzz"_s));
    QCOMPARE(shownTexts(box_->results()), QStringList{u"没有找到包含“zzzz”的记录"_s});
    // Enter on the note opens nothing.
    const int before = shell_->window->currentPage();
    QTest::keyClick(box_->edit(), Qt::Key_Return);
    QCOMPARE(shell_->window->currentPage(), before);
    QVERIFY(shell_->rec.entries.isEmpty());
}

void SearchBoxTest::moreShowsTheRest()
{
    for (int i = 1; i <= 12; ++i) {
        Customer c;
        c.number = u"KH9%1"_s.arg(i);
        c.name = u"批量%1"_s.arg(i);
        // Number 3 gives a mobile ending in 03777. The 777 is common to these twelve and appears
        // in neither customer made by init.
        c.mobile = u"13600000%1"_s.arg(i, 2, 10, QLatin1Char('0')) + u"777"_s;
        QVERIFY(addCustomer(shell_->session().db, c));
    }
    QVERIFY(typeAndWait(box_, u"777"_s));
    QTreeWidget *results = box_->results();
    QCOMPARE(results->topLevelItem(0)->text(0), u"客户（10+）"_s);
    QCOMPARE(results->topLevelItem(1)->text(0).trimmed(), u"批量12"_s);
    // Position 0 is the heading and positions 1 to 10 are the first ten records, so the entry for
    // the rest stands at 11.
    QTreeWidgetItem *more = results->topLevelItem(11);
    QCOMPARE(more->text(0).trimmed(), u"更多…"_s);
    QSignalSpy shown(box_, &UniversalSearchBox::resultsShown);
    results->setCurrentItem(more);
    emit results->itemActivated(more, 0);
    QVERIFY(shown.wait(5000));
    QCOMPARE(results->topLevelItem(0)->text(0), u"客户（12）"_s);
    // One heading and twelve records; the entry for more is gone.
    QCOMPARE(results->topLevelItemCount(), 13);
    QCOMPARE(box_->edit()->text(), u"777"_s);
}

void SearchBoxTest::escapeAndCtrlF()
{
    QVERIFY(typeAndWait(box_, u"张三"_s));
    // The first Escape closes the results and keeps the text, the second one empties the box.
    QTest::keyClick(box_->edit(), Qt::Key_Escape);
    QVERIFY(!box_->results()->isVisible());
    QCOMPARE(box_->edit()->text(), u"张三"_s);
    QTest::keyClick(box_->edit(), Qt::Key_Escape);
    QVERIFY(box_->edit()->text().isEmpty());
    shell_->window->activateWindow();
    QTest::keyClick(shell_->window.get(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(box_->edit()->hasFocus());
}

// A database from before the index: the login starts its build on a worker,
// the status bar says how far it is, and the box finds through it after.
void SearchBoxTest::olderDatabaseIndexedInTheBackground()
{
    DbConnection &db = shell_->session().db;
    if (test::testingOnPostgres()) {
        // A server's index is its trigram indexes.
        RecordSet indexes(db);
        QVERIFY(indexes.openQuery(u"select indexname from pg_indexes where schemaname = current_schema() "
                                  "and indexdef like '%gin_trgm_ops%'"_s));
        // The names are collected and the query closed before anything is dropped, so no index is
        // removed while the catalogue is still being read.
        QStringList names;
        for (; !indexes.atEnd(); indexes.moveNext())
            names << indexes.readText(0);
        indexes.close();
        QVERIFY(!names.isEmpty());
        for (const QString &name : names)
            QVERIFY(test::write(db, u"drop index "_s + name));
    } else {
        for (const SearchObject &o : sqliteSearchObjects()) {
            // Objects without an SQL text of their own are passed over. For the rest, type and
            // name make up the statement, as in "drop trigger" followed by the name.
            if (!o.sql.isEmpty())
                QVERIFY(test::write(db, u"drop %1 %2"_s.arg(o.type, o.name)));
        }
    }
    // Makes sure the removal had an effect; with the index still complete there would be nothing
    // to build.
    QVERIFY(!searchIndexComplete(db));
    SearchIndexBuilder *builder = shell_->window->searchIndexBuilder();
    QSignalSpy done(builder, &SearchIndexBuilder::finished);
    QVERIFY(builder->startIfNeeded(db));
    auto *notice = shell_->window->findChild<QLabel *>(u"状态条1_索引"_s);
    QVERIFY(notice && !notice->isHidden());
    QVERIFY(notice->text().contains(u"正在建立搜索索引（"_s));
    QVERIFY(done.wait(30000));
    // The signal's first argument is the error text, empty after a build that succeeded.
    QCOMPARE(done.first().first().toString(), QString());
    QVERIFY(notice->isHidden());
    QVERIFY(searchIndexComplete(db));
    // Nothing left to build at the next login.
    QVERIFY(!builder->startIfNeeded(db));
    QVERIFY(typeAndWait(box_, u"abc123"_s));
    QCOMPARE(shownTexts(box_->results()), (QStringList{u"业务单（1）"_s, u"YW2012511"_s}));
}

SHOPDESK_TEST(SearchBoxTest)
#include "searchbox_test.moc"
