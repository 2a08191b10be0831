#pragma once
// The sales page "销售管理": the order grid with its display filter and
// searches, the lines of the selected order, and the toolbar that adds,
// changes, deletes, shows, reviews, dispatches, settles and exports orders.
#include "common/ui/shellpage.h"
#include "db/namelookup.h"
#include "db/recordtablemodel.h"
#include "db/statement.h"
#include "db/tablenames.h"
#include "sales/saleslist.h"
#include "sales/ui/salesdetailwindow.h"
#include "sales/ui/salesentrywindow.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableView;
class QTreeView;

namespace shopdesk {

struct Session;

class SalesPage : public QWidget, public ShellPage {
    Q_OBJECT
public:
    explicit SalesPage(Session &session, QWidget *parent = nullptr);

    RecordTableModel *orderModel() const { return orders_; }
    RecordTableModel *lineModel() const { return lines_; }
    QTableView *grid() const { return grid_; }
    // The selected order; -1 when none.
    int selectedRow() const;
    SalesOrderRow selectedOrder() const;
    // Selects the order with that ID when it is listed; false when the list
    // does not hold it.
    bool selectOrder(qint64 id);
    // The windows this page opened, while they are open.
    SalesEntryWindow *entryWindow() const { return entryWindow_; }
    SalesDetailWindow *detailWindow() const { return detailWindow_; }

signals:
    // "结单" on an order that may be settled.
    void settleRequested(const shopdesk::SalesOrderRow &order);

public slots:
    // Navigation entry: the orders that are not settled.
    void openPage();
    void activatePage() override { openPage(); }
    // The list as it was (the first view on a page never shown) with the
    // order of that number selected.
    void showRecord(qint64 id, const QString &key) override
    {
        Q_UNUSED(id);
        showStored(key);
    }
    void filterChosen();
    void search();
    // After a save or a step: the same listing again, the same order selected
    // (added below the listing when the filter no longer holds it).
    void refreshKeepingPlace();
    // Lists again with the order of that number selected, added at the end
    // when the listed filter does not take it.
    void showStored(const QString &number);
    // After a settlement: the order's row read again in its place, the
    // steps following its state.
    void showSettled();

    void addOrder();
    void editOrder();
    void deleteOrder();
    void showDetail();
    void reviewOrder();
    void dispatchOrder();
    void settleOrder();
    void exportGrid();

private:
    void buildControls();
    void fillOrders(const Statement &statement);
    // The listed filter again (the first view when none was chosen).
    void relist();
    // Selects the order; one the list lacks is read by the statement and added.
    void keepInSight(const Statement &order, int column, const QString &text);
    void showCount();
    void selectionChanged();
    void followState(const QString &state);
    void searchEntryChanged();
    void openEntryWindow(int mode, const SalesOrderRow &order);
    // The selected order as a step that writes decides from it: read again
    // on the primary when the list came from the report connection.
    SalesOrderRow orderToChange();

    Session &session_;
    NameLookup customerNames_{Table::customers, QStringLiteral("编号"), QStringLiteral("姓名")};
    NameLookup employeeNames_{Table::employees, QStringLiteral("编号"), QStringLiteral("姓名")};
    RecordTableModel *orders_ = nullptr;
    RecordTableModel *lines_ = nullptr;
    QTableView *grid_ = nullptr;
    QTreeView *lineList_ = nullptr;
    QComboBox *filter_ = nullptr;
    QComboBox *searchEntry_ = nullptr;
    QLineEdit *searchText_ = nullptr;
    QDateEdit *searchDay_ = nullptr;
    QLabel *count_ = nullptr; // how many orders are listed, or that none is
    QAction *review_ = nullptr;
    QAction *dispatch_ = nullptr;
    QAction *settle_ = nullptr;
    Statement listed_; // what the grid shows now
    QPointer<SalesEntryWindow> entryWindow_;
    QPointer<SalesDetailWindow> detailWindow_;
};

} // namespace shopdesk
