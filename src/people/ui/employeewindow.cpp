/*
 * Builds the dialog that adds or edits one employee from the field table in employeeFormFields.
 * For an addition it proposes a number and today's dates; for an edit it fills in the row handed
 * over by the caller and keeps that row as the old state. store checks the required fields and
 * then calls storeNew or storeEdit. The two end differently: after an addition the window stays
 * open showing the final number with saving switched off, while a successful edit closes it.
 */
#include "people/ui/employeewindow.h"

#include "common/clock.h"
#include "common/messages.h"
#include "common/ui/formfields.h"
#include "common/ui/formkeys.h"
#include "common/ui/formkit.h"
#include "common/ui/lineboxes.h"
#include "db/tablenames.h"
#include "db/ui/editsave.h"
#include "people/customers.h"
#include "users/session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
const QString on = QStringLiteral("ON");
// The default input limit of a box; the two combos and the note pass 0 instead.
constexpr int columnLength = 50;
} // namespace

// Takes the employee from the caller instead of reading it by ID. The positions are loaded before
// form_.fill, which has to find the stored one among them.
EmployeeWindow::EmployeeWindow(Session &session, Mode mode, const Employee &employee, QWidget *parent)
    : QDialog(parent), session_(session), mode_(mode), shown_(employee)
{
    setObjectName(QStringLiteral("新增员工"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    position_->addItems(lookupTexts(session_.db, Table::positions, QStringLiteral("职位名称")));
    if (mode_ == AddMode) {
        setWindowTitle(QStringLiteral("新增员工"));
        save_->setText(QStringLiteral("新增"));
        // Only a proposal at this point: storeNew replaces it with the number the addition
        // returns.
        number_->setText(proposeEmployeeNumber(session_.settings).number);
        // Both dates start as today in the employee date format and remain ordinary boxes the user
        // can change.
        const QString today = employeeDateText(Clock::today());
        form_.control<QLineEdit>(&Employee::hired)->setText(today);
        form_.control<QLineEdit>(&Employee::payDay)->setText(today);
    } else {
        setWindowTitle(QStringLiteral("员工修改"));
        save_->setText(QStringLiteral("修改"));
        // A position no longer listed stays as stored instead of the first entry.
        form_.fill(employee);
        // Number and name never change after the addition.
        setReadOnlyLook(name_, true);
    }
    name_->setFocus();
}

// The form: caption, control, kind, grid row and column pair, span, limit.
QList<FormFields<Employee>::Field> employeeFormFields()
{
    // The limit and the kind come last with defaults, so a plain box needs only caption, name,
    // member and place. 住址 adds span 3 and keeps the limit of 50; 备注 has to write out both its
    // span and its 0.
    const auto line = [](const char16_t *caption, const char16_t *name, QString Employee::*member, int row,
                         int pair, int span = 1, int length = columnLength, FieldKind kind = FieldKind::Line) {
        return FormFields<Employee>::Field{
            {QString::fromUtf16(caption), QString::fromUtf16(name), kind, row, pair, span, length}, member};
    };
    // The number is read-only in both modes by its kind. The name is an ordinary line because an
    // addition has to type it; the constructor locks it for an edit.
    return {line(u"编号：", u"编辑框_编号", &Employee::number, 0, 0, 1, columnLength, FieldKind::ReadOnlyLine),
            line(u"姓名：", u"编辑框_姓名", &Employee::name, 0, 1),
            line(u"年龄：", u"编辑框_年龄", &Employee::age, 1, 0),
            line(u"性别：", u"组合框_性别", &Employee::sex, 1, 1, 1, 0, FieldKind::Combo),
            line(u"职位：", u"组合框_职位", &Employee::position, 2, 0, 1, 0, FieldKind::Combo),
            line(u"身份证：", u"编辑框_身份证", &Employee::idCard, 2, 1),
            line(u"手机：", u"编辑框_手机", &Employee::mobile, 3, 0),
            line(u"电话：", u"编辑框_电话", &Employee::phone, 3, 1),
            line(u"住址：", u"编辑框_住址", &Employee::address, 4, 0, 3),
            line(u"底薪：", u"编辑框_底薪", &Employee::basePay, 5, 0),
            line(u"津贴：", u"编辑框_津贴", &Employee::allowance, 5, 1),
            line(u"保险：", u"编辑框_保险", &Employee::insurance, 6, 0),
            line(u"上岗：", u"编辑框_上岗", &Employee::hired, 7, 0),
            line(u"发放：", u"编辑框_发放", &Employee::payDay, 7, 1),
            line(u"备注：", u"编辑框_备注", &Employee::note, 8, 0, 3, 0)};
}

// The form is built before its controls are looked up, and followGridOrder comes at the end, when
// the grid is complete and save_ exists.
void EmployeeWindow::buildControls()
{
    auto *form = new QGridLayout;
    form->setHorizontalSpacing(6);
    form->setVerticalSpacing(5);
    form_.build(form, this);
    number_ = form_.control<QLineEdit>(&Employee::number);
    name_ = form_.control<QLineEdit>(&Employee::name);
    sex_ = form_.control<QComboBox>(&Employee::sex);
    sex_->addItems({QStringLiteral("男"), QStringLiteral("女")});
    position_ = form_.control<QComboBox>(&Employee::position);
    for (int c : {1, 3}) {
        form->setColumnStretch(c, 1);
        form->setColumnMinimumWidth(c, 150);
    }

    save_ = named<QPushButton>(QStringLiteral("按钮_新增"), QStringLiteral("新增"), this);
    close_ = named<QPushButton>(QStringLiteral("按钮_退出"), QStringLiteral("退出"), this);
    // Keeps Enter from pressing the exit button, which as a dialog's push button would be
    // auto-default.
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
    followGridOrder(form, save_);
}

// The ID has no box, so it is carried over from the row the window was opened with; for an
// addition that is the ID of a default Employee.
Employee EmployeeWindow::employeeFromControls() const
{
    Employee e;
    e.id = shown_.id;
    form_.read(e);
    return e;
}

// hasRequiredFields decides whether the input is refused; the loop then finds where to put the
// cursor. Its order sets which box wins: with age and mobile both empty, the message appears once
// and the cursor goes to the age.
void EmployeeWindow::store()
{
    const Employee e = employeeFromControls();
    if (!hasRequiredFields(e)) {
        // The message is the form's; the cursor goes to the first empty box.
        for (QString Employee::*member : {&Employee::name, &Employee::age, &Employee::sex, &Employee::position,
                                          &Employee::idCard, &Employee::mobile, &Employee::basePay, &Employee::hired,
                                          &Employee::payDay}) {
            if (!(e.*member).isEmpty())
                continue;
            Messages::show(employeeRequiredMessage, on, MsgIcon::None, this);
            // Looked up without a widget type, because the list mixes line boxes and combos and
            // setFocus works for either.
            form_.control(member)->setFocus();
            return;
        }
    }
    if (mode_ == AddMode)
        storeNew();
    else
        storeEdit();
}

// On failure the save button stays enabled, so the same input can be tried again.
void EmployeeWindow::storeNew()
{
    const NumberedSave numbering = addNumberedEmployee(session_.db, session_.settings, employeeFromControls());
    if (!numbering.stored) {
        Messages::show(session_.db.failureText(QStringLiteral("新增员工失败！")), on, MsgIcon::None, this);
        return;
    }
    // Shows the number the employee was really stored under, which may differ from the one
    // proposed at opening.
    number_->setText(numbering.number);
    // One employee per opening: a second click would add the same person again.
    save_->setEnabled(false);
    Messages::show(QStringLiteral("新增员工成功！"), QStringLiteral("OK"), MsgIcon::None, this);
    // The employee is stored even when the settings could not be written, so this message follows
    // the success message and stored is still emitted.
    if (!numbering.counted)
        Messages::show(Settings::writeFailureText(), on, MsgIcon::None, this);
    emit stored();
}

// updateEmployee gets the row as it was listed together with the new values. Unless editSaved
// returns true, the window stays open with the input and the page is not told to list again.
void EmployeeWindow::storeEdit()
{
    if (!editSaved(session_.db, updateEmployee(session_.db, shown_, employeeFromControls()), QStringLiteral("修改员工失败！"), on,
                   this))
        return;
    Messages::show(QStringLiteral("修改员工成功！"), QStringLiteral("OK"), MsgIcon::None, this);
    emit stored();
    accept();
}

} // namespace shopdesk
