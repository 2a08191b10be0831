// Group "exit": the end of a day on a large shop (--rows N goods, default
// 100,000, with orders, customers and service orders in proportion), the
// main window driven as the clerk would:
//  - exit-up-to-date-snapshot: the window closed (normal exit, with its
//    compaction check) when the newest snapshot holds the data: close to the
//    program's end, against the same end with no database open;
//  - exit-leave-without-backup: 不备份退出 while the login's snapshot of a
//    changed database still copies: the click to the program's end;
//  - exit-refused-login: the login window refused after a change (the
//    database differs from its snapshot): the refusal to the program's end.
//  - exit-backup-longest-stall: 备份不退出 of the whole file in the exit
//    window (the copy on a worker): the longest the window's thread went
//    without a tick of a 5 ms timer, against the whole backup.
// Limits: 500 ms, 200 ms, 300 ms and 100 ms.
#include "benchdata.h"
#include "measure.h"

#include "app/exitwindow.h"
#include "app/mainwindow.h"
#include "db/dbconnection.h"
#include "db/schema.h"
#include "db/sqlshapes.h"
#include "users/session.h"
#include "users/ui/loginwindow.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace shopdesk::bench {

using namespace Qt::StringLiterals;

namespace {

struct Run {
    std::unique_ptr<MainWindow> window;
    bool ended = false;
    QElapsedTimer sinceAction;
    double endMs = 0;
    bool refuseLogin = false;
    QString exitButton; // empty: the exit window's close box

    explicit Run(const QString &runDirectory) : window(std::make_unique<MainWindow>(runDirectory))
    {
        window->endHook = [this](int) {
            ended = true;
            endMs = sinceAction.nsecsElapsed() / 1e6;
        };
        window->dialogRunner = [this](QDialog &d) {
            if (auto *login = qobject_cast<LoginWindow *>(&d)) {
                if (refuseLogin) {
                    sinceAction.start();
                    return int(QDialog::Rejected);
                }
                auto *names = login->findChild<QComboBox *>(u"组合框_用户名"_s);
                const int index = names->findText(u"admin"_s);
                names->setCurrentIndex(index);
                emit names->activated(index);
                login->findChild<QLineEdit *>(u"编辑框密码"_s)->setText(u"vobix"_s);
                login->findChild<QPushButton *>(u"图形登录"_s)->click();
                return login->result();
            }
            if (qobject_cast<ExitWindow *>(&d) && !exitButton.isEmpty())
                d.findChild<QPushButton *>(exitButton)->click();
            return d.result();
        };
    }
};

int snapshotCount(const QString &runDirectory)
{
    return int(QDir(runDirectory + u"/databak"_s).entryList({u"自动-*.bak"_s}, QDir::Files).size());
}

bool addUnit(DbConnection &db, int i)
{
    Transaction tx(db, Tx::Write);
    return db.execute(Sql::insert(u"单位"_s, {{u"单位名称"_s, u"台%1"_s.arg(i)}})) && tx.commit();
}

void verdict(const QString &name, double ms, double limitMs)
{
    std::printf("%s: %s (limit %.0f ms)\n", qPrintable(name), ms <= limitMs ? "within the limit" : "OVER THE LIMIT",
                limitMs);
    std::fflush(stdout);
}

} // namespace

int runExitBench(int rows)
{
    DataSize size;
    size.goods = rows;
    size.suppliers = std::max(10, rows / 100);
    size.customers = std::max(10, rows / 50);
    size.sales = std::max(10, rows / 5);
    size.serviceOrders = std::max(10, rows / 10);
    size.expenses = std::max(10, rows / 10);
    QTemporaryDir dir;
    const QString runDirectory = dir.path();
    {
        QDir().mkpath(runDirectory + u"/data"_s);
        DbConnection shop;
        if (!shop.openSqlite(runDirectory + u"/data/data.db"_s) || !createSchemaWithSeed(shop)
            || !generateShopData(shop, size)) {
            qWarning("exit: cannot build the data: %s", qPrintable(shop.errorText()));
            return 1;
        }
    }
    std::printf("exit-data (sqlite): %d goods, %d orders, %.0f MB\n", size.goods, size.sales,
                QFileInfo(runDirectory + u"/data/data.db"_s).size() / 1e6);
    bool ok = true;

    // The first login copies; every later close and login finds it up to date.
    {
        Run first(runDirectory);
        if (!first.window->startUp())
            return 1;
        first.window->waitForAutoBackup();
        first.window->close();
    }
    const int snapshots = snapshotCount(runDirectory);
    QList<double> closes;
    for (int i = 0; i < 3; ++i) {
        Run r(runDirectory);
        if (!r.window->startUp())
            return 1;
        r.window->waitForAutoBackup();
        r.sinceAction.start();
        r.window->close();
        r.window.reset();
        closes << r.sinceAction.nsecsElapsed() / 1e6;
    }
    std::sort(closes.begin(), closes.end());
    const double nothingOpen = medianMs(3, [] { MainWindow idle(QDir::tempPath()); });
    if (snapshotCount(runDirectory) != snapshots) {
        std::printf("exit-up-to-date-snapshot: COPIED AGAIN although nothing changed\n");
        ok = false;
    }
    report(u"exit-up-to-date-snapshot"_s, closes.at(1), nothingOpen);
    verdict(u"exit-up-to-date-snapshot"_s, closes.at(1), 500);

    {
        Session session(runDirectory);
        if (!session.db.openSqlite(runDirectory + u"/data/data.db"_s))
            return 1;
        int choice = 0;
        ExitWindow window(session, choice);
        QElapsedTimer sinceTick;
        double longest = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        ticker.start(5);
        QElapsedTimer whole;
        whole.start();
        sinceTick.start();
        window.findChild<QPushButton *>(u"按钮_备份不退出"_s)->click();
        const double backupMs = whole.nsecsElapsed() / 1e6;
        if (!QFileInfo::exists(window.backupFile())) {
            std::printf("exit-backup-longest-stall: NO BACKUP WRITTEN\n");
            ok = false;
        }
        report(u"exit-backup-longest-stall"_s, longest, backupMs);
        verdict(u"exit-backup-longest-stall"_s, longest, 100);
    }

    // 不备份退出 while the login's snapshot of a changed database copies.
    QList<double> leaves;
    int abandoned = 0;
    for (int i = 0; i < 3; ++i) {
        {
            DbConnection db;
            if (!db.openSqlite(runDirectory + u"/data/data.db"_s) || !addUnit(db, i))
                return 1;
        }
        Run r(runDirectory);
        r.exitButton = u"按钮_不备份推出"_s;
        if (!r.window->startUp())
            return 1;
        r.sinceAction.start();
        r.window->triggerToolbar(8);
        leaves << r.endMs;
        abandoned += r.window->snapshotAbandoned() ? 1 : 0;
        r.window.reset(); // the copy ends meanwhile; the program itself would not wait
    }
    std::sort(leaves.begin(), leaves.end());
    std::printf("exit-leave-without-backup: %d of 3 with a snapshot running\n", abandoned);
    report(u"exit-leave-without-backup"_s, leaves.at(1), 0);
    verdict(u"exit-leave-without-backup"_s, leaves.at(1), 200);

    // A refused login after a change: nothing is copied.
    QList<double> refusals;
    for (int i = 0; i < 3; ++i) {
        {
            DbConnection db;
            if (!db.openSqlite(runDirectory + u"/data/data.db"_s) || !addUnit(db, 10 + i))
                return 1;
        }
        Run r(runDirectory);
        r.refuseLogin = true;
        if (r.window->startUp() || !r.ended)
            return 1;
        r.window.reset();
        refusals << r.sinceAction.nsecsElapsed() / 1e6;
    }
    std::sort(refusals.begin(), refusals.end());
    report(u"exit-refused-login"_s, refusals.at(1), 0);
    verdict(u"exit-refused-login"_s, refusals.at(1), 300);
    return ok ? 0 : 1;
}

} // namespace shopdesk::bench
