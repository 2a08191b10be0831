/*
 * Ties a table view to the SheetTable held by its model, in both directions: shape changes come in
 * through syncShape, and sizes dragged by the user go back through changeCells. The flag syncing_
 * keeps the two apart. It goes up when the model is about to reset and comes down at the end of
 * syncShape, so a reset has to be followed by shapeChanged or later drags are ignored. Painting
 * has two layers, the cells first and the block lines over them. The delegate chooses an editor by
 * input type and exchanges its value with the model as text.
 */
#include "genprint/ui/sheetview.h"

#include "genprint/sheettable.h"
#include "genprint/ui/sheetmodel.h"
#include "genprint/ui/sheetprint.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace shopdesk {

SheetView::SheetView(SheetModel *model, QWidget *parent) : QTableView(parent), model_(model)
{
    setModel(model);
    // The view does not take ownership of a delegate, so the parent given here is what deletes it.
    setItemDelegate(new SheetDelegate(this));
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Section sizes that change during a reset are not a user's drag; without the flag the
    // handlers below would write them into the table.
    connect(model, &SheetModel::modelAboutToBeReset, this, [this] { syncing_ = true; });
    connect(model, &SheetModel::shapeChanged, this, &SheetView::syncShape);
    // Sizes dragged with the mouse go into the table, so they are saved and printed.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (!syncing_ && column < model_->table().columnCount() && model_->table().columnWidth(column) != size)
            model_->changeCells([&](SheetTable &t) { t.setColumnWidth(column, size); });
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int size) {
        if (!syncing_ && row < model_->table().rowCount() && model_->table().rowHeight(row) != size)
            model_->changeCells([&](SheetTable &t) { t.setRowHeight(row, size); });
    });
    // The model may already hold a table, for which no shapeChanged will arrive.
    syncShape();
}

// Unites one 1×1 rectangle per selected cell. Row 2, column 1 and row 4, column 3 give QRect(1, 2,
// 3, 3). With neither a selection nor a current cell the result is the cell at 0, 0, so it is
// never empty, even when the table is.
QRect SheetView::selectionRect() const
{
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    QRect out;
    for (const QModelIndex &i : selected)
        out |= QRect(i.column(), i.row(), 1, 1);
    const QModelIndex current = currentIndex();
    if (out.isEmpty()) {
        if (current.isValid())
            return QRect(current.column(), current.row(), 1, 1);
        return QRect(0, 0, 1, 1);
    }
    return out;
}

void SheetView::selectRect(const QRect &cells)
{
    // bottom() and right() of a QRect are the last row and column inside it, so no 1 is
    // subtracted.
    const QModelIndex first = model_->index(cells.top(), cells.left());
    const QModelIndex last = model_->index(cells.bottom(), cells.right());
    // NoUpdate moves the cursor without touching the selection, which the next call then replaces
    // as a whole.
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::ClearAndSelect);
}

void SheetView::commitOpenEditor()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // Item editors are direct children of the viewport. The property set in createEditor tells
    // them from other widgets there.
    for (QWidget *editor : viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (editor->isVisible() && editor->property("sheetEditor").toBool()) {
            // The text is committed before closing, because closing alone would drop it. NoHint
            // keeps the cursor where it is, since closeEditor moves it only for SubmitModelCache.
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
            return;
        }
    }
}

void SheetView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The base class ends the editing state before the cursor moves. SubmitModelCache is the hint
    // that the styled delegate sends for Enter; Tab and Escape send others.
    QTableView::closeEditor(editor, hint);
    if (hint == QAbstractItemDelegate::SubmitModelCache)
        moveDown();
}

void SheetView::keyPressEvent(QKeyEvent *event)
{
    // While an editor is open, Enter is left to the delegate and reaches moveDown through
    // closeEditor.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
        moveDown();
        return;
    }
    QTableView::keyPressEvent(event);
}

void SheetView::moveDown()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    // Steps over the whole merged block: from a block covering rows 2 to 4 the cursor goes to row
    // 5, not to a covered cell. In the last row it stays.
    const QRect block = model_->table().blockAt(current.row(), current.column());
    const int row = block.bottom() + 1;
    if (row < model_->rowCount())
        setCurrentIndex(model_->index(row, current.column()));
}

void SheetView::syncShape()
{
    const SheetTable &t = model_->table();
    // Resizing sections below emits sectionResized, which must not be taken for a drag. The flag
    // falls only after the last size is set.
    syncing_ = true;
    // setSpan only adds spans, so those of merges that have since been dissolved must go first.
    clearSpans();
    for (const QRect &block : t.merges())
        setSpan(block.top(), block.left(), block.height(), block.width());
    for (int c = 0; c < t.columnCount(); ++c)
        if (columnWidth(c) != t.columnWidth(c))
            setColumnWidth(c, t.columnWidth(c));
    for (int r = 0; r < t.rowCount(); ++r)
        if (rowHeight(r) != t.rowHeight(r))
            setRowHeight(r, t.rowHeight(r));
    // QTableView has no setter for the colour of its grid, so the style sheet carries it.
    setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }").arg(t.gridLineColour().name()));
    syncing_ = false;
    viewport()->update();
}

void SheetView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    const SheetTable &t = model_->table();
    const QRect visible = viewport()->rect();
    int firstRow = rowAt(visible.top());
    int lastRow = rowAt(visible.bottom());
    int firstColumn = columnAt(visible.left());
    int lastColumn = columnAt(visible.right());
    // A negative index at the top or left edge means that there is no cell to draw.
    if (firstRow < 0 || firstColumn < 0)
        return;
    // Here a negative index means that the viewport reaches past the last row, so drawing runs to
    // the end of the table; the columns work alike.
    if (lastRow < 0)
        lastRow = t.rowCount() - 1;
    if (lastColumn < 0)
        lastColumn = t.columnCount() - 1;
    QPainter painter(viewport());
    painter.setPen(QPen(Qt::black, 1));
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstColumn; c <= lastColumn; ++c) {
            // With row 3 the first visible one, a block over rows 2 to 5 is drawn at r = 3, as
            // max(2, 3) is 3, and skipped at rows 4 and 5.
            const QRect block = t.blockAt(r, c);
            // Each block once: at its corner, or where it enters the visible part.
            if (r != std::max(block.top(), firstRow) || c != std::max(block.left(), firstColumn))
                continue;
            // visualRect of the corner cell covers the whole span, also where the corner itself is
            // scrolled out of view.
            const QModelIndex anchor = model_->index(block.top(), block.left());
            // The grid line is the last pixel of each cell; borders go on it.
            const QRect box = visualRect(anchor).adjusted(-1, -1, 0, 0);
            drawBlockLines(painter, QRectF(box), t.blockBorders(block), t.cell(block.top(), block.left()).diagonal);
        }
    }
}

namespace {
// These words are the cell values themselves, not just captions: setModelData stores them and
// setEditorData compares with them.
const QString logicalTrue = QStringLiteral("真");
const QString logicalFalse = QStringLiteral("假");
const QString dateFormat = QStringLiteral("yyyy-MM-dd");
} // namespace

QWidget *SheetDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The property marks the widget for commitOpenEditor, which would otherwise not find it.
    QWidget *editor = makeEditor(parent, InputType(index.data(SheetModel::InputTypeRole).toInt()));
    editor->setProperty("sheetEditor", true);
    Q_UNUSED(option);
    return editor;
}

QWidget *SheetDelegate::makeEditor(QWidget *parent, InputType type)
{
    switch (type) {
    case InputType::Logical: {
        auto *box = new QComboBox(parent);
        box->addItems({logicalTrue, logicalFalse});
        return box;
    }
    case InputType::Date: {
        auto *box = new QDateEdit(parent);
        box->setDisplayFormat(dateFormat);
        box->setCalendarPopup(true);
        return box;
    }
    case InputType::Integer:
    case InputType::Decimal:
    case InputType::Exact: {
        auto *box = new QLineEdit(parent);
        // Up to 15 digits, and up to 8 decimals unless the type is Integer: "-12.5" fits Decimal
        // but not Integer. All parts are optional, so a cell can be emptied.
        const QString pattern = type == InputType::Integer ? QStringLiteral("[+-]?\\d{0,15}")
                                                           : QStringLiteral("[+-]?\\d{0,15}(\\.\\d{0,8})?");
        // The box owns the validator, which is deleted along with it.
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), box));
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return box;
    }
    case InputType::General: break;
    }
    auto *box = new QLineEdit(parent);
    box->setMaxLength(SheetLimits::maxTextLength);
    return box;
}

void SheetDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    // Any text other than 假, a blank one included, selects 真.
    if (auto *box = qobject_cast<QComboBox *>(editor))
        box->setCurrentIndex(text == logicalFalse ? 1 : 0);
    else if (auto *date = qobject_cast<QDateEdit *>(editor)) {
        // A text that is not a date in the stored format, such as a blank one, opens the editor at
        // today.
        const QDate d = QDate::fromString(text, dateFormat);
        date->setDate(d.isValid() ? d : QDate::currentDate());
    } else if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(text);
}

// Mirrors setEditorData: the class of the widget, not the input type, decides how the value is
// read.
void SheetDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor))
        model->setData(index, box->currentText(), Qt::EditRole);
    else if (auto *date = qobject_cast<QDateEdit *>(editor))
        model->setData(index, date->date().toString(dateFormat), Qt::EditRole);
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        model->setData(index, line->text(), Qt::EditRole);
}

} // namespace shopdesk
