#pragma once
// Report lists of the inventory windows: a RecordTableModel in a flat
// QTreeView with the columns' widths.
#include <QLabel>

class QAbstractItemView;
class QComboBox;
class QHeaderView;
class QTreeView;
class QTableView;

namespace shopdesk {

class DbConnection;
class RecordTableModel;
struct Statement;

// Both keep their date and time columns wide enough for a whole date.
QTreeView *makeReportList(const QString &objectName, RecordTableModel *model, QWidget *parent);
QTableView *makeGrid(const QString &objectName, RecordTableModel *model, QWidget *parent);

// Columns whose header names a date or time ("日期", "时间") become at
// least as wide as the longest date ("2026年12月31日") in the view's font;
// keepDatesWhole does it again whenever the model is filled again.
// Makes the row the view's current and only selected row and scrolls to it;
// false for a row out of range.
bool selectListRow(QAbstractItemView *view, int row);
// The same for the first row whose text in that column is the given text;
// false when no row has it.
bool selectListRowWhere(QAbstractItemView *view, const RecordTableModel &model, int column, const QString &text);

// selectListRowWhere, and for a row the list lacks (a record just stored or
// changed that the listed filter leaves out) the rows the statement reads are
// added at the end first, until the list is filled again. False when neither
// has it (a deleted record).
bool selectOrAppendRow(QAbstractItemView *view, RecordTableModel &model, DbConnection &db, const Statement &record,
                       int column, const QString &text);

void widenDateColumns(QAbstractItemView *view, QHeaderView *header);
void keepDatesWhole(QAbstractItemView *view, QHeaderView *header);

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
