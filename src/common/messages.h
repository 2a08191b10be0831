#pragma once
// The one seam through which every message box, question, file dialog and
// input box goes. The program installs a sink that shows real dialogs; tests
// install a MessageRecorder that records and scripts the answers.
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace shopdesk {

enum class MsgIcon { None, Information, Warning, Critical, Question };

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void show(QWidget *parent, const QString &text, const QString &title, MsgIcon icon) = 0;
    // OK/Cancel question; true only on OK.
    virtual bool ask(QWidget *parent, const QString &text, const QString &title, MsgIcon icon) = 0;
    // The same question where OK deletes, restores or empties data: Cancel
    // is the default button, so Enter keeps the data.
    virtual bool askCancelDefault(QWidget *parent, const QString &text, const QString &title, MsgIcon icon) = 0;
    // A question with a button per choice and Cancel, the default: the index
    // of the choice, or -1 for Cancel.
    virtual int choose(QWidget *parent, const QString &text, const QString &title, MsgIcon icon,
                       const QStringList &choices) = 0;
    // File dialogs: an empty result means the user cancelled.
    virtual QString openFileName(QWidget *parent, const QString &title, const QString &dir, const QString &filter) = 0;
    virtual QString saveFileName(QWidget *parent, const QString &title, const QString &proposed,
                                 const QString &filter) = 0;
    // Text input; false when cancelled.
    virtual bool inputText(QWidget *parent, const QString &title, const QString &label, QString &value) = 0;
};

namespace Messages {
// Title used by a message that has none of its own.
inline const QString defaultTitle = QStringLiteral("信息：");

void setSink(MessageSink *sink); // nullptr restores the default (none: all answers "cancel")
MessageSink *sink();

void show(const QString &text, const QString &title = defaultTitle, MsgIcon icon = MsgIcon::None,
          QWidget *parent = nullptr);
inline void info(const QString &text, const QString &title = defaultTitle, QWidget *parent = nullptr)
{
    show(text, title, MsgIcon::Information, parent);
}
inline void warn(const QString &text, const QString &title = defaultTitle, QWidget *parent = nullptr)
{
    show(text, title, MsgIcon::Warning, parent);
}
inline void error(const QString &text, const QString &title = defaultTitle, QWidget *parent = nullptr)
{
    show(text, title, MsgIcon::Critical, parent);
}
bool ask(const QString &text, const QString &title = defaultTitle, MsgIcon icon = MsgIcon::Question,
         QWidget *parent = nullptr);
// A question before deleting, restoring or emptying data (Cancel is the default).
bool askBeforeLoss(const QString &text, const QString &title = defaultTitle, MsgIcon icon = MsgIcon::Warning,
                   QWidget *parent = nullptr);
// One of several ways on, or none: the index in `choices`, -1 for Cancel.
int choose(const QString &text, const QStringList &choices, const QString &title = defaultTitle,
           MsgIcon icon = MsgIcon::Question, QWidget *parent = nullptr);
QString openFileName(const QString &title, const QString &dir, const QString &filter, QWidget *parent = nullptr);
QString saveFileName(const QString &title, const QString &proposed, const QString &filter, QWidget *parent = nullptr);
bool inputText(const QString &title, const QString &label, QString &value, QWidget *parent = nullptr);
} // namespace Messages

// Records every message and answers from scripted queues (tests).
class MessageRecorder : public MessageSink {
public:
    struct Entry {
        QString text;
        QString title;
        MsgIcon icon = MsgIcon::None;
        bool question = false;
        bool cancelIsDefault = false; // a question whose default button is Cancel
        QStringList choices = {};     // the buttons of a choice besides Cancel
    };
    QList<Entry> entries;
    QList<bool> answers;          // next answers to ask(); default true when empty
    QList<int> chosen;            // next answers to choose(); default -1 (Cancel) when empty
    QStringList fileNames;        // next answers to file dialogs; default "" (cancel)
    QStringList inputs;           // next answers to inputText(); cancel when empty
    QStringList dialogTitles;     // titles of the file dialogs and input boxes shown
    QStringList proposedInputs;   // the texts input boxes proposed, in order

    MessageRecorder();            // installs itself
    ~MessageRecorder() override;  // uninstalls itself

    void show(QWidget *, const QString &text, const QString &title, MsgIcon icon) override;
    bool ask(QWidget *, const QString &text, const QString &title, MsgIcon icon) override;
    bool askCancelDefault(QWidget *, const QString &text, const QString &title, MsgIcon icon) override;
    int choose(QWidget *, const QString &text, const QString &title, MsgIcon icon,
               const QStringList &choices) override;
    QString openFileName(QWidget *, const QString &title, const QString &dir, const QString &filter) override;
    QString saveFileName(QWidget *, const QString &title, const QString &proposed, const QString &filter) override;
    bool inputText(QWidget *, const QString &title, const QString &label, QString &value) override;

    Entry last() const { return entries.isEmpty() ? Entry{} : entries.constLast(); }
    QStringList texts() const;
    void clear() { entries.clear(); }
    QString lastProposedFile;     // the name a save dialog proposed
    QString lastFilter;

private:
    MessageSink *previous_ = nullptr;
};

} // namespace shopdesk
