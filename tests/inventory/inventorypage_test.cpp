/*
 * Drives the inventory page as a clerk would, through its buttons, toolbar, boxes and list, and
 * checks the list, captions, messages, files and database rows that result. Widgets are found by
 * object name and tools by caption, so renaming either breaks these tests. A test stores its goods
 * and settings first, then builds the page and calls openPage(), which reads the lists. Dialog
 * answers and file names are queued on a MessageRecorder before the action that asks for them.
 * Pictures load asynchronously, so the preview tests wait on pictureLoadEnded until
 * pictureLoading() is false.
 */
#include "inventoryfixture.h"
#include "testregistry.h"

#include "common/ui/readfailure.h"

#include "common/gbk.h"
#include "common/messages.h"
#include "inventory/inventorylist.h"
#include "inventory/ui/categorywindow.h"
#include "inventory/ui/goodswindow.h"
#include "inventory/ui/inventorypage.h"
#include "common/ui/picturezoomwindow.h"
#include "db/ui/picturepreview.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
using test::child;

// Reads the displayed text of one column through index().data(), for the rows the model holds now;
// on a paged list that is the current page.
QStringList column(const RecordTableModel *m, int c)
{
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, c).data().toString();
    return out;
}

// Both ends are included: ids(45, 45) is the single entry 45, and from greater than to gives an
// empty list.
QStringList ids(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out;
}

// Runs the first toolbar action with this caption. A caption that matches none ends the whole test
// run through qFatal, so a renamed tool can't pass as a click without effect.
void trigger(InventoryPage &page, const QString &caption)
{
    for (QAction *a : child<QToolBar>(&page, u"工具条_库存管理"_s)->actions()) {
        if (a->text() == caption) {
            a->trigger();
            return;
        }
    }
    qFatal("no tool %s", qPrintable(caption));
}

// Selects the whole row through the selection model and drops the earlier selection. It leaves the
// current index alone and sends no mouse event.
void select(InventoryPage &page, int row)
{
    QTreeView *list = page.goodsList();
    list->selectionModel()->select(list->model()->index(row, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void click(InventoryPage &page, const QString &button) { child<QPushButton>(&page, button)->click(); }
} // namespace

class InventoryPageTest : public QObject {
    Q_OBJECT
private slots:
    void paging();
    void pagingAfterDeletes();
    void listColumnsAndLookups();
    void lowStockList();
    void searches_data();
    void searches();
    void categoryFilterAndWindow();
    void deleteAsksFirst();
    void gateBeforeSelection_data();
    void gateBeforeSelection();
    void toolbarOpensWindows();
    void exportWritesList_data();
    void exportWritesList();
    void unreadableListSaysSo();
    void previewLoadsOnWorker();
    void previewTimerAndAbandon();
    void keepsPlaceAfterEditAndStockIn();
    void previewHidesWithoutPicture();
    void screenshot();
};

// 45 goods at 22 a page make 22 + 22 + 1, so the last page holds ID 45 alone and the middle one
// IDs 23 to 44.
void InventoryPageTest::paging()
{
    test::InventoryFixture f;
    for (int i = 1; i <= 45; ++i)
        f.addGoods(u"货%1"_s.arg(i), u"10"_s);
    InventoryPage page(f.session);
    // Until openPage() reads the list, the caption is a placeholder.
    QCOMPARE(child<QLabel>(&page, u"透明标签_分页"_s)->text(), u"读取中...."_s);
    page.openPage();
    QCOMPARE(child<QLabel>(&page, u"透明标签_分页"_s)->text(), u"总页数：3  当前页：1"_s);
    QCOMPARE(column(page.goodsModel(), GoodsId), ids(1, 22));
    click(page, u"按钮_库存尾页"_s);
    QCOMPARE(column(page.goodsModel(), GoodsId), ids(45, 45));
    QCOMPARE(child<QLabel>(&page, u"透明标签_分页"_s)->text(), u"总页数：3  当前页：3"_s);
    // Next on the last page stays there; the step back to IDs 23 to 44 shows that no page beyond 3
    // was counted.
    click(page, u"按钮_库存下一页"_s);
    QCOMPARE(page.currentPage(), 3);
    click(page, u"按钮_库存上一页"_s);
    QCOMPARE(column(page.goodsModel(), GoodsId), ids(23, 44));
    // Previous on the first page stays on page 1 in the same way.
    click(page, u"按钮_库存首页"_s);
    click(page, u"按钮_库存上一页"_s);
    QCOMPARE(page.currentPage(), 1);
    // Shows all 45 goods in one list, while the caption goes on counting in pages and is back at
    // page 1.
    click(page, u"按钮_库存全部"_s);
    QCOMPARE(page.goodsModel()->rowCount(), 45);
    QCOMPARE(child<QLabel>(&page, u"透明标签_分页"_s)->text(), u"总页数：3  当前页：1"_s);

    // A page size of 0 counts as 20.
    f.session.settings.write(u"库存不足"_s, u"业显示"_s, u"0"_s);
    // reload() picks up the changed setting. 45 goods at 20 a page are again 3 pages, the same
    // caption as before, so the row count is what proves the new size.
    page.reload();
    QCOMPARE(child<QLabel>(&page, u"透明标签_分页"_s)->text(), u"总页数：3  当前页：1"_s);
    QCOMPARE(page.goodsModel()->rowCount(), 20);
}

void InventoryPageTest::pagingAfterDeletes()
{
    test::InventoryFixture f;
    for (int i = 1; i <= 45; ++i)
        f.addGoods(u"货%1"_s.arg(i), u"10"_s);
    // Leaves 40 goods, IDs 6 to 45, which fill 2 pages of 22 and 18. Pages must count rows and not
    // ID ranges: by ranges the first page would end at 22 and a third page would be needed.
    QVERIFY(test::write(f.db(), u"delete from 库存 where ID<=5"_s));
    InventoryPage page(f.session);
    page.openPage();
    QCOMPARE(page.pageCount(), 2);
    QStringList seen = column(page.goodsModel(), GoodsId);
    click(page, u"按钮_库存下一页"_s);
    seen += column(page.goodsModel(), GoodsId);
    // The two pages joined must give each remaining ID once and in order, so nothing is skipped or
    // repeated at the page break.
    QCOMPARE(seen, ids(6, 45));
}

void InventoryPageTest::listColumnsAndLookups()
{
    test::InventoryFixture f;
    f.addGoods(u"甲"_s, u"3"_s, u"2.25"_s, u"1"_s);
    // Supplier code 77 has no matching supplier row, for the failed lookup checked at the end.
    f.addGoods(u"乙"_s, u"3"_s, u"1"_s, u"77"_s);
    InventoryPage page(f.session);
    page.openPage();
    QStringList headers;
    QList<int> widths;
    for (const ListColumn &c : page.goodsModel()->columns()) {
        headers << c.header;
        widths << c.width;
    }
    QCOMPARE(headers.join(u' '), u"编号 单据 名称 规格 进价 批价 出价 数量 单位 类别 进货商 合计 条形码 适用 介绍"_s);
    QCOMPARE(widths, (QList<int>{50, 105, 130, 80, 60, 60, 60, 80, 50, 130, 150, 80, 120, 120, 160}));
    // The view must take over the widths the model declares; column 14 is the last, 介绍.
    QCOMPARE(page.goodsList()->columnWidth(14), 160);
    // goodsRow() turns the cells of a row into typed fields. The fixture's one price argument,
    // 2.25, is expected in all three prices.
    const GoodsRow row = page.goodsModel()->goodsRow(0);
    QCOMPARE(row.id, 1);
    QCOMPARE(row.number, u"LK-甲"_s);
    QCOMPARE(row.name, u"甲"_s);
    QCOMPARE(row.model, u"M-甲"_s);
    QCOMPARE(row.purchasePrice.text(), u"2.25"_s);
    QCOMPARE(optionalMoneyText(row.wholesalePrice), u"2.25"_s);
    QCOMPARE(optionalMoneyText(row.retailPrice), u"2.25"_s);
    QCOMPARE(row.quantity.text(), u"3"_s);
    QCOMPARE(row.unit, u"台"_s);
    QCOMPARE(row.category, u"电视机"_s);
    QCOMPARE(row.supplierName, u"澄枫电脑科技"_s);
    // 3 × 2.25 is 6.75, which the list gives as 6.8, to one decimal.
    QCOMPARE(optionalMoneyText(row.total), u"6.8"_s);
    QCOMPARE(row.barcode, u"69甲"_s);
    QCOMPARE(row.fits, u"适用甲"_s);
    QCOMPARE(row.description, u"介绍甲"_s);
    // Each cell of the list says what its field holds.
    QCOMPARE(page.goodsModel()->index(0, GoodsWholesalePrice).data().toString(), optionalMoneyText(row.wholesalePrice));
    QCOMPARE(page.goodsModel()->index(0, GoodsBarcode).data().toString(), row.barcode);
    // Numbers are right-aligned, texts left-aligned.
    const auto alignment = [&page](int c) {
        // The role may carry a vertical flag too, so the mask keeps the horizontal part for the
        // comparison.
        return Qt::Alignment(page.goodsModel()->index(0, c).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
    };
    for (int c : {int(GoodsId), int(GoodsPurchasePrice), int(GoodsWholesalePrice), int(GoodsRetailPrice),
                  int(GoodsQuantity), int(GoodsTotal)})
        QCOMPARE(alignment(c), Qt::AlignRight);
    for (int c : {int(GoodsName), int(GoodsSupplier), int(GoodsBarcode)})
        QCOMPARE(alignment(c), Qt::AlignLeft);
    // An unknown supplier code shows no name.
    QCOMPARE(page.goodsModel()->index(1, GoodsSupplier).data().toString(), QString());
}

void InventoryPageTest::lowStockList()
{
    test::InventoryFixture f;
    // One quantity for each side of the threshold of 3: 3 itself, 0 and -1 are low, 3.5 and 10 are
    // not. 3.5 shows that fractions are not cut off before comparing, and abc that a quantity
    // which is no number is listed as low.
    for (const QString &q : {u"3"_s, u"0"_s, u"-1"_s, u"abc"_s, u"3.5"_s, u"10"_s})
        f.addGoods(u"货"_s + q, q);
    InventoryPage page(f.session);
    // The caption names no threshold until the page is opened.
    QCOMPARE(child<QLabel>(&page, u"标签_库存不足提示"_s)->text(), u" 货存不足以下提示↓"_s);
    page.openPage();
    QCOMPARE(column(page.lowStockModel(), 6), (QStringList{u"3"_s, u"0"_s, u"-1"_s, u"abc"_s}));
    QCOMPARE(column(page.lowStockModel(), 8).first(), u"澄枫电脑科技"_s);
    QCOMPARE(page.lowStockModel()->columns().size(), 10);
    QCOMPARE(child<QLabel>(&page, u"标签_库存不足提示"_s)->text(), u" 货存数量不足（3）时以下提示↓"_s);
    QCOMPARE(child<QTreeView>(&page, u"超级列表框_库存提示"_s)->height(), 114);
}

// Each row gives the field picked in the search box, the text typed and the IDs expected, in list
// order. The IDs refer to the four goods that searches() stores: 1 电视, 2 冰箱, 3 O'Neil视, 4 音箱.
void InventoryPageTest::searches_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("编号") << u"编号"_s << u"2"_s << QStringList{u"2"_s};
    // A part of the name is enough: 视 ends both 电视 and O'Neil视.
    QTest::newRow("名称") << u"名称"_s << u"视"_s << QStringList{u"1"_s, u"3"_s};
    // The quote has to reach the database as part of the text, not as the end of an SQL string.
    QTest::newRow("名称 quote") << u"名称"_s << u"O'N"_s << QStringList{u"3"_s};
    QTest::newRow("首拼") << u"首拼"_s << u"DS"_s << QStringList{u"1"_s};
    QTest::newRow("规格") << u"规格"_s << u"M-冰"_s << QStringList{u"2"_s};
    // A supplier can be searched by code or by name. Goods 1 to 3 have code 1, 澄枫电脑科技, and goods 4
    // has code 2, 华强电子, so both ways must find the same goods.
    QTest::newRow("进货商 code") << u"进货商"_s << u"1"_s << QStringList{u"1"_s, u"2"_s, u"3"_s};
    QTest::newRow("进货商 name") << u"进货商"_s << u"澄枫"_s << QStringList{u"1"_s, u"2"_s, u"3"_s};
    QTest::newRow("进货商 other name") << u"进货商"_s << u"华强"_s << QStringList{u"4"_s};
    QTest::newRow("进货商 other code") << u"进货商"_s << u"2"_s << QStringList{u"4"_s};
    QTest::newRow("条形码") << u"条形码"_s << u"69冰"_s << QStringList{u"2"_s};
    QTest::newRow("介绍") << u"介绍"_s << u"介绍冰"_s << QStringList{u"2"_s};
    QTest::newRow("适用") << u"适用"_s << u"适用O"_s << QStringList{u"3"_s};
    // An empty text finds nothing, rather than matching every name.
    QTest::newRow("empty text") << u"名称"_s << QString() << QStringList{};
    // The percent sign is looked for as a character. As an SQL wildcard it would match all four
    // goods.
    QTest::newRow("percent literal") << u"名称"_s << u"%"_s << QStringList{};
}

void InventoryPageTest::searches()
{
    QFETCH(QString, entry);
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    test::InventoryFixture f;
    // The order of these calls fixes the IDs that the data rows expect; new goods belong at the
    // end.
    f.addGoods(u"电视"_s, u"5"_s);
    f.addGoods(u"冰箱"_s, u"5"_s);
    f.addGoods(u"O'Neil视"_s, u"5"_s);
    // Must carry code 2, the supplier code given to the fourth goods below.
    QVERIFY(test::write(f.db(), u"insert into 货商(货商名称,数值) values ('华强电子','2')"_s));
    f.addGoods(u"音箱"_s, u"5"_s, u"10"_s, u"2"_s);
    // Sets 首拼 directly for goods 1, since the search for DS expects that row alone.
    QVERIFY(test::write(f.db(), u"update 库存 set 首拼='DS' where ID=1"_s));
    InventoryPage page(f.session);
    page.openPage();
    child<QComboBox>(&page, u"组合框_库存查找"_s)->setCurrentText(entry);
    child<QLineEdit>(&page, u"编辑框_库存查找条件"_s)->setText(text);
    click(page, u"按钮_库存开始"_s);
    QCOMPARE(column(page.goodsModel(), GoodsId), found);
    // The caption tells the search result, not the old page count.
    QCOMPARE(child<QLabel>(&page, u"透明标签_分页"_s)->text(),
             found.isEmpty() ? u"没有找到符合条件的货品"_s : u"查找结果：%1 条"_s.arg(found.size()));
}

void InventoryPageTest::categoryFilterAndWindow()
{
    test::InventoryFixture f;
    QVERIFY(test::write(f.db(), u"insert into 分类(分类名称,数值) values ('电视机','1'),('TCL','2')"_s));
    f.addGoods(u"甲"_s, u"5"_s, u"1"_s, u"1"_s, {}, u"电视机"_s);
    f.addGoods(u"乙"_s, u"5"_s, u"1"_s, u"1"_s, {}, u"TCL"_s);
    InventoryPage page(f.session);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.openPage();
    auto *combo = child<QComboBox>(&page, u"组合框_库存分类"_s);
    // The box is filled with both categories but has none chosen, so the page opens with the whole
    // list.
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(0), u"电视机"_s);
    QCOMPARE(combo->currentText(), QString());
    QCOMPARE(page.goodsModel()->rowCount(), 2);
    // Choosing a category filters the list at once, without a search button.
    combo->setCurrentIndex(0);
    QCOMPARE(column(page.goodsModel(), GoodsName), QStringList{u"甲"_s});

    QTest::mouseClick(child<QWidget>(&page, u"透明标签1"_s), Qt::LeftButton);
    CategoryWindow *cw = page.categoryWindow();
    QVERIFY(cw && cw->isVisible());
    // The item is clicked at its place on screen further down, so the window has to be shown and
    // laid out first.
    QVERIFY(QTest::qWaitForWindowExposed(cw));
    // A second click brings the same window forward.
    QTest::mouseClick(child<QWidget>(&page, u"透明标签1"_s), Qt::LeftButton);
    QCOMPARE(page.categoryWindow(), cw);
    // Searches below the top level too, so the test doesn't depend on how deep the category sits
    // in the tree.
    QTreeWidgetItem *tcl = cw->tree()->findItems(u"TCL"_s, Qt::MatchExactly | Qt::MatchRecursive).first();
    // A tree gets its mouse events through the viewport, and visualItemRect() is in viewport
    // coordinates. The click must set the page's category box, which in turn filters the list.
    QTest::mouseClick(cw->tree()->viewport(), Qt::LeftButton, {}, cw->tree()->visualItemRect(tcl).center());
    QCOMPARE(combo->currentText(), u"TCL"_s);
    QCOMPARE(column(page.goodsModel(), GoodsName), QStringList{u"乙"_s});
    cw->close();
}

void InventoryPageTest::deleteAsksFirst()
{
    test::InventoryFixture f;
    f.addGoods(u"甲"_s, u"5"_s);
    f.addGoods(u"乙"_s, u"5"_s);
    // A stock-in log row for goods 2, the goods about to be deleted, to see whether it outlives
    // them.
    QVERIFY(test::write(f.db(), Sql::insert(u"进货日志"_s, {{u"编号"_s, u"2"_s}, {u"名称"_s, u"乙"_s}})));
    InventoryPage page(f.session);
    page.openPage();
    MessageRecorder rec;
    select(page, 1);
    // Queued before the tool runs, because the question is answered while trigger() is still in
    // progress. The first answer refuses.
    rec.answers << false;
    trigger(page, u"删除"_s);
    QCOMPARE(rec.texts(), QStringList{u"你确定要删除该数据\r\n请谨慎操作"_s});
    QCOMPARE(rec.last().icon, MsgIcon::Warning);
    QCOMPARE(rec.last().title, Messages::defaultTitle);
    // Enter keeps the goods: Cancel is the default button.
    QVERIFY(rec.last().cancelIsDefault);
    QCOMPARE(f.count(u"库存"_s), 2);
    // No answer is queued this time, and the recorder lets the deletion go on. The row isn't
    // selected again, so the refused attempt must have left the selection in place.
    rec.clear();
    trigger(page, u"删除"_s);
    QCOMPARE(rec.texts(), (QStringList{u"你确定要删除该数据\r\n请谨慎操作"_s, u"数据成功删除！"_s}));
    QCOMPARE(rec.last().title, u"OK"_s);
    QCOMPARE(f.count(u"库存"_s), 1);
    // Deleting goods leaves their stock-in log untouched.
    QCOMPARE(f.count(u"进货日志"_s), 1);
    QCOMPARE(column(page.goodsModel(), GoodsName), QStringList{u"甲"_s});
}

// Pairs each tool with the right it needs and the message it gives when no goods are selected. An
// empty message marks a tool that works without a selection.
void InventoryPageTest::gateBeforeSelection_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("permission");
    QTest::addColumn<QString>("selectionMessage");
    QTest::newRow("增加") << u"增加"_s << u"库存新增"_s << QString();
    QTest::newRow("编辑") << u"编辑"_s << u"库存修改"_s << u"请选择需要修改的数据！"_s;
    QTest::newRow("删除") << u"删除"_s << u"库存删除"_s << u"请选择需要删除的数据！"_s;
    QTest::newRow("进货") << u"进货"_s << u"库存进货"_s << u"请选择需要入库的产品！"_s;
    QTest::newRow("日志") << u"日志"_s << u"进货日志"_s << QString();
}

void InventoryPageTest::gateBeforeSelection()
{
    QFETCH(QString, tool);
    QFETCH(QString, permission);
    QFETCH(QString, selectionMessage);
    // Every inventory right except the one the tool needs.
    QString rights = test::allInventoryRights;
    // Rights are names that each end in a bar, so the bar is removed along with the name and the
    // rest of the list stays well formed.
    rights.remove(permission + u'|');
    {
        // Nothing is selected here either, so a tool that checked the selection first would give
        // the wrong message. The missing right has to be reported first, and alone.
        test::InventoryFixture f(rights);
        InventoryPage page(f.session);
        page.openPage();
        MessageRecorder rec;
        trigger(page, tool);
        QCOMPARE(rec.texts(), QStringList{u"您无权操作该功能"_s});
        QCOMPARE(rec.last().title, u"NO"_s);
        QCOMPARE(rec.last().icon, MsgIcon::Warning);
        // A refused tool must not leave a dialog behind, not even a hidden one.
        QVERIFY(page.findChildren<QDialog *>().isEmpty());
    }
    if (selectionMessage.isEmpty())
        return;
    // Same tool with the fixture's default rights: now the missing selection is what stops it.
    test::InventoryFixture f;
    InventoryPage page(f.session);
    page.openPage();
    MessageRecorder rec;
    trigger(page, tool);
    QCOMPARE(rec.texts(), QStringList{selectionMessage});
    QCOMPARE(rec.last().title, u"NO"_s);
    QCOMPARE(rec.last().icon, MsgIcon::Warning);
}

void InventoryPageTest::toolbarOpensWindows()
{
    test::InventoryFixture f;
    f.addGoods(u"甲"_s, u"3"_s);
    InventoryPage page(f.session);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.openPage();
    trigger(page, u"增加"_s);
    // A QPointer turns null if the window is destroyed, so the later checks don't read a dangling
    // pointer.
    QPointer<GoodsWindow> goods = page.goodsWindow();
    QVERIFY(goods && goods->isVisible() && !goods->isModal());
    QCOMPARE(goods->windowTitle(), u"新增货品"_s);
    // A second click raises the open window instead of opening another.
    trigger(page, u"增加"_s);
    QCOMPARE(page.goodsWindow(), goods.data());
    QCOMPARE(page.findChildren<GoodsWindow *>().size(), 1);
    // A goods row stored in the window shows on the page.
    MessageRecorder rec;
    // Fills in the new goods and saves. The page must then show 2 rows without the test calling
    // reload().
    child<QLineEdit>(goods, u"编辑框_名称"_s)->setText(u"新货"_s);
    child<QLineEdit>(goods, u"编辑框_型号"_s)->setText(u"X"_s);
    child<QLineEdit>(goods, u"编辑框_进价"_s)->setText(u"1"_s);
    child<QLineEdit>(goods, u"编辑框_数量"_s)->setText(u"1"_s);
    child<QComboBox>(goods, u"组合框_单位"_s)->setCurrentIndex(0);
    child<QComboBox>(goods, u"组合框_类别"_s)->setEditText(u"电视机"_s);
    child<QPushButton>(goods, u"按钮_保存"_s)->click();
    QCOMPARE(rec.last().text, u"货物添加成功！"_s);
    QCOMPARE(page.goodsModel()->rowCount(), 2);
    // An edit opened and closed meanwhile does not make a second one possible.
    select(page, 0);
    trigger(page, u"编辑"_s);
    // goodsWindow() now returns the edit window, so this closes that one and leaves the window for
    // new goods open. The next 增加 must come back to the open window.
    page.goodsWindow()->close();
    trigger(page, u"增加"_s);
    QCOMPARE(page.goodsWindow(), goods.data());
    int newWindows = 0;
    // Counts by mode, since an edit window that is still a child of the page would spoil a plain
    // count.
    for (GoodsWindow *g : page.findChildren<GoodsWindow *>())
        newWindows += g->mode() == GoodsWindow::NewGoods ? 1 : 0;
    QCOMPARE(newWindows, 1);
    goods->close();

    select(page, 0);
    trigger(page, u"编辑"_s);
    QPointer<GoodsWindow> edit = page.goodsWindow();
    // Editing blocks the page while it is open; the window for new goods does not.
    QVERIFY(edit && edit->isModal());
    QCOMPARE(edit->windowTitle(), u"货品修改"_s);
    QCOMPARE(child<QLineEdit>(edit, u"编辑框_名称"_s)->text(), u"甲"_s);
    edit->close();

    select(page, 0);
    trigger(page, u"进货"_s);
    QDialog *stock = page.findChild<QDialog *>(u"库存进货"_s);
    QVERIFY(stock && stock->isModal());
    rec.clear();
    child<QLineEdit>(stock, u"编辑框1"_s)->setText(u"5"_s);
    child<QPushButton>(stock, u"按钮_入库"_s)->click();
    QCOMPARE(rec.last().text, u"入库成功！"_s);
    // 3 in stock and 5 received make 8, shown in the list without a reload by the test.
    QCOMPARE(page.goodsModel()->cell(0, GoodsQuantity), u"8"_s);

    trigger(page, u"日志"_s);
    QDialog *log = page.findChild<QDialog *>(u"进货日志查询"_s);
    QVERIFY(log && log->isVisible());
    log->close();
}

// Gives the name typed in the file dialog, the name of the file expected on disk and whether it is
// a real workbook. A name without extension gets .XLS, and a typed extension keeps its case.
void InventoryPageTest::exportWritesList_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("workbook");
    QTest::newRow("no extension") << u"goods"_s << u"goods.XLS"_s << false;
    QTest::newRow(".xls") << u"goods.xls"_s << u"goods.xls"_s << false;
    // Excel refuses text named .xlsx: such a name gets a real workbook.
    QTest::newRow(".xlsx") << u"goods.xlsx"_s << u"goods.xlsx"_s << true;
    QTest::newRow(".XLSX") << u"goods.XLSX"_s << u"goods.XLSX"_s << true;
}

void InventoryPageTest::exportWritesList()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(bool, workbook);
    test::InventoryFixture f;
    f.addGoods(u"甲"_s, u"3"_s, u"2"_s);
    InventoryPage page(f.session);
    page.openPage();
    MessageRecorder rec;
    const QString dir = f.database.runDirectory() + u'/';
    // The recorder hands this path to the page in place of a file dialog.
    rec.fileNames << dir + typed;
    click(page, u"按钮_库存导出Excel"_s);
    QCOMPARE(rec.dialogTitles.value(0), u"导出路径XLS"_s);
    QFile file(dir + written);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    if (workbook) {
        QVERIFY(bytes.startsWith("PK")); // a zip, as every .xlsx is
    } else {
        const QList<QByteArray> lines = bytes.split('\n');
        // Header, one goods row and the empty piece after the final line break make 3.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].startsWith(toGbk(u"编号\t单据\t"_s)));
        // The text file is tab-separated GBK, so the expected pieces are encoded before comparing.
        // The total, 2 × 3 = 6, follows the supplier's name as in the list.
        QVERIFY(lines[1].contains(toGbk(u"\t澄枫电脑科技\t6\t"_s)));
    }
    // The clerk is told where the list went.
    SHOPDESK_VERIFY_MESSAGE(rec, u"保存转换文件到：\r\n"_s + dir + written, u"转换完成"_s, MsgIcon::Information);
}

void InventoryPageTest::unreadableListSaysSo()
{
    // A missing goods table stands for any read the database refuses: the
    // page says so instead of showing a short or empty list as if whole.
    test::InventoryFixture f;
    f.addGoods(u"甲"_s, u"3"_s, u"2"_s);
    InventoryPage page(f.session);
    // Dropped after the page is built but before openPage(), so that the first read of the list is
    // the one that fails.
    QVERIFY(test::write(f.db(), Statement(u"drop table 库存"_s)));
    MessageRecorder rec;
    page.openPage();
    QVERIFY(!rec.entries.isEmpty());
    SHOPDESK_VERIFY_MESSAGE(rec, readFailureText(), u"NO"_s, MsgIcon::Warning);
    QCOMPARE(page.goodsList()->model()->rowCount(), 0);

    // The export of that list fails instead of writing a short file.
    rec.clear();
    const QString path = f.database.runDirectory() + u"/goods"_s;
    rec.fileNames << path;
    click(page, u"按钮_库存导出Excel"_s);
    QVERIFY(!rec.entries.isEmpty());
    // A failed export is reported as critical, where the failed read above was a warning.
    QCOMPARE(rec.last().icon, MsgIcon::Critical);
    QVERIFY(rec.last().text.startsWith(u"不能将数据写入"_s));
}

void InventoryPageTest::previewLoadsOnWorker()
{
    test::InventoryFixture f;
    f.session.settings.write(u"库存预览"_s, u"预览"_s, u"5"_s);
    // Goods 1 is red and goods 2 blue, so a pixel tells whose picture is shown; goods 3 has none.
    f.addGoods(u"甲"_s, u"3"_s, u"1"_s, u"1"_s, test::pngBytes(Qt::red, 80, 60));
    f.addGoods(u"乙"_s, u"3"_s, u"1"_s, u"1"_s, test::pngBytes(Qt::blue, 80, 60));
    f.addGoods(u"丙"_s, u"3"_s);
    InventoryPage page(f.session);
    page.resize(900, 560);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.openPage();
    auto *panel = child<QFrame>(&page, u"外形框_库存预览"_s);
    auto *box = child<QLabel>(&page, u"图片框_库存预览"_s);
    QVERIFY(!panel->isVisible());
    // Attached before the first selection so that no load ends unseen. The signal carries the
    // goods ID and whether its picture was shown.
    QSignalSpy ended(&page, &InventoryPage::pictureLoadEnded);

    // Three selections in a row: the first load runs, the middle one is
    // dropped, only the last picture is shown.
    select(page, 0);
    QVERIFY(panel->isVisible());
    QVERIFY(page.pictureLoading());
    select(page, 2);
    select(page, 1);
    // Waits until nothing is loading instead of for one signal, because the first signal may
    // belong to a load that was already replaced.
    while (page.pictureLoading())
        QVERIFY(ended.wait());
    // Rows 0, 2 and 1 were selected, which are IDs 1, 3 and 2, so the last load to end must be ID
    // 2 and successful.
    QCOMPARE(ended.last().at(0).toLongLong(), 2);
    QCOMPARE(ended.last().at(1).toBool(), true);
    // Loads that ended earlier were overtaken by a newer selection and must not report a shown
    // picture.
    for (int i = 0; i + 1 < ended.size(); ++i)
        QCOMPARE(ended.at(i).at(1).toBool(), false);
    // The middle pixel is inside the picture whatever size it was scaled to.
    QCOMPARE(box->pixmap().toImage().pixelColor(box->pixmap().width() / 2, box->pixmap().height() / 2),
             QColor(Qt::blue));

    // "＋" loads into the enlarge window.
    ended.clear();
    child<QToolButton>(&page, u"按钮_预览放大"_s)->click();
    QVERIFY(page.zoomWindow());
    QCOMPARE(page.zoomWindow()->windowTitle(), u"图片放大"_s);
    while (page.pictureLoading())
        QVERIFY(ended.wait());
    QCOMPARE(page.zoomWindow()->image().pixelColor(1, 1), QColor(Qt::blue));
    page.zoomWindow()->close();
    // Once the enlarge window is closed, pictures go to the preview again.
    QTRY_VERIFY(!page.zoomWindow());
    // Drops the earlier signals; otherwise last() could still be the load for the enlarge window.
    ended.clear();
    select(page, 0);
    while (page.pictureLoading())
        QVERIFY(ended.wait());
    QCOMPARE(ended.last().at(1).toBool(), true);
    QCOMPARE(box->pixmap().toImage().pixelColor(box->pixmap().width() / 2, box->pixmap().height() / 2),
             QColor(Qt::red));

    child<QToolButton>(&page, u"按钮_预览关闭"_s)->click();
    QVERIFY(!panel->isVisible());
    // Nothing selected: no preview.
    page.goodsList()->clearSelection();
    QVERIFY(!panel->isVisible());
    // With no preview showing, the countdown must not keep running.
    QVERIFY(!child<QTimer>(&page, u"时钟_库存预览"_s)->isActive());
}

void InventoryPageTest::previewTimerAndAbandon()
{
    test::InventoryFixture f;
    f.session.settings.write(u"库存预览"_s, u"预览"_s, u"2"_s);
    f.addGoods(u"甲"_s, u"3"_s, u"1"_s, u"1"_s, test::pngBytes(Qt::red, 80, 60));
    InventoryPage page(f.session);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.openPage();
    auto *panel = child<QFrame>(&page, u"外形框_库存预览"_s);
    auto *timer = child<QTimer>(&page, u"时钟_库存预览"_s);
    QSignalSpy ended(&page, &InventoryPage::pictureLoadEnded);
    select(page, 0);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    // With 2 seconds the panel goes at the third tick, abandoning the load.
    auto *preview = child<PicturePreview>(&page, u"外形框_库存预览"_s);
    // The ticks are made by hand, so the test needn't wait for real seconds. The setting is 2:
    // after two ticks the panel is still there, and the third hides it and stops the timer.
    preview->tick();
    preview->tick();
    QVERIFY(panel->isVisible());
    preview->tick();
    QVERIFY(!panel->isVisible());
    QVERIFY(!timer->isActive());
    // Hiding the panel doesn't end the load at once. It still reports its end, but with false, and
    // the picture must not land in the hidden box.
    while (page.pictureLoading())
        QVERIFY(ended.wait());
    QCOMPARE(ended.last().at(1).toBool(), false);
    QVERIFY(child<QLabel>(&page, u"图片框_库存预览"_s)->pixmap().isNull());

    // Without the setting there is no preview at all.
    f.session.settings.write(u"库存预览"_s, u"预览"_s, QString());
    // Selecting a row that is already selected changes nothing and sends no signal, so the
    // selection is cleared first. The page must then heed the emptied setting without being opened
    // again.
    page.goodsList()->clearSelection();
    select(page, 0);
    QVERIFY(!panel->isVisible());
    QVERIFY(!page.pictureLoading());
}

void InventoryPageTest::keepsPlaceAfterEditAndStockIn()
{
    test::InventoryFixture f;
    // Goods 30 starts at 0, which puts it on the low-stock list until the stock-in.
    for (int i = 1; i <= 45; ++i)
        f.addGoods(u"货%1"_s.arg(i), i == 30 ? u"0"_s : u"10"_s);
    InventoryPage page(f.session);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.openPage();
    QVERIFY(column(page.lowStockModel(), 0).contains(u"30"_s));
    click(page, u"按钮_库存下一页"_s);
    // Page 2 starts at ID 23, so row 7 is 23 + 7 = 30.
    select(page, 7); // ID 30
    QCOMPARE(page.selectedGoods()->id, 30);

    // A stock-in: the same page, the same goods selected, the low-stock list again.
    MessageRecorder rec;
    trigger(page, u"进货"_s);
    auto *stock = page.findChild<QDialog *>(u"库存进货"_s);
    child<QLineEdit>(stock, u"编辑框1"_s)->setText(u"5"_s);
    child<QPushButton>(stock, u"按钮_入库"_s)->click();
    QCOMPARE(rec.last().text, u"入库成功！"_s);
    QCOMPARE(page.currentPage(), 2);
    QCOMPARE(child<QLabel>(&page, u"透明标签_分页"_s)->text(), u"总页数：3  当前页：2"_s);
    QCOMPARE(page.selectedGoods()->id, 30);
    // 0 + 5 = 5, which is above the threshold of 3, so goods 30 must also leave the low-stock
    // list.
    QCOMPARE(page.selectedGoods()->quantity.text(), u"5"_s);
    QVERIFY(!column(page.lowStockModel(), 0).contains(u"30"_s));

    // An edit after a search: the same search, the same goods selected.
    child<QComboBox>(&page, u"组合框_库存查找"_s)->setCurrentText(u"名称"_s);
    child<QLineEdit>(&page, u"编辑框_库存查找条件"_s)->setText(u"货3"_s);
    click(page, u"按钮_库存开始"_s);
    QCOMPARE(page.goodsModel()->rowCount(), 11); // 货3 and 货30-货39
    select(page, 2);
    // Kept as an ID because the list is read again after the edit; the selection has to follow the
    // goods, not the row number.
    const qint64 id = page.selectedGoods()->id;
    // The box is changed but not searched again: the list keeps its search.
    child<QLineEdit>(&page, u"编辑框_库存查找条件"_s)->setText(u"货4"_s);
    trigger(page, u"编辑"_s);
    GoodsWindow *edit = page.goodsWindow();
    QVERIFY(edit);
    child<QLineEdit>(edit, u"编辑框_数量"_s); // present
    child<QLineEdit>(edit, u"编辑框_型号"_s)->setText(u"新型号"_s);
    child<QPushButton>(edit, u"按钮_保存"_s)->click();
    QCOMPARE(rec.last().text, u"货物修改成功！"_s);
    // Searching for the 货4 now in the box would give 7 rows, 货4 and 货40 to 货45. Still having 11
    // shows that the search last run was repeated, not the text in the box.
    QCOMPARE(page.goodsModel()->rowCount(), 11);
    QCOMPARE(page.selectedGoods()->id, id);
    QCOMPARE(page.selectedGoods()->model, u"新型号"_s);
    QCOMPARE(child<QLabel>(&page, u"透明标签_分页"_s)->text(), u"查找结果：11 条"_s);
}

// The panel opens before it is known whether the goods have a picture. It stays up during the load
// and goes away, with its timer stopped, once the load ends without one.
void InventoryPageTest::previewHidesWithoutPicture()
{
    test::InventoryFixture f;
    f.session.settings.write(u"库存预览"_s, u"预览"_s, u"5"_s);
    f.addGoods(u"甲"_s, u"3"_s, u"1"_s, u"1"_s, test::pngBytes(Qt::red, 80, 60));
    f.addGoods(u"丙"_s, u"3"_s);
    InventoryPage page(f.session);
    page.resize(900, 560);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.openPage();
    auto *panel = child<QFrame>(&page, u"外形框_库存预览"_s);
    QSignalSpy ended(&page, &InventoryPage::pictureLoadEnded);
    select(page, 0);
    while (page.pictureLoading())
        QVERIFY(ended.wait());
    QVERIFY(panel->isVisible());
    select(page, 1);
    QVERIFY(panel->isVisible()); // "loading" while the load runs
    while (page.pictureLoading())
        QVERIFY(ended.wait());
    QCOMPARE(ended.last().at(1).toBool(), false);
    QVERIFY(!panel->isVisible());
    QVERIFY(!child<QTimer>(&page, u"时钟_库存预览"_s)->isActive());
}

// Checks the layout on each run, and saves pictures of the page and its windows when
// SHOPDESK_SCREENSHOT names a target file.
void InventoryPageTest::screenshot()
{
    test::InventoryFixture f;
    QVERIFY(test::write(f.db(), u"insert into 货商(货商名称,数值) values ('华强电子','2')"_s));
    const char16_t *names[] = {u"创维电视 42E60", u"TCL 空调 1.5P", u"美的冰箱 BCD-215", u"HP1020 激光打印机",
                               u"海尔洗衣机 XQB60", u"联想鼠标 M120"};
    const char16_t *quantities[] = {u"12", u"2", u"0", u"5", u"3", u"40"};
    // Prices rise from 120 by 37.5 to 307.5 and the red part of the picture from 0 to 200, within
    // the 255 a QColor takes. Odd rows get supplier 2, which is why that supplier is stored above.
    for (int i = 0; i < 6; ++i)
        f.addGoods(QString::fromUtf16(names[i]), QString::fromUtf16(quantities[i]), u"%1"_s.arg(120 + i * 37.5),
                   i % 2 ? u"2"_s : u"1"_s, test::pngBytes(QColor(40 * i, 120, 200), 160, 120));
    f.session.settings.write(u"库存预览"_s, u"预览"_s, u"5"_s);
    InventoryPage page(f.session);
    page.resize(900, 560);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.openPage();
    QSignalSpy ended(&page, &InventoryPage::pictureLoadEnded);
    select(page, 3);
    // The picture has to be in the preview before the page is grabbed.
    while (page.pictureLoading())
        QVERIFY(ended.wait());
    QCOMPARE(child<QTreeView>(&page, u"超级列表框_库存提示"_s)->height(), 114);
    const QLabel *caption = child<QLabel>(&page, u"透明标签_分页"_s);
    QCOMPARE(caption->text(), u"总页数：1  当前页：1"_s);
    // The caption's text must fit its label, or the page count would be cut off on screen.
    QVERIFY(caption->width() >= caption->fontMetrics().horizontalAdvance(caption->text()));
    QVERIFY(child<QFrame>(&page, u"外形框_库存管理"_s)->geometry().right() <= page.width());
    const QString target = qEnvironmentVariable("SHOPDESK_SCREENSHOT");
    if (target.isEmpty())
        return;
    QVERIFY(page.grab().save(target));
    // The windows the page opens, beside it.
    trigger(page, u"编辑"_s);
    trigger(page, u"进货"_s);
    trigger(page, u"日志"_s);
    QTest::mouseClick(child<QWidget>(&page, u"透明标签1"_s), Qt::LeftButton);
    for (QDialog *d : page.findChildren<QDialog *>()) {
        QVERIFY(QTest::qWaitForWindowExposed(d));
        // chopped(4) takes off an extension of three letters and its dot, so a target page.png
        // gives page-库存进货.png for the stock-in window. The target needs an extension of that
        // length.
        QVERIFY(d->grab().save(target.chopped(4) + u'-' + d->objectName() + u".png"_s));
        d->close();
    }
}

SHOPDESK_TEST(InventoryPageTest)
#include "inventorypage_test.moc"
