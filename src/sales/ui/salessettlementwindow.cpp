/*
 * Settles one stored sales order, paid or on a debt account, and previews its printout. The
 * constructor keeps its own copy of the order, builds the controls and then fills them; typing
 * initials refills the account list. settle() gathers the controls into one request, and the
 * status that comes back decides the message, whether the button stays usable, whether settled()
 * is emitted and whether the window closes. Printing works from the same copy of the order with
 * the note as it stands in the box.
 */
#include "sales/ui/salessettlementwindow.h"

#include "common/clock.h"
#include "common/messages.h"
#include "common/orderprintout.h"
#include "common/ui/formkit.h"
#include "common/ui/lineboxes.h"
#include "common/ui/readfailure.h"
#include "config/settings.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"
#include "finance/ui/debtchargecombo.h"
#include "sales/salesorderprint.h"
#include "sales/salessettlement.h"
#include "sales/ui/storedorderpreview.h"
#include "users/session.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
const QString no = QStringLiteral("NO");
const QString ok = QStringLiteral("OK");
// Both texts serve as entries of the combo box, and onAccount() compares the chosen entry with
// accountKind, so entry and comparison have to share the constant.
const QString paidKind = QStringLiteral("普通结单");
const QString accountKind = QStringLiteral("欠款结单");
const QString failedOnAccount = QStringLiteral("欠款结单失败！");

} // namespace

SalesSettlementWindow::SalesSettlementWindow(Session &session, const SalesOrderRow &order, QWidget *parent)
    : QDialog(parent), session_(session), order_(order)
{
    setObjectName(QStringLiteral("销售结单操作"));
    setWindowTitle(QStringLiteral("销售结单操作"));
    setModal(true);
    // The window deletes itself once closed, so it has to be created with new, and a pointer kept
    // to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    total_->setText(order_.total.text());
    note_->setText(order_.note);
    // The combo box got its entries before its signal was connected, so nothing has run this yet;
    // without the call the account fields would start enabled under 普通结单.
    kindChosen();
}

void SalesSettlementWindow::buildControls()
{
    kind_ = named<QComboBox>(QStringLiteral("组合框_结单方式"), this);
    kind_->addItems({paidKind, accountKind});
    initials_ = named<QLineEdit>(QStringLiteral("编辑框_销售首拼"), this);
    initials_->setMaxLength(50);
    initials_->setPlaceholderText(QStringLiteral("输入首拼查找"));
    account_ = named<QComboBox>(QStringLiteral("组合框_销售欠款"), this);
    account_->setMinimumContentsLength(22);
    // The width follows the 22 characters set above, not the entries, so a long account name found
    // by a search does not widen the window.
    account_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    account_->setMaxVisibleItems(8); // about 142 pixels of entries
    credit_ = named<QLabel>(QStringLiteral("标签_信用度"), this);
    date_ = named<QDateEdit>(QStringLiteral("日期框_结单时间"), this);
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date_->setDate(Clock::today());
    note_ = named<QLineEdit>(QStringLiteral("编辑框_销售备注"), this);
    note_->setMaxLength(1000);
    total_ = named<QLabel>(QStringLiteral("标签_合计"), this);
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total_->setMinimumWidth(100);
    total_->setStyleSheet(QStringLiteral("font-weight: bold; color: #c00000;"));

    auto *form = new QGridLayout;
    addFormRow(form, 0, 0, QStringLiteral("结单方式："), kind_);
    addFormRow(form, 1, 0, QStringLiteral("客户首拼："), initials_);
    addFormRow(form, 2, 0, QStringLiteral("客户名称或单位名称："), account_);
    form->addWidget(credit_, 3, 1);
    addFormRow(form, 4, 0, QStringLiteral("结单日期："), date_);
    addFormRow(form, 5, 0, QStringLiteral("备注："), note_);
    addFormRow(form, 6, 0, QStringLiteral("总额"), total_);
    form->setColumnStretch(1, 1);

    auto *hint = named<QLabel>(QStringLiteral("标签1"),
                               QStringLiteral("注意：打印单据并不会结单,以上备注只会显示在打印的单据内"), this);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: #808080;"));

    printButton_ = named<QPushButton>(QStringLiteral("按钮_打印结单"), QStringLiteral("打印单据"), this);
    settleButton_ = named<QPushButton>(QStringLiteral("按钮_销售结单"), QStringLiteral("结单"), this);
    closeButton_ = named<QPushButton>(QStringLiteral("按钮_关闭"), QStringLiteral("退出"), this);
    // In a dialog, Enter in a line edit clicks an auto-default button. With this off on all three,
    // Enter in the initials box only opens the account list and cannot settle or print by
    // accident.
    printButton_->setAutoDefault(false);
    settleButton_->setAutoDefault(false);
    closeButton_->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(printButton_);
    buttons->addWidget(settleButton_);
    buttons->addWidget(closeButton_);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addLayout(buttons);

    connect(kind_, &QComboBox::currentIndexChanged, this, &SalesSettlementWindow::kindChosen);
    connect(initials_, &QLineEdit::textChanged, this, &SalesSettlementWindow::searchAccounts);
    // activated comes only from the clerk's own pick, currentIndexChanged from changes made in
    // code as well. So when searchAccounts() selects a single find, the credit text follows but
    // the focus stays in the initials box, and typing can go on.
    connect(account_, &QComboBox::activated, this, &SalesSettlementWindow::accountChosen);
    connect(account_, &QComboBox::currentIndexChanged, this,
            [this] { credit_->setText(accountCreditText(account_)); });
    connect(settleButton_, &QPushButton::clicked, this, &SalesSettlementWindow::settle);
    connect(printButton_, &QPushButton::clicked, this, &SalesSettlementWindow::print);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the initials box opens the found accounts.
    connect(initials_, &QLineEdit::returnPressed, account_, [this] {
        if (account_->count() > 0)
            account_->showPopup();
    });
    dropControlCharactersInWindow(this);
}

bool SalesSettlementWindow::onAccount() const { return kind_->currentText() == accountKind; }

// Only enables or disables the account fields; their contents stay, so switching to paid and back
// keeps the chosen account. settle() ignores that account while the kind is paid.
void SalesSettlementWindow::kindChosen()
{
    initials_->setEnabled(onAccount());
    account_->setEnabled(onAccount());
}

// Runs at each change of the initials, and from settle() when the chosen account no longer exists.
// The window does not fill the list when it opens, so it stays empty until the first search.
void SalesSettlementWindow::searchAccounts()
{
    if (!fillDebtAccountCombo(account_, session_.db, initials_->text()))
        reportUnlessFilled(false, this);
    // The only account the initials find is the one meant: 结单 settles on it
    // at the first click.
    if (account_->count() == 1)
        account_->setCurrentIndex(0);
}

void SalesSettlementWindow::accountChosen(int index)
{
    // The credit shows beside the account (标签_信用度) rather than in a
    // message the clerk must close before settling.
    if (index < 0)
        return;
    settleButton_->setFocus();
}

// The request carries the order's ID but no total: the total in the result replaces the one shown.
// Statuses the clerk can act on here leave the settle button enabled for another try; those that
// end the matter for this order disable it.
void SalesSettlementWindow::settle()
{
    SalesSettlement s;
    s.orderId = order_.id;
    s.kind = onAccount() ? SettlementKind::OnAccount : SettlementKind::Paid;
    s.date = date_->date();
    s.note = note_->text();
    s.user = session_.userName;
    if (s.kind == SettlementKind::OnAccount) {
        s.accountId = chosenDebtAccount(account_);
        // Settling on account needs an account, so this stops before the database is asked and
        // leads the clerk back to the search.
        if (!s.accountId) {
            Messages::show(QStringLiteral("请选择欠款客户！"), no, MsgIcon::None, this);
            initials_->setFocus();
            return;
        }
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const SettlementResult r = settleSalesOrder(session_.db, s);
    // Restored before the switch, so that the messages below do not open under the wait cursor.
    QApplication::restoreOverrideCursor();
    switch (r.status) {
    case SettlementStatus::Settled:
        total_->setText(r.total.text());
        // The order is settled now, so a second click must not send it again. settled() goes out
        // before the message, which lets a directly connected page refresh without waiting for the
        // clerk to close it. After a paid settlement the window stays open and the order can still
        // be printed; on account it closes.
        settleButton_->setEnabled(false);
        printButton_->setEnabled(true);
        emit settled();
        if (s.kind == SettlementKind::OnAccount) {
            Messages::show(QStringLiteral("欠款结单成功！"), ok, MsgIcon::None, this);
            accept();
        } else {
            Messages::show(QStringLiteral("结单OK"), ok, MsgIcon::None, this);
        }
        return;
    case SettlementStatus::AlreadySettled:
        Messages::show(QStringLiteral("该单已结单，无需再次操作！"), QStringLiteral("警告"), MsgIcon::None, this);
        settleButton_->setEnabled(false);
        emit settled(); // the page still lists it as open
        return;
    case SettlementStatus::Missing:
        Messages::show(QStringLiteral("该单已被删除，无法结单！"), no, MsgIcon::None, this);
        settleButton_->setEnabled(false);
        return;
    // The button stays enabled: the clerk can pick another account or change the kind to paid.
    case SettlementStatus::NoDebtAllowed:
        Messages::show(QStringLiteral("该客户未开设欠款挂账！"), no, MsgIcon::None, this);
        return;
    case SettlementStatus::NoAccount:
        Messages::show(QStringLiteral("该欠款账户已被删除，请重新选择！"), no, MsgIcon::None, this);
        // Reads the list again for the same initials, so the clerk chooses from the accounts as
        // they are now.
        searchAccounts();
        return;
    case SettlementStatus::Invalid:
        Messages::show(QStringLiteral("该单金额不正确，无法欠款结单！"), no, MsgIcon::None, this);
        return;
    // These leave the switch for the failure message below, while the cases above return. A status
    // added without a case of its own would end there too.
    case SettlementStatus::Returned:
    case SettlementStatus::Failed:
        break;
    }
    // The wording for this kind of settlement is handed to failureText() as the usual text.
    const QString usual = s.kind == SettlementKind::OnAccount ? failedOnAccount : QStringLiteral("结单失败！");
    Messages::show(session_.db.failureText(usual), no, MsgIcon::None, this);
}

// Uses the order as it was when the window opened, since settle() does not change order_, but the
// note as it is at the moment of the call.
OrderPrintout SalesSettlementWindow::printout(bool *linesRead) const
{
    return storedOrderPrintout(session_.db, order_, note_->text(), session_.userName, linesRead);
}

void SalesSettlementWindow::print() { previewStoredOrder(session_, order_, note_->text(), this); }

} // namespace shopdesk
