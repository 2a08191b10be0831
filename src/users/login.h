#pragma once
// The login check: the account whose user name equals the chosen name
// exactly, its password and its permission text.
#include <QString>
#include <QStringList>

namespace shopdesk {

class DbConnection;

// User names of every account, in table order.
QStringList accountNames(DbConnection &db);
// Role (jurisdiction) of the account named exactly so; "" when none is.
QString accountRole(DbConnection &db, const QString &userName);

enum class LoginStatus {
    EmptyPassword,  // "登录密码不能为空！"
    UnknownAccount, // no account of that name: stop without a message
    WrongPassword,  // "用户密码验证错误！"
    NoPermissions,  // "该用户未被设置操作权限！\r\n请与管理员联系！"
    Accepted,
};

struct LoginResult {
    LoginStatus status = LoginStatus::UnknownAccount;
    QString userName;
    QString role;
    QString permissionText;
};

// Checks the typed password of the named account. A password still stored
// in clear is replaced by its hash as soon as it was typed correctly once.
LoginResult checkLogin(DbConnection &db, const QString &userName, const QString &typedPassword);

} // namespace shopdesk
