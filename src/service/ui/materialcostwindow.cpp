/*
 * Keeps the cost lines of one order in lines_, a table model that serves the list, the total and
 * the save alike. Lines enter through the four boxes and insertTyped, or from the ItemPicker,
 * which is given the same model through target_. The cells hold text, and lines() turns them into
 * quantities and amounts when the total or a save needs them. A changed quantity or price needs a
 * new line total and then updateTotal. This window writes nothing to the database before save,
 * which hands over the whole list for orderId_.
 */
#include "service/ui/materialcostwindow.h"

// The item picker's window needs the category window's full type.
#include "inventory/ui/categorywindow.h"

#include "common/messages.h"
#include "common/money.h"
#include "common/pieceremoval.h"
#include "common/ui/formkit.h"
#include "common/ui/lineboxes.h"
#include "sales/pickerrules.h"
#include "sales/pickertarget.h"
#include "sales/ui/itempicker.h"
#include "users/session.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
const QString on = QStringLiteral("ON");
const QString no = QStringLiteral("NO");
const QString saveFailed = QStringLiteral("执行保存失败！");
// 业务费用's text columns hold at most 50 characters.
constexpr int textLength = 50;

// With auto-default on, Enter in a box could click one of these buttons; here Enter belongs to
// eventFilter.
QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = named<QPushButton>(name, caption, parent);
    b->setAutoDefault(false);
    return b;
}
} // namespace

// buildControls comes first because target_ wraps the model created there. target_ in turn must
// exist before updateTotal, which reads the cells through it. The window deletes itself on
// closing, so it has to be created with new.
MaterialCostWindow::MaterialCostWindow(Session &session, qint64 orderId, QWidget *parent)
    : QDialog(parent), session_(session), orderId_(orderId)
{
    setObjectName(QStringLiteral("材料费用"));
    setWindowTitle(QStringLiteral("材料费用"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    target_ = std::make_unique<LineModelTarget>(lines_, PickerTargetLayout::materialCosts(),
                                                [this](const QString &) { updateTotal(); });
    updateTotal();
    name_->setFocus();
}

// Members go before the window's child objects, so target_ does not outlive the model it refers
// to.
MaterialCostWindow::~MaterialCostWindow() = default;

ItemPicker *MaterialCostWindow::picker() const { return picker_; }

void MaterialCostWindow::buildControls()
{
    // The labels stand in the order of the column constants. A column that moves must move here,
    // in the constants, in the widths below and in the picker's layout together.
    lines_ = new QStandardItemModel(0, 6, this);
    lines_->setHorizontalHeaderLabels(QString::fromUtf16(u"单据 名称 规格 数量 单价 合计").split(u' '));
    for (int c = QuantityColumn; c <= TotalColumn; ++c)
        lines_->setHeaderData(c, Qt::Horizontal, int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
    list_ = named<QTreeView>(QStringLiteral("超级列表框_显示"), this);
    list_->setModel(lines_);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAlternatingRowColors(true);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The goods number only ties a line to its stock; the clerk needs not see it.
    list_->setColumnHidden(NumberColumn, true);
    // Indexed by column number, so the hidden goods number needs an entry although the loop starts
    // at NameColumn.
    const int widths[] = {1, 160, 90, 50, 50, 80};
    for (int c = NameColumn; c <= TotalColumn; ++c)
        list_->setColumnWidth(c, widths[c]);
    list_->setMinimumSize(460, 220);

    auto *group = named<QGroupBox>(QStringLiteral("分组框_自定义增加"), QStringLiteral("自定义增加"), this);
    name_ = named<QLineEdit>(QStringLiteral("编辑框_名称"), group);
    model_ = named<QLineEdit>(QStringLiteral("编辑框_型号"), group);
    quantity_ = named<QLineEdit>(QStringLiteral("编辑框_数量"), group);
    price_ = named<QLineEdit>(QStringLiteral("编辑框_单价"), group);
    // eventFilter tells these boxes apart by pointer, so a further box would need a branch there
    // besides the filter installed here.
    for (QLineEdit *box : {name_, model_, quantity_, price_}) {
        box->setMaxLength(textLength);
        box->installEventFilter(this);
    }
    quantity_->setAlignment(Qt::AlignRight);
    price_->setAlignment(Qt::AlignRight);
    auto *form = new QGridLayout;
    addFormRow(form, 0, 0, QStringLiteral("名称"), name_);
    addFormRow(form, 1, 0, QStringLiteral("规格"), model_);
    addFormRow(form, 2, 0, QStringLiteral("数量"), quantity_);
    addFormRow(form, 3, 0, QStringLiteral("单价"), price_);
    auto *insert = button(QStringLiteral("按钮_插入"), QStringLiteral("插入"), group);
    auto *remove = button(QStringLiteral("按钮_删除"), QStringLiteral("删除"), group);
    auto *clear = button(QStringLiteral("按钮_清空"), QStringLiteral("清空"), group);
    save_ = button(QStringLiteral("按钮_保存"), QStringLiteral("保存"), group);
    auto *pick = button(QStringLiteral("按钮_选择"), QStringLiteral("库中选择"), group);
    auto *buttons = new QGridLayout;
    buttons->addWidget(insert, 0, 0);
    buttons->addWidget(remove, 0, 1);
    buttons->addWidget(clear, 1, 0);
    buttons->addWidget(save_, 1, 1);
    buttons->addWidget(pick, 2, 0, 1, 2);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(form);
    groupLayout->addLayout(buttons);
    groupLayout->addStretch(1);

    total_ = named<QLabel>(QStringLiteral("标签_合计"), this);
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total_->setMinimumWidth(90);
    auto *close = button(QStringLiteral("按钮_关闭"), QStringLiteral("关闭"), this);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("总额"), this));
    bottom->addWidget(total_);
    bottom->addStretch(1);
    bottom->addWidget(close);

    progressFrame_ = named<QFrame>(QStringLiteral("外形框_保存进度"), this);
    progress_ = named<QProgressBar>(QStringLiteral("进度条_保存进度"), progressFrame_);
    auto *progressLayout = new QHBoxLayout(progressFrame_);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    progressLayout->addWidget(progress_);
    progressFrame_->hide();

    auto *top = new QHBoxLayout;
    top->addWidget(list_, 1);
    top->addWidget(group);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(progressFrame_);
    layout->addLayout(bottom);

    connect(insert, &QPushButton::clicked, this, &MaterialCostWindow::insertTyped);
    connect(remove, &QPushButton::clicked, this, &MaterialCostWindow::deleteSelected);
    connect(clear, &QPushButton::clicked, this, &MaterialCostWindow::clearBoxes);
    connect(save_, &QPushButton::clicked, this, &MaterialCostWindow::save);
    connect(pick, &QPushButton::clicked, this, &MaterialCostWindow::pickFromStock);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Cells cannot be edited in place; activating a row asks for a new price instead, and so the
    // line total is renewed with it.
    connect(list_, &QTreeView::activated, this, &MaterialCostWindow::editPrice);
    dropControlCharactersInWindow(this);
}

bool MaterialCostWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Enter moves on through the four boxes; in the last it inserts the line.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == name_)
                model_->setFocus();
            else if (watched == model_)
                quantity_->setFocus();
            else if (watched == quantity_)
                price_->setFocus();
            else if (watched == price_)
                insertTyped();
            else
                return QDialog::eventFilter(watched, event);
            // The key is used up here, so neither the box nor the dialog acts on it a second time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString MaterialCostWindow::cell(int line, int column) const { return target_->cell(line, column); }

void MaterialCostWindow::setCell(int line, int column, const QString &text) { target_->setCell(line, column, text); }

// Rows come out top first. The line total is taken from its cell and not multiplied again, so code
// that changes a quantity or a price must also rewrite TotalColumn.
QList<MaterialCostLine> MaterialCostWindow::lines() const
{
    QList<MaterialCostLine> out;
    for (int r = 0; r < lines_->rowCount(); ++r)
        out.append({cell(r, NumberColumn), cell(r, NameColumn), cell(r, ModelColumn),
                    Quantity::read(cell(r, QuantityColumn)), MoneyText::read(cell(r, PriceColumn)),
                    MoneyText::read(cell(r, TotalColumn))});
    return out;
}

// Adds up from the cells at each call and keeps no running sum. A change without this call leaves
// an old total on screen, but the next call puts it right.
void MaterialCostWindow::updateTotal() { total_->setText(materialCostsTotal(lines())); }

int MaterialCostWindow::selectedLine() const
{
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Checks come before changes: a refusal returns before a cell is written and leaves the boxes as
// typed. The model may be empty, the other three may not. Name and model are taken with their
// blanks, while the quantity is trimmed before it is parsed.
void MaterialCostWindow::insertTyped()
{
    const QString name = name_->text();
    const QString model = model_->text();
    if (name.isEmpty() || quantity_->text().isEmpty() || price_->text().isEmpty()) {
        Messages::show(QStringLiteral("名称，数量，单价等内容不能为空！"), on, MsgIcon::None, this);
        return;
    }
    const std::optional<Quantity> typed = Quantity::parse(quantity_->text().trimmed());
    const std::optional<MoneyText> price = typedLinePrice(price_->text());
    if (!typed || *typed <= Quantity(0) || !price) {
        Messages::show(QStringLiteral("数量和单价须为数字，数量大于0！"), on, MsgIcon::None, this);
        return;
    }
    // Only the top line is compared: the same goods typed twice in a row
    // become one line.
    if (lines_->rowCount() > 0 && cell(0, NameColumn) == name && cell(0, ModelColumn) == model) {
        const std::optional<Quantity> old = Quantity::parse(cell(0, QuantityColumn));
        // Merging adds the scaled integers, so no rounding comes in: 2 in the list and 3 typed
        // give 5. An old quantity that cannot be parsed counts as 0. The top line keeps its goods
        // number and its price, and the amount is worked out again for the 5 at that price.
        const qint64 sum = (old ? old->scaled() : 0) + typed->scaled();
        const QString quantity = Quantity::fromScaled(sum).text();
        const QString amount = materialLineTotal(quantity, cell(0, PriceColumn));
        // An empty amount is the sign of a total that is too large. It is tested before either
        // cell is written, so quantity and total stay in step.
        if (amount.isEmpty()) {
            Messages::show(lineTotalTooLargeMessage, on, MsgIcon::None, this);
            return;
        }
        setCell(0, QuantityColumn, quantity);
        setCell(0, TotalColumn, amount);
    } else {
        const QString amount = materialLineTotal(typed->text(), price->text());
        if (amount.isEmpty()) {
            Messages::show(lineTotalTooLargeMessage, on, MsgIcon::None, this);
            return;
        }
        // A top row without a name is filled in place. Otherwise a new row 0 pushes the others
        // down, which keeps the latest typed line where the next comparison looks.
        if (lines_->rowCount() == 0 || !cell(0, NameColumn).isEmpty())
            target_->insertEmptyLine(0);
        // A typed line is tied to no stock, and a row filled in place must not keep an earlier
        // goods number.
        setCell(0, NumberColumn, QString());
        setCell(0, NameColumn, name);
        setCell(0, ModelColumn, model);
        setCell(0, QuantityColumn, typed->text());
        setCell(0, PriceColumn, price->text());
        setCell(0, TotalColumn, amount);
    }
    list_->setCurrentIndex(lines_->index(0, NameColumn));
    updateTotal();
    // The next line starts from empty boxes, not from the end of this one.
    clearBoxes();
}

// Above a quantity of 1 the clerk chooses between the whole line and one piece; otherwise the line
// goes without a question. With 3 in the line, one piece leaves 2 and the total is worked out
// again at the line's price. Because one piece is taken only from more than 1, the rest is greater
// than zero. Another answer changes nothing.
void MaterialCostWindow::deleteSelected()
{
    const int line = selectedLine();
    if (line < 0)
        return;
    const QString quantityText = cell(line, QuantityColumn);
    const Quantity quantity = Quantity::read(quantityText);
    const PieceRemoval way = quantity > Quantity(1) ? askPieceRemoval(quantityText, this) : PieceRemoval::WholeLine;
    if (way == PieceRemoval::WholeLine) {
        lines_->removeRow(line);
    } else if (way == PieceRemoval::OnePiece) {
        const QString less = Quantity::fromScaled(quantity.scaled() - Quantity(1).scaled()).text();
        setCell(line, QuantityColumn, less);
        setCell(line, TotalColumn, materialLineTotal(less, cell(line, PriceColumn)));
    } else {
        return;
    }
    updateTotal();
}

void MaterialCostWindow::clearBoxes()
{
    for (QLineEdit *box : {name_, model_, quantity_, price_})
        box->clear();
    name_->setFocus();
}

// open returns at once, so this method ends while the picker is still up, and the rest happens in
// the goodsPlaced handler. By then the line is in the model; the handler selects it and renews the
// total. The picker deletes itself on closing.
void MaterialCostWindow::pickFromStock()
{
    auto *picker = new ItemPicker(session_, *target_, QString(), this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    connect(picker, &ItemPicker::goodsPlaced, this, [this](int line) {
        list_->setCurrentIndex(lines_->index(line, NameColumn));
        updateTotal();
    });
    picker_ = picker;
    picker->open();
}

// The box starts with the present price, and inputText puts the clerk's text into entry. A false
// return leaves the line as it was.
void MaterialCostWindow::editPrice(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const int line = index.row();
    QString entry = cell(line, PriceColumn);
    if (!Messages::inputText(QStringLiteral(" 修改商品单价"),
                             QStringLiteral(" 当前修改单价的商品名称为（ ") + cell(line, NameColumn) +
                                 QStringLiteral(" ）"),
                             entry, this))
        return;
    const std::optional<MoneyText> price = typedLinePrice(entry);
    if (!price) {
        Messages::show(QStringLiteral("单价须为不小于0的数字！"), on, MsgIcon::None, this);
        return;
    }
    // Worked out before the cells are written, so a price that makes the total too large leaves
    // the old price and total standing together.
    const QString amount = materialLineTotal(cell(line, QuantityColumn), price->text());
    if (amount.isEmpty()) {
        Messages::show(lineTotalTooLargeMessage, on, MsgIcon::None, this);
        return;
    }
    setCell(line, PriceColumn, price->text());
    setCell(line, TotalColumn, amount);
    updateTotal();
}

// An empty list closes the window as accepted but without stored, since nothing was written.
// Otherwise the lines are copied out of the model once and saved in a single call; a refusal keeps
// the window and its lines for another try.
void MaterialCostWindow::save()
{
    const QList<MaterialCostLine> toSave = lines();
    if (toSave.isEmpty()) {
        accept();
        return;
    }
    // A range of 0 to 0 turns the bar into a busy indicator that needs no step count. The cursor,
    // the frame and the button are put back before the result is looked at, so a refusal is shown
    // with the normal cursor and the clerk can save again.
    save_->setEnabled(false);
    progress_->setRange(0, 0);
    progressFrame_->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const MaterialCostResult result = saveMaterialCosts(session_.db, orderId_, toSave);
    QApplication::restoreOverrideCursor();
    progressFrame_->hide();
    save_->setEnabled(true);
    if (!result.ok()) {
        showRefusal(result);
        return;
    }
    // Listeners hear of the stored costs before accept closes the window and sets off its
    // deletion.
    emit stored();
    accept();
}

// Statuses with words of their own return from the switch, while Missing and Saved go on to the
// bare failure text. Invalid adds the error from the result, Failed uses the text the database
// connection gives, and ShortOfStock names the article so that the clerk knows which line to
// change.
void MaterialCostWindow::showRefusal(const MaterialCostResult &result)
{
    switch (result.status) {
    case MaterialCostStatus::ShortOfStock:
        Messages::show(u'(' + result.article + QStringLiteral(")货物库存不够！"), on, MsgIcon::None, this);
        return;
    case MaterialCostStatus::Settled:
        Messages::show(QStringLiteral("该业务已经被结单！无法继续操作！"), no, MsgIcon::None, this);
        return;
    case MaterialCostStatus::Returned:
        Messages::show(QStringLiteral("该业务已经被退返！无需费用操作！"), no, MsgIcon::None, this);
        return;
    case MaterialCostStatus::Invalid:
        Messages::show(saveFailed + QStringLiteral("\r\n") + result.error, no, MsgIcon::None, this);
        return;
    case MaterialCostStatus::Failed:
        Messages::show(session_.db.failureText(saveFailed), no, MsgIcon::None, this);
        return;
    case MaterialCostStatus::Missing:
    case MaterialCostStatus::Saved: break;
    }
    Messages::show(saveFailed, no, MsgIcon::None, this);
}

} // namespace shopdesk
