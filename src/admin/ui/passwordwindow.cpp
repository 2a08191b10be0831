#include "admin/ui/passwordwindow.h"

#include "common/messages.h"
#include "common/ui/formkit.h"
#include "common/ui/lineboxes.h"
#include "users/accounts.h"
#include "users/session.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace shopdesk {

namespace {
QLineEdit *passwordBox(const QString &name, QWidget *parent)
{
    auto *box = named<QLineEdit>(name, parent);
    box->setEchoMode(QLineEdit::Password);
    // Longer input, pasted text included, is cut off at 128 characters.
    box->setMaxLength(128);
    return box;
}
} // namespace

PasswordWindow::PasswordWindow(Session &session, QWidget *parent) : QDialog(parent), session_(session)
{
    setObjectName(u"用户密码修改"_s);
    setWindowTitle(u"用户密码修改"_s);
    resize(280, 210);

    auto *group = new QGroupBox(u"密码修改"_s, this);
    auto *form = new QFormLayout(group);
    old_ = passwordBox(u"编辑框_原本密码"_s, group);
    new_ = passwordBox(u"编辑框_新密码"_s, group);
    confirm_ = passwordBox(u"编辑框_确认密码"_s, group);
    addFormRow(form, u"原本密码"_s, old_);
    addFormRow(form, u"新 密 码"_s, new_);
    addFormRow(form, u"确认密码"_s, confirm_);
    hint_ = named<QLabel>(u"标签_提示"_s, group);
    form->addRow(hint_);
    auto *ok = named<QPushButton>(u"按钮_确定"_s, u"确定"_s, group);
    // Enter in one of the boxes presses this button.
    ok->setDefault(true);
    form->addRow(ok);
    (new QVBoxLayout(this))->addWidget(group);

    connect(new_, &QLineEdit::textChanged, this, &PasswordWindow::compareNew);
    connect(confirm_, &QLineEdit::textChanged, this, &PasswordWindow::compareNew);
    connect(ok, &QPushButton::clicked, this, &PasswordWindow::store);
    dropControlCharactersInWindow(this);
    old_->setFocus();
}

void PasswordWindow::compareNew()
{
    // Two boxes that have been emptied again count as equal here; an empty new password gets its
    // own hint in store().
    hint_->setText(new_->text() == confirm_->text() ? u" 输入正确！"_s : u" 两次密码输入不一样"_s);
}

void PasswordWindow::store()
{
    switch (changeOwnPassword(session_.db, session_.userName, old_->text(), new_->text(), confirm_->text())) {
    case OwnPasswordResult::Changed:
        Messages::show(u"修改成功！"_s, u" YES"_s, MsgIcon::None, this);
        accept();
        return;
    case OwnPasswordResult::WrongOldPassword:
        hint_->setText(u" 原本密码输入错误！"_s);
        old_->setFocus();
        return;
    case OwnPasswordResult::Mismatch:
        hint_->setText(u" 两次密码输入不一样"_s);
        return;
    case OwnPasswordResult::EmptyNewPassword:
        hint_->setText(u" 新密码不能为空！"_s);
        new_->setFocus();
        return;
    case OwnPasswordResult::Failed:
        break;
    }
    Messages::show(session_.db.failureText(u"修改失败！"_s), u" NO"_s, MsgIcon::None, this);
}

} // namespace shopdesk
