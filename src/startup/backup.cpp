#include "startup/backup.h"

#include "common/regularfile.h"
#include "db/databaselock.h"
#include "db/dbconnection.h"
#include "db/schema.h"
#include "startup/backupcheck.h"
#include "startup/sqlitefiles.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QUrl>

namespace shopdesk {

namespace {

bool isOpenSqliteFile(DbConnection &db)
{
    return db.isOpen() && db.dialect().engine() == Engine::Sqlite && !db.filePath().isEmpty();
}

// Adding a Qt connection under a name in use replaces the existing one. The counter is atomic
// because checks can run on the snapshot thread and the main thread at once.
QString checkConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("shopdesk-backup-check-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

QString backupStamp(const QDateTime &moment)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    return QStringLiteral("%1-%2-%3-%4-%5").arg(d.year()).arg(d.month()).arg(d.day()).arg(t.minute()).arg(t.second());
}

QString snapshotPartFile(const QString &target) { return target + QStringLiteral(".part"); }

QString unusedBackupPath(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    QString path = dir.filePath(name + QStringLiteral(".bak"));
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = dir.filePath(QStringLiteral("%1-%2.bak").arg(name).arg(n));
    return path;
}

bool snapshotDatabase(DbConnection &db, const QString &target)
{
    if (!isOpenSqliteFile(db) || target.isEmpty())
        return false;
    const QString part = snapshotPartFile(target);
    removeSqliteFiles(part);
    if (!db.runMaintenance(QStringLiteral("vacuum into ?"), {QDir::toNativeSeparators(part)})) {
        removeSqliteFiles(part);
        return false;
    }
    if (!replaceFile(part, target)) {
        removeSqliteFiles(part);
        return false;
    }
    return true;
}

bool isUsableBackup(const QString &file, QString *why)
{
    const QFileInfo info(file);
    QString problem;
    if (!isRegularFile(file) || !info.isReadable())
        problem = QStringLiteral("文件不存在或无法读取");
    const QString name = checkConnectionName();
    if (problem.isEmpty()) {
        QSqlDatabase check = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // Read where it lies, as it is: immutable writes nothing beside the
        // file (no -wal, no -shm) and reads the file alone, which is what a
        // copy of it takes.
        QUrl uri = QUrl::fromLocalFile(info.absoluteFilePath());
        uri.setQuery(QStringLiteral("immutable=1"));
        check.setDatabaseName(uri.toString(QUrl::FullyEncoded));
        check.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        problem = check.open() ? restoreProblem(check) : QStringLiteral("不是数据库文件，或文件已损坏");
        check.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (why)
        *why = problem;
    return problem.isEmpty();
}

namespace {

RestoreResult restoreAlone(DbConnection &db, const QString &chosen, const QString &keepCopy, QString *why)
{
    // Checked where it lies first: a file that is not ours is never copied.
    if (!isUsableBackup(chosen, why))
        return RestoreResult::NotOurDatabase;
    const QString current = db.filePath();
    // Then a private copy in the data folder, checked again: what is checked
    // is exactly what goes in, and the final rename stays on one file system.
    const QString incoming = current + QStringLiteral(".restore");
    removeSqliteFiles(incoming);
    if (!QFile::copy(chosen, incoming)) {
        removeSqliteFiles(incoming);
        return RestoreResult::Failed;
    }
    QFile::setPermissions(incoming, QFile::permissions(incoming) | QFileDevice::WriteOwner);
    if (!isUsableBackup(incoming, why)) {
        removeSqliteFiles(incoming);
        return RestoreResult::NotOurDatabase;
    }
    if (!snapshotDatabase(db, keepCopy)) {
        removeSqliteFiles(incoming);
        return RestoreResult::Failed;
    }

    db.close();
    // A journal left beside the file would be replayed into the restored one.
    bool swapped = true;
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFile::exists(current + suffix) && !QFile::remove(current + suffix))
            swapped = false;
    }
    swapped = swapped && replaceFile(incoming, current);
    removeSqliteFiles(incoming);
    const bool reopened = db.openSqlite(current);
    // A backup of an older version gets the indexes it lacks at once (its
    // search index follows at the next login, as for any older database).
    if (swapped && reopened)
        addMissingIndexes(db);
    return swapped && reopened ? RestoreResult::Restored : RestoreResult::Failed;
}

} // namespace

RestoreResult restoreDatabase(DbConnection &db, DatabaseLock &lock, const QString &chosen, const QString &keepCopy,
                              QString *why)
{
    if (!isOpenSqliteFile(db))
        return RestoreResult::Failed;
    // Copying a FIFO would wait for ever with the database held alone.
    if (!isRegularFile(chosen)) {
        if (why)
            *why = QStringLiteral("不是普通文件");
        return RestoreResult::NotOurDatabase;
    }
    const QString current = db.filePath();
    // Another instance still writing to the file would lose its work (and
    // keep writing into a file that is no longer the database).
    if (!lock.takeAlone(current))
        return RestoreResult::InUse;
    const RestoreResult result = restoreAlone(db, chosen, keepCopy, why);
    lock.shareAgain();
    return result;
}

void compactDatabase(DbConnection &db)
{
    if (isOpenSqliteFile(db))
        db.runMaintenance(QStringLiteral("vacuum"));
}

QList<BackupFile> listBackups(const QString &folder)
{
    QList<BackupFile> out;
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.bak")}, QDir::Files, QDir::Time);
    for (const QFileInfo &f : files) {
        // A link to a FIFO lists as a file; it is nothing to restore from.
        if (isRegularFile(f.absoluteFilePath()))
            out.append({f.absoluteFilePath(), f.lastModified(), f.size()});
    }
    return out;
}

QString backupSizeText(qint64 bytes)
{
    if (bytes >= 1024 * 1024)
        return QStringLiteral("%1 MB").arg(double(bytes) / (1024 * 1024), 0, 'f', 1);
    return QStringLiteral("%1 KB").arg((bytes + 1023) / 1024);
}

} // namespace shopdesk
