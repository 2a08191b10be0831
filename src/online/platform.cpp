/*
 * Connects to the platform's database over a chosen route and runs the account's work there:
 * login, registration, profile, pictures, rewards and the goods catalogue. Reads go through
 * readQuery() or a scalar, and account changes take place in a write transaction that counts only
 * once commit() succeeds. The table profileRules drives the checking, saving and loading of a
 * profile alike. platformLogin() overwrites the stored login time, so it hands back the previous
 * one for grantDailyReward(), while addHourlyExperience() compares with the time it stored.
 */
#include "online/platform.h"

#include "common/textinput.h"
#include "config/settings.h"
#include "db/dbconnection.h"
#include "db/serverconnection.h"
#include "db/sqlshapes.h"
#include "online/networkinfo.h"
#include "online/onlinesettings.h"
#include "online/platformschema.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace shopdesk {

namespace {

// Registration writes this text into Ban and login compares with it, so both must use the same
// constant.
const QString frozenMark = QStringLiteral("真");

QString setting(const Settings &settings, const QString &key) { return settings.read(OnlineKeys::section, key); }

// Takes commas of both widths, trims each host and drops blank entries: "a， b,,c" gives a, b and
// c.
QStringList extraRoutes(const Settings &settings)
{
    QString list = setting(settings, OnlineKeys::platformRoutes);
    list.replace(u'，', u',');
    QStringList routes;
    for (const QString &host : list.split(u',', Qt::SkipEmptyParts)) {
        if (!host.trimmed().isEmpty())
            routes.append(host.trimmed());
    }
    return routes;
}

// Runs a read; nullopt when it fails (an invalid statement with its reason
// as the connection's error).
std::optional<QSqlQuery> readQuery(DbConnection &db, const Statement &s)
{
    if (!db.isOpen())
        return std::nullopt;
    if (!s.isValid()) {
        db.setError(s.error);
        return std::nullopt;
    }
    QSqlQuery q(db.database());
    // Rows can only be read once, from front to back. The query is returned standing before its
    // first row, so callers must call next() before value().
    q.setForwardOnly(true);
    if (!runStatement(q, s.sql, s.values)) {
        db.setError(q.lastError().text());
        return std::nullopt;
    }
    return q;
}

// A whole number of a column that may come back as text.
int wholeNumber(const QVariant &value)
{
    bool ok = false;
    // Empty text, text that is no whole number and a number too large for int all give 0, the same
    // as a real zero.
    const int n = value.toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

// The experience needed to leave a level, held as text in Grade.name of the
// row whose ID is the next level; 0 when the platform has no such row.
std::optional<int> experienceNeeded(DbConnection &db, int grade)
{
    // For grade 3 this reads the row whose ID is 4.
    auto q = readQuery(db, Sql::selectWhere(platformGrades(), {QStringLiteral("name")},
                                            {Sql::equals(QStringLiteral("ID"), grade + 1)}));
    if (!q)
        return std::nullopt;
    // Callers must keep the two cases apart: nullopt means the read failed, 0 that there is no
    // further level or that its name holds no number.
    return q->next() ? wholeNumber(q->value(0)) : 0;
}

// Ties one member of PlatformProfile to its column, to the caption used in messages and to its
// longest permitted text, counted in UTF-16 units as QString::size() does.
struct FieldRule {
    QString PlatformProfile::*field;
    const char16_t *column; // of the account table
    const char16_t *caption;
    int maxLength;
};

// A field added here is checked, written and read back without further code. loadProfile() relies
// on this order, because it takes the values by position from the columns profileColumns() lists.
const FieldRule profileRules[] = {
    {&PlatformProfile::name, u"name", u"姓名", 20},
    {&PlatformProfile::sex, u"Sex", u"性别", 2},
    {&PlatformProfile::fontsize, u"Fontsize", u"注册字号", 50},
    {&PlatformProfile::companyName, u"Companyname", u"公司名称", 50},
    {&PlatformProfile::address, u"Address", u"公司地址", 100},
    {&PlatformProfile::capital, u"Capital", u"注册资金", 30},
    {&PlatformProfile::main, u"Main", u"公司主营", 200},
    {&PlatformProfile::mobile, u"Mobile", u"手机号码", 20},
    {&PlatformProfile::telephone, u"Telephone", u"联系电话", 30},
    {&PlatformProfile::qq, u"QQ", u"联系QQ", 20},
    {&PlatformProfile::ali, u"Ali", u"阿里旺旺", 50},
    {&PlatformProfile::email, u"email", u"邮箱", 100},
    {&PlatformProfile::home, u"Home", u"公司主页", 200},
    {&PlatformProfile::introduction, u"Introduction", u"公司介绍", 2000},
};

// "" when every field may be stored, otherwise what is wrong.
QString profileProblem(const PlatformProfile &profile)
{
    for (const FieldRule &rule : profileRules) {
        QString text = profile.*(rule.field);
        // The introduction may have several lines, so its line breaks are left out of the control
        // character check. The length below is taken from the full text, where they do count
        // towards the 2000.
        if (rule.field == &PlatformProfile::introduction)
            text.remove(u'\n').remove(u'\r');
        const QString caption = QString::fromUtf16(rule.caption);
        if (hasControlCharacters(text))
            return QStringLiteral("%1中不能有控制字符！").arg(caption);
        if ((profile.*(rule.field)).size() > rule.maxLength)
            return QStringLiteral("%1最多%2个字！").arg(caption).arg(rule.maxLength);
    }
    return {};
}

// Returns "" when both may be stored. An empty text passes: registerAccount() refuses it
// beforehand, and for saveProfile() an empty password means no change.
QString credentialProblem(const QString &number, const QString &password)
{
    if (hasControlCharacters(number) || hasControlCharacters(password))
        return QStringLiteral("账号和密码中不能有控制字符！");
    if (number.size() > 20 || password.size() > 30)
        return QStringLiteral("账号最多20个字，密码最多30个字！");
    return {};
}

// The account's columns of the profile, in the order of profileRules.
QStringList profileColumns()
{
    QStringList out;
    for (const FieldRule &rule : profileRules)
        out << QString::fromUtf16(rule.column);
    return out;
}

// Pairs each column with its text for an insert or update, empty fields included, so saving a
// profile overwrites all of its columns.
ColumnValues profileValues(const PlatformProfile &p)
{
    ColumnValues out;
    for (const FieldRule &rule : profileRules)
        out.append({QString::fromUtf16(rule.column), p.*(rule.field)});
    return out;
}

Sql::Condition accountIs(const QString &number) { return Sql::equals(QStringLiteral("Number"), number); }

Sql::Condition passwordIs(const QString &password) { return Sql::equals(QStringLiteral("Cipher"), password); }

// Writes columns of one account, inside the caller's transaction.
bool writeAccount(DbConnection &db, const ColumnValues &values, const QString &number)
{
    return db.execute(Sql::updateWhere(platformAccounts(), values, {accountIs(number)}));
}

// Removes ordinary and full-width (U+3000) spaces everywhere, not just at the ends: "ab 12"
// becomes "ab12".
QString withoutSpaces(QString text)
{
    text.remove(u' ');
    text.remove(QChar(0x3000));
    return text;
}

} // namespace

// The two fixed names come first and are matched literally in platformServer(), so they must be
// changed in both places.
QStringList platformRoutes(const Settings &settings)
{
    return QStringList{QStringLiteral("VPN"), QStringLiteral("远程")} + extraRoutes(settings);
}

// A route that is neither a fixed name nor a configured host leaves the host empty, which
// openPlatform() refuses for a server.
ServerSettings platformServer(const Settings &settings, const QString &route)
{
    ServerSettings server;
    // Lower case, because openPlatform() compares the driver with "sqlite".
    server.driver = setting(settings, OnlineKeys::platformDriver).trimmed().toLower();
    if (route == QLatin1String("VPN"))
        server.host = settings.read(QStringLiteral("Server"), QStringLiteral("ServerName")).trimmed();
    else if (route == QStringLiteral("远程"))
        server.host = setting(settings, OnlineKeys::platformRemote).trimmed();
    else if (extraRoutes(settings).contains(route))
        server.host = route;
    server.port = setting(settings, OnlineKeys::platformPort).trimmed();
    server.database = setting(settings, OnlineKeys::platformDatabase).trimmed();
    // User and password are taken exactly as configured, since a space at either end may belong to
    // them.
    server.user = setting(settings, OnlineKeys::platformUser);
    server.password = setting(settings, OnlineKeys::platformPassword);
    return server;
}

bool openPlatform(DbConnection &db, const Settings &settings, const QString &route)
{
    const ServerSettings server = platformServer(settings, route);
    if (server.driver.isEmpty() || server.database.isEmpty()) {
        db.setError(QStringLiteral("the platform's driver and database are not set"));
        return false;
    }
    // Decided before the host is looked at, because a file needs no address and any route will do
    // for it.
    if (server.driver == QLatin1String("sqlite")) {
        // A file stand-in of the platform (demonstrations and tests); a
        // missing file is never created.
        if (!QFileInfo(server.database).isFile()) {
            db.setError(QStringLiteral("no such platform file"));
            return false;
        }
        return db.openSqlite(server.database);
    }
    if (server.host.isEmpty()) {
        db.setError(QStringLiteral("no address for this route"));
        return false;
    }
    return openServer(db, server);
}

// Goes step by step: does the account exist, does the password fit, is it frozen, what does its
// level need, and last the new address and login time are stored. A return without setting the
// status leaves the one LoginOutcome starts with, which stands for a failed read or write. The
// account may already be filled in by then, so callers must go by the status.
LoginOutcome platformLogin(DbConnection &db, const QString &number, const QString &password, const QString &ip,
                           const QString &loginTime)
{
    LoginOutcome out;
    auto known = readQuery(db, Sql::countRows(platformAccounts(), {accountIs(number)}));
    if (!known || !known->next())
        return out;
    const bool exists = known->value(0).toLongLong() > 0;
    // Ends this result before the next statement runs on the same connection; some drivers allow
    // only one open result at a time.
    known->finish();
    if (!exists) {
        out.status = LoginStatus::NoAccount;
        return out;
    }
    // The password is compared by the server and never read back.
    const QStringList shown = QString::fromLatin1("name Grade Experience Cash Head Logintime").split(u' ');
    // The values below are read by position, in the order of the names in shown.
    auto row = readQuery(db, Sql::selectWhere(platformAccounts(), shown, {accountIs(number), passwordIs(password)}));
    if (!row)
        return out;
    if (!row->next()) {
        out.status = LoginStatus::WrongPassword;
        return out;
    }
    PlatformAccount &a = out.account;
    a.number = number;
    a.name = row->value(0).toString();
    a.grade = wholeNumber(row->value(1));
    a.experience = wholeNumber(row->value(2));
    a.cash = wholeNumber(row->value(3));
    a.head = unpackPicture(row->value(4).toByteArray());
    // Must be read before the update below replaces Logintime; the daily reward depends on this
    // earlier value.
    a.previousLoginTime = row->value(5).toString();
    row->finish();

    // Asked only once the password has matched, so a wrong password is reported as such even for a
    // frozen account.
    auto frozen = readQuery(db, Sql::countRows(platformAccounts(), {accountIs(number), passwordIs(password),
                                                                   Sql::equals(QStringLiteral("Ban"), frozenMark)}));
    if (!frozen || !frozen->next())
        return out;
    const bool isFrozen = frozen->value(0).toLongLong() > 0;
    frozen->finish();
    if (isFrozen) {
        out.status = LoginStatus::Frozen;
        return out;
    }
    // Only a failed read ends the login here. A top level gives 0 and goes on.
    const auto needed = experienceNeeded(db, a.grade);
    if (!needed)
        return out;
    a.experienceNeeded = *needed;

    Transaction tx(db, Tx::Write);
    // Each step runs only if the one before it succeeded, and LoggedIn is set only after the
    // commit.
    if (!tx.started()
        || !db.execute(Sql::updateWhere(platformAccounts(),
                                        {{QStringLiteral("IP"), ip}, {QStringLiteral("Logintime"), loginTime}},
                                        {accountIs(number), passwordIs(password)}))
        || !tx.commit())
        return out;
    out.status = LoginStatus::LoggedIn;
    return out;
}

QString missingFieldsText() { return QStringLiteral("部分内容不能为空！"); }

// Returns "" on success, otherwise the text to show. Number and password lose their spaces before
// any check, so what is checked is also what is stored.
QString registerAccount(DbConnection &db, const Registration &r)
{
    const QString number = withoutSpaces(r.number);
    const QString password = withoutSpaces(r.password);
    const PlatformProfile &p = r.profile;
    // A text of blanks counts as missing. The remaining profile fields may be empty, but
    // profileProblem() still checks their length and characters.
    for (const QString &required : {number, password, p.name, p.companyName, p.mobile, p.telephone, p.address, p.qq}) {
        if (required.trimmed().isEmpty())
            return missingFieldsText();
    }
    QString problem = credentialProblem(number, password);
    if (problem.isEmpty())
        problem = profileProblem(p);
    if (!problem.isEmpty())
        return problem;

    const QString failed = QStringLiteral("注册失败");
    // The transaction spans both the check for a taken number and the insert, so they succeed or
    // fail as one piece of work.
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return failed;
    const QVariant taken = db.scalar(Sql::countRows(platformAccounts(), {accountIs(number)}));
    // An invalid value means the count could not be read, which must not be taken for a free
    // number.
    if (!taken.isValid())
        return failed;
    if (taken.toLongLong() > 0)
        return QStringLiteral("该账号已被注册，请换一个账号！");
    // A new account starts frozen until the platform's operator releases it.
    ColumnValues values{{QStringLiteral("Number"), number},
                        {QStringLiteral("Cipher"), password},
                        {QStringLiteral("Type"), QStringLiteral("企业")}};
    values += profileValues(p);
    values += ColumnValues{{QStringLiteral("Ban"), frozenMark},
                           {QStringLiteral("Registrationtime"), r.registrationDate},
                           {QStringLiteral("Facade"), packPicture(r.facade)},
                           {QStringLiteral("License"), packPicture(r.license)},
                           {QStringLiteral("Identitycard"), packPicture(r.identityCard)}};
    const Statement s = Sql::insert(platformAccounts(), values);
    if (!s.isValid()) {
        db.setError(s.error);
        return failed;
    }
    // Run as it stands: the platform's table has no ID for the engine's
    // "returning ID" to name.
    QSqlQuery insert(db.database());
    if (!runStatement(insert, s.sql, s.values) || !tx.commit())
        return failed;
    return {};
}

std::optional<PlatformProfile> loadProfile(DbConnection &db, const QString &number)
{
    auto q = readQuery(db, Sql::selectWhere(platformAccounts(), profileColumns(), {accountIs(number)}));
    // A failed read and an unknown account both give nullopt.
    if (!q || !q->next())
        return std::nullopt;
    PlatformProfile p;
    int i = 0;
    for (const FieldRule &rule : profileRules)
        p.*(rule.field) = q->value(i++).toString();
    return p;
}

// Returns "" when saved, otherwise the text to show. The profile and the optional new password
// share one transaction, so neither is stored without the other.
QString saveProfile(DbConnection &db, const QString &number, const PlatformProfile &profile,
                    const QString &newPassword)
{
    const QString password = withoutSpaces(newPassword);
    QString problem = credentialProblem(number, password);
    if (problem.isEmpty())
        problem = profileProblem(profile);
    if (!problem.isEmpty())
        return problem;
    const QString failed = QStringLiteral("保存失败，请重新连接平台后再试！");
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return failed;
    bool ok = writeAccount(db, profileValues(profile), number);
    // An empty box keeps the password.
    if (ok && !password.isEmpty())
        ok = writeAccount(db, {{QStringLiteral("Cipher"), password}}, number);
    if (!ok || !tx.commit())
        return failed;
    return {};
}

// A column without a picture gives an empty one in the result; nullopt is kept for a failed read
// or an unknown account.
std::optional<CompanyPhotos> loadPhotos(DbConnection &db, const QString &number)
{
    auto q = readQuery(db, Sql::selectWhere(platformAccounts(),
                                            {QStringLiteral("Facade"), QStringLiteral("License"),
                                             QStringLiteral("Identitycard")},
                                            {accountIs(number)}));
    if (!q || !q->next())
        return std::nullopt;
    return CompanyPhotos{unpackPicture(q->value(0).toByteArray()), unpackPicture(q->value(1).toByteArray()),
                         unpackPicture(q->value(2).toByteArray())};
}

// Replaces all three pictures together. An empty one is written as empty, so a caller changing a
// single picture must pass the other two as loaded.
bool savePhotos(DbConnection &db, const QString &number, const CompanyPhotos &photos)
{
    Transaction tx(db, Tx::Write);
    return tx.started()
           && writeAccount(db,
                           {{QStringLiteral("Facade"), packPicture(photos.facade)},
                            {QStringLiteral("License"), packPicture(photos.license)},
                            {QStringLiteral("Identitycard"), packPicture(photos.identityCard)}},
                           number)
           && tx.commit();
}

bool saveHead(DbConnection &db, const QString &number, const QByteArray &picture)
{
    Transaction tx(db, Tx::Write);
    return tx.started()
           && writeAccount(db, {{QStringLiteral("Head"), packPicture(picture)}}, number)
           && tx.commit();
}

// Adds 5 to Cash when the network date differs from that of the previous login, and returns the
// new balance. nullopt covers both no reward due and a failure. The caller must pass the login
// time from before this login, since the stored one is already today's.
std::optional<int> grantDailyReward(DbConnection &db, const QString &number, const QString &networkTime,
                                    const QString &previousLoginTime)
{
    // Without a network date nothing can be compared: no reward.
    const QString today = datePartOfNetworkTime(networkTime);
    // Only the dates are compared, as text: "2012年4月30日8时…" and "2012年4月30日10时…" are the same day
    // and earn nothing.
    if (today.isEmpty() || today == datePartOfNetworkTime(previousLoginTime))
        return std::nullopt;
    Transaction tx(db, Tx::Write);
    const QString cashColumn = QStringLiteral("Cash");
    if (!tx.started()
        || !db.execute(Sql::updateWhere(platformAccounts(), {}, {accountIs(number)}, {{cashColumn, 5}})))
        return std::nullopt;
    // Read inside the transaction, so the balance returned is the one that holds the 5 just added.
    const QVariant cash = db.scalar(Sql::selectWhere(platformAccounts(), {cashColumn}, {accountIs(number)}));
    if (!cash.isValid() || !tx.commit())
        return std::nullopt;
    return wholeNumber(cash);
}

// Adds a step only when the network hour is later than the hour of the stored login: login at 9
// and now 10 counts, 9 and 9 does not. The dates are not compared, so 23 followed by 0 does not
// count either. The false result covers both nothing due and a failure.
bool addHourlyExperience(DbConnection &db, const QString &number, const QString &networkTime)
{
    const int hourNow = hourOfNetworkTime(networkTime);
    if (hourNow < 0)
        return false;
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return false;
    const QString gradeColumn = QStringLiteral("Grade");
    const QString experienceColumn = QStringLiteral("Experience");
    auto q = readQuery(db, Sql::selectWhere(platformAccounts(),
                                            {QStringLiteral("Logintime"), gradeColumn, experienceColumn},
                                            {accountIs(number)}));
    if (!q || !q->next())
        return false;
    const int hourThen = hourOfNetworkTime(q->value(0).toString());
    const int grade = wholeNumber(q->value(1));
    const int experience = wholeNumber(q->value(2));
    // Closed here because experienceNeeded() and the update run on the same connection.
    q->finish();
    if (hourThen < 0 || hourNow <= hourThen)
        return false;
    const auto needed = experienceNeeded(db, grade);
    if (!needed || *needed <= 0) // top level, or a platform without levels
        return false;
    // Increments on the server, guarded by what was read, so that two
    // clients of one account never lose a point.
    const QList<Sql::Condition> asRead{accountIs(number), Sql::equals(gradeColumn, grade),
                                       Sql::equals(experienceColumn, experience)};
    const TableDef &accounts = platformAccounts();
    // With 100 needed, 99 becomes 100; the next step, at 100, raises the grade by one and sets the
    // experience back to 0.
    const Statement step = experience < *needed
                               ? Sql::updateWhere(accounts, {}, asRead, {{experienceColumn, 1}})
                               : Sql::updateWhere(accounts, {{experienceColumn, 0}}, asRead, {{gradeColumn, 1}});
    return db.execute(step) && tx.commit();
}

// nullopt means the count could not be read; 0 is an empty catalogue.
std::optional<int> mainCategoryCount(DbConnection &db)
{
    const QVariant n = db.scalar(Sql::countRows(platformMainCategories()));
    if (!n.isValid())
        return std::nullopt;
    return n.toInt();
}

namespace {
// Rows of name, key and (for categories) the number of sub-categories.
std::optional<QList<CatalogueNode>> nodes(DbConnection &db, const Statement &s)
{
    auto q = readQuery(db, s);
    if (!q)
        return std::nullopt;
    // The third column is there only for statements made with selectWithChildCount(). Goods have
    // two columns, so their last member is false.
    const bool counted = q->record().count() > 2;
    QList<CatalogueNode> list;
    while (q->next())
        list.append({q->value(0).toString(), q->value(1).toString(), counted && q->value(2).toLongLong() > 0});
    // next() returns false at the end and also on an error, so without this check a list broken
    // off halfway would pass for a complete one.
    if (q->lastError().isValid())
        return std::nullopt;
    return list;
}
} // namespace

// Main categories are keyed by zid, and a sub-category belongs to one when its ParentID holds that
// key. The key returned here is what subCategories() expects.
std::optional<QList<CatalogueNode>> mainCategories(DbConnection &db)
{
    const QString key = QStringLiteral("zid");
    return nodes(db, Sql::selectWithChildCount(platformMainCategories(), {QStringLiteral("name"), key}, {},
                                               platformSubCategories(), QStringLiteral("ParentID"), key));
}

// Parents and children come from the same table, so a node's key can be passed back in to go one
// level deeper, for as long as its child count is above zero.
std::optional<QList<CatalogueNode>> subCategories(DbConnection &db, const QString &parentKey)
{
    const QString key = QStringLiteral("ID");
    const QString parent = QStringLiteral("ParentID");
    return nodes(db, Sql::selectWithChildCount(platformSubCategories(), {QStringLiteral("name"), key},
                                               {Sql::equals(parent, parentKey)}, platformSubCategories(), parent, key));
}

std::optional<QList<CatalogueNode>> goodsOfCategory(DbConnection &db, const QString &categoryKey)
{
    return nodes(db, Sql::selectWhere(platformGoods(), {QStringLiteral("name"), QStringLiteral("ID")},
                                      {Sql::equals(QStringLiteral("ParentID"), categoryKey)}));
}

// An empty picture stays empty, because qCompress() would turn it into a few bytes of header and
// the column would no longer look empty.
QByteArray packPicture(const QByteArray &picture) { return picture.isEmpty() ? QByteArray() : qCompress(picture); }

// Expects the format of qCompress(), whose data starts with the unpacked length. Bytes that cannot
// be unpacked give an empty array, the same as no picture.
QByteArray unpackPicture(const QByteArray &stored) { return stored.isEmpty() ? QByteArray() : qUncompress(stored); }

} // namespace shopdesk
