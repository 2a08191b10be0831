#pragma once
// The login window shown at every start-up and after a logout. It ends with
// Accepted after a successful login (the session then holds the user) or
// with Rejected when the user chose to leave the program.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace shopdesk {

struct Session;

class LoginWindow : public QDialog {
    Q_OBJECT
public:
    explicit LoginWindow(Session &session, QWidget *parent = nullptr);

public slots:
    void logIn();
    // Esc, the close box and the exit button all ask before leaving.
    void reject() override;

private slots:
    void showRoleOfChosenUser();

private:
    Session &session_;
    QLabel *banner_;
    QComboBox *userNames_;
    QLineEdit *role_;
    QLineEdit *password_;
    QPushButton *loginButton_;
    QPushButton *exitButton_;
};

} // namespace shopdesk
