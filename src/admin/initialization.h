#pragma once
// Starting afresh: the kinds of data that can be erased, each one table, and
// the emptying of one of them. Accounts, permission names, the goods
// category tree, reminders, order states and version.ini are never erased.
#include <QList>
#include <QString>
#include <QStringList>

namespace shopdesk {

class DbConnection;

struct InitializationTick {
    QString objectName; // the tick box
    QString caption;
    QString table;      // the table it empties
};

// Every kind, in the order a run processes them.
const QList<InitializationTick> &initializationTicks();

// Deletes every row of one of those tables in a write transaction of its
// own; autonumbers keep counting from where they were. A table that is not
// one of the kinds is refused. True when the table is empty afterwards.
bool emptyTable(DbConnection &db, const QString &table);

// The message closing a run: success when nothing failed, else the captions
// of the kinds that failed.
struct InitializationOutcome {
    QString text;
    QString title;
    bool allDone = true;
};
InitializationOutcome initializationOutcome(const QStringList &failedCaptions);

} // namespace shopdesk
