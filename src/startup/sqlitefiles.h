#pragma once
// File operations on an SQLite database file and its companions.
#include <QString>

namespace shopdesk {

// Removes the file with its -wal, -shm and -journal companions.
void removeSqliteFiles(const QString &file);
// rename(2): replaces an existing target in one step.
bool replaceFile(const QString &from, const QString &to);

} // namespace shopdesk
