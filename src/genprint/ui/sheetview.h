#pragma once
// The grid of the general printing window: a QTableView over a SheetModel
// that shows merged blocks as spans, the table's row heights, column widths
// and grid-line colour, and draws the borders and diagonals over the cells.
// Editing uses a box that fits the cell's input type.
#include "genprint/sheettable.h"

#include <QRect>
#include <QStyledItemDelegate>
#include <QTableView>

namespace shopdesk {

class SheetModel;

class SheetView : public QTableView {
    Q_OBJECT
public:
    explicit SheetView(SheetModel *model, QWidget *parent = nullptr);

    SheetModel *sheetModel() const { return model_; }
    // The selected rectangle (x = column, y = row) with the cursor cell as
    // its top-left corner; the cursor cell alone when nothing is selected.
    QRect selectionRect() const;
    void selectRect(const QRect &cells);
    // Writes the text of a cell being edited into the table.
    void commitOpenEditor();
    // Takes the table's spans, sizes and line colour again.
    void syncShape();

protected:
    void paintEvent(QPaintEvent *event) override;
    // Enter, in a cell being edited or not, moves to the cell below.
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void moveDown();

    SheetModel *model_;
    bool syncing_ = false; // sizes come from the table, not from the user
};

class SheetDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    static QWidget *makeEditor(QWidget *parent, InputType type);
};

} // namespace shopdesk
