/*
 * Flattens a form's grid into a list of its controls in reading order, then leads Tab and Enter
 * along that list. The collect functions call one another down through nested layouts and
 * containers until they meet widgets that take Tab. An EnterMovesOn filter keeps the list and
 * picks the next control at each key press, so controls may be hidden or disabled later; those
 * added later are not in it.
 */
#include "common/ui/formkeys.h"

#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>

#include <algorithm>

namespace shopdesk {

namespace {
void collectLayout(const QLayout *layout, QList<QWidget *> *out);

// A widget that takes Tab or has a focus proxy ends the descent, so a combo's inner parts are not
// listed apart. Hidden controls are listed too; takesInput passes over them when Enter is pressed.
void collectWidget(QWidget *w, QList<QWidget *> *out)
{
    if ((w->focusPolicy() & Qt::TabFocus) || w->focusProxy()) {
        out->append(w);
        return;
    }
    if (w->layout()) {
        collectLayout(w->layout(), out);
        return;
    }
    for (QWidget *c : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        collectWidget(c, out);
}

void collectItem(QLayoutItem *item, QList<QWidget *> *out)
{
    if (QWidget *w = item->widget())
        collectWidget(w, out);
    else if (const QLayout *inner = item->layout())
        collectLayout(inner, out);
}

void collectLayout(const QLayout *layout, QList<QWidget *> *out)
{
    QList<int> items;
    for (int i = 0; i < layout->count(); ++i)
        items.append(i);
    // A grid numbers its items as they were added, so they are sorted by row, then column: (1,0),
    // (0,2), (0,0) become (0,0), (0,2), (1,0). Items sharing a cell keep their order.
    if (const auto *grid = qobject_cast<const QGridLayout *>(layout)) {
        const auto cell = [grid](int index) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            return std::pair{row, column};
        };
        std::stable_sort(items.begin(), items.end(), [&](int a, int b) { return cell(a) < cell(b); });
    }
    for (int i : items)
        collectItem(layout->itemAt(i), out);
}

bool isMultiLine(const QWidget *w)
{
    return qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w);
}

bool isReadOnly(const QWidget *w)
{
    if (const auto *box = qobject_cast<const QLineEdit *>(w))
        return box->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(w))
        return plain->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(w))
        return text->isReadOnly();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(w))
        return spin->isReadOnly();
    return false;
}

// isVisibleTo asks whether the control shows whenever its window does, so the answer holds before
// the window opens. Null stands for a control since deleted.
bool takesInput(const QWidget *w)
{
    return w && !qobject_cast<const QPushButton *>(w) && w->isEnabled() && w->isVisibleTo(w->window())
        && ((w->focusPolicy() & Qt::TabFocus) || w->focusProxy()) && !isReadOnly(w);
}

QButtonGroup *choiceGroup(const QWidget *w)
{
    const auto *button = qobject_cast<const QAbstractButton *>(w);
    return button ? button->group() : nullptr;
}

// Turns Enter into a step along the order. Its pointers are guarded: a control deleted while the
// window lives becomes null and is skipped.
class EnterMovesOn : public QObject {
public:
    EnterMovesOn(const QList<QWidget *> &order, QPushButton *save, QObject *parent) : QObject(parent), save_(save)
    {
        for (QWidget *w : order)
            order_.append(w);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the number pad carries KeypadModifier and counts too; with Shift, Ctrl or Alt
        // the key goes on to the control.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() & ~Qt::KeypadModifier)
            return false;
        const int at = indexOf(qobject_cast<QWidget *>(watched));
        if (at < 0)
            return false;
        if (QWidget *next = nextAfter(at))
            next->setFocus(Qt::TabFocusReason);
        else if (save_ && save_->isVisibleTo(save_->window()) && save_->isEnabled())
            save_->click();
        // Swallowed even when there was nowhere to go, or a dialog could press its default button.
        return true;
    }

private:
    // The control of the order that is the widget or holds it (the box of a
    // combo); none for a popup of it (a combo's list takes Enter itself).
    int indexOf(const QWidget *w) const
    {
        const QWidget *window = w ? w->window() : nullptr;
        for (; w && w->window() == window; w = w->parentWidget()) {
            for (int i = 0; i < order_.size(); ++i) {
                if (order_[i] == w)
                    return i;
            }
        }
        return -1;
    }

    QWidget *nextAfter(int at) const
    {
        // With choices A and B of one group followed by box C, Enter on A skips B and reaches C.
        QButtonGroup *group = choiceGroup(order_[at]);
        for (int i = at + 1; i < order_.size(); ++i) {
            QWidget *w = order_[i];
            if (!takesInput(w) || (group && choiceGroup(w) == group))
                continue;
            // A group of choices is entered at the one chosen, as Tab does.
            if (QButtonGroup *choices = choiceGroup(w); choices && choices->checkedButton())
                return choices->checkedButton();
            return w;
        }
        return nullptr;
    }

    QList<QPointer<QWidget>> order_;
    QPointer<QPushButton> save_;
};
} // namespace

QList<QWidget *> gridControls(const QGridLayout *grid)
{
    QList<QWidget *> out;
    collectLayout(grid, &out);
    return out;
}

void setTabChain(const QList<QWidget *> &order)
{
    // Front to back, since setTabOrder places the second widget right after the first: (A, B),
    // then (B, C).
    for (int i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

void enterMovesThrough(const QList<QWidget *> &order, QPushButton *save)
{
    if (order.isEmpty())
        return;
    if (save) {
        // Both are needed: a dialog may still make an auto-default button its default.
        save->setDefault(false);
        save->setAutoDefault(false);
    }
    // The window owns the filter, so the controls must already be in their final window.
    auto *filter = new EnterMovesOn(order, save, order.first()->window());
    for (QWidget *w : order) {
        // These get no filter yet stay in the order, so Enter can still lead into a multi-line
        // box.
        if (isMultiLine(w) || qobject_cast<QPushButton *>(w))
            continue;
        w->installEventFilter(filter);
        // A key may reach an inner part first; indexOf leads from it back to the listed control.
        for (QWidget *part : w->findChildren<QWidget *>()) {
            if (part->window() == w->window())
                part->installEventFilter(filter);
        }
    }
}

void followGridOrder(const QGridLayout *grid, QPushButton *save)
{
    const QList<QWidget *> order = gridControls(grid);
    setTabChain(order);
    enterMovesThrough(order, save);
}

} // namespace shopdesk
