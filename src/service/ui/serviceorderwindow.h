#pragma once
// "业务管理": creating, changing and viewing one service order, with the
// picture of the machine and the printed repair sheet.
#include "common/printedform.h"
#include "common/repairprintout.h"
#include "common/ui/formfields.h"
#include "db/numbering.h"
#include "people/employees.h"
#include "service/serviceorders.h"

#include <QDialog>
#include <QList>
#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace shopdesk {

struct Session;
class PhotoBox;

// The order form's fields (Tab goes by the grid's rows).
QList<FormFields<ServiceOrder>::Field> serviceOrderFormFields();

class ServiceOrderWindow : public QDialog {
    Q_OBJECT
public:
    enum Mode { NewMode = 1, EditMode = 2, ViewMode = 3 };
    // Edit and view show the order with that ID (the grid's column 0).
    ServiceOrderWindow(Session &session, Mode mode, qint64 orderId = 0, QWidget *parent = nullptr);

    Mode mode() const { return mode_; }
    PhotoBox *photoBox() const { return photo_; }
    // The order as the controls show it (customer and worker as numbers).
    ServiceOrder orderFromControls() const;
    // The repair sheet as the controls show it, with the cost lines of this
    // order only.
    RepairSheet repairSheet() const;
    PrintedForm repairSheetPrintout() const;

signals:
    // An order was added or changed; the page lists the table again, that
    // order selected.
    void stored(const QString &number);

public slots:
    void store();
    void clearContents();
    void printRepairSheet();
    // Esc, 关闭 and the close box ask before typed work is thrown away.
    void reject() override;

private:
    void buildControls();
    void fillCombos();
    void showOrder(const ServiceOrder &order);
    void enterEditMode();
    void enterViewMode();
    void storeNew();
    void storeEdit();
    void searchCustomers(const QString &typed);
    void customerChosen(int index);
    QString customerNumber() const;
    QString workerNumber() const;
    void showWorker(const QString &number);
    // The button under the form tells whether the serial has a history.
    void lookUpDevice();
    void showDeviceHistory();

    Session &session_;
    Mode mode_;
    qint64 id_ = 0;
    ProposedNumber proposed_;
    RecordTableModel *customers_ = nullptr; // entries of the customer combo (customerChoiceColumns)
    QList<EmployeeChoice> workers_;      // entries of the worker combo
    QString storedCustomer_;             // edit and view: the stored 客户
    std::optional<ServiceOrder> shown_;  // edit: the order as read, which a save writes over
    QString unchanged_;                  // formState when opened or last stored

    FormFields<ServiceOrder> form_{serviceOrderFormFields()};
    QPushButton *deviceHistory_ = nullptr;
    QLineEdit *number_ = nullptr;
    QComboBox *customer_ = nullptr;
    QLineEdit *initials_ = nullptr;
    QComboBox *worker_ = nullptr;
    QLineEdit *workerView_ = nullptr;
    QLineEdit *serial_ = nullptr;
    QPlainTextEdit *note_ = nullptr;
    QLineEdit *amount_ = nullptr;
    PhotoBox *photo_ = nullptr;
    QPushButton *save_ = nullptr;
    QPushButton *clear_ = nullptr;
    QPushButton *print_ = nullptr;
    QPushButton *close_ = nullptr;
};

} // namespace shopdesk
