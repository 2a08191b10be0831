/*
 * Supplies the two column layouts and an adapter that presents a QStandardItemModel as lines of
 * text cells. Cells are read from and written to the model's items directly, while the total goes
 * out through a callback. targetTotal uses just the abstract interface, so it works for any
 * target.
 */
#include "sales/pickertarget.h"

#include <QStandardItemModel>

namespace shopdesk {

PickerTargetLayout PickerTargetLayout::salesLines()
{
    PickerTargetLayout l;
    l.columnCount = 7;
    l.numberColumn = 0;
    l.nameColumn = 1;
    l.modelColumn = 2;
    l.unitColumn = 3;
    l.quantityColumn = 4;
    l.priceColumn = 5;
    l.totalColumn = 6;
    l.firstKeyColumn = 0;
    l.secondKeyColumn = 1;
    l.mergeWritesPrice = false;
    return l;
}

PickerTargetLayout PickerTargetLayout::materialCosts()
{
    PickerTargetLayout l;
    l.columnCount = 6;
    l.numberColumn = 0;
    l.nameColumn = 1;
    l.modelColumn = 2;
    // Without a unit column, quantity, price and total each sit one place further left than in
    // salesLines.
    l.unitColumn = -1;
    l.quantityColumn = 3;
    l.priceColumn = 4;
    l.totalColumn = 5;
    l.firstKeyColumn = 1;
    l.secondKeyColumn = 2;
    l.mergeWritesPrice = true;
    return l;
}

LineModelTarget::LineModelTarget(QStandardItemModel *lines, const PickerTargetLayout &layout,
                                 std::function<void(const QString &)> onTotal)
    : lines_(lines), layout_(layout), onTotal_(std::move(onTotal))
{
}

int LineModelTarget::lineCount() const { return lines_->rowCount(); }

QString LineModelTarget::cell(int line, int column) const
{
    // A position that has no item yet reads as empty text.
    const QStandardItem *item = lines_->item(line, column);
    return item ? item->text() : QString();
}

void LineModelTarget::setCell(int line, int column, const QString &text)
{
    QStandardItem *item = lines_->item(line, column);
    if (!item) {
        item = new QStandardItem;
        // The model owns the item from here on.
        lines_->setItem(line, column, item);
    }
    item->setText(text);
    if (column == layout_.quantityColumn || column == layout_.priceColumn || column == layout_.totalColumn)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void LineModelTarget::insertEmptyLine(int line)
{
    QList<QStandardItem *> cells;
    // A model wider than the layout still gets an item in every column of the new row.
    const int n = qMax(layout_.columnCount, lines_->columnCount());
    for (int c = 0; c < n; ++c)
        cells << new QStandardItem;
    lines_->insertRow(line, cells);
}

void LineModelTarget::showTotal(const QString &total)
{
    // The callback is optional, and calling an empty std::function would throw.
    if (onTotal_)
        onTotal_(total);
}

Money targetTotal(const PickerTarget &target)
{
    Money sum;
    const int column = target.layout().totalColumn;
    for (int line = 0; line < target.lineCount(); ++line)
        sum += Money::read(target.cell(line, column));
    return sum;
}

} // namespace shopdesk
