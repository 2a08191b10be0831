#pragma once
// "用户密码修改": the logged-in user changes their own password.
#include <QDialog>

class QLabel;
class QLineEdit;

namespace shopdesk {

struct Session;

class PasswordWindow : public QDialog {
    Q_OBJECT
public:
    explicit PasswordWindow(Session &session, QWidget *parent = nullptr);

public slots:
    void store();

private:
    void compareNew();

    Session &session_;
    QLineEdit *old_ = nullptr;
    QLineEdit *new_ = nullptr;
    QLineEdit *confirm_ = nullptr;
    QLabel *hint_ = nullptr;
};

} // namespace shopdesk
