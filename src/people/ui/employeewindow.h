#pragma once
// "新增员工": adding one employee, or changing one ("员工修改").
#include "common/ui/formfields.h"
#include "people/employees.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace shopdesk {

struct Session;

// The employee form's fields, in their order.
QList<FormFields<Employee>::Field> employeeFormFields();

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
    void storeNew();
    void storeEdit();

    Session &session_;
    Mode mode_;
    Employee shown_; // edit: the grid row the window opened on, which a save writes over

    FormFields<Employee> form_{employeeFormFields()};
    QLineEdit *number_ = nullptr;
    QLineEdit *name_ = nullptr;
    QComboBox *sex_ = nullptr;
    QComboBox *position_ = nullptr;
    QPushButton *save_ = nullptr;
    QPushButton *close_ = nullptr;
};

} // namespace shopdesk
