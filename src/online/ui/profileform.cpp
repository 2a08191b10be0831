/*
 * Builds two reusable input widgets, one for a member's text details and one for three photos, and
 * moves whole structs in and out of them. A caller fills the boxes with setProfile() or
 * setPhotos() and reads the current state back with profile() or photos(); nothing is stored or
 * sent here. The widgets hold the only copy of the data, so a value read back is what the boxes
 * accepted, which can differ from what was set.
 */
#include "online/ui/profileform.h"

#include "common/ui/formkit.h"
#include "common/ui/photobox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace shopdesk {

ProfileForm::ProfileForm(QWidget *parent) : QWidget(parent)
{
    const auto box = [this](const char16_t *name, int maxLength) {
        // The limit also cuts text put in by setProfile(): a capital of 35 characters shows its
        // first 30, and profile() then returns only those 30.
        auto *edit = named<QLineEdit>(QString::fromUtf16(name), this);
        edit->setMaxLength(maxLength);
        return edit;
    };
    name_ = box(u"编辑框_姓名", 20);
    sex_ = named<QComboBox>(QStringLiteral("组合框_性别"), this);
    sex_->addItems({QStringLiteral("男"), QStringLiteral("女")});
    fontsize_ = box(u"编辑框_注册字号", 50);
    companyName_ = box(u"编辑框_公司名称", 50);
    address_ = box(u"编辑框_公司地址", 100);
    capital_ = box(u"编辑框_注册资金", 30);
    main_ = box(u"编辑框_公司主营", 200);
    mobile_ = box(u"编辑框_手机号码", 20);
    telephone_ = box(u"编辑框_联系电话", 30);
    qq_ = box(u"编辑框_联系QQ", 20);
    ali_ = box(u"编辑框_阿里旺旺", 50);
    email_ = box(u"编辑框_邮箱", 100);
    home_ = box(u"编辑框_公司主页", 200);
    introduction_ = named<QPlainTextEdit>(QStringLiteral("编辑框_公司介绍"), this);
    // Tab moves on to the next input instead of writing a tab into the introduction.
    introduction_->setTabChangesFocus(true);
    introduction_->setFixedHeight(60);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    addFormRow(grid, 0, 0, QStringLiteral("姓    名："), name_);
    addFormRow(grid, 0, 1, QStringLiteral("性    别："), sex_);
    addFormRow(grid, 1, 0, QStringLiteral("注册字号："), fontsize_);
    addFormRow(grid, 1, 1, QStringLiteral("公司名称："), companyName_);
    addFormRow(grid, 2, 0, QStringLiteral("公司地址："), address_);
    addFormRow(grid, 2, 1, QStringLiteral("注册资金："), capital_);
    addFormRow(grid, 3, 0, QStringLiteral("公司主营："), main_);
    addFormRow(grid, 3, 1, QStringLiteral("手机号码："), mobile_);
    addFormRow(grid, 4, 0, QStringLiteral("联系电话："), telephone_);
    addFormRow(grid, 4, 1, QStringLiteral("联系QQ："), qq_);
    addFormRow(grid, 5, 0, QStringLiteral("阿里旺旺："), ali_);
    addFormRow(grid, 5, 1, QStringLiteral("邮    箱："), email_);
    addFormRow(grid, 6, 0, QStringLiteral("公司主页："), home_, 3);
    addFormRow(grid, 7, 0, QStringLiteral("公司介绍："), introduction_, 3);
}

PlatformProfile ProfileForm::profile() const
{
    // The values go in by position, so this order must follow the members of PlatformProfile; two
    // swapped texts would still compile. Outer blanks are cut from the line edits, while the
    // introduction keeps its blanks and line breaks.
    return {name_->text().trimmed(),      sex_->currentText(),          fontsize_->text().trimmed(),
            companyName_->text().trimmed(), address_->text().trimmed(),  capital_->text().trimmed(),
            main_->text().trimmed(),      mobile_->text().trimmed(),    telephone_->text().trimmed(),
            qq_->text().trimmed(),        ali_->text().trimmed(),       email_->text().trimmed(),
            home_->text().trimmed(),      introduction_->toPlainText()};
}

void ProfileForm::setProfile(const PlatformProfile &p)
{
    name_->setText(p.name);
    // Anything other than 女 selects 男, the empty text included, so after clear() profile() reports
    // 男 and not an empty sex.
    sex_->setCurrentIndex(p.sex == QStringLiteral("女") ? 1 : 0);
    fontsize_->setText(p.fontsize);
    companyName_->setText(p.companyName);
    address_->setText(p.address);
    capital_->setText(p.capital);
    main_->setText(p.main);
    mobile_->setText(p.mobile);
    telephone_->setText(p.telephone);
    qq_->setText(p.qq);
    ali_->setText(p.ali);
    email_->setText(p.email);
    home_->setText(p.home);
    introduction_->setPlainText(p.introduction);
}

namespace {
// The object names are built from `what`, which lets a lookup tell the three boxes apart: 执照 gives
// 图片框_执照, 按钮_上传_执照 and, for the box itself, 照片_执照.
PhotoBox *photoBox(const QString &what, QWidget *parent)
{
    PhotoBoxSetup setup;
    setup.pictureName = QStringLiteral("图片框_") + what;
    setup.uploadName = QStringLiteral("按钮_上传_") + what;
    setup.uploadCaption = QStringLiteral("上传");
    setup.cameraName = QStringLiteral("按钮_摄像头_") + what;
    setup.shootName = QStringLiteral("按钮_拍照_") + what;
    setup.shootCaption = QStringLiteral("拍照");
    setup.pictureSize = QSize(150, 110);
    auto *box = new PhotoBox(parent, setup);
    box->setObjectName(QStringLiteral("照片_") + what);
    return box;
}
} // namespace

CompanyPhotosForm::CompanyPhotosForm(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Each title is paired with the address of a member pointer, so the loop both builds the group
    // and sets facade_, license_ and identityCard_. photos(), setPhotos() and complete() use these
    // pointers without a null check and rely on all three being set here.
    const QList<QPair<QString, PhotoBox **>> boxes{{QStringLiteral("门面"), &facade_},
                                                   {QStringLiteral("执照"), &license_},
                                                   {QStringLiteral("身份证"), &identityCard_}};
    for (const auto &[what, target] : boxes) {
        auto *group = new QGroupBox(what, this);
        auto *inside = new QVBoxLayout(group);
        *target = photoBox(what, group);
        inside->addWidget(*target);
        row->addWidget(group);
    }
}

CompanyPhotos CompanyPhotosForm::photos() const
{
    return {facade_->picture(), license_->picture(), identityCard_->picture()};
}

void CompanyPhotosForm::setPhotos(const CompanyPhotos &photos)
{
    facade_->setPicture(photos.facade);
    license_->setPicture(photos.license);
    identityCard_->setPicture(photos.identityCard);
}

bool CompanyPhotosForm::complete() const
{
    // One photo without bytes is enough for false.
    return !facade_->picture().isEmpty() && !license_->picture().isEmpty() && !identityCard_->picture().isEmpty();
}

} // namespace shopdesk
