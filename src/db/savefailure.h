#pragma once
// The text of a save that stored nothing, for any window that saves.
#include <QString>

namespace shopdesk {

class DbConnection;

// The server cannot be reached when the connection is lost (the clerk waits
// for the network rather than typing the order again), else the lock wait's
// text or the window's usual one (DbConnection::failureText).
QString saveFailureText(const DbConnection &db, const QString &usual);

} // namespace shopdesk
