#pragma once
// "权限操作": ticks the permissions of one account or one role template
// and stores them as its permission text.
#include "users/accounts.h"

#include <QDialog>

class QListWidget;
class QTreeView;

namespace shopdesk {

class RecordTableModel;
struct Session;

class PermissionsWindow : public QDialog {
    Q_OBJECT
public:
    explicit PermissionsWindow(Session &session, QWidget *parent = nullptr);

    QListWidget *catalogue() const { return catalogue_; }
    RecordTableModel *userModel() const { return users_; }
    RecordTableModel *templateModel() const { return templates_; }
    // The permission text of the ticked entries, each followed by "|".
    QString tickedText() const;

public slots:
    void chooseUser(int row);
    void chooseTemplate(int row);
    void store();

private:
    enum class Chosen { None, User, Template };
    void fillCatalogue(const QString &permissionText);

    Session &session_;
    QListWidget *catalogue_ = nullptr;
    RecordTableModel *users_ = nullptr;
    RecordTableModel *templates_ = nullptr;
    QTreeView *userList_ = nullptr;
    QTreeView *templateList_ = nullptr;
    Chosen chosen_ = Chosen::None;
    // The account or template chosen as shown, which a store writes over.
    AccountPermissions chosenUser_;
    RoleTemplate chosenTemplate_;
};

} // namespace shopdesk
