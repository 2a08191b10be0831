/*
 * Changes how existing line edits behave without subclassing them. A validator owned by the box
 * strips control characters, and an event filter owned by the window turns Enter into a focus
 * move. The window-wide functions reach just the boxes that exist when they are called.
 */
#include "common/ui/lineboxes.h"

#include "common/textinput.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>

namespace shopdesk {

QValidator::State NoControlCharacters::validate(QString &input, int &pos) const
{
    if (hasControlCharacters(input)) {
        // Counted on the old text, so it must come before the overwrite: for "ab\tcd" with pos 4,
        // the part before the cursor cleans to "abc" and pos becomes 3.
        const int before = int(withoutControlCharacters(QStringView(input).left(pos)).size());
        input = withoutControlCharacters(input);
        pos = before;
    }
    return Acceptable;
}

void NoControlCharacters::fixup(QString &input) const { input = withoutControlCharacters(input); }

void dropControlCharacters(QLineEdit *box)
{
    if (box && !box->validator())
        box->setValidator(new NoControlCharacters(box));
}

void dropControlCharactersInWindow(QWidget *window)
{
    for (QLineEdit *box : window->findChildren<QLineEdit *>())
        dropControlCharacters(box);
}

namespace {
class EnterMovesOn : public QObject {
public:
    EnterMovesOn(QWidget *window, QWidget *last) : QObject(window), last_(last) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() & ~Qt::KeypadModifier)
            return false;
        auto *box = qobject_cast<QWidget *>(watched);
        // An editable combo box passed as `last` gets its keys through its inner line edit, hence
        // the ancestor test.
        if (!box || box == last_ || (last_ && last_->isAncestorOf(box)))
            return false;
        for (QWidget *next = box->nextInFocusChain(); next && next != box; next = next->nextInFocusChain()) {
            if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisibleTo(box->window())
                && next->window() == box->window()) {
                next->setFocus(Qt::TabFocusReason);
                break;
            }
        }
        // Consumed even when no control qualifies, so Enter still stays away from the default
        // button.
        return true;
    }

private:
    QWidget *last_;
};
} // namespace

void enterMovesToNextBox(QWidget *window, QWidget *last)
{
    auto *filter = new EnterMovesOn(window, last);
    for (QLineEdit *box : window->findChildren<QLineEdit *>())
        box->installEventFilter(filter);
}

void setReadOnlyLook(QLineEdit *box, bool readOnly)
{
    box->setReadOnly(readOnly);
    QPalette pal = box->palette();
    // Taken from the parent because the box's own Base may already have been replaced by an
    // earlier call.
    const QPalette normal = box->parentWidget() ? box->parentWidget()->palette() : QPalette();
    pal.setBrush(QPalette::Base, readOnly ? normal.brush(QPalette::Window) : normal.brush(QPalette::Base));
    box->setPalette(pal);
}

} // namespace shopdesk
