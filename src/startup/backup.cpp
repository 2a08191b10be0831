#include "startup/backup.h"

#include "db/dbconnection.h"
#include "db/schema.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSet>

#include <filesystem>
#include <system_error>

namespace shopdesk {

namespace {

bool isOpenSqliteFile(DbConnection &db)
{
    return db.isOpen() && db.dialect().engine() == Engine::Sqlite && !db.filePath().isEmpty();
}

// rename(2): replaces an existing target in one step.
bool replaceFile(const QString &from, const QString &to)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()),
                            std::filesystem::path(to.toStdU16String()), ec);
    return !ec;
}

void removeSqliteFiles(const QString &file)
{
    QFile::remove(file);
    QFile::remove(file + QStringLiteral("-wal"));
    QFile::remove(file + QStringLiteral("-shm"));
    QFile::remove(file + QStringLiteral("-journal"));
}

QString checkConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("shopdesk-backup-check-%1").arg(counter.fetchAndAddRelaxed(1));
}

bool checkOpenDatabase(QSqlDatabase &check)
{
    QSqlQuery q(check);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("pragma integrity_check")) || !q.next()
        || q.value(0).toString() != QLatin1String("ok"))
        return false;
    QSet<QString> tables;
    if (!q.exec(QStringLiteral("select name from sqlite_master where type='table'")))
        return false;
    while (q.next())
        tables.insert(q.value(0).toString().toLower());
    for (const TableDef &t : tableDefinitions()) {
        if (!tables.contains(t.name.toLower()))
            return false;
    }
    return true;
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
    if (!db.execute(QStringLiteral("vacuum into ?"), {QDir::toNativeSeparators(part)})) {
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
    const QFileInfo info(file);
    if (!info.isFile() || !info.isReadable())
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

bool restoreDatabase(DbConnection &db, const QString &chosen, const QString &keepCopy)
{
    if (!isOpenSqliteFile(db))
        return false;
    const QString current = db.filePath();
    // Work on a private copy in the data folder: what is checked is exactly
    // what goes in, and the final rename stays on one file system.
    const QString incoming = current + QStringLiteral(".restore");
    removeSqliteFiles(incoming);
    if (!QFile::copy(chosen, incoming)) {
        removeSqliteFiles(incoming);
        return false;
    }
    QFile::setPermissions(incoming, QFile::permissions(incoming) | QFileDevice::WriteOwner);
    if (!isUsableBackup(incoming) || !snapshotDatabase(db, keepCopy)) {
        removeSqliteFiles(incoming);
        return false;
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
    return swapped && reopened;
}

void compactDatabase(DbConnection &db)
{
    if (isOpenSqliteFile(db))
        db.execute(QStringLiteral("vacuum"));
}

} // namespace shopdesk
