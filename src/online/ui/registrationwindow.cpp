/*
 * Runs the registration dialog as a set of tab pages switched by buttons: the front page leads to
 * the company form, and a successful submit leads to the confirmation. registerCompany() gathers
 * the account boxes, the profile form and the photos into one Registration and hands it to
 * registerAccount(), whose returned text decides what follows. A non-empty text is shown as a
 * warning and the form stays as it was; an empty one means success, fills the confirmation and
 * clears the form. The connection is held by reference and must outlive the window.
 */
#include "online/ui/registrationwindow.h"

#include "common/datetext.h"
#include "common/messages.h"
#include "common/ui/formkit.h"
#include "online/platform.h"
#include "online/ui/profileform.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
const QString noTitle = QStringLiteral("NO");
}

RegistrationWindow::RegistrationWindow(DbConnection &platform, QWidget *parent) : QDialog(parent), platform_(platform)
{
    setWindowTitle(QStringLiteral("账号注册"));
    pages_ = named<QTabWidget>(QStringLiteral("选择夹_注册"), this);
    pages_->tabBar()->setEnabled(false); // pages are reached through their links

    // 首页
    auto *front = new QWidget;
    auto *company = named<QPushButton>(QStringLiteral("按钮_企业会员"), QStringLiteral("企业会员注册"), front);
    auto *personal = named<QPushButton>(QStringLiteral("按钮_个人会员"), QStringLiteral("个人会员注册"), front);
    auto *frontLayout = new QVBoxLayout(front);
    frontLayout->addStretch();
    auto *choice = new QHBoxLayout;
    choice->addStretch();
    choice->addWidget(company);
    choice->addWidget(personal);
    choice->addStretch();
    frontLayout->addLayout(choice);
    frontLayout->addStretch();
    frontLayout->addWidget(linkRow(front));
    // Tabs are numbered in the order they are added, and setCurrentIndex() is given the values of
    // Page: FrontPage 0, CompanyPage 1, PersonalPage 2, DonePage 3. A page added or moved here
    // needs the same change in the enum.
    pages_->addTab(front, QStringLiteral("首页"));

    // 企业会员
    auto *companyPage = new QWidget;
    number_ = named<QLineEdit>(QStringLiteral("编辑框_账号"), companyPage);
    password_ = named<QLineEdit>(QStringLiteral("编辑框_密码"), companyPage);
    password_->setEchoMode(QLineEdit::Password);
    number_->setMaxLength(20);
    password_->setMaxLength(30);
    date_ = named<QDateEdit>(QStringLiteral("日期框1"), companyPage);
    // Today is only the starting value; the day shown at submit is the one sent with the
    // registration.
    date_->setDate(QDate::currentDate());
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    auto *account = new QGridLayout;
    addFormRow(account, 0, 0, QStringLiteral("登录账号："), number_);
    addFormRow(account, 0, 1, QStringLiteral("登录密码："), password_);
    addFormRow(account, 1, 0, QStringLiteral("注册日期："), date_);
    profile_ = new ProfileForm(companyPage);
    photos_ = new CompanyPhotosForm(companyPage);
    auto *submit = named<QPushButton>(QStringLiteral("按钮_企业注册"), QStringLiteral("企业注册"), companyPage);
    // In a dialog a push button is auto-default unless told otherwise, so Enter in a text box
    // could press it and send a half-filled form.
    submit->setAutoDefault(false);
    auto *companyLayout = new QVBoxLayout(companyPage);
    companyLayout->addLayout(account);
    companyLayout->addWidget(profile_);
    companyLayout->addWidget(photos_);
    auto *submitRow = new QHBoxLayout;
    submitRow->addWidget(linkRow(companyPage), 1);
    submitRow->addWidget(submit);
    companyLayout->addLayout(submitRow);
    pages_->addTab(companyPage, QStringLiteral("企业会员"));

    // 个人会员
    auto *personalPage = new QWidget;
    auto *personalLayout = new QVBoxLayout(personalPage);
    personalLayout->addWidget(new QLabel(QStringLiteral("个人会员注册暂未开放。"), personalPage));
    personalLayout->addStretch();
    personalLayout->addWidget(linkRow(personalPage));
    pages_->addTab(personalPage, QStringLiteral("个人会员"));

    // 注册成功
    auto *donePage = new QWidget;
    done_ = named<QLabel>(QStringLiteral("标签_注册成功"), donePage);
    done_->setWordWrap(true);
    done_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *doneLayout = new QVBoxLayout(donePage);
    doneLayout->addWidget(done_);
    doneLayout->addStretch();
    doneLayout->addWidget(linkRow(donePage));
    pages_->addTab(donePage, QStringLiteral("注册成功"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages_);

    connect(company, &QPushButton::clicked, this, [this] {
        pages_->setCurrentIndex(CompanyPage);
        number_->setFocus();
    });
    connect(personal, &QPushButton::clicked, this,
            [this] { Messages::warn(QStringLiteral("未开放个人注册！"), noTitle, this); });
    connect(submit, &QPushButton::clicked, this, &RegistrationWindow::registerCompany);
}

// Builds a fresh row for the page given, since a widget can sit in only one page. The object names
// are the same each time, so a lookup by name has to start from the page. Going back only switches
// the index and keeps what was typed.
QWidget *RegistrationWindow::linkRow(QWidget *page)
{
    auto *row = new QWidget(page);
    auto *back = new QPushButton(QStringLiteral("返回首页"), row);
    back->setObjectName(QStringLiteral("按钮_返回首页"));
    auto *close = new QPushButton(QStringLiteral("关闭"), row);
    close->setObjectName(QStringLiteral("按钮_关闭"));
    for (QPushButton *b : {back, close}) {
        b->setFlat(true);
        b->setAutoDefault(false);
        b->setCursor(Qt::PointingHandCursor);
    }
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(back);
    layout->addWidget(close);
    layout->addStretch();
    connect(back, &QPushButton::clicked, this, [this] { pages_->setCurrentIndex(FrontPage); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    return row;
}

void RegistrationWindow::registerCompany()
{
    Registration r;
    r.number = number_->text();
    r.password = password_->text();
    r.profile = profile_->profile();
    r.registrationDate = dateText(date_->date());
    const CompanyPhotos photos = photos_->photos();
    r.facade = photos.facade;
    r.license = photos.license;
    r.identityCard = photos.identityCard;

    // The registration runs within this call, so the wait cursor is set before it. Each override
    // needs its own restore, and this one comes before the warning so that the message box shows
    // the normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString problem = registerAccount(platform_, r);
    QApplication::restoreOverrideCursor();
    if (!problem.isEmpty()) {
        Messages::warn(problem, noTitle, this);
        return;
    }
    QString number = r.number;
    // The confirmation shows the number without ordinary and full-width spaces: "ab 12" appears as
    // "ab12".
    number.remove(u' ').remove(QChar(0x3000));
    // The password is not shown again: whoever looks at the screen later
    // should not read it.
    done_->setText(QStringLiteral("\n登录账号：") + number
                   + QStringLiteral("\n\n账号密码：（已设置，请牢记您输入的密码）\n\n"
                                    "今后可使用本账号进行登录，请勿用平台做出非法事情，否则账号将会被冻结。\n"
                                    "新账号需经平台审核开通后方可登录。"));
    // Reached only after success, so a failed attempt leaves the input there for correction.
    // Emptying the boxes also keeps the password from still being in the form when it is opened
    // again; the registration date is left as it is.
    number_->clear();
    password_->clear();
    profile_->clear();
    photos_->setPhotos({});
    pages_->setCurrentIndex(DonePage);
}

} // namespace shopdesk
