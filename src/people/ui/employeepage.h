/*
 * Declares the page widget that ties two record models to their grids, with the performance model
 * depending on the row selected in the employee grid. The public slots are shared by the toolbar,
 * the signal connections and the shell's activation, and they work on the same few members, so a
 * listing started from one place also changes what the others see.
 */
#pragma once
// The employee page "员工管理": the employee grid and its search, the
// selected employee's performance (settled service orders) for this month,
// today or all time, and the toolbar.
#include "common/ui/shellpage.h"
#include "db/recordtablemodel.h"
#include "db/statement.h"
#include "people/ui/employeewindow.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace shopdesk {

struct Session;

class EmployeePage : public QWidget, public ShellPage {
    Q_OBJECT
public:
    explicit EmployeePage(Session &session, QWidget *parent = nullptr);

    RecordTableModel *employeeModel() const { return employees_; }
    RecordTableModel *performanceModel() const { return performance_; }
    QTableView *grid() const { return grid_; }
    QLabel *totalsLabel() const { return totals_; }
    int selectedRow() const;
    // Null before the first opening and again once that window is closed; with several open, the
    // one opened last.
    EmployeeWindow *employeeWindow() const { return window_; }

public slots:
    void openPage();
    void activatePage() override { openPage(); }
    void listAll();
    void search();
    void loadPerformance();

    void addEmployee();
    void editEmployee();
    void deleteEmployee();
    void exportGrid();
    void exportPerformance();

private:
    void buildControls();
    void fillEmployees(const Statement &statement);
    Employee employeeOfRow(int row) const;

    // Held by reference, so the session must outlive the page.
    Session &session_;
    RecordTableModel *employees_ = nullptr;
    RecordTableModel *performance_ = nullptr;
    QTableView *grid_ = nullptr;
    QTableView *performanceGrid_ = nullptr;
    QLabel *totals_ = nullptr;
    QComboBox *searchEntry_ = nullptr;
    QLineEdit *searchText_ = nullptr;
    QComboBox *period_ = nullptr;
    // Statement of the latest listing, repeated when a search gives no valid one.
    Statement lastStatement_;
    QPointer<EmployeeWindow> window_;
};

} // namespace shopdesk
