#pragma once
// The supply platform's database, as this client reads and writes it. The
// platform is a peer: its tables and columns (and its clear-text Cipher
// column) are the platform's own, not part of the shop's schema; their
// definitions are in online/platformschema.h. Every value is bound; the
// password is only ever compared inside a statement.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace shopdesk {

class DbConnection;
class Settings;
struct ServerSettings;

// ---- connection ------------------------------------------------------------

// The routes of the connection window: "VPN" ([Server] ServerName), "远程"
// and the further hosts of [在线服务] 平台线路 (comma separated).
QStringList platformRoutes(const Settings &settings);
// Driver ("sqlserver", "postgresql" or "sqlite"), host of the route, port,
// database ("Supply"; the file for sqlite), login.
ServerSettings platformServer(const Settings &settings, const QString &route);
// False (errorText() says why) when nothing is configured for the route or
// the server does not answer.
bool openPlatform(DbConnection &db, const Settings &settings, const QString &route);

// ---- accounts --------------------------------------------------------------

struct PlatformAccount {
    QString number;
    QString name;
    int grade = 0;
    int experience = 0;
    int experienceNeeded = 0; // to leave this level (0: unknown)
    int cash = 0;
    QByteArray head;          // decompressed picture bytes
    QString previousLoginTime; // Logintime before this login
};

enum class LoginStatus { LoggedIn, NoAccount, WrongPassword, Frozen, Failed };

struct LoginOutcome {
    LoginStatus status = LoginStatus::Failed;
    PlatformAccount account;
};

// Checks account and password, refuses a frozen account, then records the
// public address and the network time of this login.
LoginOutcome platformLogin(DbConnection &db, const QString &number, const QString &password, const QString &ip,
                           const QString &loginTime);

struct PlatformProfile {
    QString name, sex, fontsize, companyName, address, capital, main, mobile, telephone, qq, ali, email, home,
        introduction;
};

struct Registration {
    QString number;
    QString password;
    PlatformProfile profile;
    QString registrationDate; // DateText
    QByteArray facade, license, identityCard; // picture bytes as shown
};

// "" when registered, otherwise the message to show.
QString registerAccount(DbConnection &db, const Registration &registration);
// The message of a registration whose required fields are missing.
QString missingFieldsText();

std::optional<PlatformProfile> loadProfile(DbConnection &db, const QString &number);
// Writes the profile, and the password when it is not empty. "" or the message.
QString saveProfile(DbConnection &db, const QString &number, const PlatformProfile &profile,
                    const QString &newPassword);

struct CompanyPhotos {
    QByteArray facade, license, identityCard;
};
std::optional<CompanyPhotos> loadPhotos(DbConnection &db, const QString &number);
bool savePhotos(DbConnection &db, const QString &number, const CompanyPhotos &photos);
bool saveHead(DbConnection &db, const QString &number, const QByteArray &picture);

// ---- rewards ---------------------------------------------------------------

// Five coins when the network date differs from the date of the previous
// login; the coins after it, or nothing when none were given.
std::optional<int> grantDailyReward(DbConnection &db, const QString &number, const QString &networkTime,
                                    const QString &previousLoginTime);
// One hour's experience: when the hour of the network time is later than
// the hour of the stored login time, one point, or the next level when the
// points needed are reached. True when something changed.
bool addHourlyExperience(DbConnection &db, const QString &number, const QString &networkTime);

// ---- catalogue -------------------------------------------------------------

struct CatalogueNode {
    QString name;
    QString key;      // zid of a main category, ID of a sub-category or goods
    bool hasChildren = false;
};

std::optional<int> mainCategoryCount(DbConnection &db);
std::optional<QList<CatalogueNode>> mainCategories(DbConnection &db);
std::optional<QList<CatalogueNode>> subCategories(DbConnection &db, const QString &parentKey);
std::optional<QList<CatalogueNode>> goodsOfCategory(DbConnection &db, const QString &categoryKey);

// Pictures travel compressed (zlib), lossless both ways.
QByteArray packPicture(const QByteArray &picture);
QByteArray unpackPicture(const QByteArray &stored);

} // namespace shopdesk
