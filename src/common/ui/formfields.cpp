#include "common/ui/formfields.h"

#include "common/ui/formkit.h"
#include "common/ui/lineboxes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace shopdesk {

QWidget *addFormField(QGridLayout *grid, const FieldSpec &spec, QWidget *parent)
{
    // A framed control is made inside its group box.
    QGroupBox *frame = spec.framed ? new QGroupBox(spec.caption, parent) : nullptr;
    if (frame)
        parent = frame;
    QWidget *field = nullptr;
    switch (spec.kind) {
    case FieldKind::Line:
    case FieldKind::ReadOnlyLine: {
        auto *box = named<QLineEdit>(spec.objectName, parent);
        if (spec.maxLength > 0)
            box->setMaxLength(spec.maxLength);
        if (spec.kind == FieldKind::ReadOnlyLine)
            setReadOnlyLook(box, true);
        field = box;
        break;
    }
    case FieldKind::Combo:
    case FieldKind::EditableCombo: {
        auto *combo = named<QComboBox>(spec.objectName, parent);
        combo->setEditable(spec.kind == FieldKind::EditableCombo);
        if (combo->isEditable() && spec.maxLength > 0)
            combo->lineEdit()->setMaxLength(spec.maxLength);
        field = combo;
        break;
    }
    case FieldKind::Text: {
        auto *text = named<QPlainTextEdit>(spec.objectName, parent);
        text->setTabChangesFocus(true);
        field = text;
        break;
    }
    }
    if (frame) {
        auto *inner = new QVBoxLayout(frame);
        inner->setContentsMargins(6, 4, 6, 6);
        inner->addWidget(field);
        grid->addWidget(frame, spec.row, spec.pair * 2, 1, qMax(1, spec.span) + 1);
    } else {
        addFormRow(grid, spec.row, spec.pair, spec.caption, field, spec.span);
    }
    return field;
}

QWidget *addViewBox(QGridLayout *grid, const FieldSpec &spec, QWidget *parent)
{
    if (spec.viewBoxName.isEmpty())
        return nullptr;
    auto *box = named<QLineEdit>(spec.viewBoxName, parent);
    box->setReadOnly(true);
    box->hide();
    grid->addWidget(box, spec.row, spec.pair * 2 + 1, 1, qMax(1, spec.span));
    return box;
}

void showFieldForViewing(QWidget *field, QWidget *viewBox)
{
    if (viewBox) {
        field->hide();
        viewBox->show();
    } else if (auto *box = qobject_cast<QLineEdit *>(field)) {
        box->setReadOnly(true);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(field)) {
        plain->setReadOnly(true);
    }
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
    return {};
}

} // namespace shopdesk
