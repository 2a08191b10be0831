#pragma once
// Shared fixtures of the test executables.
#include "db/dbconnection.h"
#include "db/serverconnection.h"

#include <QString>
#include <QTemporaryDir>

namespace shopdesk::test {

// Called once per test executable before any test class runs.
void installTestEnvironment();

// The database tests of an executable run on PostgreSQL when ctest starts
// it with SHOPDESK_TEST_ENGINE=postgres; SHOPDESK_TEST_PG ("host:port")
// names the server, a database "shopdesk_test" on it that user postgres
// may use.
bool testingOnPostgres();
bool postgresServerGiven();
// The PostgreSQL test server as named by SHOPDESK_TEST_PG, database shopdesk_test.
ServerSettings testServer();

// An empty run directory that disappears with the object.
class TempRunDir {
public:
    TempRunDir();
    QString path() const { return dir_.path(); }
    QString file(const QString &relative) const { return dir_.filePath(relative); }

private:
    QTemporaryDir dir_;
};

// A new database with the seed rows: an SQLite file in a temporary folder,
// or a fresh schema on the PostgreSQL test server.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    DbConnection &db() { return db_; }
    QString runDirectory() const { return dir_.path(); }
    // Opens a second connection on the same database (another workstation).
    bool openAnother(DbConnection &other) const;
    // Number of rows of a table.
    int count(const QString &table);

private:
    TempRunDir dir_;
    DbConnection db_;
    QString schema_; // PostgreSQL only
};

} // namespace shopdesk::test
