/*
 * Splits a permission text into names and decides from them whether an action may run; passGate
 * turns that three-way answer into yes or no, with a message on refusal.
 */
#include "users/permissions.h"

#include "common/messages.h"

namespace shopdesk {

QStringList permissionPieces(const QString &permissionText)
{
    // "a|b|" splits into a, b and an empty remainder, which is dropped. An empty text splits into
    // one empty string, so it ends with no pieces.
    QStringList pieces = permissionText.split(u'|');
    if (!pieces.isEmpty() && pieces.constLast().isEmpty())
        pieces.removeLast();
    return pieces;
}

GateResult checkPermission(const QString &permissionText, const QString &permission)
{
    const QStringList pieces = permissionPieces(permissionText);
    if (pieces.isEmpty())
        return GateResult::Silent;
    return pieces.contains(permission) ? GateResult::Allowed : GateResult::Refused;
}

bool passGate(const QString &permissionText, const QString &permission, QWidget *parent)
{
    switch (checkPermission(permissionText, permission)) {
    case GateResult::Allowed:
        return true;
    case GateResult::Refused:
        Messages::warn(QStringLiteral("您无权操作该功能"), QStringLiteral("NO"), parent);
        return false;
    // Without any permissions the action is stopped, but no message appears.
    case GateResult::Silent:
        break;
    }
    return false;
}

QString administratorRoleName() { return QStringLiteral("管理员"); }
bool isAdministratorRole(const QString &role) { return role == administratorRoleName(); }

} // namespace shopdesk
