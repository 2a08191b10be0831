#pragma once
// Report lists and grids over a RecordTableModel: its columns give the
// widths, its rows are searched for the row to select.
class QAbstractItemView;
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

// selectListRow for the first row whose text in that column is the given text;
// false when no row has it.
bool selectListRowWhere(QAbstractItemView *view, const RecordTableModel &model, int column, const QString &text);

// The same among the rows read so far only.
bool selectAmongRowsRead(QAbstractItemView *view, const RecordTableModel &model, int column, const QString &text);

// The row of a record just stored or changed selected: for one the list
// lacks (the listed filter leaves it out) the rows the statement reads are
// added at the end first, until the list is filled again. From a list still
// filling the row is selected when its slice comes (added when the fill
// ends without it): the rest is not read at once. False when neither has it
// (a deleted record).
bool selectOrAppendRow(QAbstractItemView *view, RecordTableModel &model, DbConnection &db, const Statement &record,
                       int column, const QString &text);

} // namespace shopdesk
