/*
 * Shows the login dialog and fills the session with the account that logged in. The constructor
 * lists the account names, selects the one remembered in the settings and shows its role; choosing
 * another name refreshes the role and empties the password box. logIn leaves the checking to
 * checkLogin and turns its status into a message or an accepted dialog. The session's user fields
 * are written only after the login and the saving of the remembered account have both succeeded.
 */
#include "users/ui/loginwindow.h"

#include "common/messages.h"
#include "common/numbertext.h"
#include "common/ui/lineboxes.h"
#include "users/login.h"
#include "users/session.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shopdesk {

LoginWindow::LoginWindow(Session &session, QWidget *parent)
    : QDialog(parent), session_(session)
{
    setWindowTitle(QStringLiteral("用户登录"));
    setFixedSize(410, 280);

    banner_ = new QLabel(this);
    banner_->setObjectName(QStringLiteral("透明标签1"));
    banner_->setAlignment(Qt::AlignCenter);
    banner_->setWordWrap(true);
    QFont bannerFont = banner_->font();
    bannerFont.setPointSizeF(bannerFont.pointSizeF() * 1.6);
    bannerFont.setBold(true);
    banner_->setFont(bannerFont);
    banner_->setMinimumHeight(64);
    banner_->setText(session_.settings.read(QStringLiteral("系统配置"), QStringLiteral("标题")));

    userNames_ = new QComboBox(this);
    userNames_->setObjectName(QStringLiteral("组合框_用户名"));
    userNames_->setEditable(false);

    role_ = new QLineEdit(QStringLiteral("*"), this);
    role_->setObjectName(QStringLiteral("编辑框_权限"));
    // Shows the role only; without focus it is skipped by mouse and Tab.
    role_->setFocusPolicy(Qt::NoFocus);

    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("编辑框密码"));
    password_->setEchoMode(QLineEdit::Password);

    loginButton_ = new QPushButton(QStringLiteral("登录"), this);
    loginButton_->setObjectName(QStringLiteral("图形登录"));
    loginButton_->setDefault(true);
    exitButton_ = new QPushButton(QStringLiteral("退出"), this);
    exitButton_->setObjectName(QStringLiteral("图形退出"));
    // A push button in a dialog is auto-default unless told otherwise and would take over Enter
    // when focused; this way Enter stays with the login button.
    exitButton_->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("用户名："), userNames_);
    form->addRow(QStringLiteral("权　限："), role_);
    form->addRow(QStringLiteral("密　码："), password_);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(loginButton_);
    buttons->addWidget(exitButton_);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(36, 12, 36, 16);
    layout->addWidget(banner_);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);

    setReadOnlyLook(role_, true);
    dropControlCharactersInWindow(this);
    setTabOrder(userNames_, password_);
    setTabOrder(password_, loginButton_);
    setTabOrder(loginButton_, exitButton_);

    userNames_->addItems(accountNames(session_.db));
    const int last = int(wholeNumber(parseNumber(session_.settings.read(QStringLiteral("User1"), QStringLiteral("user")))));
    // The setting holds a position in the list, not a name. With 5 accounts, 4 selects the last
    // one, while 5 or a negative number selects none; the empty name then has no role and cannot
    // log in.
    userNames_->setCurrentIndex(last >= 0 && last < userNames_->count() ? last : -1);
    // Called by hand because activated fires only when the user picks an entry, not on
    // setCurrentIndex.
    showRoleOfChosenUser();

    connect(userNames_, &QComboBox::activated, this, &LoginWindow::showRoleOfChosenUser);
    connect(loginButton_, &QPushButton::clicked, this, &LoginWindow::logIn);
    connect(exitButton_, &QPushButton::clicked, this, &LoginWindow::reject);
}

void LoginWindow::showRoleOfChosenUser()
{
    role_->setText(accountRole(session_.db, userNames_->currentText()));
    // A password typed for the account chosen before must not be tried on this one.
    password_->clear();
    password_->setFocus();
}

void LoginWindow::logIn()
{
    const QString no = QStringLiteral("NO");
    const LoginResult result = checkLogin(session_.db, userNames_->currentText(), password_->text());
    switch (result.status) {
    case LoginStatus::EmptyPassword:
        Messages::warn(QStringLiteral("登录密码不能为空！"), no, this);
        password_->setFocus();
        return;
    case LoginStatus::UnknownAccount:
        return;
    case LoginStatus::WrongPassword:
        // checkLogin fills in the user name before it verifies the password, so the log can name
        // the account. The session is still untouched here.
        qInfo("login refused (wrong password): %s", qUtf8Printable(result.userName));
        password_->clear();
        Messages::info(QStringLiteral("用户密码验证错误！"), no, this);
        password_->setFocus();
        return;
    case LoginStatus::NoPermissions:
        Messages::warn(QStringLiteral("该用户未被设置操作权限！\r\n请与管理员联系！"), no, this);
        return;
    case LoginStatus::Accepted:
        break;
    }
    // The remembered account is part of logging in: when version.ini cannot
    // take it, the login fails with the reason rather than half succeeding.
    if (!session_.settings.write(QStringLiteral("User1"), QStringLiteral("user"),
                                 QString::number(userNames_->currentIndex()))) {
        Messages::warn(Settings::writeFailureText(), no, this);
        return;
    }
    // Set before accept(), which ends the dialog, so the session is complete by the time the
    // caller goes on.
    session_.permissionText = result.permissionText;
    session_.userName = result.userName;
    session_.role = result.role;
    qInfo("login: %s", qUtf8Printable(result.userName));
    accept();
}

// Escape and the window's close button reach this override as well as the exit button, so each of
// them asks first. Without a yes the dialog stays open.
void LoginWindow::reject()
{
    if (Messages::ask(QStringLiteral("是否要退出系统"), QStringLiteral("提示！"), MsgIcon::None, this))
        QDialog::reject();
}

} // namespace shopdesk
