/*
 * Opens a read transaction and runs the dialect's snapshot statements inside it. The destructor
 * rolls back, then runs the dialect's closing statements, but only after a complete start.
 */
#include "db/readsnapshot.h"

#include "db/dbconnection.h"

namespace shopdesk {

ReadSnapshot::ReadSnapshot(DbConnection &db) : db_(db)
{
    // A transaction already running has seen the database at its own moment.
    if (db.inTransaction()) {
        db.setError(QStringLiteral("a snapshot cannot begin inside a transaction"));
        return;
    }
    if (!db.begin(Tx::Read))
        return;
    for (const QString &sql : db.dialect().snapshotStatements()) {
        if (!db.execute(sql)) {
            // Kept across the rollback, so the caller reads why the statement failed.
            const QString why = db.errorText();
            db.rollback();
            db.setError(why);
            return;
        }
    }
    started_ = true;
}

ReadSnapshot::~ReadSnapshot()
{
    if (!started_)
        return;
    db_.rollback();
    for (const QString &sql : db_.dialect().afterSnapshotStatements())
        db_.execute(sql);
}

} // namespace shopdesk
