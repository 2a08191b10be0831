#pragma once
// Account administration over User1: adding, changing, resetting and
// deleting accounts, the role templates (权限策略) and the permission
// catalogue (权限). Passwords are stored as hashes only.
#include "db/rowwrites.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace shopdesk {

class DbConnection;
class Settings;

struct AccountRow {
    qint64 id = 0;
    QString name; // numbers
    QString role; // jurisdiction
};

struct RoleTemplate {
    qint64 id = 0;
    QString name;           // 名称
    QString permissionText; // 权限策略
};

// An account's permissions as the permissions window shows them.
struct AccountPermissions {
    qint64 id = 0;
    QString name;           // numbers
    QString permissionText; // 权限
};

struct PermissionEntry {
    qint64 id = 0;
    QString name; // 权限名称
};

// Every account / role template / permission name, in table order. *ok is
// false when the table could not be read whole.
QList<AccountRow> listAccounts(DbConnection &db, bool *ok = nullptr);
QList<RoleTemplate> listRoleTemplates(DbConnection &db, bool *ok = nullptr);
QList<PermissionEntry> listPermissionNames(DbConnection &db, bool *ok = nullptr);

// The permission text of the first template of that name; "" when none is.
QString templatePermissions(const QList<RoleTemplate> &templates, const QString &roleName);
// The stored permission text of the account named exactly so.
QString accountPermissions(DbConnection &db, const QString &userName);

// The longest user name, password and role the table holds.
int maxUserNameLength();
int maxRoleLength();

enum class AccountResult {
    Done,
    NameExists,        // "用户名存在！"
    EmptyName,         // "用户名不能为空！"
    EmptyPassword,     // "用户密码不能为空！"
    NeedAdministrator, // an administrator account or role touched by a non-administrator
    NotFound,          // no account chosen (a deletion: none with that ID)
    Changed,           // the account was changed or deleted after the window showed it
    LastAdministrator, // no administrator could log in and manage users and permissions afterwards
    Failed,            // the database refused
};

// Whether an account of that role, stored password and permission text is
// an administrator who can log in and open 用户管理 and 权限管理.
bool isWorkingAdministrator(const QString &role, const QString &cipher, const QString &permissionText);

// The warning a window shows for the refusals of the rules on
// administrators; empty for every other result.
QString administratorRuleText(AccountResult result);

// Adds an account with the role's template permissions. Only an
// administrator (actorRole "管理员") may create an administrator.
AccountResult addAccount(DbConnection &db, const QString &actorRole, const QString &userName,
                         const QString &password, const QString &role, const QString &permissionText);
// Changes, resets and permission changes write over the account `shown`
// (the row as the window showed it) only while it still holds what the
// window showed; Changed otherwise.
// Sets role and permission text of the account and, when a password is
// given, its password. An administrator account is changed, and the role
// "管理员" given, only by an administrator.
AccountResult changeAccount(DbConnection &db, const QString &actorRole, const AccountRow &shown,
                            const QString &password, const QString &role, const QString &permissionText);
// Sets the password to `initialPassword`; an administrator's password is
// reset only by an administrator.
AccountResult resetPassword(DbConnection &db, const QString &actorRole, const AccountRow &shown,
                            const QString &initialPassword);
// Changes, resets and deletions never leave the database without an
// administrator account that can log in and open 用户管理 and 权限管理
// (LastAdministrator, nothing changed).
AccountResult deleteAccount(DbConnection &db, qint64 id);

enum class OwnPasswordResult { Changed, WrongOldPassword, Mismatch, EmptyNewPassword, Failed };
// The logged-in user's own password change.
OwnPasswordResult changeOwnPassword(DbConnection &db, const QString &userName, const QString &oldPassword,
                                    const QString &newPassword, const QString &confirmation);

// Replaces the permission text of an account (an administrator's only by an
// administrator) / a role template, over the text the window showed.
AccountResult setAccountPermissions(DbConnection &db, const QString &actorRole, const AccountPermissions &shown,
                                    const QString &permissionText);
EditSave setTemplatePermissions(DbConnection &db, const RoleTemplate &shown, const QString &permissionText);

// The initial password of a reset: [User1] 初始密码, "9047" when unset.
QString initialPasswordSetting(const Settings &settings);

} // namespace shopdesk
