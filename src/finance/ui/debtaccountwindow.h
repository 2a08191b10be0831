#pragma once
// The account window "欠款新增" ("欠款修改" when editing): the account's
// fields, the proposed account number, and the customer pick-up panel that
// takes contact, number, name and phone over from a customer record.
#include "common/ui/formfields.h"
#include "db/numbering.h"
#include "finance/debts.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace shopdesk {

class RecordTableModel;

struct Session;

// The account form's fields, in their order.
QList<FormFields<DebtAccount>::Field> debtAccountFormFields();

class DebtAccountWindow : public QDialog {
    Q_OBJECT
public:
    enum Mode { AddMode, EditMode };
    DebtAccountWindow(Session &session, Mode mode, const DebtAccount &account, QWidget *parent = nullptr);
    // The account number shown: once stored, the number it was stored under.
    QString accountNumber() const;

signals:
    void stored();

public slots:
    void store();
    void showCustomerPicker();
    void hideCustomerPicker();
    void findCustomers(const QString &typed);
    void takeCustomer(const QString &name);

private:
    void buildControls();
    void fillFrom(const DebtAccount &account);
    DebtAccount accountFromControls() const;
    QWidget *fieldOf(const QString &column) const;

    Session &session_;
    Mode mode_;
    qint64 id_ = 0;
    DebtAccount shown_; // edit: the list's row, which a save writes over
    ProposedNumber proposed_;
    FormFields<DebtAccount> form_{debtAccountFormFields()};
    QLineEdit *number_ = nullptr;
    QDateEdit *opened_ = nullptr;
    QComboBox *type_ = nullptr;
    QLineEdit *credit_ = nullptr;
    QRadioButton *mayOwe_ = nullptr;
    QRadioButton *mayNotOwe_ = nullptr;
    QPushButton *store_ = nullptr;
    QFrame *picker_ = nullptr;
    QLineEdit *pickerInitials_ = nullptr;
    QComboBox *pickerNames_ = nullptr;
    RecordTableModel *pickerNameList_ = nullptr;
};

} // namespace shopdesk
