#pragma once
// The platform's login window: account and password, with the way to the
// registration window.
#include "online/platform.h"

#include <QDialog>
#include <QFuture>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace shopdesk {

class DbConnection;
class Settings;

class PlatformLoginWindow : public QDialog {
    Q_OBJECT
public:
    // loginTime: the network time taken as the window opens (fetched off the
    // interface thread); ip: the public address to record.
    PlatformLoginWindow(DbConnection &platform, const Settings &settings, QFuture<QString> loginTime,
                        std::function<QString()> ip, QWidget *parent = nullptr);

    // Filled when the window closes with an account logged in.
    const PlatformAccount &account() const { return account_; }
    bool loggedIn() const { return !account_.number.isEmpty(); }
    QString loginTime() const { return loginTimeText_; }

    // Opens the registration window (modal by default; tests replace it).
    std::function<void()> openRegistration;

public slots:
    void login();

private:
    // The network time, waited for with the window alive: nothing when the
    // clerk closed the window meanwhile.
    std::optional<QString> waitForLoginTime();

    DbConnection &platform_;
    const Settings &settings_;
    QFuture<QString> loginTime_;
    QString loginTimeText_;
    std::function<QString()> ip_;
    PlatformAccount account_;
    QLineEdit *number_ = nullptr;
    QLineEdit *password_ = nullptr;
    QPushButton *loginButton_ = nullptr;
    bool waiting_ = false;
};

} // namespace shopdesk
