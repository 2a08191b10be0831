/*
 * Flattens a window's child widgets into one string, so unsaved input shows up as a difference
 * between two strings. The caller keeps an earlier formState() result as its baseline, and
 * mayDiscard() builds the text again to compare.
 */
#include "common/ui/formstate.h"

#include "common/messages.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace shopdesk {

namespace {

QString modelText(const QAbstractItemModel *model)
{
    QStringList cells;
    for (int r = 0; model && r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data().toString();
        // The row mark keeps shapes apart: without it, one row holding a and b would read the same
        // as two rows of one cell.
        cells << QStringLiteral("\n");
    }
    return cells.join(u'\t');
}

QString widgetText(const QWidget *w)
{
    if (auto *line = qobject_cast<const QLineEdit *>(w))
        return line->text();
    if (auto *combo = qobject_cast<const QComboBox *>(w))
        return combo->currentText();
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(w))
        return plain->toPlainText();
    if (auto *rich = qobject_cast<const QTextEdit *>(w))
        return rich->toPlainText();
    if (auto *spin = qobject_cast<const QAbstractSpinBox *>(w))
        return spin->text();
    // An uncheckable button gives empty text, so a changed caption is no edit.
    if (auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->isCheckable() && button->isChecked() ? QStringLiteral("1") : QString();
    if (auto *view = qobject_cast<const QAbstractItemView *>(w))
        return modelText(view->model());
    return QString();
}

} // namespace

// The form must be a top-level window: for an embedded widget no child's window() equals it, and
// the text stays empty.
QString formState(const QWidget *form)
{
    QStringList texts;
    for (const QWidget *w : form->findChildren<QWidget *>()) {
        // A combo's own line box is read through the combo.
        if (w->window() == form && !qobject_cast<const QComboBox *>(w->parentWidget()))
            texts << widgetText(w);
    }
    // The separator keeps neighbours apart: "ab", "c" must differ from "a", "bc".
    return texts.join(QChar(0x1f));
}

bool mayDiscard(QDialog *form, const QString &unchanged)
{
    // Equal texts return true without asking.
    return formState(form) == unchanged
        || Messages::askBeforeLoss(QStringLiteral("填写的内容还没有保存，确定要关闭并放弃这些内容吗？"),
                                   Messages::defaultTitle, MsgIcon::Question, form);
}

} // namespace shopdesk
