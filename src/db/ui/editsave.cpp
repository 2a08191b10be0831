/*
 * Turns the outcome of a save into a yes or no for the edit window, with one message shown for
 * every outcome but Saved.
 */
#include "db/ui/editsave.h"

#include "common/messages.h"

namespace shopdesk {

QString changedMeanwhileText() { return QStringLiteral("该记录已被其他人修改或删除，请重新打开后再修改！"); }

void reportChangedMeanwhile(QWidget *parent)
{
    Messages::show(changedMeanwhileText(), QStringLiteral("NO"), MsgIcon::Warning, parent);
}

bool editSaved(const DbConnection &db, EditSave saved, const QString &failure, const QString &failureTitle,
               QWidget *parent)
{
    switch (saved) {
    case EditSave::Saved: return true;
    case EditSave::Changed: reportChangedMeanwhile(parent); return false;
    case EditSave::Closed: Messages::show(failure, failureTitle, MsgIcon::None, parent); return false;
    // Leaves the switch because only a failed save asks the connection for its text; Closed shows
    // the window's own unchanged.
    case EditSave::Failed: break;
    }
    Messages::show(db.failureText(failure), failureTitle, MsgIcon::None, parent);
    return false;
}

} // namespace shopdesk
