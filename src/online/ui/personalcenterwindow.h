/*
 * Declares a dialog that gets a platform connection, a member's number and the current head
 * picture from its opener, and lets the member move between pages. A changed picture goes back
 * through headChanged, which the platform pane uses to update its own account copy and status
 * strip.
 */
#pragma once
// "个人中心": the logged-in member's profile, password, company photos and
// head picture.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace shopdesk {

class CompanyPhotosForm;
class DbConnection;
class ProfileForm;

class PersonalCenterWindow : public QDialog {
    Q_OBJECT
public:
    enum Page { ProfilePage, PhotosPage, PrivilegesPage, SettingsPage };

    PersonalCenterWindow(DbConnection &platform, const QString &number, const QByteArray &head,
                         QWidget *parent = nullptr);

    void showPage(int page);
    int currentPage() const;
    QByteArray head() const { return head_; }

public slots:
    void apply();
    void changeHead();

signals:
    void headChanged(const QByteArray &picture);

private:
    void showHead();

    // Kept by reference: the connection must outlive the dialog.
    DbConnection &platform_;
    QString number_;
    QByteArray head_;
    QLabel *headBox_ = nullptr;
    QStackedWidget *pages_ = nullptr;
    QList<QPushButton *> pageButtons_;
    ProfileForm *profile_ = nullptr;
    QLineEdit *password_ = nullptr;
    CompanyPhotosForm *photos_ = nullptr;
};

} // namespace shopdesk
