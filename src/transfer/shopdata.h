#pragma once
// Whether a database already holds the shop's own data: a row in any table
// of ours that a first start would not have written. The shop's accounts,
// roles, lookup lists, suppliers, brands, reminders and templates count as
// much as its orders; only the rows of a new database, exactly as it writes
// them, do not.
#include <QString>

namespace shopdesk {

class DbConnection;

// The first table of ours holding such a row; empty when none does. A table
// that cannot be read is named too, with failed set (the database may hold
// anything then).
QString tableWithShopData(DbConnection &db, bool *failed = nullptr);
inline bool holdsShopData(DbConnection &db, bool *failed = nullptr) { return !tableWithShopData(db, failed).isEmpty(); }

} // namespace shopdesk
