/*
 * Keeps the order lines as text in lines_ and serves them to a table view. A cell edited in the
 * view arrives in setData, which passes it to setQuantity or setPrice; these check the text, work
 * out the new total and only then write. Merging goods recalculates the total too, while setLines,
 * insertAtTop and setCell take the texts as given. Every change to the lines ends in linesChanged,
 * sent after the view has had its own model signal, so a listener that calls total() finds the new
 * state.
 */
#include "sales/salesorderlines.h"

#include "common/money.h"

#include <iterator>

namespace shopdesk {

namespace {
// In the order of SalesEntryColumn, since headerData indexes this array by section; a new column
// needs its place in both and in cell().
const char16_t *const headers[] = {u"货物单据", u"名称", u"规格", u"单位", u"数量", u"单价", u"合计", u"ID"};

QString cell(const SalesLine &l, int column)
{
    switch (column) {
    case EntryGoods: return l.goodsNumber;
    case EntryName: return l.name;
    case EntryModel: return l.model;
    case EntryUnit: return l.unit;
    case EntryQuantity: return l.quantity;
    case EntryPrice: return l.price;
    case EntryTotal: return l.total;
    // An id of 0 marks a line not stored yet and shows as an empty cell, not as "0".
    case EntryLineId: return l.id ? QString::number(l.id) : QString();
    }
    return {};
}

bool validQuantity(const QString &text)
{
    const std::optional<Quantity> q = Quantity::parse(text);
    return q && *q > Quantity(0);
}

bool validPrice(const QString &text)
{
    const std::optional<Money> p = Money::parse(text);
    return p && !p->isNegative();
}
} // namespace

SalesOrderLinesModel::SalesOrderLinesModel(QObject *parent) : QAbstractTableModel(parent) {}

QList<int> SalesOrderLinesModel::columnWidths() { return {95, 120, 80, 50, 50, 50, 80, 0}; }

void SalesOrderLinesModel::setShowsLineIds(bool shows)
{
    // A full reset, because the number of columns changes between 7 and 8. The lines stay the
    // same, so linesChanged is not sent.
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

// The first row with equal number and name takes the quantity. The name counts as well because
// custom goods share the number "*". For example, a row of 2 at 12.7 that gets 1 more becomes 3
// with total 38.1, whatever price the added line carries.
int SalesOrderLinesModel::addOrMerge(const SalesLine &line)
{
    for (int row = 0; row < lines_.size(); ++row) {
        SalesLine &l = lines_[row];
        if (l.goodsNumber != line.goodsNumber || l.name != line.name)
            continue;
        // Added as scaled integers, so no floating-point rounding enters the sum.
        const Quantity sum = Quantity::fromScaled(Quantity::read(l.quantity).scaled()
                                                  + Quantity::read(line.quantity).scaled());
        l.quantity = sum.text();
        l.total = salesLineTotal(Money::read(l.price).text(), l.quantity);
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
    // Clamped, not refused: with 3 lines, -1 inserts at the top and 9 appends at row 3.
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
    // In the order of the columns up to EntryTotal. EntryLineId (7) lies past the end, so the
    // bounds check below keeps the stored ID from being overwritten. The total is not recalculated
    // here; a caller that sets quantity or price this way also has to set the total.
    QString *fields[] = {&l.goodsNumber, &l.name, &l.model, &l.unit, &l.quantity, &l.price, &l.total};
    if (column < 0 || column >= int(std::size(fields)))
        return;
    *fields[column] = text;
    rowChanged(row);
}

bool SalesOrderLinesModel::setQuantity(int row, const QString &quantity)
{
    if (row < 0 || row >= lines_.size() || !validQuantity(quantity))
        return false;
    // Worked out before anything is written, so a total out of range leaves the old quantity and
    // total in place.
    const QString total = salesLineTotal(lines_[row].price, quantity.trimmed());
    if (total.isEmpty())
        return false;
    lines_[row].quantity = Quantity::parse(quantity)->text();
    lines_[row].total = total;
    rowChanged(row);
    return true;
}

bool SalesOrderLinesModel::setPrice(int row, const QString &price)
{
    if (row < 0 || row >= lines_.size() || !validPrice(price))
        return false;
    // The total is based on the normalised text that is stored, so price and total of the row
    // agree.
    const QString text = Money::parse(price)->text();
    const QString total = salesLineTotal(text, lines_[row].quantity);
    if (total.isEmpty())
        return false;
    lines_[row].price = text;
    lines_[row].total = total;
    rowChanged(row);
    return true;
}

QString SalesOrderLinesModel::total() const { return salesOrderTotal(lines_); }

void SalesOrderLinesModel::rowChanged(int row)
{
    // columnCount() follows the mode, so the range takes in the ID column when it is shown.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit linesChanged();
}

int SalesOrderLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(lines_.size());
}

int SalesOrderLinesModel::columnCount(const QModelIndex &parent) const
{
    // The ID is the last column, so leaving it out shifts no other column.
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
    // The check against columnCount() also keeps section inside the headers array.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return {};
    return QString::fromUtf16(headers[section]);
}

Qt::ItemFlags SalesOrderLinesModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == EntryQuantity || index.column() == EntryPrice)
        f |= Qt::ItemIsEditable;
    return f;
}

bool SalesOrderLinesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return false;
    const QString text = value.toString();
    // Text left as it was counts as accepted. Closing an editor without a change therefore neither
    // sends signals nor reports a refusal.
    if (cell(lines_.value(index.row()), index.column()) == text)
        return true;
    bool ok = false;
    if (index.column() == EntryQuantity)
        ok = setQuantity(index.row(), text);
    else if (index.column() == EntryPrice)
        ok = setPrice(index.row(), text);
    else
        return false;
    // By now the setter has left the line untouched, so a receiver still finds the old value in
    // the row.
    if (!ok)
        emit entryRefused(index.row(), index.column(), text);
    return ok;
}

} // namespace shopdesk
