#pragma once
// The supply-platform pane of the main window: the category tree, the goods
// of a category, the toolbar and the member's status strip.
#include "db/dbconnection.h"
#include "online/networkinfo.h"
#include "online/platform.h"

#include <QFuture>
#include <QWidget>

#include <functional>

class QAction;
class QDateEdit;
class QDialog;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace shopdesk {

class Settings;

class PlatformPane : public QWidget {
    Q_OBJECT
public:
    explicit PlatformPane(const Settings &settings, QWidget *parent = nullptr);
    ~PlatformPane() override;

    static QString placeholderText() { return QStringLiteral("加载中..."); }
    static QString loginFirstText() { return QStringLiteral("请先登录供货账号！"); }

    // Seams: how the platform is opened over a route (openPlatform by
    // default) and how a modal window runs (exec by default).
    std::function<bool(DbConnection &, const QString &route)> connector;
    std::function<int(QDialog &)> dialogRunner;

    DbConnection &platform() { return platform_; }
    QString account() const { return account_.number; }
    bool loadingTree() const { return loading_; }
    // The public address read after the connection (empty until then).
    QString publicIp() const { return ip_.text(); }
    // Until the address page has answered and its address is kept.
    bool fetchingAddress() const { return addressPending_; }

public slots:
    // Toolbar button 3: log out when someone is logged in, then connect
    // and log in.
    void loginButton();
    void expandAll();
    void collapseAll();
    void openStore();
    void openPersonalCenter();
    // One hour of experience (the timer's tick).
    void hourTick();

signals:
    // The category tree has been loaded (and the daily reward looked at).
    void treeLoaded();
    void hourDone();

private:
    void logout();
    bool connectPlatform();
    bool runLogin();
    void showAccount();
    void loadTree();
    void treeArrived(const std::optional<QList<CatalogueNode>> &nodes);
    void dailyReward();
    void expandNode(QTreeWidgetItem *item);
    void chooseNode(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    bool loadChildren(QTreeWidgetItem *item);
    QTreeWidgetItem *makeNode(const CatalogueNode &node);

    const Settings &settings_;
    DbConnection platform_;
    PlatformAccount account_;
    PublicIp ip_;
    bool addressPending_ = false;
    QString loginTime_;
    bool loading_ = false;

    QTreeWidget *tree_ = nullptr;
    QProgressBar *treeProgress_ = nullptr;
    QTabWidget *tabs_ = nullptr;
    QListWidget *goods_ = nullptr;
    QAction *loginAction_ = nullptr;
    QLabel *head_ = nullptr;
    QLabel *name_ = nullptr;
    QLabel *grade_ = nullptr;
    QProgressBar *experience_ = nullptr;
    QLabel *experienceText_ = nullptr;
    QLabel *cash_ = nullptr;
    QPushButton *recharge_ = nullptr;
    QPushButton *center_ = nullptr;
    QTimer *hourTimer_ = nullptr;
    QDateEdit *loginDate_ = nullptr;
};

} // namespace shopdesk
