#include "startup/backup.h"

#include "common/regularfile.h"
#include "db/dbconnection.h"
#include "db/schema.h"
#include "db/searchindex.h"
#include "db/databaselock.h"
#include "startup/sqlitefiles.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSet>

namespace shopdesk {

namespace {

bool isOpenSqliteFile(DbConnection &db)
{
    return db.isOpen() && db.dialect().engine() == Engine::Sqlite && !db.filePath().isEmpty();
}

QString checkConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("shopdesk-backup-check-%1").arg(counter.fetchAndAddRelaxed(1));
}

QSet<QString> columnsOf(QSqlDatabase &check, const QString &table)
{
    QSet<QString> columns;
    QSqlQuery q(check);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("select name from pragma_table_info(?)"));
    q.addBindValue(table);
    if (q.exec()) {
        while (q.next())
            columns.insert(q.value(0).toString().toLower());
    }
    return columns;
}

// Only what the program itself creates may come in: its tables (with at
// least their columns), its indexes, and what SQLite keeps for them.
// A trigger or view would act on the shop's data behind the program's back.
bool holdsOnlyOurSchema(QSqlDatabase &check)
{
    QSet<QString> ourIndexes;
    for (const TableDef &t : tableDefinitions()) {
        for (const QString &u : t.uniqueColumns)
            ourIndexes.insert(uniqueIndexName(t.name, u).toLower());
        for (const QString &c : t.indexedColumns)
            ourIndexes.insert(plainIndexName(t.name, c).toLower());
    }
    // The search index's tables and triggers, each exactly as the program
    // writes it.
    QHash<QString, QString> searchObjects;
    for (const SearchObject &o : sqliteSearchObjects())
        searchObjects.insert(o.type + u'/' + o.name.toLower(), o.sql);
    QSqlQuery q(check);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("select type, name, sql from sqlite_master")))
        return false;
    QSet<QString> tables;
    while (q.next()) {
        const QString type = q.value(0).toString();
        const QString name = q.value(1).toString().toLower();
        const bool sqliteOwn = name.startsWith(QLatin1String("sqlite_"));
        const auto search = searchObjects.constFind(type + u'/' + name);
        if (search != searchObjects.cend()) {
            if (!search->isEmpty() && *search != q.value(2).toString())
                return false;
        } else if (type == QLatin1String("table")) {
            if (!sqliteOwn && !findTable(name))
                return false;
            tables.insert(name);
        } else if (type == QLatin1String("index")) {
            if (!sqliteOwn && !ourIndexes.contains(name))
                return false;
        } else {
            return false;
        }
    }
    for (const TableDef &t : tableDefinitions()) {
        if (!tables.contains(t.name.toLower()))
            return false;
        const QSet<QString> columns = columnsOf(check, t.name);
        for (const ColumnDef &c : t.columns) {
            if (!columns.contains(c.name.toLower()))
                return false;
        }
    }
    return true;
}

bool checkOpenDatabase(QSqlDatabase &check)
{
    QSqlQuery q(check);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("pragma integrity_check")) || !q.next()
        || q.value(0).toString() != QLatin1String("ok"))
        return false;
    q.finish();
    return holdsOnlyOurSchema(check);
}

} // namespace

QString backupStamp(const QDateTime &moment)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    return QStringLiteral("%1-%2-%3-%4-%5").arg(d.year()).arg(d.month()).arg(d.day()).arg(t.minute()).arg(t.second());
}

bool snapshotDatabase(DbConnection &db, const QString &target)
{
    if (!isOpenSqliteFile(db) || target.isEmpty())
        return false;
    const QString part = target + QStringLiteral(".part");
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

bool isUsableBackup(const QString &file)
{
    if (!isRegularFile(file) || !QFileInfo(file).isReadable())
        return false;
    const QString name = checkConnectionName();
    bool ok = false;
    {
        QSqlDatabase check = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        check.setDatabaseName(file);
        check.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        ok = check.open() && checkOpenDatabase(check);
        check.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

namespace {

RestoreResult restoreAlone(DbConnection &db, const QString &chosen, const QString &keepCopy)
{
    const QString current = db.filePath();
    // Work on a private copy in the data folder: what is checked is exactly
    // what goes in, and the final rename stays on one file system.
    const QString incoming = current + QStringLiteral(".restore");
    removeSqliteFiles(incoming);
    if (!QFile::copy(chosen, incoming)) {
        removeSqliteFiles(incoming);
        return RestoreResult::Failed;
    }
    QFile::setPermissions(incoming, QFile::permissions(incoming) | QFileDevice::WriteOwner);
    if (!isUsableBackup(incoming)) {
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
    return swapped && reopened ? RestoreResult::Restored : RestoreResult::Failed;
}

} // namespace

RestoreResult restoreDatabase(DbConnection &db, DatabaseLock &lock, const QString &chosen, const QString &keepCopy)
{
    if (!isOpenSqliteFile(db))
        return RestoreResult::Failed;
    // Copying a FIFO would wait for ever with the database held alone.
    if (!isRegularFile(chosen))
        return RestoreResult::NotOurDatabase;
    const QString current = db.filePath();
    // Another instance still writing to the file would lose its work (and
    // keep writing into a file that is no longer the database).
    if (!lock.takeAlone(current))
        return RestoreResult::InUse;
    const RestoreResult result = restoreAlone(db, chosen, keepCopy);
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
