#pragma once
#include <QString>

namespace shopdesk {

struct Session;

// Network mode ([系统配置] Server=2): opens session.db on the shared server
// database. False with the connection's own error text on failure.
bool openNetworkDatabase(Session &session, QString *error);

} // namespace shopdesk
