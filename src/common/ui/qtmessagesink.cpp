/*
 * Carries out the program's message requests as Qt dialogs. A message call translates the icon and
 * line ends, picks an owner window, runs a modal box on the stack and turns the pressed button
 * into the return value. Both yes/no questions share askWith and differ in the default button;
 * both file choosers convert the filter before handing over to runFileDialog. Nothing is kept
 * between calls.
 */
#include "common/ui/qtmessagesink.h"

#include "common/ui/filedialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace shopdesk {

namespace {

QMessageBox::Icon boxIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Raises a given parent to its top-level window. Without one, an open modal dialog is preferred to
// the active window, so a new box stacks above that dialog instead of behind it. The result is
// null when the application has no active window, and the box then has no owner.
QWidget *ownerOf(QWidget *parent)
{
    if (parent)
        return parent->window();
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// Texts carry Windows line ends; a box shows them as plain line breaks.
QString displayText(const QString &text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return out;
}

} // namespace

QString qtFileFilter(const QString &filter)
{
    if (!filter.contains(u'|'))
        return filter;
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // Takes two parts at a time; a last description without a pattern is dropped, so "a|*.a|b"
    // yields only the "a" entry.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        // Semicolons separate patterns in the input, blanks in Qt: "*.xls;*.xlsx" becomes "*.xls
        // *.xlsx".
        const QString patterns = QString(parts.at(i + 1)).replace(u';', u' ').trimmed();
        // "(*.bak)" as description: the pattern already shows.
        if (description.startsWith(u'(') && description.endsWith(u')'))
            description = description.mid(1, description.size() - 2).trimmed();
        if (description == patterns || description.isEmpty())
            out << patterns;
        else
            out << description + QStringLiteral(" (") + patterns + u')';
    }
    if (out.isEmpty())
        return parts.constFirst();
    return out.join(QStringLiteral(";;"));
}

void QtMessageSink::show(QWidget *parent, const QString &text, const QString &title, MsgIcon icon)
{
    QMessageBox box(boxIcon(icon), title, displayText(text), QMessageBox::Ok, ownerOf(parent));
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}

namespace {
bool askWith(QWidget *parent, const QString &text, const QString &title, MsgIcon icon,
             QMessageBox::StandardButton preferred)
{
    QMessageBox box(boxIcon(icon), title, displayText(text), QMessageBox::Ok | QMessageBox::Cancel,
                    ownerOf(parent));
    // The preferred button only decides what Enter does; Escape or closing the box counts as
    // Cancel and gives false.
    box.setDefaultButton(preferred);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}
} // namespace

bool QtMessageSink::ask(QWidget *parent, const QString &text, const QString &title, MsgIcon icon)
{
    return askWith(parent, text, title, icon, QMessageBox::Ok);
}

bool QtMessageSink::askCancelDefault(QWidget *parent, const QString &text, const QString &title, MsgIcon icon)
{
    return askWith(parent, text, title, icon, QMessageBox::Cancel);
}

// Returns the index of the pressed choice in choices, or -1 for Cancel. The platform may lay the
// buttons out in another order, so the pressed one is looked up by pointer in the order of adding;
// Cancel is not in that list, hence -1.
int QtMessageSink::choose(QWidget *parent, const QString &text, const QString &title, MsgIcon icon,
                          const QStringList &choices)
{
    QMessageBox box(boxIcon(icon), title, displayText(text), QMessageBox::Cancel, ownerOf(parent));
    QList<QAbstractButton *> buttons;
    for (const QString &choice : choices)
        buttons.append(box.addButton(choice, QMessageBox::AcceptRole));
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    return int(buttons.indexOf(box.clickedButton()));
}

QString QtMessageSink::openFileName(QWidget *parent, const QString &title, const QString &dir,
                                    const QString &filter)
{
    return runFileDialog(ownerOf(parent), title, dir, qtFileFilter(filter), QFileDialog::AcceptOpen);
}

QString QtMessageSink::saveFileName(QWidget *parent, const QString &title, const QString &proposed,
                                    const QString &filter)
{
    return runFileDialog(ownerOf(parent), title, proposed, qtFileFilter(filter), QFileDialog::AcceptSave);
}

bool QtMessageSink::inputText(QWidget *parent, const QString &title, const QString &label, QString &value)
{
    bool ok = false;
    // value is both the proposed text and the result. Cancel leaves it untouched; OK on an emptied
    // field returns true with an empty value, so callers must check for that themselves.
    const QString typed = QInputDialog::getText(ownerOf(parent), title, label, QLineEdit::Normal, value, &ok);
    if (ok)
        value = typed;
    return ok;
}

} // namespace shopdesk
