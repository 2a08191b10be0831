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
QWidget *makeControl(const FieldSpec &spec, QWidget *parent)
{
    switch (spec.kind) {
    case FieldKind::Line:
    case FieldKind::ReadOnlyLine: {
        auto *box = named<QLineEdit>(spec.objectName, parent);
        if (spec.maxLength > 0)
            box->setMaxLength(spec.maxLength);
        if (spec.kind == FieldKind::ReadOnlyLine)
            setReadOnlyLook(box, true);
        return box;
    }
    case FieldKind::Combo:
    case FieldKind::EditableCombo: {
        auto *combo = named<QComboBox>(spec.objectName, parent);
        combo->setEditable(spec.kind == FieldKind::EditableCombo);
        if (combo->isEditable() && spec.maxLength > 0)
            combo->lineEdit()->setMaxLength(spec.maxLength);
        return combo;
    }
    case FieldKind::Text: {
        auto *text = named<QPlainTextEdit>(spec.objectName, parent);
        text->setTabChangesFocus(true);
        return text;
    }
    case FieldKind::Date: {
        auto *date = named<QDateEdit>(spec.objectName, parent);
        date->setCalendarPopup(true);
        date->setDisplayFormat(spec.dateFormat.isEmpty() ? QStringLiteral("yyyy-MM-dd") : spec.dateFormat);
        date->setDate(Clock::today());
        return date;
    }
    }
    return nullptr;
}
} // namespace

FieldControls addFieldControls(QGridLayout *grid, const FieldSpec &spec, QWidget *parent)
{
    FieldControls field;
    field.control = makeControl(spec, parent);
    QWidget *cell = field.control;
    if (!spec.viewBoxName.isEmpty()) {
        auto *viewBox = named<QLineEdit>(spec.viewBoxName, parent);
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
    if (spec.framed) {
        auto *frame = new QGroupBox(spec.caption, parent);
        auto *inner = new QVBoxLayout(frame);
        inner->setContentsMargins(6, 4, 6, 6);
        inner->addWidget(cell);
        grid->addWidget(frame, spec.row, spec.pair * 2, 1, qMax(1, spec.span) + 1);
    } else {
        field.label = addFormRow(grid, spec.row, spec.pair, spec.caption, cell, spec.span);
    }
    if (spec.viewOnly) {
        if (field.label)
            field.label->hide();
        field.control->hide();
    }
    return field;
}

QWidget *addFormField(QGridLayout *grid, const FieldSpec &spec, QWidget *parent)
{
    return addFieldControls(grid, spec, parent).control;
}

void setFieldText(QWidget *field, const QString &text)
{
    if (auto *box = qobject_cast<QLineEdit *>(field)) {
        box->setText(text);
        box->setCursorPosition(0);
    } else if (auto *combo = qobject_cast<QComboBox *>(field)) {
        showStoredValue(combo, text);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(field)) {
        plain->setPlainText(text);
    } else if (auto *date = qobject_cast<QDateEdit *>(field)) {
        const QDate day = parseDateText(text);
        if (day.isValid())
            date->setDate(day);
    }
}

QString fieldText(const QWidget *field)
{
    if (const auto *box = qobject_cast<const QLineEdit *>(field))
        return box->text();
    if (const auto *combo = qobject_cast<const QComboBox *>(field))
        return combo->currentText();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(field))
        return plain->toPlainText();
    if (const auto *date = qobject_cast<const QDateEdit *>(field))
        return dateText(date->date());
    return {};
}

void showFieldForViewing(const FieldSpec &spec, const FieldControls &field)
{
    if (spec.viewOnly) {
        if (field.label)
            field.label->show();
        field.control->show();
    }
    if (field.viewBox) {
        field.control->hide();
        field.viewBox->show();
    } else if (auto *box = qobject_cast<QLineEdit *>(field.control)) {
        setReadOnlyLook(box, true);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(field.control)) {
        plain->setReadOnly(true);
    } else {
        field.control->setEnabled(false);
    }
}

} // namespace shopdesk
