/*
 * Filters control characters out of line edits through a validator, and recolours read-only boxes.
 * The validator cleans the text in place instead of rejecting it, so a paste keeps its other
 * characters.
 */
#include "common/ui/lineboxes.h"

#include "common/textinput.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPalette>

namespace shopdesk {

QValidator::State NoControlCharacters::validate(QString &input, int &pos) const
{
    if (hasControlCharacters(input)) {
        // Count what is kept left of the cursor before input is replaced: for a, TAB, b with pos
        // 3, the cursor moves to 2.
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
void showReadOnly(QWidget *box, bool readOnly)
{
    QPalette pal = box->palette();
    // Colours come from the parent, since an earlier call may have changed the box's own Base.
    const QPalette normal = box->parentWidget() ? box->parentWidget()->palette() : QPalette();
    pal.setBrush(QPalette::Base, readOnly ? normal.brush(QPalette::Window) : normal.brush(QPalette::Base));
    box->setPalette(pal);
}
} // namespace

void setReadOnlyLook(QLineEdit *box, bool readOnly)
{
    box->setReadOnly(readOnly);
    showReadOnly(box, readOnly);
}

void setReadOnlyLook(QPlainTextEdit *box, bool readOnly)
{
    box->setReadOnly(readOnly);
    showReadOnly(box, readOnly);
}

} // namespace shopdesk
