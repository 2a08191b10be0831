/*
 * An event filter on the application catches the show event of each top-level dialog and centres
 * it the first time only, remembering this in a property of the dialog. A dialog hidden and shown
 * again therefore stays where the user left it.
 */
#include "common/ui/dialogplacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>

namespace shopdesk {

namespace {
const char placedProperty[] = "shopdeskPlaced";
}

DialogPlacement::DialogPlacement(QObject *parent) : QObject(parent) { qApp->installEventFilter(this); }

bool DialogPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (dialog && dialog->isWindow() && !dialog->property(placedProperty).toBool())
            placeOverParent(dialog);
    }
    return QObject::eventFilter(watched, event);
}

void placeOverParent(QWidget *dialog)
{
    // Marked before the early return, so a dialog without a visible parent window is not placed at
    // a later show either.
    dialog->setProperty(placedProperty, true);
    const QWidget *over = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (!over || !over->isVisible())
        return;
    QRect frame = dialog->frameGeometry();
    frame.moveCenter(over->frameGeometry().center());
    if (const QScreen *screen = over->screen()) {
        const QRect room = screen->availableGeometry();
        // Left and top are corrected last, so a dialog larger than the screen keeps its top left
        // corner in view.
        frame.moveRight(qMin(frame.right(), room.right()));
        frame.moveBottom(qMin(frame.bottom(), room.bottom()));
        frame.moveLeft(qMax(frame.left(), room.left()));
        frame.moveTop(qMax(frame.top(), room.top()));
    }
    dialog->move(frame.topLeft());
}

} // namespace shopdesk
