#pragma once
// "账号注册": a new company member of the supply platform. The new account
// waits, frozen, until the platform's operator releases it.
#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace shopdesk {

class CompanyPhotosForm;
class DbConnection;
class ProfileForm;

class RegistrationWindow : public QDialog {
    Q_OBJECT
public:
    explicit RegistrationWindow(DbConnection &platform, QWidget *parent = nullptr);

    enum Page { FrontPage, CompanyPage, PersonalPage, DonePage };

public slots:
    void registerCompany();

private:
    QWidget *linkRow(QWidget *page);

    DbConnection &platform_;
    QTabWidget *pages_ = nullptr;
    QLineEdit *number_ = nullptr;
    QLineEdit *password_ = nullptr;
    ProfileForm *profile_ = nullptr;
    CompanyPhotosForm *photos_ = nullptr;
    QDateEdit *date_ = nullptr;
    QLabel *done_ = nullptr;
};

} // namespace shopdesk
