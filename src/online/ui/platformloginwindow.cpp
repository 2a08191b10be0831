/*
 * Asks for an account and password, checks them against the platform and keeps the resulting
 * account for the caller to read once the dialog has closed. The constructor builds the form and
 * prefills the last account name; login() validates the input, waits for the network time through
 * waitForLoginTime(), then calls platformLogin() and acts on its status. Only a successful login
 * fills account_, so that field tells the caller whether anyone logged in. A failed attempt leaves
 * the window open for another try.
 */
#include "online/ui/platformloginwindow.h"

#include "common/messages.h"
#include "common/ui/formkit.h"
#include "config/settings.h"
#include "online/networkinfo.h"
#include "online/onlinesettings.h"
#include "online/ui/registrationwindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
const QString noTitle = QStringLiteral("NO");
}

PlatformLoginWindow::PlatformLoginWindow(DbConnection &platform, const Settings &settings, QFuture<QString> loginTime,
                                         std::function<QString()> ip, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), platform_(platform), settings_(settings),
      loginTime_(std::move(loginTime)), ip_(std::move(ip))
{
    setObjectName(QStringLiteral("窗口_平台登录"));
    setStyleSheet(QStringLiteral("#窗口_平台登录 { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
                                 "stop:0 #1f5fa8, stop:1 #3f9ad8); }"));
    // White captions on the blue ground, set on each label: a rule for all
    // labels under this window would also whiten the registration window.
    const QString white = QStringLiteral("color: white;");
    auto *title = new QLabel(QStringLiteral("供货平台登录"), this);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    title->setFont(big);
    title->setStyleSheet(white);

    number_ = named<QLineEdit>(QStringLiteral("编辑框_账号"), this);
    password_ = named<QLineEdit>(QStringLiteral("编辑框_密码"), this);
    password_->setEchoMode(QLineEdit::Password);
    number_->setMaxLength(20);
    password_->setMaxLength(30);
    auto *grid = new QGridLayout;
    addFormRow(grid, 0, 0, QStringLiteral("账号："), number_)->setStyleSheet(white);
    addFormRow(grid, 1, 0, QStringLiteral("密码："), password_)->setStyleSheet(white);

    auto *loginButton = named<QPushButton>(QStringLiteral("图形登录"), QStringLiteral("登  录"), this);
    loginButton_ = loginButton;
    auto *registerButton = named<QPushButton>(QStringLiteral("图形注册"), QStringLiteral("注  册"), this);
    auto *closeButton = named<QPushButton>(QStringLiteral("图形关闭"), QStringLiteral("关  闭"), this);
    // QDialog lets Return press an auto-default button. With that off, Return does only what is
    // connected below: it moves from account to password, and from password to login().
    for (QPushButton *b : {loginButton, registerButton, closeButton})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(loginButton);
    buttons->addWidget(registerButton);
    buttons->addWidget(closeButton);

    const QString site = settings.read(OnlineKeys::section, OnlineKeys::vendorSite).trimmed();
    auto *link = named<QLabel>(QStringLiteral("透明标签_链接"), QStringLiteral("访问官方网站"), this);
    link->setCursor(Qt::PointingHandCursor);
    link->setVisible(!site.isEmpty());
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    link->setText(QStringLiteral("<a style=\"color:white\" href=\"#\">访问官方网站</a>"));
    // The href is a dummy; the handler opens the address captured from the settings. Only http and
    // https are passed to the desktop, so a setting written without a scheme makes the click do
    // nothing.
    connect(link, &QLabel::linkActivated, this, [site] {
        const QUrl url(site);
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            QDesktopServices::openUrl(url);
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->addWidget(title);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addWidget(link, 0, Qt::AlignRight);
    setMinimumWidth(340);

    QString last = settings.read(QStringLiteral("User1"), QStringLiteral("username"));
    // Removes spaces inside the name too, not just at its ends: "12 34" becomes "1234".
    last.remove(u' ');
    number_->setText(last);
    if (!last.isEmpty())
        password_->setFocus();

    // A replaceable member. The register button looks it up at click time, so a function assigned
    // after construction takes effect; the platform pane does this to run the window through its
    // own dialogRunner.
    openRegistration = [this, &platform] {
        RegistrationWindow window(platform, this);
        window.exec();
    };
    connect(password_, &QLineEdit::returnPressed, this, &PlatformLoginWindow::login);
    connect(number_, &QLineEdit::returnPressed, password_, qOverload<>(&QWidget::setFocus));
    connect(loginButton, &QPushButton::clicked, this, &PlatformLoginWindow::login);
    connect(registerButton, &QPushButton::clicked, this, [this] { openRegistration(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<QString> PlatformLoginWindow::waitForLoginTime()
{
    // The page was asked for when the window opened; it answers within its
    // time-out. Meanwhile the window keeps painting and the clerk may close it.
    if (!loginTime_.isValid())
        return unknownNetworkTime();
    // Once the future has finished this block is skipped, so a second attempt after a wrong
    // password gets the same time text at once. result() leaves the value in the future and can be
    // called repeatedly.
    if (!loginTime_.isFinished()) {
        QFutureWatcher<QString> watcher;
        QEventLoop loop;
        connect(&watcher, &QFutureWatcher<QString>::finished, &loop, &QEventLoop::quit);
        // Closing the dialog must end the nested loop as well, or login() would stay inside it
        // until the page answered.
        connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(loginTime_);
        waiting_ = true;
        loginButton_->setEnabled(false);
        QApplication::setOverrideCursor(Qt::BusyCursor);
        // The answer may have come since the first check, in which case there is nothing to wait
        // for.
        if (!loginTime_.isFinished())
            loop.exec();
        QApplication::restoreOverrideCursor();
        loginButton_->setEnabled(true);
        waiting_ = false;
        // Still unfinished here means the loop was ended by the dialog closing, so the caller must
        // give up the login.
        if (!loginTime_.isFinished())
            return std::nullopt;
    }
    return loginTime_.result();
}

void PlatformLoginWindow::login()
{
    const QString number = number_->text().trimmed();
    if (number.isEmpty()) {
        Messages::warn(QStringLiteral("登录账号不能为空！"), noTitle, this);
        number_->setFocus();
        return;
    }
    if (password_->text().isEmpty()) {
        Messages::warn(QStringLiteral("登录密码不能为空！"), noTitle, this);
        password_->setFocus();
        return;
    }
    // The disabled button does not stop Return in the password field from arriving here while the
    // nested loop runs. Without this test a second wait would start inside the first.
    if (waiting_)
        return;
    const std::optional<QString> time = waitForLoginTime();
    if (!time)
        return;
    loginTimeText_ = *time;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Runs on the interface thread, hence the wait cursor. The address is asked for only now, so
    // one that arrived while the clerk was typing is still used; with no ip function the text is
    // empty.
    const LoginOutcome out = platformLogin(platform_, number, password_->text(), ip_ ? ip_() : QString(), loginTimeText_);
    QApplication::restoreOverrideCursor();
    switch (out.status) {
    case LoginStatus::NoAccount:
        Messages::warn(QStringLiteral("无该用户！"), noTitle, this);
        return;
    case LoginStatus::WrongPassword:
        password_->clear();
        Messages::info(QStringLiteral("用户密码验证错误！"), noTitle, this);
        password_->setFocus();
        return;
    case LoginStatus::Frozen: {
        // The phone number is appended to the message as it stands; when the setting is empty the
        // message simply ends earlier.
        const QString phone = settings_.read(OnlineKeys::section, OnlineKeys::vendorPhone).trimmed();
        Messages::warn(QStringLiteral("该账号已被冻结！\n请与管理员联系！") + phone, noTitle, this);
        return;
    }
    case LoginStatus::Failed:
        Messages::warn(QStringLiteral("读取平台账号失败，请重新连接平台后再试！"), noTitle, this);
        return;
    case LoginStatus::LoggedIn:
        break;
    }
    // Must be set before accept(), because the caller reads account() and loggedIn() as soon as
    // the dialog returns. The name is remembered for the next prefill only after a successful
    // login.
    account_ = out.account;
    settings_.write(QStringLiteral("User1"), QStringLiteral("username"), number);
    accept();
}

} // namespace shopdesk
