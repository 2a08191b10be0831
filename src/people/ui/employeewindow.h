#pragma once
// "新增员工": adding one employee, or changing one ("员工修改").
#include "people/employees.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace shopdesk {

struct Session;

class EmployeeWindow : public QDialog {
    Q_OBJECT
public:
    enum Mode { AddMode = 1, EditMode = 2 };
    // Edit mode shows `employee` (the selected grid row) and changes the row
    // of its ID.
    EmployeeWindow(Session &session, Mode mode, const Employee &employee = {}, QWidget *parent = nullptr);

    Mode mode() const { return mode_; }
    Employee employeeFromControls() const;

signals:
    // An employee was added or changed; the page lists the table again.
    void stored();

public slots:
    void store();

private:
    void buildControls();
    void showEmployee(const Employee &employee);
    void storeNew();
    void storeEdit();

    Session &session_;
    Mode mode_;
    qint64 id_ = 0;

    QLineEdit *number_ = nullptr;
    QLineEdit *name_ = nullptr;
    QLineEdit *age_ = nullptr;
    QComboBox *sex_ = nullptr;
    QComboBox *position_ = nullptr;
    QLineEdit *idCard_ = nullptr;
    QLineEdit *mobile_ = nullptr;
    QLineEdit *phone_ = nullptr;
    QLineEdit *address_ = nullptr;
    QLineEdit *basePay_ = nullptr;
    QLineEdit *allowance_ = nullptr;
    QLineEdit *insurance_ = nullptr;
    QLineEdit *hired_ = nullptr;
    QLineEdit *payDay_ = nullptr;
    QLineEdit *note_ = nullptr;
    QPushButton *save_ = nullptr;
    QPushButton *close_ = nullptr;
};

} // namespace shopdesk
