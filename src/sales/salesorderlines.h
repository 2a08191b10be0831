#pragma once
// The lines of the order being entered (超级列表框_显示 of the entry
// window): goods document, name, model, unit, quantity, price and total,
// and in edit mode the hidden ID of each stored line. Quantity and price
// can be changed in place; the total of a line follows them exactly.
#include "sales/salesorder.h"

#include <QAbstractTableModel>
#include <QList>

namespace shopdesk {

enum SalesEntryColumn {
    EntryGoods = 0,
    EntryName,
    EntryModel,
    EntryUnit,
    EntryQuantity,
    EntryPrice,
    EntryTotal,
    EntryLineId, // edit mode only
};

class SalesOrderLinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SalesOrderLinesModel(QObject *parent = nullptr);

    // Edit mode adds the column of the stored lines' IDs.
    void setShowsLineIds(bool shows);
    bool showsLineIds() const { return showsIds_; }

    void setLines(const QList<SalesLine> &lines);
    const QList<SalesLine> &lines() const { return lines_; }
    const SalesLine &line(int row) const { return lines_.at(row); }
    bool isEmpty() const { return lines_.isEmpty(); }

    // A new line goes on top of the list.
    void insertAtTop(const SalesLine &line);
    // The same goods (equal document number and name) add to that line's
    // quantity, its price staying; other goods become a new top line.
    // The row of the line changed or added; -1 (nothing changed) when the
    // merged total is out of range.
    int addOrMerge(const SalesLine &line);
    void removeLine(int row);
    // Raw access for the item picker, which fills a line cell by cell: an
    // empty line before that row, and one cell's text as given.
    void insertEmptyLine(int row);
    void setCell(int row, int column, const QString &text);
    // New quantity or price as typed (the price kept as typed); false
    // (nothing changed) when it is not a number greater than 0 (a price may
    // be 0, typedLinePrice) or the total is out of range.
    bool setQuantity(int row, const QString &quantity);
    bool setPrice(int row, const QString &price);
    // The exact sum of the lines' totals (0 for no line).
    Money total() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    static QList<int> columnWidths();

signals:
    // Any change of the lines (the window sums the total again).
    void linesChanged();
    // A typed quantity or price was refused.
    void entryRefused(int row, int column, const QString &text);

private:
    void rowChanged(int row);

    QList<SalesLine> lines_;
    bool showsIds_ = false;
};

} // namespace shopdesk
