/*
 * Keeps the lines of an order in memory as a Qt table and holds each line's total in step with its
 * price and quantity. User input arrives in setData(), which hands it to setQuantity() or
 * setPrice(); these check it and work out the new total before they change the line. setCell() is
 * the direct way in and does neither. Changes to the lines end with linesChanged, sent after the
 * view signals, so a listener that asks for total() sees the finished list.
 */
#include "sales/salesorderlines.h"

#include "common/money.h"


namespace shopdesk {

namespace {
// Indexed by column, in the order cell() answers. ID stands last so that columnCount() can hide it
// by returning 7 instead of 8.
const char16_t *const headers[] = {u"货物单据", u"名称", u"规格", u"单位", u"数量", u"单价", u"合计", u"ID"};

QString cell(const SalesLine &l, int column)
{
    switch (column) {
    case EntryGoods: return l.goodsNumber;
    case EntryName: return l.name;
    case EntryModel: return l.model;
    case EntryUnit: return l.unit;
    case EntryQuantity: return l.quantity.text();
    case EntryPrice: return l.price.text();
    case EntryTotal: return l.total.text();
    // A line not stored yet has id 0 and shows an empty cell.
    case EntryLineId: return l.id ? QString::number(l.id) : QString();
    }
    return {};
}

// More than 0, as a line must take some stock.
std::optional<Quantity> typedQuantity(const QString &text)
{
    const std::optional<Quantity> q = Quantity::parse(text);
    if (!q || *q <= Quantity(0))
        return std::nullopt;
    return q;
}
} // namespace

SalesOrderLinesModel::SalesOrderLinesModel(QObject *parent) : QAbstractTableModel(parent) {}

// One width per header, including 0 for the ID column.
QList<int> SalesOrderLinesModel::columnWidths() { return {95, 120, 80, 50, 50, 50, 80, 0}; }

void SalesOrderLinesModel::setShowsLineIds(bool shows)
{
    // The number of columns changes with the flag, so views have to reread the whole table.
    beginResetModel();
    showsIds_ = shows;
    endResetModel();
}

void SalesOrderLinesModel::setLines(const QList<SalesLine> &lines)
{
    beginResetModel();
    lines_ = lines;
    endResetModel();
    emit linesChanged();
}

void SalesOrderLinesModel::insertAtTop(const SalesLine &line)
{
    beginInsertRows({}, 0, 0);
    lines_.prepend(line);
    endInsertRows();
    emit linesChanged();
}

// Goods number and name decide a match; model, unit and price do not. The existing line keeps its
// price: 2 pieces at 12.7 plus 3 more become 5 with a total of 63.5, whatever price the added line
// carried. Returns the row that holds the goods, or -1 when the new total cannot be formed.
int SalesOrderLinesModel::addOrMerge(const SalesLine &line)
{
    for (int row = 0; row < lines_.size(); ++row) {
        SalesLine &l = lines_[row];
        if (l.goodsNumber != line.goodsNumber || l.name != line.name)
            continue;
        const Quantity sum = Quantity::fromScaled(l.quantity.scaled() + line.quantity.scaled());
        // Worked out before anything is assigned, so a -1 leaves the existing line as it was.
        const std::optional<Money> total = lineTotal(l.price, sum);
        if (!total)
            return -1;
        l.quantity = sum;
        l.total = *total;
        rowChanged(row);
        return row;
    }
    insertAtTop(line);
    return 0;
}

void SalesOrderLinesModel::removeLine(int row)
{
    if (row < 0 || row >= lines_.size())
        return;
    beginRemoveRows({}, row, row);
    lines_.removeAt(row);
    endRemoveRows();
    emit linesChanged();
}

void SalesOrderLinesModel::insertEmptyLine(int row)
{
    // Out-of-range rows are clamped: with 3 lines, 9 appends at row 3 and -1 inserts at the top.
    row = qBound(0, row, int(lines_.size()));
    beginInsertRows({}, row, row);
    lines_.insert(row, SalesLine());
    endInsertRows();
    emit linesChanged();
}

void SalesOrderLinesModel::setCell(int row, int column, const QString &text)
{
    if (row < 0 || row >= lines_.size())
        return;
    SalesLine &l = lines_[row];
    // Writes only the named field, so a new price or quantity leaves the total alone until the
    // caller sets it. The ID and unknown columns return without a signal.
    switch (column) {
    case EntryGoods: l.goodsNumber = text; break;
    case EntryName: l.name = text; break;
    case EntryModel: l.model = text; break;
    case EntryUnit: l.unit = text; break;
    case EntryQuantity: l.quantity = Quantity::read(text); break;
    case EntryPrice: l.price = MoneyText::read(text); break;
    case EntryTotal: l.total = MoneyText::read(text); break;
    default: return;
    }
    rowChanged(row);
}

bool SalesOrderLinesModel::setQuantity(int row, const QString &quantity)
{
    const std::optional<Quantity> typed = typedQuantity(quantity);
    if (row < 0 || row >= lines_.size() || !typed)
        return false;
    // Both values are known before either is stored, so a refusal never leaves a quantity beside a
    // total that does not belong to it.
    const std::optional<Money> total = lineTotal(lines_[row].price, *typed);
    if (!total)
        return false;
    lines_[row].quantity = *typed;
    lines_[row].total = *total;
    rowChanged(row);
    return true;
}

bool SalesOrderLinesModel::setPrice(int row, const QString &price)
{
    const std::optional<MoneyText> typed = typedLinePrice(price);
    if (row < 0 || row >= lines_.size() || !typed)
        return false;
    // Mirrors setQuantity(): the new price is multiplied by the quantity already in the line.
    const std::optional<Money> total = lineTotal(*typed, lines_[row].quantity);
    if (!total)
        return false;
    lines_[row].price = *typed;
    lines_[row].total = *total;
    rowChanged(row);
    return true;
}

Money SalesOrderLinesModel::total() const { return salesOrderTotal(lines_); }

void SalesOrderLinesModel::rowChanged(int row)
{
    // The whole row is announced, since a new quantity or price changes the total cell too.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit linesChanged();
}

int SalesOrderLinesModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat, so an existing cell has no child rows.
    return parent.isValid() ? 0 : int(lines_.size());
}

int SalesOrderLinesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : (showsIds_ ? 8 : 7);
}

QVariant SalesOrderLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= lines_.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return cell(lines_.at(index.row()), index.column());
    if (role == Qt::TextAlignmentRole && index.column() >= EntryQuantity && index.column() <= EntryTotal)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant SalesOrderLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Bounding by columnCount() also keeps the section inside the headers array.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return {};
    return QString::fromUtf16(headers[section]);
}

Qt::ItemFlags SalesOrderLinesModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // The total is not editable because it follows from these two.
    if (index.column() == EntryQuantity || index.column() == EntryPrice)
        f |= Qt::ItemIsEditable;
    return f;
}

bool SalesOrderLinesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return false;
    const QString text = value.toString();
    // Leaving an editor without a change counts as accepted. Otherwise closing it on a line whose
    // quantity is still empty would raise entryRefused.
    if (cell(lines_.value(index.row()), index.column()) == text)
        return true;
    bool ok = false;
    if (index.column() == EntryQuantity)
        ok = setQuantity(index.row(), text);
    else if (index.column() == EntryPrice)
        ok = setPrice(index.row(), text);
    else
        return false;
    // Sent only for a refused quantity or price; other columns have already returned false without
    // a signal.
    if (!ok)
        emit entryRefused(index.row(), index.column(), text);
    return ok;
}

} // namespace shopdesk
