/*
 * Builds caption and field rows and a dialog's closing buttons, and shows stored values in combos.
 * Both addFormRow overloads go through captionLabel, so a label's objectName follows from its
 * caption by way of bareCaption and formLabelName.
 */
#include "common/ui/formkit.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace shopdesk {

QString bareCaption(const QString &caption)
{
    QString name;
    for (const QChar c : caption) {
        if (!c.isSpace())
            name.append(c);
    }
    // Runs once the blanks are gone, so that "电 话： " first becomes "电话：" and then "电话".
    while (name.endsWith(u'：') || name.endsWith(u':'))
        name.chop(1);
    return name;
}

QString formLabelName(const QString &caption)
{
    return QStringLiteral("标签_") + bareCaption(caption);
}

namespace {
QLabel *captionLabel(const QString &caption, QWidget *field)
{
    auto *label = named<QLabel>(formLabelName(caption), caption, field->parentWidget());
    label->setBuddy(field);
    return label;
}
} // namespace

QLabel *addFormRow(QGridLayout *grid, int row, int pair, const QString &caption, QWidget *field, int fieldColumns)
{
    QLabel *label = captionLabel(caption, field);
    grid->addWidget(label, row, pair * 2, Qt::AlignRight | Qt::AlignVCenter);
    // Pair 1 with fieldColumns 3 puts the label in column 2 and the field in columns 3 to 5.
    grid->addWidget(field, row, pair * 2 + 1, 1, qMax(1, fieldColumns));
    return label;
}

QLabel *addFormRow(QFormLayout *form, const QString &caption, QWidget *field)
{
    QLabel *label = captionLabel(caption, field);
    form->addRow(label, field);
    return label;
}

OkCancelRow makeOkCancelRow(QDialog *dialog, const QString &okName, const QString &okCaption,
                            const QString &cancelName, const QString &cancelCaption)
{
    OkCancelRow row;
    row.box = named<QDialogButtonBox>(QStringLiteral("按钮组_确定取消"), dialog);
    row.ok = row.box->addButton(okCaption, QDialogButtonBox::AcceptRole);
    row.ok->setObjectName(okName);
    row.cancel = row.box->addButton(cancelCaption, QDialogButtonBox::RejectRole);
    row.cancel->setObjectName(cancelName);
    row.ok->setDefault(true);
    // In a dialog a push button is auto-default unless told otherwise, and would take Enter once
    // focused.
    row.cancel->setAutoDefault(false);
    QObject::connect(row.box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return row;
}

void showStoredValue(QComboBox *combo, const QString &value)
{
    const int index = value.isEmpty() ? -1 : combo->findText(value, Qt::MatchExactly);
    if (index >= 0 || value.isEmpty()) {
        combo->setCurrentIndex(index);
        return;
    }
    if (combo->isEditable()) {
        // Changing the index rewrites the edit text, so the value has to be set after it.
        combo->setCurrentIndex(-1);
        combo->setEditText(value);
        return;
    }
    // With items 男 and 女, "未知" becomes index 2 of 3. It stays in the list, so a later call with it
    // finds it there.
    combo->addItem(value);
    combo->setCurrentIndex(combo->count() - 1);
}

} // namespace shopdesk
