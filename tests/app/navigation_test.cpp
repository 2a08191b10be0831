/*
 * Drives the shop's main window through its menu and toolbar entries and checks which page, window
 * or message results. Most tests build their own test::Shell, whose start() answers the login
 * window with a scripted account; after that, triggerMenu(group, index) and triggerToolbar(index)
 * issue commands. Messages land in s.rec and titles of modal windows in s.dialogTitles, so a
 * refusal can be told from an opened window. Permission tests overwrite the session's
 * permissionText after login and repeat the commands. The palette and PATH belong to the whole
 * process, so tests that change them put them back at the end.
 */
#include "db/sqlshapes.h"
#include "inventory/ui/inventorypage.h"
#include "people/ui/customerpage.h"
#include "db/recordtablemodel.h"
#include "testregistry.h"
#include "shellfixture.h"

#include "app/aboutwindow.h"
#include "app/calculator.h"
#include "app/navigation.h"
#include "common/ui/shellpage.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QWidgetAction>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {

// Counts activatePage() calls, which lets pageContentLoadsWhenShown see how often the window asks
// its content to load.
class CountingPage : public QWidget, public ShellPage {
public:
    int loads = 0;
    void activatePage() override { ++loads; }
};

// Every gated entry whose action only switches a page or does nothing
// visible yet; the ones that open the exit window are tested elsewhere.
struct Gated {
    // Holds a menu group number or NavEntry::Toolbar; callers test for the latter to choose
    // between triggerToolbar and triggerMenu.
    int group;
    int index;
    QString permission;
};

// Copies from the navigation table, so a new gated entry joins the permission tests without a
// change here. An entry that opens a modal window must be added to the skip condition.
QList<Gated> quietGatedEntries()
{
    QList<Gated> out;
    for (const NavEntry &e : navigationEntries()) {
        // An empty permission marks an entry open to all accounts. The two named permissions are
        // left out here, and callers trigger such entries separately.
        if (e.permission.isEmpty() || e.permission == u"数据备份"_s || e.permission == u"数据恢复"_s)
            continue;
        out.append({e.group, e.index, e.permission});
    }
    return out;
}

} // namespace

class NavigationTest : public QObject {
    Q_OBJECT
private slots:
    void entriesAsListed();
    void menuEntriesSwitchPages_data();
    void menuEntriesSwitchPages();
    void cashierCannotOpenReminders();
    void singleSeparatorRefusesEverything();
    void emptyPermissionTextShowsNothing();
    void expenseEntryChecksItsOwnName();
    void pageContentLoadsWhenShown();
    void inventoryEntryOpensTheInventoryPage();
    void customerEntryOpensTheCustomerPage();
    void tabsTakeNoClicks();
    void skinCycle();
    void platformView();
    void aboutWindow();
    void calculatorSearch();
};

void NavigationTest::entriesAsListed()
{
    // start() is not called, so the checks cover what the MainWindow constructor alone has built,
    // without a login.
    test::Shell s;
    MainWindow &w = *s.window;
    auto *toolbar = w.findChild<QToolBar *>(u"工具条1"_s);
    QVERIFY(toolbar);
    QStringList captions;
    // Separators stay in the list as "|" because they take up an index too: 供货平台 comes after four
    // entries and one separator, which makes it index 5 for triggerToolbar.
    for (QAction *a : toolbar->actions()) {
        // The search box and the logo's room are widgets, not entries.
        if (!qobject_cast<QWidgetAction *>(a))
            captions << (a->isSeparator() ? u"|"_s : a->text() + u'/' + a->toolTip());
    }
    QCOMPARE(captions, (QStringList{u"关于我们/关于我们"_s, u"系统皮肤/系统皮肤"_s, u"计算器/计算器"_s,
                                    u"密码修改/用户密码修改"_s, u"|"_s, u"供货平台/供货平台"_s, u"|"_s,
                                    u"注销用户/注销用户"_s, u"退出系统/退出系统"_s}));

    auto *menu = w.findChild<QToolBox *>(u"卷帘式菜单1"_s);
    QVERIFY(menu);
    QCOMPARE(menu->count(), 3);
    QCOMPARE(menu->itemText(0), u"管理操作"_s);
    QCOMPARE(menu->itemText(1), u"基本操作"_s);
    QCOMPARE(menu->itemText(2), u"系统数据"_s);
    // Buttons per group in toolbox order, 21 in all. A new menu entry changes one of these
    // numbers.
    const QList<int> sizes{10, 4, 7};
    for (int g = 0; g < 3; ++g)
        QCOMPARE(menu->widget(g)->findChildren<QToolButton *>().size(), sizes.at(g));
    // The spaces inside these object names are part of the name; findChild matches the exact
    // string.
    auto *knowledge = w.findChild<QToolButton *>(u"知 识 库"_s);
    QVERIFY(knowledge && knowledge->toolTip().isEmpty());
    QCOMPARE(w.findChild<QToolButton *>(u"初 始 化"_s)->toolTip(), u"系统数据库初始化"_s);

    auto *tabs = w.findChild<QTabWidget *>(u"选择夹1"_s);
    QCOMPARE(tabs->count(), 11);
    QCOMPARE(tabs->tabText(10), u"明细表"_s);
    QVERIFY(w.findChild<QLabel *>(u"图片框_logo"_s));
    QVERIFY(w.findChild<QLabel *>(u"图片框_导航"_s));
    // isHidden() reads the widget's own flag, so it does not depend on whether its parents are on
    // screen.
    QVERIFY(w.findChild<QWidget *>(u"外形框_供货平台"_s)->isHidden());
}

void NavigationTest::menuEntriesSwitchPages_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("page");
    // The position is the menu item, the value the tab page it opens. Menu and tab order differ:
    // item 1 opens page 4, item 2 page 1 and item 6 page 3.
    const QList<int> pages{0, 4, 1, 5, 6, 2, 3, 7, 8, 9};
    for (int i = 0; i < pages.size(); ++i)
        QTest::addRow("item %d", i) << i << pages.at(i);
}

void NavigationTest::menuEntriesSwitchPages()
{
    QFETCH(int, item);
    QFETCH(int, page);
    test::Shell s;
    QVERIFY(s.start());
    // Page 10 is the target of no row, so each click has to make a real change, item 0 included.
    // The spy is created afterwards and does not count this first move.
    s.window->showPage(10);
    QSignalSpy shown(s.window.get(), &MainWindow::pageActivated);
    // Through the button, as the user does it.
    const NavEntry *entry = findNavEntry(0, item);
    // The button's object name equals the entry's caption, so renaming one without the other
    // breaks this lookup.
    s.window->findChild<QToolButton *>(entry->caption)->click();
    QCOMPARE(s.window->currentPage(), page);
    QCOMPARE(shown.size(), 1);
    QVERIFY(s.rec.entries.isEmpty());
}

void NavigationTest::cashierCannotOpenReminders()
{
    test::Shell s;
    // Must precede start(), because the login window is filled in from loginName while start()
    // runs.
    s.loginName = u"测试"_s;
    QVERIFY(s.start());
    s.window->triggerMenu(1, 3);
    QCOMPARE(s.rec.entries.size(), 1);
    QCOMPARE(s.rec.last().text, u"您无权操作该功能"_s);
    QCOMPARE(s.rec.last().title, u"NO"_s);
    QCOMPARE(s.rec.last().icon, MsgIcon::Warning);
    // The cashier may open the stock page.
    s.window->triggerMenu(0, 2);
    QCOMPARE(s.window->currentPage(), 1);
    // Still the one message from the refused entry, so opening the stock page added none.
    QCOMPARE(s.rec.entries.size(), 1);
}

// A lone "|" is a text that is not empty yet names no permission. Each gated entry must then
// answer with exactly one refusal and change nothing, unlike the empty text in
// emptyPermissionTextShowsNothing.
void NavigationTest::singleSeparatorRefusesEverything()
{
    test::Shell s;
    QVERIFY(s.start());
    s.session().permissionText = u"|"_s;
    const QList<Gated> gated = quietGatedEntries();
    // Guards against a loop that passes because the list is empty or has shrunk unnoticed.
    QVERIFY(gated.size() >= 15);
    for (const Gated &g : gated) {
        // Cleared in each pass so that the size check of 1 counts this entry's message alone.
        s.rec.clear();
        if (g.group == NavEntry::Toolbar)
            s.window->triggerToolbar(g.index);
        else
            s.window->triggerMenu(g.group, g.index);
        QCOMPARE(s.rec.entries.size(), 1);
        QCOMPARE(s.rec.last().text, u"您无权操作该功能"_s);
    }
    // Gated exit-window entries are refused before the window opens.
    s.rec.clear();
    s.window->triggerMenu(2, 1);
    s.window->triggerMenu(2, 2);
    QCOMPARE(s.rec.texts(), (QStringList{u"您无权操作该功能"_s, u"您无权操作该功能"_s}));
    // The login is still the only modal window that was run, so neither refused entry opened one.
    QCOMPARE(s.dialogTitles, QStringList{u"用户登录"_s});
    QCOMPARE(s.window->exitChoice(), 0);
    QCOMPARE(s.window->currentPage(), 0);
    QVERIFY(!s.window->platformViewShown());
    // The program-wide commands work whatever the list.
    s.window->showPage(3);
    s.window->triggerMenu(0, 0);
    QCOMPARE(s.window->currentPage(), 0);
    s.window->triggerToolbar(1);
    QCOMPARE(s.window->skin().state(), 2);
    // Two more steps take the skin from state 2 through 3 back to 1, which restores the
    // application's palette for later tests.
    s.window->triggerToolbar(1);
    s.window->triggerToolbar(1);
}

// With an empty text the gated entries do nothing and also stay silent: no message, no page
// change, no exit choice. A refusal message here would be a change in behaviour.
void NavigationTest::emptyPermissionTextShowsNothing()
{
    test::Shell s;
    QVERIFY(s.start());
    s.session().permissionText.clear();
    for (const Gated &g : quietGatedEntries()) {
        if (g.group == NavEntry::Toolbar)
            s.window->triggerToolbar(g.index);
        else
            s.window->triggerMenu(g.group, g.index);
    }
    s.window->triggerMenu(2, 2);
    QVERIFY(s.rec.entries.isEmpty());
    QCOMPARE(s.window->currentPage(), 0);
    QCOMPARE(s.window->exitChoice(), 0);
    QVERIFY(!s.window->platformViewShown());
}

void NavigationTest::expenseEntryChecksItsOwnName()
{
    test::Shell s;
    QVERIFY(s.start());
    // Item 6 does not accept 日常开支 as its permission; it answers only to 开支管理, which the second
    // half grants. That name also matches without a "|" after it.
    s.session().permissionText = u"日常开支|"_s;
    s.window->triggerMenu(0, 6);
    QCOMPARE(s.window->currentPage(), 0);
    QCOMPARE(s.rec.last().text, u"您无权操作该功能"_s);
    s.session().permissionText = u"开支管理"_s;
    s.window->triggerMenu(0, 6);
    QCOMPARE(s.window->currentPage(), 3);
}

void NavigationTest::inventoryEntryOpensTheInventoryPage()
{
    test::Shell s;
    QVERIFY(s.start());
    // Written after start(), so the row can reach the list only if the page reads the database
    // later, when the entry shows it.
    QVERIFY(test::write(s.session().db, Sql::insert(u"库存"_s, {{u"名称"_s, u"打印纸"_s}, {u"数量"_s, u"1"_s}})));
    auto *page = qobject_cast<InventoryPage *>(s.window->pageContent(1));
    QVERIFY(page);
    s.window->triggerMenu(0, 2);
    QCOMPARE(s.window->currentPage(), 1);
    QCOMPARE(page->goodsList()->model()->rowCount(), 1);
    // Optional: when the variable is set, its value is the directory that receives the picture.
    // Ordinary runs skip the wait for a visible window.
    if (qEnvironmentVariableIsSet("SHOPDESK_SCREENSHOTS")) {
        s.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
        s.window->grab().save(qEnvironmentVariable("SHOPDESK_SCREENSHOTS") + u"/inventory-in-shell.png"_s);
    }
}

void NavigationTest::customerEntryOpensTheCustomerPage()
{
    test::Shell s;
    QVERIFY(s.start());
    QVERIFY(test::write(s.session().db, 
        Sql::insert(u"客户"_s, {{u"编号"_s, u"KH2012511"_s}, {u"姓名"_s, u"张三"_s}, {u"时间"_s, u"2012年5月1日"_s}})));
    auto *page = qobject_cast<CustomerPage *>(s.window->pageContent(4));
    QVERIFY(page);
    // The row is already in the database but the model is still empty, which shows that the page
    // loads on activation and not before.
    QCOMPARE(page->customerModel()->rowCount(), 0);
    // 客户管理 is item 1 of the first menu group.
    s.window->triggerMenu(0, 1);
    QCOMPARE(s.window->currentPage(), 4);
    QCOMPARE(page->customerModel()->rowCount(), 1);
    QCOMPARE(page->customerModel()->text(0, 2), u"张三"_s);
    if (qEnvironmentVariableIsSet("SHOPDESK_SCREENSHOTS")) {
        s.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
        s.window->grab().save(qEnvironmentVariable("SHOPDESK_SCREENSHOTS") + u"/customers-in-shell.png"_s);
    }
}

void NavigationTest::pageContentLoadsWhenShown()
{
    test::Shell s;
    QVERIFY(s.start());
    auto *content = new CountingPage;
    // The window takes the content over by parenting it to the page, so the test must not delete
    // it.
    s.window->setPageContent(1, content);
    QCOMPARE(s.window->pageContent(1), content);
    QCOMPARE(content->parentWidget(), s.window->page(1));
    s.window->triggerMenu(0, 2);
    // The second trigger finds page 1 already current and must still reload it, hence two loads.
    s.window->triggerMenu(0, 2);
    QCOMPARE(content->loads, 2);
    // A second content replaces the first one.
    QPointer<QWidget> old = content;
    auto *replacement = new QLabel(u"新页面"_s);
    s.window->setPageContent(1, replacement);
    QCOMPARE(s.window->pageContent(1), replacement);
    // Objects released with deleteLater() go only when their event is delivered. No event loop
    // runs here, so the events are flushed by hand before the QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(old.isNull());
    // Page 0's content sits on the navigation picture.
    auto *reminders = new QLabel(u"提醒"_s);
    s.window->setPageContent(0, reminders);
    QCOMPARE(reminders->parentWidget(), s.window->navigationPicture());
    QSignalSpy startPage(s.window.get(), &MainWindow::startPageShown);
    s.window->triggerMenu(0, 0);
    QCOMPARE(startPage.size(), 1);
}

void NavigationTest::tabsTakeNoClicks()
{
    test::Shell s;
    QVERIFY(s.start());
    auto *tabs = s.window->findChild<QTabWidget *>(u"选择夹1"_s);
    // The test does not show the window itself, so this wait relies on start() having done so.
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(4).center());
    QCOMPARE(tabs->currentIndex(), 0);
    tabs->setFocus();
    // Ctrl+Tab is QTabWidget's own shortcut for the next page; it has to be blocked as well as the
    // mouse.
    QTest::keyClick(tabs, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(tabs->currentIndex(), 0);
}

// Each press of toolbar entry 1 moves the skin through states 1, 2, 3 and back to 1. States 2 and
// 3 each draw a new hue, while state 1 brings the plain palette back.
void NavigationTest::skinCycle()
{
    test::Shell s;
    QVERIFY(s.start());
    MainWindow &w = *s.window;
    // Six presses use exactly four hues: 17 and 200, none for state 1, then 99 and 5. A further
    // coloured step would call takeFirst() on an empty list.
    QList<int> hues{17, 200, 99, 5};
    w.skin().randomHue = [&hues] { return hues.takeFirst(); };
    const QPalette plain = QApplication::palette();

    w.triggerToolbar(1);
    QCOMPARE(w.skin().state(), 2);
    QCOMPARE(w.skin().hue(), 17);
    const QColor first = QApplication::palette().color(QPalette::Window);
    QVERIFY(first != plain.color(QPalette::Window));
    w.triggerToolbar(1);
    QCOMPARE(w.skin().state(), 3);
    QCOMPARE(w.skin().hue(), 200);
    QVERIFY(QApplication::palette().color(QPalette::Window) != first);
    w.triggerToolbar(1);
    QCOMPARE(w.skin().state(), 1);
    QCOMPARE(QApplication::palette().color(QPalette::Window), plain.color(QPalette::Window));
    w.triggerToolbar(1);
    QCOMPARE(w.skin().state(), 2);
    QCOMPARE(w.skin().hue(), 99);
    // The fifth press uses hue 5 and the sixth returns to state 1, leaving the plain palette
    // behind.
    w.triggerToolbar(1);
    w.triggerToolbar(1);

    // The default source stays within 1..255.
    SkinCycle fresh;
    for (int i = 0; i < 200; ++i) {
        const int hue = fresh.randomHue();
        QVERIFY(hue >= 1 && hue <= 255);
    }
}

// Toolbar entry 5 is a toggle: the platform pane replaces both menu and tabs, and a second press
// swaps them back. Without its permission it is refused and the pane stays closed.
void NavigationTest::platformView()
{
    test::Shell s;
    QVERIFY(s.start());
    MainWindow &w = *s.window;
    auto *menu = w.findChild<QWidget *>(u"卷帘式菜单1"_s);
    auto *tabs = w.findChild<QWidget *>(u"选择夹1"_s);
    w.triggerToolbar(5);
    QVERIFY(w.platformViewShown());
    QVERIFY(menu->isHidden() && tabs->isHidden());
    QVERIFY(!w.platformPane()->isHidden());
    w.triggerToolbar(5);
    QVERIFY(!w.platformViewShown());
    QVERIFY(!menu->isHidden() && !tabs->isHidden());
    QVERIFY(w.platformPane()->isHidden());

    s.session().permissionText = u"库存管理|"_s;
    w.triggerToolbar(5);
    QVERIFY(!w.platformViewShown());
    QCOMPARE(s.rec.last().text, u"您无权操作该功能"_s);
}

void NavigationTest::aboutWindow()
{
    test::Shell s;
    QVERIFY(s.start());
    s.session().permissionText = u"|"_s; // not gated
    // A failed QVERIFY inside the lambda leaves only the lambda, and the lambda may not run at
    // all. The flag is set on its last line and checked outside to catch both.
    bool checked = false;
    s.onDialog = [&checked](QDialog &d) {
        QVERIFY(qobject_cast<AboutWindow *>(&d));
        QCOMPARE(d.windowTitle(), u"关于我们"_s);
        QVERIFY(d.findChild<QPushButton *>(u"按钮_反馈留言"_s));
        auto *close = d.findChild<QPushButton *>(u"按钮_关闭"_s);
        QVERIFY(close && close->isDefault());
        close->click();
        // Shell::run() does not execute the dialog but returns its result(), so the click alone
        // must have set Accepted.
        QCOMPARE(d.result(), int(QDialog::Accepted));
        checked = true;
    };
    s.window->triggerToolbar(0);
    QVERIFY(checked);
    QVERIFY(s.rec.entries.isEmpty());

    // The feedback button opens its window over the about window.
    AboutWindow about(s.window.get());
    about.openFeedback();
    auto *feedback = about.findChild<QDialog *>();
    QVERIFY(feedback);
    QCOMPARE(feedback->windowTitle(), u"反馈留言"_s);
    feedback->close();
}

void NavigationTest::calculatorSearch()
{
    const QByteArray oldPath = qgetenv("PATH");
    test::TempRunDir bin;
    const auto makeProgram = [&bin](const QString &name) {
        QFile f(bin.file(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        QVERIFY(f.setPermissions(f.permissions() | QFile::ExeOwner));
    };
    // The temporary directory becomes the whole search path, so calculators installed on the
    // machine cannot affect the result.
    qputenv("PATH", QFile::encodeName(bin.path()));
    QCOMPARE(findCalculator(), QString());
    {
        // Without a calculator the button says so.
        test::Shell s;
        QVERIFY(s.start());
        s.rec.clear();
        s.window->triggerToolbar(2);
        QCOMPARE(s.rec.texts(), QStringList{u"本机没有安装计算器程序（如 gnome-calculator、galculator 或 xcalc）。"_s});
        QCOMPARE(s.rec.last().icon, MsgIcon::Information);
    }
    makeProgram(u"xcalc"_s);
    // Both programs exist now and galculator wins over xcalc; gnome-calculator, added next, wins
    // over both. The order of creation plays no part.
    makeProgram(u"galculator"_s);
    QCOMPARE(findCalculator(), bin.file(u"galculator"_s));
    makeProgram(u"gnome-calculator"_s);
    QCOMPARE(findCalculator(), bin.file(u"gnome-calculator"_s));
    qputenv("PATH", oldPath);
}

SHOPDESK_TEST(NavigationTest)
#include "navigation_test.moc"
