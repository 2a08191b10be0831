/*
 * Turns the workstation's server settings into an open connection, to PostgreSQL through QPSQL or
 * to SQL Server through ODBC and FreeTDS. readServerSettings fills a ServerSettings, and
 * openServer or openReportServer hands it to openOn, which builds the engine's connection options
 * and then opens. Settings that do not fit stop there, with the reason in the DbConnection; a
 * driver's own error passes through shownDriverText before it is kept. The report connection takes
 * the same path and differs in the check before it and in the kind of session it asks for.
 */
#include "db/serverconnection.h"

#include "config/settings.h"
#include "db/dbconnection.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QStringList>

namespace shopdesk {

using namespace Qt::StringLiterals;

namespace {

// An explicit address makes libpq connect by TCP; an empty host would let it pick a Unix socket
// where the platform has them.
QString hostName(const QString &host) { return host.isEmpty() || host == u'.' ? QStringLiteral("127.0.0.1") : host; }

// ODBC attribute values in braces; a closing brace is doubled.
QString odbcValue(const QString &value)
{
    // The trimmed comparison catches blanks at either end, which could be lost outside braces; a
    // blank in the middle needs none.
    if (!value.contains(u';') && !value.contains(u'{') && !value.contains(u'}') && !value.contains(u'=')
        && value.trimmed() == value)
        return value;
    // Doubling comes before the outer braces are added, so the final one stays single: p;w}d
    // becomes {p;w}}d}.
    QString escaped = value;
    escaped.replace(u"}"_s, u"}}"_s);
    return u'{' + escaped + u'}';
}

// Empty items are kept: "a,,b" gives three and an empty text gives one, so the result has at least
// one item and an empty ServerName counts as a single host.
QStringList listed(const QString &text)
{
    QStringList items = text.split(u',');
    for (QString &item : items)
        item = item.trimmed();
    return items;
}

// Accepts 1 to 65535. toInt fails on text such as "5432;x", so a port that passes can go into the
// option string.
bool isPort(const QString &text)
{
    bool ok = false;
    const int port = text.toInt(&ok);
    return ok && port > 0 && port < 65536;
}

// A host name or address with nothing that could end the option it travels in.
bool isHostName(const QString &text)
{
    // Colons and brackets are let through for IPv6 addresses; blanks, semicolons and equals signs,
    // which would start another option, are not.
    static const QRegularExpression host(QStringLiteral("^[A-Za-z0-9._:\\-\\[\\]]+$"));
    return host.match(text).hasMatch();
}

// The comparison is exact, which is why readServerSettings lower-cases the driver; any other text
// means SQL Server.
Engine serverEngine(const ServerSettings &server)
{
    return server.driver == QLatin1String("postgresql") ? Engine::Postgres : Engine::SqlServer;
}

} // namespace

// Keywords are trimmed and lower-cased because later code compares them exactly. Database, user
// and password stay as stored, since a blank may belong to them.
ServerSettings readServerSettings(const Settings &settings)
{
    const QString section = QStringLiteral("系统配置");
    ServerSettings s;
    s.driver = settings.read(section, QStringLiteral("Driver")).trimmed().toLower();
    if (s.driver.isEmpty())
        s.driver = QStringLiteral("sqlserver");
    s.host = settings.read(section, QStringLiteral("ServerName"));
    s.port = settings.read(section, QStringLiteral("Port")).trimmed();
    s.database = settings.read(section, QStringLiteral("DataBaseName"));
    s.user = settings.read(section, QStringLiteral("User"));
    s.password = settings.read(section, QStringLiteral("Password"));
    s.sslMode = settings.read(section, QStringLiteral("SslMode")).trimmed().toLower();
    if (s.sslMode.isEmpty())
        s.sslMode = QStringLiteral("prefer");
    s.reportServer = settings.read(section, QStringLiteral("ReportServer")).trimmed().toLower();
    return s;
}

bool readsReportsOnStandby(const ServerSettings &server)
{
    return server.reportServer == QLatin1String("standby") && Dialect(serverEngine(server)).readsOnStandby()
        && listed(server.host).size() > 1;
}

// Case matters and the empty text is not a mode, so a caller fills in the default first, as
// postgresTarget does.
bool isSslMode(const QString &mode)
{
    static const QStringList modes{QStringLiteral("disable"), QStringLiteral("allow"),    QStringLiteral("prefer"),
                                   QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
    return modes.contains(mode);
}

QString freeTdsConnectionString(const ServerSettings &server)
{
    const QString port = server.port.isEmpty() ? QStringLiteral("1433") : server.port;
    // The one arg() call with five values replaces the markers in a single pass, so a password
    // containing "%1" is not taken for a marker.
    QString text =
        QStringLiteral("DRIVER={FreeTDS};SERVER=%1;PORT=%2;DATABASE=%3;UID=%4;PWD=%5;TDS_Version=7.4;ClientCharset=UTF-8")
            .arg(odbcValue(hostName(server.host)), odbcValue(port), odbcValue(server.database),
                 odbcValue(server.user), odbcValue(server.password));
    // FreeTDS requests encryption by default; require and disable are said.
    if (server.sslMode.startsWith(QLatin1String("require")) || server.sslMode.startsWith(QLatin1String("verify")))
        text += QStringLiteral(";Encryption=require");
    else if (server.sslMode == QLatin1String("disable"))
        text += QStringLiteral(";Encryption=off");
    return text;
}

// Every check comes before the first write to *target, so refused settings leave it untouched.
bool postgresTarget(const ServerSettings &server, PostgresTarget *target, QString *error, bool reports)
{
    // Only a known mode goes into the options: the text could add others.
    const QString sslMode = server.sslMode.isEmpty() ? QStringLiteral("prefer") : server.sslMode;
    if (!isSslMode(sslMode)) {
        *error = QStringLiteral("unknown SslMode \"%1\" in [系统配置]").arg(sslMode);
        return false;
    }
    const QStringList hosts = listed(server.host);
    const QStringList ports = server.port.isEmpty() ? QStringList() : listed(server.port);
    for (const QString &port : ports) {
        if (!isPort(port)) {
            *error = QStringLiteral("Port \"%1\" in [系统配置] is not a port number").arg(server.port);
            return false;
        }
    }
    if (hosts.size() == 1) {
        if (ports.size() > 1) {
            *error = QStringLiteral("[系统配置] lists several ports for one ServerName");
            return false;
        }
        target->host = hostName(server.host);
        // With -1, openOn does not call setPort and the driver's default port holds.
        target->port = ports.isEmpty() ? -1 : ports.first().toInt();
        // With one host there is nothing to choose between, so no session attribute is asked for
        // and reports makes no difference.
        target->options = QStringLiteral("connect_timeout=5;sslmode=") + sslMode;
        return true;
    }
    QStringList names;
    for (const QString &host : hosts) {
        const QString name = hostName(host);
        if (host.isEmpty() || !isHostName(name)) {
            *error = QStringLiteral("ServerName \"%1\" in [系统配置] is not a list of host names").arg(server.host);
            return false;
        }
        names << name;
    }
    // Three hosts go with no port, one shared port or three ports; two ports could not be paired.
    if (ports.size() > 1 && ports.size() != hosts.size()) {
        *error = QStringLiteral("[系统配置] lists %1 servers but %2 ports").arg(hosts.size()).arg(ports.size());
        return false;
    }
    target->host = names.join(u',');
    target->port = ports.size() == 1 ? ports.first().toInt() : -1;
    // libpq tries the hosts in turn and keeps the one that takes writes (for
    // reports: a standby, else whichever answers); a short wait per host, as
    // a dead one would otherwise hold up the rest.
    const QString attrs = reports ? QStringLiteral("prefer-standby") : QStringLiteral("read-write");
    target->options = QStringLiteral("connect_timeout=3;target_session_attrs=%1;sslmode=%2").arg(attrs, sslMode);
    // setPort takes one number, so a list travels in the options, where libpq pairs it by
    // position: hosts a,b with ports 5432,5433 mean a:5432 and b:5433.
    if (ports.size() > 1)
        target->options += QStringLiteral(";port=") + ports.join(u',');
    return true;
}

namespace {

bool openOn(DbConnection &db, const ServerSettings &server, bool reports)
{
    db.close();
    const bool postgres = serverEngine(server) == Engine::Postgres;
    const QString driver = postgres ? QStringLiteral("QPSQL") : QStringLiteral("QODBC");
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        db.setError(QStringLiteral("database driver %1 is not installed").arg(driver));
        return false;
    }
    // The connection name is reused on each opening. Closing comes first, as Qt warns when a
    // connection is removed while still in use.
    if (QSqlDatabase::contains(db.connectionName()))
        QSqlDatabase::removeDatabase(db.connectionName());
    QSqlDatabase sql = QSqlDatabase::addDatabase(driver, db.connectionName());
    if (postgres) {
        PostgresTarget target;
        QString error;
        if (!postgresTarget(server, &target, &error, reports)) {
            db.setError(error);
            return false;
        }
        sql.setHostName(target.host);
        if (target.port > 0)
            sql.setPort(target.port);
        sql.setDatabaseName(server.database);
        sql.setUserName(server.user);
        sql.setPassword(server.password);
        sql.setConnectOptions(target.options);
    } else {
        // The FreeTDS text has one SERVER attribute, so a list would be sent as a single, unknown
        // name.
        if (server.host.contains(u',')) {
            db.setError(QStringLiteral("several servers in ServerName are for PostgreSQL only"));
            return false;
        }
        // Qt's ODBC driver takes a whole connection string as the database name; host, user and
        // password are already in it and are not set separately.
        sql.setDatabaseName(freeTdsConnectionString(server));
        sql.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=5;SQL_ATTR_CONNECTION_TIMEOUT=5"));
    }
    bool ok = db.openConfigured(serverEngine(server));
    // An ODBC error may quote the connection string, so the text is filtered before anyone can
    // read it from db.
    if (!ok)
        db.setError(shownDriverText(db.errorText()));
    return ok;
}

} // namespace

bool openServer(DbConnection &db, const ServerSettings &server) { return openOn(db, server, false); }

bool openReportServer(DbConnection &db, const ServerSettings &server)
{
    // Refusal also closes db, so a report connection from earlier settings is not left in use.
    if (!readsReportsOnStandby(server)) {
        db.close();
        db.setError(QStringLiteral("no report server in [系统配置]"));
        return false;
    }
    return openOn(db, server, true);
}

QString shownDriverText(const QString &text)
{
    // The password only ever travels inside the connection attributes, so a
    // line that echoes them is dropped whole. Starring the password's letters
    // elsewhere would both garble the text and show where they stood.
    static const QRegularExpression attribute(QStringLiteral("\\b(pwd|password)\\s*="),
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList kept;
    for (const QString &line : text.split(u'\n')) {
        // The equals sign is part of the test: "password authentication failed" stays, while a
        // line with "PWD=..." goes. If no line is left, the result is empty.
        if (!line.contains(attribute))
            kept << line;
    }
    return kept.join(u'\n');
}

} // namespace shopdesk
