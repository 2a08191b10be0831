#include "db/recordtablemodel.h"

#include "db/dbconnection.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"

namespace shopdesk {

RecordTableModel::RecordTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void RecordTableModel::setColumns(const QList<ListColumn> &columns)
{
    beginResetModel();
    columns_ = columns;
    rows_.clear();
    endResetModel();
}

void RecordTableModel::clear()
{
    beginResetModel();
    rows_.clear();
    clearReadFailure();
    endResetModel();
}

void RecordTableModel::appendRow(const QStringList &cells)
{
    const int r = int(rows_.size());
    beginInsertRows({}, r, r);
    rows_.push_back(cells);
    endInsertRows();
}

void RecordTableModel::setRows(std::vector<QStringList> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    clearReadFailure();
    endResetModel();
}

void RecordTableModel::removeRowAt(int row)
{
    if (row < 0 || row >= int(rows_.size()))
        return;
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void RecordTableModel::setReadFailure(const QString &text)
{
    beginResetModel();
    rows_.clear();
    readFailed_ = true;
    readError_ = text;
    endResetModel();
}

void RecordTableModel::clearReadFailure()
{
    readFailed_ = false;
    readError_.clear();
}

bool RecordTableModel::fill(RecordSet &records, bool closeAfter)
{
    beginResetModel();
    rows_.clear();
    clearReadFailure();
    if (records.failed()) {
        readFailed_ = true;
        readError_ = records.errorText();
    }
    const int n = int(columns_.size());
    QList<int> sourceIndex;
    for (const ListColumn &c : columns_)
        sourceIndex << (c.source.isEmpty() ? -1 : records.columnIndex(c.source));
    if (records.moveFirst()) {
        while (!records.atEnd()) {
            QStringList cells;
            cells.reserve(n);
            for (int i = 0; i < n; ++i) {
                QString text = sourceIndex[i] < 0 ? QString() : records.readText(sourceIndex[i]);
                if (const CodeMap *names = columns_[i].names) {
                    const auto it = names->constFind(text);
                    if (it != names->constEnd())
                        text = *it;
                }
                cells.append(std::move(text));
            }
            rows_.push_back(std::move(cells));
            records.moveNext();
        }
    }
    if (records.failed()) {
        // A short list would pass for the whole table.
        rows_.clear();
        readFailed_ = true;
        readError_ = records.errorText();
    }
    if (closeAfter)
        records.close();
    endResetModel();
    return !readFailed_;
}

QString RecordTableModel::text(int row, int column) const
{
    if (row < 0 || row >= int(rows_.size()) || column < 0 || column >= rows_[row].size())
        return QString();
    return rows_[row][column];
}

void RecordTableModel::setText(int row, int column, const QString &text)
{
    if (row < 0 || row >= int(rows_.size()) || column < 0 || column >= columns_.size())
        return;
    QStringList &cells = rows_[row];
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
    emit dataChanged(index(row, column), index(row, column));
}

int RecordTableModel::columnOf(const QString &header) const
{
    for (int i = 0; i < columns_.size(); ++i) {
        if (columns_[i].header == header)
            return i;
    }
    return -1;
}

int RecordTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int RecordTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant RecordTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole)
        return text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(columns_[index.column()].alignment);
    return {};
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return columns_[section].header;
    return {};
}

CodeMap loadCodeMap(DbConnection &db, const QString &table, const QString &codeColumn, const QString &nameColumn)
{
    CodeMap map;
    RecordSet rs(db);
    if (!rs.openQuery(Sql::selectAll(table, {codeColumn, nameColumn})))
        return map;
    while (!rs.atEnd()) {
        map.insert(rs.readText(0), rs.readText(1));
        rs.moveNext();
    }
    return map;
}

QString codeForName(DbConnection &db, const QString &table, const QString &name)
{
    RecordSet rs(db);
    if (!rs.openQuery(Sql::exactMatch(table, QStringLiteral("姓名"), name, {QStringLiteral("编号")})) || rs.atEnd())
        return QString();
    return rs.readText(0);
}

} // namespace shopdesk
