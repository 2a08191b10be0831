/*
 * Shows the goods in stock as a list with paging, search and category filter, a low-stock list
 * below it and a picture preview, and opens the windows that change goods. Each method that starts
 * a listing records in listing_, page_, listedEntry_ and listedText_ what is on view.
 * refreshKeepingPlace uses that record to run the same listing again after a change and to select
 * the same goods. The constructor only builds the page; openPage does the first reading. A fill
 * can still be running when its call returns, so counts and failures are dealt with when fillEnded
 * arrives.
 */
#include "inventory/ui/inventorypage.h"

#include "common/messages.h"
#include "common/numbertext.h"
#include "common/ui/exportgrid.h"
#include "common/ui/exportlist.h"
#include "common/ui/lineboxes.h"
#include "common/ui/readfailure.h"
#include "common/ui/reportlist.h"
#include "db/appendrows.h"
#include "db/recordset.h"
#include "db/tablenames.h"
#include "db/ui/listviews.h"
#include "db/ui/picturepreview.h"
#include "inventory/goods.h"
#include "inventory/inventorylist.h"
#include "inventory/ui/categorywindow.h"
#include "inventory/ui/goodswindow.h"
#include "inventory/ui/labelprintwindow.h"
#include "inventory/ui/stockinwindow.h"
#include "inventory/ui/stocklogwindow.h"
#include "users/session.h"
#include "users/ui/pageactions.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
// The settings section that holds both the low-stock threshold and the page size.
const QString stockSection = QStringLiteral("库存不足");
const QString no = QStringLiteral("NO");

QPushButton *smallButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    // A caption 60 pixels wide gives a button of 76; anything up to 24 gives the minimum of 40.
    const int w = b->fontMetrics().horizontalAdvance(caption) + 16;
    b->setFixedWidth(qMax(w, 40));
    return b;
}
} // namespace

InventoryPage::InventoryPage(Session &session, QWidget *parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("库存管理"));
    buildControls();
}

InventoryPage::~InventoryPage() = default;

void InventoryPage::buildControls()
{
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("工具条_库存管理"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolbar_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // Each entry holds the caption, the hint, the name of the right that gates the action, and the
    // action. Printing labels asks for the same right as editing, and its window can give goods
    // new barcodes.
    addPageActions(toolbar_, session_,
                   {{QStringLiteral("增加"), QStringLiteral("增加新的库存数据"), QStringLiteral("库存新增"), [this] { addGoods(); }},
                    {QStringLiteral("编辑"), QStringLiteral("编辑已有的数据"), QStringLiteral("库存修改"), [this] { editGoods(); }},
                    {QStringLiteral("删除"), QStringLiteral("删除已有的数据"), QStringLiteral("库存删除"), [this] { deleteGoods(); }},
                    {QStringLiteral("进货"), QStringLiteral("进货入库数量"), QStringLiteral("库存进货"), [this] { stockIn(); }},
                    {QStringLiteral("日志"), QStringLiteral("查看进货日记"), QStringLiteral("进货日志"), [this] { openStockLog(); }},
                    {QStringLiteral("打印标签"), QStringLiteral("打印选中货物的价格条码标签"), QStringLiteral("库存修改"),
                     [this] { printLabels(); }}});
    toolbar_->addSeparator();

    pagingCaption_ = new QLabel(QStringLiteral("读取中...."), this);
    pagingCaption_->setObjectName(QStringLiteral("透明标签_分页"));
    pagingCaption_->setAttribute(Qt::WA_TranslucentBackground);
    // Measured on a caption with four-digit numbers, so the row does not shift while the user
    // pages.
    pagingCaption_->setMinimumWidth(pagingCaption_->fontMetrics().horizontalAdvance(pagingCaption(9999, 9999)) + 8);
    pagingCaption_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Paging, export, category filter and search, right-aligned above the list.
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("外形框_库存管理"));
    auto *first = smallButton(QStringLiteral("按钮_库存首页"), QStringLiteral("首页"), panel);
    auto *previous = smallButton(QStringLiteral("按钮_库存上一页"), QStringLiteral("上页"), panel);
    auto *next = smallButton(QStringLiteral("按钮_库存下一页"), QStringLiteral("下页"), panel);
    auto *last = smallButton(QStringLiteral("按钮_库存尾页"), QStringLiteral("尾页"), panel);
    auto *all = smallButton(QStringLiteral("按钮_库存全部"), QStringLiteral("全部"), panel);
    auto *exportButton = smallButton(QStringLiteral("按钮_库存导出Excel"), QStringLiteral("导出(&M)"), panel);
    category_ = new QComboBox(panel);
    category_->setObjectName(QStringLiteral("组合框_库存分类"));
    category_->setEditable(true);
    category_->setFixedWidth(110);
    // Set by categoryPickerCell and connected further down; a click on it opens the category
    // window.
    ClickLabel *overlay = nullptr;
    QWidget *categoryCell = categoryPickerCell(category_, panel, &overlay);
    searchEntry_ = new QComboBox(panel);
    searchEntry_->setObjectName(QStringLiteral("组合框_库存查找"));
    searchEntry_->addItems(searchCaptions(goodsSearchEntries()));
    searchText_ = new QLineEdit(panel);
    searchText_->setObjectName(QStringLiteral("编辑框_库存查找条件"));
    searchText_->setFixedWidth(110);
    searchText_->setClearButtonEnabled(true);
    auto *go = smallButton(QStringLiteral("按钮_库存开始"), QStringLiteral("查询"), panel);

    auto *panelRow = new QHBoxLayout(panel);
    panelRow->setContentsMargins(0, 0, 0, 0);
    panelRow->setSpacing(3);
    for (QWidget *w : {static_cast<QWidget *>(first), static_cast<QWidget *>(previous),
                       static_cast<QWidget *>(next), static_cast<QWidget *>(last), static_cast<QWidget *>(all),
                       static_cast<QWidget *>(exportButton)})
        panelRow->addWidget(w);
    panelRow->addSpacing(8);
    panelRow->addWidget(new QLabel(QStringLiteral("分类"), panel));
    panelRow->addWidget(categoryCell);
    panelRow->addSpacing(8);
    panelRow->addWidget(new QLabel(QStringLiteral("查找"), panel));
    panelRow->addWidget(searchEntry_);
    panelRow->addWidget(searchText_);
    panelRow->addWidget(go);

    goods_ = new GoodsListModel(this);
    // For a search or category listing the number of hits is known only now, so showFound replaces
    // its reading text with the count. A failed or partial fill is passed on after that.
    connect(goods_, &RecordTableModel::fillEnded, this, [this](bool whole) {
        if (listing_ == Listing::Search || listing_ == Listing::Category)
            showFound();
        reportUnlessFilled(whole, this);
    });
    list_ = makeReportList(QStringLiteral("超级列表框_库存管理"), goods_, this);
    // Labels print for several goods at once (Ctrl or Shift with the click).
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    sayWhenEmpty(list_, QStringLiteral("没有符合条件的货品"));
    lowStock_ = new LowStockModel(this);
    connect(lowStock_, &RecordTableModel::fillEnded, this, [this](bool whole) { reportUnlessFilled(whole, this); });
    lowStockList_ = makeReportList(QStringLiteral("超级列表框_库存提示"), lowStock_, this);
    lowStockList_->setFixedHeight(114);
    lowStockCaption_ = new QLabel(QStringLiteral(" 货存不足以下提示↓"), this);
    lowStockCaption_->setObjectName(QStringLiteral("标签_库存不足提示"));

    auto *topRow = new QHBoxLayout;
    topRow->addWidget(toolbar_);
    topRow->addStretch(1);
    topRow->addWidget(pagingCaption_);
    auto *panelLine = new QHBoxLayout;
    panelLine->addStretch(1);
    panelLine->addWidget(panel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(3);
    layout->addLayout(topRow);
    layout->addLayout(panelLine);
    layout->addWidget(list_, 1);
    layout->addWidget(lowStockCaption_);
    layout->addWidget(lowStockList_);

    // Needs list_, so it is made after the list. The names are given to its controls.
    preview_ = new PicturePreview(session_.db, session_.settings, Table::goods,
                                  {QStringLiteral("外形框_库存预览"), QStringLiteral("图片框_库存预览"),
                                   QStringLiteral("时钟_库存预览"), QStringLiteral("按钮_预览放大"),
                                   QStringLiteral("按钮_预览关闭")},
                                  list_, this);

    connect(first, &QPushButton::clicked, this, &InventoryPage::firstPage);
    connect(previous, &QPushButton::clicked, this, &InventoryPage::previousPage);
    connect(next, &QPushButton::clicked, this, &InventoryPage::nextPage);
    connect(last, &QPushButton::clicked, this, &InventoryPage::lastPage);
    connect(all, &QPushButton::clicked, this, &InventoryPage::listAll);
    connect(exportButton, &QPushButton::clicked, this, &InventoryPage::exportList);
    connect(go, &QPushButton::clicked, this, &InventoryPage::search);
    connect(searchText_, &QLineEdit::returnPressed, this, &InventoryPage::search);
    // Fires when the text is set by code as well as by hand. chooseCategory relies on that, and
    // fillCategoryCombo has to block it.
    connect(category_, &QComboBox::currentTextChanged, this, &InventoryPage::filterByCategory);
    connect(overlay, &ClickLabel::clicked, this, &InventoryPage::openCategoryWindow);
    // A view gets a new selection model when its model is replaced, so this connection holds only
    // as long as list_ keeps goods_.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &InventoryPage::selectionChanged);
    connect(preview_, &PicturePreview::loadEnded, this, &InventoryPage::pictureLoadEnded);
    // A double click edits, through the same gate as the toolbar's 编辑.
    connect(list_, &QTreeView::doubleClicked, this,
            [this] { runGated(session_, QStringLiteral("库存修改"), [this] { editGoods(); }, this); });
    dropControlCharactersInWindow(this);
}

void InventoryPage::openPage()
{
    // Also called by showRecord, so it has to work on a page that is already filled: the combo is
    // emptied first, and the paging starts again from page 1.
    fillCategoryCombo();
    setUpPaging();
    fillLowStock();
    lowStockCaption_->setText(lowStockCaption(session_.settings.read(stockSection, QStringLiteral("库存不足"))));
}

void InventoryPage::fillCategoryCombo()
{
    // Without the block, clearing and filling would send currentTextChanged, and each change would
    // start a category listing in place of the one on view.
    const QSignalBlocker block(category_);
    category_->clear();
    for (const LookupEntry &e :
         lookupEntries(session_.db, Table::categories, QStringLiteral("分类名称"), QStringLiteral("数值")))
        category_->addItem(e.text, e.number);
    // Leaves the box empty, so it does not name a category while the list is unfiltered.
    category_->setCurrentIndex(-1);
}

void InventoryPage::setUpPaging()
{
    // Read again on each call, so a changed page size takes effect the next time the page is
    // opened or reloaded.
    pageSize_ = goodsPageSize(session_.settings.read(stockSection, QStringLiteral("业显示")));
    // A count below 0 is taken as 0 before the pages are worked out.
    pages_ = goodsPageCount(qMax<qint64>(0, countGoods(session_.reports())), pageSize_);
    showPage(1);
}

void InventoryPage::reload()
{
    // Goes back to page 1 and gives up any search, filter or selection. It follows the saving of
    // new goods; changes to existing goods use refreshKeepingPlace.
    setUpPaging();
    fillLowStock();
}

void InventoryPage::refreshKeepingPlace()
{
    // Copied before the refill, which replaces the rows and with them the selection.
    const std::optional<GoodsRow> selected = selectedGoods();
    pageSize_ = goodsPageSize(session_.settings.read(stockSection, QStringLiteral("业显示")));
    pages_ = goodsPageCount(qMax<qint64>(0, countGoods(session_.reports())), pageSize_);
    switch (listing_) {
    case Listing::Page:
        // The list may have shrunk. On page 5 with 4 pages left this shows page 4, and with 0
        // pages it still shows page 1.
        showPage(qMax(1, qMin(page_, pages_)));
        break;
    case Listing::All:
        listAll();
        break;
    case Listing::Search:
        // Repeats the search that was run, not what the boxes say now, since the user may have
        // typed something without starting it. runSearch gets references to the very members it
        // assigns, and assigning a QString to itself leaves it unchanged.
        runSearch(listedEntry_, listedText_);
        break;
    case Listing::Category:
        filterByCategory(listedText_);
        break;
    }
    // Found again by ID, because the row number can differ after the refill.
    if (selected)
        selectGoods(selected->id);
    fillLowStock();
}

void InventoryPage::selectGoods(qint64 id)
{
    int row = goods_->rowOfId(id);
    // The row may be among those not read yet. Only then is the rest of the fill completed and the
    // ID looked up a second time; once the fill has ended, a miss is final.
    if (row < 0 && goods_->filling()) {
        goods_->finishFill();
        row = goods_->rowOfId(id);
    }
    selectListRow(list_, row);
}

// The list is read through session_.reports(), whereas goodsToChange brings in session_.db before
// a row is changed.
void InventoryPage::fillGoods(const Statement &statement) { goods_->fillGoods(session_.reports(), statement); }

void InventoryPage::showPage(int page)
{
    // The page is taken as given; previousPage and nextPage check the range before they call.
    listing_ = Listing::Page;
    page_ = page;
    pagingCaption_->setText(pagingCaption(pages_, page));
    fillGoods(goodsPageStatement(session_.db.dialect(), pageSize_, page));
}

void InventoryPage::firstPage() { showPage(1); }

void InventoryPage::previousPage()
{
    if (page_ > 1)
        showPage(page_ - 1);
}

void InventoryPage::nextPage()
{
    // On page 3 of 3, 3 + 1 is above 3 and nothing happens. page_ survives the other listings, so
    // after page 2 and then 全部 this button leads to page 3.
    if (page_ >= 1 && page_ + 1 <= pages_)
        showPage(page_ + 1);
}

void InventoryPage::lastPage() { showPage(pages_); }

void InventoryPage::listAll()
{
    listing_ = Listing::All;
    fillGoods(allGoodsStatement());
}

void InventoryPage::showRecord(qint64 id, const QString &key)
{
    Q_UNUSED(key);
    // This starts page 1, which listAll replaces at once: the record may be on any page, and only
    // the full list is sure to reach it.
    openPage();
    listAll();
    selectGoods(id);
    showFound();
}

void InventoryPage::search() { runSearch(searchEntry_->currentText(), searchText_->text()); }

void InventoryPage::runSearch(const QString &entry, const QString &text)
{
    // Recorded even when the text is empty, so a later refresh repeats the same cleared list.
    listing_ = Listing::Search;
    listedEntry_ = entry;
    listedText_ = text;
    // An empty text lists nothing, not everything.
    if (text.isEmpty())
        goods_->clear();
    else
        fillGoods(goodsSearchStatement(session_.db.dialect(), entry, text));
    showFound();
}

// The page count of the paged list says nothing about a search result.
void InventoryPage::showFound()
{
    // While the fill runs, rowCount covers only the rows read so far, so no count is shown. The
    // fillEnded handler calls this again with the full number.
    pagingCaption_->setText(goods_->filling() ? QStringLiteral("正在读取…") : searchResultCaption(goods_->rowCount()));
}

void InventoryPage::filterByCategory(const QString &category)
{
    // Recorded before the fill, because the fillEnded handler looks at listing_ to decide whether
    // to show the number found.
    listing_ = Listing::Category;
    listedText_ = category;
    fillGoods(goodsOfCategoryStatement(category));
    showFound();
}

void InventoryPage::chooseCategory(const QString &category)
{
    // Setting a text the box already shows sends no signal, so the filter is started directly. A
    // different text starts it through currentTextChanged. Either way it runs once.
    if (category_->currentText() == category)
        filterByCategory(category);
    else
        category_->setEditText(category);
}

// Reads the threshold from the settings each time, so a changed value counts from the next fill.
void InventoryPage::fillLowStock()
{
    // A failed read is reported when the fill ends.
    lowStock_->fillLowStock(session_.reports(),
                            lowStockThreshold(session_.settings.read(stockSection, QStringLiteral("库存不足"))));
}

std::optional<GoodsRow> InventoryPage::selectedGoods() const
{
    // Several rows can be selected. The first one the selection model returns is used, and that
    // need not be the topmost.
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    return goods_->goodsRow(rows.first().row());
}

GoodsRow InventoryPage::goodsToChange(int row)
{
    // The list's copy may be older than the database, so the row is read again by its ID first.
    // The row is then taken from the model a second time, to pick up what the reread changed.
    rereadRowOnPrimary(*goods_, row, session_.db, session_.reports(), goodsRowStatement(goods_->goodsRow(row).id));
    return goods_->goodsRow(row);
}

std::optional<GoodsRow> InventoryPage::selectedGoodsToChange()
{
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    // Editing and stock-in start here; both act on one row even when more are selected.
    return goodsToChange(rows.first().row());
}

void InventoryPage::addGoods()
{
    // One new-goods window at a time: two would propose the same number.
    if (newGoodsWindow_) {
        goodsWindow_ = newGoodsWindow_;
        newGoodsWindow_->raise();
        newGoodsWindow_->activateWindow();
        return;
    }
    // Not modal: several articles can be entered while the page stays usable.
    auto *w = new GoodsWindow(session_, GoodsWindow::NewGoods, {}, this);
    // A new article changes the number of goods, so the paging starts over. An edit keeps its
    // place instead.
    connect(w, &GoodsWindow::stored, this, &InventoryPage::reload);
    goodsWindow_ = w;
    // Kept apart from goodsWindow_, which editGoods overwrites, so the check above still finds a
    // new-goods window after an edit was opened.
    newGoodsWindow_ = w;
    w->show();
}

void InventoryPage::editGoods()
{
    const std::optional<GoodsRow> row = selectedGoodsToChange();
    if (!row) {
        Messages::warn(QStringLiteral("请选择需要修改的数据！"), no, this);
        return;
    }
    // Gets the reread row, which the window also keeps as the state its save writes over.
    auto *w = new GoodsWindow(session_, GoodsWindow::EditGoods, *row, this);
    connect(w, &GoodsWindow::stored, this, &InventoryPage::refreshKeepingPlace);
    goodsWindow_ = w;
    // open() blocks the parent window but returns at once. The window deletes itself on closing,
    // so nothing is cleaned up here.
    w->open();
}

void InventoryPage::deleteGoods()
{
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        Messages::warn(QStringLiteral("请选择需要删除的数据！"), no, this);
        return;
    }
    // Only this one row is deleted, even when several are selected.
    const int row = rows.first().row();
    if (!Messages::askBeforeLoss(QStringLiteral("你确定要删除该数据\r\n请谨慎操作"), Messages::defaultTitle,
                                 MsgIcon::Warning, this))
        return;
    // The qualifier picks the free function; the method of the same name would hide it.
    if (!shopdesk::deleteGoods(session_.db, goods_->goodsRow(row).id)) {
        Messages::show(session_.db.failureText(QStringLiteral("数据删除失败！")), no, MsgIcon::None, this);
        return;
    }
    Messages::show(QStringLiteral("数据成功删除！"), QStringLiteral("OK"), MsgIcon::None, this);
    // Reached only when the database has deleted the row. Taking it out of the model avoids a new
    // read and leaves the rest of the list where it is.
    goods_->removeRowAt(row);
}

void InventoryPage::stockIn()
{
    const std::optional<GoodsRow> row = selectedGoodsToChange();
    if (!row) {
        Messages::warn(QStringLiteral("请选择需要入库的产品！"), no, this);
        return;
    }
    auto *w = new StockInWindow(session_, *row, this);
    // A booking changes the quantity, and refreshKeepingPlace fills the low-stock list again as
    // well as the main one.
    connect(w, &StockInWindow::booked, this, &InventoryPage::refreshKeepingPlace);
    w->open();
}

void InventoryPage::printLabels()
{
    QList<GoodsRow> chosen;
    // The selection is copied into a list first, because goodsToChange can alter the model while
    // the loop runs.
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    for (const QModelIndex &row : rows)
        chosen << goodsToChange(row.row());
    if (chosen.isEmpty()) {
        Messages::warn(QStringLiteral("请选择需要打印标签的货物！"), no, this);
        return;
    }
    auto *w = new LabelPrintWindow(session_, chosen, this);
    // New barcodes change goods rows, so the listing is read again.
    connect(w, &LabelPrintWindow::barcodesGiven, this, &InventoryPage::refreshKeepingPlace);
    w->open();
}

void InventoryPage::openStockLog()
{
    auto *w = new StockLogWindow(session_, this);
    w->open();
}

void InventoryPage::exportList()
{
    QString path =
        Messages::saveFileName(QStringLiteral("导出路径XLS"), QString(),
                               QStringLiteral("（excel）*.XLS (*.XLS *.xls);;Excel 工作簿 (*.xlsx)"), this);
    // An empty path means the user cancelled the file dialog.
    if (path.isEmpty())
        return;
    const QString suffix = QFileInfo(path).suffix();
    // A name ending in .xlsx gets a real workbook, as the other lists make;
    // any other keeps the tab-separated text Excel also opens.
    if (suffix.compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) == 0) {
        exportGridToWorkbook(*goods_, path, this);
        return;
    }
    // A name without an ending gets one: stock becomes stock.XLS. Any ending other than xlsx is
    // kept, so stock.csv keeps its name but holds the tab-separated text.
    if (suffix.isEmpty())
        path += QStringLiteral(".XLS");
    if (exportListToText(*goods_, path, true, this))
        confirmExport(path, this);
}

void InventoryPage::openCategoryWindow()
{
    // The choice goes to chooseCategory and not straight to the filter, so that the combo shows it
    // too.
    CategoryWindow::openFor(categoryWindow_, session_, this, &InventoryPage::chooseCategory);
}

// ---- picture preview ----

void InventoryPage::selectionChanged()
{
    // A selection can also become empty, for example when the list is refilled; the preview then
    // ends and does not go on showing goods that are no longer selected.
    if (const std::optional<GoodsRow> row = selectedGoods())
        preview_->showRow(row->id);
    else
        preview_->end();
}

PictureZoomWindow *InventoryPage::zoomWindow() const { return preview_->zoomWindow(); }

bool InventoryPage::pictureLoading() const { return preview_->isLoading(); }

} // namespace shopdesk
