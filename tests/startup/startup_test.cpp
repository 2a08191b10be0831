/*
 * Runs the program's start, login and logout through test::Shell and checks what the clerk would
 * see and what is left in the run directory. A test first puts settings, files or obstacles in
 * place, because start() reads them, and the scripted login runs before start() returns. After
 * that it compares the recorded messages, the end codes, the number of logins, the session and the
 * files on disk. A start that cannot go on returns false and records end code 1, while leaving at
 * the login window records 0. Messages and end codes pile up in the Shell, so a second start or
 * logout in the same test adds to what the first one recorded.
 */
#include "testregistry.h"
#include "app/shellfixture.h"

#include "knowledge/ui/reminderwindow.h"
#include "online/ui/platformpane.h"
#include "startup/startup.h"
#include "common/gbk.h"
#include "config/settings.h"
#include "db/serverconnection.h"
#include "db/sqlshapes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

using namespace shopdesk;
using namespace Qt::StringLiterals;

// Qt Test runs the private slots in the order declared, and a slot named like another with _data
// at its end fills that test's table of rows. No test builds on what another one left, so they can
// be moved or run alone.
class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void firstStartInEmptyFolder();
    void secondStartKeepsTheDatabase();
    void serverValueIsExactText_data();
    void serverValueIsExactText();
    void badServerValue_data();
    void badServerValue();
    void dataFolderCannotBeCreated();
    void fileThatIsNoDatabase();
    void unfinishedFirstDatabaseIsBuiltAgain_data();
    void unfinishedFirstDatabaseIsBuiltAgain();
    void failedFirstBuildLeavesNoDatabase();
    void settingsFileThatIsNoRegularFile();
    void networkModeNotReachable();
    void networkModeCreatesTablesOnce();
    void leavingAtLoginEndsTheProgram();
    void logoutAndLoginAgain();
    void logoPicture();
    void newFoldersAndSettingsArePrivate();
    void existingFoldersKeepTheirRights();
    void settingsSavedAsUtf8_data();
    void settingsSavedAsUtf8();
};

namespace {
// The permission bits as the file system holds them.
int modeOf(const QString &path)
{
    struct stat info {};
    // The mask drops the file type and keeps the permission bits: a folder with st_mode 040700
    // gives 0700. A path that cannot be looked up gives -1, which equals no mode, so a missing
    // file fails the comparison.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}
} // namespace

void StartupTest::firstStartInEmptyFolder()
{
    test::Shell s;
    QVERIFY(s.start());
    QVERIFY(s.rec.entries.isEmpty());
    QVERIFY(s.endCodes.isEmpty());

    QFile ini(s.file(u"version.ini"_s));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // Compared byte for byte, so line ends, encoding and the order of the keys count too, not just
    // the values.
    QCOMPARE(ini.readAll(), Settings::defaultFileBytes(s.dir.path()));
    QVERIFY(QFile::exists(s.file(u"data/data.db"_s)));
    QCOMPARE(s.session().db.scalar(u"select count(*) from User1"_s).toInt(), 2);
    QCOMPARE(s.session().db.scalar(u"select count(*) from 权限"_s).toInt(), 58);

    MainWindow &w = *s.window;
    QCOMPARE(w.windowTitle(), u"澄枫电脑科技"_s);
    QCOMPARE(w.size(), QSize(932, 676));
    QCOMPARE(s.logins, 1);
    const QStringList parts{u" 操作员"_s, u"admin"_s, u" 当前权限"_s, u"管理员"_s, u" 系统名称"_s,
                            u"澄枫电子电器管理系统V17.0"_s, u" 开发公司"_s};
    // Parts 0 to 6 are captions and values by turns, which puts the user's name in part 1 and the
    // role in part 3; logoutAndLoginAgain reads those two again after a change of user. Part 7 is
    // only checked for having some text.
    for (int i = 0; i < parts.size(); ++i)
        QCOMPARE(w.statusText(i), parts.at(i));
    QVERIFY(!w.statusText(7).isEmpty());
    QCOMPARE(w.currentPage(), 0);
    QCOMPARE(w.skin().state(), 1);
    QVERIFY(!w.platformViewShown());
}

void StartupTest::secondStartKeepsTheDatabase()
{
    test::Shell s;
    QVERIFY(s.start());
    QVERIFY(test::write(s.session().db, Sql::insert(u"单位"_s, {{u"单位名称"_s, u"箱"_s}})));
    QVERIFY(s.session().settings.write(u"系统配置"_s, u"标题"_s, u"新标题"_s));
    // From here on it is a second run over the same run directory, with the database and
    // version.ini as the first one left them.
    s.create();
    QVERIFY(s.start());
    // 16 units come with a new database and one was written above. A database built again by the
    // second start would hold 16.
    QCOMPARE(s.session().db.scalar(u"select count(*) from 单位"_s).toInt(), 17);
    QCOMPARE(s.window->windowTitle(), u"新标题"_s);
}

void StartupTest::serverValueIsExactText_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<ServerMode>("mode");
    QTest::newRow("1") << u"1"_s << ServerMode::Standalone;
    QTest::newRow("2") << u"2"_s << ServerMode::Network;
    // The text is neither trimmed nor read as a number: a conversion would take "01" for 1 and
    // start in standalone mode.
    QTest::newRow("trailing blank") << u"1 "_s << ServerMode::Invalid;
    QTest::newRow("leading blank") << u" 2"_s << ServerMode::Invalid;
    QTest::newRow("leading zero") << u"01"_s << ServerMode::Invalid;
    QTest::newRow("full-width digit") << u"１"_s << ServerMode::Invalid;
    QTest::newRow("empty") << QString() << ServerMode::Invalid;
}

void StartupTest::serverValueIsExactText()
{
    QFETCH(QString, value);
    QFETCH(ServerMode, mode);
    QCOMPARE(serverMode(value), mode);
}

void StartupTest::badServerValue_data()
{
    QTest::addColumn<QString>("server");
    QTest::newRow("leading zero") << u"01"_s;
    QTest::newRow("one and a half") << u"1.5"_s;
    QTest::newRow("empty") << QString();
    QTest::newRow("three") << u"3"_s;
}

void StartupTest::badServerValue()
{
    QFETCH(QString, server);
    test::Shell s;
    // The whole default file is written first, so the Server value is all that differs from
    // settings that do start.
    QVERIFY(s.session().settings.writeDefaultFile());
    QVERIFY(s.session().settings.write(u"系统配置"_s, u"Server"_s, server));
    QVERIFY(!s.start());
    QCOMPARE(s.rec.entries.size(), 1);
    QCOMPARE(s.rec.last().text,
             u"版本配置异常！请正确配置后在打开本系统！ version.ini内的 Server=1为单机 Server=2为网络"_s);
    QCOMPARE(s.rec.last().title, u"NO"_s);
    QCOMPARE(s.rec.last().icon, MsgIcon::Warning);
    QCOMPARE(s.endCodes, QList<int>{1});
    QCOMPARE(s.logins, 0);
    // The Server value is judged before anything is made for a database, so a wrong one leaves no
    // data folder behind.
    QVERIFY(!QFileInfo::exists(s.file(u"data"_s)));
}

void StartupTest::dataFolderCannotBeCreated()
{
    test::Shell s;
    // A plain file called data takes the name the folder needs, so the folder cannot be made.
    QFile blocker(s.file(u"data"_s));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(!s.start());
    QCOMPARE(s.rec.entries.size(), 1);
    QCOMPARE(s.rec.last().text, u"写初始目录失败！"_s);
    QCOMPARE(s.rec.last().title, u"NO"_s);
    QCOMPARE(s.rec.last().icon, MsgIcon::None);
    // The program ends instead of leaving a window without a database.
    QCOMPARE(s.endCodes, QList<int>{1});
    QCOMPARE(s.logins, 0);
}

void StartupTest::fileThatIsNoDatabase()
{
    test::Shell s;
    QVERIFY(QDir(s.dir.path()).mkpath(u"data"_s));
    QFile text(s.file(u"data/data.db"_s));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a database at all, just some text that is long enough to be a header");
    // Closing flushes the text to disk before the start looks at it, and lets the same QFile be
    // opened for reading at the end.
    text.close();
    QVERIFY(!s.start());
    QCOMPARE(s.rec.last().text, u"数据库链接失败，请检查数据库是否存在！"_s);
    QCOMPARE(s.rec.last().title, u"数据库链接失败！"_s);
    QCOMPARE(s.rec.last().icon, MsgIcon::Warning);
    QCOMPARE(s.endCodes, QList<int>{1});
    // Never overwritten.
    QVERIFY(text.open(QIODevice::ReadOnly));
    QVERIFY(text.readAll().startsWith("not a database"));
}

void StartupTest::unfinishedFirstDatabaseIsBuiltAgain_data()
{
    // The value only chooses which leftover the test makes; its bytes are not written to a file.
    QTest::addColumn<QByteArray>("leftover");
    QTest::newRow("empty file") << QByteArray("empty");
    QTest::newRow("database without tables") << QByteArray("no tables");
    QTest::newRow("half-built work file") << QByteArray("work file");
}

// What a first start that crashed leaves behind does not block the next one.
void StartupTest::unfinishedFirstDatabaseIsBuiltAgain()
{
    QFETCH(QByteArray, leftover);
    test::Shell s;
    QVERIFY(QDir(s.dir.path()).mkpath(u"data"_s));
    const QString data = s.file(u"data/data.db"_s);
    if (leftover == "empty") {
        QFile f(data);
        // Opened for writing and closed at the end of the block with nothing written: a file of 0
        // bytes.
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (leftover == "no tables") {
        DbConnection db;
        QVERIFY(db.openSqlite(data)); // journal mode written: a 4 KB file without tables
        db.close();
        QVERIFY(QFileInfo(data).size() > 0);
    } else {
        DbConnection db;
        QVERIFY(db.openSqlite(data + u".new"_s));
        // User1 exists here but has one column and no rows. If the start took this work file over
        // as it is, the counts of 2 users and 58 rights below would not come out.
        QVERIFY(test::write(db, u"create table User1(ID integer)"_s));
        db.close();
    }
    QVERIFY(s.start());
    QVERIFY(s.rec.entries.isEmpty());
    QCOMPARE(s.session().db.scalar(u"select count(*) from User1"_s).toInt(), 2);
    QCOMPARE(s.session().db.scalar(u"select count(*) from 权限"_s).toInt(), 58);
    QVERIFY(!QFileInfo::exists(data + u".new"_s));
}

void StartupTest::failedFirstBuildLeavesNoDatabase()
{
    test::Shell s;
    // The work file cannot be made: a folder stands in its place.
    QVERIFY(QDir(s.dir.path()).mkpath(u"data/data.db.new"_s));
    QVERIFY(!s.start());
    QCOMPARE(s.rec.last().text, u"写初始数据库失败！"_s);
    QCOMPARE(s.endCodes, QList<int>{1});
    // The first database is built under the name data.db.new, so a failed build leaves nothing
    // called data.db that the next start could take for a finished one.
    QVERIFY(!QFileInfo::exists(s.file(u"data/data.db"_s)));
    // Once the obstacle is gone, the next start builds the database.
    QVERIFY(QDir(s.file(u"data/data.db.new"_s)).removeRecursively());
    s.rec.clear();
    s.create();
    QVERIFY(s.start());
    QCOMPARE(s.session().db.scalar(u"select count(*) from User1"_s).toInt(), 2);
}

void StartupTest::settingsFileThatIsNoRegularFile()
{
    test::Shell s;
    // A FIFO would make the start wait for a writer forever.
    const test::Fifo fifo(s.file(u"version.ini"_s));
    QVERIFY(fifo.made());
    QVERIFY(!s.start());
    // No reader came, so the start refused the FIFO without opening it. It then ends as with a
    // wrong Server value: the same message and end code 1.
    QVERIFY(!fifo.readerCame());
    QCOMPARE(s.rec.entries.size(), 1);
    QCOMPARE(s.rec.last().text,
             u"版本配置异常！请正确配置后在打开本系统！ version.ini内的 Server=1为单机 Server=2为网络"_s);
    QCOMPARE(s.rec.last().title, u"NO"_s);
    QCOMPARE(s.endCodes, QList<int>{1});
}

void StartupTest::networkModeNotReachable()
{
    test::Shell s;
    QVERIFY(s.session().settings.writeDefaultFile());
    QVERIFY(s.session().settings.write(u"系统配置"_s, u"Server"_s, u"2"_s));
    QVERIFY(s.session().settings.write(u"系统配置"_s, u"Driver"_s, u"postgresql"_s));
    QVERIFY(s.session().settings.write(u"系统配置"_s, u"Port"_s, u"1"_s)); // nothing listens there
    QVERIFY(!s.start());
    const QString fixed = u"链接网络数据库失败，请检查数据库服务器是否开启或服务器sa用户加密\r\n"_s;
    QVERIFY(s.rec.last().text.startsWith(fixed));
    // The text after the fixed part comes from the connection and can differ between systems, so
    // only its presence is checked.
    QVERIFY(s.rec.last().text.size() > fixed.size()); // the connection's own text follows
    QCOMPARE(s.rec.last().title, u"网络数据库链接失败！"_s);
    QCOMPARE(s.rec.last().icon, MsgIcon::Warning);
    QCOMPARE(s.endCodes, QList<int>{1});
    // Network mode makes no local data folder, even when the server cannot be reached.
    QVERIFY(!QFileInfo::exists(s.file(u"data"_s)));
}

void StartupTest::networkModeCreatesTablesOnce()
{
    if (!test::postgresServerGiven())
        SHOPDESK_SKIP_MISSING("no PostgreSQL server given (SHOPDESK_TEST_PG)");
    const ServerSettings server = test::testServer();
    // The process number keeps test runs that share one server apart: process 4321 works in
    // shopdesk_app_4321.
    const QString database = u"shopdesk_app_%1"_s.arg(QCoreApplication::applicationPid());
    DbConnection admin;
    QVERIFY(openServer(admin, server));
    // PostgreSQL refuses to create or drop a database inside a transaction block, so these
    // statements have to run on their own.
    QVERIFY(admin.runMaintenance(u"create database "_s + database));
    // Both workstations are given the same server and database name, so the second one meets the
    // tables the first one made.
    const auto configure = [&](test::Shell &s) {
        Settings &settings = s.session().settings;
        QVERIFY(settings.writeDefaultFile());
        for (const auto &[key, value] : QList<QPair<QString, QString>>{{u"Server"_s, u"2"_s},
                                                                        {u"Driver"_s, u"postgresql"_s},
                                                                        {u"ServerName"_s, server.host},
                                                                        {u"Port"_s, server.port},
                                                                        {u"DataBaseName"_s, database},
                                                                        {u"User"_s, u"postgres"_s}})
            QVERIFY(settings.write(u"系统配置"_s, key, value));
    };
    {
        test::Shell first;
        configure(first);
        QVERIFY(first.start());
        QCOMPARE(first.session().userName, u"admin"_s);
        // This row is the sign to look for: the second workstation must still find it, which it
        // would not if the tables were made afresh.
        QVERIFY(test::write(first.session().db, Sql::insert(u"库存"_s, {{u"名称"_s, u"第一台的货"_s}})));
        QVERIFY(!QFileInfo::exists(first.file(u"data"_s)));
    }
    {
        // A second workstation finds the tables and changes nothing.
        test::Shell second;
        configure(second);
        // Set before start(), because the login window opens and is filled in during that call.
        second.loginName = u"测试"_s;
        QVERIFY(second.start());
        QCOMPARE(second.session().role, u"收银台"_s);
        QCOMPARE(second.session().db.scalar(u"select count(*) from 库存"_s).toInt(), 1);
        // Still the two users of the first start. Filling the tables a second time would add to
        // them or fail.
        QCOMPARE(second.session().db.scalar(u"select count(*) from User1"_s).toInt(), 2);
        second.window.reset();
    }
    // PostgreSQL does not drop a database that still has connections. The block around each
    // workstation ends its Shell, and with it the connection, before this line.
    QVERIFY(admin.runMaintenance(u"drop database "_s + database));
}

void StartupTest::leavingAtLoginEndsTheProgram()
{
    test::Shell s;
    // Takes the place of the driver's own runner: the login window gets a click on its exit button
    // instead of a name and password, and s.logins is not counted up.
    s.window->dialogRunner = [](QDialog &d) {
        d.findChild<QPushButton *>(u"图形退出"_s)->click();
        return d.result();
    };
    // The answer to the exit question has to be ready before start(), since the question comes up
    // while start() is still running.
    s.rec.answers = {true};
    QVERIFY(!s.start());
    QCOMPARE(s.endCodes, QList<int>{0});
    QVERIFY(s.session().userName.isEmpty());
    QVERIFY(!s.session().db.isOpen());
}

void StartupTest::logoutAndLoginAgain()
{
    test::Shell s;
    QVERIFY(s.start());
    MainWindow &w = *s.window;
    // Two things are changed from their state after login: the platform view is shown and the skin
    // goes from 1 to 2. The logout at the end keeps the first and puts the second back to 1.
    w.togglePlatformView();
    w.cycleSkin();
    QCOMPARE(w.skin().state(), 2);

    // Cancel keeps everything as it was.
    s.rec.answers = {false};
    w.triggerToolbar(7);
    QCOMPARE(s.rec.last().text, u"你确定要注销该账户！\r\n（退出当前用户的登录，账户和数据都不会被删除）"_s);
    QCOMPARE(s.rec.last().title, u"请选择"_s);
    QVERIFY(s.rec.last().question);
    // Still the login of the start: a refused logout opens no login window and leaves the database
    // open.
    QCOMPARE(s.logins, 1);
    QVERIFY(s.session().db.isOpen());

    // What admin left open goes with the logout: 测试 has no 计划任务 right.
    w.triggerMenu(1, 3);
    // This plain pointer is used again right after the logout, so the logout may hide the window
    // but must not delete it on the spot. The pane and the page below are expected to be deleted
    // and are therefore held in a QPointer, which turns null.
    auto *reminders = w.findChild<ReminderWindow *>();
    QVERIFY(reminders && reminders->isVisible());
    // The previous user's platform login goes too.
    const QPointer<PlatformPane> pane = w.findChild<PlatformPane *>();
    QVERIFY(pane);
    // So does what admin's pages listed.
    const QPointer<QWidget> customers = w.pageContent(4);
    QVERIFY(customers);
    s.rec.answers = {true};
    // The driver reads loginName when the login window opens, which happens inside the next
    // triggerToolbar(7).
    s.loginName = u"测试"_s;
    w.triggerToolbar(7);
    QCOMPARE(s.logins, 2);
    QVERIFY(!reminders->isVisible());
    // The pane must be gone as soon as the logout returns, and a new one must stand in its place;
    // the page is allowed to go later.
    QVERIFY(pane.isNull());
    QVERIFY(w.findChild<PlatformPane *>());
    // QObject::deleteLater waits for an event loop, and none runs here, so the deferred deletions
    // are carried out by hand before the old page is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(customers.isNull());
    QVERIFY(w.pageContent(4));
    QCOMPARE(s.session().userName, u"测试"_s);
    QCOMPARE(w.statusText(1), u"测试"_s);
    QCOMPARE(w.statusText(3), u"收银台"_s);
    QVERIFY(s.session().db.isOpen());
    QVERIFY(w.platformViewShown()); // survives the logout
    QCOMPARE(w.skin().state(), 1);
    // A logout followed by a login is not an end of the program, so no end code may have been
    // recorded.
    QVERIFY(s.endCodes.isEmpty());
}

void StartupTest::logoPicture()
{
    test::Shell s;
    QVERIFY(s.session().settings.writeDefaultFile());
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(s.file(u"logo.png"_s)));
    QVERIFY(s.session().settings.write(u"系统配置"_s, u"logo"_s, s.file(u"logo.png"_s)));
    QVERIFY(s.start());
    QVERIFY(!s.window->navigationPicture()->pixmap().isNull());

    // A FIFO is never opened (it would wait for a writer): no picture.
    const test::Fifo fifo(s.file(u"logo.fifo"_s));
    QVERIFY(fifo.made());
    QVERIFY(s.session().settings.write(u"系统配置"_s, u"logo"_s, fifo.path()));
    // Each logout asks once and then logs in again with the scripted account, so an answer is put
    // in before each of the two.
    s.rec.answers = {true};
    s.window->logout();
    QVERIFY(!fifo.readerCame());
    // The red picture of the start must be cleared, not left standing, when the new setting gives
    // none.
    QVERIFY(s.window->navigationPicture()->pixmap().isNull());

    // A file that cannot be read leaves the picture empty, without a message.
    QVERIFY(s.session().settings.write(u"系统配置"_s, u"logo"_s, s.file(u"missing.png"_s)));
    s.rec.answers = {true};
    s.window->logout();
    QVERIFY(s.window->navigationPicture()->pixmap().isNull());
    QCOMPARE(s.rec.entries.size(), 2); // the logout questions only
}

// The run directory's data and the server's password are the shop account's
// alone: what the first start makes is 0700 and 0600.
void StartupTest::newFoldersAndSettingsArePrivate()
{
    test::Shell s;
    QVERIFY(s.start());
    // The databak folder comes from the backup made at login, which can still be running when
    // start() returns. Without the wait, modeOf could find no folder and give -1.
    s.window->waitForAutoBackup();
    QCOMPARE(modeOf(s.file(u"data"_s)), 0700);
    QCOMPARE(modeOf(s.file(u"databak"_s)), 0700);
    QCOMPARE(modeOf(s.file(u"version.ini"_s)), 0600);
}

// Folders of an older version stay as they are (the guide says how to
// tighten them); version.ini is written 0600 whatever it was.
void StartupTest::existingFoldersKeepTheirRights()
{
    test::Shell s;
    QVERIFY(s.session().settings.writeDefaultFile());
    // These flags make 0644, wider than the 0600 expected at the end, so the last check proves
    // that the mode was changed.
    QVERIFY(QFile::setPermissions(s.file(u"version.ini"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                                | QFile::ReadOther));
    for (const QString &folder : {u"data"_s, u"databak"_s}) {
        QVERIFY(QDir().mkpath(s.file(folder)));
        // chmod sets 0755 exactly, whereas the mode of a new folder depends on the umask: under
        // 077 it would be 0700 from the outset, and the check below would fail for no fault of the
        // program.
        QCOMPARE(::chmod(QFile::encodeName(s.file(folder)).constData(), 0755), 0);
    }
    QVERIFY(s.start());
    s.window->waitForAutoBackup();
    // Writing any value writes version.ini again, and that is what brings its mode down to 0600.
    QVERIFY(s.session().settings.write(u"系统配置"_s, u"标题"_s, u"电器行"_s));
    QCOMPARE(modeOf(s.file(u"data"_s)), 0755);
    QCOMPARE(modeOf(s.file(u"databak"_s)), 0755);
    QCOMPARE(modeOf(s.file(u"version.ini"_s)), 0600);
}

// version.ini edited and saved as UTF-8 by a Linux text editor: the program
// starts with its values, and the next write puts the file back in GBK.
void StartupTest::settingsSavedAsUtf8_data()
{
    QTest::addColumn<bool>("bom");
    QTest::newRow("UTF-8") << false;
    QTest::newRow("UTF-8 with byte order mark") << true;
}

void StartupTest::settingsSavedAsUtf8()
{
    QFETCH(bool, bom);
    test::Shell s;
    // The title is changed from the default, so a start that fell back on default settings, or
    // read the UTF-8 bytes as GBK, would show another window title.
    const QString text =
        fromGbk(Settings::defaultFileBytes(s.dir.path())).replace(u"标题=澄枫电脑科技"_s, u"标题=新华电器维修部"_s);
    QFile ini(s.file(u"version.ini"_s));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    QVERIFY(ini.write((bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8()) > 0);
    ini.close();
    QVERIFY(s.start());
    QVERIFY(s.rec.entries.isEmpty());
    QCOMPARE(s.window->windowTitle(), u"新华电器维修部"_s);
    // The value has Chinese characters, so the encoding of the newly written text is checked along
    // with that of the old.
    QVERIFY(s.session().settings.write(u"系统配置"_s, u"Password"_s, u"机密"_s));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // The whole file is compared: everything but the Password line must be as the editor saved it,
    // now in GBK and without the byte order mark. The mark is not part of text, so one left in the
    // file would show up here.
    QCOMPARE(ini.readAll(), toGbk(QString(text).replace(u"Password=\r\n"_s, u"Password=机密\r\n"_s)));
}

SHOPDESK_TEST(StartupTest)
#include "startup_test.moc"
