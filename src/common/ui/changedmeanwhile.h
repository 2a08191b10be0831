#pragma once
// The one message for an edit window whose record another window or
// workstation changed or deleted after it was opened: nothing was saved,
// and the clerk opens the record again to see what it holds now.
#include <QString>

class QWidget;

namespace shopdesk {

QString changedMeanwhileText();
// Shows it with the title "NO" and the warning icon.
void reportChangedMeanwhile(QWidget *parent);

} // namespace shopdesk
