/*
 * Turns a workstation's settings into an open connection to a database server.
 * readServerSettings() normalises the texts that are compared later, and openServer() registers a
 * Qt connection under the DbConnection's name, fills it in and lets the DbConnection open it. A
 * driver other than "postgresql" takes the ODBC way, with the text from freeTdsConnectionString().
 * When opening fails, the error text passes through shownDriverText() before it is kept.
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

QString hostName(const QString &host) { return host.isEmpty() || host == u'.' ? QStringLiteral("127.0.0.1") : host; }

// ODBC attribute values in braces; a closing brace is doubled.
QString odbcValue(const QString &value)
{
    // A value with spaces at its ends is braced too. For example a;b} becomes {a;b}}}: the doubled
    // brace stands for one in the value, and the last one closes it.
    if (!value.contains(u';') && !value.contains(u'{') && !value.contains(u'}') && !value.contains(u'=')
        && value.trimmed() == value)
        return value;
    QString escaped = value;
    escaped.replace(u"}"_s, u"}}"_s);
    return u'{' + escaped + u'}';
}

} // namespace

ServerSettings readServerSettings(const Settings &settings)
{
    const QString section = QStringLiteral("系统配置");
    ServerSettings s;
    // Driver and SslMode are lowered because later comparisons are exact. Host, database, user and
    // password are taken as written, since spaces in them may count.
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
    return s;
}

// Case counts here; readServerSettings() has already lowered the text.
bool isSslMode(const QString &mode)
{
    static const QStringList modes{QStringLiteral("disable"), QStringLiteral("allow"),    QStringLiteral("prefer"),
                                   QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
    return modes.contains(mode);
}

QString freeTdsConnectionString(const ServerSettings &server)
{
    const QString port = server.port.isEmpty() ? QStringLiteral("1433") : server.port;
    // All five values go into one arg() call, which fills the marks in a single pass; with chained
    // calls a %5 inside an earlier value would be replaced as well.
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

bool openServer(DbConnection &db, const ServerSettings &server)
{
    db.close();
    const bool postgres = server.driver == QLatin1String("postgresql");
    const QString driver = postgres ? QStringLiteral("QPSQL") : QStringLiteral("QODBC");
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        db.setError(QStringLiteral("database driver %1 is not installed").arg(driver));
        return false;
    }
    // Qt keeps connections by name for the whole process, so the old entry of a reopened
    // DbConnection has to go before the name is added again.
    if (QSqlDatabase::contains(db.connectionName()))
        QSqlDatabase::removeDatabase(db.connectionName());
    QSqlDatabase sql = QSqlDatabase::addDatabase(driver, db.connectionName());
    if (postgres) {
        sql.setHostName(hostName(server.host));
        // An empty port is left unset, so the driver uses its own default.
        if (!server.port.isEmpty())
            sql.setPort(server.port.toInt());
        sql.setDatabaseName(server.database);
        sql.setUserName(server.user);
        sql.setPassword(server.password);
        // Only a known mode goes into the options: the text could add others.
        const QString sslMode = server.sslMode.isEmpty() ? QStringLiteral("prefer") : server.sslMode;
        if (!isSslMode(sslMode)) {
            db.setError(QStringLiteral("unknown SslMode \"%1\" in [系统配置]").arg(sslMode));
            return false;
        }
        sql.setConnectOptions(QStringLiteral("connect_timeout=5;sslmode=") + sslMode);
    } else {
        sql.setDatabaseName(freeTdsConnectionString(server));
        sql.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=5;SQL_ATTR_CONNECTION_TIMEOUT=5"));
    }
    bool ok = db.openConfigured(postgres ? Engine::Postgres : Engine::SqlServer);
    if (!ok)
        db.setError(shownDriverText(db.errorText()));
    return ok;
}

// Goes line by line: one with PWD=... or Password = ... is dropped, while "password authentication
// failed" has no equals sign and stays. If no line is left, the result is empty.
QString shownDriverText(const QString &text)
{
    // The password only ever travels inside the connection attributes, so a
    // line that echoes them is dropped whole. Starring the password's letters
    // elsewhere would both garble the text and show where they stood.
    static const QRegularExpression attribute(QStringLiteral("\\b(pwd|password)\\s*="),
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList kept;
    for (const QString &line : text.split(u'\n')) {
        if (!line.contains(attribute))
            kept << line;
    }
    return kept.join(u'\n');
}

} // namespace shopdesk
