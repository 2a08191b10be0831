#pragma once
// The program's message sink: real message boxes, file dialogs and input
// boxes. Installed once by main(); tests use a MessageRecorder instead.
#include "common/messages.h"

namespace shopdesk {

class QtMessageSink : public MessageSink {
public:
    void show(QWidget *parent, const QString &text, const QString &title, MsgIcon icon) override;
    bool ask(QWidget *parent, const QString &text, const QString &title, MsgIcon icon) override;
    bool askCancelDefault(QWidget *parent, const QString &text, const QString &title, MsgIcon icon) override;
    int choose(QWidget *parent, const QString &text, const QString &title, MsgIcon icon,
               const QStringList &choices) override;
    QString openFileName(QWidget *parent, const QString &title, const QString &dir, const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &title, const QString &proposed,
                         const QString &filter) override;
    bool inputText(QWidget *parent, const QString &title, const QString &label, QString &value) override;
};

// "desc|*.bak|desc2|*.*" (pairs of description and pattern) becomes Qt's
// "desc (*.bak);;desc2 (*.*)"; a filter without "|" is kept as it is.
QString qtFileFilter(const QString &filter);

} // namespace shopdesk
