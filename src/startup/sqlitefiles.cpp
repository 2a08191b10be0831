/*
 * Removes or replaces a database file by path, for code that prepares a work file first.
 */
#include "startup/sqlitefiles.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace shopdesk {

void removeSqliteFiles(const QString &file)
{
    QFile::remove(file);
    QFile::remove(file + QStringLiteral("-wal"));
    QFile::remove(file + QStringLiteral("-shm"));
    QFile::remove(file + QStringLiteral("-journal"));
}

bool replaceFile(const QString &from, const QString &to)
{
    // The error code keeps rename from throwing. Both paths must be on one file system, hence work
    // files beside their target.
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                            ec);
    return !ec;
}

} // namespace shopdesk
