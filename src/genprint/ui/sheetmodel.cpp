#include "genprint/ui/sheetmodel.h"

#include <QBrush>
#include <QGuiApplication>

namespace shopdesk {

SheetModel::SheetModel(QObject *parent) : QAbstractTableModel(parent) {}

void SheetModel::setTable(const SheetTable &table)
{
    beginResetModel();
    table_ = table;
    endResetModel();
    emit shapeChanged();
}

// The function must leave the row and column counts alone, since views are told only that contents
// changed. The whole table is reported because the model does not know which cells were touched.
void SheetModel::changeCells(const std::function<void(SheetTable &)> &change)
{
    change(table_);
    emit dataChanged(index(0, 0), index(table_.rowCount() - 1, table_.columnCount() - 1));
}

// The change runs between the two reset calls so that no view keeps indexes into the old shape.
// shapeChanged comes after the reset, when listeners can already read the new table.
void SheetModel::changeShape(const std::function<void(SheetTable &)> &change)
{
    beginResetModel();
    change(table_);
    endResetModel();
    emit shapeChanged();
}

QFont SheetModel::cellFont(const SheetCell &cell, const QFont &gridFont)
{
    QFont font = gridFont;
    if (!cell.fontName.isEmpty())
        font.setFamily(cell.fontName);
    // Sizes are in quarter points, so 42 gives 10.5 points; 0 keeps the size of the grid font.
    if (cell.fontSize > 0)
        font.setPointSizeF(cell.fontSize / 4.0);
    font.setBold(cell.bold);
    font.setItalic(cell.italic);
    font.setUnderline(cell.underline);
    font.setStrikeOut(cell.strikeOut);
    return font;
}

int SheetModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : table_.rowCount(); }

int SheetModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : table_.columnCount(); }

QVariant SheetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !table_.contains(index.row(), index.column()))
        return {};
    const SheetCell &cell = table_.cell(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return cell.text;
    case Qt::FontRole:
        // A cell with no font settings of its own returns nothing, which lets the view use its own
        // font.
        if (cell.fontName.isEmpty() && cell.fontSize == 0 && !cell.bold && !cell.italic && !cell.underline
            && !cell.strikeOut)
            return {};
        return cellFont(cell, QGuiApplication::font());
    case Qt::ForegroundRole: return cell.textColour.isValid() ? QVariant(QBrush(cell.textColour)) : QVariant();
    case Qt::BackgroundRole: return cell.background.isValid() ? QVariant(QBrush(cell.background)) : QVariant();
    case Qt::TextAlignmentRole: return cell.alignment;
    case InputTypeRole: return int(cell.type);
    default: return {};
    }
}

bool SheetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !table_.contains(index.row(), index.column()))
        return false;
    // Control characters would only garble the print and the copied text.
    QString text = value.toString();
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    table_.setText(index.row(), index.column(), text);
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags SheetModel::flags(const QModelIndex &index) const
{
    // The invalid index is the sheet itself, no cell to edit.
    if (!index.isValid())
        return Qt::NoItemFlags;
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return orientation == Qt::Horizontal ? QVariant(columnLetters(section)) : QVariant(section + 1);
}

// Bijective base 26, with no digit for zero, hence the n - 1 in both steps. Column 27 starts with
// n = 28: 27 % 26 = 1 gives B, then n = 27 / 26 = 1 gives A, so the result is "AB".
QString columnLetters(int column)
{
    QString out;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        out.prepend(QChar(u'A' + (n - 1) % 26));
    return out;
}

} // namespace shopdesk
