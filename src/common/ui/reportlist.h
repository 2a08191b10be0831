#pragma once
// Report lists and grids: a list model in a flat QTreeView or a QTableView
// with the columns' widths.
#include <QLabel>
#include <QList>

class QAbstractItemModel;
class QAbstractItemView;
class QComboBox;
class QHeaderView;
class QTreeView;
class QTableView;

namespace shopdesk {

// Both keep their date and time columns wide enough for a whole date.
QTreeView *makeReportList(const QString &objectName, QAbstractItemModel *model, const QList<int> &widths,
                          QWidget *parent);
QTableView *makeGrid(const QString &objectName, QAbstractItemModel *model, const QList<int> &widths, QWidget *parent);

// Columns whose header names a date or time ("日期", "时间") become at
// least as wide as the longest date ("2026年12月31日") in the view's font;
// keepDatesWhole does it again whenever the model is filled again.
// Makes the row the view's current and only selected row and scrolls to it;
// false for a row out of range.
bool selectListRow(QAbstractItemView *view, int row);
void widenDateColumns(QAbstractItemView *view, QHeaderView *header);
void keepDatesWhole(QAbstractItemView *view, QHeaderView *header);

// A note ("标签_空列表") at the top of the view's empty area while its model
// has no rows, so the clerk knows the list is empty rather than not yet
// read; a list that could not be read (readFailed) has its own message.
void sayWhenEmpty(QAbstractItemView *view, const QString &text);

// A transparent label laid over a combo box: a click on it opens a chooser
// instead of the combo's own list.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(const QString &objectName, QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// The category combo with its ClickLabel ("透明标签1") on top, in a cell of
// its own: a click opens the category window. The cell goes into the layout.
QWidget *categoryPickerCell(QComboBox *combo, QWidget *parent, ClickLabel **overlay);

} // namespace shopdesk
