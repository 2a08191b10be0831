/*
 * Collects a message and contact details, checks them and mails them without blocking the window.
 * submit() validates on the GUI thread, builds the complete mail there and hands it to a
 * background thread; a future watcher brings the result back to finishSending(). The sending_ flag
 * spans that time and keeps a second send from starting. A successful send closes the window,
 * while a failed one leaves it open with the text intact.
 */
#include "online/ui/feedbackwindow.h"

#include "common/backgroundthreads.h"
#include "common/messages.h"
#include "common/textinput.h"
#include "common/ui/formkit.h"
#include "common/ui/lineboxes.h"
#include "config/settings.h"
#include "online/feedbackmail.h"

#include <QFutureWatcher>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace shopdesk {

namespace {
// Compared with QString::size(), which counts UTF-16 units, so a character outside the basic
// plane, such as most emoji, counts as two.
constexpr int maxMessageLength = 5000;
const QString noTitle = QStringLiteral("NO");
} // namespace

// The settings are kept by reference and read again in submit(), so they must outlive the window.
FeedbackWindow::FeedbackWindow(const Settings &settings, const QString &account, const QString &version,
                               QWidget *parent)
    : QDialog(parent), settings_(settings)
{
    setWindowTitle(QStringLiteral("反馈留言"));

    auto *group = new QGroupBox(QStringLiteral("反馈留言"), this);
    message_ = named<QPlainTextEdit>(QStringLiteral("编辑框1"), group);
    // Tab moves on to the next field instead of being typed into the message; a pasted tab can
    // still get in, and submit() accepts it.
    message_->setTabChangesFocus(true);
    message_->setMinimumSize(420, 150);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(message_);

    systemName_ = named<QLineEdit>(QStringLiteral("编辑框_系统名称"), this);
    companyName_ = named<QLineEdit>(QStringLiteral("编辑框_公司名称"), this);
    account_ = named<QLineEdit>(QStringLiteral("编辑框_反馈账户"), this);
    version_ = named<QLineEdit>(QStringLiteral("编辑框_系统版本"), this);
    telephone_ = named<QLineEdit>(QStringLiteral("编辑框_联系电话"), this);
    qq_ = named<QLineEdit>(QStringLiteral("编辑框_联系qq"), this);
    telephone_->setMaxLength(30);
    qq_->setMaxLength(20);
    for (QLineEdit *shown : {systemName_, companyName_, account_, version_})
        setReadOnlyLook(shown, true);

    systemName_->setText(settings.read(QStringLiteral("系统配置"), QStringLiteral("标题")));
    companyName_->setText(settings.read(QStringLiteral("打印配置"), QStringLiteral("表头名称")));
    account_->setText(account);
    version_->setText(version);

    auto *grid = new QGridLayout;
    addFormRow(grid, 0, 0, QStringLiteral("系统名称："), systemName_);
    addFormRow(grid, 0, 1, QStringLiteral("公司名称："), companyName_);
    addFormRow(grid, 1, 0, QStringLiteral("反馈账户："), account_);
    addFormRow(grid, 1, 1, QStringLiteral("系统版本："), version_);
    addFormRow(grid, 2, 0, QStringLiteral("联系电话："), telephone_);
    addFormRow(grid, 2, 1, QStringLiteral("联 系 QQ："), qq_);

    auto *note = named<QLabel>(QStringLiteral("标签_未设置"), notConfiguredText(), this);
    note->setStyleSheet(QStringLiteral("color: #b00000;"));
    // Decided once, when the window is built; submit() looks at the settings anew and does not
    // rely on this label.
    note->setVisible(!feedbackMailServer(settings).configured());

    submit_ = named<QPushButton>(QStringLiteral("按钮_提交反馈留言"), QStringLiteral("提交反馈留言"), this);
    submit_->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(note, 1);
    buttons->addWidget(submit_);

    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    setMinimumWidth(600);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(submit_, &QPushButton::clicked, this, &FeedbackWindow::submit);
}

void FeedbackWindow::submit()
{
    // submit() is a public slot and can be called without the button, so disabling the button
    // alone would not prevent a second send.
    if (sending_)
        return;
    const MailServer server = feedbackMailServer(settings_);
    if (!server.configured()) {
        Messages::warn(notConfiguredText(), noTitle, this);
        return;
    }
    const QString text = message_->toPlainText();
    if (text.trimmed().isEmpty()) {
        Messages::warn(QStringLiteral("留言内容不能为空！"), noTitle, this);
        message_->setFocus();
        return;
    }
    // Line breaks and tabs are legitimate in the message, so they are taken out of a copy before
    // the control character check. The mail still gets the original text. The two contact fields
    // are single lines and are checked as they are.
    QString withoutLines = text;
    withoutLines.remove(u'\n').remove(u'\t');
    if (hasControlCharacters(withoutLines) || hasControlCharacters(telephone_->text())
        || hasControlCharacters(qq_->text())) {
        Messages::warn(QStringLiteral("留言和联系方式中不能有控制字符！"), noTitle, this);
        return;
    }
    // The untrimmed text counts: 5000 units pass, 5001 are refused and the text stays for
    // shortening.
    if (text.size() > maxMessageLength) {
        Messages::warn(QStringLiteral("留言内容不能超过%1个字！").arg(maxMessageLength), noTitle, this);
        message_->setFocus();
        return;
    }

    const Feedback feedback{text,
                            systemName_->text(),
                            companyName_->text(),
                            account_->text(),
                            version_->text(),
                            telephone_->text(),
                            qq_->text()};
    // Built here because the widgets may be read only on the GUI thread. The worker then needs
    // nothing but its own copies of server and mail.
    const QByteArray mail = feedbackMail(server, feedback, QDateTime::currentDateTime());

    sending_ = true;
    submit_->setEnabled(false);
    setCursor(Qt::WaitCursor);
    // A child of the window, so if the window is destroyed during a send, finishSending() is not
    // called on a dead object. The send itself holds copies and does not depend on the window.
    auto *watcher = new QFutureWatcher<MailResult>(this);
    // Connected before setFuture(), so that even a send that ends at once is noticed.
    connect(watcher, &QFutureWatcher<MailResult>::finished, this, [this, watcher] {
        // Deletion waits for the event loop, so result() can still be read on the next line.
        watcher->deleteLater();
        finishSending(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(&backgroundThreads(), [server, mail] { return sendMail(server, mail, feedbackMailTimeoutMs); }));
}

// Runs on the GUI thread through the watcher. The busy state is undone first, so the window is
// usable again whatever the result. sendFinished is emitted once for each send, after the user has
// dismissed the message box.
void FeedbackWindow::finishSending(MailResult result)
{
    sending_ = false;
    submit_->setEnabled(true);
    unsetCursor();
    switch (result) {
    case MailResult::Sent:
        Messages::info(thanksText(), QStringLiteral("OK"), this);
        // Emitted before accept(), so listeners hear of the result while the window is still open.
        emit sendFinished(result);
        accept();
        return;
    case MailResult::ConnectFailed:
        Messages::warn(connectFailedText(), noTitle, this);
        break;
    case MailResult::SendFailed:
        Messages::warn(sendFailedText(), noTitle, this);
        break;
    }
    emit sendFinished(result);
}

} // namespace shopdesk
