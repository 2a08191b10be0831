#pragma once
// "管理员操作": the accounts of the shop; adds, changes (role, password,
// permissions from the role's template), resets the password to the initial
// one, and deletes.
#include "users/accounts.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QTabWidget;
class QTreeView;

namespace shopdesk {

class RecordTableModel;
struct Session;

class AccountsWindow : public QDialog {
    Q_OBJECT
public:
    explicit AccountsWindow(Session &session, QWidget *parent = nullptr);

    RecordTableModel *accountModel() const { return accounts_; }
    QTreeView *accountList() const { return list_; }
    // Selects the row of the list (as a click does).
    void selectRow(int row);

public slots:
    void addAccount();
    void clearAddFields();
    void changeAccount();
    void resetPassword();
    void deleteAccount();
    void editRow(int row);

private:
    void fillAccounts();
    void fillRoles();
    qint64 selectedId() const;
    QString selectedName() const;
    // The selected row as the list shows it (ID 0 when none is selected).
    AccountRow selectedAccount() const;
    void showSelected();

    Session &session_;
    RecordTableModel *accounts_ = nullptr;
    QTreeView *list_ = nullptr;
    QTabWidget *tabs_ = nullptr;
    QLineEdit *newName_ = nullptr;
    QLineEdit *newPassword_ = nullptr;
    QComboBox *newRole_ = nullptr;
    QLineEdit *changeName_ = nullptr;
    QLineEdit *changePassword_ = nullptr;
    QComboBox *changeRole_ = nullptr;
    QLineEdit *deleteName_ = nullptr;
};

} // namespace shopdesk
