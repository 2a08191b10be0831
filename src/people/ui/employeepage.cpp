/*
 * Shows the employee grid with its search and, below it, the selected employee's orders for a
 * chosen period with their totals. Every employee listing passes through fillEmployees, which
 * remembers the statement, fills the model and then has loadPerformance bring the lower half in
 * step. A new selection or period calls loadPerformance directly. Adding and editing open an
 * EmployeeWindow whose stored signal lists the whole table again, and a deletion does the same.
 * When a read fails, the model concerned is emptied before the failure is reported, so old rows do
 * not pass for new ones.
 */
#include "people/ui/employeepage.h"

#include "common/clock.h"
#include "common/messages.h"
#include "common/ui/exportgrid.h"
#include "common/ui/formkit.h"
#include "common/ui/lineboxes.h"
#include "common/ui/readfailure.h"
#include "common/ui/reportlist.h"
#include "db/recordset.h"
#include "db/ui/listviews.h"
#include "people/employees.h"
#include "users/session.h"
#include "users/ui/pageactions.h"

#include <QColor>
#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
const QString no = QStringLiteral("NO");
// Counted from 0, so this is the fourth column; it has to move along if performanceColumns changes
// its order.
constexpr int jobColumn = 3;

// Every listed order is settled: its job-state cell is green.
class PerformanceModel : public RecordTableModel {
public:
    using RecordTableModel::RecordTableModel;
    // Only the background of that one column is answered here; other roles and cells go to the
    // base model, so texts and exports are unaffected.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (index.isValid() && index.column() == jobColumn && role == Qt::BackgroundRole)
            return QColor(0, 255, 0);
        return RecordTableModel::data(index, role);
    }
};
} // namespace

// Nothing is read from the database yet; the grid stays empty until openPage, listAll or search
// runs.
EmployeePage::EmployeePage(Session &session, QWidget *parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("员工管理"));
    buildControls();
}

// The models come before their grids, and the connections come last because they need the finished
// widgets and the grid's selection model.
void EmployeePage::buildControls()
{
    auto *toolbar = named<QToolBar>(QStringLiteral("工具条_员工管理"), this);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addPageActions(toolbar, session_,
                   {{QStringLiteral("增加"), QStringLiteral("增加员工数据"), QStringLiteral("员工新增"),
                     [this] { addEmployee(); }},
                    {QStringLiteral("编辑"), QStringLiteral("编辑员工数据"), QStringLiteral("员工修改"),
                     [this] { editEmployee(); }},
                    {QStringLiteral("删除"), QStringLiteral("删除员工数据"), QStringLiteral("员工删除"),
                     [this] { deleteEmployee(); }},
                    // Pay records are not kept yet; the button stays without action.
                    {QStringLiteral("记录"), QStringLiteral("员工发工资记录"), QString(), [] {}},
                    {QStringLiteral("导出"), QStringLiteral("导出Excel"), QString(), [this] { exportGrid(); }},
                    {QStringLiteral("绩导"), QStringLiteral("业绩导出Excel"), QString(),
                     [this] { exportPerformance(); }}});

    searchEntry_ = named<QComboBox>(QStringLiteral("组合框_员工查找"), this);
    searchEntry_->addItems(employeeSearchEntries());
    searchText_ = named<QLineEdit>(QStringLiteral("编辑框_员工查找条件"), this);
    searchText_->setFixedWidth(120);
    searchText_->setMaxLength(50);
    searchText_->setClearButtonEnabled(true);
    auto *go = named<QPushButton>(QStringLiteral("按钮_员工开始"), QStringLiteral("查询"), this);
    go->setAutoDefault(false);
    period_ = named<QComboBox>(QStringLiteral("组合框_员工业绩"), this);
    // These entries must stand in the order of the PerformancePeriod values, because
    // loadPerformance turns the index straight into the enum.
    period_->addItems(performancePeriodEntries());
    period_->setCurrentIndex(0);

    auto *topRow = new QHBoxLayout;
    topRow->addWidget(toolbar);
    topRow->addStretch(1);
    topRow->addWidget(new QLabel(QStringLiteral("业绩"), this));
    topRow->addWidget(period_);
    topRow->addSpacing(8);
    topRow->addWidget(new QLabel(QStringLiteral("查找"), this));
    topRow->addWidget(searchEntry_);
    topRow->addWidget(searchText_);
    topRow->addWidget(go);

    employees_ = new RecordTableModel(this);
    employees_->setColumns(employeeGridColumns());
    grid_ = makeGrid(QStringLiteral("高级表格_员工表"), employees_, this);
    sayWhenEmpty(grid_, QStringLiteral("没有符合条件的员工"));
    // The orders, the edit and the deletion each work on one employee, so selectedRow may take the
    // first selected row as the only one.
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);

    performance_ = new PerformanceModel(this);
    performance_->setColumns(performanceColumns(nullptr));
    performanceGrid_ = makeGrid(QStringLiteral("高级表格_业绩表"), performance_, this);
    // Starts with the same zero totals that loadPerformance shows when no row is selected.
    totals_ = named<QLabel>(QStringLiteral("标签_员工业绩表"), performanceLabel(PerformanceTotals{}), this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(3);
    layout->addLayout(topRow);
    // The stretch factors 3 here and 2 below share the spare height: of 500 pixels the employees
    // get about 300 and the orders about 200.
    layout->addWidget(grid_, 3);
    layout->addWidget(totals_);
    layout->addWidget(performanceGrid_, 2);

    connect(go, &QPushButton::clicked, this, &EmployeePage::search);
    connect(searchText_, &QLineEdit::returnPressed, this, &EmployeePage::search);
    // activated fires for a user's choice, also when the same entry is picked again, which reads
    // the orders afresh; setting the index in code does not trigger it.
    connect(period_, &QComboBox::activated, this, &EmployeePage::loadPerformance);
    // The selection model belongs to the model set on the grid. Giving the grid another model
    // would replace it and lose this connection, so listings refill employees_ instead.
    connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &EmployeePage::loadPerformance);
    dropControlCharactersInWindow(this);
}

void EmployeePage::openPage() { listAll(); }

void EmployeePage::listAll() { fillEmployees(allEmployeesStatement()); }

// If the chosen entry and text yield no valid statement, the last listing is run again: the grid
// keeps its scope, but with current rows.
void EmployeePage::search()
{
    const Statement statement =
        employeeSearchStatement(session_.db.dialect(), searchEntry_->currentText(), searchText_->text());
    fillEmployees(statement.isValid() ? statement : lastStatement_);
}

void EmployeePage::fillEmployees(const Statement &statement)
{
    // Remembered before the read, so even a listing that fails is the one a later invalid search
    // repeats.
    lastStatement_ = statement;
    RecordSet rs(session_.db);
    // fill runs only if the query opened, and either failure counts as not filled.
    const bool filled = rs.openQuery(statement) && employees_->fill(rs);
    if (!filled)
        employees_->clear();
    // Called directly because a model reset drops the selection without emitting selectionChanged;
    // otherwise the orders of an employee no longer selected could stay below.
    loadPerformance();
    // Reported last, when the grid, the orders and the totals already agree with each other.
    reportUnlessFilled(filled, this);
}

// selectedRows lists only rows selected across all their columns, so this depends on the grid
// selecting whole rows.
int EmployeePage::selectedRow() const
{
    const QModelIndexList rows = grid_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Runs on every change of selection, period or listing, and must cope with no row: then it empties
// the list and zeroes the totals without a query.
void EmployeePage::loadPerformance()
{
    const int row = selectedRow();
    if (row < 0) {
        performance_->clear();
        totals_->setText(performanceLabel(PerformanceTotals{}));
        return;
    }
    // A combo without a current entry reports -1, which becomes 0, the first period; an index of 2
    // stays 2.
    const PerformancePeriod period = PerformancePeriod(qMax(0, period_->currentIndex()));
    RecordSet rs(session_.db);
    // Orders are looked up by the employee's number, not by ID, with today's date as the reference
    // for the period.
    const bool filled =
        rs.openQuery(performanceStatement(session_.db.dialect(), employees_->text(row, EmployeeNumber), period,
                                          Clock::today()))
        && performance_->fill(rs);
    // Customer names are put in only after a successful fill. The totals are then computed from
    // the model itself, so an emptied model gives the totals of no orders.
    if (!filled)
        performance_->clear();
    else
        nameCustomersOfPerformance(session_.db, *performance_);
    // An employee without orders shows zero totals, not those of the last one.
    totals_->setText(performanceLabel(performanceTotals(*performance_)));
    reportUnlessFilled(filled, this);
}

// Copies the row from the grid's model without a query. The edit window keeps this copy as the old
// state for its save, so a field added to Employee needs its column in the grid and a line here.
Employee EmployeePage::employeeOfRow(int row) const
{
    Employee e;
    // Text that is no number converts to 0.
    e.id = employees_->text(row, EmployeeId).toLongLong();
    e.number = employees_->text(row, EmployeeNumber);
    e.name = employees_->text(row, EmployeeName);
    e.age = employees_->text(row, EmployeeAge);
    e.sex = employees_->text(row, EmployeeSex);
    e.position = employees_->text(row, EmployeePosition);
    e.idCard = employees_->text(row, EmployeeIdCard);
    e.mobile = employees_->text(row, EmployeeMobile);
    e.phone = employees_->text(row, EmployeePhone);
    e.address = employees_->text(row, EmployeeAddress);
    e.basePay = employees_->text(row, EmployeeBasePay);
    e.allowance = employees_->text(row, EmployeeAllowance);
    e.insurance = employees_->text(row, EmployeeInsurance);
    e.hired = employees_->text(row, EmployeeHired);
    e.payDay = employees_->text(row, EmployeePayDay);
    e.note = employees_->text(row, EmployeeNote);
    return e;
}

// show returns at once, so the page stays usable while the window is open. Once the employee is
// stored, listAll replaces a search result with the whole table.
void EmployeePage::addEmployee()
{
    auto *w = new EmployeeWindow(session_, EmployeeWindow::AddMode, {}, this);
    connect(w, &EmployeeWindow::stored, this, &EmployeePage::listAll);
    window_ = w;
    w->show();
}

void EmployeePage::editEmployee()
{
    const int row = selectedRow();
    if (row < 0) {
        Messages::warn(QStringLiteral("请选择需要修改的数据！"), no, this);
        return;
    }
    // The window receives its own copy of the row, so relisting the grid meanwhile does not alter
    // what is being edited.
    auto *w = new EmployeeWindow(session_, EmployeeWindow::EditMode, employeeOfRow(row), this);
    connect(w, &EmployeeWindow::stored, this, &EmployeePage::listAll);
    window_ = w;
    w->show();
}

void EmployeePage::deleteEmployee()
{
    const int row = selectedRow();
    if (row < 0) {
        Messages::warn(QStringLiteral("请选择需要删除的数据！"), no, this);
        return;
    }
    if (!Messages::askBeforeLoss(QStringLiteral("你确定要删除该数据\r\n请谨慎操作"), Messages::defaultTitle,
                                 MsgIcon::Warning, this))
        return;
    // The qualifier is needed: inside the class the plain name finds this method, which hides the
    // free function that deletes the row.
    if (!shopdesk::deleteEmployee(session_.db, employees_->text(row, EmployeeId).toLongLong())) {
        Messages::show(session_.db.failureText(QStringLiteral("数据删除失败！")), no, MsgIcon::None, this);
        return;
    }
    Messages::show(QStringLiteral("数据成功删除！"), QStringLiteral("OK"), MsgIcon::None, this);
    // Relisting removes the deleted row and also refreshes the orders below through fillEmployees.
    listAll();
}

// Exports the model as filled now, so after a search it holds the employees found, not the whole
// table.
void EmployeePage::exportGrid() { exportGridToExcel(*employees_, this); }

void EmployeePage::exportPerformance() { exportGridToExcel(*performance_, this); }

} // namespace shopdesk
