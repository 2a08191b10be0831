/*
 * Takes one repayment against a single debt line whose data was copied in when the dialog opened.
 * The constructor builds the controls, fills them from that copy and lists what was repaid before.
 * While an amount is typed, amountChanged keeps the remaining debt on screen and takes back
 * impossible input. book then gathers the fields, checks them again, hands them to bookRepayment
 * and, on success, emits booked and closes. Both checks in the window use the copied outstanding
 * amount; the booking call reports an amount check of its own.
 */
#include "finance/ui/repaymentwindow.h"

#include "common/clock.h"
#include "common/messages.h"
#include "common/ui/formkit.h"
#include "common/ui/lineboxes.h"
#include "common/ui/readfailure.h"
#include "common/ui/reportlist.h"
#include "db/recordset.h"
#include "db/recordtablemodel.h"
#include "db/ui/listviews.h"
#include "finance/repayments.h"
#include "users/session.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeView>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
const QString no = QStringLiteral("NO");
} // namespace

// buildControls must run before the fields are filled, since the control pointers are null until
// then. The line is kept as a copy but the session only as a reference, so the session has to
// outlive the window. Closing deletes the dialog, so it must be created with new and not used
// afterwards.
RepaymentWindow::RepaymentWindow(Session &session, const RepaymentLine &line, QWidget *parent)
    : QDialog(parent), session_(session), line_(line)
{
    setObjectName(QStringLiteral("回款操作"));
    setWindowTitle(QStringLiteral("回款操作"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    document_->setText(line.document);
    account_->setText(line.account);
    handler_->setText(session_.userName);
    left_->setText(line.outstanding.text());
    // Taken once at opening, so repeated attempts to book from this window put the same stamp
    // before the note.
    stamp_ = repaymentStamp(Clock::now().time());
    // Compared after rounding to two places: a remainder of 0.004 counts as paid, and then neither
    // an amount nor a booking can be entered. The earlier repayments are still listed.
    if (line.outstanding.value().rounded(2).isZero()) {
        book_->setEnabled(false);
        amount_->setEnabled(false);
    }
    listRepayments();
}

void RepaymentWindow::buildControls()
{
    document_ = named<QLineEdit>(QStringLiteral("编辑框_单据"), this);
    account_ = named<QLineEdit>(QStringLiteral("编辑框_账号"), this);
    // The line is chosen in the statement; these only name it.
    for (QLineEdit *box : {document_, account_}) {
        box->setReadOnly(true);
        setReadOnlyLook(box, true);
    }
    method_ = named<QComboBox>(QStringLiteral("组合框_方式"), this);
    // Editable, so a method outside the list can be typed; book therefore reads currentText and
    // not an index.
    method_->setEditable(true);
    method_->addItems(repaymentMethods());
    date_ = named<QDateEdit>(QStringLiteral("日期框_日期"), this);
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date_->setDate(Clock::today());
    handler_ = named<QLineEdit>(QStringLiteral("编辑框_经手人"), this);
    amount_ = named<QLineEdit>(QStringLiteral("编辑框_金额"), this);
    amount_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    note_ = named<QPlainTextEdit>(QStringLiteral("编辑框_备注"), this);
    // Tab moves on to the next control here instead of putting a tab character into the note.
    note_->setTabChangesFocus(true);
    note_->setFixedHeight(54);
    // The three buttons share one parent, so Qt keeps at most one of them checked. None is checked
    // at the start, which book reads as no verdict.
    good_ = named<QRadioButton>(QStringLiteral("单选框_好评"), QStringLiteral("信用（好评 +1）"), this);
    bad_ = named<QRadioButton>(QStringLiteral("单选框_差评"), QStringLiteral("信用（差评 -1）"), this);
    veryBad_ = named<QRadioButton>(QStringLiteral("单选框_很差"), QStringLiteral("信用（很差 -2）"), this);
    left_ = named<QLabel>(QStringLiteral("标签_合计"), this);
    left_->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    book_ = named<QPushButton>(QStringLiteral("按钮_回款"), QStringLiteral("确定回款"), this);
    book_->setDefault(true);
    auto *quit = named<QPushButton>(QStringLiteral("按钮_关闭"), QStringLiteral("退出"), this);
    // Without this the button would become the default one whenever it has the focus, and Enter
    // would then leave the window instead of booking.
    quit->setAutoDefault(false);

    auto *group = named<QGroupBox>(QStringLiteral("分组框_回款操作"), QStringLiteral("回款操作"), this);
    auto *form = new QGridLayout(group);
    addFormRow(form, 0, 0, QStringLiteral("单号："), document_);
    addFormRow(form, 0, 1, QStringLiteral("账号："), account_);
    addFormRow(form, 1, 0, QStringLiteral("方式："), method_);
    addFormRow(form, 1, 1, QStringLiteral("日期："), date_);
    addFormRow(form, 2, 0, QStringLiteral("经手人"), handler_);
    addFormRow(form, 2, 1, QStringLiteral("金额："), amount_);
    addFormRow(form, 3, 0, QStringLiteral("备注："), note_, 3);
    auto *verdicts = new QHBoxLayout;
    for (QRadioButton *r : {good_, bad_, veryBad_})
        verdicts->addWidget(r);
    verdicts->addStretch(1);
    verdicts->addWidget(named<QLabel>(QStringLiteral("标签7"), QStringLiteral("还欠金额"), group));
    verdicts->addWidget(left_);
    form->addLayout(verdicts, 4, 0, 1, 4);

    repayments_ = new RecordTableModel(this);
    repayments_->setColumns(repaymentColumns());
    auto *list = makeReportList(QStringLiteral("超级列表框_回款明细"), repayments_, this);
    list->setMinimumHeight(120);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(book_);
    buttons->addWidget(quit);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    layout->addWidget(list, 1);
    resize(560, 460);
    dropControlCharactersInWindow(this);

    connect(amount_, &QLineEdit::textChanged, this, &RepaymentWindow::amountChanged);
    connect(book_, &QPushButton::clicked, this, &RepaymentWindow::book);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs on each change of the amount: with 100 owed, typing 30 shows 70 as left, while typing 150
// empties the box and shows 100 again.
void RepaymentWindow::amountChanged(const QString &text)
{
    const Money owed = line_.outstanding;
    if (text.isEmpty()) {
        left_->setText(owed.text());
        return;
    }
    const AmountCheck check = checkRepaymentAmount(text, owed);
    // A lone "-" or an amount above what the line owes is taken back at once.
    if (text.trimmed() == QStringLiteral("-") || check == AmountCheck::TooLarge) {
        {
            // clear() would emit textChanged and enter this method a second time, so the signal is
            // held back and the label is set by hand below.
            const QSignalBlocker block(amount_);
            amount_->clear();
        }
        left_->setText(owed.text());
        Messages::warn(check == AmountCheck::TooLarge ? amountCheckMessage(check) : QStringLiteral("严禁输入负数"),
                       no, this);
        return;
    }
    // Text that is not an amount leaves the full debt on the label without a message; book reports
    // such input when the user confirms.
    const std::optional<MoneyText> amount = repaymentAmount(text);
    left_->setText((amount ? owed - *amount : owed).text());
}

void RepaymentWindow::book()
{
    Repayment r;
    r.lineId = line_.id;
    r.account = line_.account;
    r.document = line_.document;
    r.method = method_->currentText();
    r.date = date_->date();
    r.handler = handler_->text();
    r.note = stamp_ + note_->toPlainText();
    r.verdict = good_->isChecked()      ? CreditVerdict::Good
                : bad_->isChecked()     ? CreditVerdict::Bad
                : veryBad_->isChecked() ? CreditVerdict::VeryBad
                                        : CreditVerdict::None;
    // Checked again because amountChanged lets unfinished or empty text stand. The dereference
    // below relies on this check having returned Ok, so the order must stay.
    const QString typed = amount_->text().trimmed();
    const AmountCheck check = checkRepaymentAmount(typed, line_.outstanding);
    if (check != AmountCheck::Ok) {
        Messages::warn(amountCheckMessage(check), no, this);
        amount_->setFocus();
        return;
    }
    r.amount = *repaymentAmount(typed);
    const QString textProblem = repaymentTextProblem(r);
    if (!textProblem.isEmpty()) {
        Messages::warn(textProblem, no, this);
        return;
    }
    // A failed booking leaves the window open with its input. If the debt has shrunk since the
    // window opened, result.check names the amount problem; if that check is Ok, the database's
    // failure text is shown instead.
    const RepaymentResult result = bookRepayment(session_.db, r);
    if (!result.booked) {
        // The amount is checked again against what the line owes now.
        Messages::show(result.check != AmountCheck::Ok ? amountCheckMessage(result.check)
                                                       : session_.db.failureText(QStringLiteral("回款执行失败！")),
                       no, MsgIcon::None, this);
        return;
    }
    // Disabled before the message appears, so the same repayment cannot be sent a second time from
    // this window.
    book_->setEnabled(false);
    Messages::show(QStringLiteral("回款成功！"), QStringLiteral("OK"), MsgIcon::None, this);
    // Emitted before accept(), which sets off the deletion of the dialog, so directly connected
    // receivers still find the window alive.
    emit booked();
    accept();
}

void RepaymentWindow::listRepayments()
{
    RecordSet rs(session_.db);
    // Selects by account and document, not by the line's id. fill runs only when the query opened;
    // if either step fails, the list is emptied so that no partial rows stay.
    const bool filled = rs.openQuery(repaymentsOfLineStatement(line_.account, line_.document)) && repayments_->fill(rs);
    if (!filled)
        repayments_->clear();
    reportUnlessFilled(filled, this);
}

} // namespace shopdesk
