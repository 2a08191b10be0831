#pragma once
// The supply platform's tables as this client knows them, for a stand-in of
// the platform: an SQLite file or a PostgreSQL database used to demonstrate
// and test the client without the vendor's server.
#include <QString>

namespace shopdesk {

class DbConnection;

bool createPlatformTables(DbConnection &db);
// A few levels, categories and goods, and the accounts "demo" (password
// "demo123", level 1) and "frozen" (frozen), so the client has something to show.
bool addPlatformSampleRows(DbConnection &db);

} // namespace shopdesk
