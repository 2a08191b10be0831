/*
 * Connects the widget helpers to the table model: column widths come from the model's own columns,
 * and a row is found by comparing cell text. A lookup tries the rows already read before it asks
 * for the rest, and a record the list still lacks is appended and then searched for again.
 */
#include "db/ui/listviews.h"

#include "common/ui/reportlist.h"
#include "common/wholelist.h"
#include "db/appendrows.h"
#include "db/recordtablemodel.h"

#include <QTableView>
#include <QTreeView>

namespace shopdesk {

namespace {
QList<int> widthsOf(const RecordTableModel &model)
{
    QList<int> widths;
    for (const ListColumn &c : model.columns())
        widths << c.width;
    return widths;
}
} // namespace

QTreeView *makeReportList(const QString &objectName, RecordTableModel *model, QWidget *parent)
{
    return makeReportList(objectName, model, widthsOf(*model), parent);
}

QTableView *makeGrid(const QString &objectName, RecordTableModel *model, QWidget *parent)
{
    return makeGrid(objectName, model, widthsOf(*model), parent);
}

bool selectListRowWhere(QAbstractItemView *view, const RecordTableModel &model, int column, const QString &text)
{
    for (int r = 0; r < model.rowCount(); ++r) {
        if (model.text(r, column) == text)
            return selectListRow(view, r);
    }
    // Not among the rows read so far: among the rest, if any are to come.
    if (!model.filling())
        return false;
    readWholeList(model);
    // The second pass starts again at row 0 and ends at the filling() test once no more rows are
    // to come.
    return selectListRowWhere(view, model, column, text);
}

bool selectOrAppendRow(QAbstractItemView *view, RecordTableModel &model, DbConnection &db, const Statement &record,
                       int column, const QString &text)
{
    if (selectListRowWhere(view, model, column, text))
        return true;
    // The append has to succeed before the second search runs; a failed one gives false at once.
    return appendRowsOf(model, db, record) && selectListRowWhere(view, model, column, text);
}

} // namespace shopdesk
