#pragma once
// Network mode: the shared database on a PostgreSQL or SQL Server host,
// reached with the [系统配置] settings of this workstation.
#include <QString>

namespace shopdesk {

class DbConnection;
class Settings;

struct ServerSettings {
    QString driver;   // "sqlserver" (default) or "postgresql"
    QString host;     // "." means this computer
    QString port;     // empty: the engine's default
    QString database;
    QString user;
    QString password; // never logged or shown
    QString sslMode;  // PostgreSQL's sslmode names; "prefer" when unset
};

// Whether the text is one of PostgreSQL's sslmode names.
bool isSslMode(const QString &mode);

ServerSettings readServerSettings(const Settings &settings);
// The ODBC connection text of the FreeTDS driver; values that carry ODBC
// delimiters are braced so they cannot add attributes.
QString freeTdsConnectionString(const ServerSettings &server);
// Opens the server database; on failure DbConnection::errorText() holds the
// driver's own text, as shownDriverText() gives it.
bool openServer(DbConnection &db, const ServerSettings &server);
// A driver's error text fit to show: the password is never put into it, and
// any line echoing connection attributes (where it travels) is left out.
QString shownDriverText(const QString &text);

} // namespace shopdesk
