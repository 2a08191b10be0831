/*
 * Reads records into a scratch model first and then copies their text into the caller's list, so a
 * failed read leaves that list untouched. The scratch model takes over the list's columns, which
 * makes column c mean the same in both.
 */
#include "db/appendrows.h"

#include "db/recordset.h"
#include "db/recordtablemodel.h"
#include "db/statement.h"

namespace shopdesk {

namespace {
// The rows the statement reads, in the model's columns (none when the read fails).
bool readInto(RecordTableModel &read, const RecordTableModel &model, DbConnection &db, const Statement &statement)
{
    read.setColumns(model.columns());
    RecordSet rs(db);
    return rs.openQuery(statement) && read.fill(rs);
}
} // namespace

int appendRowsOf(RecordTableModel &model, DbConnection &db, const Statement &statement)
{
    RecordTableModel read;
    if (!readInto(read, model, db, statement))
        return 0;
    for (int r = 0; r < read.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < read.columnCount(); ++c)
            cells << read.text(r, c);
        model.appendRow(cells);
    }
    return read.rowCount();
}

bool rereadRow(RecordTableModel &model, int row, DbConnection &db, const Statement &statement)
{
    RecordTableModel read;
    // The row number is tested before the database is asked, so a row of -1 costs no query.
    if (row < 0 || row >= model.rowCount() || !readInto(read, model, db, statement) || read.rowCount() == 0)
        return false;
    for (int c = 0; c < read.columnCount(); ++c)
        model.setText(row, c, read.text(0, c));
    return true;
}

bool rereadRowOnPrimary(RecordTableModel &model, int row, DbConnection &primary, const DbConnection &listedOn,
                        const Statement &statement)
{
    // The two connection objects are compared by address, not by what they are connected to.
    return &listedOn != &primary && rereadRow(model, row, primary, statement);
}

} // namespace shopdesk
