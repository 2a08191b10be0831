/*
 * Runs the dialog that shows an employee in text boxes and writes it back as a new or a changed
 * row. The constructor builds the controls, then fills them according to the mode. Saving goes
 * through store(), which checks the required fields before it branches to storeNew or storeEdit.
 * Both emit stored after a success so that the opener can list again, but an edit also closes the
 * dialog, while an addition leaves it open with saving disabled.
 */
#include "people/ui/employeewindow.h"

#include "common/clock.h"
#include "common/messages.h"
#include "common/ui/formkit.h"
#include "common/ui/lineboxes.h"
#include "people/customers.h"
#include "users/session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

namespace shopdesk {

namespace {
const QString on = QStringLiteral("ON");
// Default limit in characters for the boxes; the note box passes 0 to go without it.
constexpr int columnLength = 50;
} // namespace

EmployeeWindow::EmployeeWindow(Session &session, Mode mode, const Employee &employee, QWidget *parent)
    : QDialog(parent), session_(session), mode_(mode), id_(employee.id)
{
    setObjectName(QStringLiteral("新增员工"));
    // Closing destroys the window, so an opener must not keep a plain pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    // The positions have to be in the combo before showEmployee selects the stored one among them.
    position_->addItems(lookupTexts(session_.db, QStringLiteral("职位"), QStringLiteral("职位名称")));
    if (mode_ == AddMode) {
        setWindowTitle(QStringLiteral("新增员工"));
        save_->setText(QStringLiteral("新增"));
        // Just a proposal for display. storeNew replaces it with the number the row was really
        // saved under, which may differ.
        number_->setText(proposeEmployeeNumber(session_.settings).number);
        const QString today = employeeDateText(Clock::today());
        hired_->setText(today);
        payDay_->setText(today);
    } else {
        setWindowTitle(QStringLiteral("员工修改"));
        save_->setText(QStringLiteral("修改"));
        showEmployee(employee);
        // Number and name never change after the addition.
        setReadOnlyLook(name_, true);
    }
    name_->setFocus();
}

void EmployeeWindow::buildControls()
{
    // Creates a box under its object name. A length of 0 sets no limit here, so QLineEdit's own
    // default applies.
    const auto edit = [this](const char16_t *name, int length = columnLength) {
        auto *box = named<QLineEdit>(QString::fromUtf16(name), this);
        if (length > 0)
            box->setMaxLength(length);
        return box;
    };
    number_ = edit(u"编辑框_编号");
    setReadOnlyLook(number_, true);
    name_ = edit(u"编辑框_姓名");
    age_ = edit(u"编辑框_年龄");
    idCard_ = edit(u"编辑框_身份证");
    mobile_ = edit(u"编辑框_手机");
    phone_ = edit(u"编辑框_电话");
    address_ = edit(u"编辑框_住址");
    basePay_ = edit(u"编辑框_底薪");
    allowance_ = edit(u"编辑框_津贴");
    insurance_ = edit(u"编辑框_保险");
    hired_ = edit(u"编辑框_上岗");
    payDay_ = edit(u"编辑框_发放");
    note_ = edit(u"编辑框_备注", 0);
    sex_ = named<QComboBox>(QStringLiteral("组合框_性别"), this);
    // showEmployee selects by position, so 男 has to stay at index 0 and 女 at index 1.
    sex_->addItems({QStringLiteral("男"), QStringLiteral("女")});
    position_ = named<QComboBox>(QStringLiteral("组合框_职位"), this);

    auto *form = new QGridLayout;
    form->setHorizontalSpacing(6);
    form->setVerticalSpacing(5);
    addFormRow(form, 0, 0, QStringLiteral("编号："), number_);
    addFormRow(form, 0, 1, QStringLiteral("姓名："), name_);
    addFormRow(form, 1, 0, QStringLiteral("年龄："), age_);
    addFormRow(form, 1, 1, QStringLiteral("性别："), sex_);
    addFormRow(form, 2, 0, QStringLiteral("职位："), position_);
    addFormRow(form, 2, 1, QStringLiteral("身份证："), idCard_);
    addFormRow(form, 3, 0, QStringLiteral("手机："), mobile_);
    addFormRow(form, 3, 1, QStringLiteral("电话："), phone_);
    addFormRow(form, 4, 0, QStringLiteral("住址："), address_, 3);
    addFormRow(form, 5, 0, QStringLiteral("底薪："), basePay_);
    addFormRow(form, 5, 1, QStringLiteral("津贴："), allowance_);
    addFormRow(form, 6, 0, QStringLiteral("保险："), insurance_);
    addFormRow(form, 7, 0, QStringLiteral("上岗："), hired_);
    addFormRow(form, 7, 1, QStringLiteral("发放："), payDay_);
    addFormRow(form, 8, 0, QStringLiteral("备注："), note_, 3);
    // Columns 1 and 3 share the spare width equally and keep at least 150 pixels each, so both
    // halves of the form grow alike.
    for (int c : {1, 3}) {
        form->setColumnStretch(c, 1);
        form->setColumnMinimumWidth(c, 150);
    }

    save_ = named<QPushButton>(QStringLiteral("按钮_新增"), QStringLiteral("新增"), this);
    close_ = named<QPushButton>(QStringLiteral("按钮_退出"), QStringLiteral("退出"), this);
    save_->setDefault(true);
    // Buttons in a QDialog are auto-default and become the default button when focused; this keeps
    // 退出 from taking that role from the save button.
    close_->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save_);
    buttons->addWidget(close_);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(save_, &QPushButton::clicked, this, &EmployeeWindow::store);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    dropControlCharactersInWindow(this);
    // Enter moves on box by box; it saves only from the note, the last box.
    enterMovesToNextBox(this, note_);
}

void EmployeeWindow::showEmployee(const Employee &e)
{
    const QList<QPair<QLineEdit *, QString>> texts{
        {number_, e.number},       {name_, e.name},       {age_, e.age},         {idCard_, e.idCard},
        {mobile_, e.mobile},       {phone_, e.phone},     {address_, e.address}, {basePay_, e.basePay},
        {allowance_, e.allowance}, {insurance_, e.insurance}, {hired_, e.hired}, {payDay_, e.payDay},
        {note_, e.note}};
    for (const auto &[box, text] : texts) {
        box->setText(text);
        // setText leaves the cursor at the end, which would scroll a long address or note to its
        // tail; position 0 shows the beginning.
        box->setCursorPosition(0);
    }
    sex_->setCurrentIndex(e.sex == QStringLiteral("男") ? 0 : 1);
    // A position no longer listed stays as stored instead of the first entry.
    showStoredValue(position_, e.position);
}

// Takes the texts exactly as typed, without trimming or converting numbers and dates. The ID is
// the one given at construction, 0 for an addition.
Employee EmployeeWindow::employeeFromControls() const
{
    Employee e;
    e.id = id_;
    e.number = number_->text();
    e.name = name_->text();
    e.age = age_->text();
    e.sex = sex_->currentText();
    e.position = position_->currentText();
    e.idCard = idCard_->text();
    e.mobile = mobile_->text();
    e.phone = phone_->text();
    e.address = address_->text();
    e.basePay = basePay_->text();
    e.allowance = allowance_->text();
    e.insurance = insurance_->text();
    e.hired = hired_->text();
    e.payDay = payDay_->text();
    e.note = note_->text();
    return e;
}

// A missing required field stops the save before the database is touched and leaves the typed
// texts in place.
void EmployeeWindow::store()
{
    const Employee e = employeeFromControls();
    // The order of the table decides which box is named: with 年龄 and 手机 both empty, 年龄 is reported
    // and focused, and 手机 comes up at the next attempt. The pointers refer into e, which outlives
    // the loop.
    if (!hasRequiredFields(e)) {
        // The message names the first empty box, and the cursor goes there.
        const std::tuple<const QString *, QWidget *, const char16_t *> required[] = {
            {&e.name, name_, u"姓名"},         {&e.age, age_, u"年龄"},         {&e.sex, sex_, u"性别"},
            {&e.position, position_, u"职位"}, {&e.idCard, idCard_, u"身份证"}, {&e.mobile, mobile_, u"手机"},
            {&e.basePay, basePay_, u"底薪"},   {&e.hired, hired_, u"上岗时间"}, {&e.payDay, payDay_, u"发放时间"}};
        for (const auto &[text, box, caption] : required) {
            if (!text->isEmpty())
                continue;
            Messages::show(employeeRequiredMessage + QStringLiteral("请填写：") + QString::fromUtf16(caption), on,
                           MsgIcon::None, this);
            box->setFocus();
            return;
        }
    }
    if (mode_ == AddMode)
        storeNew();
    else
        storeEdit();
}

void EmployeeWindow::storeNew()
{
    const NumberedSave numbering = addNumberedEmployee(session_.db, session_.settings, employeeFromControls());
    // After a failure the save button stays enabled and the boxes keep their contents, so the user
    // can try again.
    if (!numbering.stored) {
        Messages::show(session_.db.failureText(QStringLiteral("新增员工失败！")), on, MsgIcon::None, this);
        return;
    }
    number_->setText(numbering.number);
    // One employee per opening: a second click would add the same person again.
    save_->setEnabled(false);
    Messages::show(QStringLiteral("新增员工成功！"), QStringLiteral("OK"), MsgIcon::None, this);
    // Here the employee is already stored and only the settings could not be written. That gets
    // its own message, and stored is still emitted because the table did change.
    if (!numbering.counted)
        Messages::show(Settings::writeFailureText(), on, MsgIcon::None, this);
    emit stored();
}

// Changes the row of id_, whatever the boxes show. A failure keeps the dialog open with the edits.
void EmployeeWindow::storeEdit()
{
    if (!updateEmployee(session_.db, id_, employeeFromControls())) {
        Messages::show(QStringLiteral("修改员工失败！"), on, MsgIcon::None, this);
        return;
    }
    Messages::show(QStringLiteral("修改员工成功！"), QStringLiteral("OK"), MsgIcon::None, this);
    // Emitted before accept(), because closing also schedules the window's deletion.
    emit stored();
    accept();
}

} // namespace shopdesk
