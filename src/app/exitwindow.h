#pragma once
// "系统退出温馨提示": leave, back up, or restore the database. It also serves
// the menu entries "数据备份" and "数据恢复".
#include "transfer/copyrelay.h"

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QTreeWidget;
class QPushButton;

namespace shopdesk {

struct Session;

enum class ExitOutcome {
    Stay,            // the program goes on
    EndNow,          // leave without compaction or clean-up
    EndAfterBackup,  // the backup is written; leave
    EndAfterRestore, // the restored database is in place; leave
};

class ExitWindow : public QDialog {
    Q_OBJECT
public:
    // exitChoice is the shell's: 1 keeps the program open after a close
    // request, 3 shows the restore button. It is never reset here.
    ExitWindow(Session &session, int &exitChoice, QWidget *parent = nullptr);

    ExitOutcome outcome() const { return outcome_; }
    QString stamp() const { return stamp_; }
    // The backup file the last backup wrote, else the one a backup made now
    // writes.
    QString backupFile() const;
    // Runs before a restore replaces the database (the shell waits there for
    // a snapshot still reading it).
    std::function<void()> beforeRestore;
    // Says why the last automatic backup failed, so the clerk backs up by hand.
    void showAutoBackupFailure(const QString &reason);

public slots:
    void backToMainWindow();
    void exitWithoutBackup();
    void backupAndExit();
    void backupWithoutExit();
    void restoreData();
    // While a backup runs, closing the window cancels it instead.
    void reject() override;

private:
    // The buttons give way to the progress and its cancel while a copy runs.
    void showBusy(bool busy);
    bool refusedInNetworkMode(const QString &text);
    bool makeBackup();

    Session &session_;
    int &exitChoice_;
    ExitOutcome outcome_ = ExitOutcome::Stay;
    QString stamp_;
    QString made_;
    QLabel *folder_;
    QTreeWidget *backups_ = nullptr; // the backups at hand, when restoring
    QProgressBar *progress_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QList<QPushButton *> choices_;
    CopyRelay relay_;
    bool busy_ = false;
};

} // namespace shopdesk
