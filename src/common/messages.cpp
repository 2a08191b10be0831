/*
 * Passes every message, question and dialog on to the one installed sink, and holds the recorder
 * that can stand in for it. Without a sink a message is not shown and each question or dialog
 * returns its cancel value: false, -1 or an empty string. show also writes to the program log when
 * that is installed, with or without a sink. MessageRecorder installs itself on construction,
 * notes each call and takes its answers from the front of its queues.
 */
#include "common/messages.h"

#include "common/programlog.h"

namespace shopdesk {

namespace {
// Not owned: setSink only swaps the pointer, so a sink has to be uninstalled before it is
// destroyed.
MessageSink *currentSink = nullptr;
}

namespace Messages {

void setSink(MessageSink *s) { currentSink = s; }
MessageSink *sink() { return currentSink; }

void show(const QString &text, const QString &title, MsgIcon icon, QWidget *parent)
{
    // What the clerk was told (what went wrong above all) is in the log too.
    if (programLogInstalled()) {
        // Logged through "%s", so that a percent sign in the text is not taken for a format.
        const QByteArray line = (title + u' ' + text).toUtf8();
        if (icon == MsgIcon::Critical)
            qCritical("%s", line.constData());
        else if (icon == MsgIcon::Warning)
            qWarning("%s", line.constData());
        else
            qInfo("%s", line.constData());
    }
    if (currentSink)
        currentSink->show(parent, text, title, icon);
}

bool ask(const QString &text, const QString &title, MsgIcon icon, QWidget *parent)
{
    return currentSink && currentSink->ask(parent, text, title, icon);
}

bool askBeforeLoss(const QString &text, const QString &title, MsgIcon icon, QWidget *parent)
{
    return currentSink && currentSink->askCancelDefault(parent, text, title, icon);
}

int choose(const QString &text, const QStringList &choices, const QString &title, MsgIcon icon, QWidget *parent)
{
    return currentSink ? currentSink->choose(parent, text, title, icon, choices) : -1;
}

QString openFileName(const QString &title, const QString &dir, const QString &filter, QWidget *parent)
{
    return currentSink ? currentSink->openFileName(parent, title, dir, filter) : QString();
}

QString saveFileName(const QString &title, const QString &proposed, const QString &filter, QWidget *parent)
{
    return currentSink ? currentSink->saveFileName(parent, title, proposed, filter) : QString();
}

bool inputText(const QString &title, const QString &label, QString &value, QWidget *parent)
{
    return currentSink && currentSink->inputText(parent, title, label, value);
}

} // namespace Messages

// The sink found here is kept for the destructor, so recorders can be nested: when the inner one
// goes, the outer one records again.
MessageRecorder::MessageRecorder() : previous_(Messages::sink()) { Messages::setSink(this); }

MessageRecorder::~MessageRecorder()
{
    // A sink that was installed after this recorder stays in place.
    if (Messages::sink() == this)
        Messages::setSink(previous_);
}

void MessageRecorder::show(QWidget *, const QString &text, const QString &title, MsgIcon icon)
{
    entries.append({text, title, icon, false, false});
}

bool MessageRecorder::ask(QWidget *, const QString &text, const QString &title, MsgIcon icon)
{
    entries.append({text, title, icon, true, false});
    // An unscripted question is answered OK, the opposite of having no sink at all.
    return answers.isEmpty() ? true : answers.takeFirst();
}

bool MessageRecorder::askCancelDefault(QWidget *, const QString &text, const QString &title, MsgIcon icon)
{
    entries.append({text, title, icon, true, true});
    // Draws on the same queue as ask, so a test lists its answers in the order the questions come,
    // whichever kind they are.
    return answers.isEmpty() ? true : answers.takeFirst();
}

int MessageRecorder::choose(QWidget *, const QString &text, const QString &title, MsgIcon icon,
                            const QStringList &choices)
{
    entries.append({text, title, icon, true, true, choices});
    // Choices have a queue of their own and, unlike the OK/Cancel questions, fall back to Cancel.
    return chosen.isEmpty() ? -1 : chosen.takeFirst();
}

QString MessageRecorder::openFileName(QWidget *, const QString &title, const QString &, const QString &filter)
{
    dialogTitles.append(title);
    lastFilter = filter;
    // Open and save dialogs share this queue, so names are taken in the order the dialogs appear.
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

QString MessageRecorder::saveFileName(QWidget *, const QString &title, const QString &proposed, const QString &filter)
{
    dialogTitles.append(title);
    lastProposedFile = proposed;
    lastFilter = filter;
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

bool MessageRecorder::inputText(QWidget *, const QString &title, const QString &, QString &value)
{
    dialogTitles.append(title);
    // The proposed text is noted before the answer overwrites it. With no input queued, value
    // keeps what the caller put there.
    proposedInputs.append(value);
    if (inputs.isEmpty())
        return false;
    value = inputs.takeFirst();
    return true;
}

QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const auto &e : entries)
        out << e.text;
    return out;
}

} // namespace shopdesk
