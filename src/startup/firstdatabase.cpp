#include "startup/firstdatabase.h"

#include "db/dbconnection.h"
#include "db/schema.h"
#include "startup/sqlitefiles.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace shopdesk {

namespace {

QString probeConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("shopdesk-first-database-probe-%1").arg(counter.fetchAndAddRelaxed(1));
}

// -1 when the file cannot be read as an SQLite database.
int schemaObjects(const QString &path)
{
    const QString name = probeConnectionName();
    int count = -1;
    {
        QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        probe.setDatabaseName(path);
        if (probe.open()) {
            QSqlQuery q(probe);
            if (q.exec(QStringLiteral("select count(*) from sqlite_master")) && q.next())
                count = q.value(0).toInt();
        }
        probe.close();
    }
    QSqlDatabase::removeDatabase(name);
    return count;
}

} // namespace

bool needsFirstDatabase(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    if (!info.isFile())
        return false;
    if (info.size() == 0 && !QFileInfo::exists(path + QStringLiteral("-wal")))
        return true;
    return schemaObjects(path) == 0;
}

bool buildFirstDatabase(DbConnection &db, const QString &path)
{
    const QString work = path + QStringLiteral(".new");
    removeSqliteFiles(work); // left by a start that crashed
    bool built = db.openSqlite(work) && createSchemaWithSeed(db);
    // Closing the only connection moves everything from the journal into
    // the file itself, so the file alone is the whole database.
    db.close();
    built = built && !QFileInfo::exists(work + QStringLiteral("-wal"));
    if (built) {
        // Journals of the unfinished file must not be replayed into the new one.
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        QFile::remove(path + QStringLiteral("-journal"));
        built = replaceFile(work, path);
    }
    removeSqliteFiles(work);
    return built && db.openSqlite(path);
}

} // namespace shopdesk
