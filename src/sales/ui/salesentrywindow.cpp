/*
 * Runs the window in which a sales order is entered or a stored one is changed. Goods reach the
 * line model from the picker, a scan or the custom goods window, and a change of that model sums
 * the total again. Saving gathers the controls into a header, then stores a new order under the
 * proposed or typed number, or an edit that carries the removed line IDs and the order as it was
 * shown. Construction depends on its order: controls, picker target, combos, proposal, then the
 * stored order over them. A form state taken at the end decides whether closing asks first.
 */
#include "sales/ui/salesentrywindow.h"

#include "common/clock.h"
#include "common/messages.h"
#include "common/money.h"
#include "common/pieceremoval.h"
#include "common/printedform.h"
#include "common/ui/formkit.h"
#include "common/ui/formprint.h"
#include "common/tillreceipt.h"
#include "common/ui/lineboxes.h"
#include "common/ui/receiptprint.h"
#include "common/ui/scanbox.h"
#include "config/printsettings.h"
#include "db/recordtablemodel.h"
#include "db/ui/listviews.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"
#include "common/ui/elidedlabel.h"
#include "common/ui/formstate.h"
#include "db/ui/editsave.h"
#include "inventory/ui/customgoodswindow.h"
#include "people/customers.h"
#include "sales/pickerrules.h"
#include "sales/pickertarget.h"
#include "sales/salesorderlines.h"
#include "sales/salesorderprint.h"
#include "sales/scannedgoods.h"
#include "sales/ui/itempicker.h"
#include "users/session.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
const QString no = QStringLiteral("NO");
const QString on = QStringLiteral("ON");
const QString hint = QStringLiteral("提示");
// Text columns of 销售 hold at most 50 characters.
constexpr int textColumnLength = 50;

QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = named<QPushButton>(name, caption, parent);
    // Push buttons in a QDialog are auto-default, so Enter in a field could press one; here Enter
    // moves between fields instead.
    b->setAutoDefault(false);
    return b;
}

// The entry window's lines as the item picker's sales target. The window
// sums its total itself whenever the lines change.
class EntryLinesTarget : public PickerTarget {
public:
    // Holds a plain pointer to the model and does not own it, so the window's model must outlive
    // this target.
    explicit EntryLinesTarget(SalesOrderLinesModel *lines) : lines_(lines), layout_(PickerTargetLayout::salesLines()) {}
    const PickerTargetLayout &layout() const override { return layout_; }
    int lineCount() const override { return lines_->rowCount(); }
    QString cell(int line, int column) const override
    {
        // Reads the display text of the cell, so the placing rules see a line as the list shows
        // it.
        return lines_->data(lines_->index(line, column)).toString();
    }
    void setCell(int line, int column, const QString &text) override { lines_->setCell(line, column, text); }
    void insertEmptyLine(int line) override { lines_->insertEmptyLine(line); }
    void showTotal(const QString &) override {}

private:
    SalesOrderLinesModel *lines_;
    PickerTargetLayout layout_;
};

// The combo's item equal to the text becomes current; a text that no item
// holds (an employee since removed) is added, so that saving keeps it.
void selectText(QComboBox *combo, const QString &text)
{
    // An empty text selects nothing and adds no empty item. This check has to come first, as the
    // search below would otherwise append one.
    if (text.isEmpty()) {
        combo->setCurrentIndex(-1);
        return;
    }
    int at = combo->findText(text, Qt::MatchExactly);
    if (at < 0) {
        combo->addItem(text);
        at = combo->count() - 1;
    }
    combo->setCurrentIndex(at);
}
} // namespace

SalesEntryWindow::SalesEntryWindow(Session &session, Mode mode, const SalesOrderRow &order, QWidget *parent)
    : QDialog(parent), session_(session), mode_(mode)
{
    setObjectName(QStringLiteral("新增销售"));
    setWindowTitle(mode == EditOrder ? QStringLiteral("销售修改") : QStringLiteral("新增销售"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(640, 520);
    buildControls();
    // Needs lines_, which buildControls creates.
    pickerTarget_ = std::make_unique<EntryLinesTarget>(lines_);
    // The combos must be filled before loadOrder: listCustomers empties the customer box, and
    // selectText looks for the stored names among the items.
    fillCombos();
    // Also runs in edit mode, where loadOrder then puts the stored number and date over the
    // proposal.
    proposeOrderNumber();
    date_->setText(salesOrderDate());
    if (mode == EditOrder)
        loadOrder(order);
    updateTotal();
    updateQuickSearch();
    // The counter scans first: the scanner types into the scan box.
    scan_->takeFocus();
    // Taken once everything is filled in, so the proposal or the loaded order does not count as a
    // change by the clerk. Each stored signal takes it again.
    unchanged_ = formState(this);
    connect(this, &SalesEntryWindow::stored, this, [this] { unchanged_ = formState(this); });
}

SalesEntryWindow::~SalesEntryWindow() = default;

// The close button is wired to this slot and Escape ends in it too, so both ask before unsaved
// entries are lost.
void SalesEntryWindow::reject()
{
    if (mayDiscard(this, unchanged_))
        QDialog::reject();
}

void SalesEntryWindow::buildControls()
{
    number_ = named<QLineEdit>(QStringLiteral("编辑框_单据"), this);
    number_->setMaxLength(textColumnLength);
    number_->setToolTip(QStringLiteral("程序给出的单号；手写单据的单号可改填在此，样式相同"));
    date_ = named<QLineEdit>(QStringLiteral("编辑框_日期"), this);
    date_->setEnabled(false);
    setReadOnlyLook(date_, true);
    customer_ = named<QComboBox>(QStringLiteral("组合框_客户"), this);
    customer_->setEditable(true);
    // Without this, Enter would add a typed walk-in name to the list of customers.
    customer_->setInsertPolicy(QComboBox::NoInsert);
    customer_->lineEdit()->setMaxLength(textColumnLength);
    customer_->setMaxVisibleItems(8);
    // Years of customers: the combo shows its first names at once and gets
    // the rest while the clerk fills in the order.
    customerNames_ = new RecordTableModel(customer_);
    customerNames_->setColumns({{QStringLiteral("姓名"), 80, QStringLiteral("姓名")}});
    listInCombo(customer_, customerNames_, 0);
    // The quick-search box is a child of the combo, so it lies on top of it and its geometry is in
    // the combo's coordinates.
    initials_ = named<QLineEdit>(QStringLiteral("编辑框_客户"), customer_);
    initials_->setPlaceholderText(QStringLiteral("首拼"));
    initials_->setToolTip(QStringLiteral("输入客户姓名的拼音首字母查找客户"));
    initials_->setMaxLength(textColumnLength);
    initials_->installEventFilter(this);
    pickUp_ = named<QComboBox>(QStringLiteral("组合框_提货"), this);
    salesperson_ = named<QComboBox>(QStringLiteral("组合框_经手人"), this);
    note_ = named<QLineEdit>(QStringLiteral("编辑框_备注"), this);

    auto *form = new QGridLayout;
    addFormRow(form, 0, 0, QStringLiteral("销售单据"), number_);
    addFormRow(form, 0, 1, QStringLiteral("销售日期"), date_);
    addFormRow(form, 1, 0, QStringLiteral("客    户"), customer_);
    addFormRow(form, 1, 1, QStringLiteral("提    货"), pickUp_);
    addFormRow(form, 2, 0, QStringLiteral("业 务 员"), salesperson_);
    addFormRow(form, 2, 1, QStringLiteral("备    注"), note_);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);

    pickGoods_ = button(QStringLiteral("按钮_选择商品"), QStringLiteral("添加商品(&W)"), this);
    customGoods_ = button(QStringLiteral("按钮_自定义商品"), QStringLiteral("自定义商品(&E)"), this);
    auto *goodsRow = new QHBoxLayout;
    goodsRow->addWidget(pickGoods_);
    goodsRow->addWidget(customGoods_);
    goodsRow->addSpacing(12);
    scan_ = new ScanBox(this);
    goodsRow->addWidget(scan_, 1);

    lines_ = new SalesOrderLinesModel(this);
    list_ = named<QTreeView>(QStringLiteral("超级列表框_显示"), this);
    list_->setModel(lines_);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Double-click opens the price (or quantity) box; F2 edits in place.
    list_->setEditTriggers(QAbstractItemView::EditKeyPressed);
    // Runs while the ID column is still off. loadOrder switches that column on later and hides it,
    // so it needs no width here.
    const QList<int> widths = SalesOrderLinesModel::columnWidths();
    for (int c = 0; c < lines_->columnCount(); ++c)
        list_->setColumnWidth(c, widths.at(c));

    total_ = named<QLabel>(QStringLiteral("标签_合计"), QStringLiteral("0"), this);
    QFont big = total_->font();
    big.setBold(true);
    // The total is drawn bold and 1.3 times as large; a 10-point font becomes 13 points.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    total_->setFont(big);
    total_->setMinimumWidth(90);
    // One button with two jobs: its caption follows the mode just as printOrRefresh does, so
    // change both together.
    printButton_ = button(QStringLiteral("按钮_打印保存"),
                          mode_ == EditOrder ? QStringLiteral("刷新(&F)") : QStringLiteral("打印(&P)"), this);
    saveButton_ = button(QStringLiteral("按钮_销售保存"), QStringLiteral("保存(&S)"), this);
    removeButton_ = button(QStringLiteral("按钮_删除"), QStringLiteral("删除(&D)"), this);
    closeButton_ = button(QStringLiteral("按钮_关闭"), QStringLiteral("关闭(&X)"), this);

    progressPanel_ = named<QFrame>(QStringLiteral("外形框1"), this);
    auto *progress = named<QProgressBar>(QStringLiteral("进度条_保存进度"), progressPanel_);
    auto *progressLayout = new QHBoxLayout(progressPanel_);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    progressLayout->addWidget(progress);
    progressPanel_->hide();
    // What the last save did, in the window itself: the box above already
    // shows the next proposal.
    // It gives way to the buttons rather than widening the window.
    savedNote_ = new ElidedLabel(QString(), this);
    savedNote_->setObjectName(QStringLiteral("标签_保存结果"));

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("收取金额"), this));
    bottom->addWidget(total_);
    // The progress panel and the saved note have equal stretch, but a hidden widget takes no room,
    // so the note gets the space while the panel is hidden.
    bottom->addWidget(progressPanel_, 1);
    bottom->addWidget(savedNote_, 1);
    for (QPushButton *b : {printButton_, saveButton_, removeButton_, closeButton_})
        bottom->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(goodsRow);
    layout->addWidget(list_, 1);
    layout->addLayout(bottom);

    connect(pickGoods_, &QPushButton::clicked, this, &SalesEntryWindow::addGoods);
    connect(customGoods_, &QPushButton::clicked, this, &SalesEntryWindow::addCustomGoods);
    connect(scan_, &ScanBox::scanned, this, &SalesEntryWindow::addScannedGoods);
    connect(removeButton_, &QPushButton::clicked, this, &SalesEntryWindow::removeLine);
    connect(printButton_, &QPushButton::clicked, this, &SalesEntryWindow::printOrRefresh);
    connect(saveButton_, &QPushButton::clicked, this, &SalesEntryWindow::save);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QTreeView::doubleClicked, this, &SalesEntryWindow::changeLine);
    connect(lines_, &SalesOrderLinesModel::linesChanged, this, &SalesEntryWindow::updateTotal);
    // The model reports a refusal with its column; any column other than the quantity gets the
    // price message.
    connect(lines_, &SalesOrderLinesModel::entryRefused, this, [this](int, int column, const QString &) {
        Messages::show(column == EntryQuantity ? QStringLiteral("数量必须是大于0的数字！")
                                               : QStringLiteral("单价必须是不小于0的数字！"),
                       no, MsgIcon::Warning, this);
    });
    connect(initials_, &QLineEdit::textChanged, this, &SalesEntryWindow::quickSearch);
    // Typing, choosing or clearing a customer decides whether the quick-search box is shown.
    connect(customer_, &QComboBox::editTextChanged, this, &SalesEntryWindow::updateQuickSearch);
    connect(customer_, &QComboBox::activated, this, &SalesEntryWindow::updateQuickSearch);
    dropControlCharactersInWindow(this);
    // The order of this list is the path Enter takes through the form. The date is left out
    // because it is disabled.
    enterOrder_ = {number_, customer_->lineEdit(), pickUp_, salesperson_, note_};
    for (QObject *o : enterOrder_)
        o->installEventFilter(this);
}

// Adding items to an empty combo makes the first one current. The indexes are set back to -1 so
// that checkContent does not take an untouched combo for a choice.
void SalesEntryWindow::fillCombos()
{
    listCustomers(Sql::selectAll(Table::customers, {QStringLiteral("姓名")}));
    salesperson_->addItems(lookupTexts(session_.db, Table::employees, QStringLiteral("姓名")));
    salesperson_->setCurrentIndex(-1);
    pickUp_->addItems(lookupTexts(session_.db, Table::pickUps, QStringLiteral("提货名称")));
    pickUp_->setCurrentIndex(-1);
}

void SalesEntryWindow::proposeOrderNumber()
{
    // The whole proposal is kept, not just shown: numberRefusal compares the typed number with it,
    // and saveNew passes it on with the order.
    proposed_ = proposeNumber(session_.settings, DocumentKind::SalesOrder);
    number_->setText(proposed_.number);
}

void SalesEntryWindow::loadOrder(const SalesOrderRow &order)
{
    orderId_ = order.id;
    number_->setText(order.number);
    // The stored order keeps its number.
    setReadOnlyLook(number_, true);
    date_->setText(order.date);
    customer_->setEditText(order.customer);
    note_->setText(order.note);
    selectText(pickUp_, order.pickUp);
    selectText(salesperson_, order.salesperson);
    // The ID column has to exist before it can be hidden. The IDs stay in the lines, where
    // removeLine and the save find them.
    lines_->setShowsLineIds(true);
    list_->setColumnHidden(EntryLineId, true);
    QList<SalesLine> stored;
    // After a failed read the clerk is warned and the window opens with whatever lines were
    // delivered.
    if (!readSalesLines(session_.db, order.number, &stored))
        Messages::show(QStringLiteral("读取销售明细失败！"), no, MsgIcon::Warning, this);
    lines_->setLines(stored);
    // Remembers the order as it was put on screen. saveEdit sends it along with the new values,
    // and an order altered meanwhile comes back as the Changed refusal.
    shown_ = {order.customer, order.salesperson, order.pickUp, order.note, order.total, stored};
}

void SalesEntryWindow::updateTotal() { total_->setText(lines_->total().text()); }

// ---- customer quick search ----

void SalesEntryWindow::quickSearch(const QString &initials)
{
    // Each keystroke replaces the names in the customer combo with those whose 首拼 matches.
    listCustomers(Sql::containsSearch(session_.db.dialect(), Table::customers, QStringLiteral("首拼"), initials,
                                      {QStringLiteral("姓名")}));
}

void SalesEntryWindow::listCustomers(const Statement &names)
{
    // The new list briefly puts its first name into the box. With signals on, updateQuickSearch
    // would see that text and hide the quick-search box while the clerk is typing in it.
    const QSignalBlocker block(customer_);
    customerNames_->fillInSlices(session_.db, names);
    // The combo takes the first name of a new list; the box stays empty.
    customer_->setCurrentIndex(-1);
    customer_->setEditText(QString());
}

void SalesEntryWindow::updateQuickSearch()
{
    // The quick search shows only while no customer is entered, since it would otherwise cover the
    // end of the name.
    initials_->setVisible(customer_->currentText().isEmpty());
    placeQuickSearch();
}

void SalesEntryWindow::placeQuickSearch()
{
    // Over the right end of the customer box, left of its arrow.
    const int arrow = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    // At most 60 pixels and at most a third of the combo. A combo 240 wide gives 60, one 150 wide
    // gives 50. With an arrow allowance of 21, the first starts at 240 - 21 - 60 = 159.
    const int width = qMin(60, customer_->width() / 3);
    initials_->setGeometry(customer_->width() - arrow - width, 2, width, customer_->height() - 4);
}

void SalesEntryWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeQuickSearch();
}

bool SalesEntryWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses matter here. A release goes on untouched, so one keystroke moves the focus
    // once.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == initials_) {
        // The names found are chosen from the customer box's list.
        if ((key == Qt::Key_Down || enter) && customer_->count() > 0) {
            // The focus goes to the combo before its list opens, so the arrow keys and Enter then
            // choose a name there. With no name found, the key keeps its normal handling.
            customer_->setFocus();
            customer_->showPopup();
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    // Enter moves on to the next field, and from the note to the goods.
    const qsizetype at = enterOrder_.indexOf(watched);
    // Of the five fields, the salesperson at index 3 leads to the note at 4. For the note 4 + 1 is
    // no longer below 5, so the focus goes to the goods button.
    if (enter && at >= 0) {
        if (at + 1 < enterOrder_.size())
            static_cast<QWidget *>(enterOrder_[at + 1])->setFocus();
        else
            pickGoods_->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- lines ----

void SalesEntryWindow::addGoods()
{
    // A 同行 customer's goods come at the 同行 price from the start.
    auto *picker =
        new ItemPicker(session_, *pickerTarget_, customerTypeOf(session_.db, customer_->currentText()), this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    // Runs for each goods the picker places, as it stays open. The type is noted only then, so a
    // picker closed without inserting leaves pricedFor_ alone. The row is made current because a
    // merge may have changed a line further down.
    connect(picker, &ItemPicker::goodsPlaced, this, [this, picker](int line) {
        pricedFor_ = picker->customerType();
        list_->setCurrentIndex(lines_->index(line, 0));
    });
    picker_ = picker;
    picker->open();
}

// Looks up the code at the price of the current customer's type and places one piece. A refusal at
// either step shows in the scan box and leaves both pricedFor_ and the selection as they were.
void SalesEntryWindow::addScannedGoods(const QString &typed)
{
    const QString code = scannedCode(typed);
    PickedGoods goods;
    const QString type = customerTypeOf(session_.db, customer_->currentText());
    const BarcodeMatch match = scannedGoods(session_.db, code, type, &goods);
    if (match != BarcodeMatch::Found) {
        scan_->refuse(barcodeRefusalText(match, code));
        return;
    }
    // One piece, by the picker's rules: its stock check and its merge.
    const PickResult result = placePickedGoods(*pickerTarget_, goods, QStringLiteral("1"));
    switch (result.outcome) {
    case PickOutcome::Placed: break;
    case PickOutcome::StockShort:
        scan_->refuse(stockShortMessage + QStringLiteral(" ") + goods.name + QStringLiteral("（") + code
                      + QStringLiteral("）"));
        return;
    case PickOutcome::QuantityTooSmall:
    case PickOutcome::LineTotalTooLarge:
        scan_->refuse(lineTotalTooLargeMessage + QStringLiteral("（") + code + QStringLiteral("）"));
        return;
    }
    // Set once the goods are placed, even when the type is empty; header() then takes it over a
    // fresh lookup.
    pricedFor_ = type;
    scan_->accepted();
    list_->setCurrentIndex(lines_->index(result.line, 0));
}

void SalesEntryWindow::addCustomGoods()
{
    auto *w = new CustomGoodsWindow(session_, this);
    connect(w, &CustomGoodsWindow::lineConfirmed, this, &SalesEntryWindow::addCustomLine);
    w->open();
}

void SalesEntryWindow::addCustomLine(const CustomGoodsLine &line)
{
    SalesLine l;
    l.goodsNumber = line.number;
    l.name = line.name;
    l.model = line.model;
    l.unit = line.unit;
    l.quantity = line.quantity;
    l.price = line.price;
    l.total = line.total;
    // A custom line becomes a line of its own on top and bypasses the picker's placing rules. It
    // also leaves pricedFor_ unset, as no customer type priced it. Row 0 is therefore the one to
    // select.
    lines_->insertAtTop(l);
    list_->setCurrentIndex(lines_->index(0, 0));
}

int SalesEntryWindow::selectedLine() const
{
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// An edited order loses the whole line after one question. A new order may also lose a single
// piece, and a line of one piece or less goes without a question.
void SalesEntryWindow::removeLine()
{
    const int row = selectedLine();
    if (row < 0)
        return;
    // A copy, because line() returns a reference into the list, which removing the row would make
    // invalid.
    const SalesLine line = lines_->line(row);
    if (mode_ == EditOrder) {
        // A line added in this window and not saved yet has ID 0 and simply disappears. Only a
        // stored line's ID is noted for the save to remove.
        if (!Messages::askBeforeLoss(QStringLiteral("你确定要删除该数据吗！"), hint, MsgIcon::Warning, this))
            return;
        // The stored line goes, and its stock comes back, when the order is saved.
        if (line.id)
            removedLineIds_.append(line.id);
        lines_->removeLine(row);
        return;
    }
    const Quantity quantity = line.quantity;
    // More than one piece (beyond a ten-millionth): all of them, or one less.
    if (quantity.scaled() - Quantity::scale > Quantity::scale / 10000000) {
        switch (askPieceRemoval(line.quantity.text(), this)) {
        case PieceRemoval::Keep:
            return;
        case PieceRemoval::OnePiece:
            // Goes through the text form because setQuantity takes a quantity as typed. From 2.5
            // this leaves 1.5, the price stays and the line's total follows.
            lines_->setQuantity(row, Quantity::fromScaled(quantity.scaled() - Quantity::scale).text());
            return;
        case PieceRemoval::WholeLine:
            // Leaves the switch, not the method, so the line is removed below.
            break;
        }
    }
    lines_->removeLine(row);
}

// A double-click on the quantity column changes the quantity; on any other column it changes the
// price.
void SalesEntryWindow::changeLine(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const int row = index.row();
    const SalesLine line = lines_->line(row);
    if (index.column() == EntryQuantity) {
        // The box starts with the current value and writes the new one back into this variable.
        // The model is tried only after the clerk confirms, so cancelling changes nothing and
        // gives no warning.
        QString quantity = line.quantity.text();
        if (Messages::inputText(QStringLiteral(" 修改商品数量"),
                                QStringLiteral(" 当前修改数量的商品名称为（ ") + line.name + QStringLiteral("）"),
                                quantity, this)
            && !lines_->setQuantity(row, quantity))
            Messages::show(QStringLiteral("数量必须是大于0的数字！"), no, MsgIcon::Warning, this);
        return;
    }
    QString price = line.price.text();
    if (Messages::inputText(QStringLiteral(" 修改商品单价"),
                            QStringLiteral(" 当前修改单价的商品名称为（ ") + line.name + QStringLiteral("）"), price,
                            this)
        && !lines_->setPrice(row, price))
        Messages::show(QStringLiteral("单价必须是不小于0的数字！"), no, MsgIcon::Warning, this);
}

// ---- print and save ----

bool SalesEntryWindow::checkContent()
{
    // One of customer, pick-up and salesperson is enough: an order with just a pick-up passes, one
    // with all three empty is refused. The lines are checked separately below.
    if (customer_->currentText().isEmpty() && pickUp_->currentText().isEmpty()
        && salesperson_->currentText().isEmpty()) {
        Messages::show(QStringLiteral("销售内容不能为空"), on, MsgIcon::None, this);
        return false;
    }
    if (lines_->isEmpty()) {
        Messages::show(QStringLiteral("无出单记录，请先添加商品"), hint, MsgIcon::None, this);
        return false;
    }
    return true;
}

OrderPrintout SalesEntryWindow::printout() const
{
    SalesPrintSource source;
    // After a save the number box already shows the next proposal, so the stored number takes
    // precedence and a later print still carries the number of this order.
    source.number = storedNumber_.isEmpty() ? number_->text() : storedNumber_;
    source.dateText = date_->text();
    // The weekday comes from the clock, not from the date text beside it.
    source.weekdayDate = Clock::today();
    source.customerName = customer_->currentText();
    source.note = note_->text();
    source.preparedBy = session_.userName;
    source.salesperson = salesperson_->currentText();
    source.pickUp = pickUp_->currentText();
    // The lines are taken as they stand in the window, so unsaved changes are printed too.
    source.lines = lines_->lines();
    return salesOrderPrintout(session_.db, source);
}

// In edit mode the button only sums the total again. For a new order it opens a preview and stores
// nothing; saving is a separate step.
void SalesEntryWindow::printOrRefresh()
{
    if (mode_ == EditOrder) {
        updateTotal();
        return;
    }
    if (!checkContent())
        return;
    // A width other than 0 means the chosen format is receipt paper, and the till receipt is built
    // for it. A width of 0 leads on to the full order form.
    if (const int width = receiptPaperWidthMm(salesPrintFormat(session_.settings))) {
        // An order of this window is not settled yet: nothing is paid.
        const TillReceipt receipt{documentPrintSettings(session_.settings).shopName, QStringLiteral("付款：未结算"),
                                  printout()};
        previewTillReceipt(receipt, width, this);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const PrintedForm form = salesOrderForm(printout(), documentPrintSettings(session_.settings));
    // Restored before the preview opens, so the wait cursor covers only the database reads and the
    // building of the form.
    QApplication::restoreOverrideCursor();
    previewForm(form, this);
}

SalesOrderHeader SalesEntryWindow::header() const
{
    SalesOrderHeader h;
    // Blanks around a typed number are dropped here, before numberRefusal checks it and before it
    // is stored.
    h.number = number_->text().trimmed();
    h.date = date_->text();
    h.customerName = customer_->currentText();
    // The name stays in customerName beside this value, because the type lookup below searches by
    // name.
    h.customer = codeOrName(session_.db, Table::customers, h.customerName);
    // The type the lines were priced for, in this window: another window's
    // picker has no say.
    h.customerType = pricedFor_ ? *pricedFor_ : customerTypeOf(session_.db, h.customerName);
    h.salesperson = codeOrName(session_.db, Table::employees, salesperson_->currentText());
    h.pickUp = pickUp_->currentText();
    h.note = note_->text();
    return h;
}

void SalesEntryWindow::save()
{
    // The button's state doubles as the lock, so a call that does not come from a click is held
    // back as well.
    if (!saveButton_->isEnabled() || !checkContent())
        return;
    // One save at a time: the button stays off until this one is done.
    saveButton_->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // saveEdit turns the button on again in any case, saveNew only after a refusal, so a stored
    // new order cannot be stored a second time from this window.
    if (mode_ == EditOrder)
        saveEdit();
    else
        saveNew();
    // A refusal or warning on the way has already restored the cursor; the test avoids restoring
    // it twice.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// Gives each failed status its message. What follows, such as turning the button on or selecting
// the number, is left to saveNew and saveEdit.
void SalesEntryWindow::showSaveRefusal(const SalesSaveResult &result)
{
    // The wait cursor set by save() has to go before a message box waits for the clerk.
    QApplication::restoreOverrideCursor();
    switch (result.status) {
    case SalesSaveStatus::Saved: return;
    case SalesSaveStatus::NumberTaken:
        Messages::show(QStringLiteral("库中存在此单据！执行失败！"), no, MsgIcon::Warning, this);
        return;
    case SalesSaveStatus::ShortOfStock:
        // The refusal names the article that is short, so the clerk knows which line to reduce.
        Messages::show(QStringLiteral("有货物库存不够！\r\n") + result.article, on, MsgIcon::None, this);
        return;
    case SalesSaveStatus::Settled:
        Messages::show(QStringLiteral("该记录已被结单，无法修改该记录！"), no, MsgIcon::Warning, this);
        return;
    case SalesSaveStatus::Missing:
        Messages::show(QStringLiteral("该销售单已被删除，无法保存！"), no, MsgIcon::Warning, this);
        return;
    case SalesSaveStatus::Changed:
        reportChangedMeanwhile(this);
        return;
    case SalesSaveStatus::Invalid:
        Messages::show(result.error, no, MsgIcon::Warning, this);
        return;
    case SalesSaveStatus::Failed:
        Messages::show(session_.db.failureText(mode_ == EditOrder ? QStringLiteral("执行详细列表保存失败！")
                                                                  : QStringLiteral("执行初步保存失败")),
                       no, MsgIcon::None, this);
        return;
    }
}

void SalesEntryWindow::saveNew()
{
    SalesOrderHeader h = header();
    // The number is checked before anything is written. An empty answer means it is accepted.
    if (const QString refusal = numberRefusal(h.number); !refusal.isEmpty()) {
        QApplication::restoreOverrideCursor();
        Messages::show(refusal, no, MsgIcon::Warning, this);
        saveButton_->setEnabled(true);
        retypeNumber();
        return;
    }
    // Filled by the store call: the number the order got, and whether the number counter was
    // written.
    NumberedSave numbering;
    const SalesSaveResult result =
        storeNewSalesOrder(session_.db, session_.settings, h, lines_->lines(), proposed_.number, &numbering);
    if (!result.ok()) {
        showSaveRefusal(result);
        saveButton_->setEnabled(true);
        // Only a taken number sends the cursor back to the number box; after other refusals the
        // number can stay.
        if (result.status == SalesSaveStatus::NumberTaken)
            retypeNumber();
        return;
    }
    // One window stores one order (the save button stays off); the next
    // number is only shown, and cannot be typed over any more.
    storedNumber_ = numbering.number;
    proposeOrderNumber();
    setReadOnlyLook(number_, true);
    savedNote_->setText(QStringLiteral("已保存销售单 %1").arg(storedNumber_));
    // Sent after the number box and the note have changed, because the constructor's handler takes
    // the form state now; changes made later would count as unsaved.
    emit stored(storedNumber_);
    // The order is already stored at this point. Only the number counter could not be written, so
    // this is a warning and not a refusal, and the button stays off.
    if (!numbering.counted) {
        QApplication::restoreOverrideCursor();
        Messages::show(Settings::writeFailureText(), no, MsgIcon::None, this);
    }
}

// Returns the message to show, or an empty text for a usable number. The untouched proposal is
// accepted without a check of its form.
QString SalesEntryWindow::numberRefusal(const QString &number) const
{
    if (number.isEmpty())
        return QStringLiteral("销售单据不能为空！");
    // The clerk may type the number of an order written on paper over the
    // proposal; it must then have the form the program issues.
    if (number != proposed_.number && !hasNumberForm(session_.settings, DocumentKind::SalesOrder, number))
        return QStringLiteral("销售单据“%1”的格式不对！请按“%2”的样式填写：开头、日期数字、“-”和序号。")
            .arg(number, proposed_.number);
    return {};
}

void SalesEntryWindow::retypeNumber()
{
    number_->setFocus();
    number_->selectAll();
}

// Sends the header, the current lines, the removed IDs and the order as first shown in one call,
// so that the save can tell new, changed and removed lines apart.
void SalesEntryWindow::saveEdit()
{
    SalesOrderEdit edit;
    edit.orderId = orderId_;
    edit.header = header();
    edit.removedLineIds = removedLineIds_;
    edit.lines = lines_->lines();
    edit.shown = shown_;
    const SalesSaveResult result = saveSalesOrderEdit(session_.db, edit);
    // Turned on again whatever the result, because an edited order may be saved repeatedly from
    // the same window.
    saveButton_->setEnabled(true);
    if (!result.ok()) {
        showSaveRefusal(result);
        return;
    }
    // Cleared only after success. After a refusal the IDs stay, so the next try still removes
    // those lines.
    removedLineIds_.clear();
    // The lines added now have their IDs from here on.
    QList<SalesLine> saved;
    // Without this reading, lines added before this save would keep ID 0 and look new to the next
    // one.
    if (readSalesLines(session_.db, number_->text(), &saved))
        lines_->setLines(saved);
    // The order as stored now is what a next save writes over.
    shown_ = {customer_->currentText(), salesperson_->currentText(), edit.header.pickUp, edit.header.note,
              salesOrderTotal(edit.lines), saved};
    savedNote_->setText(QStringLiteral("已保存销售单 %1").arg(number_->text()));
    // Comes last so that the form state taken by the constructor's handler includes the lines as
    // read again.
    emit stored(number_->text());
}

} // namespace shopdesk
