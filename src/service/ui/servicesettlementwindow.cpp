/*
 * Shows the cost lines and total of one service order and settles it, in cash or on a debt
 * account. Choosing an account decides both the kind of settlement and which of the note and
 * performance fields is enabled. Deleting and settling first test the job state held in the
 * window's own copy of the order, then act on the database, whose answer corrects that copy when
 * the order has been settled or returned meanwhile. changed() tells the opener to list again.
 * Printing reads the order afresh and works before and after settlement.
 */
#include "service/ui/servicesettlementwindow.h"

#include "common/clock.h"
#include "common/messages.h"
#include "common/repairprintout.h"
#include "common/ui/formkit.h"
#include "common/ui/formprint.h"
#include "common/ui/lineboxes.h"
#include "common/ui/readfailure.h"
#include "common/ui/reportlist.h"
#include "config/printsettings.h"
#include "db/recordtablemodel.h"
#include "db/tablenames.h"
#include "db/ui/listviews.h"
#include "finance/ui/debtchargecombo.h"
#include "service/serviceorders.h"
#include "service/servicesettlement.h"
#include "users/session.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
// Goes with the refusals and failures shown below, as ok goes with a successful settlement.
const QString no = QStringLiteral("NO");
const QString ok = QStringLiteral("OK");
const QString settledMessage = QStringLiteral("该业务已经被结单！无法继续操作！");
const QString returnedMessage = QStringLiteral("该业务是退返单，！无需结单操作！");
const QString deleteQuestion = QStringLiteral(
    "你确定要删除该数据,删除之前请先查看是否有该客户的购买记录或者维修记录！，否则删除会出现严重的数据无法找到原因！"
    "\r\n请谨慎操作");

// Positions in a row of the list. They must keep the order of lineColumns() and of the cells
// loadLines() builds, because deleteLine() takes the line's id from the LineId cell.
enum LineColumn { LineId = 0, LineName, LineModel, LineQuantity, LinePrice, LineTotal };

QList<ListColumn> lineColumns()
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {{QStringLiteral("序"), 35, QStringLiteral("ID")},
            {QStringLiteral("名称"), 120, QStringLiteral("名称")},
            {QStringLiteral("规格"), 80, QStringLiteral("型号")},
            {QStringLiteral("数量"), 50, QStringLiteral("数量"), nullptr, right},
            {QStringLiteral("单价"), 50, QStringLiteral("单价"), nullptr, right},
            {QStringLiteral("合计"), 80, QStringLiteral("合计"), nullptr, right}};
}
// The name a stored code stands for; the stored text when no row bears it.
QString nameOrText(DbConnection &db, const QString &table, const QString &code)
{
    // An order may hold a code whose customer or employee row is gone; printing the code itself
    // still leaves something to trace on the sheet.
    const QString name = nameOfCode(db, table, code);
    return name.isEmpty() ? code : name;
}
} // namespace

// The order is copied, so its job state can be brought up to date here without touching the
// caller's. Controls come first, since loadLines() and followAccount() write to them. The window
// deletes itself on closing: create it with new, and let a pointer that may outlive it be a
// guarded one.
ServiceSettlementWindow::ServiceSettlementWindow(Session &session, const ServiceSettlementOrder &order,
                                                 QWidget *parent)
    : QDialog(parent), session_(session), order_(order)
{
    setObjectName(QStringLiteral("业务结单"));
    setWindowTitle(QStringLiteral("业务结单"));
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    loadLines();
    followAccount();
}

void ServiceSettlementWindow::buildControls()
{
    lines_ = new RecordTableModel(this);
    lines_->setColumns(lineColumns());
    list_ = makeReportList(QStringLiteral("超级列表框_显示"), lines_, this);
    list_->setMinimumSize(440, 160);

    total_ = named<QLabel>(QStringLiteral("标签_合计"), QStringLiteral("0"), this);
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total_->setMinimumWidth(100);
    total_->setStyleSheet(QStringLiteral("font-weight: bold; color: #c00000;"));
    performance_ = named<QLineEdit>(QStringLiteral("编辑框_业绩"), QStringLiteral("0"), this);
    performance_->setMaxLength(20);
    performance_->setAlignment(Qt::AlignRight);
    performance_->setFixedWidth(100);
    auto *figures = new QHBoxLayout;
    figures->addWidget(new QLabel(QStringLiteral("总额"), this));
    figures->addWidget(total_);
    figures->addSpacing(20);
    figures->addWidget(new QLabel(QStringLiteral("业绩"), this));
    figures->addWidget(performance_);
    figures->addStretch(1);

    auto *group = named<QGroupBox>(
        QStringLiteral("分组框_欠款挂账"),
        QStringLiteral("可删某条记录----------------------下面欠款挂账---------------------------"), this);
    deleteButton_ = named<QPushButton>(QStringLiteral("按钮_删除"), QStringLiteral("删除"), group);
    // A push button in a dialog is auto-default unless told otherwise, and Enter in a line edit
    // would press one. Enter in the initials field is meant to open the account list, so this
    // button and the three at the bottom opt out.
    deleteButton_->setAutoDefault(false);
    date_ = named<QDateEdit>(QStringLiteral("日期框_结单时间"), group);
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date_->setDate(Clock::today());
    account_ = named<QComboBox>(QStringLiteral("组合框_欠款"), group);
    account_->setMinimumContentsLength(22);
    account_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    account_->setMaxVisibleItems(8);
    account_->setToolTip(QStringLiteral("空白：现金结单；选择欠款客户：欠款挂账"));
    initials_ = named<QLineEdit>(QStringLiteral("编辑框_首拼"), group);
    initials_->setMaxLength(50);
    initials_->setPlaceholderText(QStringLiteral("输入首拼查找"));
    note_ = named<QLineEdit>(QStringLiteral("编辑框_备注"), group);
    note_->setMaxLength(1000);
    auto *groupGrid = new QGridLayout(group);
    groupGrid->addWidget(deleteButton_, 0, 0);
    addFormRow(groupGrid, 0, 1, QStringLiteral("结单日期："), date_);
    addFormRow(groupGrid, 1, 0, QStringLiteral("首拼"), initials_);
    addFormRow(groupGrid, 1, 1, QStringLiteral("欠款客户："), account_);
    addFormRow(groupGrid, 2, 0, QStringLiteral("备注："), note_, 3);
    groupGrid->setColumnStretch(3, 1);

    printButton_ = named<QPushButton>(QStringLiteral("按钮_打印"), QStringLiteral("打印"), this);
    settleButton_ = named<QPushButton>(QStringLiteral("按钮_结单"), QStringLiteral("结单"), this);
    closeButton_ = named<QPushButton>(QStringLiteral("按钮_关闭"), QStringLiteral("退出"), this);
    for (QPushButton *b : {printButton_, settleButton_, closeButton_})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(printButton_);
    buttons->addWidget(settleButton_);
    buttons->addWidget(closeButton_);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(figures);
    layout->addWidget(group);
    layout->addLayout(buttons);

    connect(initials_, &QLineEdit::textChanged, this, &ServiceSettlementWindow::searchAccounts);
    connect(initials_, &QLineEdit::returnPressed, account_, [this] {
        // With one entry or none there is nothing to pick between, so Enter does nothing.
        if (account_->count() > 1)
            account_->showPopup();
    });
    // activated comes from the clerk's own choice, while currentIndexChanged also comes when code
    // moves the index. The credit message hangs on the first, so refilling the list while initials
    // are typed does not raise it; the enabled fields hang on the second.
    connect(account_, &QComboBox::activated, this, &ServiceSettlementWindow::accountChosen);
    connect(account_, &QComboBox::currentIndexChanged, this, &ServiceSettlementWindow::followAccount);
    connect(deleteButton_, &QPushButton::clicked, this, &ServiceSettlementWindow::deleteLine);
    connect(settleButton_, &QPushButton::clicked, this, &ServiceSettlementWindow::settle);
    connect(printButton_, &QPushButton::clicked, this, &ServiceSettlementWindow::print);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
    dropControlCharactersInWindow(this);
}

// Replaces the rows and the total together from one read, so the two agree. A failed read is
// reported after the list has been set to whatever was read.
void ServiceSettlementWindow::loadLines()
{
    QList<ServiceCostLine> lines;
    const bool read = readServiceCostLines(session_.db, order_.number, &lines);
    std::vector<QStringList> rows;
    // Cells in the order of LineColumn.
    for (const ServiceCostLine &l : lines)
        rows.push_back({QString::number(l.id), l.name, l.model, l.quantity.text(), l.price.text(), l.total.text()});
    lines_->setRows(std::move(rows));
    total_->setText(serviceCostTotal(lines).text());
    reportUnlessFilled(read, this);
}

// Cash when no account is chosen: the note belongs to a debt line only, and
// the performance figure is recorded by a cash settlement only.
void ServiceSettlementWindow::followAccount()
{
    // Account 0 stands for none, that is, cash. Disabling a field leaves its text in place, so
    // switching to an account and back loses nothing typed.
    const bool onAccount = chosenDebtAccount(account_) != 0;
    note_->setEnabled(onAccount);
    performance_->setEnabled(!onAccount);
    performance_->setToolTip(onAccount ? QStringLiteral("欠款结单不记录业绩") : QString());
}

void ServiceSettlementWindow::searchAccounts()
{
    if (!fillDebtAccountCombo(account_, session_.db, initials_->text(), true))
        reportUnlessFilled(false, this);
    // Called outright, so the fields fit the refilled list whether or not the refill raised
    // currentIndexChanged.
    followAccount();
}

void ServiceSettlementWindow::accountChosen(int index)
{
    followAccount();
    // Cash has no credit to show, so focus moves to the settle button only after a real account is
    // chosen.
    if (index < 0 || !chosenDebtAccount(account_))
        return;
    showAccountCredit(account_, this);
    settleButton_->setFocus();
}

// Job states other than these two pass without a message. Callers stop on true, as the clerk has
// already been told why.
bool ServiceSettlementWindow::refusedByJob(const QString &job)
{
    if (job == ServiceJob::settled) {
        Messages::show(settledMessage, no, MsgIcon::None, this);
        return true;
    }
    if (job == ServiceJob::returned) {
        Messages::show(returnedMessage, no, MsgIcon::None, this);
        return true;
    }
    return false;
}

void ServiceSettlementWindow::deleteLine()
{
    if (refusedByJob(order_.job))
        return;
    const QModelIndexList selected = list_->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        Messages::warn(QStringLiteral("请选择需要删除的费用！"), no, this);
        return;
    }
    // The model holds text, so the id is turned back into a number. If several rows are selected,
    // the first one is deleted.
    const qint64 lineId = lines_->text(selected.first().row(), LineId).toLongLong();
    if (!Messages::askBeforeLoss(deleteQuestion, QStringLiteral("警告"), MsgIcon::Warning, this))
        return;
    const CostLineDeleteStatus status = deleteServiceCostLine(session_.db, order_.id, lineId);
    switch (status) {
    case CostLineDeleteStatus::Deleted:
        loadLines();
        emit changed();
        return;
    // The order was settled after this window opened. Storing the state makes the next click stop
    // at the check above without asking the database; the same goes for a returned order below.
    case CostLineDeleteStatus::OrderSettled:
        order_.job = ServiceJob::settled;
        refusedByJob(order_.job);
        emit changed();
        return;
    case CostLineDeleteStatus::OrderReturned:
        order_.job = ServiceJob::returned;
        refusedByJob(order_.job);
        emit changed();
        return;
    case CostLineDeleteStatus::Missing:
    case CostLineDeleteStatus::Failed:
        break;
    }
    const QString usual = QStringLiteral("删除失败！");
    // A missing line is no database error, so it gets the plain text; a failed delete goes through
    // failureText(). Both then reload, which drops a line that is already gone.
    Messages::show(status == CostLineDeleteStatus::Failed ? session_.db.failureText(usual) : usual, no, MsgIcon::None,
                   this);
    loadLines();
}

void ServiceSettlementWindow::settle()
{
    if (refusedByJob(order_.job))
        return;
    ServiceSettlement s;
    s.orderId = order_.id;
    s.date = date_->date();
    s.accountId = chosenDebtAccount(account_);
    // The account alone decides the kind: id 7 gives OnAccount, 0 gives Paid.
    s.kind = s.accountId ? SettlementKind::OnAccount : SettlementKind::Paid;
    s.performance = performance_->text();
    s.note = note_->text();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const SettlementResult r = settleServiceOrder(session_.db, s);
    // Restored before the switch, so no message box appears under the wait cursor.
    QApplication::restoreOverrideCursor();
    const bool onAccount = s.kind == SettlementKind::OnAccount;
    switch (r.status) {
    case SettlementStatus::Settled:
        // The window stays open for printing. Both buttons go off, and the stored state also
        // refuses a direct call of either slot.
        order_.job = ServiceJob::settled;
        total_->setText(r.total.text());
        settleButton_->setEnabled(false);
        deleteButton_->setEnabled(false);
        loadLines();
        emit changed();
        Messages::show(onAccount ? QStringLiteral("欠款结单成功！") : QStringLiteral("结单成功！"), ok,
                       MsgIcon::None, this);
        return;
    // The delete button stays enabled here, but deleteLine() refuses through the stored job state.
    case SettlementStatus::AlreadySettled:
        order_.job = ServiceJob::settled;
        settleButton_->setEnabled(false);
        emit changed();
        Messages::show(QStringLiteral("该单已结单，无需再次操作！"), QStringLiteral("警告"), MsgIcon::None, this);
        return;
    case SettlementStatus::Returned:
        order_.job = ServiceJob::returned;
        emit changed();
        refusedByJob(order_.job);
        return;
    case SettlementStatus::Missing:
        settleButton_->setEnabled(false);
        Messages::show(QStringLiteral("该业务已被删除，无法结单！"), no, MsgIcon::None, this);
        return;
    // Nothing is disabled, so the clerk can pick another account or cash and settle again.
    case SettlementStatus::NoDebtAllowed:
        Messages::show(QStringLiteral("该客户未开设欠款挂账！"), no, MsgIcon::None, this);
        return;
    case SettlementStatus::NoAccount:
        Messages::show(QStringLiteral("该欠款账户已被删除，请重新选择！"), no, MsgIcon::None, this);
        // Refills with the same initials, so the list is read again after the account was found
        // deleted.
        searchAccounts();
        return;
    // On account this means the amount is unfit for a debt; for cash it leaves the switch and gets
    // the general failure message.
    case SettlementStatus::Invalid:
        if (onAccount) {
            Messages::show(QStringLiteral("该单金额不正确，无法欠款结单！"), no, MsgIcon::None, this);
            return;
        }
        break;
    case SettlementStatus::Failed:
        break;
    }
    Messages::show(session_.db.failureText(onAccount ? QStringLiteral("欠款结单失败！") : QStringLiteral("结单失败！")),
                   no, MsgIcon::None, this);
}

// Reads the order by id and its lines by number instead of using the copy from the grid. *read is
// true only when both reads succeed; without the order, the sheet returned carries just the lines.
RepairSheet ServiceSettlementWindow::repairSheet(bool *read) const
{
    RepairSheet s;
    const std::optional<ServiceOrder> o = readServiceOrder(session_.db, order_.id);
    bool linesRead = false;
    s.lines = readCostLines(session_.db, order_.number, &linesRead);
    if (read)
        *read = o.has_value() && linesRead;
    if (!o)
        return s;
    s.number = o->number;
    s.accepted = o->accepted;
    s.expected = o->expected;
    s.customer = nameOrText(session_.db, Table::customers, o->customer);
    s.mobile = o->mobile;
    s.phone = o->phone;
    s.business = o->business;
    s.job = o->job;
    s.serviceType = o->serviceType;
    s.brand = o->brand;
    s.machine = o->machine;
    s.model = o->model;
    s.address = o->address;
    s.worker = nameOrText(session_.db, Table::employees, o->worker);
    s.serial = o->serial;
    s.fault = o->fault;
    s.chassis = o->chassis;
    s.symptom = o->symptom;
    s.accessories = o->accessories;
    s.serviceContent = o->serviceContent;
    s.record = o->record;
    // The user logged in now, not anyone stored with the order.
    s.preparedBy = session_.userName;
    return s;
}

void ServiceSettlementWindow::print()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool read = false;
    const RepairSheet sheet = repairSheet(&read);
    QApplication::restoreOverrideCursor();
    // An incomplete sheet is never previewed: a failure to read the order or its lines ends here.
    if (!reportUnlessFilled(read, this))
        return;
    previewForm(repairSheetForm(sheet, documentPrintSettings(session_.settings)), this);
}

} // namespace shopdesk
