#include "users/login.h"

#include "common/passwordhash.h"
#include "db/dbconnection.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"

namespace shopdesk {

namespace {
const QString kName = QStringLiteral("numbers");

// Positions rs on the first account named exactly userName. The text is
// compared here as well, since a server's collation may ignore case or
// trailing blanks.
bool findAccount(RecordSet &rs, const QString &userName)
{
    if (userName.isEmpty() || !rs.openQuery(Sql::exactMatch(Table::users, kName, userName)))
        return false;
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext()) {
        if (rs.readText(kName) == userName)
            return true;
    }
    return false;
}
} // namespace

QStringList accountNames(DbConnection &db)
{
    QStringList names;
    RecordSet rs(db);
    if (!rs.openTable(Table::users))
        return names;
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext())
        names << rs.readText(kName);
    return names;
}

QString accountRole(DbConnection &db, const QString &userName)
{
    RecordSet rs(db);
    if (!findAccount(rs, userName))
        return QString();
    return rs.readText(u"jurisdiction");
}

LoginResult checkLogin(DbConnection &db, const QString &userName, const QString &typedPassword)
{
    LoginResult result;
    if (typedPassword.isEmpty()) {
        result.status = LoginStatus::EmptyPassword;
        return result;
    }
    RecordSet rs(db);
    // An empty name (nothing chosen) is no account at all.
    if (!findAccount(rs, userName))
        return result;

    const QString stored = rs.readText(u"cipher");
    const qint64 id = rs.readText(u"id").toLongLong();
    result.userName = rs.readText(kName);
    result.role = rs.readText(u"jurisdiction");
    result.permissionText = rs.readText(u"权限");
    rs.close();

    if (!verifyPassword(stored, typedPassword)) {
        result.status = LoginStatus::WrongPassword;
        return result;
    }
    if (!isPasswordHash(stored)) {
        // Typed into the table in clear by an administrator: keep it hashed
        // from now on. A failed upgrade does not stop the login.
        const QString hash = hashPassword(typedPassword);
        if (!hash.isEmpty()) {
            Transaction tx(db, Tx::Write);
            if (tx.started() && db.execute(Sql::updateById(Table::users, {{QStringLiteral("cipher"), hash}}, id)))
                tx.commit();
        }
    }
    result.status = result.permissionText.isEmpty() ? LoginStatus::NoPermissions : LoginStatus::Accepted;
    return result;
}

} // namespace shopdesk
