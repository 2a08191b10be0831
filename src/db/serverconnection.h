#pragma once
// Network mode: the shared database on a PostgreSQL or SQL Server host,
// reached with the [系统配置] settings of this workstation.
#include <QString>

namespace shopdesk {

class DbConnection;
class Settings;

struct ServerSettings {
    QString driver;   // "sqlserver" (default) or "postgresql"
    QString host;     // "." means this computer; PostgreSQL: several, comma-separated
    QString port;     // empty: the engine's default; several: one per host, in order
    QString database;
    QString user;
    QString password; // never logged or shown
    QString sslMode;  // PostgreSQL's sslmode names; "prefer" when unset
    QString reportServer{}; // "standby": reports read on a standby (readsReportsOnStandby)
};

// Whether the text is one of PostgreSQL's sslmode names.
bool isSslMode(const QString &mode);

ServerSettings readServerSettings(const Settings &settings);

// Whether the day's figures, the reports and the long lists read on a
// connection of their own that prefers a standby: ReportServer=standby, on
// an engine that has standbys to read from, with several hosts listed.
bool readsReportsOnStandby(const ServerSettings &server);

// What QPSQL is given for these settings. Several hosts reach whichever of
// them takes writes at the moment (a primary with its standby), so that a
// failover is to the program one more lost connection.
struct PostgresTarget {
    QString host;
    int port = -1; // -1: the engine's default, or the ports are in options
    QString options;
};
// False (and *error) when the settings are not fit to open: a host or port
// that could add options of its own, or hosts and ports that do not pair up.
// The report connection (reports true) prefers a standby among the hosts,
// and takes the primary when no standby answers.
bool postgresTarget(const ServerSettings &server, PostgresTarget *target, QString *error, bool reports = false);
// The ODBC connection text of the FreeTDS driver; values that carry ODBC
// delimiters are braced so they cannot add attributes.
QString freeTdsConnectionString(const ServerSettings &server);
// Opens the server database; on failure DbConnection::errorText() holds the
// driver's own text, as shownDriverText() gives it.
bool openServer(DbConnection &db, const ServerSettings &server);
// Opens the report connection of readsReportsOnStandby; false, with the
// reason in errorText(), when the settings ask for none or it cannot open.
bool openReportServer(DbConnection &db, const ServerSettings &server);
// A driver's error text fit to show: the password is never put into it, and
// any line echoing connection attributes (where it travels) is left out.
QString shownDriverText(const QString &text);

} // namespace shopdesk
