/*
 * Runs the dialog that adds a debt account or edits one. A field list binds the boxes of the grid
 * to members of DebtAccount, so the same list fills the form, reads it back and finds the box a
 * failed check points to. Storing reads the form into a new account, checks it, then inserts or
 * updates it, and only a successful write emits stored() and closes the window. The customer panel
 * runs alongside: typed initials fill a combo, and the name picked there overwrites some of the
 * boxes. The properties are radio buttons outside the field list and are handled by hand.
 */
#include "finance/ui/debtaccountwindow.h"

#include "common/messages.h"
#include "common/pinyin.h"
#include "common/ui/formfields.h"
#include "common/ui/formkeys.h"
#include "common/ui/formkit.h"
#include "common/ui/lineboxes.h"
#include "config/settings.h"
#include "db/dialect.h"
#include "db/recordtablemodel.h"
#include "db/ui/editsave.h"
#include "db/ui/listviews.h"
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
// Passed as the title of the message boxes: this one for refusals and failures, the other for
// success.
const QString no = QStringLiteral("NO");
const QString ok = QStringLiteral("OK");
} // namespace

// The controls must exist before the number is proposed and before fillFrom() runs. In edit mode
// fillFrom() then replaces the proposed number with the account's own.
DebtAccountWindow::DebtAccountWindow(Session &session, Mode mode, const DebtAccount &account, QWidget *parent)
    : QDialog(parent), session_(session), mode_(mode), id_(account.id), shown_(account)
{
    setObjectName(QStringLiteral("欠款新增"));
    setWindowTitle(mode == EditMode ? QStringLiteral("欠款修改") : QStringLiteral("欠款新增"));
    // The window deletes itself once accepted or rejected, so the opener must not use its pointer
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    proposed_ = proposeDebtAccountNumber(session_.settings);
    number_->setText(proposed_.number);
    if (mode == EditMode)
        fillFrom(account);
}

// The form: caption, control, kind, grid row and column pair. Each caption
// is the column the field shows. The balance (a Money) has no field: debt
// lines and repayments change it, the window neither shows nor writes it.
QList<FormFields<DebtAccount>::Field> debtAccountFormFields()
{
    // The caption is more than a label: fieldOf() compares it with the column name a failed check
    // reports.
    const auto field = [](const char16_t *caption, const char16_t *name, QString DebtAccount::*member, int row,
                          int pair, FieldKind kind = FieldKind::Line) {
        return FormFields<DebtAccount>::Field{
            {QString::fromUtf16(caption), QString::fromUtf16(name), kind, row, pair}, member};
    };
    // Row 4, pair 1 is left free here, because buildControls() puts the 属性 radio buttons there.
    return {field(u"账号", u"编辑框_账号", &DebtAccount::number, 0, 0),
            field(u"开户日期", u"日期框_开户日期", &DebtAccount::opened, 0, 1, FieldKind::Date),
            field(u"类型", u"组合框_类型", &DebtAccount::type, 1, 0, FieldKind::Combo),
            field(u"联系人", u"编辑框_联系人", &DebtAccount::contact, 1, 1),
            field(u"名称", u"编辑框_名称", &DebtAccount::name, 2, 0),
            field(u"电话", u"编辑框_电话", &DebtAccount::phone, 3, 0),
            field(u"信用度", u"编辑框_信用度", &DebtAccount::credit, 3, 1),
            field(u"首拼", u"编辑框_名称首拼", &DebtAccount::initials, 2, 1),
            field(u"编号", u"编辑框_编号", &DebtAccount::customerNumber, 4, 0)};
}

// Builds the form, the hidden customer panel and the button row, and connects the signals last, so
// that the defaults set on the way trigger none of the slots.
void DebtAccountWindow::buildControls()
{
    auto *form = new QGridLayout;
    form_.build(form, this);
    number_ = form_.control<QLineEdit>(&DebtAccount::number);
    opened_ = form_.control<QDateEdit>(&DebtAccount::opened);
    type_ = form_.control<QComboBox>(&DebtAccount::type);
    type_->addItems(debtAccountTypes());
    // A new account starts with the last type, the same entry fillFrom() falls back on for an
    // unlisted one.
    type_->setCurrentIndex(type_->count() - 1);
    auto *phone = form_.control<QLineEdit>(&DebtAccount::phone);
    // Wide enough for a mobile and a landline number taken from a customer.
    phone->setMinimumWidth(phone->fontMetrics().horizontalAdvance(QStringLiteral("13912345678 0571-12345678")) + 12);
    credit_ = form_.control<QLineEdit>(&DebtAccount::credit);
    credit_->setText(QStringLiteral("0"));
    credit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mayOwe_ = named<QRadioButton>(QStringLiteral("单选框_可透支"), mayOweProperty, this);
    mayNotOwe_ = named<QRadioButton>(QStringLiteral("单选框_不透支"), mayNotOweProperty, this);
    // The group makes the two buttons exclude each other. Neither is checked at the start, so a
    // new account has no property until the user picks one.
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
    addFormRow(form, 4, 1, QStringLiteral("属性"), propertyCell);

    // The customer pick-up panel, shown by "客户".
    picker_ = named<QFrame>(QStringLiteral("外形框2"), this);
    picker_->setFrameShape(QFrame::StyledPanel);
    pickerInitials_ = named<QLineEdit>(QStringLiteral("编辑框_首拼"), picker_);
    pickerInitials_->setPlaceholderText(QStringLiteral("客户首拼"));
    pickerNames_ = named<QComboBox>(QStringLiteral("组合框_客户"), picker_);
    pickerNames_->setMinimumWidth(140);
    // Thousands of customers may share a letter: the list fills in slices.
    pickerNameList_ = new RecordTableModel(pickerNames_);
    pickerNameList_->setColumns({{QStringLiteral("姓名"), 80, QStringLiteral("姓名")}});
    listInCombo(pickerNames_, pickerNameList_, 0);
    auto *closePicker = named<QPushButton>(QStringLiteral("按钮_关闭"), QStringLiteral("X"), picker_);
    // Push buttons in a QDialog are auto-default, and Enter could press them. This is turned off
    // for every button here except the one that stores.
    closePicker->setAutoDefault(false);
    closePicker->setFixedWidth(28);
    auto *pickerRow = new QHBoxLayout(picker_);
    pickerRow->addWidget(new QLabel(QStringLiteral("首拼"), picker_));
    pickerRow->addWidget(pickerInitials_);
    pickerRow->addWidget(pickerNames_, 1);
    pickerRow->addWidget(closePicker);
    picker_->hide();

    // Made in the row's order, which Tab follows.
    auto *customers = named<QPushButton>(QStringLiteral("按钮3"), QStringLiteral("客户"), this);
    customers->setAutoDefault(false);
    store_ = named<QPushButton>(QStringLiteral("按钮_新增"),
                                mode_ == EditMode ? QStringLiteral("修改") : QStringLiteral("增加"), this);
    auto *quit = named<QPushButton>(QStringLiteral("按钮_退出"), QStringLiteral("退出"), this);
    quit->setAutoDefault(false);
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
    // Enter moves on box by box; it stores only from the last one (属性).
    followGridOrder(form, store_);

    auto *initials = form_.control<QLineEdit>(&DebtAccount::initials);
    // textChanged also fires when code sets the name, so a customer taken over gets initials too.
    // Initials typed by hand last only until the name changes again.
    connect(form_.control<QLineEdit>(&DebtAccount::name), &QLineEdit::textChanged, this,
            [initials](const QString &text) { initials->setText(pinyinInitials(text)); });
    connect(store_, &QPushButton::clicked, this, &DebtAccountWindow::store);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(customers, &QPushButton::clicked, this, &DebtAccountWindow::showCustomerPicker);
    connect(closePicker, &QPushButton::clicked, this, &DebtAccountWindow::hideCustomerPicker);
    // Each change of the typed initials starts a new search; hideCustomerPicker() has to block
    // this signal when it empties the box.
    connect(pickerInitials_, &QLineEdit::textChanged, this, &DebtAccountWindow::findCustomers);
    // activated comes only from a choice by the user, so the index reset in findCustomers() takes
    // no customer over.
    connect(pickerNames_, &QComboBox::activated, this,
            [this](int index) { takeCustomer(pickerNames_->itemText(index)); });
}

void DebtAccountWindow::fillFrom(const DebtAccount &a)
{
    // Works on a copy: shown_ keeps the values as the list had them, and store() hands those to
    // the update along with the new ones.
    DebtAccount shown = a;
    // A type no longer listed shows as the last entry (其他), a missing
    // credit score as 0; the initials are the name's, as typing it gives.
    if (type_->findText(a.type) < 0)
        shown.type = type_->itemText(type_->count() - 1);
    if (shown.credit.isEmpty())
        shown.credit = QStringLiteral("0");
    shown.initials = pinyinInitials(a.name);
    form_.fill(shown);
    // The number and the opening day never change by editing.
    number_->setReadOnly(true);
    setReadOnlyLook(number_, true);
    opened_->setEnabled(false);
    // A property that matches neither text leaves both buttons unchecked, and
    // accountFromControls() then reads it as empty.
    if (a.property == mayOweProperty)
        mayOwe_->setChecked(true);
    else if (a.property == mayNotOweProperty)
        mayNotOwe_->setChecked(true);
    // The credit score changes only by repayments.
    credit_->setReadOnly(true);
    setReadOnlyLook(credit_, true);
}

// Builds a fresh account from the boxes and the kept ID. The balance stays at its default, as no
// field carries it, so it must not be taken from this result.
DebtAccount DebtAccountWindow::accountFromControls() const
{
    DebtAccount a;
    a.id = id_;
    form_.read(a);
    a.number = a.number.trimmed();
    a.credit = a.credit.trimmed();
    // Three outcomes: one text for each button, or an empty string when neither is checked.
    a.property = mayOwe_->isChecked() ? mayOweProperty : mayNotOwe_->isChecked() ? mayNotOweProperty : QString();
    return a;
}

// Finds the control whose caption equals the column name. 属性 is not in the field list, so it
// yields nullptr, and store() then shows its message without moving the focus.
QWidget *DebtAccountWindow::fieldOf(const QString &column) const
{
    for (const FormFields<DebtAccount>::Field &f : form_.fields()) {
        if (f.def.caption == column)
            return form_.control(f.member);
    }
    return nullptr;
}

QString DebtAccountWindow::accountNumber() const { return number_->text(); }

// Stores the form in either mode. Each failure returns early with the window open and the input
// kept, so the user can correct it and try again.
void DebtAccountWindow::store()
{
    const DebtAccount a = accountFromControls();
    if (const std::optional<DebtAccountProblem> problem = debtAccountProblem(a)) {
        Messages::show(problem->message, no, MsgIcon::None, this);
        if (QWidget *field = fieldOf(problem->field))
            field->setFocus();
        return;
    }
    // The update gets both the row as it was listed and the new values. When editSaved() returns
    // false, neither stored() nor accept() follows.
    if (mode_ == EditMode) {
        if (!editSaved(session_.db, updateDebtAccount(session_.db, shown_, a), QStringLiteral("数据修改失败！"), no, this))
            return;
        Messages::show(QStringLiteral("数据修改成功！"), ok, MsgIcon::None, this);
        emit stored();
        accept();
        return;
    }
    // Receives the number the account was really stored under, which may differ from the proposed
    // one.
    QString number;
    const DebtAddResult result = addDebtAccount(session_.db, session_.settings, a, proposed_.number, &number);
    if (result == DebtAddResult::Failed) {
        Messages::show(session_.db.failureText(QStringLiteral("增加失败！")), no, MsgIcon::None, this);
        return;
    }
    // Must come before stored() is emitted: the debt page reads accountNumber() in its slot to
    // find and select the new row.
    number_->setText(number);
    Messages::show(QStringLiteral("增加成功！"), ok, MsgIcon::None, this);
    // The account itself is stored in this case, so after the extra message the code goes on as
    // after any success.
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

// Closes the panel and empties it, so it opens blank next time. Without the blocker, clear() would
// emit textChanged and run findCustomers() with an empty text.
void DebtAccountWindow::hideCustomerPicker()
{
    picker_->hide();
    QSignalBlocker block(pickerInitials_);
    pickerInitials_->clear();
    pickerNameList_->clear();
}

void DebtAccountWindow::findCustomers(const QString &typed)
{
    pickerNameList_->fillInSlices(session_.db, customerNamesByInitials(session_.db.dialect(), typed));
    // No name is preselected, so the user has to pick one even when the search finds a single
    // customer.
    pickerNames_->setCurrentIndex(-1);
}

// Copies a customer's data into the form. If the lookup finds nothing, the boxes keep their
// contents, but the panel closes all the same.
void DebtAccountWindow::takeCustomer(const QString &customerName)
{
    if (const std::optional<CustomerTakeover> c = customerTakeover(session_.db, customerName)) {
        // A private customer has no company: the account then goes by the
        // customer's own name, so that it has initials to be found by.
        const QString name = c->name.trimmed().isEmpty() ? c->contact : c->name;
        // The boxes show the start of long texts (mobile before landline).
        const std::pair<QString DebtAccount::*, QString> taken[] = {{&DebtAccount::contact, c->contact},
                                                                    {&DebtAccount::customerNumber, c->customerNumber},
                                                                    {&DebtAccount::name, name},
                                                                    {&DebtAccount::phone, c->phone}};
        // 首拼 is missing from the list because setting the name fills it. For a customer with a
        // blank company and the contact 王芳, both 联系人 and 名称 become 王芳.
        for (const auto &[member, text] : taken)
            setFieldText(form_.control(member), text);
    }
    hideCustomerPicker();
}

} // namespace shopdesk
