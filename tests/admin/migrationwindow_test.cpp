/*
 * Runs the migration from the main window into a database server started for the test, then checks
 * what the window reports and what the server holds. Each dialog is worked by the onDialog
 * callback, which must be set before triggerMenu(2, 5) opens it; results needed afterwards leave
 * it through captured locals. The target is written to the settings once the shell has started.
 */
#include "testregistry.h"
#include "app/shellfixture.h"

#include "db/schema.h"
#include "db/serverconnection.h"
#include "people/customers.h"
#include "startup/ui/migrationwindow.h"
#include "uitestsupport.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

using namespace shopdesk;
using namespace Qt::StringLiterals;

// "迁移数据" from the menu: the standalone file goes into the server named in
// version.ini; only an administrator may start it.
class MigrationWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function, and a skip here skips that function.
    void init()
    {
        if (test::testingOnPostgres())
            QSKIP("the window starts from the standalone file");
    }
    void standaloneGoesToTheServer();
    void cancelLeavesTheServerAsItWas();
    void onlyAnAdministrator();
};

// The one customer added here is the row to follow: it is counted as 1 in the comparison list and
// read back from the server by its number. The server is declared before the shell, so it is
// destroyed after it.
void MigrationWindowTest::standaloneGoesToTheServer()
{
    test::PrivateServer server;
    if (!server.started())
        SHOPDESK_SKIP_MISSING(server.failure());
    test::Shell s;
    QVERIFY(s.start());
    Customer c;
    c.number = u"KH2012511"_s;
    c.name = u"张三"_s;
    c.mobile = u"13912345678"_s;
    QVERIFY(addCustomer(s.session().db, c));
    const ServerSettings target = server.settings();
    QVERIFY(s.session().settings.write(u"系统配置"_s, {{u"Driver"_s, target.driver},
                                                      {u"ServerName"_s, target.host},
                                                      {u"Port"_s, target.port},
                                                      {u"DataBaseName"_s, target.database},
                                                      {u"User"_s, target.user}}));
    // A failed QVERIFY in the lambda returns only from the lambda. If that happens before the
    // result is read, this stays false and stops the outer function.
    bool ended = false;
    s.onDialog = [&](QDialog &d) {
        auto *window = qobject_cast<MigrationWindow *>(&d);
        QVERIFY(window);
        QVERIFY(d.findChild<QLabel *>(u"标签_迁移目标"_s)->text().contains(u"数据库 postgres，用户 postgres"_s));
        // The spy has to exist before the click, as it records only signals emitted after its
        // creation.
        QSignalSpy done(window, &MigrationWindow::finished);
        d.findChild<QPushButton *>(u"按钮_开始迁移"_s)->click();
        QVERIFY(window->isRunning() || done.count() == 1);
        // wait() notices only a signal that arrives after the call. Testing the count first keeps
        // an already finished run from waiting out the full two minutes.
        QVERIFY(done.count() == 1 || done.wait(120000));
        ended = done.first().first().toBool();
        // The tables compared are listed in the window, which scrolls them
        // and still fits a 1366×768 screen.
        auto *list = d.findChild<QTreeWidget *>(u"超级列表框_核对结果"_s);
        QVERIFY(list && list->isVisibleTo(&d));
        QStringList customers;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = list->topLevelItem(i);
            QCOMPARE(item->text(3), u"一致"_s);
            if (item->text(0) == u"客户"_s)
                customers = {item->text(1), item->text(2)};
        }
        // The list stays empty if no line for 客户 was found, so a missing table fails here too.
        QCOMPARE(customers, (QStringList{u"1"_s, u"0"_s}));
        QVERIFY(list->topLevelItemCount() > 10);
        QCOMPARE(list->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QVERIFY2(d.sizeHint().height() <= 600, qPrintable(QString::number(d.sizeHint().height())));
        test::saveShot(&d, u"migration-result"_s);
    };
    s.window->triggerMenu(2, 5);
    QVERIFY2(ended, qPrintable(s.rec.last().text));
    SHOPDESK_VERIFY_MESSAGE(s.rec, u"迁移完成，两边核对一致。各表的行数和金额合计见窗口中的列表。"_s, u"迁移数据"_s,
                            MsgIcon::Information);

    // Asks the server over a separate connection, independent of what the window reported.
    DbConnection onServer;
    QVERIFY(openServer(onServer, target));
    QCOMPARE(onServer.scalar(u"select 姓名 from 客户 where 编号 = ?"_s, {u"KH2012511"_s}).toString(), u"张三"_s);
    onServer.close();

    // A second run finds the shop's data there and leaves it alone.
    s.onDialog = [&](QDialog &d) {
        auto *window = qobject_cast<MigrationWindow *>(&d);
        QSignalSpy done(window, &MigrationWindow::finished);
        d.findChild<QPushButton *>(u"按钮_开始迁移"_s)->click();
        QVERIFY(done.count() == 1 || done.wait(120000));
    };
    s.window->triggerMenu(2, 5);
    QCOMPARE(s.rec.last().text, u"迁移失败：\n目标数据库中已有本店的数据（表 客户），迁移只写入空数据库。"_s);
    QCOMPARE(s.rec.last().icon, MsgIcon::Warning);
}

// 取消迁移 stops the copy on its worker: the server keeps no table of it,
// and the next start copies everything.
void MigrationWindowTest::cancelLeavesTheServerAsItWas()
{
    test::PrivateServer server;
    if (!server.started())
        SHOPDESK_SKIP_MISSING(server.failure());
    test::Shell s;
    QVERIFY(s.start());
    const ServerSettings target = server.settings();
    QVERIFY(s.session().settings.write(u"系统配置"_s, {{u"Driver"_s, target.driver},
                                                      {u"ServerName"_s, target.host},
                                                      {u"Port"_s, target.port},
                                                      {u"DataBaseName"_s, target.database},
                                                      {u"User"_s, target.user}}));
    // One entry per run, in order. Comparing the whole list at the end also catches a callback
    // that did not run.
    QList<bool> runs;
    bool cancelShown = false;
    s.onDialog = [&](QDialog &d) {
        auto *window = qobject_cast<MigrationWindow *>(&d);
        QSignalSpy done(window, &MigrationWindow::finished);
        {
            // The copy waits for a thread until the cancel came.
            test::HeldWorkers held;
            d.findChild<QPushButton *>(u"按钮_开始迁移"_s)->click();
            auto *cancel = d.findChild<QPushButton *>(u"按钮_取消迁移"_s);
            // Kept in a variable and checked after the dialog, because a failing QVERIFY here
            // would leave the lambda before the cancel is pressed.
            cancelShown = !cancel->isHidden() && cancel->isEnabled();
            cancel->click();
        }
        // held is out of scope by now, so the worker gets its thread and can report. Waiting
        // inside the block would hold back the thread this signal depends on.
        QVERIFY(done.count() == 1 || done.wait(120000));
        runs << done.first().first().toBool();
        QVERIFY(d.findChild<QPushButton *>(u"按钮_取消迁移"_s)->isHidden());
    };
    s.window->triggerMenu(2, 5);
    QVERIFY(cancelShown);
    QCOMPARE(runs, QList<bool>{false});
    SHOPDESK_VERIFY_MESSAGE(s.rec, u"迁移已取消，目标数据库保持原样。"_s, u"迁移数据"_s, MsgIcon::Information);
    {
        // The block ends this connection before the next run writes to the same database.
        DbConnection onServer;
        QVERIFY(openServer(onServer, target));
        QVERIFY(!hasSchema(onServer));
    }

    s.onDialog = [&](QDialog &d) {
        QSignalSpy done(qobject_cast<MigrationWindow *>(&d), &MigrationWindow::finished);
        d.findChild<QPushButton *>(u"按钮_开始迁移"_s)->click();
        QVERIFY(done.count() == 1 || done.wait(120000));
        runs << done.first().first().toBool();
    };
    s.window->triggerMenu(2, 5);
    QCOMPARE(runs, (QList<bool>{false, true}));
}

// The recorded dialog titles show that the window was not opened at all, beyond the refusal
// message.
void MigrationWindowTest::onlyAnAdministrator()
{
    test::Shell s;
    s.loginName = u"测试"_s;
    QVERIFY(s.start());
    s.window->triggerMenu(2, 5);
    SHOPDESK_VERIFY_MESSAGE(s.rec, u"只有管理员才可以迁移数据！"_s, u"NO"_s, MsgIcon::Warning);
    QVERIFY(!s.dialogTitles.contains(u"迁移数据"_s));
}

SHOPDESK_TEST(MigrationWindowTest)
#include "migrationwindow_test.moc"
