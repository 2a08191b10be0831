/*
 * Copies the shop's whole database between the standalone file and the server, in the direction
 * given by the engine the session runs on. start() collects the settings or the file name on the
 * GUI thread and hands them to a worker, which returns a MigrationOutcome. The watcher's finished
 * signal brings that to showOutcome(), which restores the buttons and fills the comparison list.
 * relay_ links the two threads during the copy: step counts come out of it and the cancel flag
 * goes in. reject() refuses to close the window while a copy runs.
 */
#include "startup/ui/migrationwindow.h"

#include "common/backgroundthreads.h"
#include "common/messages.h"
#include "db/serverconnection.h"
#include "startup/ui/copyfollow.h"
#include "users/session.h"

#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace shopdesk {

using namespace Qt::StringLiterals;

namespace {

const QString migrationTitle = u"迁移数据"_s;

// Where the server settings point, without the password.
QString serverText(const ServerSettings &s)
{
    // The port carries its own colon into %3, so host db1 with port 1433 gives db1:1433 and an
    // empty port gives just db1.
    return u"%1 服务器 %2%3，数据库 %4，用户 %5"_s.arg(s.driver == u"postgresql"_s ? u"PostgreSQL"_s : u"SQL Server"_s,
                                                      s.host, s.port.isEmpty() ? QString() : u":"_s + s.port,
                                                      s.database, s.user);
}

} // namespace

MigrationWindow::MigrationWindow(Session &session, QWidget *parent) : QDialog(parent), session_(session)
{
    setObjectName(u"迁移数据"_s);
    setWindowTitle(migrationTitle);
    toServer_ = session_.db.dialect().engine() == Engine::Sqlite;
    auto *layout = new QVBoxLayout(this);
    auto *explain = new QLabel(this);
    explain->setObjectName(u"标签_迁移说明"_s);
    explain->setWordWrap(true);
    explain->setText(toServer_ ? u"把本机的单机数据文件复制到服务器数据库（服务器上须为空库）。复制取同一时刻的数据，"
                                 "在一次事务中写入，逐表核对行数和内容后才提交；不成功时服务器保持原样。"
                                 "完成后在 version.ini 中把 Server 改为 2 即可多台电脑共用。"_s
                               : u"把服务器数据库同一时刻的数据复制到一个新的单机数据文件，逐表核对行数和内容。"_s);
    layout->addWidget(explain);
    target_ = new QLabel(this);
    target_->setObjectName(u"标签_迁移目标"_s);
    target_->setWordWrap(true);
    target_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    target_->setText(toServer_ ? u"目标：%1"_s.arg(serverText(readServerSettings(session_.settings)))
                               : u"目标：开始时选择保存的文件"_s);
    layout->addWidget(target_);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(u"进度条_迁移"_s);
    progress_->setTextVisible(false);
    progress_->hide();
    layout->addWidget(progress_);
    // One line per table, in a list that scrolls: the window stays the
    // size of a small screen whatever the number of tables.
    comparison_ = new QTreeWidget(this);
    comparison_->setObjectName(u"超级列表框_核对结果"_s);
    comparison_->setRootIsDecorated(false);
    comparison_->setUniformRowHeights(true);
    comparison_->setHeaderLabels({u"数据表"_s, u"行数"_s, u"金额合计"_s, u"核对"_s});
    comparison_->header()->setStretchLastSection(true);
    for (const auto &[column, width] : {std::pair{0, 120}, {1, 80}, {2, 150}})
        comparison_->setColumnWidth(column, width);
    // The height is fixed but the list starts hidden. Hidden widgets take no room in the layout,
    // so the window opens small and listComparison() makes it grow.
    comparison_->setFixedHeight(260);
    comparison_->hide();
    layout->addWidget(comparison_);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    start_ = new QPushButton(u"开始迁移"_s, this);
    start_->setObjectName(u"按钮_开始迁移"_s);
    close_ = new QPushButton(u"关闭"_s, this);
    close_->setObjectName(u"按钮_关闭"_s);
    cancel_ = new QPushButton(u"取消迁移"_s, this);
    cancel_->setObjectName(u"按钮_取消迁移"_s);
    cancel_->hide();
    buttons->addWidget(start_);
    buttons->addWidget(cancel_);
    buttons->addWidget(close_);
    layout->addLayout(buttons);
    connect(start_, &QPushButton::clicked, this, &MigrationWindow::start);
    connect(close_, &QPushButton::clicked, this, &MigrationWindow::reject);
    connect(cancel_, &QPushButton::clicked, this, &MigrationWindow::cancel);
    connect(&watcher_, &QFutureWatcher<MigrationOutcome>::finished, this, &MigrationWindow::showOutcome);
    resize(520, sizeHint().height());
}

// Blocks until the worker has ended, without asking it to stop; returns at once when no copy was
// started.
MigrationWindow::~MigrationWindow() { watcher_.waitForFinished(); }

void MigrationWindow::start()
{
    // start() is a public slot, so the disabled button alone does not keep a second copy from
    // replacing the future being watched.
    if (isRunning())
        return;
    const ConnectionSource source = session_.db.source();
    QString file;
    ServerSettings server;
    if (toServer_) {
        server = readServerSettings(session_.settings);
        if (server.host.trimmed().isEmpty() || server.database.trimmed().isEmpty()) {
            Messages::show(u"请先在 version.ini 的 [系统配置] 中填写服务器地址（ServerName）和数据库名（DataBaseName）。"_s,
                           migrationTitle, MsgIcon::Warning, this);
            return;
        }
    } else {
        file = Messages::saveFileName(u"保存单机数据文件"_s,
                                      QDir(session_.runDirectory()).filePath(
                                          u"迁移-%1.db"_s.arg(QDate::currentDate().toString(u"yyyyMMdd"_s))),
                                      u"数据库文件 (*.db)"_s, this);
        if (file.isEmpty())
            return;
    }
    start_->setEnabled(false);
    close_->setEnabled(false);
    // A new relay for each run: the old one may still hold cancelled = true, and its progress
    // function would then ask the new copy to stop at its first step. It has to be in place before
    // followCopy() and progress() use it.
    relay_ = CopyRelay();
    followCopy(*progress_, relay_);
    progress_->show();
    cancel_->setEnabled(true);
    cancel_->show();
    // Everything is captured by value, and the progress function shares ownership of the relay's
    // state, so the worker uses neither this window nor session_.
    watcher_.setFuture(QtConcurrent::run(&backgroundThreads(), [source, server, file, toServer = toServer_,
                                                                 progress = relay_.progress()] {
        MigrationOutcome outcome;
        DbConnection from;
        if (!from.openLike(source)) {
            outcome.error = u"无法打开本系统的数据库：%1"_s.arg(from.errorText());
            return outcome;
        }
        if (!toServer)
            return exportToStandaloneFile(from, file, progress);
        DbConnection to;
        if (!openServer(to, server)) {
            outcome.error = u"无法连接服务器：%1"_s.arg(to.errorText());
            return outcome;
        }
        return migrateDatabase(from, to, progress);
    }));
}

void MigrationWindow::cancel()
{
    // Only sets the flag; the worker learns of it when its next progress call returns false. The
    // button stays disabled until start() enables it for another run.
    relay_.cancel();
    cancel_->setEnabled(false);
}

void MigrationWindow::showOutcome()
{
    const MigrationOutcome outcome = watcher_.result();
    qDeleteAll(progress_->findChildren<QTimer *>());
    progress_->hide();
    cancel_->hide();
    start_->setEnabled(true);
    close_->setEnabled(true);
    listComparison(outcome.comparison);
    // Success is tested first, since a cancel can arrive after the last step, when the copy is
    // already complete. Cancelled comes before the error text, so that a stop the clerk asked for
    // is not reported as a failure.
    if (outcome.ok)
        Messages::show(u"迁移完成，两边核对一致。各表的行数和金额合计见窗口中的列表。"_s, migrationTitle,
                       MsgIcon::Information, this);
    else if (relay_.cancelled())
        Messages::show(u"迁移已取消，目标数据库保持原样。"_s, migrationTitle, MsgIcon::Information, this);
    else
        Messages::show(u"迁移失败：\n"_s + outcome.error, migrationTitle, MsgIcon::Warning, this);
    // This is the class's own finished(bool), not QDialog::finished(int), which is emitted when a
    // dialog closes; the window stays open here.
    emit finished(outcome.ok);
}

void MigrationWindow::listComparison(const QList<TableComparison> &tables)
{
    comparison_->clear();
    for (const TableComparison &c : tables) {
        // Tables empty on both sides tell nothing.
        if (c.equal() && c.sourceRows == 0)
            continue;
        // Equal tables show one value, the others show both sides: 120 source rows against 118
        // target rows read 原 120 / 新 118.
        const QStringList cells = c.equal()
            ? QStringList{c.table, QString::number(c.sourceRows), c.sourceMoney, u"一致"_s}
            : QStringList{c.table, u"原 %1 / 新 %2"_s.arg(c.sourceRows).arg(c.targetRows),
                          u"原 %1 / 新 %2"_s.arg(c.sourceMoney, c.targetMoney), u"不一致"_s};
        auto *item = new QTreeWidgetItem(comparison_, cells);
        for (int column : {1, 2})
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    comparison_->setVisible(comparison_->topLevelItemCount() > 0);
    resize(width(), sizeHint().height());
}

// Escape and the title bar's close button also come through reject() in a QDialog, so the one
// check covers them and 关闭 alike.
void MigrationWindow::reject()
{
    // The copy is never cut off halfway: the window stays until it ends
    // (取消迁移 stops it between two steps).
    if (isRunning())
        return;
    QDialog::reject();
}

} // namespace shopdesk
