#include "app/mainwindow.h"

#include "app/aboutwindow.h"
#include "common/backgroundthreads.h"
#include "common/clock.h"
#include "common/pinyin.h"
#include "common/picturefile.h"
#include "common/regularfile.h"
#include "db/dialect.h"
#include "startup/autobackup.h"
#include "startup/autobackuprunner.h"
#include "startup/backup.h"
#include "app/navigation.h"
#include "online/ui/platformpane.h"
#include "app/pageregistry.h"
#include "finance/ui/businessfiguresdetailpage.h"
#include "finance/ui/businessfigurespage.h"
#include "common/ui/shellpage.h"
#include "startup/startup.h"
#include "common/messages.h"
#include "users/ui/loginwindow.h"
#include "users/ui/pageactions.h"
#include "search/ui/searchindexbuilder.h"
#include "search/ui/universalsearchbox.h"
#include "common/ui/dialogplacement.h"
#include "common/ui/elidedlabel.h"
#include "common/ui/readfailure.h"
#include "service/devicehistory.h"
#include "service/ui/devicehistorywindow.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QProgressBar>
#include <QThreadPool>
#include <QPushButton>
#include <QVBoxLayout>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace shopdesk {

namespace {

// The pages are switched by the program only: the tabs show where the user
// is but take no clicks, wheel turns or keys.
class LockedTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    // Leaving out the base call is what stops the switch. The ignored event travels on to the
    // parent, which is why ShellTabWidget has to filter keys as well.
    void mousePressEvent(QMouseEvent *e) override { e->ignore(); }
    void mouseReleaseEvent(QMouseEvent *e) override { e->ignore(); }
    void mouseDoubleClickEvent(QMouseEvent *e) override { e->ignore(); }
#if QT_CONFIG(wheelevent)
    void wheelEvent(QWheelEvent *e) override { e->ignore(); }
#endif
    void keyPressEvent(QKeyEvent *e) override { e->ignore(); }
};

class ShellTabWidget : public QTabWidget {
public:
    explicit ShellTabWidget(QWidget *parent) : QTabWidget(parent)
    {
        // setTabBar() is protected in QTabWidget, so it takes a subclass to call it, and it has to
        // run before the first tab is added.
        setTabBar(new LockedTabBar(this));
        tabBar()->setFocusPolicy(Qt::NoFocus);
    }

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        // Ctrl+Tab and Ctrl+PgUp/PgDn would switch pages.
        if (e->modifiers() & Qt::ControlModifier) {
            e->ignore();
            return;
        }
        QTabWidget::keyPressEvent(e);
    }
};

QPixmap logoPicture(const QFont &base)
{
    const QSize size(186, 46);
    QPixmap pixmap(size);
    // A new pixmap has undefined content; the corners outside the rounded frame would show it.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, QColor(0x1f, 0x5f, 0xa8));
    g.setColorAt(1, QColor(0x3f, 0x9a, 0xd8));
    QPainterPath frame;
    frame.addRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 6, 6);
    p.fillPath(frame, g);
    QFont title = base;
    title.setBold(true);
    title.setPointSizeF(base.pointSizeF() * 1.25);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 3, size.width(), 22), Qt::AlignCenter, QStringLiteral("澄枫电子电器管理系统"));
    QFont small = base;
    small.setPointSizeF(base.pointSizeF() * 0.85);
    p.setFont(small);
    p.drawText(QRect(0, 24, size.width(), 18), Qt::AlignCenter, QStringLiteral("ShopDesk V17.0"));
    return pixmap;
}

} // namespace

MainWindow::MainWindow(const QString &runDirectory, QWidget *parent)
    : QMainWindow(parent), session_(std::make_unique<Session>(runDirectory))
{
    setWindowTitle(QStringLiteral(" 澄枫电脑进销管理系统17.0（陆续开发版）"));
    dialogRunner = [](QDialog &dialog) { return dialog.exec(); };
    new DialogPlacement(this);
    endHook = [](int code) { QCoreApplication::exit(code); };

    buildToolbar();
    buildMenu();
    buildPages();

    auto *central = new QWidget(this);
    auto *row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(menu_);
    row->addWidget(tabs_, 1);
    platformPane_ = new QWidget(central);
    platformPane_->setObjectName(QStringLiteral("外形框_供货平台"));
    auto *platformLayout = new QVBoxLayout(platformPane_);
    platformLayout->setContentsMargins(0, 0, 0, 0);
    platformLayout->addWidget(new PlatformPane(session_->settings, platformPane_));
    // The pane scrolls in the window's room rather than widening the window.
    platformRoom_ = new QScrollArea(central);
    platformRoom_->setObjectName(QStringLiteral("滚动框_供货平台"));
    platformRoom_->setFrameShape(QFrame::NoFrame);
    platformRoom_->setWidgetResizable(true);
    platformRoom_->setWidget(platformPane_);
    platformRoom_->setVisible(false);
    platformPane_->setVisible(false);
    row->addWidget(platformRoom_, 1);
    setCentralWidget(central);

    buildStatusBar();
    fillPages();
    connect(&autoBackupTimer_, &QTimer::timeout, this, &MainWindow::takeAutoBackupNow);
    autoBackup_ = new AutoBackupRunner(this);
    connect(autoBackup_, &AutoBackupRunner::finished, this, &MainWindow::showAutoBackupResult);
    // The start page's content (today's reminders) loads whenever the start
    // page comes to the front: at login and from "起始界面".
    connect(this, &MainWindow::startPageShown, this, [this] {
        if (auto *start = dynamic_cast<ShellPage *>(pageContent(0)))
            start->activatePage();
    });

    logo_ = new QLabel(this);
    logo_->setObjectName(QStringLiteral("图片框_logo"));
    logo_->setPixmap(logoPicture(font()));
    logo_->adjustSize();
    if (auto *room = toolbar_->findChild<QWidget *>(QStringLiteral("工具条1_标志")))
        room->setFixedWidth(logo_->width() + 20);
    logo_->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeLogo();

    resize(932, 676);
    // Building the pinyin transliterator parses ICU's rule tables: done on a
    // worker meanwhile, the first goods or customer saved does not wait for it.
    backgroundThreads().start([] { pinyinInitials(QStringLiteral("澄")); });
}

MainWindow::~MainWindow()
{
    session_->db.setReachabilityHandler({});
    session_->db.setServerChangedHandler({});
    // Pages may hold queries on the connection: they go before it does.
    const auto children = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
}

void MainWindow::buildToolbar()
{
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("工具条1"));
    toolbar_->setWindowTitle(QStringLiteral("工具条1"));
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    // Otherwise a right click would reach the main window's menu, in which toolbars can be hidden.
    toolbar_->setContextMenuPolicy(Qt::PreventContextMenu);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar_->setIconSize(QSize(24, 24));
    for (const NavEntry &e : navigationEntries()) {
        if (e.group != NavEntry::Toolbar)
            continue;
        if (e.isSeparator()) {
            toolbar_->addSeparator();
            continue;
        }
        QAction *action = toolbar_->addAction(navigationIcon(e, 24), e.caption);
        action->setObjectName(e.caption);
        action->setToolTip(e.tooltip);
        // The lambda keeps a copy of the index, and triggerToolbar() finds the entry again at the
        // click.
        const int index = e.index;
        connect(action, &QAction::triggered, this, [this, index] { triggerToolbar(index); });
    }
    // The search box sits at the toolbar's right end.
    auto *spacer = new QWidget(toolbar_);
    // Takes up the spare width and so pushes the search box to the right.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar_->addWidget(spacer);
    // A callback instead of a value, because the connection is closed and opened again at each
    // logout.
    searchBox_ = new UniversalSearchBox([this] { return session_->db.source(); }, this, toolbar_);
    toolbar_->addWidget(searchBox_);
    // Room for the logo, which is laid over the toolbar's right end.
    auto *logoRoom = new QWidget(toolbar_);
    logoRoom->setObjectName(QStringLiteral("工具条1_标志"));
    toolbar_->addWidget(logoRoom);
    connect(searchBox_, &UniversalSearchBox::openRequested, this, &MainWindow::openFound);
    connect(searchBox_, &UniversalSearchBox::deviceHistoryRequested, this, &MainWindow::showDeviceHistory);
    auto *find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, searchBox_, &UniversalSearchBox::focusBox);
    addToolBar(Qt::TopToolBarArea, toolbar_);
}

namespace {
// The page (tab of 选择夹1) each kind of found record opens in.
int pageOfKind(FoundKind kind)
{
    switch (kind) {
    case FoundKind::Goods: return 1;
    case FoundKind::SalesOrder: return 2;
    case FoundKind::Customer: return 4;
    case FoundKind::ServiceOrder: return 5;
    case FoundKind::DebtAccount: return 7;
    }
    return 0;
}
} // namespace

// Runs under the permission of the service order page, since the history has no page of its own.
// The database is read inside the gated action, thus not before the gate has let it run. An empty
// result means that the read failed; it is reported and no window opens.
void MainWindow::showDeviceHistory(const QString &serial)
{
    const PageEntry *service = findPageEntry(pageOfKind(FoundKind::ServiceOrder));
    runGated(*session_, service ? service->permission : QString(), [this, serial] {
        const std::optional<DeviceHistory> history = readDeviceHistory(session_->db, serial, {});
        if (!reportUnlessFilled(history.has_value(), this))
            return;
        DeviceHistoryWindow window(serial, *history, this);
        runDialog(window);
    }, this);
}

// Checks that the page exists before asking the gate, so an unknown page does nothing. Unlike
// showPage() it does not call activatePage(): showRecord() tells the page what to show. The record
// is captured by value, so the action does not depend on the search box keeping it.
void MainWindow::openFound(FoundKind kind, const FoundRecord &record)
{
    const int tab = pageOfKind(kind);
    const PageEntry *entry = findPageEntry(tab);
    if (!entry || !page(tab))
        return;
    runGated(*session_, entry->permission, [this, tab, record] {
        tabs_->setCurrentIndex(tab);
        if (auto *shown = dynamic_cast<ShellPage *>(pageContent(tab)))
            shown->showRecord(record.id, record.key);
        emit pageActivated(tab);
    }, this);
}

void MainWindow::buildMenu()
{
    menu_ = new QToolBox(this);
    menu_->setObjectName(QStringLiteral("卷帘式菜单1"));
    menu_->setFixedWidth(132);
    const QStringList groups = menuGroupCaptions();
    for (int g = 0; g < groups.size(); ++g) {
        auto *groupPage = new QWidget(menu_);
        auto *column = new QVBoxLayout(groupPage);
        column->setContentsMargins(4, 4, 4, 4);
        column->setSpacing(2);
        // The position of a caption is the group number its entries carry. Each group walks the
        // whole list, so its buttons appear in the order of the entries.
        for (const NavEntry &e : navigationEntries()) {
            if (e.group != g)
                continue;
            auto *button = new QToolButton(groupPage);
            button->setObjectName(e.caption);
            button->setText(e.caption);
            button->setToolTip(e.tooltip);
            button->setIcon(navigationIcon(e, 22));
            button->setIconSize(QSize(22, 22));
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setAutoRaise(true);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            const int item = e.index;
            connect(button, &QToolButton::clicked, this, [this, g, item] { triggerMenu(g, item); });
            column->addWidget(button);
        }
        column->addStretch();
        menu_->addItem(groupPage, groups.at(g));
    }
}

void MainWindow::buildPages()
{
    tabs_ = new ShellTabWidget(this);
    tabs_->setObjectName(QStringLiteral("选择夹1"));
    tabs_->setUsesScrollButtons(false);
    tabs_->setElideMode(Qt::ElideNone);
    // Tabs are numbered by their place in the registry, while fillPages() and the page lookups use
    // entry.tab as the index. Both agree only if the registry lists the pages in tab order,
    // starting at 0.
    for (const PageEntry &entry : pageRegistry()) {
        auto *pageWidget = new QWidget(tabs_);
        auto *layout = new QVBoxLayout(pageWidget);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        pages_.append(pageWidget);
        tabs_->addTab(pageWidget, entry.tabCaption);
    }
    // Page 0 differs from the others: its holder is this picture, and the page's content is laid
    // out on top of it. pageContent() and setPageContent() therefore treat index 0 apart.
    navigationPicture_ = new QLabel(pages_.at(0));
    navigationPicture_->setObjectName(QStringLiteral("图片框_导航"));
    navigationPicture_->setScaledContents(true);
    // An explicit minimum overrides the label's size hint, so a large picture is scaled down
    // instead of forcing the window to grow.
    navigationPicture_->setMinimumSize(1, 1);
    navigationPicture_->setAutoFillBackground(true);
    QLinearGradient background(0, 0, 0, 1);
    // The coordinates run from 0 to 1 over the painted widget, so the gradient stretches with the
    // label at every size.
    background.setCoordinateMode(QGradient::ObjectMode);
    background.setColorAt(0, QColor(0xf4, 0xf8, 0xfc));
    background.setColorAt(1, QColor(0xd9, 0xe6, 0xf2));
    QPalette pal = navigationPicture_->palette();
    pal.setBrush(QPalette::Window, background);
    navigationPicture_->setPalette(pal);
    auto *onPicture = new QVBoxLayout(navigationPicture_);
    onPicture->setContentsMargins(8, 8, 8, 8);
    pages_.at(0)->layout()->addWidget(navigationPicture_);
}

void MainWindow::buildStatusBar()
{
    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("状态条1"));
    bar->setSizeGripEnabled(false);
    const QStringList texts{QStringLiteral(" 操作员"),   QString(),
                            QStringLiteral(" 当前权限"), QString(),
                            QStringLiteral(" 系统名称"), QStringLiteral("澄枫电子电器管理系统V17.0"),
                            QStringLiteral(" 开发公司"), vendorContactText()};
    for (int i = 0; i < texts.size(); ++i) {
        // The last part, like the notices, gives way to the window's width
        // (ending in "…"); the operator and role stay whole.
        const bool last = i == texts.size() - 1;
        auto *part = last ? new ElidedLabel(texts.at(i), bar) : new QLabel(texts.at(i), bar);
        part->setObjectName(QStringLiteral("状态条1_%1").arg(i));
        part->setFrameShape(QFrame::StyledPanel);
        part->setFrameShadow(QFrame::Sunken);
        if (i == 1 || i == 3)
            part->setMinimumWidth(64);
        // The last part takes what is left of the window's width.
        bar->addPermanentWidget(part, last ? 1 : 0);
        statusParts_.append(part);
    }
    serverNotice_ = new ElidedLabel(QStringLiteral(" 无法连接数据库服务器，下次操作时将自动重新连接 "), bar);
    serverNotice_->setObjectName(QStringLiteral("状态条1_连接"));
    serverNotice_->setStyleSheet(QStringLiteral("color: #b00000;"));
    serverNotice_->hide();
    bar->addWidget(serverNotice_);
    serverChanged_ = new ElidedLabel(QString(), bar);
    serverChanged_->setObjectName(QStringLiteral("状态条1_切换"));
    serverChanged_->hide();
    bar->addWidget(serverChanged_);
    backupNotice_ = new ElidedLabel(QString(), bar);
    backupNotice_->setObjectName(QStringLiteral("状态条1_备份"));
    backupNotice_->setStyleSheet(QStringLiteral("color: #b00000;"));
    backupNotice_->hide();
    bar->addWidget(backupNotice_);
    // A database from an older version gets its search index in the
    // background; the status bar says how far it is.
    indexNotice_ = new ElidedLabel(QString(), bar);
    indexNotice_->setObjectName(QStringLiteral("状态条1_索引"));
    indexNotice_->hide();
    bar->addWidget(indexNotice_);
    searchIndex_ = new SearchIndexBuilder(this);
    connect(searchIndex_, &SearchIndexBuilder::progressed, this, [this](int done, int total) {
        indexNotice_->setText(QStringLiteral(" 正在建立搜索索引（%1/%2），搜索暂时较慢 ").arg(done).arg(total));
        indexNotice_->show();
    });
    connect(searchIndex_, &SearchIndexBuilder::finished, this, [this](const QString &error) {
        indexNotice_->setText(QStringLiteral(" 搜索索引未能建立，搜索较慢：%1 ").arg(error));
        indexNotice_->setVisible(!error.isEmpty());
    });
    setStatusBar(bar);
}

QString MainWindow::statusText(int part) const
{
    return part >= 0 && part < statusParts_.size() ? statusParts_.at(part)->text() : QString();
}

int MainWindow::runDialog(QDialog &dialog) { return dialogRunner ? dialogRunner(dialog) : dialog.exec(); }

bool MainWindow::startUp()
{
    Session &s = *session_;
    ensureSettingsFile(s);
    setWindowTitle(s.settings.read(QStringLiteral("系统配置"), QStringLiteral("标题")));
    resize(932, 676);

    StartupFailure failure;
    if (!openShopDatabase(s, &failure)) {
        Messages::show(failure.text, failure.title, failure.icon, this);
        endProgram(1, EndWork::None);
        return false;
    }
    s.db.setReachabilityHandler([this](bool reachable) {
        serverNotice_->setVisible(!reachable);
        if (!reachable)
            serverChanged_->hide();
    });
    // A standby took over: said until the next outage, so that whoever looks
    // at a till knows why its last save may have failed.
    s.db.setServerChangedHandler([this](const QString &server) {
        serverChanged_->setText(QStringLiteral(" 数据库服务器已切换到 %1（%2） ")
                                    .arg(server, Clock::now().toString(QStringLiteral("HH:mm"))));
        serverChanged_->show();
    });

    if (!isVisible())
        show();
    LoginWindow login(s, this);
    if (runDialog(login) != QDialog::Accepted) {
        // Nobody logged in, nothing was written: no snapshot to wait for.
        endProgram(0, EndWork::None);
        return false;
    }

    statusParts_.at(1)->setText(s.userName);
    statusParts_.at(3)->setText(s.role);
    startAutoBackups();
    searchIndex_->startIfNeeded(s.db);
    skin_.resetState();
    showLogoPicture();
    emit startPageShown();
    // The start-page browser of the original is not part of this program.
    return true;
}

void MainWindow::startAutoBackups()
{
    const AutoBackupRules rules = autoBackupRules(session_->settings);
    startSnapshot(true);
    if (rules.hours > 0)
        autoBackupTimer_.start(std::chrono::hours(rules.hours));
    else
        autoBackupTimer_.stop();
}

void MainWindow::takeAutoBackupNow() { startSnapshot(false); }

void MainWindow::startSnapshot(bool unlessUnchanged)
{
    // Only the standalone file is copied here; a server keeps its own backups.
    if (session_->db.dialect().engine() != Engine::Sqlite || !session_->db.isOpen())
        return;
    // A save shows progress with the event loop running: the copy waits for
    // the next tick rather than catching the save half done.
    if (session_->db.inTransaction()) {
        QTimer::singleShot(std::chrono::minutes(1), this, [this, unlessUnchanged] { startSnapshot(unlessUnchanged); });
        return;
    }
    autoBackup_->start(session_->db.source(), session_->runDirectory() + QStringLiteral("/databak"), Clock::now(),
                       autoBackupRules(session_->settings), unlessUnchanged);
}

void MainWindow::waitForAutoBackup() { autoBackup_->wait(); }

void MainWindow::showAutoBackupResult(const AutoBackupResult &result)
{
    if (!result.ok)
        qWarning("automatic backup failed: %s", qUtf8Printable(result.reason));
    else if (result.skipped)
        qInfo("automatic backup skipped, nothing changed since %s", qUtf8Printable(result.file));
    else
        qInfo("automatic backup: %s", qUtf8Printable(result.file));
    lastAutoBackupFailure_ = result.ok ? QString() : result.reason;
    QStringList notices;
    if (!result.ok)
        notices << QStringLiteral("自动备份失败：%1").arg(result.reason);
    // Such a snapshot is kept until its day comes: the clerk should put the date right.
    if (result.datedAfterToday.isValid())
        notices << QStringLiteral("电脑的日期可能不对：已有 %1 的自动备份，晚于今天（%2），请核对电脑的日期和时间")
                       .arg(result.datedAfterToday.toString(QStringLiteral("yyyy-MM-dd")),
                            Clock::today().toString(QStringLiteral("yyyy-MM-dd")));
    backupNotice_->setText(u' ' + notices.join(QStringLiteral("；")) + u' ');
    backupNotice_->setVisible(!notices.isEmpty());
}

void MainWindow::showLogoPicture()
{
    const QString file = session_->settings.read(QStringLiteral("系统配置"), QStringLiteral("logo"));
    // A file that cannot be read (or is no regular file) leaves the picture empty.
    QFile picture;
    QPixmap pixmap;
    if (!file.isEmpty() && openRegularFile(picture, file) && picture.size() <= pictureFileLimit)
        pixmap.loadFromData(picture.readAll());
    navigationPicture_->setPixmap(pixmap);
}

void MainWindow::logout()
{
    // 注销 here means logging out; the second line says so, since a clerk
    // may read it as deleting the account.
    if (!Messages::ask(logoutQuestion(), QStringLiteral("请选择"), MsgIcon::Question, this))
        return;
    // Must come before the connection is closed: it also replaces the pages, and those may hold
    // queries on it.
    closeUserWindows();
    session_->db.close();
    // The result can be ignored, because a failed start or login has already gone through
    // endProgram().
    startUp();
}

void MainWindow::fillPages()
{
    for (const PageEntry &entry : pageRegistry()) {
        // A registry entry without a factory keeps its empty holder.
        if (entry.factory)
            setPageContent(entry.tab, entry.factory(*session_));
    }
    // "明细表" of the business-data page opens the detail page on its day.
    if (auto *figures = qobject_cast<BusinessFiguresPage *>(pageContent(8))) {
        // Connected anew at each fill, as both pages are new objects; the old connection goes with
        // the old page. The day is set before the page is shown, so that activatePage() already
        // finds it.
        connect(figures, &BusinessFiguresPage::detailRequested, this, [this](const QDate &day) {
            if (auto *detail = qobject_cast<BusinessFiguresDetailPage *>(pageContent(10)))
                detail->setDay(day);
            showPage(10);
        });
    }
}

void MainWindow::closeUserWindows()
{
    // Windows the previous user opened without a modal wait (计划任务,
    // 综合分类管理, entry windows) would otherwise work on with their rights;
    // opening one again passes the next user's gate.
    const QList<QWidget *> windows = findChildren<QWidget *>();
    for (QWidget *w : windows) {
        if (!w->isWindow() || !w->isVisible() || qobject_cast<QMenu *>(w))
            continue;
        // An order form's question before losing typed work is the clerk's
        // own close; a logout ends the window whatever it holds.
        if (auto *dialog = qobject_cast<QDialog *>(w))
            dialog->done(QDialog::Rejected);
        else
            w->close();
    }
    // The view stays as it was; the previous user's platform login does not.
    if (auto *old = platformPane_->findChild<PlatformPane *>(QString(), Qt::FindDirectChildrenOnly)) {
        platformPane_->layout()->removeWidget(old);
        delete old;
        platformPane_->layout()->addWidget(new PlatformPane(session_->settings, platformPane_));
    }
    // Fresh pages: what the previous user listed (customers, debts, orders)
    // is not left behind the tabs for the next one.
    fillPages();
    showPage(0);
}

QWidget *MainWindow::page(int index) const { return index >= 0 && index < pages_.size() ? pages_.at(index) : nullptr; }

// Returns the first widget in the holder's layout, or null for an empty page or an index out of
// range. Callers cast the result and must be ready for null.
QWidget *MainWindow::pageContent(int index) const
{
    QWidget *holder = index == 0 ? navigationPicture_ : page(index);
    if (!holder || !holder->layout())
        return nullptr;
    for (int i = 0; i < holder->layout()->count(); ++i) {
        if (QWidget *w = holder->layout()->itemAt(i)->widget(); w && w != navigationPicture_)
            return w;
    }
    return nullptr;
}

// Takes ownership of content by making it a child of the holder. The old content leaves the layout
// at once, so pageContent() no longer finds it, but is deleted later, when a slot of it that may
// still be running has returned. Setting the same widget again does not delete it.
void MainWindow::setPageContent(int index, QWidget *content)
{
    QWidget *holder = index == 0 ? navigationPicture_ : page(index);
    if (!holder || !content)
        return;
    if (QWidget *old = pageContent(index); old && old != content) {
        holder->layout()->removeWidget(old);
        old->deleteLater();
    }
    content->setParent(holder);
    holder->layout()->addWidget(content);
    content->show();
}

// Checks no permission itself; runEntry() asks the gate before an entry's action runs. The start
// page is loaded through startPageShown, the others directly, and pageActivated follows in both
// cases.
void MainWindow::showPage(int index)
{
    if (!page(index))
        return;
    tabs_->setCurrentIndex(index);
    if (index == 0)
        emit startPageShown();
    else if (auto *loadable = dynamic_cast<ShellPage *>(pageContent(index)))
        loadable->activatePage();
    emit pageActivated(index);
}

int MainWindow::currentPage() const { return tabs_->currentIndex(); }

void MainWindow::runEntry(const NavEntry &entry)
{
    if (entry.isSeparator() || !entry.action)
        return;
    // The action captures entry by reference, so the entry has to live until runGated() is done
    // with it.
    runGated(*session_, entry.permission, [this, &entry] { entry.action(*this); }, this);
}

void MainWindow::triggerMenu(int group, int item)
{
    // Toolbar entries are reached through triggerToolbar() alone. An unknown group or item finds
    // no entry and does nothing.
    if (group == NavEntry::Toolbar)
        return;
    if (const NavEntry *e = findNavEntry(group, item))
        runEntry(*e);
}

void MainWindow::triggerToolbar(int index)
{
    if (const NavEntry *e = findNavEntry(NavEntry::Toolbar, index))
        runEntry(*e);
}

void MainWindow::openExitWindow()
{
    // Opens at once, a snapshot still running: leaving without a backup does
    // not wait for it; a restore from here does (it replaces the file the
    // snapshot reads).
    ExitWindow window(*session_, exitChoice_, this);
    window.beforeRestore = [this] { waitForAutoBackup(); };
    window.showAutoBackupFailure(lastAutoBackupFailure_);
    runDialog(window);
    // Backup-and-exit and restore end here without the compaction of a
    // normal close; leave-without-backup ends at once.
    if (window.outcome() == ExitOutcome::EndNow)
        endProgram(0, EndWork::None);
    else if (window.outcome() != ExitOutcome::Stay)
        endProgram(0, EndWork::Snapshot);
}

void MainWindow::cycleSkin() { skin_.press(); }

void MainWindow::togglePlatformView()
{
    platformView_ = !platformView_;
    // What goes away is hidden before the rest is shown: for a moment both
    // would need their room and widen the window.
    const QList<QWidget *> pages{menu_, tabs_};
    const QList<QWidget *> platform{platformRoom_, platformPane_};
    for (QWidget *w : platformView_ ? pages : platform)
        w->hide();
    for (QWidget *w : platformView_ ? platform : pages)
        w->show();
}

void MainWindow::endProgram(int code, EndWork work)
{
    if (ended_)
        return;
    ended_ = true;
    exitCode_ = code;
    autoBackupTimer_.stop();
    if (work == EndWork::None) {
        // A snapshot still running is let go; main() then does not wait for it.
        snapshotAbandoned_ = autoBackup_->abandon();
    } else if (session_->db.isOpen() && waitForSnapshotLive()) {
        // One started at login or by the timer ends first. Then the
        // compaction (only where there is free space to give back), so that
        // the exit's snapshot marks the file as it stays and the next login
        // finds nothing changed; that snapshot is skipped when nothing changed.
        waitForAutoBackup();
        if (work == EndWork::SnapshotAndCompact && session_->db.dialect().engine() == Engine::Sqlite
            && session_->db.scalar(QStringLiteral("pragma freelist_count")).toInt() > 0) {
            // Compaction of a large file takes seconds; show that work goes on.
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            compactDatabase(session_->db);
            QGuiApplication::restoreOverrideCursor();
        }
        startSnapshot(true);
        if (waitForSnapshotLive())
            waitForAutoBackup();
    }
    session_->db.close();
    if (endHook)
        endHook(code);
}

bool MainWindow::waitForSnapshotLive()
{
    QEventLoop loop;
    connect(autoBackup_, &AutoBackupRunner::finished, &loop, &QEventLoop::quit);
    if (!autoBackup_->running())
        return true;
    // The window stays live; what lasts longer than a blink says so, and the
    // clerk may still leave without it.
    QDialog progress(this);
    progress.setObjectName(QStringLiteral("窗口_退出备份"));
    progress.setWindowTitle(QStringLiteral("系统退出温馨提示"));
    progress.setModal(true);
    auto *layout = new QVBoxLayout(&progress);
    layout->addWidget(new QLabel(QStringLiteral("正在备份数据，请稍候……"), &progress));
    auto *bar = new QProgressBar(&progress);
    bar->setObjectName(QStringLiteral("进度条_备份"));
    bar->setRange(0, 0);
    layout->addWidget(bar);
    auto *leave = new QPushButton(QStringLiteral("不备份退出"), &progress);
    leave->setObjectName(QStringLiteral("按钮_不备份推出"));
    leave->setAutoDefault(false);
    layout->addWidget(leave);
    bool left = false;
    connect(leave, &QPushButton::clicked, &loop, [&] {
        left = true;
        loop.quit();
    });
    QTimer::singleShot(200, &progress, [&progress] { progress.show(); });
    loop.exec();
    if (!left)
        return true;
    snapshotAbandoned_ = autoBackup_->abandon();
    return false;
}

void MainWindow::endOnSignal(std::chrono::milliseconds budget)
{
    if (ended_)
        return;
    if (!signalDeadline_)
        signalDeadline_ = QDeadlineTimer(budget);
    // A save runs its progress with the event loop turning: let it commit.
    if (session_->db.inTransaction() && !signalDeadline_->hasExpired()) {
        QTimer::singleShot(20, this, [this, budget] { endOnSignal(budget); });
        return;
    }
    ended_ = true;
    exitCode_ = 0;
    autoBackupTimer_.stop();
    if (session_->db.isOpen() && !session_->db.inTransaction()) {
        startSnapshot(true);
        while (autoBackup_->running() && !signalDeadline_->hasExpired())
            QThread::msleep(10);
        if (autoBackup_->running()) {
            snapshotAbandoned_ = true;
            qWarning("the snapshot at exit did not end in time: the next start takes it");
        } else {
            waitForAutoBackup();
        }
    }
    // What a save still held is rolled back: nothing half-written.
    session_->db.close();
    if (endHook)
        endHook(0);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (ended_) {
        event->accept();
        return;
    }
    openExitWindow();
    if (ended_) {
        event->accept();
        return;
    }
    if (exitChoice_ == 1) {
        event->ignore();
        return;
    }
    endProgram(0, EndWork::SnapshotAndCompact);
    event->accept();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    placeLogo();
}

// The logo belongs to no layout, so it is placed by hand at each resize: in a window 932 wide, at
// 932 - 186 - 20 = 726. Raising it keeps it above the toolbar.
void MainWindow::placeLogo()
{
    // A resize event may come before the constructor has made the logo.
    if (!logo_)
        return;
    logo_->move(width() - logo_->width() - 20, 3);
    logo_->raise();
}

} // namespace shopdesk
