#pragma once
// "客户信息": adding, changing and viewing one customer, with the photo from
// a file or from the camera.
#include "db/numbering.h"
#include "people/customers.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace shopdesk {

struct Session;
class PhotoBox;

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
    struct ProfileCombo {
        QComboBox *combo;
        QLineEdit *viewBox; // the plain text box view mode shows instead
        QString Customer::*field;
    };

    void buildControls();
    void fillCombos();
    void showCustomer(const Customer &customer);
    void enterViewMode();
    void storeNew();
    void storeEdit();

    Session &session_;
    Mode mode_;
    qint64 id_ = 0;
    ProposedNumber proposed_;

    QList<ProfileCombo> combos_; // 性别 first, then the six profile combos
    QLineEdit *number_ = nullptr;
    QLineEdit *name_ = nullptr;
    QLineEdit *initials_ = nullptr;
    QLineEdit *english_ = nullptr;
    QLineEdit *age_ = nullptr;
    QLineEdit *company_ = nullptr;
    QLineEdit *position_ = nullptr;
    QLineEdit *mobile_ = nullptr;
    QLineEdit *phone_ = nullptr;
    QLineEdit *homepage_ = nullptr;
    QLineEdit *email_ = nullptr;
    QLineEdit *idCard_ = nullptr;
    QLineEdit *hometown_ = nullptr;
    QLineEdit *address_ = nullptr;
    QLineEdit *note_ = nullptr;
    QLabel *addedLabel_ = nullptr;
    PhotoBox *photo_ = nullptr;
    QPushButton *save_ = nullptr;
    QPushButton *close_ = nullptr;
};


} // namespace shopdesk
