/*
 * Shows and edits one account's platform data on stacked pages, switched by a column of buttons at
 * the side. showPage reads the profile or the photos afresh from the database each time it is
 * called for them, and apply writes back only the page in view. The head picture goes its own way:
 * changeHead saves it at once, without apply, and announces the new bytes through headChanged. The
 * window keeps a reference to the connection, which must therefore outlive it.
 */
#include "online/ui/personalcenterwindow.h"

#include "common/messages.h"
#include "common/regularfile.h"
#include "common/ui/formkit.h"
#include "common/ui/lineboxes.h"
#include "online/platform.h"
#include "online/ui/profileform.h"

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
const QString okTitle = QStringLiteral("OK");
const QString noTitle = QStringLiteral("NO");
const QString readFailed = QStringLiteral("读取平台资料失败，请重新连接平台后再试！");
} // namespace

// The head arrives as bytes from the caller, so showing it needs no query. The closing showPage
// call does read the database, so a failed read warns while the window is still being constructed.
PersonalCenterWindow::PersonalCenterWindow(DbConnection &platform, const QString &number, const QByteArray &head,
                                           QWidget *parent)
    : QDialog(parent), platform_(platform), number_(number), head_(head)
{
    setWindowTitle(QStringLiteral("个人中心"));

    auto *account = named<QLineEdit>(QStringLiteral("编辑框_账号"), this);
    account->setText(number);
    setReadOnlyLook(account, true);
    headBox_ = named<QLabel>(QStringLiteral("图片框_头像"), this);
    headBox_->setFixedSize(64, 64);
    headBox_->setFrameShape(QFrame::StyledPanel);
    headBox_->setAlignment(Qt::AlignCenter);
    auto *headButton = named<QPushButton>(QStringLiteral("按钮_更换头像"), QStringLiteral("更换头像"), this);
    // Buttons in a dialog are auto-default unless told otherwise, and Enter in a line edit would
    // then press one of them. The page, apply and quit buttons are switched off for the same
    // reason.
    headButton->setAutoDefault(false);

    auto *side = new QVBoxLayout;
    side->addWidget(headBox_, 0, Qt::AlignHCenter);
    side->addWidget(headButton);
    side->addWidget(account);
    // A caption's position is the index its button hands to showPage, so this order must match the
    // order in which pages are added to pages_ below, and ProfilePage and PhotosPage must equal
    // the positions of their pages. Inserting a caption without its page shifts every later button
    // to the wrong page.
    const QStringList captions{QStringLiteral("个人资料"), QStringLiteral("公司照片"), QStringLiteral("等级特权"),
                               QStringLiteral("高级设置")};
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = named<QPushButton>(QStringLiteral("图形_") + captions.at(i), captions.at(i), this);
        b->setCheckable(true);
        b->setAutoDefault(false);
        side->addWidget(b);
        pageButtons_.append(b);
        connect(b, &QPushButton::clicked, this, [this, i] { showPage(i); });
    }
    side->addStretch();

    pages_ = named<QStackedWidget>(QStringLiteral("选择夹_个人中心"), this);
    auto *profilePage = new QWidget;
    profile_ = new ProfileForm(profilePage);
    password_ = named<QLineEdit>(QStringLiteral("编辑框_密码"), profilePage);
    password_->setEchoMode(QLineEdit::Password);
    password_->setMaxLength(30);
    auto *passwordRow = new QGridLayout;
    addFormRow(passwordRow, 0, 0, QStringLiteral("登录密码："), password_);
    passwordRow->addWidget(new QLabel(QStringLiteral("留空则密码不修改！"), profilePage), 0, 2);
    auto *profileLayout = new QVBoxLayout(profilePage);
    profileLayout->addWidget(profile_);
    profileLayout->addLayout(passwordRow);
    profileLayout->addStretch();
    pages_->addWidget(profilePage);

    auto *photosPage = new QWidget;
    photos_ = new CompanyPhotosForm(photosPage);
    auto *photosLayout = new QVBoxLayout(photosPage);
    photosLayout->addWidget(photos_);
    photosLayout->addStretch();
    pages_->addWidget(photosPage);
    for (const QString &empty : {QStringLiteral("等级特权"), QStringLiteral("高级设置")}) {
        auto *page = new QWidget;
        auto *l = new QVBoxLayout(page);
        l->addWidget(new QLabel(empty + QStringLiteral("：暂无内容。"), page));
        l->addStretch();
        pages_->addWidget(page);
    }

    auto *applyButton = named<QPushButton>(QStringLiteral("按钮_应用"), QStringLiteral("应用"), this);
    auto *quit = named<QPushButton>(QStringLiteral("按钮_退出"), QStringLiteral("退出"), this);
    applyButton->setAutoDefault(false);
    quit->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(applyButton);
    buttons->addWidget(quit);

    auto *right = new QVBoxLayout;
    right->addWidget(pages_, 1);
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(side);
    layout->addLayout(right, 1);

    connect(applyButton, &QPushButton::clicked, this, &PersonalCenterWindow::apply);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(headButton, &QPushButton::clicked, this, &PersonalCenterWindow::changeHead);

    showHead();
    showPage(ProfilePage);
}

int PersonalCenterWindow::currentPage() const { return pages_->currentIndex(); }

// Reads on every call, so edits not yet applied are replaced by the stored values when the user
// returns to a page, or clicks the button of the page already open. After a failed read the page
// stays in view with whatever its fields held before.
void PersonalCenterWindow::showPage(int page)
{
    pages_->setCurrentIndex(page);
    // A checkable button toggles itself when clicked, so a second click on the current page's
    // button would leave it unchecked. Setting all of them here keeps exactly the current one
    // checked.
    for (int i = 0; i < pageButtons_.size(); ++i)
        pageButtons_.at(i)->setChecked(i == page);
    // Override cursors stack, so every branch below has to restore exactly once. Each does so
    // before a warning can open, as the message would otherwise sit under the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (page == ProfilePage) {
        const auto profile = loadProfile(platform_, number_);
        QApplication::restoreOverrideCursor();
        if (!profile) {
            Messages::warn(readFailed, noTitle, this);
            return;
        }
        profile_->setProfile(*profile);
        // The loaded profile carries no password. An empty box tells saveProfile to leave the
        // stored one alone, so text typed on an earlier visit must not linger.
        password_->clear();
    } else if (page == PhotosPage) {
        const auto photos = loadPhotos(platform_, number_);
        QApplication::restoreOverrideCursor();
        if (!photos) {
            Messages::warn(readFailed, noTitle, this);
            return;
        }
        photos_->setPhotos(*photos);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

// On the two placeholder pages neither branch matches and the button does nothing.
void PersonalCenterWindow::apply()
{
    if (currentPage() == ProfilePage) {
        const QString problem = saveProfile(platform_, number_, profile_->profile(), password_->text());
        if (!problem.isEmpty()) {
            Messages::warn(problem, noTitle, this);
            return;
        }
        // Emptied once written, so that applying again does not write the password a second time.
        // After a failure the text stays for another attempt.
        password_->clear();
        Messages::info(QStringLiteral("应用成功！"), okTitle, this);
    } else if (currentPage() == PhotosPage) {
        // Nothing is written until the form reports itself complete.
        if (!photos_->complete()) {
            Messages::warn(QStringLiteral("为设置图片信息！"), noTitle, this);
            return;
        }
        if (!savePhotos(platform_, number_, photos_->photos())) {
            Messages::warn(QStringLiteral("保存失败，请重新连接平台后再试！"), noTitle, this);
            return;
        }
        Messages::info(QStringLiteral("应用成功！"), okTitle, this);
    }
}

// Each check returns early, so the database, head_ and the picture on screen stay as they were
// unless the file is regular, small enough, decodable and saved.
void PersonalCenterWindow::changeHead()
{
    const QString file = Messages::openFileName(
        QStringLiteral("选择头像"), {},
        QStringLiteral("图片文件 (*.JPG *.jpg *.JPEG *.jpeg *.gif *.GIF *.png *.PNG *.bmp *.BMP)"), this);
    if (file.isEmpty())
        return;
    if (const QString reason = notRegularFileReason(file); !reason.isEmpty()) {
        Messages::warn(reason, noTitle, this);
        return;
    }
    QFile f;
    QByteArray bytes;
    // The limit is 8,388,608 bytes. A file of exactly that size is read; one byte more leaves
    // bytes empty, and the user gets the same message as for a file that is no picture.
    if (openRegularFile(f, file) && f.size() <= 8 * 1024 * 1024)
        bytes = f.readAll();
    QPixmap check;
    // The dialog's filter goes by file extension only, so decoding is what shows that the content
    // is a picture. The pixmap is then dropped: the file's own bytes are saved, not a scaled copy.
    if (bytes.isEmpty() || !check.loadFromData(bytes)) {
        Messages::warn(QStringLiteral("该文件不是可以显示的图片！"), noTitle, this);
        return;
    }
    if (!saveHead(platform_, number_, bytes)) {
        Messages::warn(QStringLiteral("保存失败，请重新连接平台后再试！"), noTitle, this);
        return;
    }
    // Changed only after the save succeeded, so the window and the receivers of headChanged never
    // get a picture the platform refused.
    head_ = bytes;
    showHead();
    emit headChanged(bytes);
    Messages::info(QStringLiteral("更换成功！"), okTitle, this);
}

// The picture is fitted into the fixed 64 by 64 box with its proportions kept: one of 300 by 150
// becomes 64 by 32. Empty or undecodable bytes clear the box, so no earlier picture remains.
void PersonalCenterWindow::showHead()
{
    QPixmap picture;
    if (!head_.isEmpty() && picture.loadFromData(head_))
        headBox_->setPixmap(picture.scaled(headBox_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        headBox_->clear();
}

} // namespace shopdesk
