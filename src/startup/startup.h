#pragma once
// The start-up steps that come before the login: the settings file, the
// mode check and the database connection.
#include "common/messages.h"

#include <QString>

namespace shopdesk {

struct Session;

struct StartupFailure {
    QString text;
    QString title;
    MsgIcon icon = MsgIcon::None;
};

enum class ServerMode { Standalone, Network, Invalid };
// [系统配置] Server: exactly "1" or "2"; anything else ("1 ", "01") is a
// bad configuration.
ServerMode serverMode(const QString &value);

// Writes the built-in version.ini when the run directory has none.
void ensureSettingsFile(Session &session);

// Checks [系统配置] Server and opens session.db: the standalone file
// data/data.db (created with the initial data when missing, never
// overwritten) or the network database. False with the message to show.
bool openShopDatabase(Session &session, StartupFailure *failure);

} // namespace shopdesk
