/*
 * Offers leaving, backing up or restoring, and reports the decision through two channels:
 * outcome_, which the caller reads afterwards, and exitChoice_, a reference to the shell's own
 * variable. Backups run on a worker thread while makeBackup() waits in a local event loop, so the
 * window keeps painting and can cancel through relay_. showBusy() locks the choice buttons for
 * that time, which keeps a second backup from starting inside the first. A failed or cancelled
 * step leaves the window open with outcome_ still Stay.
 */
#include "app/exitwindow.h"

#include "startup/backup.h"
#include "startup/migration.h"
#include "common/backgroundthreads.h"
#include "db/dbconnection.h"
#include "startup/ui/copyfollow.h"
#include "common/clock.h"
#include "common/messages.h"
#include "common/privatefolder.h"
#include "common/regularfile.h"
#include "users/session.h"

#include <QDir>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressBar>
#include <QTimer>
#include <QtConcurrent>
#include <QFileInfo>
#include <QTreeWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
// Auto-default is off so that focus does not move the default: Enter belongs to the one button the
// constructor makes default, the return to the main window.
QPushButton *makeButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QString restoreQuestion(const QString &file)
{
    return QStringLiteral("恢复数据将替换现在数据库内的所有数据，确定要恢复吗？\n\n要恢复的备份：%1")
        .arg(QDir::toNativeSeparators(file));
}
} // namespace

ExitWindow::ExitWindow(Session &session, int &exitChoice, QWidget *parent)
    : QDialog(parent), session_(session), exitChoice_(exitChoice)
{
    setWindowTitle(QStringLiteral("系统退出温馨提示"));
    setMinimumSize(355, 221);

    auto *heading = new QLabel(QStringLiteral("系统退出温馨提示："), this);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.2);
    heading->setFont(headingFont);

    auto *advice = new QLabel(QStringLiteral("为了您的数据安全，建议每次退出系统时都备份一次数据库。"
                                             "备份文件按日期和时间命名，保存在下面的备份路径中。"),
                              this);
    advice->setWordWrap(true);

    auto *folderCaption = new QLabel(QStringLiteral("备份路径："), this);
    folder_ = new QLabel(session_.settings.read(QStringLiteral("数据库"), QStringLiteral("路径")), this);
    folder_->setObjectName(QStringLiteral("标签3"));
    folder_->setWordWrap(true);
    folder_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *back = makeButton(QStringLiteral("按钮_返回主窗口"), QStringLiteral("返回主窗口"), this);
    auto *leave = makeButton(QStringLiteral("按钮_不备份推出"), QStringLiteral("不备份退出"), this);
    auto *backupLeave = makeButton(QStringLiteral("按钮_备份并退出"), QStringLiteral("备份并退出"), this);
    auto *backupStay = makeButton(QStringLiteral("按钮_备份不退出"), QStringLiteral("备份不退出"), this);
    auto *restore = makeButton(QStringLiteral("按钮_恢复数据"), QStringLiteral("恢复数据"), this);
    back->setDefault(true);

    // The restore button takes the place of "备份不退出" when it shows.
    const bool restoreMode = exitChoice_ == 3;
    restore->setVisible(restoreMode);
    backupStay->setVisible(!restoreMode);

    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(folderCaption, 0, Qt::AlignTop);
    folderRow->addWidget(folder_, 1);

    auto *buttons = new QGridLayout;
    buttons->addWidget(back, 0, 0);
    buttons->addWidget(leave, 0, 1);
    buttons->addWidget(backupLeave, 1, 0);
    buttons->addWidget(backupStay, 1, 1);
    // Shares cell (1, 1) with backupStay; the visibility set above shows exactly one of the two.
    buttons->addWidget(restore, 1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(advice);
    layout->addLayout(folderRow);
    if (restoreMode) {
        // The backups at hand, newest first; one picked here is restored,
        // otherwise the file dialog asks.
        backups_ = new QTreeWidget(this);
        backups_->setObjectName(QStringLiteral("列表_备份"));
        backups_->setHeaderLabels({QStringLiteral("备份文件"), QStringLiteral("时间"), QStringLiteral("大小")});
        backups_->setRootIsDecorated(false);
        backups_->setSelectionMode(QAbstractItemView::SingleSelection);
        for (const BackupFile &b : listBackups(session_.runDirectory() + QStringLiteral("/databak"))) {
            auto *item = new QTreeWidgetItem(backups_, {QFileInfo(b.path).fileName(),
                                                        b.modified.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                                        backupSizeText(b.bytes)});
            // Column 0 shows the bare file name, so the full path a restore needs travels in the
            // item's user data.
            item->setData(0, Qt::UserRole, b.path);
            item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        }
        backups_->resizeColumnToContents(0);
        backups_->resizeColumnToContents(1);
        layout->addWidget(backups_, 1);
    } else {
        layout->addStretch();
    }
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("进度条_备份"));
    progress_->setTextVisible(false);
    progress_->hide();
    layout->addWidget(progress_);
    cancel_ = makeButton(QStringLiteral("按钮_取消备份"), QStringLiteral("取消备份"), this);
    cancel_->hide();
    layout->addWidget(cancel_, 0, Qt::AlignRight);
    layout->addLayout(buttons);
    // The buttons showBusy() disables during a copy. A new button that starts work or closes the
    // window belongs in this list; cancel_ stays out because it must work just then.
    choices_ = {back, leave, backupLeave, backupStay, restore};

    setTabOrder(back, leave);
    setTabOrder(leave, backupLeave);
    setTabOrder(backupLeave, restoreMode ? restore : backupStay);

    // Taken once when the window is built, so the names of a backup and of the copy kept before a
    // restore carry the opening time, however long the window stays open.
    stamp_ = backupStamp(Clock::now());
    resize(restoreMode ? 520 : 380, restoreMode ? 380 : 230);

    connect(back, &QPushButton::clicked, this, &ExitWindow::backToMainWindow);
    connect(leave, &QPushButton::clicked, this, &ExitWindow::exitWithoutBackup);
    connect(backupLeave, &QPushButton::clicked, this, &ExitWindow::backupAndExit);
    connect(backupStay, &QPushButton::clicked, this, &ExitWindow::backupWithoutExit);
    connect(restore, &QPushButton::clicked, this, &ExitWindow::restoreData);
    // The lambda reaches relay_ through this, so it cancels the current copy even though
    // makeBackup() replaces the relay. Disabling the button shows that the request was taken;
    // showBusy(true) enables it again for the next copy.
    connect(cancel_, &QPushButton::clicked, this, [this] {
        relay_.cancel();
        cancel_->setEnabled(false);
    });
}

void ExitWindow::showAutoBackupFailure(const QString &reason)
{
    if (reason.isEmpty())
        return;
    auto *warning = new QLabel(QStringLiteral("自动备份失败：%1，请手动备份。").arg(reason), this);
    warning->setObjectName(QStringLiteral("标签_自动备份"));
    warning->setStyleSheet(QStringLiteral("color: #b00000;"));
    warning->setWordWrap(true);
    // Index 2 puts the warning after the heading (0) and the advice (1), above the folder row. The
    // cast relies on the constructor having installed a QVBoxLayout.
    static_cast<QVBoxLayout *>(layout())->insertWidget(2, warning);
    adjustSize();
}

// made_ is set by a successful backup alone, so a later failure still leaves the last written file
// here.
QString ExitWindow::backupFile() const
{
    return made_.isEmpty() ? unusedBackupPath(folder_->text(), stamp_) : made_;
}

// Returns true after warning the clerk, and the caller must then stop. A database on the SQLite
// engine passes without a message.
bool ExitWindow::refusedInNetworkMode(const QString &text)
{
    if (session_.db.dialect().engine() == Engine::Sqlite)
        return false;
    Messages::warn(text, QStringLiteral("NO"), this);
    return true;
}

bool ExitWindow::makeBackup()
{
    makePrivateFolder(session_.runDirectory() + QStringLiteral("/databak"));
    // A server database is kept here as a standalone file too, so that the
    // shop always has a file it can restore from. The copy runs on a worker
    // with a connection of its own; this window stays live and may cancel.
    relay_ = CopyRelay();
    QFutureWatcher<QString> copy;
    QEventLoop loop;
    // Connected before setFuture(), so the end of even a very quick copy is reported to the loop.
    connect(&copy, &QFutureWatcher<QString>::finished, &loop, &QEventLoop::quit);
    // Worked out once: the worker writes this path and made_ later records the same one. Asking
    // again after the copy could give a different name.
    const QString target = unusedBackupPath(folder_->text(), stamp_);
    // Source, target and progress are captured by value, so the worker does not touch the window's
    // members or widgets.
    copy.setFuture(QtConcurrent::run(&backgroundThreads(), [source = session_.db.source(), file = target,
                                                             progress = relay_.progress()] {
        DbConnection own;
        if (!own.openLike(source))
            return QStringLiteral("无法打开数据库：%1").arg(own.errorText());
        QString why;
        const bool made = keepStandaloneCopy(own, file, &why, progress);
        own.close();
        // The returned text is the whole result: empty means the copy was made, so a failure has
        // to carry a reason.
        return made ? QString() : why;
    }));
    showBusy(true);
    // Blocks this method but not the window: clicks, repaints and the cancel button are served
    // until the watcher reports the end.
    loop.exec();
    showBusy(false);
    const QString why = copy.result();
    if (why.isEmpty()) {
        made_ = target;
        return true;
    }
    // Looked at only after a failure. A cancel that comes too late to stop the copy leaves a
    // finished file, and that counts as a successful backup.
    if (relay_.cancelled())
        Messages::show(QStringLiteral("备份已取消，没有写入备份文件。"), QStringLiteral("NO"), MsgIcon::None, this);
    else
        Messages::show(QStringLiteral("备份失败！\n") + why, QStringLiteral("NO"), MsgIcon::None, this);
    return false;
}

void ExitWindow::showBusy(bool busy)
{
    busy_ = busy;
    for (QPushButton *b : choices_)
        b->setEnabled(!busy);
    cancel_->setEnabled(busy);
    cancel_->setVisible(busy);
    progress_->setVisible(busy);
    if (busy)
        followCopy(*progress_, relay_);
    else
        qDeleteAll(progress_->findChildren<QTimer *>());
}

// Escape and the title bar's close button arrive here as well. During a copy the dialog must stay,
// because makeBackup() is still waiting in its loop; after the cancel the window remains open, and
// a second attempt closes it.
void ExitWindow::reject()
{
    if (busy_) {
        relay_.cancel();
        cancel_->setEnabled(false);
        return;
    }
    QDialog::reject();
}

void ExitWindow::backToMainWindow()
{
    // Writes the shell's variable, where 1 keeps the program open; outcome_ stays Stay.
    exitChoice_ = 1;
    accept();
}

void ExitWindow::exitWithoutBackup()
{
    outcome_ = ExitOutcome::EndNow;
    accept();
}

void ExitWindow::backupAndExit()
{
    // The outcome is set after a written backup and not before, so a failure or a cancel cannot
    // end the program.
    if (!makeBackup())
        return;
    outcome_ = ExitOutcome::EndAfterBackup;
    accept();
}

void ExitWindow::backupWithoutExit()
{
    if (!makeBackup())
        return;
    exitChoice_ = 1;
    Messages::show(QStringLiteral("备份成功！"), QStringLiteral("OK"), MsgIcon::None, this);
    accept();
}

// Runs through refusal, choice of file, file check and confirmation before the database is
// touched; a stop at one of these leaves the window open for another try.
void ExitWindow::restoreData()
{
    if (refusedInNetworkMode(QStringLiteral("网络版的数据库在服务器上恢复，本机不能恢复！")))
        return;
    const QString databak = session_.runDirectory() + QStringLiteral("/databak/");
    const QTreeWidgetItem *picked = backups_ ? backups_->currentItem() : nullptr;
    // A tree can have a current item that is not selected, for instance after taking the focus, so
    // both are checked. Otherwise a backup nobody picked could be offered for restoring.
    const QString chosen = picked && picked->isSelected()
        ? picked->data(0, Qt::UserRole).toString()
        : Messages::openFileName(QStringLiteral("数据库备份文件"), databak, QStringLiteral("(*.bak)|*.bak"), this);
    // Empty means no file was chosen, which is no error and gets no message.
    if (chosen.isEmpty())
        return;
    if (const QString reason = notRegularFileReason(chosen); !reason.isEmpty()) {
        Messages::show(QStringLiteral("恢复失败！") + reason, QStringLiteral("NO"), MsgIcon::None, this);
        return;
    }
    // A restore replaces every row of the database: Enter must not do it,
    // and the clerk sees which copy is about to come back.
    if (!Messages::askBeforeLoss(restoreQuestion(chosen), Messages::defaultTitle, MsgIcon::Warning, this))
        return;
    // The database as it was before the restore stays in databak/.
    makePrivateFolder(databak);
    // The hook is optional, and calling an empty std::function throws. It comes after the
    // confirmation, so a declined restore does not make the shell wait.
    if (beforeRestore)
        beforeRestore();
    const QString keep = databak + QStringLiteral("恢复前-") + stamp_ + QStringLiteral(".bak");
    QString why;
    // Just Restored goes on past the switch; the other results show their message and return with
    // outcome_ and exitChoice_ unchanged.
    switch (restoreDatabase(session_.db, session_.databaseLock, chosen, keep, &why)) {
    case RestoreResult::Restored:
        break;
    case RestoreResult::InUse:
        Messages::show(QStringLiteral("恢复失败！数据库正被本系统的另一个窗口使用，请先关闭其他正在运行的本系统，再恢复数据。"),
                       QStringLiteral("NO"), MsgIcon::None, this);
        return;
    case RestoreResult::NotOurDatabase:
        Messages::show(QStringLiteral("恢复失败！所选文件不能恢复：%1。现在的数据没有改变。").arg(why),
                       QStringLiteral("NO"), MsgIcon::None, this);
        return;
    case RestoreResult::Failed:
        Messages::show(QStringLiteral("恢复失败！"), QStringLiteral("NO"), MsgIcon::None, this);
        return;
    }
    exitChoice_ = 1;
    Messages::show(QStringLiteral("恢复成功！,必需 重新打开系统！"), QStringLiteral("OK"), MsgIcon::None, this);
    // Set before accept(), so the caller finds the restore outcome as soon as the dialog has
    // closed.
    outcome_ = ExitOutcome::EndAfterRestore;
    accept();
}

} // namespace shopdesk
