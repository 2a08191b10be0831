#pragma once
// Adds rows read by a statement to a list that was filled by another one:
// a record just changed stays in sight although the listed filter no longer
// takes it (an order settled under "open orders", say).
namespace shopdesk {

class DbConnection;
class RecordTableModel;
struct Statement;

// Appends every row the statement reads, in the model's columns. Returns the
// number of rows appended; 0 when none was read or the read failed (the
// model keeps the rows it had).
int appendRowsOf(RecordTableModel &model, DbConnection &db, const Statement &statement);

// Row `row` of the model becomes the first row the statement reads (the
// record as stored now), in place: a record changed by one step keeps its
// place in the list. False, the row untouched, when none was read.
bool rereadRow(RecordTableModel &model, int row, DbConnection &db, const Statement &statement);

// A list read on the report connection (a standby, which may be a moment
// behind) has row `row` read again on the primary, where a step that writes
// decides from it; a list read on the primary is left as it is. False when
// nothing was read again.
bool rereadRowOnPrimary(RecordTableModel &model, int row, DbConnection &primary, const DbConnection &listedOn,
                        const Statement &statement);

} // namespace shopdesk
