/*
 * Checks the building blocks of pages and dialogs (gated toolbar actions, widgets found by object
 * name, form rows, the OK and Cancel row, date columns) and the page registry behind the main
 * window's tabs. The helper tests build bare widgets on the stack and look the results up again by
 * name. The registry tests walk pageRegistry() and hold it against the navigation entries and a
 * whole test::Shell. Where rights matter, a Session on a temporary folder carries the permission
 * text and a MessageRecorder catches the message of a refusal.
 */
#include "db/ui/listviews.h"
#include "testregistry.h"
#include "testsupport.h"

#include "app/mainwindow.h"
#include "app/navigation.h"
#include "app/pageregistry.h"
#include "common/messages.h"
#include "common/ui/formkit.h"
#include "common/ui/reportlist.h"
#include "common/ui/shellpage.h"
#include "db/recordtablemodel.h"
#include "inventory/ui/inventorypage.h"
#include "people/ui/customerpage.h"
#include "shellfixture.h"
#include "users/session.h"
#include "users/ui/pageactions.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

using namespace shopdesk;
using namespace Qt::StringLiterals;

// Qt Test runs each slot that has a partner ending in _data once per row of that table. The class
// has no fields, so a slot builds its own widgets and session and no row can disturb the next.
class WindowKitTest : public QObject {
    Q_OBJECT
private slots:
    void actionsTable();
    void actionGate_data();
    void actionGate();
    void namedWidgets();
    void formLabelNames_data();
    void formLabelNames();
    void formRows();
    void okCancelRow();
    void dateColumnsShowWholeDates();
    void registryTabsAndMenu();
    void registryFactories();
};

void WindowKitTest::actionsTable()
{
    // Declared before the session so that it is destroyed after it: the folder outlives the
    // session that was opened on it.
    test::TempRunDir dir;
    Session session(dir.path());
    // Permission names stand in one string, each closed by a bar.
    session.permissionText = u"库存新增|"_s;
    QWidget page;
    auto *toolbar = new QToolBar(&page);
    int added = 0;
    // Three kinds of entry in one table: a gated action with a handler, an empty entry that
    // becomes a separator, and an action with neither permission nor handler.
    const QList<QAction *> made = addPageActions(
        toolbar, session,
        {{u"增加"_s, u"增加新的库存数据"_s, u"库存新增"_s, [&] { ++added; }}, {}, {u"刷新"_s, {}, {}, {}}});
    // The separator counts too, so positions in the returned list are the positions on the
    // toolbar.
    QCOMPARE(made.size(), 3);
    QCOMPARE(toolbar->actions(), made);
    QCOMPARE(made.at(0)->objectName(), u"动作_增加"_s);
    QCOMPARE(made.at(0)->text(), u"增加"_s);
    QCOMPARE(made.at(0)->toolTip(), u"增加新的库存数据"_s);
    QVERIFY(made.at(1)->isSeparator());
    // The object name is 动作_ plus the caption. Changing a caption therefore changes the name by
    // which an action is found.
    QCOMPARE(page.findChild<QAction *>(u"动作_刷新"_s), made.at(2));
    // trigger() calls the handler before it returns, so the counter can be read at once.
    made.at(0)->trigger();
    QCOMPARE(added, 1);
    // An action without a handler does nothing, and says nothing.
    MessageRecorder rec;
    made.at(2)->trigger();
    QVERIFY(rec.entries.isEmpty());
}

// There are three outcomes, not two, hence two flags: the action runs, it is refused with a
// message, or it does nothing silently. The last happens when the session has no permission text
// at all.
void WindowKitTest::actionGate_data()
{
    QTest::addColumn<QString>("permissionText");
    QTest::addColumn<QString>("permission");
    QTest::addColumn<bool>("runs");
    QTest::addColumn<bool>("refused");
    QTest::newRow("allowed") << u"库存修改|库存新增|"_s << u"库存新增"_s << true << false;
    QTest::newRow("refused") << u"库存修改|"_s << u"库存新增"_s << false << true;
    // The wanted name is the beginning of the one held, so a plain search for the substring would
    // let this through. The gate has to compare whole names.
    QTest::newRow("exact names only") << u"库存新增2|"_s << u"库存新增"_s << false << true;
    QTest::newRow("no permission text: silent") << QString() << u"库存新增"_s << false << false;
    // A lone bar is a permission text without any name in it. The action still runs because its
    // own permission is empty.
    QTest::newRow("ungated with no rights") << u"|"_s << QString() << true << false;
}

void WindowKitTest::actionGate()
{
    QFETCH(QString, permissionText);
    QFETCH(QString, permission);
    QFETCH(bool, runs);
    QFETCH(bool, refused);
    test::TempRunDir dir;
    Session session(dir.path());
    session.permissionText = permissionText;
    MessageRecorder rec;
    QWidget page;
    auto *toolbar = new QToolBar(&page);
    // Counts the runs through both ways in, the toolbar action first and runGated() after it.
    int ran = 0;
    addPageActions(toolbar, session, {{u"增加"_s, {}, permission, [&] { ++ran; }}});
    page.findChild<QAction *>(u"动作_增加"_s)->trigger();
    QCOMPARE(ran, runs ? 1 : 0);
    QCOMPARE(rec.entries.size(), refused ? 1 : 0);
    if (refused) {
        QCOMPARE(rec.last().text, u"您无权操作该功能"_s);
        QCOMPARE(rec.last().title, u"NO"_s);
        QCOMPARE(rec.last().icon, MsgIcon::Warning);
    }
    // The same gate without a toolbar.
    rec.clear();
    // The recorder was emptied just before, so the count below is this call's message alone. The
    // return value tells whether the function ran, and an allowed row ends with ran at 1 + 1 = 2.
    QCOMPARE(runGated(session, permission, [&] { ++ran; }), runs);
    QCOMPARE(ran, runs ? 2 : 0);
    QCOMPARE(rec.entries.size(), refused ? 1 : 0);
}

void WindowKitTest::namedWidgets()
{
    QWidget root;
    // The edit sits one level down, so finding it from the root shows that findNamed() searches
    // below the direct children.
    auto *inner = new QWidget(&root);
    QLineEdit *edit = named<QLineEdit>(u"编辑框_名称"_s, inner);
    QPushButton *button = named<QPushButton>(u"按钮_保存"_s, u"保存(&S)"_s, &root);
    QCOMPARE(edit->objectName(), u"编辑框_名称"_s);
    QCOMPARE(edit->parentWidget(), inner);
    QCOMPARE(button->text(), u"保存(&S)"_s);
    QCOMPARE(findNamed<QLineEdit>(&root, u"编辑框_名称"_s), edit);
    QCOMPARE(findNamed<QPushButton>(&root, u"按钮_保存"_s), button);
    // Wrong type, wrong name, no root: nothing.
    QVERIFY(!findNamed<QPushButton>(&root, u"编辑框_名称"_s));
    QVERIFY(!findNamed<QLineEdit>(&root, u"编辑框_型号"_s));
    QVERIFY(!findNamed<QLineEdit>(nullptr, u"编辑框_名称"_s));
}

// A label is named 标签_ plus its caption without blanks and without the closing colon, full-width
// or ASCII. So "经 手 人:" gives 标签_经手人, and padding a caption to line it up leaves its name alone.
void WindowKitTest::formLabelNames_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    QTest::newRow("full-width colon") << u"名称："_s << u"标签_名称"_s;
    QTest::newRow("blanks inside") << u"名    称："_s << u"标签_名称"_s;
    QTest::newRow("ascii colon") << u"经 手 人:"_s << u"标签_经手人"_s;
    QTest::newRow("no colon") << u"库存余数"_s << u"标签_库存余数"_s;
}

void WindowKitTest::formLabelNames()
{
    QFETCH(QString, caption);
    QFETCH(QString, name);
    QCOMPARE(formLabelName(caption), name);
}

void WindowKitTest::formRows()
{
    QWidget window;
    auto *grid = new QGridLayout(&window);
    QLineEdit *name = named<QLineEdit>(u"编辑框_名称"_s, &window);
    QLineEdit *note = named<QLineEdit>(u"编辑框_备注"_s, &window);
    // The second number counts label and field pairs, not grid columns. Pair 1 puts its label in
    // column 2 × 1 = 2 and its field in column 3.
    QLabel *nameLabel = addFormRow(grid, 0, 1, u"名称："_s, name);
    // Pair 0 has its label in column 0, and the field starts in column 1 and spans 3 columns, up
    // to the right edge of pair 1 in the row above.
    QLabel *noteLabel = addFormRow(grid, 1, 0, u"介绍："_s, note, 3);
    QCOMPARE(nameLabel->objectName(), u"标签_名称"_s);
    QCOMPARE(nameLabel->text(), u"名称："_s);
    QCOMPARE(nameLabel->buddy(), name);
    QCOMPARE(nameLabel->parentWidget(), &window);
    QCOMPARE(findNamed<QLabel>(&window, u"标签_介绍"_s), noteLabel);
    // getItemPosition() fills all four numbers, though the row span is not compared here.
    int row, column, rows, columns;
    grid->getItemPosition(grid->indexOf(nameLabel), &row, &column, &rows, &columns);
    QCOMPARE(QList<int>({row, column}), QList<int>({0, 2}));
    QVERIFY(grid->itemAt(grid->indexOf(nameLabel))->alignment() & Qt::AlignRight);
    grid->getItemPosition(grid->indexOf(name), &row, &column, &rows, &columns);
    QCOMPARE(QList<int>({row, column, columns}), QList<int>({0, 3, 1}));
    grid->getItemPosition(grid->indexOf(note), &row, &column, &rows, &columns);
    QCOMPARE(QList<int>({row, column, columns}), QList<int>({1, 1, 3}));

    QWidget other;
    auto *form = new QFormLayout(&other);
    QLineEdit *quantity = named<QLineEdit>(u"编辑框_数量"_s, &other);
    // The form layout variant names its label by the same rule, so the blanks inside the caption
    // are gone from 标签_数量.
    QLabel *label = addFormRow(form, u"数    量："_s, quantity);
    QCOMPARE(label->objectName(), u"标签_数量"_s);
    QCOMPARE(form->labelForField(quantity), label);
    QCOMPARE(form->rowCount(), 1);
}

// Lists and grids give date and time columns room for the longest date,
// also after the columns change, and leave other columns as set.
void WindowKitTest::dateColumnsShowWholeDates()
{
    QWidget parent;
    RecordTableModel model;
    model.setColumns({{u"日期"_s, 60, u"日期"_s}, {u"名称"_s, 60, u"名称"_s}});
    QTreeView *list = makeReportList(u"列表"_s, &model, &parent);
    QTableView *grid = makeGrid(u"表格"_s, &model, &parent);
    // Month and day both have two digits here, which gives the longest text. The width must be
    // strictly greater, as a cell needs some margin around its text.
    const int whole = list->fontMetrics().horizontalAdvance(u"2026年12月31日"_s);
    QVERIFY(list->columnWidth(0) > whole);
    QVERIFY(grid->columnWidth(0) > whole);
    QCOMPARE(list->columnWidth(1), 60);
    // The time column is now second and asks for only 50 pixels. Widths worked out for the first
    // set of columns would leave it too narrow, so both views must react to the model's change.
    model.setColumns({{u"名称"_s, 60, u"名称"_s}, {u"受理时间"_s, 50, u"受理"_s}});
    QVERIFY(list->columnWidth(1) > whole);
    QVERIFY(grid->columnWidth(1) > whole);
}

void WindowKitTest::okCancelRow()
{
    QDialog dialog;
    const OkCancelRow row = makeOkCancelRow(&dialog, u"按钮_保存"_s, u"保存(&S)"_s, u"按钮_取消"_s, u"取消(&X)"_s);
    QCOMPARE(row.box->objectName(), u"按钮组_确定取消"_s);
    QCOMPARE(findNamed<QPushButton>(&dialog, u"按钮_保存"_s), row.ok);
    QCOMPARE(findNamed<QPushButton>(&dialog, u"按钮_取消"_s), row.cancel);
    QCOMPARE(row.ok->text(), u"保存(&S)"_s);
    QCOMPARE(row.cancel->text(), u"取消(&X)"_s);
    QVERIFY(row.ok->isDefault());
    // With autoDefault on, a focused Cancel button would take the Enter key away from OK.
    QVERIFY(!row.cancel->autoDefault());
    QCOMPARE(row.box->buttonRole(row.ok), QDialogButtonBox::AcceptRole);
    QCOMPARE(row.box->buttonRole(row.cancel), QDialogButtonBox::RejectRole);

    // OK is the window's: it does not close the dialog by itself.
    QSignalSpy finished(&dialog, &QDialog::finished);
    row.ok->click();
    QVERIFY(finished.isEmpty());
    row.cancel->click();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    // The plain captions by default.
    QDialog plain;
    // Only the OK button's name is required; Cancel then gets its usual name as well as its
    // caption.
    const OkCancelRow defaults = makeOkCancelRow(&plain, u"按钮_确定"_s);
    QCOMPARE(defaults.ok->text(), u"确定"_s);
    QCOMPARE(defaults.cancel->text(), u"取消"_s);
    QCOMPARE(defaults.cancel->objectName(), u"按钮_取消"_s);
}

void WindowKitTest::registryTabsAndMenu()
{
    const QList<PageEntry> &pageEntries = pageRegistry();
    QCOMPARE(pageEntries.size(), int(MainWindow::PageCount));
    QStringList tabCaptions;
    for (int i = 0; i < pageEntries.size(); ++i) {
        // The position in the list must equal the tab number, as other code in this test uses one
        // for the other.
        QCOMPARE(pageEntries.at(i).tab, i);
        // Compares addresses: the lookup must return the entry inside the registry itself, not a
        // copy.
        QCOMPARE(findPageEntry(i), &pageEntries.at(i));
        tabCaptions << pageEntries.at(i).tabCaption;
    }
    // One past the last tab gives null, so callers can ask for a number that has no page.
    QVERIFY(!findPageEntry(pageEntries.size()));
    QCOMPARE(tabCaptions, (QStringList{u"导航"_s, u"库存管理"_s, u"进销管理"_s, u"日常开支"_s, u"客户管理"_s,
                                       u"业务管理"_s, u"员工管理"_s, u"欠款管理"_s, u"营业数据"_s, u"知识库"_s,
                                       u"明细表"_s}));

    // Every menu entry of 管理操作 is a registry page, with its caption, tip
    // and permission.
    int menuPages = 0;
    for (const PageEntry &pageEntry : pageEntries) {
        // A negative menuItem marks a page that has a tab but no menu entry.
        if (pageEntry.menuItem < 0)
            continue;
        ++menuPages;
        const NavEntry *entry = findNavEntry(0, pageEntry.menuItem);
        QVERIFY(entry);
        QCOMPARE(entry->caption, pageEntry.menuCaption);
        QCOMPARE(entry->tooltip, pageEntry.menuTip);
        QCOMPARE(entry->permission, pageEntry.permission);
    }
    // Eleven tabs less the one without a menu entry, 明细表 at index 10.
    QCOMPARE(menuPages, 10);
    QCOMPARE(findPageEntry(3)->permission, u"开支管理"_s);
    QCOMPARE(findPageEntry(2)->menuCaption, u"销售管理"_s);
    QCOMPARE(findPageEntry(10)->menuItem, -1);

    // The shell is not started here: the tab captions must be in place as soon as the window
    // exists.
    test::Shell s;
    auto *tabs = s.window->findChild<QTabWidget *>(u"选择夹1"_s);
    for (const PageEntry &pageEntry : pageEntries)
        QCOMPARE(tabs->tabText(pageEntry.tab), pageEntry.tabCaption);
}

void WindowKitTest::registryFactories()
{
    test::Shell s;
    for (const PageEntry &pageEntry : pageRegistry()) {
        QWidget *content = s.window->pageContent(pageEntry.tab);
        // A page without a factory must have no content at all, so pageContent() returning null is
        // the expected answer and not a failure.
        if (!pageEntry.factory) {
            QVERIFY2(!content, qPrintable(pageEntry.tabCaption));
            continue;
        }
        QVERIFY2(content, qPrintable(pageEntry.tabCaption));
        // Page 0's content sits on the navigation picture.
        QVERIFY(content->parentWidget()
                == (pageEntry.tab == 0 ? s.window->navigationPicture() : s.window->page(pageEntry.tab)));
    }
    QVERIFY(qobject_cast<InventoryPage *>(s.window->pageContent(1)));
    QVERIFY(dynamic_cast<ShellPage *>(s.window->pageContent(1)));
    QVERIFY(qobject_cast<CustomerPage *>(s.window->pageContent(4)));
    QVERIFY(dynamic_cast<ShellPage *>(s.window->pageContent(4)));

    // The factory builds a fresh page on the session it is given.
    test::TempRunDir dir;
    Session session(dir.path());
    // Made without a parent widget, so the unique_ptr owns the page. It is declared after the
    // session and therefore destroyed before the session it was built on.
    std::unique_ptr<QWidget> made(findPageEntry(1)->factory(session));
    QCOMPARE(made->objectName(), u"库存管理"_s);
    QVERIFY(qobject_cast<InventoryPage *>(made.get()));
}

// The .moc file included below holds the meta-object code of the class above. It is needed because
// a Q_OBJECT class is defined in a source file here, not in a header.
SHOPDESK_TEST(WindowKitTest)
#include "windowkit_test.moc"
