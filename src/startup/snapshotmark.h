#pragma once
// Whether the standalone file changed since the newest snapshot: a login or
// exit copies a large shop only when there is something new to keep.
#include "startup/autobackup.h"

#include <QString>

namespace shopdesk {

class DbConnection;

// The state of the open SQLite database as its files on disk tell it; empty
// when it cannot be told (then every snapshot is taken). Equal marks mean
// no transaction committed in between (see the comment in the source).
QString databaseFileMark(DbConnection &db);

// takeAutoBackup, skipped (result.skipped, result.file the snapshot that
// still holds the data) when unlessUnchanged is set and the database is as
// it was when the newest verified snapshot was taken. Either way a snapshot
// taken of a database that did not change during the copy leaves its mark
// in the folder for the next one.
AutoBackupResult takeAutoBackupWhenChanged(DbConnection &db, const QString &folder, const QDateTime &now,
                                           const AutoBackupRules &rules, bool unlessUnchanged,
                                           const std::function<bool(const QString &part)> &startingCopy = {});

} // namespace shopdesk
