/*
 * Runs the customer page: toolbar, search and day filter above the customer grid, and below it two
 * tabs with repair costs and purchases. Whatever lists customers goes through fillCustomers(),
 * which also empties both histories, and selecting a row makes loadHistory() fill the list of the
 * open tab. The open tab also decides what the day filter applies to. Windows opened by
 * openWindow() send `stored` after saving, and the page then lists all customers again.
 */
#include "people/ui/customerpage.h"

#include "common/clock.h"
#include "common/messages.h"
#include "common/ui/exportgrid.h"
#include "common/ui/formkit.h"
#include "common/ui/lineboxes.h"
#include "common/ui/readfailure.h"
#include "common/ui/reportlist.h"
#include "db/recordset.h"
#include "db/recordtablemodel.h"
#include "db/ui/listviews.h"
#include "people/customerlist.h"
#include "people/customers.h"
#include "people/ui/customerwindow.h"
#include "users/session.h"
#include "users/ui/pageactions.h"

#include <QComboBox>
#include <QDateEdit>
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
// Tells the user to look for purchase and repair records first, since the delete removes the
// customer row alone.
const QString deleteQuestion = QStringLiteral(
    "你确定要删除该数据,删除之前请先查看是否有该用户的购买记录或者维修记录！，否则删除会出现严重的数据无法找到原因！"
    "\r\n请谨慎操作");
// Tab positions in history_; they must follow the order of the addTab() calls in buildControls().
enum HistoryPage { RepairPage = 0, PurchasePage = 1 };
} // namespace

CustomerPage::CustomerPage(Session &session, QWidget *parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("客户管理"));
    buildControls();
}

void CustomerPage::buildControls()
{
    auto *toolbar = named<QToolBar>(QStringLiteral("工具条_客户管理"), this);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addPageActions(toolbar, session_,
                   {{QStringLiteral("增加"), QStringLiteral("增加客户数据"), QStringLiteral("客户新增"),
                     [this] { addCustomer(); }},
                    {QStringLiteral("编辑"), QStringLiteral("编辑客户数据"), QStringLiteral("客户修改"),
                     [this] { editCustomer(); }},
                    {QStringLiteral("删除"), QStringLiteral("删除客户数据"), QStringLiteral("客户删除"),
                     [this] { deleteCustomer(); }},
                    {QStringLiteral("查看"), QStringLiteral("查看客户数据"), QStringLiteral("客户查看"),
                     [this] { viewCustomer(); }},
                    {QStringLiteral("导出"), QStringLiteral("导出excel"), QString(), [this] { exportGrid(); }}});

    searchEntry_ = named<QComboBox>(QStringLiteral("组合框_客户查找"), this);
    searchEntry_->addItems(customerSearchCaptions());
    searchText_ = named<QLineEdit>(QStringLiteral("编辑框_客户查找条件"), this);
    searchText_->setFixedWidth(120);
    searchText_->setClearButtonEnabled(true);
    auto *go = named<QPushButton>(QStringLiteral("按钮_客户开始"), QStringLiteral("查询"), this);
    go->setAutoDefault(false);
    day_ = named<QDateEdit>(QStringLiteral("日期框_客户显示"), this);
    day_->setCalendarPopup(true);
    day_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // Set before dateChanged is connected further down, so building the page does not start the
    // day filter.
    day_->setDate(Clock::today());

    auto *topRow = new QHBoxLayout;
    topRow->addWidget(toolbar);
    topRow->addStretch(1);
    topRow->addWidget(new QLabel(QStringLiteral("记录"), this));
    topRow->addWidget(day_);
    topRow->addSpacing(8);
    topRow->addWidget(new QLabel(QStringLiteral("查找"), this));
    topRow->addWidget(searchEntry_);
    topRow->addWidget(searchText_);
    topRow->addWidget(go);

    customers_ = new RecordTableModel(this);
    // The customer grid is filled by fillInSlices(), and its outcome arrives through this signal.
    // The two history models need no such connection, because fillList() reports their result
    // directly.
    connect(customers_, &RecordTableModel::fillEnded, this, [this](bool whole) { reportUnlessFilled(whole, this); });
    customers_->setColumns(customerGridColumns());
    grid_ = makeGrid(QStringLiteral("高级表格_客户表"), customers_, this);
    sayWhenEmpty(grid_, QStringLiteral("没有符合条件的客户"));
    // selectedRow() looks at the first selected row only, so the grid must not allow more than
    // one.
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);

    repairs_ = new RecordTableModel(this);
    repairs_->setColumns(repairHistoryColumns());
    purchases_ = new RecordTableModel(this);
    purchases_->setColumns(purchaseHistoryColumns());
    history_ = named<QTabWidget>(QStringLiteral("选择夹_客户"), this);
    history_->addTab(makeReportList(QStringLiteral("超级列表框_维修记录"), repairs_, history_),
                     QStringLiteral("费用记录"));
    history_->addTab(makeReportList(QStringLiteral("超级列表框_购买记录"), purchases_, history_),
                     QStringLiteral("购买记录"));
    history_->setMinimumHeight(150);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(3);
    layout->addLayout(topRow);
    layout->addWidget(grid_, 3);
    layout->addWidget(history_, 2);

    connect(go, &QPushButton::clicked, this, &CustomerPage::search);
    connect(searchText_, &QLineEdit::returnPressed, this, &CustomerPage::search);
    connect(day_, &QDateEdit::dateChanged, this, &CustomerPage::filterByDay);
    // This binds to the selection model the grid has now. Setting another model on the view gives
    // it a new selection model, and the connection would have to be made again.
    connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CustomerPage::loadHistory);
    connect(history_, &QTabWidget::currentChanged, this, &CustomerPage::tabChosen);
    dropControlCharactersInWindow(this);
}

void CustomerPage::openPage() { listAll(); }

void CustomerPage::showRecord(qint64 id, const QString &key)
{
    Q_UNUSED(key);
    // A search or day filter may have left the wanted row out of the grid, so everything is listed
    // before selecting. The ID alone identifies the row; the key is not needed.
    listAll();
    selectListRowWhere(grid_, *customers_, customers_->columnOf(QStringLiteral("ID")), QString::number(id));
}

void CustomerPage::listAll() { fillCustomers(allCustomersStatement()); }

void CustomerPage::fillList(RecordTableModel *model, const Statement &statement)
{
    RecordSet rs(session_.db);
    // fill() runs only when the query opened. If either fails the model is emptied, so neither the
    // previous rows nor part of a new list stay on screen under the wrong heading.
    const bool filled = rs.openQuery(statement) && model->fill(rs);
    if (!filled)
        model->clear();
    reportUnlessFilled(filled, this);
}

// The one way rows get into the customer grid. It reports nothing itself; the fillEnded connection
// made in buildControls() does.
void CustomerPage::fillCustomers(const Statement &statement)
{
    customers_->fillInSlices(session_.db, statement);
    // The history belonged to a row that is no longer selected.
    repairs_->clear();
    purchases_->clear();
}

void CustomerPage::search()
{
    const Statement statement =
        customerSearchStatement(session_.db.dialect(), searchEntry_->currentText(), searchText_->text());
    // An invalid statement leaves the grid, the selection and the histories as they are.
    if (statement.isValid())
        fillCustomers(statement);
}

void CustomerPage::filterByDay()
{
    // With the repair tab open the day narrows the customer grid to those added on it. With the
    // purchase tab open the grid stays untouched and the purchase list shows that day's lines,
    // whichever customer is selected.
    if (history_->currentIndex() == RepairPage)
        fillCustomers(customersAddedOnStatement(day_->date()));
    else
        fillList(purchases_, purchasesOnDayStatement(day_->date()));
}

int CustomerPage::selectedRow() const
{
    const QModelIndexList rows = grid_->selectionModel()->selectedRows();
    // Callers use this number as a row of customers_, so the grid must show that model directly,
    // with no sorting or filtering model in between. No selection gives -1.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void CustomerPage::loadHistory()
{
    const int row = selectedRow();
    // The signal also comes when a selection is cleared; then there is no customer to look up.
    if (row < 0)
        return;
    // Repair costs are booked by customer number but purchase lines by customer name, so each list
    // needs its own key from the row.
    if (history_->currentIndex() == RepairPage)
        fillList(repairs_, repairHistoryStatement(customers_->text(row, CustomerNumber)));
    else
        fillList(purchases_, purchaseHistoryStatement(customers_->text(row, CustomerName)));
}

void CustomerPage::tabChosen(int index)
{
    const RecordTableModel *list = index == RepairPage ? repairs_ : purchases_;
    if (list->rowCount() == 0)
        loadHistory();
}

void CustomerPage::openWindow(int mode)
{
    const int row = selectedRow();
    // Without a selected row the ID is 0. Adding is allowed in that state, while editing and
    // viewing check the selection before they come here.
    const qint64 id = row < 0 ? 0 : customers_->text(row, CustomerId).toLongLong();
    auto *w = new CustomerWindow(session_, CustomerWindow::Mode(mode), id, this);
    // Connected before the window opens, so no save is missed. The refresh lists all customers,
    // which ends a search or day filter that was in effect.
    connect(w, &CustomerWindow::stored, this, &CustomerPage::listAll);
    window_ = w;
    w->open();
}

void CustomerPage::addCustomer() { openWindow(CustomerWindow::AddMode); }

void CustomerPage::editCustomer()
{
    // Without this check openWindow() would go ahead with ID 0.
    if (selectedRow() < 0) {
        Messages::warn(QStringLiteral("请选择需要修改的数据！"), no, this);
        return;
    }
    openWindow(CustomerWindow::EditMode);
}

void CustomerPage::viewCustomer()
{
    // Viewing needs a stored row just as editing does.
    if (selectedRow() < 0) {
        Messages::warn(QStringLiteral("请选择需要查看的用户！"), no, this);
        return;
    }
    openWindow(CustomerWindow::ViewMode);
}

void CustomerPage::deleteCustomer()
{
    const int row = selectedRow();
    if (row < 0) {
        Messages::warn(QStringLiteral("请选择需要删除的数据！"), no, this);
        return;
    }
    // Nothing has been touched so far, so declining leaves the data and the page unchanged.
    if (!Messages::ask(deleteQuestion, Messages::defaultTitle, MsgIcon::Warning, this))
        return;
    // The qualifier is needed: inside the class the plain name means this member function, which
    // takes no arguments.
    if (!shopdesk::deleteCustomer(session_.db, customers_->text(row, CustomerId).toLongLong())) {
        Messages::show(session_.db.failureText(QStringLiteral("数据删除失败！")), no, MsgIcon::None, this);
        return;
    }
    Messages::show(QStringLiteral("数据成功删除！"), QStringLiteral("OK"), MsgIcon::None, this);
    // Listing again removes the deleted row from the grid and, through fillCustomers(), its
    // entries from both histories.
    listAll();
}

// Exports the rows the customer grid holds now, so after a search only the customers found; the
// histories are not part of it.
void CustomerPage::exportGrid() { exportGridToExcel(*customers_, this); }

} // namespace shopdesk
