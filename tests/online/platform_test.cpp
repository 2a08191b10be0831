/*
 * Runs the supply platform's functions against a small database filled afresh for each test, and
 * checks both what they return and what they leave in the User_name row. Login, registration,
 * profile, pictures, daily coins, hourly experience and the catalogue are covered, followed by the
 * settings that choose the server. Functions that save text return an empty string on success and
 * the message for the user on refusal. Times are passed in as text, so no test here depends on a
 * clock or a web page.
 */
#include "platformfixture.h"
#include "testregistry.h"
#include "testsupport.h"

#include "config/settings.h"
#include "db/serverconnection.h"
#include "online/onlinesettings.h"
#include "online/platform.h"

#include <QFile>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
// The network time used as "now". The reward rows compare its date, 30 April, and the experience
// rows its hour, 10.
const QString loginTime = u"2012年4月30日10时5分3秒"_s;

// Builds a registration that is accepted as it stands, so a test can spoil one field and know
// which one caused the refusal. The password has a space in it to show that spaces are taken out
// before storing. The three pictures differ in colour, so swapped columns would be noticed.
Registration sampleRegistration(const QString &number = u"newshop"_s)
{
    Registration r;
    r.number = number;
    r.password = u"pw 2024"_s;
    // The braces fill the profile by position. A field added or moved in the profile type would
    // shift the values after it.
    r.profile = {u"王五"_s,     u"男"_s,         u"330100000"_s, u"澄枫电器"_s, u"杭州文三路1号"_s,
                 u"100万"_s,    u"家电"_s,       u"13900000001"_s, u"0571-888"_s, u"10001"_s,
                 u"wangwu"_s,   u"w@shop.test"_s, u"http://shop.test"_s, u"第一行\n第二行"_s};
    r.registrationDate = u"2012年4月30日"_s;
    r.facade = test::pngBytes(Qt::red);
    r.license = test::pngBytes(Qt::green);
    r.identityCard = test::pngBytes(Qt::blue);
    return r;
}
} // namespace

class PlatformTest : public QObject {
    Q_OBJECT

private slots:
    void loginShowsAccountAndRecordsIt()
    {
        test::PlatformFixture f;
        QVERIFY(f.start());
        // The picture is packed before it goes into the row; login has to unpack it, as the
        // comparison with the plain PNG bytes below shows.
        QVERIFY(f.run(u"update User_name set Head=? where Number=?"_s, {packPicture(test::pngBytes(Qt::red)), u"demo"_s}));
        const LoginOutcome out = platformLogin(f.db(), u"demo"_s, u"demo123"_s, u"10.1.2.3"_s, loginTime);
        QCOMPARE(int(out.status), int(LoginStatus::LoggedIn));
        QCOMPARE(out.account.name, u"张三"_s);
        QCOMPARE(out.account.grade, 1);
        QCOMPARE(out.account.experience, 3);
        QCOMPARE(out.account.experienceNeeded, 10);
        QCOMPARE(out.account.cash, 20);
        QCOMPARE(out.account.head, test::pngBytes(Qt::red));
        // Login hands back the time that was stored before it and writes the new one into the row.
        // The old value has to be read first, or the daily reward would compare the new time with
        // itself.
        QCOMPARE(out.account.previousLoginTime, u"2012年4月29日9时0分0秒"_s);
        QCOMPARE(f.account(u"demo"_s, u"IP"_s), u"10.1.2.3"_s);
        QCOMPARE(f.account(u"demo"_s, u"Logintime"_s), loginTime);
    }

    void loginRefused_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::newRow("wrong password") << u"demo"_s << u"wrong"_s << int(LoginStatus::WrongPassword);
        // Quotes and OR in the password or account are plain text to compare with, so they match
        // no row.
        QTest::newRow("password as injection") << u"demo"_s << u"x' OR '1'='1"_s << int(LoginStatus::WrongPassword);
        QTest::newRow("account as injection") << u"x' OR '1'='1"_s << u"demo123"_s << int(LoginStatus::NoAccount);
        QTest::newRow("unknown") << u"nobody"_s << u"demo123"_s << int(LoginStatus::NoAccount);
        // The account is compared for equality, so a percent sign does not stand for other names.
        QTest::newRow("wildcard") << u"%"_s << u"%"_s << int(LoginStatus::NoAccount);
        QTest::newRow("frozen") << u"frozen"_s << u"frozen123"_s << int(LoginStatus::Frozen);
        // The password is checked before the freeze: a wrong one gives WrongPassword even for a
        // frozen account, so the freeze is told just to someone who knows the password.
        QTest::newRow("frozen, wrong password") << u"frozen"_s << u"nope"_s << int(LoginStatus::WrongPassword);
        QTest::newRow("very long") << QString(10000, u'x') << u"a"_s << int(LoginStatus::NoAccount);
    }

    void loginRefused()
    {
        QFETCH(QString, number);
        QFETCH(QString, password);
        QFETCH(int, status);
        test::PlatformFixture f;
        QVERIFY(f.start());
        // The stored time is read before the attempt and compared afterwards, because a refused
        // login must not write to the row. The frozen account's IP staying empty shows the same
        // for an account that exists but may not enter.
        const QString before = f.account(u"demo"_s, u"Logintime"_s);
        QCOMPARE(int(platformLogin(f.db(), number, password, u"10.1.2.3"_s, loginTime).status), status);
        QCOMPARE(f.account(u"demo"_s, u"Logintime"_s), before);
        QCOMPARE(f.account(u"frozen"_s, u"IP"_s), QString());
    }

    void registeredAccountWaitsForRelease()
    {
        test::PlatformFixture f;
        QVERIFY(f.start());
        const Registration r = sampleRegistration();
        QCOMPARE(registerAccount(f.db(), r), QString());
        // Pairs of column and expected text. Two differ from what a reader might expect: Cipher
        // holds "pw2024" without the space typed, and Fontsize holds the third profile value. Type
        // and Ban are not in the sample registration; registering sets them itself.
        const QList<QPair<QString, QString>> stored{
            {u"Cipher"_s, u"pw2024"_s},        {u"Type"_s, u"企业"_s},
            {u"name"_s, u"王五"_s},            {u"Sex"_s, u"男"_s},
            {u"Fontsize"_s, u"330100000"_s},   {u"Companyname"_s, u"澄枫电器"_s},
            {u"Address"_s, u"杭州文三路1号"_s}, {u"Capital"_s, u"100万"_s},
            {u"Main"_s, u"家电"_s},            {u"Mobile"_s, u"13900000001"_s},
            {u"Telephone"_s, u"0571-888"_s},   {u"QQ"_s, u"10001"_s},
            {u"Ali"_s, u"wangwu"_s},           {u"email"_s, u"w@shop.test"_s},
            {u"Home"_s, u"http://shop.test"_s}, {u"Introduction"_s, u"第一行\n第二行"_s},
            {u"Ban"_s, u"真"_s},               {u"Registrationtime"_s, u"2012年4月30日"_s},
        };
        for (const auto &[column, value] : stored)
            QCOMPARE(f.account(u"newshop"_s, column), value);
        // Picture columns hold packed bytes, so they are unpacked before being compared with the
        // originals.
        QCOMPARE(unpackPicture(f.accountBytes(u"newshop"_s, u"Facade"_s)), r.facade);
        QCOMPARE(unpackPicture(f.accountBytes(u"newshop"_s, u"License"_s)), r.license);
        QCOMPARE(unpackPicture(f.accountBytes(u"newshop"_s, u"Identitycard"_s)), r.identityCard);

        // The password is right, yet the status is Frozen, since a new account starts with Ban set
        // to 真. Changing that one column to 假 is enough to let the same login through.
        QCOMPARE(int(platformLogin(f.db(), u"newshop"_s, u"pw2024"_s, {}, loginTime).status), int(LoginStatus::Frozen));
        QVERIFY(f.run(u"update User_name set Ban=? where Number=?"_s, {u"假"_s, u"newshop"_s}));
        QCOMPARE(int(platformLogin(f.db(), u"newshop"_s, u"pw2024"_s, {}, loginTime).status), int(LoginStatus::LoggedIn));
    }

    void registrationRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        // Two spaces count as empty, so a blank account name cannot be registered.
        QTest::newRow("no account") << u"number"_s << u"  "_s << u"部分内容不能为空！"_s;
        QTest::newRow("no password") << u"password"_s << QString() << u"部分内容不能为空！"_s;
        QTest::newRow("no QQ") << u"qq"_s << QString() << u"部分内容不能为空！"_s;
        QTest::newRow("taken") << u"number"_s << u"demo"_s << u"该账号已被注册，请换一个账号！"_s;
        // The zero character is added as a QChar, since it would be easy to lose in a literal. The
        // message names the field at fault.
        QTest::newRow("control character") << u"name"_s << (u"王"_s + QChar(0)) << u"姓名中不能有控制字符！"_s;
        QTest::newRow("too long") << u"address"_s << QString(10000, u'路') << u"公司地址最多100个字！"_s;
        // 21 characters is one more than the limit, while the address above is far beyond its
        // limit of 100.
        QTest::newRow("long account") << u"number"_s << QString(21, u'a') << u"账号最多20个字，密码最多30个字！"_s;
    }

    void registrationRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        test::PlatformFixture f;
        QVERIFY(f.start());
        Registration r = sampleRegistration();
        // The row's field name picks the one value to spoil. A misspelt name would leave the
        // registration valid, and the comparison of the message would then fail.
        if (field == u"number"_s)
            r.number = value;
        else if (field == u"password"_s)
            r.password = value;
        else if (field == u"qq"_s)
            r.profile.qq = value;
        else if (field == u"name"_s)
            r.profile.name = value;
        else if (field == u"address"_s)
            r.profile.address = value;
        QCOMPARE(registerAccount(f.db(), r), message);
        // A refusal must leave no row behind, not even a partial one. The count for demo shows
        // that the "taken" case added no second row and did not remove the first.
        QCOMPARE(f.accounts(u"newshop"_s), 0);
        QCOMPARE(f.accounts(u"demo"_s), 1);
    }

    void profileKeepsOrChangesPassword()
    {
        test::PlatformFixture f;
        QVERIFY(f.start());
        // The profile is loaded, changed and saved whole, so fields left alone here are written
        // back with the values they were read with.
        auto profile = loadProfile(f.db(), u"demo"_s);
        QVERIFY(profile);
        QCOMPARE(profile->name, u"张三"_s);
        profile->companyName = u"新公司"_s;
        profile->introduction = u"介绍"_s;
        // An empty password argument means "keep the present one". The login with demo123 that
        // follows shows that it was not overwritten by the empty text.
        QCOMPARE(saveProfile(f.db(), u"demo"_s, *profile, QString()), QString());
        QCOMPARE(f.account(u"demo"_s, u"Companyname"_s), u"新公司"_s);
        QCOMPARE(f.account(u"demo"_s, u"Introduction"_s), u"介绍"_s);
        QCOMPARE(int(platformLogin(f.db(), u"demo"_s, u"demo123"_s, {}, loginTime).status), int(LoginStatus::LoggedIn));

        // A password that is not empty replaces the old one at once: demo123 now fails and newpass
        // works.
        QCOMPARE(saveProfile(f.db(), u"demo"_s, *profile, u"newpass"_s), QString());
        QCOMPARE(int(platformLogin(f.db(), u"demo"_s, u"demo123"_s, {}, loginTime).status), int(LoginStatus::WrongPassword));
        QCOMPARE(int(platformLogin(f.db(), u"demo"_s, u"newpass"_s, {}, loginTime).status), int(LoginStatus::LoggedIn));

        // The length check comes before the write, so the column still holds the empty text of the
        // earlier saves and not a shortened number.
        profile->telephone = QString(10000, u'1');
        QCOMPARE(saveProfile(f.db(), u"demo"_s, *profile, QString()), u"联系电话最多30个字！"_s);
        QCOMPARE(f.account(u"demo"_s, u"Telephone"_s), QString());
    }

    void photosAndHeadRoundTrip()
    {
        test::PlatformFixture f;
        QVERIFY(f.start());
        // Three colours again, so that a facade saved as a licence would not pass.
        const CompanyPhotos photos{test::pngBytes(Qt::red), test::pngBytes(Qt::green), test::pngBytes(Qt::blue)};
        QVERIFY(savePhotos(f.db(), u"demo"_s, photos));
        const auto loaded = loadPhotos(f.db(), u"demo"_s);
        QVERIFY(loaded);
        QCOMPARE(loaded->facade, photos.facade);
        QCOMPARE(loaded->license, photos.license);
        QCOMPARE(loaded->identityCard, photos.identityCard);
        // Stored compressed, not as the file's bytes.
        QCOMPARE(f.accountBytes(u"demo"_s, u"Facade"_s), qCompress(photos.facade));
        QVERIFY(saveHead(f.db(), u"demo"_s, test::pngBytes(Qt::yellow)));
        // The head picture has no load function in use here; it comes back as part of the account
        // that login returns.
        QCOMPARE(platformLogin(f.db(), u"demo"_s, u"demo123"_s, {}, loginTime).account.head, test::pngBytes(Qt::yellow));
    }

    // The account starts with 20 coins and the reward is 5, so an expected 25 means granted and 20
    // means refused.
    void dailyReward_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<int>("cash");
        QTest::newRow("new day") << loginTime << u"2012年4月29日9时0分0秒"_s << 25;
        QTest::newRow("same day") << loginTime << u"2012年4月30日8时0分0秒"_s << 20;
        // No earlier login counts as another day.
        QTest::newRow("first login") << loginTime << QString() << 25;
        // The two texts differ, but "时分秒" holds no date. Without that check an unreachable time
        // page would pay out at each login.
        QTest::newRow("time page unreachable") << u"时分秒"_s << u"2012年4月29日9时0分0秒"_s << 20;
    }

    void dailyReward()
    {
        QFETCH(QString, now);
        QFETCH(QString, previous);
        QFETCH(int, cash);
        test::PlatformFixture f;
        QVERIFY(f.start());
        const auto result = grantDailyReward(f.db(), u"demo"_s, now, previous);
        // The result has a value just when coins were granted, and it is then the new total, not
        // the amount added.
        QCOMPARE(result.has_value(), cash != 20);
        if (result)
            QCOMPARE(*result, cash);
        QCOMPARE(f.account(u"demo"_s, u"Cash"_s), QString::number(cash));
    }

    void rewardIsAnIncrementOnTheServer()
    {
        // Another client of the same account adds coins in between: both count.
        test::PlatformFixture f;
        QVERIFY(f.start());
        QVERIFY(f.run(u"update User_name set Cash=Cash+100 where Number=?"_s, {u"demo"_s}));
        // 20 + 100 + 5 = 125. Writing back a total worked out from the 20 known earlier would give
        // 25 and lose the other client's coins.
        QCOMPARE(grantDailyReward(f.db(), u"demo"_s, loginTime, QString()), std::optional<int>(125));
    }

    // The stored login time and "now" decide whether a point is due; the experience the level
    // needs, 10 for this account, decides whether the grade rises instead.
    void hourlyExperience_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("experience");
        QTest::addColumn<QString>("now");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("grade");
        QTest::addColumn<int>("experienceAfter");
        QTest::newRow("one point") << u"2012年4月30日9时0分0秒"_s << 3 << loginTime << true << 1 << 4;
        QTest::newRow("same hour") << u"2012年4月30日10时0分0秒"_s << 3 << loginTime << false << 1 << 3;
        // An hour before the stored one earns nothing, so the hours are compared by size and not
        // just for being different.
        QTest::newRow("earlier hour") << u"2012年4月30日11时0分0秒"_s << 3 << loginTime << false << 1 << 3;
        // With 10 of 10 already reached, the hour brings the next grade and sets experience to 0
        // instead of adding a point.
        QTest::newRow("next level") << u"2012年4月30日9时0分0秒"_s << 10 << loginTime << true << 2 << 0;
        // What lies above the need is dropped: 12 of 10 also gives grade 2 with 0, not 2 left
        // over.
        QTest::newRow("past the need") << u"2012年4月30日9时0分0秒"_s << 12 << loginTime << true << 2 << 0;
        QTest::newRow("no network time") << u"2012年4月30日9时0分0秒"_s << 3 << u"时分秒"_s << false << 1 << 3;
    }

    void hourlyExperience()
    {
        QFETCH(QString, stored);
        QFETCH(int, experience);
        QFETCH(QString, now);
        QFETCH(bool, changed);
        QFETCH(int, grade);
        QFETCH(int, experienceAfter);
        test::PlatformFixture f;
        QVERIFY(f.start());
        // The starting state is written straight into the row, because the function is given no
        // earlier time and has to read it from there.
        QVERIFY(f.run(u"update User_name set Logintime=?, Experience=? where Number=?"_s, {stored, experience, u"demo"_s}));
        QCOMPARE(addHourlyExperience(f.db(), u"demo"_s, now), changed);
        QCOMPARE(f.account(u"demo"_s, u"Grade"_s), QString::number(grade));
        QCOMPARE(f.account(u"demo"_s, u"Experience"_s), QString::number(experienceAfter));
    }

    void catalogue()
    {
        test::PlatformFixture f;
        QVERIFY(f.start());
        // The count comes as an optional, so a failed query can be told from a platform with no
        // categories.
        QCOMPARE(mainCategoryCount(f.db()), std::optional<int>(2));
        const auto mains = mainCategories(f.db());
        QVERIFY(mains);
        QCOMPARE(mains->size(), 2);
        QCOMPARE(mains->at(0).name, u"电脑整机"_s);
        QCOMPARE(mains->at(0).key, u"1"_s);
        QVERIFY(mains->at(0).hasChildren);
        // The second main category has no children, so a tree can show it without a branch to
        // open.
        QVERIFY(!mains->at(1).hasChildren);
        // The key of a node is what the next level is asked for: "1" gives the subcategories, and
        // "11" from there gives the goods.
        const auto subs = subCategories(f.db(), u"1"_s);
        QVERIFY(subs);
        QCOMPARE(subs->size(), 2);
        QCOMPARE(subs->at(0).name, u"笔记本"_s);
        QCOMPARE(subs->at(0).key, u"11"_s);
        const auto goods = goodsOfCategory(f.db(), u"11"_s);
        QVERIFY(goods);
        QStringList names;
        for (const CatalogueNode &n : *goods)
            names << n.name;
        QCOMPARE(names, (QStringList{u"联想 小新14"_s, u"华为 MateBook 14"_s, u"戴尔 灵越14"_s}));
        // An unknown key gives a list with nothing in it, not a failure. The quotes in it do not
        // widen the query to the goods of other categories.
        QCOMPARE(goodsOfCategory(f.db(), u"x' OR '1'='1"_s)->size(), 0);
    }

    void readsFailWhenClosed()
    {
        DbConnection closed;
        // A connection that was never opened gives no list at all, unlike a category with no
        // entries.
        QVERIFY(!mainCategories(closed));
        // Failed is kept apart from NoAccount, so a lost connection is not reported as a wrong
        // account name.
        QCOMPARE(int(platformLogin(closed, u"demo"_s, u"demo123"_s, {}, loginTime).status), int(LoginStatus::Failed));
    }

    void routesAndConnection()
    {
        test::TempRunDir dir;
        Settings settings(dir.path());
        QVERIFY(settings.writeDefaultFile());
        // These two routes are offered even when no server is configured; addresses from the
        // settings are added after them.
        QCOMPARE(platformRoutes(settings), (QStringList{u"VPN"_s, u"远程"_s}));
        DbConnection db;
        // Nothing configured: no connection, whatever the route.
        QVERIFY(!openPlatform(db, settings, u"VPN"_s));

        // The list of routes is split at the full-width comma as well, which is what a Chinese
        // keyboard produces.
        QVERIFY(settings.write(OnlineKeys::section, {{OnlineKeys::platformRoutes, u"a.example，b.example"_s},
                                                     {OnlineKeys::platformRemote, u"r.example"_s},
                                                     {OnlineKeys::platformDriver, u"PostgreSQL"_s},
                                                     {OnlineKeys::platformUser, u"shopper"_s},
                                                     {OnlineKeys::platformPassword, u"pw"_s}}));
        QCOMPARE(platformRoutes(settings), (QStringList{u"VPN"_s, u"远程"_s, u"a.example"_s, u"b.example"_s}));
        // Three kinds of route lead to a host: VPN gives the local address, 远程 the remote server
        // from the settings, and a listed address stands for itself. A route that is not listed
        // gives an empty host.
        QCOMPARE(platformServer(settings, u"VPN"_s).host, u"127.0.0.1"_s);
        QCOMPARE(platformServer(settings, u"远程"_s).host, u"r.example"_s);
        QCOMPARE(platformServer(settings, u"b.example"_s).host, u"b.example"_s);
        QCOMPARE(platformServer(settings, u"c.example"_s).host, QString());
        const ServerSettings s = platformServer(settings, u"远程"_s);
        // The driver name was written with capitals and comes back in lower case. No database name
        // was written, so "Supply" is the default.
        QCOMPARE(s.driver, u"postgresql"_s);
        QCOMPARE(s.database, u"Supply"_s);
        QCOMPARE(s.user, u"shopper"_s);
        QCOMPARE(s.password, u"pw"_s);

        // A file stand-in opens; a missing file is not created.
        QVERIFY(settings.write(OnlineKeys::section, {{OnlineKeys::platformDriver, u"sqlite"_s},
                                                     {OnlineKeys::platformDatabase, dir.file(u"none.db"_s)}}));
        QVERIFY(!openPlatform(db, settings, u"VPN"_s));
        // SQLite by default creates a missing file when it opens one. A mistyped path would then
        // look like an empty platform, so opening must fail and leave no file.
        QVERIFY(!QFile::exists(dir.file(u"none.db"_s)));
        {
            // This connection lives just inside the braces. It has filled the file and is gone
            // before the platform opens the same file.
            DbConnection maker;
            QVERIFY(maker.openSqlite(dir.file(u"platform.db"_s)));
            QVERIFY(createPlatformTables(maker) && addPlatformSampleRows(maker));
        }
        QVERIFY(settings.write(OnlineKeys::section, OnlineKeys::platformDatabase, dir.file(u"platform.db"_s)));
        // The same connection object is used again after two failed attempts, so a failure must
        // leave it fit for another try.
        QVERIFY(openPlatform(db, settings, u"VPN"_s));
        QCOMPARE(int(platformLogin(db, u"demo"_s, u"demo123"_s, {}, loginTime).status), int(LoginStatus::LoggedIn));
    }
};

SHOPDESK_TEST(PlatformTest)
#include "platform_test.moc"
