/*
 * Returns the caller's flag unchanged and, when it is false, first shows one fixed warning through
 * Messages.
 */
#include "common/ui/readfailure.h"

#include "common/messages.h"

namespace shopdesk {

QString readFailureText() { return QStringLiteral("读取数据失败，列表不完整！请检查数据库后再试。"); }

bool reportUnlessFilled(bool filled, QWidget *parent)
{
    if (!filled)
        Messages::show(readFailureText(), QStringLiteral("NO"), MsgIcon::Warning, parent);
    return filled;
}

} // namespace shopdesk
