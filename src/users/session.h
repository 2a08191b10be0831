#pragma once
// The shell state every window reads: the run directory's settings, the one
// database connection and the logged-in user.
#include "config/settings.h"
#include "db/dbconnection.h"
#include "db/databaselock.h"
#include "users/permissions.h"

#include <QString>

namespace shopdesk {

struct Session {
    explicit Session(const QString &runDirectory) : settings(runDirectory) {}

    Settings settings;
    DbConnection db;
    // Network mode with [系统配置] ReportServer=standby: the day's figures,
    // the reports and the long lists of the pages read on a connection of
    // their own that prefers a standby, so that a heavy report never slows
    // the tills; every write, and every read that decides one, stays on db.
    DbConnection reportConnection;
    bool reportsApart = false; // reportConnection is open and reports read there
    DatabaseLock databaseLock; // held while this instance works on the standalone file
    QString userName;       // User1.numbers of the logged-in account
    QString role;           // User1.jurisdiction
    QString permissionText; // User1.权限

    // Where reports and long lists read: a standby may be a moment behind db.
    DbConnection &reports() { return reportsApart ? reportConnection : db; }

    QString runDirectory() const { return settings.runDirectory(); }
    QString databasePath() const { return runDirectory() + QStringLiteral("/data/data.db"); }
    bool gate(const QString &permission, QWidget *parent = nullptr) const
    {
        return passGate(permissionText, permission, parent);
    }
    bool isAdministrator() const { return isAdministratorRole(role); }
};

} // namespace shopdesk
