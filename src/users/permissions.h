#pragma once
// What the logged-in user may do: the account's permission text, names
// each followed by "|".
#include <QString>
#include <QStringList>

class QWidget;

namespace shopdesk {

// The permission text split at every "|": the empty remainder after a final
// "|" is not a piece, an empty piece between two separators is one.
QStringList permissionPieces(const QString &permissionText);

enum class GateResult { Allowed, Refused, Silent };
// Exact, case-sensitive match of one piece; an empty text (no pieces) is
// Silent: neither the action nor a refusal.
GateResult checkPermission(const QString &permissionText, const QString &permission);

// The gate every gated action passes: true when the action may run; shows
// "您无权操作该功能" (title "NO", warning icon) when refused.
bool passGate(const QString &permissionText, const QString &permission, QWidget *parent = nullptr);

bool isAdministratorRole(const QString &role); // role text is exactly "管理员"
QString administratorRoleName();

} // namespace shopdesk
