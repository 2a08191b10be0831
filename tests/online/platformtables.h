#pragma once
// The supply platform's tables as the client knows them, for the tests'
// stand-in of the platform (an SQLite file or a PostgreSQL database);
// scripts/online-standins makes the same for trying the client by hand.
#include <QString>

namespace shopdesk {

class DbConnection;

bool createPlatformTables(DbConnection &db);
// A few levels, categories and goods, and the accounts "demo" (password
// "demo123", level 1) and "frozen" (frozen), so the client has something to show.
bool addPlatformSampleRows(DbConnection &db);

} // namespace shopdesk
