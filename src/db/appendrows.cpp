/*
 * Reads into a scratch model first and copies the rows over only once the read has succeeded, so a
 * failure midway leaves the caller's list untouched.
 */
#include "db/appendrows.h"

#include "db/recordset.h"
#include "db/recordtablemodel.h"
#include "db/statement.h"

namespace shopdesk {

int appendRowsOf(RecordTableModel &model, DbConnection &db, const Statement &statement)
{
    RecordTableModel read;
    // Equal columns make cell c mean the same in both models.
    read.setColumns(model.columns());
    RecordSet rs(db);
    if (!rs.openQuery(statement) || !read.fill(rs))
        return 0;
    for (int r = 0; r < read.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < read.columnCount(); ++c)
            cells << read.text(r, c);
        model.appendRow(cells);
    }
    return read.rowCount();
}

} // namespace shopdesk
