#pragma once
// Small rules every window applies to its one-line boxes.
#include <QValidator>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace shopdesk {

// Accepts every text but drops the control characters (NUL, TAB, CR, LF…)
// that a paste can bring into a one-line box.
class NoControlCharacters : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
};

// Puts the filter on the box unless it already has a validator of its own.
void dropControlCharacters(QLineEdit *box);
// The same for every one-line box of the window, those of editable combo
// boxes included. Call it once the window's controls are built.
void dropControlCharactersInWindow(QWidget *window);

// Read-only boxes are shown on the window's background, so that they do
// not look like boxes that take typing.
void setReadOnlyLook(QLineEdit *box, bool readOnly);
void setReadOnlyLook(QPlainTextEdit *box, bool readOnly);

} // namespace shopdesk
