#pragma once
// The customer page "客户管理": the customer grid, its searches and day
// filter, the selected customer's repair-cost and purchase history, and the
// toolbar that adds, changes, deletes, views and exports customers.
#include "common/ui/shellpage.h"
#include "people/ui/customerwindow.h"
#include "db/statement.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QTabWidget;
class QTableView;
class QTreeView;

namespace shopdesk {

struct Session;
class RecordTableModel;

class CustomerPage : public QWidget, public ShellPage {
    Q_OBJECT
public:
    explicit CustomerPage(Session &session, QWidget *parent = nullptr);

    RecordTableModel *customerModel() const { return customers_; }
    RecordTableModel *repairModel() const { return repairs_; }
    RecordTableModel *purchaseModel() const { return purchases_; }
    QTableView *grid() const { return grid_; }
    // The selected grid row; -1 when none.
    int selectedRow() const;
    // The customer window this page opened, while it is open.
    CustomerWindow *customerWindow() const { return window_; }

public slots:
    // Navigation entry: the whole table.
    void openPage();
    void activatePage() override { openPage(); }
    void showRecord(qint64 id, const QString &key) override;
    void listAll();
    void search();
    void filterByDay();
    void loadHistory();

    void addCustomer();
    void editCustomer();
    void deleteCustomer();
    void viewCustomer();
    void exportGrid();

private:
    void buildControls();
    void fillCustomers(const Statement &statement);
    void fillList(RecordTableModel *model, const Statement &statement);
    void tabChosen(int index);
    void openWindow(int mode);

    Session &session_;
    RecordTableModel *customers_ = nullptr;
    RecordTableModel *repairs_ = nullptr;
    RecordTableModel *purchases_ = nullptr;
    QTableView *grid_ = nullptr;
    QComboBox *searchEntry_ = nullptr;
    QLineEdit *searchText_ = nullptr;
    QDateEdit *day_ = nullptr;
    QTabWidget *history_ = nullptr;
    QPointer<CustomerWindow> window_;
};

} // namespace shopdesk
