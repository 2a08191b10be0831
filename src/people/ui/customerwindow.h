#pragma once
// "客户信息": adding, changing and viewing one customer, with the photo from
// a file or from the camera.
#include "common/ui/formfields.h"
#include "db/numbering.h"
#include "people/customers.h"

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace shopdesk {

struct Session;
class PhotoBox;

// The customer form's fields, in their order.
QList<FormFields<Customer>::Field> customerFormFields();

class CustomerWindow : public QDialog {
    Q_OBJECT
public:
    enum Mode { AddMode = 1, EditMode = 2, ViewMode = 3 };
    // Edit and view show the row with that ID (the grid's column 0).
    CustomerWindow(Session &session, Mode mode, qint64 customerId = 0, QWidget *parent = nullptr);

    Mode mode() const { return mode_; }
    PhotoBox *photoBox() const { return photo_; }
    // The customer as the controls show it (combos by their text).
    Customer customerFromControls() const;

signals:
    // A customer row was added or changed; the page lists the table again.
    void stored();

public slots:
    void store();

private:
    void buildControls();
    void fillCombos();
    void enterViewMode();
    void storeNew();
    void storeEdit();

    Session &session_;
    Mode mode_;
    qint64 id_ = 0;
    // Edit: the row as read when the window opened, which a save writes over.
    std::optional<Customer> shown_;
    ProposedNumber proposed_;

    FormFields<Customer> form_{customerFormFields()};
    QLineEdit *number_ = nullptr;
    QLineEdit *name_ = nullptr;
    QLineEdit *initials_ = nullptr;
    QLabel *addedLabel_ = nullptr;
    PhotoBox *photo_ = nullptr;
    QPushButton *save_ = nullptr;
    QPushButton *close_ = nullptr;
};

} // namespace shopdesk
