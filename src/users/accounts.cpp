/*
 * Reads and writes the shop's accounts, role templates and permission names, and refuses to take
 * away the last administrator who can still log in and manage the others. Each change to an
 * account opens a write transaction, checks the request inside it and returns early when a rule is
 * broken, so nothing is committed. Where a row shown in a window is overwritten, stillShown first
 * compares it with the stored one, and the later role checks rely on that. Apart from a user's own
 * password change, account writes end in runUpdate, which counts the working administrators before
 * and after the statement and then decides whether to commit.
 */
#include "users/accounts.h"

#include "common/passwordhash.h"
#include "config/settings.h"
#include "db/dbconnection.h"
#include "db/recordset.h"
#include "db/schema.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"
#include "users/permissions.h"

namespace shopdesk {

namespace {
// Looks the column up in our schema, its name in any letter case, and gives 50 or 255 for the two
// bounded text types. -1 means no known limit: another column type, or a table or column the
// schema lacks.
int textLimit(const QString &table, const QString &column)
{
    if (const TableDef *t = findTable(table)) {
        for (const ColumnDef &c : t->columns) {
            if (c.name.compare(column, Qt::CaseInsensitive) == 0)
                return c.type == ColumnType::Text50 ? 50 : c.type == ColumnType::Text255 ? 255 : -1;
        }
    }
    return -1;
}

// Every row of the statement, each read by `read`; *ok false on a failed read.
template <typename Row, typename Read> QList<Row> readAll(DbConnection &db, const Statement &st, bool *ok, Read read)
{
    QList<Row> out;
    RecordSet rs(db);
    bool opened = rs.openQuery(st);
    for (; opened && !rs.atEnd(); rs.moveNext())
        out.append(read(rs));
    // A read that breaks off midway sets failed(), and the rows gathered so far are thrown away.
    // Callers get the whole list or an empty one; workingAdministrators would otherwise count too
    // few.
    const bool whole = opened && !rs.failed();
    if (ok)
        *ok = whole;
    return whole ? out : QList<Row>{};
}

// The stored role of the account, or nothing when there is no such row.
bool storedRole(DbConnection &db, qint64 id, QString *role)
{
    RecordSet rs(db);
    // False covers a non-positive ID, a query that did not open and a missing row alike; callers
    // cannot tell them apart.
    if (id <= 0 || !rs.openQuery(Sql::selectById(Table::users, {QStringLiteral("jurisdiction")}, id)) || rs.atEnd())
        return false;
    *role = rs.readText(0);
    return true;
}

// Inside the write transaction: the account still holds what the window
// showed, and stays locked until the transaction ends.
AccountResult stillShown(DbConnection &db, qint64 id, const ShownValues &shown)
{
    // 0 is the default ID of a row struct, so a window with nothing chosen ends here without a
    // query.
    if (id <= 0)
        return AccountResult::NotFound;
    switch (checkShownRow(db, Table::users, id, shown)) {
    // Saved means here that the row still matches what was shown. The Done it becomes tells the
    // caller to go on; nothing has been written yet.
    case EditSave::Saved: return AccountResult::Done;
    case EditSave::Changed: return AccountResult::Changed;
    case EditSave::Closed:
    case EditSave::Failed: break;
    }
    return AccountResult::Failed;
}

// The stored values an AccountRow was filled from, for stillShown to compare. The columns must
// stay the ones listAccounts reads into name and role, or unchanged accounts would be reported as
// Changed.
ShownValues listed(const AccountRow &a)
{
    return {{QStringLiteral("numbers"), a.name}, {QStringLiteral("jurisdiction"), a.role}};
}

// True comes back only with *ok true. False means the name is free only while *ok is true as well,
// so the caller has to look at both.
bool nameTaken(DbConnection &db, const QString &userName, bool *ok)
{
    RecordSet rs(db);
    *ok = rs.openQuery(Sql::exactMatch(Table::users, QStringLiteral("numbers"), userName, {QStringLiteral("numbers")}));
    // Compared here too: a server's collation may ignore case or trailing blanks.
    for (; *ok && !rs.atEnd(); rs.moveNext()) {
        if (rs.readText(0) == userName)
            return true;
    }
    *ok = *ok && !rs.failed();
    return false;
}

// How many administrator accounts can log in and open 用户管理 and 权限管理;
// -1 when they could not be read.
int workingAdministrators(DbConnection &db)
{
    bool ok = false;
    const QList<QStringList> admins = readAll<QStringList>(
        db,
        Sql::exactMatch(Table::users, QStringLiteral("jurisdiction"), administratorRoleName(),
                        {QStringLiteral("jurisdiction"), QStringLiteral("cipher"), QStringLiteral("权限")}),
        &ok, [](RecordSet &rs) { return QStringList{rs.readText(0), rs.readText(1), rs.readText(2)}; });
    if (!ok)
        return -1;
    // The three texts stand in the order of the columns selected above: role, stored password,
    // permission text.
    int working = 0;
    for (const QStringList &a : admins) {
        if (isWorkingAdministrator(a[0], a[1], a[2]))
            ++working;
    }
    return working;
}

// Runs the change and commits it, unless it takes away the last
// administrator who could still put the accounts right.
AccountResult runUpdate(DbConnection &db, Transaction &tx, const Statement &st)
{
    // Counted inside the caller's transaction, so both counts see the same database apart from
    // this one statement. -1 is a failed read and must not pass for zero administrators.
    const int before = workingAdministrators(db);
    if (before < 0 || !db.execute(st))
        return AccountResult::Failed;
    const int after = workingAdministrators(db);
    if (after < 0)
        return AccountResult::Failed;
    // Only the step from some to none is refused: 2 before and 1 after commits, 1 before and 0
    // after does not. With 0 before, the change goes through, so a database already without a
    // working administrator can still be edited. Returning here skips the commit.
    if (before > 0 && after == 0)
        return AccountResult::LastAdministrator;
    return tx.commit() ? AccountResult::Done : AccountResult::Failed;
}
} // namespace

bool isWorkingAdministrator(const QString &role, const QString &cipher, const QString &permissionText)
{
    // All four conditions must hold. An empty stored password cannot be used to log in, and an
    // empty permission text gives Silent, which is not Allowed. With the role and a password in
    // place, "用户管理|权限管理|" counts and "用户管理|" alone does not.
    return isAdministratorRole(role) && !cipher.isEmpty()
        && checkPermission(permissionText, QStringLiteral("用户管理")) == GateResult::Allowed
        && checkPermission(permissionText, QStringLiteral("权限管理")) == GateResult::Allowed;
}

QString administratorRuleText(AccountResult result)
{
    switch (result) {
    case AccountResult::NeedAdministrator: return QStringLiteral("只有管理员才可以更改管理员账户或授予管理员角色！");
    case AccountResult::LastAdministrator:
        return QStringLiteral("至少要保留一个可以登录并拥有“用户管理”和“权限管理”权限的管理员账户，本次修改未保存！");
    default: return {};
    }
}

QList<AccountRow> listAccounts(DbConnection &db, bool *ok)
{
    return readAll<AccountRow>(db, Sql::selectAll(Table::users, {QStringLiteral("id"), QStringLiteral("numbers"),
                                                                 QStringLiteral("jurisdiction")}),
                               ok, [](RecordSet &rs) {
                                   // The indexes follow the column list of the query, so both
                                   // change together. An ID that is no number becomes 0, which
                                   // stillShown and storedRole turn away.
                                   return AccountRow{rs.readText(0).toLongLong(), rs.readText(1), rs.readText(2)};
                               });
}

QList<RoleTemplate> listRoleTemplates(DbConnection &db, bool *ok)
{
    return readAll<RoleTemplate>(
        db,
        Sql::selectAll(Table::permissionTemplates,
                       {QStringLiteral("ID"), QStringLiteral("名称"), QStringLiteral("权限策略")}),
        ok,
        [](RecordSet &rs) { return RoleTemplate{rs.readText(0).toLongLong(), rs.readText(1), rs.readText(2)}; });
}

QList<PermissionEntry> listPermissionNames(DbConnection &db, bool *ok)
{
    return readAll<PermissionEntry>(db,
                                    Sql::selectAll(Table::permissions, {QStringLiteral("ID"), QStringLiteral("权限名称")}),
                                    ok, [](RecordSet &rs) {
                                        return PermissionEntry{rs.readText(0).toLongLong(), rs.readText(1)};
                                    });
}

QString templatePermissions(const QList<RoleTemplate> &templates, const QString &roleName)
{
    // Names must match exactly, letter case included. An empty result can also come from a
    // template whose text is empty.
    for (const RoleTemplate &t : templates) {
        if (t.name == roleName)
            return t.permissionText;
    }
    return QString();
}

QString accountPermissions(DbConnection &db, const QString &userName)
{
    RecordSet rs(db);
    if (!rs.openQuery(Sql::exactMatch(Table::users, QStringLiteral("numbers"), userName,
                                      {QStringLiteral("numbers"), QStringLiteral("权限")})))
        return QString();
    // The database may return names that differ in case or trailing blanks, so the exact one is
    // picked here. A failed read, an unknown name and an account without permissions all give an
    // empty text.
    for (; !rs.atEnd(); rs.moveNext()) {
        if (rs.readText(0) == userName)
            return rs.readText(1);
    }
    return QString();
}

int maxUserNameLength() { return textLimit(Table::users, QStringLiteral("numbers")); }
int maxRoleLength() { return textLimit(Table::users, QStringLiteral("jurisdiction")); }

AccountResult addAccount(DbConnection &db, const QString &actorRole, const QString &userName,
                         const QString &password, const QString &role, const QString &permissionText)
{
    Transaction tx(db, Tx::Write);
    // Locked before the check: two workstations adding one name wait for each other.
    if (!tx.started() || !db.lockExclusively(Table::users))
        return AccountResult::Failed;
    bool ok = false;
    if (nameTaken(db, userName, &ok))
        return AccountResult::NameExists;
    // Checked after the call because nameTaken also answers false when the read failed; going on
    // could store a name twice.
    if (!ok)
        return AccountResult::Failed;
    if (userName.isEmpty())
        return AccountResult::EmptyName;
    if (password.isEmpty())
        return AccountResult::EmptyPassword;
    // Covers creation only: a non-administrator may add accounts of any other role.
    if (isAdministratorRole(role) && !isAdministratorRole(actorRole))
        return AccountResult::NeedAdministrator;
    // An empty hash means hashing failed. Stored as it is, it would leave an account nobody can
    // log in to.
    const QString hash = hashPassword(password);
    if (hash.isEmpty())
        return AccountResult::Failed;
    // An added row cannot lower the number of working administrators, so LastAdministrator does
    // not come from here.
    return runUpdate(db, tx,
                     Sql::insert(Table::users, {{QStringLiteral("numbers"), userName},
                                                {QStringLiteral("cipher"), hash},
                                                {QStringLiteral("jurisdiction"), role},
                                                {QStringLiteral("权限"), permissionText}}));
}

AccountResult changeAccount(DbConnection &db, const QString &actorRole, const AccountRow &shown,
                            const QString &password, const QString &role, const QString &permissionText)
{
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return AccountResult::Failed;
    // Has to come before the role check: once it returns Done, shown.role is known to equal the
    // stored role and can be relied on.
    if (const AccountResult r = stillShown(db, shown.id, listed(shown)); r != AccountResult::Done)
        return r;
    // Looks at the old and the new role, so a non-administrator can neither demote an
    // administrator nor promote another account.
    if ((isAdministratorRole(shown.role) || isAdministratorRole(role)) && !isAdministratorRole(actorRole))
        return AccountResult::NeedAdministrator;
    ColumnValues values{{QStringLiteral("jurisdiction"), role}, {QStringLiteral("权限"), permissionText}};
    // An empty box keeps the password: an empty one could never log in again.
    if (!password.isEmpty()) {
        const QString hash = hashPassword(password);
        if (hash.isEmpty())
            return AccountResult::Failed;
        values.prepend({QStringLiteral("cipher"), hash});
    }
    // Taking the role or one of the two management permissions from the last working administrator
    // is caught in runUpdate, after the statement ran and before the commit.
    return runUpdate(db, tx, Sql::updateById(Table::users, values, shown.id));
}

AccountResult resetPassword(DbConnection &db, const QString &actorRole, const AccountRow &shown,
                            const QString &initialPassword)
{
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return AccountResult::Failed;
    if (const AccountResult r = stillShown(db, shown.id, listed(shown)); r != AccountResult::Done)
        return r;
    if (isAdministratorRole(shown.role) && !isAdministratorRole(actorRole))
        return AccountResult::NeedAdministrator;
    const QString hash = hashPassword(initialPassword);
    // An empty initial password is refused here even if it could be hashed, because the login does
    // not accept an empty one.
    if (initialPassword.isEmpty() || hash.isEmpty())
        return AccountResult::Failed;
    return runUpdate(db, tx, Sql::updateById(Table::users, {{QStringLiteral("cipher"), hash}}, shown.id));
}

AccountResult deleteAccount(DbConnection &db, qint64 id)
{
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return AccountResult::Failed;
    QString current;
    // A DELETE that matches no row still succeeds in SQL, so without this read a vanished account
    // would be reported as Done.
    if (!storedRole(db, id, &current))
        return AccountResult::NotFound;
    return runUpdate(db, tx, Sql::deleteById(Table::users, id));
}

OwnPasswordResult changeOwnPassword(DbConnection &db, const QString &userName, const QString &oldPassword,
                                    const QString &newPassword, const QString &confirmation)
{
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return OwnPasswordResult::Failed;
    RecordSet rs(db);
    qint64 id = 0;
    QString stored;
    // An account that could not be read is a failure, not a wrong password.
    if (!rs.openQuery(Sql::exactMatch(Table::users, QStringLiteral("numbers"), userName,
                                      {QStringLiteral("id"), QStringLiteral("numbers"), QStringLiteral("cipher")})))
        return OwnPasswordResult::Failed;
    for (; !rs.atEnd(); rs.moveNext()) {
        if (rs.readText(1) == userName) {
            id = rs.readText(0).toLongLong();
            stored = rs.readText(2);
            break;
        }
    }
    // Tells a read that broke off from a name that is not there; the latter leaves id at 0 and is
    // answered below like a wrong password.
    if (rs.failed())
        return OwnPasswordResult::Failed;
    rs.close();
    // The old password is checked first, so Mismatch and EmptyNewPassword are only reported to
    // someone who knew it.
    if (id <= 0 || !verifyPassword(stored, oldPassword))
        return OwnPasswordResult::WrongOldPassword;
    if (newPassword != confirmation)
        return OwnPasswordResult::Mismatch;
    // The login refuses an empty password, so an empty one would lock the user out.
    if (newPassword.isEmpty())
        return OwnPasswordResult::EmptyNewPassword;
    const QString hash = hashPassword(newPassword);
    // Written without runUpdate: the new hash is never empty and role and permissions stay as they
    // are, so the number of working administrators cannot fall.
    if (hash.isEmpty() || !db.execute(Sql::updateById(Table::users, {{QStringLiteral("cipher"), hash}}, id))
        || !tx.commit())
        return OwnPasswordResult::Failed;
    return OwnPasswordResult::Changed;
}

AccountResult setAccountPermissions(DbConnection &db, const QString &actorRole, const AccountPermissions &shown,
                                    const QString &permissionText)
{
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return AccountResult::Failed;
    // This window shows name and permission text, not the role, so those two are compared.
    const AccountResult r = stillShown(
        db, shown.id, {{QStringLiteral("numbers"), shown.name}, {QStringLiteral("权限"), shown.permissionText}});
    if (r != AccountResult::Done)
        return r;
    QString current;
    // AccountPermissions carries no role, so it is read from the row just checked. A miss at this
    // point is a failed read rather than an unknown account, hence Failed.
    if (!storedRole(db, shown.id, &current))
        return AccountResult::Failed;
    if (isAdministratorRole(current) && !isAdministratorRole(actorRole))
        return AccountResult::NeedAdministrator;
    return runUpdate(db, tx, Sql::updateById(Table::users, {{QStringLiteral("权限"), permissionText}}, shown.id));
}

EditSave setTemplatePermissions(DbConnection &db, const RoleTemplate &shown, const QString &permissionText)
{
    // The name is compared along with the text, so a template renamed meanwhile is not
    // overwritten. Accounts keep a permission text in their own row, which this does not touch.
    return updateShownRow(
        db, Table::permissionTemplates, shown.id,
        {{QStringLiteral("名称"), shown.name}, {QStringLiteral("权限策略"), shown.permissionText}},
        {{QStringLiteral("权限策略"), permissionText}});
}

QString initialPasswordSetting(const Settings &settings)
{
    const QString value = settings.read(QStringLiteral("User1"), QStringLiteral("初始密码"));
    // An empty setting counts as unset, since resetPassword would refuse an empty password.
    return value.isEmpty() ? QStringLiteral("9047") : value;
}

} // namespace shopdesk
