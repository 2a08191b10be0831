#pragma once
// "反馈留言": a message about the program, mailed to its vendor with the
// installation's name, the user and the contact details.
#include "online/curlclient.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace shopdesk {

class Settings;

class FeedbackWindow : public QDialog {
    Q_OBJECT
public:
    // account: the logged-in user; version: the program name and version
    // as the status bar shows it.
    FeedbackWindow(const Settings &settings, const QString &account, const QString &version,
                   QWidget *parent = nullptr);

    static QString thanksText() { return QStringLiteral("感谢您的反馈与留言，我们会更加的完善本系统！"); }
    static QString connectFailedText() { return QStringLiteral("留言服务器连接失败！"); }
    static QString sendFailedText() { return QStringLiteral("留言发送失败，留言已保留，请稍后再试！"); }
    static QString notConfiguredText()
    {
        return QStringLiteral("未设置留言服务器，无法发送留言。\n请在 version.ini 的[在线服务]中填写邮件服务器和收件人。");
    }

    bool sending() const { return sending_; }

public slots:
    void submit();

signals:
    // A send has ended (the window is then closed on success).
    void sendFinished(shopdesk::MailResult result);

private:
    void finishSending(MailResult result);

    const Settings &settings_;
    QPlainTextEdit *message_ = nullptr;
    QLineEdit *systemName_ = nullptr;
    QLineEdit *companyName_ = nullptr;
    QLineEdit *account_ = nullptr;
    QLineEdit *version_ = nullptr;
    QLineEdit *telephone_ = nullptr;
    QLineEdit *qq_ = nullptr;
    QPushButton *submit_ = nullptr;
    bool sending_ = false;
};

} // namespace shopdesk
