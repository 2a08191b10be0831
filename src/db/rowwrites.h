#pragma once
// The one-row writes of a record window: an insert that hands back the new
// ID, and an update by ID that fails when the row was deleted meanwhile on
// another workstation (an update touching nothing must not look like a
// save). Each is one write transaction.
#include "db/statement.h"

#include <QString>

namespace shopdesk {

class DbConnection;

bool insertRow(DbConnection &db, const Statement &insert, qint64 *newId = nullptr);
bool updateExistingRow(DbConnection &db, const QString &table, qint64 id, const Statement &update);

} // namespace shopdesk
