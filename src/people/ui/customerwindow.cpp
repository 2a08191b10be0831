/*
 * One dialog that adds, changes or shows a customer, depending on the mode it is opened with. The
 * constructor builds the controls, fills the combos unless viewing and, except when adding, loads
 * the row. Saving runs the other way: store() reads the controls into a Customer, checks it and
 * hands over to storeNew() or storeEdit(), which emit stored and close the window only on success.
 * Each profile field has a combo for input and a read-only box for viewing, kept together in
 * combos_ with the Customer member they belong to.
 */
#include "people/ui/customerwindow.h"

#include "common/clock.h"
#include "common/datetext.h"
#include "common/messages.h"
#include "common/pinyin.h"
#include "common/textinput.h"
#include "common/ui/formkit.h"
#include "common/ui/lineboxes.h"
#include "common/ui/photobox.h"
#include "users/session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
const QString ok = QStringLiteral("OK");
const QString no = QStringLiteral("NO");
const QString failed = QStringLiteral("添加失败");

// Where each profile combo takes its entries from.
struct ComboSource {
    // The member pointer is the key by which fillCombos() finds the combo for a source, so the
    // table below need not follow the order of combos_. 性别 has no row in it and gets two fixed
    // entries instead.
    QString Customer::*field;
    const char16_t *table;
    const char16_t *column;
};
const ComboSource profileSources[] = {
    {&Customer::temperament, u"性格", u"性格"}, {&Customer::education, u"学历", u"学历"},
    {&Customer::religion, u"信仰", u"信仰"},    {&Customer::type, u"客户类型", u"类型名称"},
    {&Customer::income, u"收入", u"收入"},      {&Customer::habits, u"嗜好", u"嗜好"},
};
} // namespace

CustomerWindow::CustomerWindow(Session &session, Mode mode, qint64 customerId, QWidget *parent)
    : QDialog(parent), session_(session), mode_(mode), id_(customerId)
{
    setObjectName(QStringLiteral("客户信息"));
    // Closing deletes the window, so it must be created with new, and a pointer kept to it should
    // be a guarded one such as QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    dropControlCharactersInWindow(this);
    // Enter moves on box by box; it saves only from the note, the last box.
    enterMovesToNextBox(this, note_);

    proposed_ = proposeCustomerNumber(session_.settings);
    // Put in for every mode; showCustomer() replaces it with the stored number when a row is
    // loaded. proposed_ itself is kept for storeNew().
    number_->setText(proposed_.number);
    // Viewing shows the profile texts in plain boxes, so the lookup tables need not be read.
    if (mode_ != ViewMode)
        fillCombos();

    switch (mode_) {
    case AddMode:
        setWindowTitle(QStringLiteral("客户信息新增"));
        save_->setText(QStringLiteral("新增"));
        break;
    case EditMode:
        setWindowTitle(QStringLiteral("客户信息修改"));
        save_->setText(QStringLiteral("编辑"));
        break;
    case ViewMode:
        setWindowTitle(QStringLiteral("客户信息查看"));
        enterViewMode();
        break;
    }
    if (mode_ != AddMode) {
        // By ID: the row the grid shows, even when two rows share a number.
        if (const std::optional<Customer> c = readCustomer(session_.db, id_))
            showCustomer(*c);
    }
    name_->setFocus();
}

void CustomerWindow::buildControls()
{
    // store() finds the control to focus by its object name, so a control renamed here must be
    // renamed in its list too.
    const auto edit = [this](const char16_t *name) { return named<QLineEdit>(QString::fromUtf16(name), this); };
    number_ = edit(u"编辑框_编号");
    name_ = edit(u"编辑框_姓名");
    initials_ = edit(u"编辑框_首拼");
    english_ = edit(u"编辑框_英文名");
    age_ = edit(u"编辑框_年龄");
    company_ = edit(u"编辑框_单位");
    position_ = edit(u"编辑框_职位");
    mobile_ = edit(u"编辑框_手机");
    phone_ = edit(u"编辑框_座机");
    homepage_ = edit(u"编辑框_主页");
    email_ = edit(u"编辑框_邮箱");
    idCard_ = edit(u"编辑框_身份证");
    hometown_ = edit(u"编辑框_故乡");
    address_ = edit(u"编辑框_住址");
    note_ = edit(u"编辑框_备注");
    // Makes a combo and its hidden read-only twin. The order of the calls below sets the index in
    // combos_, and other code relies on it: 0 is 性别 in fillCombos(), 4 is the editable 类型, and
    // comboRow() is given 1 to 6 as well as 0.
    const auto profile = [&](const char16_t *role, QString Customer::*field) {
        const QString r = QString::fromUtf16(role);
        auto *combo = named<QComboBox>(QStringLiteral("组合框_") + r, this);
        auto *box = named<QLineEdit>(QStringLiteral("编辑框_") + r, this);
        box->setReadOnly(true);
        box->hide();
        combos_.append({combo, box, field});
    };
    profile(u"性别", &Customer::sex);
    profile(u"性格", &Customer::temperament);
    profile(u"学历", &Customer::education);
    profile(u"信仰", &Customer::religion);
    profile(u"类型", &Customer::type);
    profile(u"收入", &Customer::income);
    profile(u"嗜好", &Customer::habits);
    // A new database has no customer types, while a type is required: a
    // typed type is accepted.
    combos_.at(4).combo->setEditable(true);

    auto *form = new QGridLayout;
    form->setHorizontalSpacing(6);
    form->setVerticalSpacing(5);
    // Both controls share one grid cell, as only one of them is visible at a time. Fields sit in
    // the odd columns: pair 1 gives column 1 * 2 + 1 = 3.
    const auto comboRow = [&](int row, int pair, const QString &caption, int index) {
        addFormRow(form, row, pair, caption, combos_.at(index).combo);
        form->addWidget(combos_.at(index).viewBox, row, pair * 2 + 1);
    };
    addFormRow(form, 0, 0, QStringLiteral("编号："), number_);
    addFormRow(form, 0, 1, QStringLiteral("姓名："), name_);
    addFormRow(form, 1, 0, QStringLiteral("首拼："), initials_);
    addFormRow(form, 1, 1, QStringLiteral("英文名："), english_);
    addFormRow(form, 2, 0, QStringLiteral("年龄："), age_);
    comboRow(2, 1, QStringLiteral("性别："), 0);
    comboRow(3, 0, QStringLiteral("性格："), 1);
    comboRow(3, 1, QStringLiteral("学历："), 2);
    comboRow(4, 0, QStringLiteral("信仰："), 3);
    comboRow(4, 1, QStringLiteral("类型："), 4);
    comboRow(5, 0, QStringLiteral("收入："), 5);
    comboRow(5, 1, QStringLiteral("嗜好："), 6);
    addFormRow(form, 6, 0, QStringLiteral("单位："), company_);
    addFormRow(form, 6, 1, QStringLiteral("职位："), position_);
    addFormRow(form, 7, 0, QStringLiteral("手机："), mobile_);
    addFormRow(form, 7, 1, QStringLiteral("座机："), phone_);
    addFormRow(form, 8, 0, QStringLiteral("主页："), homepage_);
    addFormRow(form, 8, 1, QStringLiteral("邮箱："), email_);
    addFormRow(form, 9, 0, QStringLiteral("身份证："), idCard_);
    addFormRow(form, 9, 1, QStringLiteral("故乡："), hometown_);
    addFormRow(form, 10, 0, QStringLiteral("住址："), address_, 3);
    addFormRow(form, 11, 0, QStringLiteral("备注："), note_, 3);
    for (int c : {1, 3}) {
        form->setColumnStretch(c, 1);
        form->setColumnMinimumWidth(c, 150);
    }

    PhotoBoxSetup setup;
    setup.pictureName = QStringLiteral("图片框_头像");
    setup.uploadName = QStringLiteral("按钮1_上传照片");
    setup.uploadCaption = QStringLiteral("上传照片");
    setup.pictureSize = QSize(140, 170);
    photo_ = new PhotoBox(this, setup);
    photo_->setObjectName(QStringLiteral("外形框_头像"));
    addedLabel_ = named<QLabel>(QStringLiteral("标签_加入时间"), this);
    addedLabel_->hide();
    auto *photoColumn = new QVBoxLayout;
    photoColumn->addWidget(photo_);
    photoColumn->addWidget(addedLabel_);
    photoColumn->addStretch(1);

    save_ = named<QPushButton>(QStringLiteral("按钮1_新增"), QStringLiteral("新增"), this);
    close_ = named<QPushButton>(QStringLiteral("按钮1_关闭"), QStringLiteral("关闭"), this);
    save_->setDefault(true);
    close_->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save_);
    buttons->addWidget(close_);

    auto *body = new QHBoxLayout;
    body->addLayout(form, 1);
    body->addSpacing(8);
    body->addLayout(photoColumn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    // Every change of the name rewrites the initials, including any typed by hand, so initials
    // that should differ from the computed ones must be entered after the name.
    connect(name_, &QLineEdit::textChanged, this,
            [this](const QString &name) { initials_->setText(pinyinInitials(name)); });
    connect(save_, &QPushButton::clicked, this, &CustomerWindow::store);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
}

void CustomerWindow::fillCombos()
{
    QComboBox *sex = combos_.at(0).combo;
    sex->addItems({QStringLiteral("男"), QStringLiteral("女")});
    // Nothing is preselected, so the combo's text stays empty and the required-field check can
    // tell that no choice was made.
    sex->setCurrentIndex(-1);
    for (const ComboSource &source : profileSources) {
        for (const ProfileCombo &p : combos_) {
            if (p.field != source.field)
                continue;
            p.combo->addItems(
                lookupTexts(session_.db, QString::fromUtf16(source.table), QString::fromUtf16(source.column)));
            // Adding entries to an empty combo selects the first one; this takes that back, so a
            // value nobody chose is not saved.
            p.combo->setCurrentIndex(-1);
        }
    }
}

void CustomerWindow::showCustomer(const Customer &c)
{
    const QList<QPair<QLineEdit *, QString>> texts{
        {number_, c.number},   {name_, c.name},         {initials_, c.initials}, {english_, c.english},
        {age_, c.age},         {company_, c.company},   {position_, c.position}, {mobile_, c.mobile},
        {phone_, c.phone},     {homepage_, c.homepage}, {email_, c.email},       {idCard_, c.idCard},
        {hometown_, c.hometown}, {address_, c.address}, {note_, c.note}};
    for (const auto &[box, text] : texts) {
        // Without this, setting the name would compute new initials through textChanged. Blocked,
        // the stored initials do not depend on the order of the list above.
        const QSignalBlocker block(box);
        box->setText(text);
        // A long text then shows its beginning instead of its end.
        box->setCursorPosition(0);
    }
    for (const ProfileCombo &p : combos_) {
        if (mode_ == ViewMode)
            p.viewBox->setText(c.*p.field);
        else
            showStoredValue(p.combo, c.*p.field);
    }
    photo_->setPicture(c.photo);
    addedLabel_->setText(QStringLiteral(" 加入时间：") + c.added);
}

void CustomerWindow::enterViewMode()
{
    save_->hide();
    photo_->uploadButton()->hide();
    photo_->cameraButton()->hide();
    photo_->shootButton()->hide();
    for (const ProfileCombo &p : combos_) {
        p.combo->hide();
        p.viewBox->show();
    }
    addedLabel_->show();
    // Read-only rather than disabled, so the texts can still be selected and copied. A new box
    // must be added to this list, or it stays editable while viewing.
    for (QLineEdit *e : {number_, name_, initials_, english_, age_, company_, position_, mobile_, phone_, homepage_,
                         email_, idCard_, hometown_, address_, note_})
        e->setReadOnly(true);
}

// Reads what is on screen. The date the customer was added is not set here, and the row's ID
// travels separately: storeNew() supplies the date and storeEdit() passes id_.
Customer CustomerWindow::customerFromControls() const
{
    Customer c;
    c.number = number_->text();
    c.name = name_->text();
    c.initials = initials_->text();
    c.english = english_->text();
    c.age = age_->text();
    // currentText() also picks up a type that was typed and is not in the list.
    for (const ProfileCombo &p : combos_)
        c.*p.field = p.combo->currentText();
    c.company = company_->text();
    c.position = position_->text();
    c.mobile = mobile_->text();
    c.phone = phone_->text();
    c.homepage = homepage_->text();
    c.email = email_->text();
    c.idCard = idCard_->text();
    c.hometown = hometown_->text();
    c.address = address_->text();
    c.note = note_->text();
    // As in every other window, a paste does not bring tabs, line breaks or
    // NULs into a one-line field.
    for (const CustomerTextColumn &col : customerTextColumns())
        c.*col.field = withoutControlCharacters(c.*col.field);
    c.photo = photo_->picture();
    return c;
}

void CustomerWindow::store()
{
    // The save button is hidden in this mode, but the slot itself can still be called.
    if (mode_ == ViewMode)
        return;
    const Customer c = customerFromControls();
    // The table below has to list every field that hasRequiredFields() tests. If one were left out
    // and only that one were empty, the loop would find nothing to report and the save would go
    // on.
    if (!hasRequiredFields(c)) {
        // The message names the first empty box, and the cursor goes there.
        const struct {
            const QString *text;
            const char16_t *control;
            const char16_t *caption;
        } required[] = {{&c.name, u"编辑框_姓名", u"姓名"},   {&c.sex, u"组合框_性别", u"性别"},
                        {&c.type, u"组合框_类型", u"类型"},   {&c.mobile, u"编辑框_手机", u"手机"},
                        {&c.phone, u"编辑框_座机", u"座机"},  {&c.address, u"编辑框_住址", u"住址"}};
        // With 性别 and 座机 both empty, the message names only 性别, because the first hit returns.
        for (const auto &r : required) {
            if (!r.text->isEmpty())
                continue;
            Messages::show(requiredFieldsMessage + QStringLiteral("\r\n请填写：") + QString::fromUtf16(r.caption), no,
                           MsgIcon::None, this);
            if (auto *box = findChild<QWidget *>(QString::fromUtf16(r.control)))
                box->setFocus();
            return;
        }
    }
    if (const QString problem = customerTextProblem(c); !problem.isEmpty()) {
        Messages::show(problem, no, MsgIcon::None, this);
        return;
    }
    if (mode_ == AddMode)
        storeNew();
    else
        storeEdit();
}

void CustomerWindow::storeNew()
{
    Customer c = customerFromControls();
    c.added = dateText(Clock::today());
    // c.number is the box as it stands now and proposed_.number is what the window first offered,
    // so the two differ once the user has edited the number.
    const NumberedSave numbering = addNumberedCustomer(session_.db, session_.settings, c, proposed_.number);
    // The window stays open with everything typed, so the user can try again.
    if (!numbering.stored) {
        Messages::show(session_.db.failureText(failed), no, MsgIcon::None, this);
        return;
    }
    Messages::show(QStringLiteral("添加成功"), ok, MsgIcon::None, this);
    // By now the customer is stored and only the settings write failed, so the success message
    // stands, this one follows and the window still closes.
    if (!numbering.counted)
        Messages::show(Settings::writeFailureText(), no, MsgIcon::None, this);
    // Emitted before accept(), which closes the window and so sets off its deletion.
    emit stored();
    accept();
}

void CustomerWindow::storeEdit()
{
    // The row is chosen by id_, so the number in the box has no say in which customer is updated.
    // On failure the window stays open with the entries.
    if (!updateCustomer(session_.db, id_, customerFromControls())) {
        Messages::show(failed, no, MsgIcon::None, this);
        return;
    }
    Messages::show(QStringLiteral("修改成功"), ok, MsgIcon::None, this);
    emit stored();
    accept();
}

} // namespace shopdesk
