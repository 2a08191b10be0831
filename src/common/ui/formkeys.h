#pragma once
// Tab and Enter in a form window go the way the clerk reads the form: row
// by row, left to right, and Enter saves only once the last box is reached.
#include <QList>

class QGridLayout;
class QPushButton;
class QWidget;

namespace shopdesk {

// The controls of a grid that take Tab, row by row and in a row from left
// to right; a cell of several (a box over a combo, a view box over its
// control, a row of choices) gives them in its own layout's order.
QList<QWidget *> gridControls(const QGridLayout *grid);

// Tab goes through the controls in that order; the controls that followed
// the first of them in the window (its buttons) follow the last.
void setTabChain(const QList<QWidget *> &order);

// Enter in a one-line box, a combo, a date box or a choice of `order` moves
// on to the next control of it that takes input (shown, enabled, not
// read-only; a choice of the same group counts as the same control), as Tab
// does; from the last such control it presses `save` when that is shown and
// enabled. `save` stops being the window's default button, so that Enter in
// a half-filled form never saves it. Multi-line boxes keep Enter for their
// line breaks.
void enterMovesThrough(const QList<QWidget *> &order, QPushButton *save);

// Both, over the controls of a form laid out in one grid.
void followGridOrder(const QGridLayout *grid, QPushButton *save);

} // namespace shopdesk
