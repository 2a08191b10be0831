/*
 * A dialog that adds a debt account or edits an existing one, using the same controls for both.
 * The constructor builds the controls and proposes a number, and in edit mode fillFrom() then
 * overwrites them with the account's values and locks some of them. store() gathers the controls
 * into an account, validates it, writes it and emits stored() before closing. A customer panel,
 * hidden at first, can fill the contact fields: typed initials search for names, and choosing one
 * copies that customer's data into the form.
 */
#include "finance/ui/debtaccountwindow.h"

#include "common/clock.h"
#include "common/datetext.h"
#include "common/messages.h"
#include "common/pinyin.h"
#include "common/ui/formkit.h"
#include "common/ui/lineboxes.h"
#include "config/settings.h"
#include "users/session.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
const QString no = QStringLiteral("NO");
const QString ok = QStringLiteral("OK");
} // namespace

// The order matters: the controls must exist before the number is set, and fillFrom() comes last
// so that the account's own number replaces the proposed one.
DebtAccountWindow::DebtAccountWindow(Session &session, Mode mode, const DebtAccount &account, QWidget *parent)
    : QDialog(parent), session_(session), mode_(mode), id_(account.id)
{
    setObjectName(QStringLiteral("欠款新增"));
    setWindowTitle(mode == EditMode ? QStringLiteral("欠款修改") : QStringLiteral("欠款新增"));
    // The dialog deletes itself once it is closed, by accept() and reject() too, so it has to be
    // created with new and must not be used by the caller afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    // Kept as a member because store() passes the proposed number to addDebtAccount() beside the
    // number that is in the box by then.
    proposed_ = proposeDebtAccountNumber(session_.settings);
    number_->setText(proposed_.number);
    if (mode == EditMode)
        fillFrom(account);
}

void DebtAccountWindow::buildControls()
{
    number_ = named<QLineEdit>(QStringLiteral("编辑框_账号"), this);
    opened_ = named<QDateEdit>(QStringLiteral("日期框_开户日期"), this);
    opened_->setCalendarPopup(true);
    opened_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    opened_->setDate(Clock::today());
    type_ = named<QComboBox>(QStringLiteral("组合框_类型"), this);
    type_->addItems(debtAccountTypes());
    // The last type is the default; with an empty list the index is -1, which selects nothing.
    type_->setCurrentIndex(type_->count() - 1);
    contact_ = named<QLineEdit>(QStringLiteral("编辑框_联系人"), this);
    name_ = named<QLineEdit>(QStringLiteral("编辑框_名称"), this);
    phone_ = named<QLineEdit>(QStringLiteral("编辑框_电话"), this);
    // Wide enough for a mobile and a landline number taken from a customer.
    phone_->setMinimumWidth(phone_->fontMetrics().horizontalAdvance(QStringLiteral("13912345678 0571-12345678")) + 12);
    credit_ = named<QLineEdit>(QStringLiteral("编辑框_信用度"), this);
    credit_->setText(QStringLiteral("0"));
    credit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    initials_ = named<QLineEdit>(QStringLiteral("编辑框_名称首拼"), this);
    customerNumber_ = named<QLineEdit>(QStringLiteral("编辑框_编号"), this);
    mayOwe_ = named<QRadioButton>(QStringLiteral("单选框_可透支"), mayOweProperty, this);
    mayNotOwe_ = named<QRadioButton>(QStringLiteral("单选框_不透支"), mayNotOweProperty, this);
    // Makes the two choices exclusive. Neither is checked at first, so a new account has an empty
    // property until the user picks one.
    auto *property = new QButtonGroup(this);
    property->addButton(mayOwe_);
    property->addButton(mayNotOwe_);
    auto *propertyRow = new QHBoxLayout;
    propertyRow->addWidget(mayOwe_);
    propertyRow->addWidget(mayNotOwe_);
    propertyRow->addStretch(1);
    auto *propertyCell = new QWidget(this);
    propertyCell->setLayout(propertyRow);
    propertyRow->setContentsMargins(0, 0, 0, 0);

    auto *form = new QGridLayout;
    addFormRow(form, 0, 0, QStringLiteral("账号"), number_);
    addFormRow(form, 0, 1, QStringLiteral("开户日期"), opened_);
    addFormRow(form, 1, 0, QStringLiteral("类型"), type_);
    addFormRow(form, 1, 1, QStringLiteral("联系人"), contact_);
    addFormRow(form, 2, 0, QStringLiteral("名称"), name_);
    addFormRow(form, 2, 1, QStringLiteral("首拼"), initials_);
    addFormRow(form, 3, 0, QStringLiteral("电话"), phone_);
    addFormRow(form, 3, 1, QStringLiteral("信用度"), credit_);
    addFormRow(form, 4, 0, QStringLiteral("编号"), customerNumber_);
    addFormRow(form, 4, 1, QStringLiteral("属性"), propertyCell);

    // The customer pick-up panel, shown by "客户".
    picker_ = named<QFrame>(QStringLiteral("外形框2"), this);
    picker_->setFrameShape(QFrame::StyledPanel);
    pickerInitials_ = named<QLineEdit>(QStringLiteral("编辑框_首拼"), picker_);
    pickerInitials_->setPlaceholderText(QStringLiteral("客户首拼"));
    pickerNames_ = named<QComboBox>(QStringLiteral("组合框_客户"), picker_);
    pickerNames_->setMinimumWidth(140);
    auto *closePicker = named<QPushButton>(QStringLiteral("按钮_关闭"), QStringLiteral("X"), picker_);
    closePicker->setAutoDefault(false);
    closePicker->setFixedWidth(28);
    auto *pickerRow = new QHBoxLayout(picker_);
    pickerRow->addWidget(new QLabel(QStringLiteral("首拼"), picker_));
    pickerRow->addWidget(pickerInitials_);
    pickerRow->addWidget(pickerNames_, 1);
    pickerRow->addWidget(closePicker);
    // Hidden until showCustomerPicker(); the form's layout closes up around it meanwhile.
    picker_->hide();

    store_ = named<QPushButton>(QStringLiteral("按钮_新增"),
                                mode_ == EditMode ? QStringLiteral("修改") : QStringLiteral("增加"), this);
    // The other buttons give up auto-default, so Enter in a text box triggers this one and does
    // not close the dialog or open the panel.
    store_->setDefault(true);
    auto *quit = named<QPushButton>(QStringLiteral("按钮_退出"), QStringLiteral("退出"), this);
    quit->setAutoDefault(false);
    auto *customers = named<QPushButton>(QStringLiteral("按钮3"), QStringLiteral("客户"), this);
    customers->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(customers);
    buttons->addStretch(1);
    buttons->addWidget(store_);
    buttons->addWidget(quit);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(picker_);
    layout->addLayout(buttons);
    dropControlCharactersInWindow(this);

    // textChanged also fires for setText(), so fillFrom() and takeCustomer() get matching initials
    // just by setting the name. Initials typed by hand last until the name changes again.
    connect(name_, &QLineEdit::textChanged, this, [this](const QString &text) { initials_->setText(pinyinInitials(text)); });
    connect(store_, &QPushButton::clicked, this, &DebtAccountWindow::store);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(customers, &QPushButton::clicked, this, &DebtAccountWindow::showCustomerPicker);
    connect(closePicker, &QPushButton::clicked, this, &DebtAccountWindow::hideCustomerPicker);
    connect(pickerInitials_, &QLineEdit::textChanged, this, &DebtAccountWindow::findCustomers);
    // activated fires only for a choice by the user, so refilling the list in findCustomers()
    // takes over nobody. itemText() returns a string of its own, which stays valid when
    // takeCustomer() ends by clearing the list.
    connect(pickerNames_, &QComboBox::activated, this,
            [this](int index) { takeCustomer(pickerNames_->itemText(index)); });
}

// Loads an existing account into the controls. It relies on the defaults from buildControls()
// wherever a stored value cannot be matched.
void DebtAccountWindow::fillFrom(const DebtAccount &a)
{
    number_->setText(a.number);
    // The number and the opening day never change by editing.
    number_->setReadOnly(true);
    setReadOnlyLook(number_, true);
    const QDate day = parseDateText(a.opened);
    if (day.isValid())
        opened_->setDate(day);
    opened_->setEnabled(false);
    const int type = type_->findText(a.type);
    // findText() gives -1 for a type that is not in the list; the last entry is then selected, the
    // same default as for a new account.
    type_->setCurrentIndex(type >= 0 ? type : type_->count() - 1);
    contact_->setText(a.contact);
    name_->setText(a.name);
    phone_->setText(a.phone);
    customerNumber_->setText(a.customerNumber);
    // A property that matches neither text leaves both buttons unchecked, and
    // accountFromControls() turns that back into an empty string.
    if (a.property == mayOweProperty)
        mayOwe_->setChecked(true);
    else if (a.property == mayNotOweProperty)
        mayNotOwe_->setChecked(true);
    // The credit score changes only by repayments.
    credit_->setText(a.credit.isEmpty() ? QStringLiteral("0") : a.credit);
    credit_->setReadOnly(true);
    setReadOnlyLook(credit_, true);
}

// Collects the controls into one account for both validation and writing. Only the number and the
// credit are trimmed; the other texts are taken as typed.
DebtAccount DebtAccountWindow::accountFromControls() const
{
    DebtAccount a;
    a.id = id_;
    a.number = number_->text().trimmed();
    a.opened = dateText(opened_->date());
    a.type = type_->currentText();
    a.name = name_->text();
    a.credit = credit_->text().trimmed();
    a.phone = phone_->text();
    a.contact = contact_->text();
    a.initials = initials_->text();
    a.customerNumber = customerNumber_->text();
    // Three outcomes: the first button's text, the second's, or an empty string when neither is
    // checked.
    a.property = mayOwe_->isChecked() ? mayOweProperty : mayNotOwe_->isChecked() ? mayNotOweProperty : QString();
    return a;
}

// Translates the column name in a validation problem into the control to focus. The opening day
// and the property have no entry, so a name outside this list gives nullptr and the caller must
// check for it.
QWidget *DebtAccountWindow::fieldOf(const QString &column) const
{
    if (column == QStringLiteral("类型"))
        return type_;
    if (column == QStringLiteral("联系人"))
        return contact_;
    if (column == QStringLiteral("名称"))
        return name_;
    if (column == QStringLiteral("信用度"))
        return credit_;
    if (column == QStringLiteral("账号"))
        return number_;
    if (column == QStringLiteral("电话"))
        return phone_;
    if (column == QStringLiteral("首拼"))
        return initials_;
    if (column == QStringLiteral("编号"))
        return customerNumber_;
    return nullptr;
}

// After a successful add this is the number actually stored, since store() writes it back into the
// box before emitting stored().
QString DebtAccountWindow::accountNumber() const { return number_->text(); }

// Any refusal or failure returns early with the dialog still open and the input intact; only a
// completed write reaches accept().
void DebtAccountWindow::store()
{
    const DebtAccount a = accountFromControls();
    // Checked before either kind of write, so adding and editing obey the same rules. Only the one
    // problem returned is shown, and its field gets the focus.
    if (const std::optional<DebtAccountProblem> problem = debtAccountProblem(a)) {
        Messages::show(problem->message, no, MsgIcon::None, this);
        if (QWidget *field = fieldOf(problem->field))
            field->setFocus();
        return;
    }
    if (mode_ == EditMode) {
        if (!updateDebtAccount(session_.db, id_, a)) {
            Messages::show(QStringLiteral("数据修改失败！"), no, MsgIcon::None, this);
            return;
        }
        Messages::show(QStringLiteral("数据修改成功！"), ok, MsgIcon::None, this);
        // Emitted before accept(), while the dialog is still open, so a receiver can still call
        // accountNumber().
        emit stored();
        accept();
        return;
    }
    QString number;
    // The number that was stored comes back through the last argument and may differ from the one
    // in the box, so the box is updated from it below.
    const DebtAddResult result = addDebtAccount(session_.db, session_.settings, a, proposed_.number, &number);
    if (result == DebtAddResult::Failed) {
        Messages::show(session_.db.failureText(QStringLiteral("增加失败！")), no, MsgIcon::None, this);
        return;
    }
    number_->setText(number);
    Messages::show(QStringLiteral("增加成功！"), ok, MsgIcon::None, this);
    // The account itself is stored in this case and only the settings could not be written. The
    // user therefore sees the success message and then the failure text, and the dialog closes as
    // after a normal add.
    if (result == DebtAddResult::AddedCounterNotWritten)
        Messages::show(Settings::writeFailureText(), no, MsgIcon::None, this);
    emit stored();
    accept();
}

void DebtAccountWindow::showCustomerPicker()
{
    picker_->show();
    pickerInitials_->setFocus();
}

// Closes the panel and empties it, so it opens blank the next time.
void DebtAccountWindow::hideCustomerPicker()
{
    picker_->hide();
    // Without the blocker, clearing the box would emit textChanged and make findCustomers() query
    // for an empty text.
    QSignalBlocker block(pickerInitials_);
    pickerInitials_->clear();
    pickerNames_->clear();
}

// Runs on every change of the typed initials and replaces the whole list of names.
void DebtAccountWindow::findCustomers(const QString &typed)
{
    pickerNames_->clear();
    pickerNames_->addItems(customerNamesByInitials(session_.db, typed));
    // Adding items to an empty box selects the first one; resetting the index keeps a name from
    // looking chosen before the user picks it.
    pickerNames_->setCurrentIndex(-1);
}

// Overwrites the form fields with the customer's data, including text already typed there. If the
// customer is not found the fields stay as they are, and the panel closes in both cases.
void DebtAccountWindow::takeCustomer(const QString &customerName)
{
    if (const std::optional<CustomerTakeover> c = customerTakeover(session_.db, customerName)) {
        contact_->setText(c->contact);
        customerNumber_->setText(c->customerNumber);
        // A private customer has no company: the account then goes by the
        // customer's own name, so that it has initials to be found by.
        name_->setText(c->name.trimmed().isEmpty() ? c->contact : c->name);
        phone_->setText(c->phone);
        // Show the start of long texts (mobile before landline), not their tail.
        for (QLineEdit *box : {contact_, customerNumber_, name_, phone_})
            box->setCursorPosition(0);
    }
    hideCustomerPicker();
}

} // namespace shopdesk
