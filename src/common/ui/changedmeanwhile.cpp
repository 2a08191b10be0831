/*
 * Keeps the wording in one function, which the message box takes its text from as well.
 */
#include "common/ui/changedmeanwhile.h"

#include "common/messages.h"

namespace shopdesk {

QString changedMeanwhileText() { return QStringLiteral("该记录已被其他人修改或删除，请重新打开后再修改！"); }

void reportChangedMeanwhile(QWidget *parent)
{
    Messages::show(changedMeanwhileText(), QStringLiteral("NO"), MsgIcon::Warning, parent);
}

} // namespace shopdesk
