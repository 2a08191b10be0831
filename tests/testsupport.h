#pragma once
// Shared fixtures of the test executables.
#include "db/dbconnection.h"

#include <QString>
#include <QTemporaryDir>

namespace shopdesk::test {

// Called once per test executable before any test class runs.
void installTestEnvironment();

// An empty run directory that disappears with the object.
class TempRunDir {
public:
    TempRunDir();
    QString path() const { return dir_.path(); }
    QString file(const QString &relative) const { return dir_.filePath(relative); }

private:
    QTemporaryDir dir_;
};

// A new database with the seed rows, in a temporary folder.
class TestDatabase {
public:
    TestDatabase();
    DbConnection &db() { return db_; }
    QString runDirectory() const { return dir_.path(); }
    // Number of rows of a table.
    int count(const QString &table);

private:
    TempRunDir dir_;
    DbConnection db_;
};

} // namespace shopdesk::test
