/*
 * Runs the sales page: a grid of orders, the lines of the selected order below it, and a toolbar
 * for the steps an order goes through. A filter or search becomes a Statement, fillOrders
 * remembers it in listed_ and fills the grid in slices, and relist can repeat it later. Selecting
 * a row loads its lines and enables the step its state allows. Edit, delete and settle first read
 * the selected row again through orderToChange, while review and dispatch write the state they get
 * back straight into the row. The entry and settlement windows report back by signal, after which
 * the list is read again or the single row is refreshed.
 */
#include "sales/ui/salespage.h"

#include "common/clock.h"
#include "common/messages.h"
#include "common/ui/exportgrid.h"
#include "common/ui/formkit.h"
#include "common/ui/lineboxes.h"
#include "common/ui/readfailure.h"
#include "common/ui/reportlist.h"
#include "db/appendrows.h"
#include "db/recordset.h"
#include "db/ui/listviews.h"
#include "sales/salesorder.h"
#include "sales/ui/salesdetailwindow.h"
#include "sales/ui/salesentrywindow.h"
#include "sales/ui/salessettlementwindow.h"
#include "users/session.h"
#include "users/ui/pageactions.h"

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
const QString no = QStringLiteral("NO");
const QString ok = QStringLiteral("OK");
const QString hint = QStringLiteral("提示");
const QString deleteQuestion = QStringLiteral(
    "你确定要删除该数据，如果该单被删除，该单下所有明细将会被删除！\r\n请谨慎操作，数据无价");

// The order grid: a settled order's state cell is green.
class SalesGridModel : public RecordTableModel {
public:
    using RecordTableModel::RecordTableModel;
    // Compares the state text only for the background role in the state column; other roles and
    // cells go straight to the base model, so alignment, text and the rest stay as the column set
    // defines them.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::BackgroundRole && index.column() == SalesOrderState
            && text(index.row(), index.column()) == SalesState::settled)
            return QColor(0, 255, 0);
        return RecordTableModel::data(index, role);
    }
};
} // namespace

SalesPage::SalesPage(Session &session, QWidget *parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("销售管理"));
    buildControls();
    // "结单" opens the settlement window over the page; the settled order is
    // read again in its row.
    connect(this, &SalesPage::settleRequested, this, [this](const SalesOrderRow &order) {
        // open() returns at once, so the outcome comes back through the settled signal and not as
        // a return value here.
        auto *w = new SalesSettlementWindow(session_, order, this);
        connect(w, &SalesSettlementWindow::settled, this, &SalesPage::showSettled);
        w->open();
    });
}

void SalesPage::buildControls()
{
    auto *toolbar = named<QToolBar>(QStringLiteral("工具条_销售管理"), this);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The order of this list matters: the step actions are picked out by position below. The third
    // string names the right; "销售修改" is the same one the double click passes to runGated.
    const QList<QAction *> actions = addPageActions(
        toolbar, session_,
        {{QStringLiteral("增加"), QStringLiteral("增加销售单"), QStringLiteral("销售新增"), [this] { addOrder(); }},
         {QStringLiteral("修改"), QStringLiteral("修改项目"), QStringLiteral("销售修改"), [this] { editOrder(); }},
         {QStringLiteral("删除"), QStringLiteral("删除销售单"), QStringLiteral("销售删除"), [this] { deleteOrder(); }},
         {QStringLiteral("详细"), QStringLiteral("销售单详细"), QStringLiteral("销售详细"), [this] { showDetail(); }},
         {QStringLiteral("审核"), QStringLiteral("财务审核"), QStringLiteral("财务审核"), [this] { reviewOrder(); }},
         {QStringLiteral("出库"), QStringLiteral("仓库发货"), QStringLiteral("仓库发货"), [this] { dispatchOrder(); }},
         {QStringLiteral("结单"), QStringLiteral("销售单结算"), QStringLiteral("销售结单"), [this] { settleOrder(); }},
         {QStringLiteral("导出"), QStringLiteral("导出Excel"), QString(), [this] { exportGrid(); }}});
    // Positions count from zero: 增加 is 0, so 审核 is 4, 出库 5 and 结单 6. An action inserted before
    // them shifts these numbers, and value() would give a null pointer past the end of the list.
    review_ = actions.value(4);
    dispatch_ = actions.value(5);
    settle_ = actions.value(6);

    filter_ = named<QComboBox>(QStringLiteral("组合框_销售查询"), this);
    filter_->addItems(salesFilterCaptions());
    filter_->setMinimumWidth(110);
    searchEntry_ = named<QComboBox>(QStringLiteral("组合框_销售查找"), this);
    searchEntry_->addItems(searchCaptions(salesSearchEntries()));
    searchText_ = named<QLineEdit>(QStringLiteral("编辑框_销售列查找条件"), this);
    searchText_->setFixedWidth(120);
    searchText_->setClearButtonEnabled(true);
    searchDay_ = named<QDateEdit>(QStringLiteral("日期框_销售列查找条件"), this);
    searchDay_->setCalendarPopup(true);
    searchDay_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    searchDay_->setDate(Clock::today());
    searchDay_->setFixedWidth(120);
    searchDay_->hide();
    auto *go = named<QPushButton>(QStringLiteral("按钮_员工开始1"), QStringLiteral("查询"), this);
    go->setAutoDefault(false);

    count_ = named<QLabel>(QStringLiteral("标签_销售记录数"), this);
    // The actions take a row of their own: with the filters beside them a
    // window of the default size would fold half of them behind an arrow.
    auto *actionRow = new QHBoxLayout;
    actionRow->addWidget(toolbar);
    actionRow->addStretch(1);
    actionRow->addWidget(count_);
    auto *topRow = new QHBoxLayout;
    topRow->addStretch(1);
    topRow->addWidget(new QLabel(QStringLiteral("显示"), this));
    topRow->addWidget(filter_);
    topRow->addSpacing(8);
    topRow->addWidget(new QLabel(QStringLiteral("查找"), this));
    topRow->addWidget(searchEntry_);
    topRow->addWidget(searchText_);
    topRow->addWidget(searchDay_);
    topRow->addWidget(go);

    orders_ = new SalesGridModel(this);
    // Ends what fillOrders starts: the count label changes from the reading text to the final
    // number, and an incomplete fill is reported to the user.
    connect(orders_, &RecordTableModel::fillEnded, this, [this](bool whole) {
        showCount();
        reportUnlessFilled(whole, this);
    });
    orders_->setColumns(salesGridColumns(&customerNames_, &employeeNames_));
    grid_ = makeGrid(QStringLiteral("高级表格_销售表"), orders_, this);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    lines_ = new RecordTableModel(this);
    lines_->setColumns(salesLineListColumns());
    lineList_ = makeReportList(QStringLiteral("超级列表框_销售详细表"), lines_, this);
    lineList_->setMinimumHeight(120);
    auto *linesCaption = named<QLabel>(QStringLiteral("标签_销售详细表"), QStringLiteral(" 销售详细表↓"), this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(3);
    layout->addLayout(actionRow);
    layout->addLayout(topRow);
    layout->addWidget(grid_, 3);
    layout->addWidget(linesCaption);
    layout->addWidget(lineList_, 1);

    // activated fires only on a choice by the user, also when the same entry is chosen again,
    // which makes re-choosing a filter a way to list afresh. Setting the index in code does not
    // fire it, so openPage has to call filterChosen itself.
    connect(filter_, &QComboBox::activated, this, &SalesPage::filterChosen);
    connect(searchEntry_, &QComboBox::currentIndexChanged, this, &SalesPage::searchEntryChanged);
    connect(go, &QPushButton::clicked, this, &SalesPage::search);
    connect(searchText_, &QLineEdit::returnPressed, this, &SalesPage::search);
    // The selection model belongs to the model the grid shows now. Giving the grid another model
    // would replace it, and this connection would have to be made again.
    connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &SalesPage::selectionChanged);
    // A double click changes the order, through the same gate as "修改".
    connect(grid_, &QTableView::doubleClicked, this,
            [this] { runGated(session_, QStringLiteral("销售修改"), [this] { editOrder(); }, this); });
    dropControlCharactersInWindow(this);
}

void SalesPage::openPage()
{
    // Settled orders stay hidden until another filter is chosen.
    filter_->setCurrentIndex(filter_->count() - 1);
    filterChosen();
}

void SalesPage::filterChosen()
{
    // Today's date goes into the statement at this moment; relist repeats the statement as built
    // and does not take the date again. An invalid statement leaves the present list standing.
    const Statement s = salesFilterStatement(session_.db.dialect(), filter_->currentText(), Clock::today());
    if (s.isValid())
        fillOrders(s);
}

void SalesPage::searchEntryChanged()
{
    // The day box and the text box share one place in the row, and exactly one of them is shown.
    // search() tests the same entry, so it reads the box the user can see.
    const bool day = searchEntry_->currentText() == salesDateEntry;
    searchText_->setVisible(!day);
    searchDay_->setVisible(day);
}

void SalesPage::search()
{
    const QString entry = searchEntry_->currentText();
    const QString text = entry == salesDateEntry ? salesDayText(searchDay_->date()) : searchText_->text();
    const Statement s = salesSearchStatement(session_.db.dialect(), entry, text);
    if (s.isValid())
        fillOrders(s);
}

// The common way into the grid for filter, search and relist. The list is read through
// session_.reports(), while the lines of an order and the changes to it go through session_.db.
// The lines are cleared first, since they belong to a selection of the old list.
void SalesPage::fillOrders(const Statement &statement)
{
    listed_ = statement;
    lines_->clear();
    orders_->fillInSlices(session_.reports(), statement);
    // Shows the reading text while slices are still arriving; fillEnded calls showCount once more
    // for the result.
    showCount();
}

// Before anything was listed there is no statement to repeat, so the page opens with its default
// filter instead.
void SalesPage::relist()
{
    if (listed_.isValid())
        fillOrders(listed_);
    else
        openPage();
}

void SalesPage::refreshKeepingPlace()
{
    // Must be taken before relist, which refills the grid and with it loses the selection. An id
    // of 0 means no order was selected, and then there is nothing to look for afterwards.
    const qint64 id = selectedOrder().id;
    relist();
    if (id)
        keepInSight(salesOrderStatement(id), SalesOrderId, QString::number(id));
}

void SalesPage::showSettled()
{
    // The settled order keeps its place, and the steps follow its new state.
    const int row = selectedRow();
    const qint64 id = selectedOrder().id;
    // Reading one row again avoids a full listing. With no selection, or when the row cannot be
    // read again, the whole list is refreshed.
    if (!id || !rereadRow(*orders_, row, session_.db, salesOrderStatement(id))) {
        refreshKeepingPlace();
        return;
    }
    // Called by hand because new cell text in a row that stays selected raises no selection
    // signal; without it the step buttons would still follow the old state.
    selectionChanged();
}

// Looks the order up by number, the one thing the stored signal carries; a new order has no row in
// the grid whose id could be used. An empty number just lists again.
void SalesPage::showStored(const QString &number)
{
    relist();
    if (!number.isEmpty())
        keepInSight(salesOrderNumberedStatement(number), SalesOrderNumber, number);
}

// column and text identify the order among the rows listed, and the statement reads it when it has
// to be appended. An appended row adds to rowCount, hence the new count.
void SalesPage::keepInSight(const Statement &order, int column, const QString &text)
{
    // The order just stored or changed (settled under 未结单, say) stays in
    // sight, selected, until the clerk lists again; a deleted one is gone.
    if (selectOrAppendRow(grid_, *orders_, session_.db, order, column, text))
        showCount();
}

void SalesPage::showCount()
{
    // filling() is tested first, so a partial number is never shown as the total. With 40 rows in
    // and more to come the label still says it is reading.
    count_->setText(orders_->filling()    ? QStringLiteral("正在读取销售单…")
                    : orders_->rowCount() ? QStringLiteral("共 %1 张销售单").arg(orders_->rowCount())
                                          : QStringLiteral("没有符合条件的销售单"));
}

// Gives -1 without a selection. The grid allows a single selection, so the first row is the only
// one.
int SalesPage::selectedRow() const
{
    const QModelIndexList rows = grid_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

SalesOrderRow SalesPage::selectedOrder() const { return salesOrderRowAt(*orders_, selectedRow()); }

// For steps that depend on the order's current state, which may have changed since the list was
// read. The order is taken from the grid after the reread, not before, so callers test the
// refreshed state. They treat an id of 0 as no selection.
SalesOrderRow SalesPage::orderToChange()
{
    const int row = selectedRow();
    if (row >= 0)
        rereadRowOnPrimary(*orders_, row, session_.db, session_.reports(),
                           salesOrderStatement(orders_->text(row, SalesOrderId).toLongLong()));
    return selectedOrder();
}

bool SalesPage::selectOrder(qint64 id)
{
    return selectListRowWhere(grid_, *orders_, SalesOrderId, QString::number(id));
}

// Enables at most one step: review, then dispatch, then settlement. Besides selectionChanged,
// reviewOrder and dispatchOrder call it with the new state, so the next button lights up without
// selecting the row again.
void SalesPage::followState(const QString &state)
{
    if (state == SalesState::awaitingReview) {
        review_->setEnabled(true);
        dispatch_->setEnabled(false);
        settle_->setEnabled(false);
    } else if (state == SalesState::awaitingDispatch) {
        review_->setEnabled(false);
        dispatch_->setEnabled(true);
        settle_->setEnabled(false);
    } else {
        // Settled (or a state of no step): nothing more to do on it.
        review_->setEnabled(false);
        dispatch_->setEnabled(false);
        // Dispatched is the one state in this branch that still has a step: it enables settlement,
        // while settled leaves all three off.
        settle_->setEnabled(state == SalesState::dispatched);
    }
}

void SalesPage::selectionChanged()
{
    const int row = selectedRow();
    // Without a row the step buttons keep their last setting, which is why the step methods check
    // for a selection themselves.
    if (row < 0) {
        lines_->clear();
        return;
    }
    followState(orders_->text(row, SalesOrderState));
    RecordSet rs(session_.db);
    // The lines are found by order number, not by id. If the query fails, fill is not tried, and
    // the list is cleared below so that the previous order's lines do not stand under this one.
    const bool filled = rs.openQuery(salesLinesStatement(orders_->text(row, SalesOrderNumber))) && lines_->fill(rs);
    if (!filled)
        lines_->clear();
    reportUnlessFilled(filled, this);
}

// mode is a SalesEntryWindow::Mode carried as an int and cast back here. The window opens without
// blocking; a save reaches the page through stored.
void SalesPage::openEntryWindow(int mode, const SalesOrderRow &order)
{
    auto *w = new SalesEntryWindow(session_, SalesEntryWindow::Mode(mode), order, this);
    connect(w, &SalesEntryWindow::stored, this, &SalesPage::showStored);
    entryWindow_ = w;
    w->open();
}

void SalesPage::addOrder() { openEntryWindow(SalesEntryWindow::NewOrder, {}); }

void SalesPage::editOrder()
{
    const SalesOrderRow order = orderToChange();
    if (!order.id) {
        Messages::warn(QStringLiteral("请选择需要修改的主单据！"), no, this);
        return;
    }
    // Refused for administrators too, unlike deletion, where they may go on with a settled order.
    if (order.state == SalesState::settled) {
        Messages::warn(QStringLiteral("该记录已被结单，无法修改该记录！"), no, this);
        return;
    }
    openEntryWindow(SalesEntryWindow::EditOrder, order);
}

void SalesPage::deleteOrder()
{
    const SalesOrderRow order = orderToChange();
    if (!order.id) {
        Messages::warn(QStringLiteral("请选择需要删除的数据！"), no, this);
        return;
    }
    const QString settledRefusal = QStringLiteral("该记录已被结单，无法删除该记录！");
    // A first check that spares the user the question. deleteSalesOrder gets the administrator
    // flag as well and can still answer SettledForbidden, as the state may change while the
    // question is open.
    if (order.state == SalesState::settled && !session_.isAdministrator()) {
        Messages::show(settledRefusal, no, MsgIcon::None, this);
        return;
    }
    if (!Messages::askBeforeLoss(deleteQuestion, hint, MsgIcon::Warning, this))
        return;
    // Filled with the goods whose quantity could not be given back because they are no longer in
    // stock; the success message lists them, joined by "、".
    QStringList goodsGone;
    switch (deleteSalesOrder(session_.db, order.id, session_.isAdministrator(), &goodsGone)) {
    case SalesStepStatus::Done: {
        refreshKeepingPlace();
        QString done = QStringLiteral("数据成功删除！");
        if (!goodsGone.isEmpty())
            done += QStringLiteral("\r\n以下货物已不在库存中，数量没有退回：") + goodsGone.join(u'、');
        Messages::show(done, ok, MsgIcon::None, this);
        return;
    }
    case SalesStepStatus::SettledForbidden:
        // Settled on another workstation since the list was read.
        refreshKeepingPlace();
        Messages::show(settledRefusal, no, MsgIcon::None, this);
        return;
    case SalesStepStatus::Failed: {
        // Worded before the list is read again, which leaves the failure of its own last.
        const QString failure = session_.db.failureText(QStringLiteral("数据删除失败！"));
        refreshKeepingPlace();
        Messages::show(failure, no, MsgIcon::None, this);
        return;
    }
    // Other refusals are not database failures, so the fixed wording is used without failureText.
    default:
        refreshKeepingPlace();
        Messages::show(QStringLiteral("数据删除失败！"), no, MsgIcon::None, this);
        return;
    }
}

void SalesPage::showDetail()
{
    // Uses the row as listed, without reading it again: viewing changes nothing, so no state check
    // hangs on it.
    const SalesOrderRow order = selectedOrder();
    if (!order.id) {
        Messages::warn(QStringLiteral("请选择需要查看的主单据！"), no, this);
        return;
    }
    auto *w = new SalesDetailWindow(session_, order, this);
    detailWindow_ = w;
    w->open();
}

void SalesPage::reviewOrder()
{
    const int row = selectedRow();
    if (row < 0) {
        Messages::warn(QStringLiteral("请选择需要审核的主单据！"), no, this);
        return;
    }
    if (!Messages::ask(QStringLiteral("你确定要审核该定单！"), hint, MsgIcon::Warning, this))
        return;
    QString state;
    const SalesStepStatus status = reviewSalesOrder(session_.db, orders_->text(row, SalesOrderId).toLongLong(), &state);
    // Applied before the status is looked at. A refused step that still reports a state, for
    // instance because the order has already moved on, thus corrects the row and the buttons too.
    if (!state.isEmpty()) {
        orders_->setText(row, SalesOrderState, state);
        followState(state);
    }
    if (status != SalesStepStatus::Done) {
        const QString usual = QStringLiteral("审核失败！");
        Messages::warn(status == SalesStepStatus::Failed ? session_.db.failureText(usual) : usual, QStringLiteral("错误"),
                       this);
        return;
    }
    Messages::info(QStringLiteral("对该单审核成功！"), ok, this);
}

void SalesPage::dispatchOrder()
{
    const int row = selectedRow();
    if (row < 0) {
        Messages::warn(QStringLiteral("请选择需要发货的主单据！"), no, this);
        return;
    }
    if (!Messages::ask(QStringLiteral("你确定对该定单发货！"), hint, MsgIcon::Warning, this))
        return;
    QString state;
    const SalesStepStatus status =
        dispatchSalesOrder(session_.db, orders_->text(row, SalesOrderId).toLongLong(), &state);
    // As in reviewOrder, a returned state is shown whatever the status. When it is the dispatched
    // state, followState switches this step off and settlement on.
    if (!state.isEmpty()) {
        orders_->setText(row, SalesOrderState, state);
        followState(state);
    }
    if (status != SalesStepStatus::Done) {
        const QString usual = QStringLiteral("发货失败！");
        // Only Failed carries a database failure to explain; any other refusal gets the plain
        // sentence.
        Messages::warn(status == SalesStepStatus::Failed ? session_.db.failureText(usual) : usual, QStringLiteral("错误"),
                       this);
        return;
    }
    Messages::info(QStringLiteral("货物已发货成功！"), ok, this);
}

void SalesPage::settleOrder()
{
    const SalesOrderRow order = orderToChange();
    if (!order.id) {
        Messages::warn(QStringLiteral("请选择需要查看的主单据！"), no, this);
        return;
    }
    // The constructor connects this signal to the settlement window, and showSettled takes over
    // once that window reports the order settled.
    emit settleRequested(order);
}

// Hands over the order grid's model, so the export follows the filter or search in force and
// leaves out the line list below.
void SalesPage::exportGrid() { exportGridToExcel(*orders_, this); }

} // namespace shopdesk
