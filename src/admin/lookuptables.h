#pragma once
// The small lookup lists other screens offer in their combo boxes (units,
// suppliers, positions, brands, ...): one table each with an autonumber, a
// name column and a note column. Rows are added and renamed; none is deleted.
#include "db/rowwrites.h"
#include "db/tablenames.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace shopdesk {

class DbConnection;

struct LookupColumn {
    QString header;
    int width = 40;
};

// One page of the lookup window: its table and the names of its controls.
struct LookupPage {
    int tabControl = 1; // 1: the upper tabs, 2: the lower ones
    QString tabText;
    QString table;
    QString nameColumn;
    QString noteColumn;
    QString listName;
    QList<LookupColumn> columns; // ID, name, note (suppliers: ID, name, 数值, 备注)
    QString nameField;
    QString noteField;
    QString button;
};

// Every page, upper tabs first, in tab order.
const QList<LookupPage> &lookupPages();
const LookupPage *findLookupPage(const QString &table);

// The tables of the two pages whose rows carry a number (数值).
inline const QString &categoryTable = Table::categories;
inline const QString &supplierTable = Table::suppliers;

// The columns a page's list shows, in order.
QStringList listedLookupColumns(const LookupPage &page);

// The longest text a column takes; -1 for a column without a limit.
int lookupTextLimit(const QString &table, const QString &column);

// "单位名称不能为空！" and the like: the table's name + "名称不能为空！".
QString emptyNameMessage(const LookupPage &page);

// The name and note of a row (a page without notes ignores the note).
struct LookupText {
    QString name;
    QString note;
};

// Adds / changes a row of a generic page in one write transaction. A change
// writes over the row only while it still holds what `shown` (the list's
// row) holds: Changed when it was changed or deleted meanwhile.
bool addLookupRow(DbConnection &db, const LookupPage &page, const QString &name, const QString &note);
EditSave changeLookupRow(DbConnection &db, const LookupPage &page, qint64 id, const LookupText &shown,
                         const LookupText &row);

// The 数值 of the table's last row (ID order) plus one, as a whole number;
// 1 for an empty table (or a last value that is no number).
qint64 nextLookupNumber(DbConnection &db, const QString &table, bool *ok = nullptr);
// A new supplier gets the next number, drawn in the same write transaction
// as the insert so that two workstations do not draw the same one.
bool addSupplier(DbConnection &db, const QString &name, const QString &note, qint64 *number = nullptr);
// Renames a supplier and sets its note, over what the list showed as
// changeLookupRow does; its number stays.
EditSave changeSupplier(DbConnection &db, qint64 id, const LookupText &shown, const LookupText &row);

} // namespace shopdesk
