#include "startup/networkopen.h"

#include "db/schema.h"
#include "db/serverconnection.h"
#include "users/session.h"

namespace shopdesk {

bool openNetworkDatabase(Session &session, QString *error)
{
    DbConnection &db = session.db;
    bool ok = openServer(db, readServerSettings(session.settings));
    // The first workstation on an empty server database creates the tables
    // and the initial rows; where they exist nothing is touched.
    if (ok && !hasSchema(db))
        ok = createSchemaWithSeed(db);
    if (ok)
        addMissingIndexes(db);
    if (!ok) {
        if (error)
            *error = shownDriverText(db.errorText());
        db.close();
    }
    return ok;
}

} // namespace shopdesk
