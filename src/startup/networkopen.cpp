#include "startup/networkopen.h"

#include "db/schema.h"
#include "db/serverconnection.h"
#include "users/session.h"

namespace shopdesk {

namespace {

// A report connection that cannot be opened costs the reports their own
// connection, never the reports themselves: they read on the primary.
void openReportConnection(Session &session, const ServerSettings &server)
{
    session.reportsApart = false;
    session.reportConnection.close();
    if (!server.reportServer.isEmpty() && server.reportServer != QLatin1String("standby"))
        qWarning("[系统配置] ReportServer=%s is not known; reports read on the primary",
                 qUtf8Printable(server.reportServer));
    if (!readsReportsOnStandby(server))
        return;
    if (!openReportServer(session.reportConnection, server)) {
        qWarning("report connection not opened, reports read on the primary: %s",
                 qUtf8Printable(shownDriverText(session.reportConnection.errorText())));
        return;
    }
    session.reportsApart = true;
    qInfo("reports read on %s", qUtf8Printable(session.reportConnection.serverAddress()));
}

} // namespace

bool openNetworkDatabase(Session &session, QString *error)
{
    DbConnection &db = session.db;
    const ServerSettings server = readServerSettings(session.settings);
    bool ok = openServer(db, server);
    // The first workstation on an empty server database creates the tables
    // and the initial rows; where they exist nothing is touched.
    if (ok && !hasSchema(db))
        ok = createSchemaWithSeed(db);
    if (ok) {
        addMissingIndexes(db);
        openReportConnection(session, server);
    }
    if (!ok) {
        if (error)
            *error = shownDriverText(db.errorText());
        db.close();
        session.reportsApart = false;
        session.reportConnection.close();
    }
    return ok;
}

} // namespace shopdesk
