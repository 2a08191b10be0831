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
    DatabaseLock databaseLock; // held while this instance works on the standalone file
    QString userName;       // User1.numbers of the logged-in account
    QString role;           // User1.jurisdiction
    QString permissionText; // User1.权限

    QString runDirectory() const { return settings.runDirectory(); }
    QString databasePath() const { return runDirectory() + QStringLiteral("/data/data.db"); }
    bool gate(const QString &permission, QWidget *parent = nullptr) const
    {
        return passGate(permissionText, permission, parent);
    }
    bool isAdministrator() const { return isAdministratorRole(role); }
};

} // namespace shopdesk
