#pragma once
// The item model of the general printing grid over its own SheetTable:
// texts, fonts, colours and alignment through the usual roles, the lines
// and input type through roles of its own.
#include "genprint/sheettable.h"

#include <QAbstractTableModel>
#include <QFont>

#include <functional>

namespace shopdesk {

class SheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role { InputTypeRole = Qt::UserRole + 1 };

    explicit SheetModel(QObject *parent = nullptr);

    const SheetTable &table() const { return table_; }
    // Replaces the whole table (loading, 初始化).
    void setTable(const SheetTable &table);
    // Changes texts or formats in place; the views repaint.
    void changeCells(const std::function<void(SheetTable &)> &change);
    // Changes rows, columns or merges; the views take the new shape.
    void changeShape(const std::function<void(SheetTable &)> &change);

    // The font a cell is shown with: its own name and size, or the grid's.
    static QFont cellFont(const SheetCell &cell, const QFont &gridFont);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // Rows, columns, merges or sizes changed: the view lays itself out again.
    void shapeChanged();

private:
    SheetTable table_;
};

// "A", "B", … "Z", "AA", … as column headings.
QString columnLetters(int column);

} // namespace shopdesk
