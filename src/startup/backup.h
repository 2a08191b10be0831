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

// folder/name.bak, or name-2.bak, name-3.bak… when that file is already
// there: the stamp has no hour, and a backup never replaces an older one.
QString unusedBackupPath(const QString &folder, const QString &name);

// Writes a consistent copy of the open SQLite database to target (replacing
// an older file of that name). The copy is built beside the target and only
// then renamed, so a failure never leaves half a file under the target name.
bool snapshotDatabase(DbConnection &db, const QString &target);
// The file a snapshot into target is built in.
QString snapshotPartFile(const QString &target);

// True when the file is a database of ours that a shop can use, as the
// restore takes it (startup/backupcheck.h); read where it lies, never
// written. why, when given, gets the reason otherwise.
bool isUsableBackup(const QString &file, QString *why = nullptr);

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
    NotOurDatabase, // damaged, not SQLite, not exactly our schema, or no administrator
    InUse,          // another instance works on the database
    Failed,
};

// Replaces the open database file by the chosen backup. The lock (shared by
// every instance on the file) must be had alone; the backup is checked, the
// current database is kept as keepCopy, the connection is closed for the
// swap and opened again on the file that is then in place. On any failure
// the current data stay untouched and the connection open; why gets the
// reason a backup is refused (NotOurDatabase).
RestoreResult restoreDatabase(DbConnection &db, DatabaseLock &lock, const QString &chosen, const QString &keepCopy,
                              QString *why = nullptr);

// VACUUM of the standalone file; whatever happens is ignored.
void compactDatabase(DbConnection &db);

} // namespace shopdesk
