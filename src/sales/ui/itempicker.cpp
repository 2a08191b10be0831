/*
 * Lets the clerk find goods by text, category or barcode and place them with a quantity into the
 * list of the window that opened it. Each way of finding builds a statement and goes through one
 * fill, which replaces the list and prices it for the customer type chosen at that moment.
 * Selecting a row starts its picture preview; inserting hands the row and the typed quantity to
 * the shared placing rules and reports the line placed. An event filter gives Enter its own
 * meaning in the search box, the list and the quantity box. The last customer type is kept in
 * memory shared between pickers.
 */
#include "sales/ui/itempicker.h"

#include "common/messages.h"
#include "common/ui/formkit.h"
#include "common/ui/readfailure.h"
#include "common/ui/reportlist.h"
#include "common/ui/scanbox.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"
#include "db/ui/listviews.h"
#include "db/ui/picturepreview.h"
#include "inventory/barcodes.h"
#include "inventory/ui/categorywindow.h"
#include "sales/pickerrules.h"
#include "users/session.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace shopdesk {

namespace {

// The cast is unchecked, so callers must first make sure that the event is a key press or release.
bool isEnter(const QEvent *event)
{
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Shown in the preview while the goods picture loads.
QPixmap placeholderPicture()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 2));
    p.setBrush(QColor(0xe8, 0xe8, 0xe8));
    // The frame spans 2 to 30 across and 5 to 27 down, so its 2-pixel pen stays inside the
    // 32-pixel square, and the circle at (16, 16) sits at its centre.
    p.drawRoundedRect(QRectF(2, 5, 28, 22), 3, 3);
    p.setBrush(QColor(0x80, 0x80, 0x80));
    p.drawEllipse(QPointF(16, 16), 6, 6);
    return pixmap;
}

QLabel *caption(const QString &text, QWidget *parent) { return new QLabel(text, parent); }
} // namespace

ItemPicker::ItemPicker(Session &session, PickerTarget &target, const QString &customerType, QWidget *parent)
    : QDialog(parent), session_(session), target_(target)
{
    setObjectName(QStringLiteral("选中物品"));
    setWindowTitle(QStringLiteral("选中物品"));
    setModal(true);
    resize(660, 460);

    customerType_ = named<QComboBox>(QStringLiteral("组合框_分类"), this);
    category_ = named<QComboBox>(QStringLiteral("组合框_选择分类"), this);
    category_->setMinimumWidth(110);
    ClickLabel *overlay = nullptr;
    QWidget *categoryCell = categoryPickerCell(category_, this, &overlay);
    searchColumn_ = named<QComboBox>(QStringLiteral("组合框1"), this);
    searchColumn_->addItems(pickerSearchCaptions());
    searchBox_ = named<QLineEdit>(QStringLiteral("编辑框_查询"), this);
    searchBox_->setMaxLength(255);

    goods_ = new PickerListModel(this);
    // The list may still be filling after fill() has returned, so a read failure is reported when
    // the fill ends.
    connect(goods_, &RecordTableModel::fillEnded, this, [this](bool whole) { reportUnlessFilled(whole, this); });
    list_ = makeReportList(QStringLiteral("超级列表框_显示"), goods_, this);
    applyColumnWidths();

    quantity_ = named<QLineEdit>(QStringLiteral("编辑框_数量"), this);
    quantity_->setText(QStringLiteral("1"));
    quantity_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    quantity_->setMaxLength(30);
    quantity_->setFixedWidth(90);
    insert_ = named<QPushButton>(QStringLiteral("按钮_插入"), QStringLiteral("插入"), this);
    close_ = named<QPushButton>(QStringLiteral("按钮_关闭"), QStringLiteral("关闭(&X)"), this);
    // Enter belongs to the boxes and the list, never to a default button.
    for (QPushButton *b : {insert_, close_}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto *top = new QHBoxLayout;
    top->addWidget(caption(QStringLiteral("客户类型"), this));
    top->addWidget(customerType_);
    top->addSpacing(8);
    top->addWidget(caption(QStringLiteral("库存分类"), this));
    top->addWidget(categoryCell);
    top->addSpacing(8);
    top->addWidget(caption(QStringLiteral("查找"), this));
    top->addWidget(searchColumn_);
    top->addWidget(searchBox_, 1);

    scan_ = new ScanBox(this);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(scan_, 1);
    bottom->addSpacing(8);
    bottom->addWidget(caption(QStringLiteral("数量"), this));
    bottom->addWidget(quantity_);
    bottom->addWidget(insert_);
    bottom->addWidget(close_);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(list_, 1);
    layout->addLayout(bottom);

    PicturePreviewLook look{QStringLiteral("外形框_库存预览"), QStringLiteral("图片框_库存预览"), QStringLiteral("时钟1")};
    look.size = QSize(180, 160);
    look.loadingPicture = placeholderPicture();
    preview_ = new PicturePreview(session_.db, session_.settings, Table::goods, look, list_, this);

    fillCustomerTypes(customerType);

    connect(customerType_, &QComboBox::currentTextChanged, this, &ItemPicker::listAll);
    connect(overlay, &ClickLabel::clicked, this, &ItemPicker::openCategoryWindow);
    connect(searchBox_, &QLineEdit::textChanged, this, &ItemPicker::search);
    connect(list_, &QTreeView::doubleClicked, this, &ItemPicker::proposeQuantity);
    // This selection model was made for goods_. Giving the list another model would replace it and
    // leave this connection on the old one.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ItemPicker::selectionChanged);
    connect(insert_, &QPushButton::clicked, this, &ItemPicker::insertGoods);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    connect(preview_, &PicturePreview::loadEnded, this, &ItemPicker::pictureLoadEnded);
    connect(scan_, &ScanBox::scanned, this, &ItemPicker::showScannedGoods);

    searchBox_->installEventFilter(this);
    list_->installEventFilter(this);
    quantity_->installEventFilter(this);
    searchBox_->setFocus();
    searchBox_->selectAll();
    // The clerk sees the goods before typing anything (the list fills in slices).
    listAll();
}

ItemPicker::~ItemPicker() = default;

QString ItemPicker::lastCustomerType() { return pickerMemory().customerType; }

QString ItemPicker::customerType() const { return customerType_->currentText(); }

bool ItemPicker::previewShown() const { return preview_->isVisible(); }

PicturePreview *ItemPicker::preview() const { return preview_; }

bool ItemPicker::pictureLoading() const { return preview_->isLoading(); }

void ItemPicker::fillCustomerTypes(const QString &preferred)
{
    QStringList names;
    RecordSet records(session_.db);
    if (records.openQuery(Sql::selectAll(Table::customerTypes, {QStringLiteral("类型名称")}))
        && records.moveFirst()) {
        while (!records.atEnd()) {
            names << records.readText(0);
            records.moveNext();
        }
    }
    // After a failure the names read so far still go into the combo.
    reportUnlessFilled(!records.failed(), this);
    // Choosing the type lists nothing yet: the constructor lists once.
    const QSignalBlocker quiet(customerType_);
    customerType_->clear();
    customerType_->addItems(names);
    // An unknown type gives -1, which qMax turns into the first entry: with two names, "B" at
    // index 1 stays 1, a missing one becomes 0. With no names at all nothing is selected.
    const int index = int(names.indexOf(preferred));
    customerType_->setCurrentIndex(names.isEmpty() ? -1 : qMax(0, index));
}

// Relies on PickerGoodsId coming after the visible columns. That column is hidden but stays in the
// model.
void ItemPicker::applyColumnWidths()
{
    for (int c = 0; c < PickerGoodsId; ++c)
        list_->setColumnWidth(c, goods_->columns()[c].width);
    list_->setColumnHidden(PickerGoodsId, true);
}

// The type is read from the combo at each fill, so a later change of type shows new prices only by
// filling again, which its signal does through listAll.
void ItemPicker::fill(const Statement &statement)
{
    goods_->fillGoods(session_.db, statement, customerType_->currentText());
    applyColumnWidths();
}

// Runs on each change of the search text, and an emptied box goes back to the full list.
void ItemPicker::search()
{
    const QString text = searchBox_->text();
    if (text.isEmpty()) {
        listAll();
        return;
    }
    const QString entry = searchColumn_->currentText();
    const Statement s = pickerSearchStatement(session_.db.dialect(), entry, text);
    // A text longer than the column finds nothing rather than failing.
    if (!s.isValid()) {
        // With a known or empty search entry the text is what made the statement invalid, so the
        // list is emptied. An entry that is not known leaves the list as it was.
        if (entry.isEmpty() || findSearchEntry(pickerSearchEntries(), entry))
            goods_->clear();
        return;
    }
    fill(s);
}

void ItemPicker::listAll() { fill(pickerAllStatement()); }

// The combo merely shows the category last chosen. The category is not combined with the search
// text, as each fill replaces the one before.
void ItemPicker::chooseCategory(const QString &category)
{
    category_->clear();
    category_->addItem(category);
    fill(pickerCategoryStatement(category));
}

void ItemPicker::openCategoryWindow()
{
    CategoryWindow::openFor(categoryWindow_, session_, this, &ItemPicker::chooseCategory);
}

void ItemPicker::showScannedGoods(const QString &typed)
{
    const QString code = scannedCode(typed);
    fill(pickerBarcodeStatement(code));
    // The list fills in slices, so the fill is finished first; otherwise the count below could
    // miss a second row with the same code.
    goods_->finishFill();
    const int found = goods_->rowCount();
    // No row is refused as Unknown, two or more as Shared. Just a single match is selected.
    if (found != 1) {
        // A shared code stays listed: the clerk picks one of them.
        scan_->refuse(barcodeRefusalText(found == 0 ? BarcodeMatch::Unknown : BarcodeMatch::Shared, code));
        return;
    }
    scan_->accepted();
    // Making the row current also selects it, which starts the picture preview through
    // selectionChanged.
    list_->setCurrentIndex(goods_->index(0, 0));
}

// Gives -1 when nothing is selected; insertGoods and selectionChanged test for that before they
// ask the model for a row.
int ItemPicker::selectedRow() const
{
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ItemPicker::proposeQuantity()
{
    const int row = selectedRow();
    quantity_->setText(proposedQuantity(row >= 0, goods_->goodsAt(row).number, quantity_->text(), pickerMemory()));
    quantity_->setFocus();
    quantity_->selectAll();
}

void ItemPicker::resetQuantity()
{
    quantity_->setText(QStringLiteral("1"));
    quantity_->setFocus();
    quantity_->selectAll();
}

void ItemPicker::insertGoods()
{
    const int row = selectedRow();
    if (row < 0) {
        Messages::warn(noGoodsSelectedMessage, pickerMessageTitle, this);
        return;
    }
    // The checks of quantity, stock and line total happen in this call. The cases below only tell
    // the clerk and place the cursor.
    const PickResult result = placePickedGoods(target_, goods_->goodsAt(row), quantity_->text());
    switch (result.outcome) {
    case PickOutcome::QuantityTooSmall:
        Messages::warn(quantityTooSmallMessage, pickerMessageTitle, this);
        resetQuantity();
        return;
    case PickOutcome::StockShort:
        Messages::warn(stockShortMessage, pickerMessageTitle, this);
        resetQuantity();
        return;
    case PickOutcome::LineTotalTooLarge:
        Messages::warn(lineTotalTooLargeMessage, pickerMessageTitle, this);
        // Unlike the two cases above, the typed quantity stays, selected for correction, instead
        // of going back to 1.
        quantity_->setFocus();
        quantity_->selectAll();
        return;
    case PickOutcome::Placed: break;
    }
    // The order stores the type its goods were priced for.
    pickerMemory().customerType = customerType_->currentText();
    // The line number comes from the target, so the opening window can select the row that was
    // added or merged.
    emit goodsPlaced(result.line);
    // The picker stays for the next goods until 关闭; the quantity starts
    // again from one and the cursor goes back to the search.
    quantity_->setText(QStringLiteral("1"));
    searchBox_->setFocus();
    searchBox_->selectAll();
}

// Takes both the press and the release of Enter in the three watched widgets; other keys and
// events go on to the dialog. Returning true also for the half that does nothing keeps Enter from
// reaching the widget's own handling.
bool ItemPicker::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !isEnter(event))
        return QDialog::eventFilter(watched, event);
    if (watched == quantity_) {
        if (type == QEvent::KeyPress)
            insertGoods();
        return true;
    }
    if (watched == searchBox_) {
        // Focus moves on the release, not the press. If it moved on the press, the release of the
        // same key would land in the list and propose a quantity at once.
        if (type == QEvent::KeyRelease) {
            list_->setFocus();
            if (goods_->rowCount() > 0)
                list_->setCurrentIndex(goods_->index(0, 0));
        }
        return true;
    }
    if (watched == list_) {
        // The list also acts on the release, so the whole keystroke is used up before the focus
        // goes to the quantity box.
        if (type == QEvent::KeyRelease)
            proposeQuantity();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// accept() and reject() both end here, so the type is remembered and the preview ended however the
// dialog is closed, even if nothing was inserted.
void ItemPicker::done(int result)
{
    pickerMemory().customerType = customerType_->currentText();
    preview_->end();
    QDialog::done(result);
}

// ---- picture preview ----

void ItemPicker::selectionChanged()
{
    // Clearing the list also comes through here when it drops the selection, and the preview then
    // ends.
    const int row = selectedRow();
    if (row < 0)
        preview_->end();
    else
        preview_->showRow(goods_->goodsAt(row).id);
}

} // namespace shopdesk
