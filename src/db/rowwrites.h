#pragma once
// The one-row writes of a record window: an insert that hands back the new
// ID, and the save of an edit window, which writes only over the row the
// window showed. Another window or workstation may have changed, settled
// or deleted the row since it was read; the save then changes nothing
// rather than undo that work. Each is one write transaction.
#include "db/sqlshapes.h"
#include "db/statement.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace shopdesk {

class DbConnection;

bool insertRow(DbConnection &db, const Statement &insert, qint64 *newId = nullptr);

// How a window read a stored text, where two texts can stand for one value
// ("12.50" and "12.5" are one amount): both the stored text and the shown
// one are read so before they are compared.
using TextReading = QString (*)(const QString &text);
// An amount as Money::read() reads it (blank is 0).
QString amountReading(const QString &text);
// An amount that may be left blank (a price not given): blank stays blank.
QString optionalAmountReading(const QString &text);

// One column of the row as the edit window showed it: the value, a text
// or the bytes of a binary column (no bytes and empty ones alike), and how
// the window read it (nullptr: exactly as stored).
struct ShownValue {
    QString column;
    QVariant value;
    TextReading reading = nullptr;
};
using ShownValues = QList<ShownValue>;

// The row as shown, from the values an update would write of it: each
// column compared exactly, but those named in `readings` as read there.
ShownValues shownValues(const ColumnValues &values, const QList<std::pair<QString, TextReading>> &readings = {});

enum class EditSave {
    Saved,   // (the check: the row is as shown and may be written over)
    Changed, // the row is gone, or holds other values than the window showed
    Closed,  // the row is in a state no edit may change (a settled order)
    Failed,  // a statement failed (db.errorText())
};

// Inside the caller's write transaction: reads the shown columns of row id
// of the table, locking the row until the transaction ends, and compares
// them with what the window showed. Closed when a column of `closedWhen`
// holds its value (a state is checked before the values).
EditSave checkShownRow(DbConnection &db, const QString &table, qint64 id, const ShownValues &shown,
                       const ShownValues &closedWhen = {});
// The save of an edit window in one write transaction (joining the
// caller's): checkShownRow(), then the values written to that row, which
// must change exactly one row. Nothing is written unless it is Saved.
EditSave updateShownRow(DbConnection &db, const QString &table, qint64 id, const ShownValues &shown,
                        const ColumnValues &values, const ShownValues &closedWhen = {});

} // namespace shopdesk
