/*
 * Lists the service orders in a filterable grid, shows costs, complaints, overdue alerts and
 * follow-ups in tabs beneath it, and opens the windows that work on an order. Each filter replaces
 * the grid's contents through fillOrders(), which loads in slices from the report connection;
 * selecting a row then loads the visible tab and the picture. Steps on a chosen order first call
 * selectedJob(), which rereads the row on the primary, and decide from the job state it returns.
 * The windows open without blocking and report back by signal, upon which the page lists the
 * orders or the details again.
 */
#include "service/ui/servicepage.h"

#include "common/clock.h"
#include "common/messages.h"
#include "common/ui/exportgrid.h"
#include "common/ui/formkit.h"
#include "common/ui/lineboxes.h"
#include "common/ui/readfailure.h"
#include "common/ui/reportlist.h"
#include "db/appendrows.h"
#include "db/recordset.h"
#include "db/tablenames.h"
#include "db/ui/listviews.h"
#include "db/ui/picturepreview.h"
#include "service/servicelist.h"
#include "service/serviceorders.h"
#include "service/ui/followupwindow.h"
#include "service/ui/materialcostwindow.h"
#include "service/ui/servicesettlementwindow.h"
#include "users/session.h"
#include "users/ui/pageactions.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
const QString no = QStringLiteral("NO");
// This and the next are compared as plain text with the job column, so they must match the stored
// states character for character.
const QString closedJob = QStringLiteral("结单");
const QString returnedJob = QStringLiteral("退返");
const QString closedMessage = QStringLiteral("该业务已经被结单！无法继续操作！");
const QString chooseToView = QStringLiteral("请选择需要查看的用户！");
const QString deleteQuestion = QStringLiteral(
    "你确定要删除该数据,删除之前请先查看是否有该客户的购买记录或者维修记录！，否则删除会出现严重的数据无法找到原因！"
    "\r\n请谨慎操作");

QTreeView *detailList(const char16_t *name, RecordTableModel *model, QWidget *parent)
{
    return makeReportList(QString::fromUtf16(name), model, parent);
}
} // namespace

ServicePage::ServicePage(Session &session, QWidget *parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("业务管理"));
    // Builds the controls only; the first orders are listed by openPage().
    buildControls();
}

ServicePage::~ServicePage() = default;

RecordTableModel *ServicePage::orderModel() const { return orders_; }

void ServicePage::buildControls()
{
    auto *toolbar = named<QToolBar>(QStringLiteral("工具条_业务管理"), this);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto action = [](const char16_t *caption, const char16_t *tip, const char16_t *permission,
                           std::function<void()> run) {
        return PageAction{QString::fromUtf16(caption), QString::fromUtf16(tip), QString::fromUtf16(permission),
                          std::move(run)};
    };
    // The third text of an action names the permission it goes with; addPageActions() gets the
    // session along with them.
    addPageActions(toolbar, session_,
                   {action(u"增加", u"增加业务数据", u"业务新增", [this] { addOrder(); }),
                    action(u"编辑", u"编辑业务数据", u"业务修改", [this] { editOrder(); }),
                    action(u"删除", u"删除业务数据", u"业务删除", [this] { deleteOrder(); }),
                    action(u"费用", u"增加业务费用数据", u"业务费用", [this] { costs(); }),
                    action(u"投访", u"投诉/回访", u"业务投诉", [this] { followUpsAndComplaints(); }),
                    action(u"结单", u"业务结算", u"业务结单", [this] { settle(); }),
                    action(u"查看", u"业务单据查看", u"业务查看", [this] { viewOrder(); }),
                    action(u"导出", u"导出Excel", u"", [this] { exportGrid(); })});

    auto *filterBar = named<QFrame>(QStringLiteral("外形框_业务管理"), this);
    day_ = named<QDateEdit>(QStringLiteral("日期框_业务日期"), filterBar);
    day_->setCalendarPopup(true);
    day_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // Set before dateChanged is connected below, so today's date does not filter the list by
    // itself.
    day_->setDate(Clock::today());
    display_ = named<QComboBox>(QStringLiteral("组合框_业务显示"), filterBar);
    display_->addItems(serviceDisplayEntries());
    // Left empty on purpose of hideClosed(): an empty box means that settled orders are left out.
    display_->setCurrentIndex(-1);
    display_->setMinimumContentsLength(6);
    searchEntry_ = named<QComboBox>(QStringLiteral("组合框_业务查找"), filterBar);
    searchEntry_->addItems(serviceSearchEntries());
    // Until an entry is chosen here, search() does nothing.
    searchEntry_->setCurrentIndex(-1);
    searchEntry_->setMinimumContentsLength(6);
    searchText_ = named<QLineEdit>(QStringLiteral("编辑框_业务查找条件"), filterBar);
    searchText_->setFixedWidth(120);
    searchText_->setMaxLength(50);
    searchText_->setClearButtonEnabled(true);
    auto *go = named<QPushButton>(QStringLiteral("按钮_业务开始"), QStringLiteral("查询"), filterBar);
    go->setAutoDefault(false);
    auto *filterRow = new QHBoxLayout(filterBar);
    filterRow->setContentsMargins(0, 0, 0, 0);
    filterRow->addWidget(new QLabel(QStringLiteral("时间"), filterBar));
    filterRow->addWidget(day_);
    filterRow->addSpacing(6);
    filterRow->addWidget(new QLabel(QStringLiteral("显示"), filterBar));
    filterRow->addWidget(display_);
    filterRow->addSpacing(6);
    filterRow->addWidget(new QLabel(QStringLiteral("查找"), filterBar));
    filterRow->addWidget(searchEntry_);
    filterRow->addWidget(searchText_);
    filterRow->addWidget(go);

    // Eight actions and the filters do not fit one row of a narrow window.
    auto *topRow = new QHBoxLayout;
    topRow->addWidget(toolbar);
    topRow->addStretch(1);
    auto *filterLine = new QHBoxLayout;
    filterLine->addWidget(filterBar);
    filterLine->addStretch(1);

    orders_ = new ServiceGridModel(this);
    // A sliced fill goes on after fillOrders() has returned, so a failure can be told only from
    // this signal.
    connect(orders_, &RecordTableModel::fillEnded, this, [this](bool whole) { reportUnlessFilled(whole, this); });
    // The two name members are passed by address, so they must live as long as the columns use
    // them.
    orders_->setColumns(serviceGridColumns(&customerNames_, &employeeNames_));
    grid_ = makeGrid(QStringLiteral("高级表格_业务表"), orders_, this);
    sayWhenEmpty(grid_, QStringLiteral("没有符合条件的业务单"));
    // One row at most, which lets selectedRow() take the first of the selected rows as the order.
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);

    // Costs, complaints and follow-ups have no fillEnded connection: fillList() loads them in one
    // go and reports a failure itself. The overdue list comes in slices like the orders and needs
    // one.
    costs_ = new RecordTableModel(this);
    costs_->setColumns(serviceCostColumns());
    complaints_ = new RecordTableModel(this);
    complaints_->setColumns(complaintColumns());
    overdue_ = new RecordTableModel(this);
    connect(overdue_, &RecordTableModel::fillEnded, this, [this](bool whole) { reportUnlessFilled(whole, this); });
    overdue_->setColumns(overdueColumns(&overdueCustomers_, &overdueWorkers_));
    followUps_ = new RecordTableModel(this);
    followUps_->setColumns(followUpColumns());
    details_ = named<QTabWidget>(QStringLiteral("选择夹_业务"), this);
    // The order of these four calls must agree with CostTab, ComplaintTab, OverdueTab and
    // FollowUpTab, since loadDetails() and tabChosen() compare the tab index with them.
    details_->addTab(detailList(u"超级列表框_费用记录", costs_, details_), QStringLiteral("费用记录"));
    details_->addTab(detailList(u"超级列表框_投诉记录", complaints_, details_), QStringLiteral("投诉记录"));
    details_->addTab(detailList(u"超级列表框_超时提示", overdue_, details_), QStringLiteral("超时提示"));
    details_->addTab(detailList(u"超级列表框_回访记录", followUps_, details_), QStringLiteral("回访记录"));
    details_->setMinimumHeight(150);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(3);
    layout->addLayout(topRow);
    layout->addLayout(filterLine);
    layout->addWidget(grid_, 3);
    layout->addWidget(details_, 2);

    preview_ = new PicturePreview(session_.db, session_.settings, Table::serviceOrders,
                                  {QStringLiteral("外形框_业务预览"), QStringLiteral("图片框_业务预览"),
                                   QStringLiteral("时钟_业务预览"), QStringLiteral("按钮_预览关闭1"),
                                   QStringLiteral("按钮_业务关闭")},
                                  grid_, this);

    connect(go, &QPushButton::clicked, this, &ServicePage::search);
    connect(searchText_, &QLineEdit::returnPressed, this, &ServicePage::search);
    // activated comes only from the user, and also when the same entry is picked again, so a
    // choice can be repeated to refresh the list.
    connect(display_, &QComboBox::activated, this, &ServicePage::displayChosen);
    connect(day_, &QDateEdit::dateChanged, this, &ServicePage::filterByDay);
    // The selection model belongs to the model set in makeGrid(). Giving the grid another model
    // would replace it, and this connection would be lost.
    connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ServicePage::selectionChanged);
    connect(preview_, &PicturePreview::loadEnded, this, &ServicePage::pictureLoadEnded);
    // Connected after the tabs are added, because the first addTab() already changes the current
    // index and would call tabChosen() too early.
    connect(details_, &QTabWidget::currentChanged, this, &ServicePage::tabChosen);
    dropControlCharactersInWindow(this);
}

bool ServicePage::hideClosed() const { return display_->currentText().isEmpty(); }

void ServicePage::openPage() { listAll(); }

void ServicePage::listAll()
{
    // Noted before the refill, which replaces the rows; without the number the clerk would lose
    // the selected order at every refresh.
    const int row = selectedRow();
    listShowing(row < 0 ? QString() : orders_->text(row, ServiceNumber));
}

void ServicePage::listShowing(const QString &number)
{
    // Lists all orders again, so a day filter or a search in force before is dropped; only the
    // rule for settled orders still applies.
    fillOrders(allOrdersStatement(hideClosed()));
    // The order may be absent from the rows just listed: not loaded yet, left out as settled, or
    // not yet on the report connection. It is then looked up by its number on the primary and
    // added as a row.
    if (!number.isEmpty())
        selectOrAppendRow(grid_, *orders_, session_.db, ordersNumberedStatement(number), ServiceNumber, number);
}

void ServicePage::displayChosen() { fillOrders(displayStatement(display_->currentText(), day_->date(), hideClosed())); }

// Takes the day alone; the entry in the display box counts only in so far as it lets settled
// orders in.
void ServicePage::filterByDay() { fillOrders(acceptedOnStatement(day_->date(), hideClosed())); }

void ServicePage::search()
{
    if (searchEntry_->currentIndex() < 0)
        return;
    const Statement statement =
        orderSearchStatement(session_.db, searchEntry_->currentText(), searchText_->text(), hideClosed());
    // When no valid statement comes of the entry and the text, the grid keeps its present rows.
    if (statement.isValid())
        fillOrders(statement);
}

void ServicePage::fillList(RecordTableModel *model, const Statement &statement)
{
    RecordSet rs(session_.db);
    const bool filled = rs.openQuery(statement) && model->fill(rs);
    // After a failure the list is emptied, so that neither half a result nor the lines of the
    // order selected before stand under the present one.
    if (!filled)
        model->clear();
    reportUnlessFilled(filled, this);
}

void ServicePage::fillOrders(const Statement &statement)
{
    // The rest of the rows come while the clerk looks at the first; a failed
    // read is reported when the fill ends.
    orders_->fillInSlices(session_.reports(), statement);
}

int ServicePage::selectedRow() const
{
    // The result is -1 when nothing is selected; callers test for that before they read a cell.
    const QModelIndexList rows = grid_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

bool ServicePage::selectRowWithId(qint64 id)
{
    return selectListRowWhere(grid_, *orders_, ServiceId, QString::number(id));
}

bool ServicePage::selectRowWithNumber(const QString &number)
{
    return selectListRowWhere(grid_, *orders_, ServiceNumber, number);
}

void ServicePage::loadDetails()
{
    const int row = selectedRow();
    // Without a selected order the lists stay as they are. deleteOrder() therefore clears the
    // costs itself.
    if (row < 0)
        return;
    const QString number = orders_->text(row, ServiceNumber);
    // Only the visible tab is read. The others are loaded when they are opened, through
    // tabChosen(), so moving through the grid costs one query per row and not three.
    switch (details_->currentIndex()) {
    case CostTab: fillList(costs_, costsOfOrderStatement(number)); break;
    case ComplaintTab: fillList(complaints_, complaintsOfOrderStatement(number)); break;
    case FollowUpTab: fillList(followUps_, followUpsOfOrderStatement(number)); break;
    default: break; // the overdue list belongs to no order
    }
}

void ServicePage::listOverdue()
{
    // The rest of the alerts come while the clerk looks at the first; a
    // failed read is reported when the fill ends.
    fillOverdueOrders(*overdue_, session_.db, Clock::today(), overdueThresholdHours(session_.settings));
}

void ServicePage::tabChosen(int index)
{
    if (index == OverdueTab)
        listOverdue();
    else
        loadDetails();
}

void ServicePage::selectionChanged()
{
    const int row = selectedRow();
    // Nothing selected, so the preview of the former row is closed too.
    if (row < 0) {
        preview_->end();
        return;
    }
    loadDetails();
    preview_->showRow(orders_->text(row, ServiceId).toLongLong());
}

bool ServicePage::pictureLoading() const { return preview_->isLoading(); }

// ---- toolbar ----

void ServicePage::openWindow(int mode)
{
    const int row = selectedRow();
    // Without a selection the ID is 0, which is the normal case for the first order of an empty
    // list.
    const qint64 id = row < 0 ? 0 : orders_->text(row, ServiceId).toLongLong();
    auto *w = new ServiceOrderWindow(session_, ServiceOrderWindow::Mode(mode), id, this);
    // The stored number goes straight into listShowing(), so the added or changed order is
    // selected after the refresh.
    connect(w, &ServiceOrderWindow::stored, this, &ServicePage::listShowing);
    window_ = w;
    // open() returns at once while the dialog is still on screen; the outcome arrives only through
    // the signal connected above.
    w->open();
}

// An empty result means that no row is selected and the user has already been told so with the
// caller's text; the caller just returns.
std::optional<QString> ServicePage::selectedJob(const QString &noSelection)
{
    const int row = selectedRow();
    if (row < 0) {
        Messages::warn(noSelection, no, this);
        return std::nullopt;
    }
    // The steps decide from the row as the primary holds it: the list may
    // come from the report connection, a moment behind.
    rereadRowOnPrimary(*orders_, row, session_.db, session_.reports(),
                       orderRowStatement(orders_->text(row, ServiceId).toLongLong()));
    // Read after the reread, so it is the refreshed state. The callers take their other cells from
    // the same row.
    return orders_->text(row, ServiceJob);
}

// True means refused, with the message already shown. Callers test the optional first, as *job
// must not be read when it is empty.
bool ServicePage::refusedWhenClosed(const QString &job)
{
    if (job != closedJob)
        return false;
    Messages::show(closedMessage, no, MsgIcon::None, this);
    return true;
}

void ServicePage::addOrder() { openWindow(ServiceOrderWindow::NewMode); }

void ServicePage::editOrder()
{
    const std::optional<QString> job = selectedJob(QStringLiteral("请选择需要修改的数据！"));
    if (!job || refusedWhenClosed(*job))
        return;
    openWindow(ServiceOrderWindow::EditMode);
}

void ServicePage::viewOrder()
{
    // Viewing asks only for a selection, so settled orders can be opened here too.
    if (selectedJob(chooseToView))
        openWindow(ServiceOrderWindow::ViewMode);
}

void ServicePage::deleteOrder()
{
    const std::optional<QString> job = selectedJob(QStringLiteral("请选择需要删除的数据！"));
    if (!job)
        return;
    // Only an administrator may delete a closed order.
    if (!session_.isAdministrator() && refusedWhenClosed(*job))
        return;
    // Asked last, after selection and state are known to allow it, so nobody confirms a deletion
    // that is then refused.
    if (!Messages::askBeforeLoss(deleteQuestion, Messages::defaultTitle, MsgIcon::Warning, this))
        return;
    const qint64 id = orders_->text(selectedRow(), ServiceId).toLongLong();
    if (!deleteServiceOrder(session_.db, id)) {
        Messages::show(session_.db.failureText(QStringLiteral("数据删除失败！")), no, MsgIcon::None, this);
        return;
    }
    // listAll() does not touch the detail lists, so the lines of the deleted order would otherwise
    // stay in view.
    costs_->clear();
    Messages::show(QStringLiteral("数据成功删除！"), QStringLiteral("OK"), MsgIcon::None, this);
    listAll();
}

void ServicePage::costs()
{
    const std::optional<QString> job = selectedJob(chooseToView);
    if (!job || refusedWhenClosed(*job))
        return;
    // A returned order takes no costs. It is tested apart from the settled state because it has
    // its own message.
    if (*job == returnedJob) {
        Messages::show(QStringLiteral("该业务已经被退返！无需费用操作！"), no, MsgIcon::None, this);
        return;
    }
    auto *w = new MaterialCostWindow(session_, orders_->text(selectedRow(), ServiceId).toLongLong(), this);
    // Only the visible details are read again; the grid keeps its rows and its filter.
    connect(w, &MaterialCostWindow::stored, this, &ServicePage::loadDetails);
    w->open();
}

void ServicePage::followUpsAndComplaints()
{
    // The state itself is not tested, so a settled order can still get complaints and follow-ups.
    if (!selectedJob(QStringLiteral("请选择需要投诉与回访的业务！")))
        return;
    const int row = selectedRow();
    const FollowUpOrder order{orders_->text(row, ServiceId).toLongLong(), orders_->text(row, ServiceNumber),
                              orders_->text(row, ServiceCustomer),        orders_->text(row, ServiceWorker),
                              orders_->text(row, ServiceBrand),           orders_->text(row, ServiceModel)};
    auto *w = new FollowUpWindow(session_, order, this);
    connect(w, &FollowUpWindow::stored, this, [this] {
        // First the list, because it puts the selection back, and loadDetails() needs a selected
        // row to know the order.
        listAll();
        loadDetails();
    });
    w->open();
}

void ServicePage::settle()
{
    const std::optional<QString> job = selectedJob(chooseToView);
    if (!job || refusedWhenClosed(*job))
        return;
    if (*job == returnedJob) {
        Messages::show(QStringLiteral("该业务已经被退返！无需结单操作！"), no, MsgIcon::None, this);
        return;
    }
    const int row = selectedRow();
    auto *w = new ServiceSettlementWindow(session_,
                                          {orders_->text(row, ServiceId).toLongLong(), orders_->text(row, ServiceNumber),
                                           *job, orders_->text(row, ServiceCustomer), orders_->text(row, ServiceWorker)},
                                          this);
    // With the display box empty, an order just settled drops out of the new list. listAll() has
    // noted its number beforehand, so listShowing() fetches the row back and the clerk still sees
    // it.
    connect(w, &ServiceSettlementWindow::changed, this, &ServicePage::listAll);
    w->open();
}

// Exports the grid's model, so the filter in force decides which orders go into the sheet.
void ServicePage::exportGrid() { exportGridToExcel(*orders_, this); }

} // namespace shopdesk
