#include "testregistry.h"
#include "app/shellfixture.h"

#include "db/serverconnection.h"
#include "people/customers.h"
#include "startup/ui/migrationwindow.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

// "迁移数据" from the menu: the standalone file goes into the server named in
// version.ini; only an administrator may start it.
class MigrationWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        if (test::testingOnPostgres())
            QSKIP("the window starts from the standalone file");
    }
    void standaloneGoesToTheServer();
    void onlyAnAdministrator();
};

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
    bool ended = false;
    s.onDialog = [&](QDialog &d) {
        auto *window = qobject_cast<MigrationWindow *>(&d);
        QVERIFY(window);
        QVERIFY(d.findChild<QLabel *>(u"标签_迁移目标"_s)->text().contains(u"数据库 postgres，用户 postgres"_s));
        QSignalSpy done(window, &MigrationWindow::finished);
        d.findChild<QPushButton *>(u"按钮_开始迁移"_s)->click();
        QVERIFY(window->isRunning() || done.count() == 1);
        QVERIFY(done.count() == 1 || done.wait(120000));
        ended = done.first().first().toBool();
    };
    s.window->triggerMenu(2, 5);
    QVERIFY2(ended, qPrintable(s.rec.last().text));
    QVERIFY2(s.rec.last().text.startsWith(u"迁移完成，两边核对一致：\n"_s), qPrintable(s.rec.last().text));
    QVERIFY(s.rec.last().text.contains(u"客户：1 行"_s));
    QCOMPARE(s.rec.last().title, u"迁移数据"_s);
    QCOMPARE(s.rec.last().icon, MsgIcon::Information);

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
