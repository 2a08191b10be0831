#pragma once
// The shell: toolbar, roll-out menu, the business pages, the status bar, and
// the program's life from start-up to the end.
#include "app/exitwindow.h"
#include "app/skin.h"
#include "users/session.h"

#include <QDeadlineTimer>
#include <QMainWindow>
#include <QTimer>
#include <QVector>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QLabel;
class QScrollArea;
class QTabWidget;
class QToolBar;
class QToolBox;

namespace shopdesk {

struct NavEntry;
struct StartupFailure;
struct FoundRecord;
class UniversalSearchBox;
class SearchIndexBuilder;
class AutoBackupRunner;
struct AutoBackupResult;
enum class FoundKind;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int PageCount = 11;

    explicit MainWindow(const QString &runDirectory, QWidget *parent = nullptr);
    ~MainWindow() override;

    Session &session() { return *session_; }

    // Start-up up to the login and what follows it. False when the program
    // is to end (endHook has then been called).
    bool startUp();
    // The logout question; on OK the connection closes and start-up runs again.
    void logout();
    static QString logoutQuestion()
    {
        return QStringLiteral("你确定要注销该账户！\r\n（退出当前用户的登录，账户和数据都不会被删除）");
    }

    // Pages of 选择夹1: plain containers with a layout. setPageContent puts a
    // widget into one (replacing the previous one); on page 0 it goes onto
    // 图片框_导航. A content that is also a ShellPage loads itself whenever
    // the navigation shows its page.
    QWidget *page(int index) const;
    void setPageContent(int index, QWidget *content);
    QWidget *pageContent(int index) const;
    // An automatic copy of the standalone file, started now on a worker
    // thread (put off during a save); waitForAutoBackup blocks until it ended.
    void takeAutoBackupNow();
    void waitForAutoBackup();
    // Why the last automatic backup failed; empty after one that worked.
    QString autoBackupFailure() const { return lastAutoBackupFailure_; }
    void showPage(int index);
    int currentPage() const;
    // The toolbar's search box, and what opening one of its results does:
    // the record's page, behind that page's permission, with the record
    // selected.
    UniversalSearchBox *searchBox() const { return searchBox_; }
    SearchIndexBuilder *searchIndexBuilder() const { return searchIndex_; }
    void openFound(FoundKind kind, const FoundRecord &record);
    // "设备记录" of a serial number (from the search results).
    void showDeviceHistory(const QString &serial);
    QLabel *navigationPicture() const { return navigationPicture_; }
    QWidget *platformPane() const { return platformPane_; }

    // The navigation events: a menu entry (group, item) or a toolbar button.
    void triggerMenu(int group, int item);
    void triggerToolbar(int index);

    void openExitWindow();
    int exitChoice() const { return exitChoice_; }
    void setExitChoice(int choice) { exitChoice_ = choice; }
    void cycleSkin();
    const SkinCycle &skin() const { return skin_; }
    SkinCycle &skin() { return skin_; }
    void togglePlatformView();
    bool platformViewShown() const { return platformView_; }
    QString statusText(int part) const;

    // Runs a modal window over the shell; tests replace it to drive the
    // window without a nested event loop.
    std::function<int(QDialog &)> dialogRunner;
    int runDialog(QDialog &dialog);
    // Ends the program with an exit code; QCoreApplication::exit by default.
    std::function<void(int)> endHook;
    bool hasEnded() const { return ended_; }
    int exitCode() const { return exitCode_; }
    // A logout or shutdown: ends as a normal exit would, without a question
    // and without the compaction. A save under way may end first; a due
    // snapshot gets what is left of the budget, or waits for the next start
    // (snapshotAbandoned(), the program must then not wait for it).
    void endOnSignal(std::chrono::milliseconds budget);
    bool snapshotAbandoned() const { return snapshotAbandoned_; }

signals:
    void pageActivated(int index);
    // The navigation page is (again) in front: today's reminders reload.
    void startPageShown();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildToolbar();
    void buildMenu();
    void buildPages();
    void buildStatusBar();
    void runEntry(const NavEntry &entry);
    // What ends with the program: the exit snapshot (skipped when nothing
    // changed), before it the compaction of a normal close, or nothing at all.
    enum class EndWork { None, Snapshot, SnapshotAndCompact };
    void endProgram(int code, EndWork work);
    // The running snapshot, waited for with the window live; false when the
    // clerk left without it (it is then abandoned).
    bool waitForSnapshotLive();
    void startSnapshot(bool unlessUnchanged);
    void showLogoPicture();
    // Closes what the logged-out user left open.
    void closeUserWindows();
    // Puts a new content into every page (at start and at each logout).
    void fillPages();
    // The standalone file is copied at login, every few hours and at exit.
    void startAutoBackups();
    void showAutoBackupResult(const AutoBackupResult &result);
    void placeLogo();

    std::unique_ptr<Session> session_;
    QToolBar *toolbar_ = nullptr;
    UniversalSearchBox *searchBox_ = nullptr;
    QToolBox *menu_ = nullptr;
    QTabWidget *tabs_ = nullptr;
    QWidget *platformPane_ = nullptr;
    QScrollArea *platformRoom_ = nullptr;
    QLabel *logo_ = nullptr;
    QLabel *navigationPicture_ = nullptr;
    QVector<QWidget *> pages_;
    QVector<QLabel *> statusParts_;
    QLabel *serverNotice_ = nullptr; // shown while the database server cannot be reached
    QLabel *serverChanged_ = nullptr; // shown once another server took over
    QLabel *backupNotice_ = nullptr; // shown after an automatic backup failed
    QLabel *indexNotice_ = nullptr;  // while the search index is built, or why it was not
    SearchIndexBuilder *searchIndex_ = nullptr;
    AutoBackupRunner *autoBackup_ = nullptr;
    QTimer autoBackupTimer_;
    QString lastAutoBackupFailure_;
    SkinCycle skin_;
    int exitChoice_ = 0;
    bool platformView_ = false;
    bool ended_ = false;
    int exitCode_ = 0;
    std::optional<QDeadlineTimer> signalDeadline_;
    bool snapshotAbandoned_ = false;
};

} // namespace shopdesk
