/*
 * Drives the login window, and the login check behind it, against a temporary run directory with a
 * freshly seeded SQLite database. A typical test builds the fixture, finds the widgets by object
 * name, picks an account, fills in a password and clicks, then compares the dialog result, the
 * recorded messages, the session fields and the account index kept in the settings.
 * MessageRecorder supplies the answers and collects the messages, so it has to exist before a
 * click that may raise one. An account is picked by setting the index and then emitting activated
 * by hand, because Qt sends that signal only for a choice made by the user.
 */
#include "testregistry.h"
#include "testsupport.h"

#include "common/messages.h"
#include "common/passwordhash.h"
#include "common/programlog.h"
#include "db/schema.h"
#include "db/sqlshapes.h"
#include "users/login.h"
#include "users/session.h"
#include "users/ui/loginwindow.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {

// A run directory with the default version.ini and a new database.
struct LoginFixture {
    // Declared before session, whose initializer reads dir.path(). Destruction runs the other way
    // round, so the session and its database go before the directory does.
    test::TempRunDir dir;
    Session session{dir.path()};

    // Setup failures end the program through qFatal. A QVERIFY here would only leave the
    // constructor, and the test would go on without a usable database.
    LoginFixture()
    {
        session.settings.writeDefaultFile();
        // SQLite creates a missing database file but not its folder, so data is made before the
        // open.
        QDir(dir.path()).mkpath(u"data"_s);
        if (!session.db.openSqlite(session.databasePath()) || !createSchemaWithSeed(session.db))
            qFatal("login fixture: %s", qPrintable(session.db.errorText()));
    }

    // Two accounts where one name contains the other, passwords in clear as
    // an administrator might have typed them into the table. 张三丰 comes first.
    void addZhangAccounts()
    {
        // The seed already holds two accounts at 0 and 1, so this one becomes entry 2 of the name
        // box and the next one entry 3, the index exactNameDecides expects. Changing the insert
        // order changes those numbers.
        QVERIFY(test::write(session.db, Sql::insert(u"User1"_s, {{u"numbers"_s, u"张三丰"_s},
                                                             {u"cipher"_s, u"taiji"_s},
                                                             {u"jurisdiction"_s, u"营业员"_s},
                                                             {u"权限"_s, u"客户管理|"_s}})));
        QVERIFY(test::write(session.db, Sql::insert(u"User1"_s, {{u"numbers"_s, u"张三"_s},
                                                             {u"cipher"_s, u"xyz"_s},
                                                             {u"jurisdiction"_s, u"财务办"_s},
                                                             {u"权限"_s, u"库存管理|"_s}})));
    }

    // Reads the password column past the login code, so a test can see whether clear text or a
    // hash is stored. The name is bound as a parameter and compared with =, so the shorter of the
    // two similar names does not fetch the longer one's row.
    QString cipherOf(const QString &name)
    {
        return session.db.scalar(u"select cipher from User1 where numbers=?"_s, {name}).toString();
    }
};

// Borrowed pointers: the window owns the widgets, so a WindowParts is valid only while its window
// lives.
struct WindowParts {
    QComboBox *names;
    QLineEdit *role;
    QLineEdit *password;
    QPushButton *login;
    QPushButton *exit;
};

// findChild returns null when the object name or the widget type does not match.
// windowShowsAccountsAndLastUser checks all five pointers; the other tests use them directly.
WindowParts partsOf(LoginWindow &w)
{
    return {w.findChild<QComboBox *>(u"组合框_用户名"_s), w.findChild<QLineEdit *>(u"编辑框_权限"_s),
            w.findChild<QLineEdit *>(u"编辑框密码"_s), w.findChild<QPushButton *>(u"图形登录"_s),
            w.findChild<QPushButton *>(u"图形退出"_s)};
}

} // namespace

// Each test builds its own fixture, so no test depends on the accounts or settings another one
// left behind.
class LoginTest : public QObject {
    Q_OBJECT
private slots:
    void windowShowsAccountsAndLastUser();
    void lastUserPastTheEndSelectsNothing();
    void adminLogsInAndIsRemembered();
    void unwritableSettingsFailTheLogin();
    void refusals_data();
    void refusals();
    void enterInPasswordBoxLogsIn();
    void exactNameDecides();
    void clearPasswordBecomesHash();
    void accountWithoutPermissions();
    void leavingAsksFirst();
    void logNamesTheAccountOnly();
};

void LoginTest::windowShowsAccountsAndLastUser()
{
    LoginFixture f;
    LoginWindow w(f.session);
    const WindowParts p = partsOf(w);
    QVERIFY(p.names && p.role && p.password && p.login && p.exit);
    QVERIFY(!p.names->isEditable());
    QCOMPARE(p.names->count(), 2);
    QCOMPARE(p.names->itemText(0), u"admin"_s);
    QCOMPARE(p.names->itemText(1), u"测试"_s);
    // Only the default settings file has been written at this point, and with it the first account
    // is chosen and its role already shown.
    QCOMPARE(p.names->currentIndex(), 0);
    QCOMPARE(p.role->text(), u"管理员"_s);
    QCOMPARE(p.password->echoMode(), QLineEdit::Password);
    QVERIFY(p.login->isDefault());
    // Read through the text property, so the check does not tie itself to the label's class.
    QCOMPARE(w.findChild<QWidget *>(u"透明标签1"_s)->property("text").toString(), u"澄枫电脑科技"_s);

    p.names->setCurrentIndex(1);
    // Filled in before the signal so that the empty box afterwards proves that choosing another
    // account clears the password.
    p.password->setText(u"abc"_s);
    emit p.names->activated(1);
    QCOMPARE(p.role->text(), u"收银台"_s);
    QVERIFY(p.password->text().isEmpty());

    // The role box cannot be typed into and looks so; a pasted TAB or line
    // break does not reach the password.
    QVERIFY(p.role->isReadOnly());
    QCOMPARE(p.role->palette().color(QPalette::Base), w.palette().color(QPalette::Window));
    // Six characters go into a box that was just emptied and three come out: the TAB, the CR and
    // the LF are dropped, not turned into spaces.
    p.password->insert(u"ab\tc\r\n"_s);
    QCOMPARE(p.password->text(), u"abc"_s);
}

void LoginTest::lastUserPastTheEndSelectsNothing()
{
    LoginFixture f;
    // The seeded list has only entries 0 and 1, so 7 points past its end. It is stored before the
    // window is built, since the selection is already checked right after construction.
    QVERIFY(f.session.settings.write(u"User1"_s, u"user"_s, u"7"_s));
    MessageRecorder rec;
    LoginWindow w(f.session);
    const WindowParts p = partsOf(w);
    QCOMPARE(p.names->currentIndex(), -1);
    QVERIFY(p.role->text().isEmpty());
    // Nothing chosen is no account: the login stops without a message.
    p.password->setText(u"vobix"_s);
    p.login->click();
    // Rejected is also the result a new dialog starts with, so the empty message list and the
    // empty user name below carry the rest of the proof.
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QVERIFY(rec.entries.isEmpty());
    QVERIFY(f.session.userName.isEmpty());
}

void LoginTest::adminLogsInAndIsRemembered()
{
    LoginFixture f;
    // Starting from account 1 makes the final comparison with "0" show that the login wrote the
    // index.
    QVERIFY(f.session.settings.write(u"User1"_s, u"user"_s, u"1"_s));
    MessageRecorder rec;
    LoginWindow w(f.session);
    const WindowParts p = partsOf(w);
    QCOMPARE(p.names->currentText(), u"测试"_s);
    p.names->setCurrentIndex(0);
    emit p.names->activated(0);
    p.password->setText(u"vobix"_s);
    p.login->click();
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QVERIFY(rec.entries.isEmpty());
    QCOMPARE(f.session.userName, u"admin"_s);
    QCOMPARE(f.session.role, u"管理员"_s);
    QVERIFY(f.session.permissionText.startsWith(u"库存新增|"_s));
    QCOMPARE(f.session.settings.read(u"User1"_s, u"user"_s), u"0"_s);
}

void LoginTest::unwritableSettingsFailTheLogin()
{
    LoginFixture f;
    // Must come before the folder that blocks the lock file is made, or this write would fail as
    // well.
    QVERIFY(f.session.settings.write(u"User1"_s, u"user"_s, u"1"_s));
    QFile ini(f.session.settings.filePath());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // Taken after the test's own write, so the comparison at the end shows that the failed login
    // changed no byte of the file.
    const QByteArray before = ini.readAll();
    ini.close();
    // A folder where the lock file must go: version.ini cannot be written.
    QVERIFY(QDir(f.dir.path()).mkpath(u"version.ini.lock"_s));
    MessageRecorder rec;
    LoginWindow w(f.session);
    const WindowParts p = partsOf(w);
    p.names->setCurrentIndex(0);
    emit p.names->activated(0);
    p.password->setText(u"vobix"_s);
    p.login->click();
    QVERIFY(w.result() != int(QDialog::Accepted));
    QCOMPARE(rec.entries.size(), 1);
    QCOMPARE(rec.last().text, Settings::writeFailureText());
    QCOMPARE(rec.last().title, u"NO"_s);
    // The password was right, yet the session stays without a user, because the login fails as a
    // whole when the choice cannot be stored.
    QCOMPARE(f.session.userName, QString());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QCOMPARE(ini.readAll(), before);
}

// The seeded first account is preselected, so the rows only vary the password. One differs from
// the accepted password in letter case alone, one is its first four letters, which a prefix
// comparison would let through. In the empty row the box is empty from the start, so
// passwordEmptied holds there by itself.
void LoginTest::refusals_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<MsgIcon>("icon");
    QTest::addColumn<bool>("passwordEmptied");
    QTest::newRow("letter case") << u"VOBIX"_s << u"用户密码验证错误！"_s << MsgIcon::Information << true;
    QTest::newRow("wrong") << u"vobi"_s << u"用户密码验证错误！"_s << MsgIcon::Information << true;
    QTest::newRow("empty") << QString() << u"登录密码不能为空！"_s << MsgIcon::Warning << true;
}

void LoginTest::refusals()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(MsgIcon, icon);
    QFETCH(bool, passwordEmptied);
    LoginFixture f;
    MessageRecorder rec;
    LoginWindow w(f.session);
    const WindowParts p = partsOf(w);
    p.password->setText(typed);
    p.login->click();
    QCOMPARE(w.result(), int(QDialog::Rejected));
    // Checked before last() is used, so a missing message fails here and last() is not asked of an
    // empty list.
    QCOMPARE(rec.entries.size(), 1);
    QCOMPARE(rec.last().text, text);
    QCOMPARE(rec.last().title, u"NO"_s);
    QCOMPARE(rec.last().icon, icon);
    QCOMPARE(p.password->text().isEmpty(), passwordEmptied);
    QVERIFY(f.session.userName.isEmpty());
    QVERIFY(f.session.permissionText.isEmpty());
}

void LoginTest::enterInPasswordBoxLogsIn()
{
    LoginFixture f;
    MessageRecorder rec;
    LoginWindow w(f.session);
    w.show();
    // Key events and focus need a window that is really on screen, so the test waits for it before
    // typing.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const WindowParts p = partsOf(w);
    p.password->setFocus();
    QTest::keyClicks(p.password, u"vobix"_s);
    // The line edit does not keep Return for itself; QDialog then presses its default button,
    // which is the login button.
    QTest::keyClick(p.password, Qt::Key_Return);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(f.session.userName, u"admin"_s);
}

void LoginTest::exactNameDecides()
{
    LoginFixture f;
    f.addZhangAccounts();
    // The core check: 张三丰's password does not open 张三's account.
    QCOMPARE(checkLogin(f.session.db, u"张三"_s, u"taiji"_s).status, LoginStatus::WrongPassword);
    // This name is part of both added names and the password belongs to one of them, but no row
    // equals it, so the account is unknown and not merely the password wrong.
    QCOMPARE(checkLogin(f.session.db, u"张"_s, u"xyz"_s).status, LoginStatus::UnknownAccount);
    QCOMPARE(accountRole(f.session.db, u"张三"_s), u"财务办"_s);
    QCOMPARE(accountRole(f.session.db, u"张三丰"_s), u"营业员"_s);

    MessageRecorder rec;
    LoginWindow w(f.session);
    const WindowParts p = partsOf(w);
    const int index = p.names->findText(u"张三"_s);
    // findText matches the whole text by default, so it passes over the longer name at 2 and stops
    // at 3.
    QCOMPARE(index, 3);
    p.names->setCurrentIndex(index);
    emit p.names->activated(index);
    QCOMPARE(p.role->text(), u"财务办"_s);
    p.password->setText(u"xyz"_s);
    p.login->click();
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(f.session.userName, u"张三"_s);
    QCOMPARE(f.session.role, u"财务办"_s);
    QCOMPARE(f.session.permissionText, u"库存管理|"_s);
    // What is remembered is the position in the list, not the account name.
    QCOMPARE(f.session.settings.read(u"User1"_s, u"user"_s), u"3"_s);
}

void LoginTest::clearPasswordBecomesHash()
{
    LoginFixture f;
    f.addZhangAccounts();
    // A wrong attempt leaves the stored text alone.
    QCOMPARE(checkLogin(f.session.db, u"张三"_s, u"XYZ"_s).status, LoginStatus::WrongPassword);
    QCOMPARE(f.cipherOf(u"张三"_s), u"xyz"_s);

    // The first accepted login is the moment the clear text in the table is replaced by its hash.
    const LoginResult first = checkLogin(f.session.db, u"张三"_s, u"xyz"_s);
    QCOMPARE(first.status, LoginStatus::Accepted);
    const QString stored = f.cipherOf(u"张三"_s);
    QVERIFY(isPasswordHash(stored));
    QVERIFY(!stored.contains(u"xyz"_s));
    // The other account is not touched.
    QCOMPARE(f.cipherOf(u"张三丰"_s), u"taiji"_s);
    // The hash now answers the next login.
    QCOMPARE(checkLogin(f.session.db, u"张三"_s, u"xyz"_s).status, LoginStatus::Accepted);
    // A login answered by the hash leaves the stored text exactly as it was.
    QCOMPARE(f.cipherOf(u"张三"_s), stored);
}

void LoginTest::accountWithoutPermissions()
{
    LoginFixture f;
    // The password used below is the stored one, which leaves the empty permission text as the
    // ground for the refusal. The new account follows the two seeded ones, hence index 2.
    QVERIFY(test::write(f.session.db, Sql::insert(u"User1"_s, {{u"numbers"_s, u"新人"_s}, {u"cipher"_s, u"pw"_s}, {u"jurisdiction"_s, u"营业员"_s}, {u"权限"_s, QString()}})));
    MessageRecorder rec;
    LoginWindow w(f.session);
    const WindowParts p = partsOf(w);
    p.names->setCurrentIndex(2);
    emit p.names->activated(2);
    p.password->setText(u"pw"_s);
    p.login->click();
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QCOMPARE(rec.entries.size(), 1);
    QCOMPARE(rec.last().text, u"该用户未被设置操作权限！\r\n请与管理员联系！"_s);
    QCOMPARE(rec.last().title, u"NO"_s);
    QCOMPARE(rec.last().icon, MsgIcon::Warning);
    QVERIFY(f.session.userName.isEmpty());
}

void LoginTest::leavingAsksFirst()
{
    LoginFixture f;
    MessageRecorder rec;
    LoginWindow w(f.session);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const WindowParts p = partsOf(w);

    // Cancel: back to the login window, whether by the button, Esc or the close box.
    rec.answers = {false, false, false};
    p.exit->click();
    QTest::keyClick(&w, Qt::Key_Escape);
    w.close();
    QVERIFY(w.isVisible());
    // Three ways out and three questions: none of them skips the question. The loop then checks
    // that the wording is the same for each.
    QCOMPARE(rec.entries.size(), 3);
    for (const auto &e : rec.entries) {
        QVERIFY(e.question);
        QCOMPARE(e.text, u"是否要退出系统"_s);
        QCOMPARE(e.title, u"提示！"_s);
        QCOMPARE(e.icon, MsgIcon::None);
    }

    // With a yes the same button closes the window, and the session still has no user.
    rec.answers = {true};
    p.exit->click();
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QVERIFY(f.session.userName.isEmpty());
}

void LoginTest::logNamesTheAccountOnly()
{
    QTemporaryDir logDir;
    const QString log = logDir.filePath(u"shopdesk.log"_s);
    QVERIFY(installProgramLog(log));
    LoginFixture f;
    MessageRecorder rec;
    // The wrong password comes first, so one log holds a refusal and a login. It is also the
    // beginning of the right one, so the single search for it further down covers both.
    for (const QString &typed : {u"vobi"_s, u"vobix"_s}) {
        LoginWindow w(f.session);
        const WindowParts p = partsOf(w);
        p.names->setCurrentIndex(0);
        emit p.names->activated(0);
        p.password->setText(typed);
        p.login->click();
    }
    // The log is released before the file is read, and no later test writes into it.
    uninstallProgramLog();
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The line break in the pattern pins the end of the line: nothing follows the account name.
    QVERIFY2(text.contains(u" info login refused (wrong password): admin\n"_s), qPrintable(text));
    QVERIFY2(text.contains(u" info login: admin\n"_s), qPrintable(text));
    // Neither what was typed nor what is stored.
    QVERIFY(!text.contains(u"vobi"_s));
    // Read after both attempts, so the comparison uses the text stored once the login had been
    // accepted.
    QVERIFY(!text.contains(f.cipherOf(u"admin"_s)));
}

// The moc output is included below because the Q_OBJECT class is defined in a .cpp file.
SHOPDESK_TEST(LoginTest)
#include "loginwindow_test.moc"
