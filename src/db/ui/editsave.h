#pragma once
// What an edit window tells the clerk when its save stored nothing. The
// record changed or went away on another window or workstation after the
// window read it: one message for every window, and the clerk opens the
// record again to see what it holds now.
#include "db/dbconnection.h"
#include "db/rowwrites.h"

#include <QString>

class QWidget;

namespace shopdesk {

QString changedMeanwhileText();
// Shows it with the title "NO" and the warning icon.
void reportChangedMeanwhile(QWidget *parent);

// True when the save stored the edit. Otherwise the clerk is told why: the
// record changed meanwhile, or the window's own failure text (with its
// title, no icon) for anything else; a failed save that waited too long
// for another workstation's lock, or found the server away, says so instead
// (DbConnection::failureText).
bool editSaved(const DbConnection &db, EditSave saved, const QString &failure, const QString &failureTitle,
               QWidget *parent);

} // namespace shopdesk
