/*
 * Drives the platform pane as a clerk would, with a test database and a local web server behind it
 * and its dialogs answered by code. The fixture replaces two hooks of the pane: the connector,
 * which opens the database, and the dialog runner, which receives each window and acts on its
 * widgets. One press of the login button leads through the connect window and the login window to
 * the loading of the category tree. Downloads finish through the event loop, so the tests keep it
 * turning while they wait. Results are checked in the widgets, the recorded messages and the
 * database row.
 */
#include "platformfixture.h"
#include "standins.h"
#include "testregistry.h"
#include "testsupport.h"
#include "uitestsupport.h"

#include "common/datetext.h"
#include "common/gbk.h"
#include "common/messages.h"
#include "common/ui/photobox.h"
#include "config/settings.h"
#include "online/onlinesettings.h"
#include "online/ui/connectwindow.h"
#include "online/ui/personalcenterwindow.h"
#include "online/ui/platformloginwindow.h"
#include "online/ui/platformpane.h"
#include "online/ui/registrationwindow.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTcpServer>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QTreeWidget>

using namespace shopdesk;
using namespace Qt::StringLiterals;
using test::child;

namespace {

// Keeps the event loop turning until the condition holds, so that replies and signals can arrive.
// There is no time limit: a condition that never comes true hangs the test, so use it where the
// end is certain.
void spinUntil(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The platform stand-in, the time and address pages, and a pane that opens
// the platform like the test database.
struct PaneFixture {
    // Members are destroyed in reverse order, so the pane goes first, while its settings, the web
    // server and the database still exist. Keep it declared after them.
    test::PlatformFixture platform;
    test::HttpStandIn web;
    std::unique_ptr<Settings> settings;
    MessageRecorder rec;
    std::unique_ptr<PlatformPane> pane;
    QString number = u"demo"_s;
    QString password = u"demo123"_s;
    // Read at each connection attempt, so a test can set it after start().
    bool connectFails = false;
    // What the login window does; by default it logs in with number/password.
    std::function<void(PlatformLoginWindow &)> onLogin;
    // Receives dialogs other than the connect and login windows, such as registration. When it is
    // empty, such a dialog is left untouched and its present result is returned.
    std::function<void(QDialog &)> onOther;
    int connectWindows = 0;

    // Returns false at the first step that fails. The server has to listen before its addresses
    // can be written to the settings, and the hooks are set before a test presses a button.
    bool start(bool timePageUp = true)
    {
        if (!platform.start() || !web.listen())
            return false;
        settings = std::make_unique<Settings>(platform.base.runDirectory());
        web.pages.insert("/stime.asp", toGbk(u"document.write('2012年4月30日');var hrs = 10;var min = 5;var sec = 3;"_s));
        web.pages.insert("/ips8.asp", toGbk(u"您的IP地址是：[10.1.2.3]"_s));
        const QString timeUrl = timePageUrl(timePageUp);
        if (!settings->writeDefaultFile()
            || !settings->write(OnlineKeys::section,
                                {{OnlineKeys::timePage, timeUrl}, {OnlineKeys::ipPage, web.url(u"/ips8.asp"_s)}}))
            return false;
        pane = std::make_unique<PlatformPane>(*settings);
        // Ignores the route and opens a further connection to the fixture's database, so tests can
        // inspect rows while the pane holds its own connection.
        pane->connector = [this](DbConnection &db, const QString &) {
            return !connectFails && platform.base.openAnother(db);
        };
        // Takes the place of running the dialog modally: the code acts on the widgets and returns
        // the result they led to. A dialog that nobody accepts thus counts as rejected.
        pane->dialogRunner = [this](QDialog &d) {
            if (auto *c = qobject_cast<ConnectWindow *>(&d)) {
                ++connectWindows;
                c->chooseRoute(u"VPN"_s);
            } else if (auto *l = qobject_cast<PlatformLoginWindow *>(&d)) {
                // The public address is fetched in the background and stored at login. Without
                // this wait the IP column would depend on which of the two came first.
                spinUntil([this] { return !pane->fetchingAddress(); });
                if (onLogin) {
                    onLogin(*l);
                } else {
                    child<QLineEdit>(l, u"编辑框_账号"_s)->setText(number);
                    child<QLineEdit>(l, u"编辑框_密码"_s)->setText(password);
                    // The result is read right after this click, so it relies on the click
                    // returning after the login has ended.
                    child<QPushButton>(l, u"图形登录"_s)->click();
                }
            } else if (onOther) {
                onOther(d);
            }
            return d.result();
        };
        return true;
    }
    QString timePageUrl(bool up) const
    {
        // The closed port gives a well-formed address at which nothing answers.
        return up ? web.url(u"/stime.asp"_s) : u"http://127.0.0.1:%1/stime.asp"_s.arg(test::closedPort());
    }

    void login()
    {
        // The button returns when the windows are done, but the categories are still loading then.
        // After a refused login nothing is loading and the wait ends at once.
        pane->loginButton();
        spinUntil([this] { return !pane->loadingTree(); });
    }
    QString label(const QString &name) { return child<QLabel>(pane.get(), name)->text(); }
    QTreeWidget *tree() { return child<QTreeWidget>(pane.get(), u"树型框_分类框"_s); }
};

} // namespace

class PlatformPaneTest : public QObject {
    Q_OBJECT

private slots:
    // Follows one login from the empty pane to the list of goods: first the member's labels and
    // the stored row, then the tree and what choosing a node does.
    void loginShowsMemberAndCatalogue()
    {
        PaneFixture f;
        QVERIFY(f.start());
        // Before a login the labels have no leading space, unlike " 1级" and " 25金币" afterwards.
        // The comparisons are exact, so the space matters.
        QCOMPARE(f.label(u"标签_用户等级"_s), u"0级"_s);
        QCOMPARE(f.label(u"标签_金币"_s), u"0金币"_s);
        QCOMPARE(f.label(u"经验条"_s), u"0/0"_s);
        f.login();
        QCOMPARE(f.connectWindows, 1);
        QCOMPARE(f.pane->account(), u"demo"_s);
        QCOMPARE(f.label(u"标签_用户姓名"_s), u"张三"_s);
        QCOMPARE(f.label(u"标签_用户等级"_s), u" 1级"_s);
        QCOMPARE(f.label(u"经验条"_s), u"3/10"_s);
        auto *bar = child<QProgressBar>(f.pane.get(), u"进度条_经验"_s);
        QCOMPARE(bar->maximum(), 10);
        QCOMPARE(bar->value(), 3);
        // The previous login was on another day: five coins, once a day.
        QCOMPARE(f.label(u"标签_金币"_s), u" 25金币"_s);
        // 20 coins plus the reward of 5 are in the row too, so the label does not just show a
        // number of its own.
        QCOMPARE(f.platform.account(u"demo"_s, u"Cash"_s), u"25"_s);
        // The settings remember the computer's own date, whereas the row gets the network time
        // from the page.
        QCOMPARE(f.settings->read(u"User1"_s, u"time"_s), dateText(QDate::currentDate()));
        QCOMPARE(f.settings->read(u"User1"_s, u"username"_s), u"demo"_s);
        QCOMPARE(f.platform.account(u"demo"_s, u"IP"_s), u"10.1.2.3"_s);
        QCOMPARE(f.platform.account(u"demo"_s, u"Logintime"_s), u"2012年4月30日10时5分3秒"_s);
        QVERIFY(f.rec.entries.isEmpty());
        QCOMPARE(child<QAction>(f.pane.get(), u"按钮_登录"_s)->text(), u"注销"_s);
        QVERIFY(child<QPushButton>(f.pane.get(), u"按钮_个人中心"_s)->isEnabled());
        // isVisibleTo asks whether the bar would show if the pane did. Plain isVisible would be
        // false for a pane that is not on screen and would prove nothing.
        QVERIFY(!child<QProgressBar>(f.pane.get(), u"进度条_读取分类"_s)->isVisibleTo(f.pane.get()));

        QTreeWidget *tree = f.tree();
        QVERIFY(tree->isEnabled());
        QCOMPARE(tree->topLevelItemCount(), 2);
        QTreeWidgetItem *computers = tree->topLevelItem(0);
        QCOMPARE(computers->text(0), u"电脑整机"_s);
        // A category with children first gets one placeholder, so that the tree draws it as one
        // that can be opened. The one without children gets none.
        QCOMPARE(computers->child(0)->text(0), PlatformPane::placeholderText());
        QCOMPARE(tree->topLevelItem(1)->childCount(), 0);
        // Opening the node replaces the placeholder by its two subcategories. They are there as
        // soon as the call returns, so no wait is needed.
        computers->setExpanded(true);
        QCOMPARE(computers->childCount(), 2);
        QCOMPARE(computers->child(0)->text(0), u"笔记本"_s);

        // Choosing a subcategory fills the list of goods and brings its tab to the front.
        tree->setCurrentItem(computers->child(0));
        auto *goods = child<QListWidget>(f.pane.get(), u"商品显示列表"_s);
        QStringList names;
        for (int i = 0; i < goods->count(); ++i)
            names << goods->item(i)->text();
        QCOMPARE(names, (QStringList{u"联想 小新14"_s, u"华为 MateBook 14"_s, u"戴尔 灵越14"_s}));
        auto *tabs = child<QTabWidget>(f.pane.get(), u"高级选择夹_供货平台"_s);
        QCOMPARE(tabs->tabText(tabs->currentIndex()), u"供货"_s);
        // Bold type marks the chosen subcategory. It must go when the choice moves on, or several
        // would seem chosen.
        QVERIFY(computers->child(0)->font(0).bold());
        tree->setCurrentItem(computers);
        QVERIFY(!computers->child(0)->font(0).bold());
        test::saveShot(f.pane.get(), u"platformpane"_s);
    }

    void logoutAndLoginAgain()
    {
        PaneFixture f;
        QVERIFY(f.start());
        f.login();
        // Logging out closes the connection: the next login connects again.
        bool asked = false;
        // The login window is turned down this time, which keeps the pane logged out for the
        // checks that follow.
        f.onLogin = [&asked](PlatformLoginWindow &w) {
            asked = true;
            w.reject();
        };
        // While someone is logged in the same button logs out, and then offers a new login
        // straight away. That is why one press gives both a message and a second connect window.
        f.pane->loginButton();
        QCOMPARE(f.rec.entries.size(), 1);
        QCOMPARE(f.rec.entries.first().text, u"注销当前用户成功！"_s);
        QCOMPARE(f.rec.entries.first().title, u"OK"_s);
        QVERIFY(asked);
        QCOMPARE(f.connectWindows, 2);
        QCOMPARE(f.pane->account(), QString());
        QCOMPARE(f.tree()->topLevelItemCount(), 0);
        QCOMPARE(f.label(u"标签_用户等级"_s), u"0级"_s);
        QCOMPARE(child<QAction>(f.pane.get(), u"按钮_登录"_s)->text(), u"登录"_s);
        QCOMPARE(child<QAction>(f.pane.get(), u"按钮_登录"_s)->toolTip(), u"登录平台账号！"_s);
        // Without an account these actions stop at a warning, so they do not reach the closed
        // connection.
        f.pane->expandAll();
        SHOPDESK_VERIFY_MESSAGE(f.rec, u"请先登录供货账号！"_s, u"NO"_s, MsgIcon::Warning);
        f.pane->openStore();
        SHOPDESK_VERIFY_MESSAGE(f.rec, u"请先登录供货账号！"_s, u"NO"_s, MsgIcon::Warning);

        // The same day again: no second reward.
        f.onLogin = nullptr;
        // The first login stored 30 April in the row, and the page still gives that date. Previous
        // and present day are equal, so the 25 coins stay.
        f.login();
        QCOMPARE(f.label(u"标签_金币"_s), u" 25金币"_s);
        QCOMPARE(f.tree()->topLevelItemCount(), 2);
        QCOMPARE(child<QAction>(f.pane.get(), u"按钮_登录"_s)->text(), u"注销"_s);
    }

    void loginRefused_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        // Empty boxes have their own messages and are not treated as a wrong account or password.
        // The icon is part of what is checked: a wrong password is the one case here shown as
        // information.
        QTest::newRow("empty account") << QString() << u"x"_s << u"登录账号不能为空！"_s << int(MsgIcon::Warning);
        QTest::newRow("empty password") << u"demo"_s << QString() << u"登录密码不能为空！"_s << int(MsgIcon::Warning);
        QTest::newRow("wrong password") << u"demo"_s << u"bad"_s << u"用户密码验证错误！"_s
                                        << int(MsgIcon::Information);
        QTest::newRow("injection") << u"x' OR '1'='1"_s << u"x' OR '1'='1"_s << u"无该用户！"_s
                                   << int(MsgIcon::Warning);
        // The vendor's phone number from the settings is joined to the end of this message.
        // Without one the text ends at the exclamation mark, as the registration test shows.
        QTest::newRow("frozen") << u"frozen"_s << u"frozen123"_s << u"该账号已被冻结！\n请与管理员联系！0571-1234"_s
                                << int(MsgIcon::Warning);
    }

    void loginRefused()
    {
        QFETCH(QString, number);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(int, icon);
        PaneFixture f;
        QVERIFY(f.start());
        QVERIFY(f.settings->write(OnlineKeys::section, OnlineKeys::vendorPhone, u"0571-1234"_s));
        f.number = number;
        f.password = password;
        f.login();
        SHOPDESK_VERIFY_MESSAGE(f.rec, message, u"NO"_s, MsgIcon(icon));
        // After a refusal the pane must look as it did before: no account, no categories, and no
        // address written to a row.
        QCOMPARE(f.pane->account(), QString());
        QCOMPARE(f.tree()->topLevelItemCount(), 0);
        QCOMPARE(f.platform.account(u"demo"_s, u"IP"_s), QString());
    }

    void wrongPasswordEmptiesTheBox()
    {
        PaneFixture f;
        QVERIFY(f.start());
        f.onLogin = [](PlatformLoginWindow &w) {
            child<QLineEdit>(&w, u"编辑框_账号"_s)->setText(u"demo"_s);
            child<QLineEdit>(&w, u"编辑框_密码"_s)->setText(u"bad"_s);
            w.login();
            // A failed check inside a lambda leaves just the lambda, not the test. The failure is
            // still recorded, but the code after the login goes on running.
            QCOMPARE(child<QLineEdit>(&w, u"编辑框_密码"_s)->text(), QString());
            // The window must stay open for another try. It may not be on screen under this
            // runner, so a result other than Accepted is enough.
            QVERIFY(w.isVisible() || w.result() != QDialog::Accepted);
            QCOMPARE(child<QLineEdit>(&w, u"编辑框_密码"_s)->echoMode(), QLineEdit::Password);
            w.reject();
        };
        f.login();
        QCOMPARE(f.pane->account(), QString());
    }

    void serverUnreachable()
    {
        PaneFixture f;
        QVERIFY(f.start());
        f.connectFails = true;
        f.onOther = [](QDialog &) { QFAIL("no other window"); };
        bool loginShown = false;
        // Setting a flag is all this does, so that the test can show the login window is not
        // reached without a connection.
        f.onLogin = [&loginShown](PlatformLoginWindow &) { loginShown = true; };
        int result = -1;
        QString prompt;
        // The runner set by start() is copied into "old" before the new one takes its place.
        // Taking it by reference would make the new runner call itself.
        f.pane->dialogRunner = [&, old = f.pane->dialogRunner](QDialog &d) {
            if (auto *c = qobject_cast<ConnectWindow *>(&d)) {
                c->chooseRoute(u"VPN"_s);
                // The window stays, showing its prompt, for another route.
                result = c->result();
                prompt = child<QLabel>(c, u"标签_状态"_s)->text();
                // Ends the attempt as if the clerk had closed the window; the pane must then give
                // up instead of going on to the login.
                return int(QDialog::Rejected);
            }
            return old(d);
        };
        f.pane->loginButton();
        SHOPDESK_VERIFY_MESSAGE(f.rec, u"连接服务器失败"_s, u"NO"_s, MsgIcon::Warning);
        QVERIFY(!loginShown);
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(prompt, ConnectWindow::promptText());
        // A failed attempt must not leave a half-open connection that later code would take for a
        // login.
        QVERIFY(!f.pane->platform().isOpen());
    }

    // Downloads never wait for Qt's global pool, which the painter shares.
    void loginWhileTheGlobalPoolIsBusy()
    {
        PaneFixture f;
        QVERIFY(f.start());
        QSemaphore release;
        // One blocked task for each thread the pool may use, so that a further task would wait in
        // the queue.
        const int busy = QThreadPool::globalInstance()->maxThreadCount();
        for (int i = 0; i < busy; ++i)
            QThreadPool::globalInstance()->start([&release] { release.acquire(); });
        // Runs on every way out of the test, including a failed check. It is declared after the
        // semaphore and so runs before that is destroyed; the waiting tasks still use it and must
        // end first.
        const auto freePool = qScopeGuard([&] {
            release.release(busy);
            QThreadPool::globalInstance()->waitForDone();
        });
        bool addressArrived = false;
        // The fixture's own login step waits without a limit and would hang if the download did
        // wait for the global pool. This one handles the login window itself and leaves the others
        // to the old runner.
        f.pane->dialogRunner = [&, old = f.pane->dialogRunner](QDialog &d) {
            auto *l = qobject_cast<PlatformLoginWindow *>(&d);
            if (!l)
                return old(d);
            // Ten seconds turn a stuck download into a failed check instead of a hang.
            QDeadlineTimer deadline(10000);
            while (f.pane->fetchingAddress() && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            addressArrived = !f.pane->fetchingAddress();
            child<QLineEdit>(l, u"编辑框_账号"_s)->setText(f.number);
            child<QLineEdit>(l, u"编辑框_密码"_s)->setText(f.password);
            child<QPushButton>(l, u"图形登录"_s)->click();
            return l->result();
        };
        f.pane->loginButton();
        QVERIFY(addressArrived);
        // The date is exactly 10 characters long, so this compares the day and leaves out the
        // clock.
        QCOMPARE(f.platform.account(u"demo"_s, u"Logintime"_s).left(10), u"2012年4月30日"_s.left(10));
    }

    // A time page that never answers: the clerk closes the login window
    // while it waits, and nothing is logged in.
    void closingTheLoginWhileTheTimeHangs()
    {
        PaneFixture f;
        // Listens but never answers: a connection can be made, yet no reply comes, unlike a closed
        // port, which fails at once.
        QTcpServer hung;
        QVERIFY(hung.listen(QHostAddress::LocalHost));
        QVERIFY(f.start());
        // Written after the pane was built, so the address has to be read from the settings when
        // the time is fetched.
        QVERIFY(f.settings->write(OnlineKeys::section, OnlineKeys::timePage,
                                  u"http://127.0.0.1:%1/stime.asp"_s.arg(hung.serverPort())));
        bool closedWhileWaiting = false;
        f.onLogin = [&](PlatformLoginWindow &w) {
            child<QLineEdit>(&w, u"编辑框_账号"_s)->setText(f.number);
            child<QLineEdit>(&w, u"编辑框_密码"_s)->setText(f.password);
            // The timer is set before the click, because the click does not return while the login
            // waits. It fires from the event loop that runs meanwhile, and is tied to the window
            // so that it cannot fire after that is gone.
            QTimer::singleShot(200, &w, [&] {
                // The login button is disabled while the time is being fetched. Without this check
                // the test would also pass if the login had ended before the timer fired.
                closedWhileWaiting = !child<QPushButton>(&w, u"图形登录"_s)->isEnabled();
                w.reject();
            });
            child<QPushButton>(&w, u"图形登录"_s)->click();
        };
        f.login();
        QVERIFY(closedWhileWaiting);
        QVERIFY(f.pane->account().isEmpty());
        // Closing the window is the clerk's own choice and brings up no message.
        QVERIFY(f.rec.entries.isEmpty());
    }

    void timePageUnreachable()
    {
        PaneFixture f;
        // The time page is down, but the address page still works. The login must succeed all the
        // same.
        QVERIFY(f.start(false));
        f.login();
        QCOMPARE(f.pane->account(), u"demo"_s);
        // The text for an unknown time is stored as it is and replaces the earlier login time in
        // the row.
        QCOMPARE(f.platform.account(u"demo"_s, u"Logintime"_s), u"时分秒"_s);
        // Without a network date there is nothing to compare: no coins.
        QCOMPARE(f.label(u"标签_金币"_s), u" 20金币"_s);
        QVERIFY(f.rec.entries.isEmpty());
    }

    void hourlyTimer()
    {
        PaneFixture f;
        QVERIFY(f.start());
        f.login();
        // One hour in milliseconds. The timer runs from the login on; the test calls its slot
        // itself instead of waiting.
        QCOMPARE(child<QTimer>(f.pane.get(), u"时钟_经验"_s)->interval(), 3600000);
        QVERIFY(child<QTimer>(f.pane.get(), u"时钟_经验"_s)->isActive());
        // The login stored 10 o'clock; an hour later one point is added.
        f.web.pages.insert("/stime.asp", toGbk(u"document.write('2012年4月30日');var hrs = 11;var min = 5;var sec = 3;"_s));
        // The spy must exist before the tick, or a signal sent early would be missed and the wait
        // below would not end.
        QSignalSpy done(f.pane.get(), &PlatformPane::hourDone);
        f.pane->hourTick();
        spinUntil([&done] { return !done.isEmpty(); });
        // The stored hour is 10 and the page now says 11, so 3 points become 4 in the row. The
        // label keeps the 3/10 read at login.
        QCOMPARE(f.platform.account(u"demo"_s, u"Experience"_s), u"4"_s);
        QCOMPARE(f.label(u"经验条"_s), u"3/10"_s);
    }

    void registrationThenRelease()
    {
        PaneFixture f;
        QVERIFY(f.start());
        bool registered = false;
        // Called from within the login window, when its registration button opens the second
        // dialog through the same runner.
        f.onOther = [&](QDialog &d) {
            auto *r = qobject_cast<RegistrationWindow *>(&d);
            // If another dialog came, the cast gives null and the lambda ends here, before the
            // pointer is used. The flag set near its end then stays false and the test fails
            // below.
            QVERIFY(r);
            QCOMPARE(r->windowTitle(), u"账号注册"_s);
            child<QPushButton>(r, u"按钮_个人会员"_s)->click();
            SHOPDESK_VERIFY_MESSAGE(f.rec, u"未开放个人注册！"_s, u"NO"_s, MsgIcon::Warning);
            child<QPushButton>(r, u"按钮_企业会员"_s)->click();
            // Sent with empty boxes first: the refusal keeps the window open, and the same window
            // is then filled in.
            child<QPushButton>(r, u"按钮_企业注册"_s)->click();
            SHOPDESK_VERIFY_MESSAGE(f.rec, u"部分内容不能为空！"_s, u"NO"_s, MsgIcon::Warning);
            // The account is typed with a space and registered as "newshop", the name used from
            // here on.
            const QList<QPair<QString, QString>> typed{
                {u"编辑框_账号"_s, u"new shop"_s},     {u"编辑框_密码"_s, u"secret77"_s},
                {u"编辑框_姓名"_s, u"王五"_s},         {u"编辑框_公司名称"_s, u"澄枫电器"_s},
                {u"编辑框_手机号码"_s, u"139"_s},      {u"编辑框_联系电话"_s, u"0571"_s},
                {u"编辑框_公司地址"_s, u"文三路"_s},   {u"编辑框_联系QQ"_s, u"10001"_s}};
            for (const auto &[name, text] : typed)
                child<QLineEdit>(r, name)->setText(text);
            // One picture of three is enough to register, unlike the photo page of the personal
            // center, which wants the full set.
            child<PhotoBox>(r, u"照片_门面"_s)->setPicture(test::pngBytes(Qt::red));
            test::saveShot(r, u"registration"_s);
            child<QPushButton>(r, u"按钮_企业注册"_s)->click();
            test::saveShot(r, u"registered"_s);
            const QString done = child<QLabel>(r, u"标签_注册成功"_s)->text();
            // The confirmation shows the account in its stored form, without the space, and must
            // not show the password on screen.
            QVERIFY(done.contains(u"登录账号：newshop"_s));
            QVERIFY(!done.contains(u"secret77"_s));
            // The boxes are emptied after success, so a second click cannot send the same
            // registration again.
            QCOMPARE(child<QLineEdit>(r, u"编辑框_账号"_s)->text(), QString());
            registered = true;
            r->reject();
        };
        f.onLogin = [](PlatformLoginWindow &w) {
            test::saveShot(&w, u"platformlogin"_s);
            // The click returns after the registration window has closed, so the account exists
            // when it is typed into the login boxes below.
            child<QPushButton>(&w, u"图形注册"_s)->click();
            child<QLineEdit>(&w, u"编辑框_账号"_s)->setText(u"newshop"_s);
            child<QLineEdit>(&w, u"编辑框_密码"_s)->setText(u"secret77"_s);
            w.login();
            w.reject();
        };
        f.login();
        QVERIFY(registered);
        // This is the message of the login try that follows the registration. No vendor phone is
        // set here, so nothing follows the exclamation mark.
        QCOMPARE(f.rec.last().text, u"该账号已被冻结！\n请与管理员联系！"_s);
        QCOMPARE(f.platform.account(u"newshop"_s, u"Ban"_s), u"真"_s);
        QCOMPARE(unpackPicture(f.platform.accountBytes(u"newshop"_s, u"Facade"_s)), test::pngBytes(Qt::red));

        // Stands for the administrator's release. The pane has no part in it, so the row is
        // changed directly.
        QVERIFY(f.platform.run(u"update User_name set Ban=? where Number=?"_s, {u"假"_s, u"newshop"_s}));
        // With the handler gone, the fixture's default login takes over and uses the number and
        // password set here.
        f.onLogin = nullptr;
        f.number = u"newshop"_s;
        f.password = u"secret77"_s;
        f.login();
        QCOMPARE(f.pane->account(), u"newshop"_s);
    }

    void personalCenter()
    {
        PaneFixture f;
        QVERIFY(f.start());
        f.login();
        bool shown = false;
        f.onOther = [&](QDialog &d) {
            auto *w = qobject_cast<PersonalCenterWindow *>(&d);
            QVERIFY(w);
            shown = true;
            QCOMPARE(child<QLineEdit>(w, u"编辑框_账号"_s)->text(), u"demo"_s);
            QCOMPARE(child<QLineEdit>(w, u"编辑框_姓名"_s)->text(), u"张三"_s);
            child<QLineEdit>(w, u"编辑框_公司名称"_s)->setText(u"新公司"_s);
            // The password box was left empty, so this saves the profile and keeps the password.
            child<QPushButton>(w, u"按钮_应用"_s)->click();
            SHOPDESK_VERIFY_MESSAGE(f.rec, u"应用成功！"_s, u"OK"_s, MsgIcon::Information);
            QCOMPARE(f.platform.account(u"demo"_s, u"Companyname"_s), u"新公司"_s);
            child<QLineEdit>(w, u"编辑框_密码"_s)->setText(u"changed1"_s);
            child<QPushButton>(w, u"按钮_应用"_s)->click();
            // The new password is not left standing in the box after it was saved. Another click
            // on apply therefore does not send it again.
            QCOMPARE(child<QLineEdit>(w, u"编辑框_密码"_s)->text(), QString());

            child<QPushButton>(w, u"图形_公司照片"_s)->click();
            QCOMPARE(w->currentPage(), int(PersonalCenterWindow::PhotosPage));
            child<PhotoBox>(w, u"照片_门面"_s)->setPicture(test::pngBytes(Qt::red));
            // The same button saves whichever page is in front. Here that is the photo page with
            // one picture of three, which is refused with a message; the two pictures added next
            // complete the set.
            child<QPushButton>(w, u"按钮_应用"_s)->click();
            SHOPDESK_VERIFY_MESSAGE(f.rec, u"为设置图片信息！"_s, u"NO"_s, MsgIcon::Warning);
            child<PhotoBox>(w, u"照片_执照"_s)->setPicture(test::pngBytes(Qt::green));
            child<PhotoBox>(w, u"照片_身份证"_s)->setPicture(test::pngBytes(Qt::blue));
            child<QPushButton>(w, u"按钮_应用"_s)->click();
            SHOPDESK_VERIFY_MESSAGE(f.rec, u"应用成功！"_s, u"OK"_s, MsgIcon::Information);
            test::saveShot(w, u"personalcenter"_s);
            w->reject();
        };
        child<QPushButton>(f.pane.get(), u"按钮_个人中心"_s)->click();
        // The click returns when the dialog is done. The flag catches the case where no window was
        // opened and the checks inside the handler did not run.
        QVERIFY(shown);
        QCOMPARE(unpackPicture(f.platform.accountBytes(u"demo"_s, u"License"_s)), test::pngBytes(Qt::green));
        // The password set on the first page is still in place after the photos were saved.
        QCOMPARE(f.platform.account(u"demo"_s, u"Cipher"_s), u"changed1"_s);
    }
};

SHOPDESK_TEST(PlatformPaneTest)
#include "platformpane_test.moc"
