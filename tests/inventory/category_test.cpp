#include "inventoryfixture.h"
#include "testregistry.h"
#include "uitestsupport.h"

#include "common/gbk.h"
#include "common/messages.h"
#include "inventory/categorytree.h"
#include "inventory/ui/categorywindow.h"
#include "inventory/ui/customgoodswindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTreeWidget>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
using test::child;

// Searches all levels, so main and sub categories are found alike. Gives null when nothing matches
// and just one item when several share the text, so tests that create equal titles count with
// findItems instead.
QTreeWidgetItem *item(CategoryWindow *w, const QString &text)
{
    const auto found = w->tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// QPushButton::click() does nothing on a disabled button, so a press that seems to have no effect
// may mean the button was off.
void press(QWidget *w, const QString &button) { child<QPushButton>(w, button)->click(); }

// The sales entry window's list, as the custom goods window sees it.
struct SalesListStub {
    // Seven columns, one for each cell of a line; column 6 holds the line total that the sum below
    // reads.
    QStandardItemModel list{0, 7};
    QString total;
    // Puts the new line on top, then works out the total again from all rows. With a 10 line
    // present, inserting 0.45 leaves 0.45 in row 0, 10 in row 1 and a total of 10.45.
    void insertLine(const CustomGoodsLine &line)
    {
        QList<QStandardItem *> cells;
        for (const QString &c : line.cells())
            cells << new QStandardItem(c);
        // The model takes ownership of the cells. A line must supply all seven, because item(r, 6)
        // is null where no cell was set and the loop below dereferences it.
        list.insertRow(0, cells);
        QStringList totals;
        for (int r = 0; r < list.rowCount(); ++r)
            totals << list.item(r, 6)->text();
        total = salesLinesTotal(totals);
    }
};
} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row.
class CategoryTest : public QObject {
    Q_OBJECT
private slots:
    void seedTreeLoadsExpanded();
    void resaveIsByteIdentical();
    void recordLayout();
    void duplicateRefused_data();
    void duplicateRefused();
    void addSubNeedsSelection();
    void deleteAndRename();
    void titlesWithoutControlCharacters_data();
    void titlesWithoutControlCharacters();
    void renameToEmptyRefused();
    void saveFailureKeepsOldTree();
    void clickChoosesCategory();
    void customGoodsLine();
    void customGoodsNeedsFields_data();
    void customGoodsNeedsFields();
    void customGoodsRefusesWhatNoOrderTakes_data();
    void customGoodsRefusesWhatNoOrderTakes();
    void customGoodsEnterWalksFields();
    void customGoodsDropsControlCharacters();
};

void CategoryTest::seedTreeLoadsExpanded()
{
    test::InventoryFixture f;
    auto *w = new CategoryWindow(f.session);
    QCOMPARE(w->windowTitle(), u"商品分类管理"_s);
    QCOMPARE(w->tree()->topLevelItemCount(), 3);
    for (int i = 0; i < 3; ++i)
        QVERIFY(w->tree()->topLevelItem(i)->isExpanded());
    QTreeWidgetItem *tv = item(w, u"电视机"_s);
    QVERIFY(tv && !tv->parent());
    QCOMPARE(tv->childCount(), 2);
    QCOMPARE(tv->child(0)->text(0), u"创维"_s);
    // Asks the window for its own focus child, which works without showing it;
    // QApplication::focusWidget() would need an active window.
    QCOMPARE(w->focusWidget(), child<QLineEdit>(w, u"编辑框1"_s));
    // Nothing has been edited yet, so saving is off. Tests that press this button must change the
    // tree first.
    QVERIFY(!child<QPushButton>(w, u"按钮_保存"_s)->isEnabled());
    delete w;
}

void CategoryTest::resaveIsByteIdentical()
{
    test::InventoryFixture f;
    const QByteArray before = loadCategoryBytes(f.db());
    // Ties the stored seed to sampleCategoryRecords(), so indexes and counts taken from the sample
    // also hold for the database.
    QCOMPARE(before, serializeCategoryRecords(sampleCategoryRecords()));
    MessageRecorder rec;
    auto *w = new CategoryWindow(f.session);
    QCOMPARE(w->treeBytes(), before);
    // Called directly because the save button is disabled on an unedited tree and a click would do
    // nothing.
    w->save();
    QCOMPARE(rec.texts(), QStringList{u"保存成功"_s});
    QCOMPARE(rec.last().title, Messages::defaultTitle);
    QCOMPARE(loadCategoryBytes(f.db()), before);
    // Still one row: saving replaces the stored tree and does not add a second one.
    QCOMPARE(f.count(u"商品分类"_s), 1);
    delete w;

    // Bold, odd state bits, values and a childless expanded item survive too.
    QList<CategoryRecord> odd{{u"甲"_s, 1, 2, 7, 0x30000003u, 1}, {u"乙"_s, 0, 0, 0, 2u, 2}, {u"丙"_s, 0, 0, 0, 0u, 1}};
    QVERIFY(saveCategoryBytes(f.db(), serializeCategoryRecords(odd)));
    // The bytes were written behind the first window's back, so a new one is built to load them.
    auto *again = new CategoryWindow(f.session);
    QCOMPARE(parseCategoryRecords(again->treeBytes()), odd);
    delete again;
}

void CategoryTest::recordLayout()
{
    // A record is the GBK text, one NUL, then five 32-bit numbers, low byte first: 2 is stored as
    // 02000000. Here that makes 4 + 1 + 20 = 25 bytes.
    const QByteArray bytes = serializeCategoryRecords({{u"电视"_s, 0, 0, 0, 2u, 1}});
    // The count-and-character constructor is needed for the NUL; a QByteArray made from the plain
    // string "\0" would be empty.
    QByteArray expected = toGbk(u"电视"_s) + QByteArray(1, '\0');
    expected += QByteArray::fromHex("00000000" "00000000" "00000000" "02000000" "01000000");
    QCOMPARE(bytes, expected);
    // Each entry is the index of the record's parent, or -1 for a main category. Records 0, 3 and
    // 7 are the mains, with 2, 3 and 2 subcategories.
    QCOMPARE(categoryParents(sampleCategoryRecords()), (QList<int>{-1, 0, 0, -1, 3, 3, 3, -1, 7, 7}));
}

void CategoryTest::duplicateRefused_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("messages");
    // 创维 is a subcategory, so this row shows that a new main title is compared with both levels
    // and not just with its own.
    QTest::newRow("main like sub") << u"按钮_增加"_s << u"创维"_s << 1;
    QTest::newRow("main like main") << u"按钮_增加"_s << u"电视机"_s << 1;
    QTest::newRow("sub like sub") << u"按钮_增加子项目"_s << u"TCL"_s << 1;
}

void CategoryTest::duplicateRefused()
{
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(int, messages);
    test::InventoryFixture f;
    MessageRecorder rec;
    auto *w = new CategoryWindow(f.session);
    // Adding a subcategory needs a selected parent; without one the sub row would get a different
    // message.
    w->tree()->setCurrentItem(item(w, u"电视机"_s));
    child<QLineEdit>(w, u"编辑框1"_s)->setText(title);
    press(w, button);
    QCOMPARE(rec.entries.size(), messages);
    QCOMPARE(rec.last().text, u"发现同名！"_s);
    QCOMPARE(rec.last().title, u"NO"_s);
    QCOMPARE(rec.last().icon, MsgIcon::Warning);
    QCOMPARE(w->tree()->findItems(title, Qt::MatchExactly | Qt::MatchRecursive).size(), 1);

    // Blanks around the title pass the check and are trimmed away.
    rec.clear();
    child<QLineEdit>(w, u"编辑框1"_s)->setText(u" "_s + title);
    press(w, button);
    QVERIFY(rec.entries.isEmpty());
    // The exact search would miss a title that kept its blank, so finding two proves that the
    // added one was trimmed.
    QCOMPARE(w->tree()->findItems(title, Qt::MatchExactly | Qt::MatchRecursive).size(), 2);
    QVERIFY(child<QPushButton>(w, u"按钮_保存"_s)->isEnabled());
    delete w;
}

void CategoryTest::addSubNeedsSelection()
{
    test::InventoryFixture f;
    MessageRecorder rec;
    auto *w = new CategoryWindow(f.session);
    press(w, u"按钮_增加"_s);
    // No item is selected either, yet the complaint is about the title: the empty title is checked
    // before the selection.
    press(w, u"按钮_增加子项目"_s);
    QCOMPARE(rec.texts(), (QStringList{u"分类标题不能为空"_s, u"子分类标题不能为空"_s}));
    rec.clear();
    child<QLineEdit>(w, u"编辑框1"_s)->setText(u"冰箱"_s);
    press(w, u"按钮_增加子项目"_s);
    QCOMPARE(rec.texts(), QStringList{u"请选中你要添加到那个项目内"_s});
    QCOMPARE(rec.last().icon, MsgIcon::Information);
    QTreeWidgetItem *main = item(w, u"三大件"_s);
    // Collapsed on purpose, so that the isExpanded() check below shows that adding a child opens
    // its parent.
    main->setExpanded(false);
    w->tree()->setCurrentItem(main);
    press(w, u"按钮_增加子项目"_s);
    // Three seeded children plus the new one, which goes last, at index 3.
    QCOMPARE(main->childCount(), 4);
    QCOMPARE(main->child(3)->text(0), u"冰箱"_s);
    QVERIFY(main->isExpanded());
    delete w;
}

// Walks one window through delete, save and rename, each step building on the tree the last one
// left. Note that 按钮_删除1 is the rename button, whatever its name suggests.
void CategoryTest::deleteAndRename()
{
    test::InventoryFixture f;
    MessageRecorder rec;
    auto *w = new CategoryWindow(f.session);
    // Nothing selected: nothing happens.
    w->tree()->clearSelection();
    // Clearing the selection does not reset the current item, so both are cleared.
    w->tree()->setCurrentItem(nullptr);
    press(w, u"按钮_删除"_s);
    child<QLineEdit>(w, u"编辑框1"_s)->setText(u"新名"_s);
    press(w, u"按钮_删除1"_s);
    QVERIFY(rec.entries.isEmpty());
    QCOMPARE(w->tree()->topLevelItemCount(), 3);

    w->tree()->setCurrentItem(item(w, u"电视机"_s));
    press(w, u"按钮_删除"_s);
    QCOMPARE(rec.texts(), QStringList{u"该项目内有子项目，请先删除子项目！"_s});
    QCOMPARE(rec.last().title, Messages::defaultTitle);
    rec.clear();
    // Children go first: 电视机 was refused above while it had any, and can be deleted once both are
    // gone.
    for (const QString &sub : {u"创维"_s, u"TCL"_s, u"电视机"_s}) {
        w->tree()->setCurrentItem(item(w, sub));
        press(w, u"按钮_删除"_s);
    }
    QVERIFY(rec.entries.isEmpty());
    QVERIFY(child<QPushButton>(w, u"按钮_保存"_s)->isEnabled());
    press(w, u"按钮_保存"_s);
    // Ten seeded records less the three deleted.
    QCOMPARE(parseCategoryRecords(loadCategoryBytes(f.db())).size(), 7);

    // Renaming stores at once, the text as typed.
    rec.clear();
    w->tree()->setCurrentItem(item(w, u"美的"_s));
    child<QLineEdit>(w, u"编辑框1"_s)->setText(u" 格力"_s);
    press(w, u"按钮_删除1"_s);
    QCOMPARE(rec.texts(), QStringList{u"保存成功"_s});
    // With records 0 to 2 gone, 美的 moved from index 7 to 4. The leading blank stays, unlike in
    // adding, where the title is trimmed.
    QCOMPARE(parseCategoryRecords(loadCategoryBytes(f.db()))[4].text, u" 格力"_s);
    delete w;

    QVERIFY(saveCategoryBytes(f.db(), QByteArray()));
    rec.clear();
    auto *empty = new CategoryWindow(f.session);
    // The title box is empty too, so this message shows that the empty list is reported before the
    // empty title.
    press(empty, u"按钮_删除1"_s);
    QCOMPARE(rec.texts(), QStringList{u"列表为空不可修改！"_s});
    delete empty;
}

void CategoryTest::titlesWithoutControlCharacters_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    // All rows reduce to 空调 once the control characters are dropped, which lets the test expect
    // one result for add, add sub and rename.
    QTest::newRow("main NUL") << u"按钮_增加"_s << u"空"_s + QChar(0) + u"调"_s;
    QTest::newRow("sub TAB") << u"按钮_增加子项目"_s << u"空\t调"_s;
    QTest::newRow("rename CR LF") << u"按钮_删除1"_s << u"空\r\n调"_s;
}

// Checks three separate barriers: the filter on the box, the window's own check when a button is
// pressed, and the cleaning of a tree item's text.
void CategoryTest::titlesWithoutControlCharacters()
{
    QFETCH(QString, button);
    QFETCH(QString, title);
    test::InventoryFixture f;
    const QByteArray before = loadCategoryBytes(f.db());
    MessageRecorder rec;
    auto *w = new CategoryWindow(f.session);
    w->tree()->setCurrentItem(item(w, u"创维"_s));
    auto *box = child<QLineEdit>(w, u"编辑框1"_s);
    // A paste into the box loses the control characters.
    box->clear();
    // insert() passes through the validator as typed or pasted text does. The box is cleared first
    // so that the comparison sees the inserted text alone.
    box->insert(title);
    QCOMPARE(box->text(), u"空调"_s);
    // Without the box's filter the window still refuses them.
    box->setValidator(nullptr);
    box->setText(title);
    // Makes sure the raw characters really are in the box; otherwise the refusal below would prove
    // nothing about the window's check.
    QCOMPARE(box->text(), title);
    press(w, button);
    QCOMPARE(rec.texts(), QStringList{u"分类标题不能含有制表符、换行符等控制字符"_s});
    QCOMPARE(rec.last().title, u"NO"_s);
    QCOMPARE(rec.last().icon, MsgIcon::Warning);
    QVERIFY(!item(w, title));
    // Matters most for the rename row, since a successful rename is written to the database at
    // once.
    QCOMPARE(loadCategoryBytes(f.db()), before);
    // An item edited in place loses them too.
    QTreeWidgetItem *tcl = item(w, u"TCL"_s);
    tcl->setText(0, title);
    // Read straight after setText() with no event loop in between, so the cleaning must happen
    // within that call.
    QCOMPARE(tcl->text(0), u"空调"_s);
    delete w;
}

void CategoryTest::renameToEmptyRefused()
{
    test::InventoryFixture f;
    const QByteArray before = loadCategoryBytes(f.db());
    MessageRecorder rec;
    auto *w = new CategoryWindow(f.session);
    w->tree()->setCurrentItem(item(w, u"创维"_s));
    // Blanks alone count as empty, although a rename keeps a leading blank before other text.
    for (const QString &typed : {QString(), u"  "_s}) {
        rec.clear();
        child<QLineEdit>(w, u"编辑框1"_s)->setText(typed);
        press(w, u"按钮_删除1"_s);
        QCOMPARE(rec.texts(), QStringList{u"分类标题不能为空"_s});
        QCOMPARE(rec.last().title, u"NO"_s);
        QCOMPARE(rec.last().icon, MsgIcon::Warning);
    }
    QVERIFY(item(w, u"创维"_s));
    QCOMPARE(loadCategoryBytes(f.db()), before);
    delete w;
}

void CategoryTest::saveFailureKeepsOldTree()
{
    test::InventoryFixture f;
    const QByteArray before = loadCategoryBytes(f.db());
    MessageRecorder rec;
    auto *w = new CategoryWindow(f.session);
    child<QLineEdit>(w, u"编辑框1"_s)->setText(u"冰箱"_s);
    press(w, u"按钮_增加"_s);
    // Without its column the insert of the new row fails after the delete ran.
    QVERIFY(test::write(f.db(), u"alter table 商品分类 rename column 项目 to 旧项目"_s));
    press(w, u"按钮_保存"_s);
    QCOMPARE(rec.texts(), QStringList{u"保存失败"_s});
    QVERIFY(test::write(f.db(), u"alter table 商品分类 rename column 旧项目 to 项目"_s));
    // The delete ran before the failing insert, so finding the row again means that both were
    // undone together.
    QCOMPARE(f.count(u"商品分类"_s), 1);
    QCOMPARE(loadCategoryBytes(f.db()), before);
    delete w;
}

void CategoryTest::clickChoosesCategory()
{
    test::InventoryFixture f;
    auto *w = new CategoryWindow(f.session);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QSignalSpy chosen(w, &CategoryWindow::categoryChosen);
    QTreeWidgetItem *tcl = item(w, u"TCL"_s);
    // visualItemRect() gives viewport coordinates, so the click goes to the viewport and not to
    // the tree. The window is shown first so that the item has a real position.
    QTest::mouseClick(w->tree()->viewport(), Qt::LeftButton, {}, w->tree()->visualItemRect(tcl).center());
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().toString(), u"TCL"_s);
    // Moving with the keys does not choose.
    w->tree()->setFocus();
    QTest::keyClick(w->tree(), Qt::Key_Up);
    QCOMPARE(chosen.count(), 1);
    delete w;
}

void CategoryTest::customGoodsLine()
{
    test::InventoryFixture f;
    SalesListStub sales;
    sales.insertLine({u"LK1"_s, u"旧"_s, u""_s, u"台"_s, test::quantity(u"1"_s), test::money(u"10"_s), test::money(u"10"_s)});
    auto *w = new CustomGoodsWindow(f.session);
    // Runs directly within the button press, so the list can be checked right after it. The stub
    // is captured by reference and must outlive the window, which is deleted before the test ends.
    QObject::connect(w, &CustomGoodsWindow::lineConfirmed, w, [&sales](const CustomGoodsLine &l) { sales.insertLine(l); });
    QCOMPARE(w->windowTitle(), u"自定义商品"_s);
    QCOMPARE(child<QLineEdit>(w, u"编辑框_单据"_s)->text(), u"*"_s);
    QCOMPARE(child<QLineEdit>(w, u"编辑框_数量"_s)->text(), u"1"_s);
    QCOMPARE(child<QComboBox>(w, u"编辑框_单位"_s)->itemText(0), u"包"_s);
    child<QLineEdit>(w, u"编辑框_名称"_s)->setText(u"网线"_s);
    child<QLineEdit>(w, u"编辑框_数量"_s)->setText(u"3"_s);
    child<QLineEdit>(w, u"编辑框_单价"_s)->setText(u"0.15"_s);
    // 3 × 0.15, shown while typing and before anything is confirmed.
    QCOMPARE(child<QLabel>(w, u"标签_合计"_s)->text(), u"0.45"_s);
    const int goodsBefore = f.count(u"库存"_s);
    press(w, u"按钮_自定义商品确定"_s);
    QCOMPARE(sales.list.rowCount(), 2);
    QCOMPARE(sales.list.item(0, 0)->text(), u"*"_s);
    QCOMPARE(sales.list.item(0, 1)->text(), u"网线"_s);
    QCOMPARE(sales.list.item(0, 6)->text(), u"0.45"_s);
    QCOMPARE(sales.total, u"10.45"_s);
    // Custom goods only reach the sales list; confirming one adds no stock row.
    QCOMPARE(f.count(u"库存"_s), goodsBefore);
    delete w;
}

void CategoryTest::customGoodsNeedsFields_data()
{
    QTest::addColumn<QString>("emptied");
    QTest::newRow("name") << u"编辑框_名称"_s;
    QTest::newRow("price") << u"编辑框_单价"_s;
    QTest::newRow("quantity") << u"编辑框_数量"_s;
}

void CategoryTest::customGoodsNeedsFields()
{
    QFETCH(QString, emptied);
    test::InventoryFixture f;
    MessageRecorder rec;
    auto *w = new CustomGoodsWindow(f.session);
    QSignalSpy lines(w, &CustomGoodsWindow::lineConfirmed);
    child<QLineEdit>(w, u"编辑框_名称"_s)->setText(u"网线"_s);
    child<QLineEdit>(w, u"编辑框_单价"_s)->setText(u"2"_s);
    // Both other fields are filled first, and the quantity starts at 1, so exactly one required
    // field is missing in each row.
    child<QLineEdit>(w, emptied)->clear();
    press(w, u"按钮_自定义商品确定"_s);
    QCOMPARE(rec.texts(), QStringList{u"似乎你还漏了一项没有填写"_s});
    QCOMPARE(rec.last().title, u"错误"_s);
    QCOMPARE(rec.last().icon, MsgIcon::Warning);
    QCOMPARE(lines.count(), 0);
    delete w;
}

void CategoryTest::customGoodsRefusesWhatNoOrderTakes_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::newRow("zero quantity") << u"0"_s << u"2"_s;
    QTest::newRow("negative quantity") << u"-1"_s << u"2"_s;
    QTest::newRow("words") << u"两件"_s << u"2"_s;
    QTest::newRow("huge quantity") << u"1e308"_s << u"2"_s;
    QTest::newRow("price words") << u"1"_s << u"两元"_s;
    // Both figures are plain numbers, but their product is about 10 to the 21st, so it is the
    // total that gets refused.
    QTest::newRow("total past every amount") << u"9999999999"_s << u"99999999999"_s;
    // The rule of every sales line: a price is not below 0.
    QTest::newRow("negative price") << u"1"_s << u"-2"_s;
    QTest::newRow("negative cents") << u"3"_s << u"-0.01"_s;
}

// The window stays open on the quantity so the clerk can put it right.
void CategoryTest::customGoodsRefusesWhatNoOrderTakes()
{
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    test::InventoryFixture f;
    MessageRecorder rec;
    auto *w = new CustomGoodsWindow(f.session);
    w->show();
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // check at the end depends on this wait.
    QVERIFY(QTest::qWaitForWindowActive(w));
    QSignalSpy lines(w, &CustomGoodsWindow::lineConfirmed);
    child<QLineEdit>(w, u"编辑框_名称"_s)->setText(u"网线"_s);
    child<QLineEdit>(w, u"编辑框_数量"_s)->setText(quantity);
    child<QLineEdit>(w, u"编辑框_单价"_s)->setText(price);
    // No figure for what no order takes.
    QCOMPARE(child<QLabel>(w, u"标签_合计"_s)->text(), QString());
    test::saveShot(w, u"custom-goods-refused"_s);
    press(w, u"按钮_自定义商品确定"_s);
    QCOMPARE(rec.texts(), QStringList{u"数量或单价不正确，该商品没有加入！"_s});
    QCOMPARE(rec.last().title, u"NO"_s);
    QCOMPARE(rec.last().icon, MsgIcon::Warning);
    QCOMPARE(lines.count(), 0);
    QVERIFY(w->isVisible());
    // The focus goes to the quantity even in the rows where the price is the wrong one.
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, u"编辑框_数量"_s));
    delete w;
}

// Return moves from each field to the next and, on the last one, the price, confirms the line. The
// loop sends five Returns for the six fields; the sixth comes after the price is typed.
void CategoryTest::customGoodsEnterWalksFields()
{
    test::InventoryFixture f;
    auto *w = new CustomGoodsWindow(f.session);
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QSignalSpy lines(w, &CustomGoodsWindow::lineConfirmed);
    const QStringList order{u"编辑框_单据"_s, u"编辑框_名称"_s, u"编辑框_规格"_s, u"编辑框_单位"_s, u"编辑框_数量"_s,
                            u"编辑框_单价"_s};
    child<QLineEdit>(w, u"编辑框_单据"_s)->setFocus();
    for (int i = 0; i + 1 < order.size(); ++i) {
        QWidget *now = QApplication::focusWidget();
        // The unit field is an editable combo box whose inner line edit may hold the focus, so a
        // descendant of the expected field is accepted too.
        QVERIFY2(now == child<QWidget>(w, order[i]) || child<QWidget>(w, order[i])->isAncestorOf(now), qPrintable(order[i]));
        // A line without a name is refused, so one is typed on the way. The quantity keeps its
        // starting 1, which makes the total 1 × 2 = 2.
        if (i == 1)
            QTest::keyClicks(now, u"cable"_s);
        QTest::keyClick(now, Qt::Key_Return);
    }
    QTest::keyClicks(QApplication::focusWidget(), u"2"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(lines.count(), 1);
    QCOMPARE(lines.first().first().value<CustomGoodsLine>().total.text(), u"2"_s);
    QCOMPARE(lines.first().first().value<CustomGoodsLine>().name, u"cable"_s);
    delete w;
}

void CategoryTest::customGoodsDropsControlCharacters()
{
    test::InventoryFixture f;
    auto *w = new CustomGoodsWindow(f.session);
    auto *name = child<QLineEdit>(w, u"编辑框_名称"_s);
    name->insert(u"数据\t线\r\n"_s);
    QCOMPARE(name->text(), u"数据线"_s);
    auto *unit = child<QComboBox>(w, u"编辑框_单位"_s);
    // The combo box has its own line edit, which must filter as the plain boxes do; currentText()
    // of an editable combo box is that edit's text.
    unit->lineEdit()->insert(u"条"_s + QChar(0));
    QCOMPARE(unit->currentText(), u"条"_s);
    delete w;
}

// The class is declared in a .cpp file, so the .moc include must follow it; without that the code
// behind Q_OBJECT would be missing at link time.
SHOPDESK_TEST(CategoryTest)
#include "category_test.moc"
