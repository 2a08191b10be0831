/*
 * Turns a FieldDef into widgets and carries text between them and a row. addFieldControls builds
 * the control, stacks a hidden view box over it where one is named, and places them in the grid;
 * showFieldForViewing relies on that hidden state when it switches a field over to viewing.
 * setFieldText and fieldText go by the widget's class, not by the FieldDef, so the same pair
 * serves a control and its view box.
 */
#include "common/ui/formfields.h"

#include "common/clock.h"
#include "common/datetext.h"
#include "common/ui/formkit.h"
#include "common/ui/lineboxes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
QWidget *makeControl(const FieldDef &def, QWidget *parent)
{
    switch (def.kind) {
    case FieldKind::Line:
    case FieldKind::ReadOnlyLine: {
        auto *box = named<QLineEdit>(def.objectName, parent);
        // Passing 0 on would forbid typing altogether, so 0 leaves Qt's own limit in place.
        if (def.maxLength > 0)
            box->setMaxLength(def.maxLength);
        if (def.kind == FieldKind::ReadOnlyLine)
            setReadOnlyLook(box, true);
        return box;
    }
    case FieldKind::Combo:
    case FieldKind::EditableCombo: {
        auto *combo = named<QComboBox>(def.objectName, parent);
        combo->setEditable(def.kind == FieldKind::EditableCombo);
        // A combo has a lineEdit only once it is editable, hence setEditable first and the test
        // here.
        if (combo->isEditable() && def.maxLength > 0)
            combo->lineEdit()->setMaxLength(def.maxLength);
        return combo;
    }
    case FieldKind::Text: {
        auto *text = named<QPlainTextEdit>(def.objectName, parent);
        text->setTabChangesFocus(true);
        return text;
    }
    case FieldKind::Date: {
        auto *date = named<QDateEdit>(def.objectName, parent);
        date->setCalendarPopup(true);
        // This format is for the eye only: fieldText reads the day through dateText, whatever is
        // shown.
        date->setDisplayFormat(def.dateFormat.isEmpty() ? QStringLiteral("yyyy-MM-dd") : def.dateFormat);
        date->setDate(Clock::today());
        return date;
    }
    }
    return nullptr;
}
} // namespace

FieldControls addFieldControls(QGridLayout *grid, const FieldDef &def, QWidget *parent)
{
    FieldControls field;
    field.control = makeControl(def, parent);
    QWidget *cell = field.control;
    if (!def.viewBoxName.isEmpty()) {
        auto *viewBox = named<QLineEdit>(def.viewBoxName, parent);
        setReadOnlyLook(viewBox, true);
        viewBox->hide();
        field.viewBox = viewBox;
        // Both in one cell, so that either takes the same place.
        cell = new QWidget(parent);
        auto *stack = new QGridLayout(cell);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->addWidget(field.control, 0, 0);
        stack->addWidget(field.viewBox, 0, 0);
    }
    if (def.framed) {
        auto *frame = new QGroupBox(def.caption, parent);
        auto *inner = new QVBoxLayout(frame);
        inner->setContentsMargins(6, 4, 6, 6);
        inner->addWidget(cell);
        // Takes the label and control columns together: pair 1 with span 1 starts at column 2 and
        // covers 2 and 3. field.label stays null.
        grid->addWidget(frame, def.row, def.pair * 2, 1, qMax(1, def.span) + 1);
    } else {
        field.label = addFormRow(grid, def.row, def.pair, def.caption, cell, def.span);
        if (def.required)
            markRequired(field.label);
    }
    if (def.viewOnly) {
        if (field.label)
            field.label->hide();
        field.control->hide();
    }
    return field;
}

void markRequired(QLabel *label)
{
    // The blanks that align "名    称：" stay as typed.
    label->setTextFormat(Qt::RichText);
    // In rich text an unescaped "<" or "&" of the caption would be read as markup. Mark a label
    // once: text() then returns these spans, and a second call would escape and show them.
    label->setText(QStringLiteral("<span style=\"color:#d00000\">*</span><span style=\"white-space:pre\">") +
                   label->text().toHtmlEscaped() + QStringLiteral("</span>"));
}

QString missingFieldsText(const QString &message, const QStringList &captions)
{
    if (captions.isEmpty())
        return message;
    return message + QStringLiteral("\r\n请填写：") + captions.join(u'、');
}

void setFieldText(QWidget *field, const QString &text)
{
    if (auto *box = qobject_cast<QLineEdit *>(field)) {
        box->setText(text);
        // setText leaves the cursor at the end, which scrolls a long text to its tail.
        box->setCursorPosition(0);
    } else if (auto *combo = qobject_cast<QComboBox *>(field)) {
        showStoredValue(combo, text);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(field)) {
        plain->setPlainText(text);
    } else if (auto *date = qobject_cast<QDateEdit *>(field)) {
        // Without a valid day the box keeps what it had, in a new form today's date from
        // makeControl.
        const QDate day = parseDateText(text);
        if (day.isValid())
            date->setDate(day);
    }
}

QString fieldText(const QWidget *field)
{
    if (const auto *box = qobject_cast<const QLineEdit *>(field))
        return box->text();
    // A combo with nothing chosen gives "", which missingRequired counts as empty.
    if (const auto *combo = qobject_cast<const QComboBox *>(field))
        return combo->currentText();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(field))
        return plain->toPlainText();
    if (const auto *date = qobject_cast<const QDateEdit *>(field))
        return dateText(date->date());
    return {};
}

void showFieldForViewing(const FieldDef &def, const FieldControls &field)
{
    if (def.viewOnly) {
        if (field.label)
            field.label->show();
        field.control->show();
    }
    if (field.viewBox) {
        // Takes back the show above for a view-only field, so that the cell shows just the box.
        // FormFields::fill writes the text to both, so nothing is copied here.
        field.control->hide();
        field.viewBox->show();
    } else if (auto *box = qobject_cast<QLineEdit *>(field.control)) {
        setReadOnlyLook(box, true);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(field.control)) {
        setReadOnlyLook(plain, true);
    } else {
        field.control->setEnabled(false);
    }
}

} // namespace shopdesk
