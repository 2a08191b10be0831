#pragma once
// The one message for a list that could not be read whole (a damaged
// database, a missing table, a search the engine refused): the clerk must
// not take a short list for the whole one.
#include <QString>

class QWidget;

namespace shopdesk {

QString readFailureText();
// Shows the read-failure message (title "NO", warning icon) unless filled.
// Returns filled, so a caller can go on only with a whole list.
bool reportUnlessFilled(bool filled, QWidget *parent);

} // namespace shopdesk
