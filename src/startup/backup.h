#pragma once
// Backup, restore and compaction of the standalone database file.
#include <QDateTime>
#include <QList>
#include <QString>

namespace shopdesk {

class DatabaseLock;
class DbConnection;

// Year, month, day, minute and second without leading zeros, joined by "-"
// (14:07:09 on 1 May 2012 gives "2012-5-1-7-9"; there is no hour).
QString backupStamp(const QDateTime &moment);

// Writes a consistent copy of the open SQLite database to target (replacing
// an older file of that name). The copy is built beside the target and only
// then renamed, so a failure never leaves half a file under the target name.
bool snapshotDatabase(DbConnection &db, const QString &target);

// True when the file is a sound SQLite database holding every table of ours
// with at least its columns, and nothing (trigger, view, table, index) that
// the program does not create.
bool isUsableBackup(const QString &file);

struct BackupFile {
    QString path;
    QDateTime modified;
    qint64 bytes = 0;
};
// The *.bak files of the folder, newest first.
QList<BackupFile> listBackups(const QString &folder);
// "1.2 MB", "830 KB": a size as the restore list shows it.
QString backupSizeText(qint64 bytes);

enum class RestoreResult {
    Restored,
    NotOurDatabase, // damaged, not SQLite, or not exactly our schema
    InUse,          // another instance works on the database
    Failed,
};

// Replaces the open database file by the chosen backup. The lock (shared by
// every instance on the file) must be had alone; the backup is checked, the
// current database is kept as keepCopy, the connection is closed for the
// swap and opened again on the file that is then in place. On any failure
// the current data stay untouched and the connection open.
RestoreResult restoreDatabase(DbConnection &db, DatabaseLock &lock, const QString &chosen, const QString &keepCopy);

// VACUUM of the standalone file; whatever happens is ignored.
void compactDatabase(DbConnection &db);

} // namespace shopdesk
