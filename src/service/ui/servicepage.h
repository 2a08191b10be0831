#pragma once
// The service-order page "业务管理": the order grid with its display filter,
// day filter and searches, the selected order's costs, complaints and
// follow-ups, the overdue alerts, the picture preview, and the toolbar.
#include "common/ui/shellpage.h"
#include "db/namelookup.h"
#include "db/recordtablemodel.h"
#include "db/statement.h"
#include "db/tablenames.h"
#include "service/ui/serviceorderwindow.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QTabWidget;
class QTableView;

namespace shopdesk {

struct Session;
class PicturePreview;
class ServiceGridModel;

class ServicePage : public QWidget, public ShellPage {
    Q_OBJECT
public:
    enum DetailTab { CostTab = 0, ComplaintTab = 1, OverdueTab = 2, FollowUpTab = 3 };

    explicit ServicePage(Session &session, QWidget *parent = nullptr);
    ~ServicePage() override;

    RecordTableModel *orderModel() const;
    RecordTableModel *costModel() const { return costs_; }
    RecordTableModel *complaintModel() const { return complaints_; }
    RecordTableModel *overdueModel() const { return overdue_; }
    RecordTableModel *followUpModel() const { return followUps_; }
    QTableView *grid() const { return grid_; }
    QTabWidget *detailTabs() const { return details_; }
    // The selected grid row; -1 when none.
    int selectedRow() const;
    bool selectRowWithId(qint64 id);
    bool selectRowWithNumber(const QString &number);
    // The order window this page opened, while it is open.
    ServiceOrderWindow *orderWindow() const { return window_; }
    bool pictureLoading() const;

public slots:
    void openPage();
    void activatePage() override { openPage(); }
    void showRecord(qint64 id, const QString &key) override
    {
        Q_UNUSED(id);
        listShowing(key);
    }
    // The whole table (closed orders hidden until a display entry is chosen),
    // keeping the selected order selected.
    void listAll();
    // The whole table with the order of that number selected; an order the
    // first view hides (just settled) is added at the end until the clerk
    // lists again.
    void listShowing(const QString &number);
    void displayChosen();
    void filterByDay();
    void search();
    void loadDetails();
    void listOverdue();

    void addOrder();
    void editOrder();
    void deleteOrder();
    void costs();
    void followUpsAndComplaints();
    void settle();
    void viewOrder();
    void exportGrid();

signals:
    // The preview's picture was shown (true) or there was none to show.
    void pictureLoadEnded(qint64 orderId, bool shown);

private:
    void buildControls();
    bool hideClosed() const;
    void fillOrders(const Statement &statement);
    void fillList(RecordTableModel *model, const Statement &statement);
    void tabChosen(int index);
    void openWindow(int mode);
    // Selected row's job state when a row is selected, after the message of
    // `noSelection` otherwise.
    std::optional<QString> selectedJob(const QString &noSelection);
    bool refusedWhenClosed(const QString &job);
    void selectionChanged();

    Session &session_;
    NameLookup customerNames_{Table::customers, QStringLiteral("编号"), QStringLiteral("姓名")};
    NameLookup employeeNames_{Table::employees, QStringLiteral("编号"), QStringLiteral("姓名")};
    // The overdue list's own: its fills and the grid's come and go apart.
    NameLookup overdueCustomers_{Table::customers, QStringLiteral("编号"), QStringLiteral("姓名")};
    NameLookup overdueWorkers_{Table::employees, QStringLiteral("编号"), QStringLiteral("姓名")};
    ServiceGridModel *orders_ = nullptr;
    RecordTableModel *costs_ = nullptr;
    RecordTableModel *complaints_ = nullptr;
    RecordTableModel *overdue_ = nullptr;
    RecordTableModel *followUps_ = nullptr;
    QTableView *grid_ = nullptr;
    QDateEdit *day_ = nullptr;
    QComboBox *display_ = nullptr;
    QComboBox *searchEntry_ = nullptr;
    QLineEdit *searchText_ = nullptr;
    QTabWidget *details_ = nullptr;
    PicturePreview *preview_ = nullptr;
    QPointer<ServiceOrderWindow> window_;
};

} // namespace shopdesk
