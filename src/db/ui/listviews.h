#pragma once
// Report lists and grids over a RecordTableModel: its columns give the
// widths, its rows are searched for the row to select.
class QAbstractItemView;
class QComboBox;
class QTableView;
class QTreeView;
class QString;
class QWidget;

namespace shopdesk {

class DbConnection;
class RecordTableModel;
struct Statement;

QTreeView *makeReportList(const QString &objectName, RecordTableModel *model, QWidget *parent);
QTableView *makeGrid(const QString &objectName, RecordTableModel *model, QWidget *parent);

// A combo that lists one column of a list filling in slices: its first rows
// at once, the rest as they come, laid out as rows of one height (thousands
// of names cost no more than a screenful); an editable one completes what
// is typed among the rows read so far instead of reading the rest at once.
void listInCombo(QComboBox *combo, RecordTableModel *list, int column);

// selectListRow for the first row whose text in that column is the given text;
// false when no row has it.
bool selectListRowWhere(QAbstractItemView *view, const RecordTableModel &model, int column, const QString &text);

// The same among the rows read so far only.
bool selectAmongRowsRead(QAbstractItemView *view, const RecordTableModel &model, int column, const QString &text);
// The same, and for a list still filling the row selected when its slice
// comes (given up when the list is filled again or another row is selected
// meanwhile): the rest is not read at once.
void selectWhenRead(QAbstractItemView *view, RecordTableModel &model, int column, const QString &text);

// The row of a record just stored or changed selected: for one the list
// lacks (the listed filter leaves it out) the rows the statement reads are
// added at the end first, until the list is filled again. From a list still
// filling the row is selected when its slice comes (added when the fill
// ends without it): the rest is not read at once. False when neither has it
// (a deleted record).
bool selectOrAppendRow(QAbstractItemView *view, RecordTableModel &model, DbConnection &db, const Statement &record,
                       int column, const QString &text);

} // namespace shopdesk
