/*
 * Shows the supply platform inside the main program: a category tree, the goods of the chosen
 * category and a strip with the logged-in member's account. The login button leads through
 * connectPlatform() and runLogin() to loadTree(), which reads the main categories on a worker
 * thread and hands them to treeArrived(). Deeper categories and goods are read on the interface
 * thread through platform_ when a node is opened or chosen. An empty account_.number means nobody
 * is logged in, and the slots that query the platform test it first. While someone is logged in,
 * an hourly timer adds experience.
 */
#include "online/ui/platformpane.h"

#include "common/backgroundthreads.h"
#include "common/datetext.h"
#include "common/messages.h"
#include "common/ui/formkit.h"
#include "config/settings.h"
#include "online/ui/connectwindow.h"
#include "online/ui/personalcenterwindow.h"
#include "online/ui/platformloginwindow.h"
#include "online/ui/registrationwindow.h"
#include "online/ui/supplystorewindow.h"

#include <QAction>
#include <QDateEdit>
#include <QFrame>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace shopdesk {

namespace {
const QString noTitle = QStringLiteral("NO");
const QString okTitle = QStringLiteral("OK");
// Holds the category or goods key of a row. Rows that are only text, such as the placeholder
// child, have no value here and are recognised by that.
constexpr int keyRole = Qt::UserRole;
constexpr int hourMs = 3600000;
// Sub-categories deeper than this are not opened by "展开": a category that
// names one of its own ancestors as parent would never end.
constexpr int deepestLevel = 12;
using TreeResult = std::optional<QList<CatalogueNode>>;
} // namespace

PlatformPane::PlatformPane(const Settings &settings, QWidget *parent) : QWidget(parent), settings_(settings)
{
    setObjectName(QStringLiteral("供货平台"));
    // connector and dialogRunner are replaceable functions: opening the connection goes through
    // the first, running the modal windows through the second.
    connector = [this](DbConnection &db, const QString &route) { return openPlatform(db, settings_, route); };
    dialogRunner = [](QDialog &dialog) { return dialog.exec(); };

    auto *toolbar = named<QToolBar>(QStringLiteral("工具条_供货平台"), this);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto action = [toolbar](const QString &caption, const QString &tip) {
        QAction *a = toolbar->addAction(caption);
        a->setToolTip(tip);
        // The object name comes from the first caption and stays the same when the login action
        // later changes its text to "注销".
        a->setObjectName(QStringLiteral("按钮_") + caption);
        return a;
    };
    connect(action(QStringLiteral("展开"), QStringLiteral("列表展开")), &QAction::triggered, this,
            &PlatformPane::expandAll);
    connect(action(QStringLiteral("收缩"), QStringLiteral("收缩列表")), &QAction::triggered, this,
            &PlatformPane::collapseAll);
    connect(action(QStringLiteral("供库"), QStringLiteral("供货仓库管理")), &QAction::triggered, this,
            &PlatformPane::openStore);
    loginAction_ = action(QStringLiteral("登录"), QStringLiteral("登录平台"));
    loginAction_->setObjectName(QStringLiteral("按钮_登录"));
    connect(loginAction_, &QAction::triggered, this, &PlatformPane::loginButton);

    tree_ = named<QTreeWidget>(QStringLiteral("树型框_分类框"), this);
    tree_->setHeaderHidden(true);
    tree_->setMinimumWidth(180);
    treeProgress_ = named<QProgressBar>(QStringLiteral("进度条_读取分类"), this);
    treeProgress_->setVisible(false);
    treeProgress_->setTextVisible(false);
    treeProgress_->setMaximumHeight(10);
    auto *left = new QVBoxLayout;
    left->addWidget(tree_, 1);
    left->addWidget(treeProgress_);

    tabs_ = named<QTabWidget>(QStringLiteral("高级选择夹_供货平台"), this);
    auto *recommended = named<QListWidget>(QStringLiteral("推荐商品列表"), tabs_);
    tabs_->addTab(recommended, QStringLiteral("推荐"));
    tabs_->setTabToolTip(0, QStringLiteral("推荐商品列表"));
    goods_ = named<QListWidget>(QStringLiteral("商品显示列表"), tabs_);
    tabs_->addTab(goods_, QStringLiteral("供货"));
    tabs_->setTabToolTip(1, QStringLiteral("同行供货列表"));

    auto *strip = named<QFrame>(QStringLiteral("外形框_登录状态"), this);
    strip->setFrameShape(QFrame::StyledPanel);
    head_ = named<QLabel>(QStringLiteral("图片框_头像"), strip);
    head_->setFixedSize(32, 32);
    head_->setFrameShape(QFrame::StyledPanel);
    name_ = named<QLabel>(QStringLiteral("标签_用户姓名"), strip);
    name_->setMinimumWidth(60);
    grade_ = named<QLabel>(QStringLiteral("标签_用户等级"), QStringLiteral("0级"), strip);
    experience_ = named<QProgressBar>(QStringLiteral("进度条_经验"), strip);
    experience_->setTextVisible(false);
    // A range of 0 to 0 would turn the bar into a moving busy indicator, so the empty state uses 0
    // to 1.
    experience_->setRange(0, 1);
    experience_->setValue(0);
    experience_->setFixedWidth(120);
    experienceText_ = named<QLabel>(QStringLiteral("经验条"), QStringLiteral("0/0"), strip);
    cash_ = named<QLabel>(QStringLiteral("标签_金币"), QStringLiteral("0金币"), strip);
    recharge_ = named<QPushButton>(QStringLiteral("按钮_平台充值"), QStringLiteral("平台充值"), strip);
    center_ = named<QPushButton>(QStringLiteral("按钮_个人中心"), QStringLiteral("个人中心"), strip);
    recharge_->setEnabled(false);
    center_->setEnabled(false);
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(4, 2, 4, 2);
    for (QWidget *w : std::initializer_list<QWidget *>{head_, name_, grade_, experience_, experienceText_, cash_})
        stripLayout->addWidget(w);
    stripLayout->addStretch();
    stripLayout->addWidget(recharge_);
    stripLayout->addWidget(center_);

    hourTimer_ = new QTimer(this);
    hourTimer_->setObjectName(QStringLiteral("时钟_经验"));
    // One hour in milliseconds: 60 x 60 x 1000. The timer is started by a login and stopped by
    // logout().
    hourTimer_->setInterval(hourMs);
    loginDate_ = named<QDateEdit>(QStringLiteral("日期框_登录时间"), this);
    loginDate_->setDate(QDate::currentDate());
    // Never shown; it only holds the date of the login, which treeArrived() compares with the date
    // stored in the settings.
    loginDate_->setVisible(false);

    auto *body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(tabs_, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolbar);
    layout->addLayout(body, 1);
    layout->addWidget(strip);

    connect(tree_, &QTreeWidget::itemExpanded, this, &PlatformPane::expandNode);
    connect(tree_, &QTreeWidget::currentItemChanged, this, &PlatformPane::chooseNode);
    connect(hourTimer_, &QTimer::timeout, this, &PlatformPane::hourTick);
    connect(center_, &QPushButton::clicked, this, &PlatformPane::openPersonalCenter);
    connect(recharge_, &QPushButton::clicked, this,
            [this] { Messages::info(QStringLiteral("平台充值暂未开放。"), okTitle, this); });
}

// A page fetch still running finishes on its own; nothing waits for it.
PlatformPane::~PlatformPane() = default;

void PlatformPane::loginButton()
{
    // Pressed while logged in, the button logs out and then goes straight on to connect and log in
    // again, since logout() closes the connection. After a cancelled login the connection is still
    // open, so the next press skips the connect window.
    if (!account_.number.isEmpty())
        logout();
    if (!platform_.isOpen() && !connectPlatform())
        return;
    runLogin();
}

void PlatformPane::logout()
{
    // Cleared first, so that slots reached from here on find no member and do not query the
    // connection being closed.
    account_ = {};
    hourTimer_->stop();
    platform_.close();
    tree_->clear();
    goods_->clear();
    loginAction_->setText(QStringLiteral("登录"));
    loginAction_->setToolTip(QStringLiteral("登录平台账号！"));
    center_->setEnabled(false);
    recharge_->setEnabled(false);
    showAccount();
    Messages::info(QStringLiteral("注销当前用户成功！"), okTitle, this);
}

bool PlatformPane::connectPlatform()
{
    ConnectWindow window(platformRoutes(settings_), [this](const QString &route) {
        // Run by the connect window with a route; false means the platform could not be opened
        // that way.
        if (!connector(platform_, route))
            return false;
        // Read here and copied into the worker's function, so the background thread does not touch
        // settings_.
        const QString url = ipPageUrl(settings_);
        addressPending_ = true;
        // The pane owns the watcher: if the pane goes first, the watcher goes with it and the
        // callback no longer runs. The connection is made before setFuture() so that the finished
        // signal cannot be missed.
        auto *watcher = new QFutureWatcher<QString>(this);
        connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher] {
            ip_.update(watcher->result());
            addressPending_ = false;
            watcher->deleteLater();
        });
        watcher->setFuture(QtConcurrent::run(&backgroundThreads(), [url] { return fetchPublicIp(url); }));
        return true;
    }, this);
    return dialogRunner(window) == QDialog::Accepted;
}

bool PlatformPane::runLogin()
{
    const QString url = timePageUrl(settings_);
    // The time page is requested as the window is built, so the answer is often there before the
    // clerk has finished typing. The address is passed as a function because its own fetch may
    // still be running.
    PlatformLoginWindow window(platform_, settings_, QtConcurrent::run(&backgroundThreads(), [url] { return fetchNetworkTime(url); }),
                               [this] { return ip_.text(); }, this);
    // Capturing the local window by reference is sound because this function is called only while
    // dialogRunner() below is running it.
    window.openRegistration = [this, &window] {
        RegistrationWindow registration(platform_, &window);
        dialogRunner(registration);
    };
    dialogRunner(window);
    if (!window.loggedIn())
        return false;
    account_ = window.account();
    loginTime_ = window.loginTime();
    // The program may have run past midnight since the pane was made.
    loginDate_->setDate(QDate::currentDate());
    showAccount();
    hourTimer_->start();
    if (tree_->topLevelItemCount() == 0) {
        loginAction_->setText(QStringLiteral("注销"));
        loginAction_->setToolTip(QStringLiteral("注销当前用户"));
        center_->setEnabled(true);
        recharge_->setEnabled(true);
        loadTree();
    }
    return true;
}

void PlatformPane::showAccount()
{
    QPixmap picture;
    // Data that cannot be decoded as a picture is treated like a missing one: the label is
    // cleared.
    if (!account_.head.isEmpty() && picture.loadFromData(account_.head))
        head_->setPixmap(picture.scaled(head_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        head_->clear();
    name_->setText(account_.name);
    grade_->setText(QStringLiteral(" %1级").arg(account_.grade));
    cash_->setText(QStringLiteral(" %1金币").arg(account_.cash));
    // At least 1, to keep the bar out of its busy state when nothing is needed. The value is
    // bounded to the bar's range, but the text shows the true figures: 150 of 100 fills the bar
    // and reads "150/100".
    experience_->setRange(0, qMax(account_.experienceNeeded, 1));
    experience_->setValue(qBound(0, account_.experience, experience_->maximum()));
    experienceText_->setText(QStringLiteral("%1/%2").arg(account_.experience).arg(account_.experienceNeeded));
    // With nobody logged in, the texts set above are replaced by the same ones the constructor
    // uses.
    if (account_.number.isEmpty()) {
        grade_->setText(QStringLiteral("0级"));
        cash_->setText(QStringLiteral("0金币"));
        experienceText_->setText(QStringLiteral("0/0"));
    }
}

void PlatformPane::loadTree()
{
    loading_ = true;
    tree_->clear();
    tree_->setEnabled(false);
    setCursor(Qt::WaitCursor);
    // Range 0 to 0 shows a busy bar until the worker reports how many categories there are.
    treeProgress_->setRange(0, 0);
    treeProgress_->setVisible(true);
    // The tree reads on a connection of its own thread, so the window stays
    // alive while a slow platform answers.
    const ConnectionSource source = platform_.source();
    auto *watcher = new QFutureWatcher<TreeResult>(this);
    connect(watcher, &QFutureWatcher<TreeResult>::progressRangeChanged, treeProgress_, &QProgressBar::setRange);
    connect(watcher, &QFutureWatcher<TreeResult>::progressValueChanged, treeProgress_, &QProgressBar::setValue);
    connect(watcher, &QFutureWatcher<TreeResult>::finished, this, [this, watcher] {
        watcher->deleteLater();
        // result() needs a stored result. A run that ended without one is passed on as a failed
        // read.
        treeArrived(watcher->future().resultCount() > 0 ? watcher->result() : TreeResult());
    });
    watcher->setFuture(QtConcurrent::run([source](QPromise<TreeResult> &promise) {
        DbConnection db;
        if (!db.openLike(source)) {
            promise.addResult(TreeResult());
            return;
        }
        const auto count = mainCategoryCount(db);
        // An unknown count gives 0, which leaves the bar in its busy state.
        promise.setProgressRange(0, count.value_or(0));
        TreeResult nodes = mainCategories(db);
        if (nodes) {
            // All categories have been read by now; these steps only move the bar to its end.
            for (int i = 0; i < nodes->size(); ++i)
                promise.setProgressValue(i + 1);
        }
        promise.addResult(nodes);
    }));
}

void PlatformPane::treeArrived(const std::optional<QList<CatalogueNode>> &nodes)
{
    loading_ = false;
    treeProgress_->setVisible(false);
    tree_->setEnabled(true);
    unsetCursor();
    if (!nodes) {
        Messages::warn(QStringLiteral("读取平台分类失败，请注销后重新登录！"), noTitle, this);
    } else {
        for (const CatalogueNode &node : *nodes)
            tree_->addTopLevelItem(makeNode(node));
        const QString today = dateText(loginDate_->date());
        // The stored date limits the reward to one try a day on this installation: a second login
        // on the same day finds today's date and skips it. The number is tested because the member
        // may have logged out while the tree was loading.
        if (!account_.number.isEmpty() && today != settings_.read(QStringLiteral("User1"), QStringLiteral("time"))) {
            dailyReward();
            settings_.write(QStringLiteral("User1"), QStringLiteral("time"), today);
        }
    }
    // Sent after a failed read too, so a listener learns that loading has ended, not that it
    // succeeded.
    emit treeLoaded();
}

void PlatformPane::dailyReward()
{
    // Compared with the login before this one: the login has already
    // replaced the stored time with today's.
    const auto cash = grantDailyReward(platform_, account_.number, loginTime_, account_.previousLoginTime);
    // No value leaves the displayed cash as it was.
    if (cash) {
        account_.cash = *cash;
        cash_->setText(QStringLiteral(" %1金币").arg(account_.cash));
    }
}

QTreeWidgetItem *PlatformPane::makeNode(const CatalogueNode &node)
{
    auto *item = new QTreeWidgetItem(QStringList{node.name});
    item->setData(0, keyRole, node.key);
    // The placeholder gives the node its expand arrow without reading anything. loadChildren()
    // swaps it for the real children when the node is first opened.
    if (node.hasChildren)
        item->addChild(new QTreeWidgetItem(QStringList{placeholderText()}));
    return item;
}

bool PlatformPane::loadChildren(QTreeWidgetItem *item)
{
    // Nothing to load: a leaf, or children that are already real. The key is tested as well as the
    // text, so a real category that happens to be named like the placeholder is not taken for it.
    if (item->childCount() == 0 || item->child(0)->text(0) != placeholderText()
        || !item->child(0)->data(0, keyRole).isNull())
        return true;
    setCursor(Qt::WaitCursor);
    const auto nodes = subCategories(platform_, item->data(0, keyRole).toString());
    unsetCursor();
    // The placeholder is still in place, so opening the node again repeats the read.
    if (!nodes) {
        Messages::warn(QStringLiteral("读取平台分类失败，请注销后重新登录！"), noTitle, this);
        return false;
    }
    // takeChildren() hands over ownership, so the placeholder has to be deleted here.
    qDeleteAll(item->takeChildren());
    treeProgress_->setRange(0, int(nodes->size()));
    for (int i = 0; i < nodes->size(); ++i) {
        item->addChild(makeNode(nodes->at(i)));
        treeProgress_->setValue(i + 1);
    }
    return true;
}

void PlatformPane::expandNode(QTreeWidgetItem *item)
{
    // The signal comes after the node has opened, so refusing means closing it again. The blocker
    // keeps that closing from sending the tree's own signals.
    if (account_.number.isEmpty()) {
        const QSignalBlocker quiet(tree_);
        item->setExpanded(false);
        Messages::warn(loginFirstText(), noTitle, this);
        return;
    }
    if (!loadChildren(item)) {
        const QSignalBlocker quiet(tree_);
        item->setExpanded(false);
    }
}

void PlatformPane::chooseNode(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    if (previous) {
        QFont f = previous->font(0);
        f.setBold(false);
        previous->setFont(0, f);
    }
    goods_->clear();
    // No current item, or a placeholder without a key: the goods list stays empty and nothing is
    // set in bold.
    if (!current || current->data(0, keyRole).isNull())
        return;
    QFont f = current->font(0);
    f.setBold(true);
    current->setFont(0, f);
    if (account_.number.isEmpty())
        return;
    setCursor(Qt::WaitCursor);
    const auto goods = goodsOfCategory(platform_, current->data(0, keyRole).toString());
    unsetCursor();
    // Index 1 is the "供货" tab, the second one added in the constructor.
    tabs_->setCurrentIndex(1);
    if (!goods) {
        Messages::warn(QStringLiteral("读取平台商品失败，请注销后重新登录！"), noTitle, this);
        return;
    }
    for (const CatalogueNode &g : *goods) {
        auto *row = new QListWidgetItem(g.name, goods_);
        row->setData(keyRole, g.key);
    }
    // This row carries no key, which sets it apart from real goods.
    if (goods->isEmpty())
        goods_->addItem(new QListWidgetItem(QStringLiteral("该分类暂无供货商品")));
}

void PlatformPane::expandAll()
{
    if (account_.number.isEmpty()) {
        Messages::warn(loginFirstText(), noTitle, this);
        return;
    }
    tree_->setEnabled(false);
    std::function<void(QTreeWidgetItem *, int)> open = [&](QTreeWidgetItem *item, int level) {
        if (level > deepestLevel)
            return;
        // Sends itemExpanded, and expandNode() reads the children before this call returns. The
        // child count must therefore be taken afterwards, or only the placeholder would be
        // visited.
        item->setExpanded(true);
        for (int i = 0; i < item->childCount(); ++i)
            open(item->child(i), level + 1);
    };
    // Top-level nodes are level 0, so levels 0 to 12 are opened and the recursion turns back at
    // 13.
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
        open(tree_->topLevelItem(i), 0);
    tree_->setEnabled(true);
}

void PlatformPane::collapseAll() { tree_->collapseAll(); }

void PlatformPane::openStore()
{
    if (account_.number.isEmpty()) {
        Messages::warn(loginFirstText(), noTitle, this);
        return;
    }
    auto *store = new SupplyStoreWindow(this);
    store->show();
}

void PlatformPane::openPersonalCenter()
{
    if (account_.number.isEmpty()) {
        Messages::warn(loginFirstText(), noTitle, this);
        return;
    }
    PersonalCenterWindow window(platform_, account_.number, account_.head, this);
    // The window reports a new picture while it is still running. Storing it in account_ keeps the
    // strip right and gives the next personal center window the new picture.
    connect(&window, &PersonalCenterWindow::headChanged, this, [this](const QByteArray &picture) {
        account_.head = picture;
        showAccount();
    });
    dialogRunner(window);
}

void PlatformPane::hourTick()
{
    if (account_.number.isEmpty())
        return;
    const QString url = timePageUrl(settings_);
    // Remembers whose hour this is. The time page may answer after a logout or a change of member,
    // and the comparison below then drops the experience instead of crediting someone else.
    const QString number = account_.number;
    auto *watcher = new QFutureWatcher<QString>(this);
    connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher, number] {
        watcher->deleteLater();
        // The strip is not refreshed: level and experience show at the next login.
        if (account_.number == number && platform_.isOpen())
            addHourlyExperience(platform_, number, watcher->result());
        // Sent when the fetch has been dealt with, even if no experience was added; a tick with
        // nobody logged in sends nothing.
        emit hourDone();
    });
    watcher->setFuture(QtConcurrent::run(&backgroundThreads(), [url] { return fetchNetworkTime(url); }));
}

} // namespace shopdesk
