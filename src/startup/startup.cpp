/*
 * Brings session.db up before the login, or fills in the message that says why not.
 * openShopDatabase reads the mode once and goes to the standalone or the network path; other
 * values end in a message. The standalone path makes the folder, takes session.databaseLock, and
 * only then touches the database file. The lock stays held after success and is released when
 * building or opening fails.
 */
#include "startup/startup.h"

#include "common/privatefolder.h"
#include "startup/firstdatabase.h"
#include "startup/networkopen.h"
#include "db/schema.h"
#include "users/session.h"

#include <QFileInfo>

namespace shopdesk {

namespace {

// Building the first database takes a moment; another instance doing it is waited for.
constexpr int kFirstBuildWaitMs = 30000;

bool fail(StartupFailure *failure, const QString &text, const QString &title, MsgIcon icon)
{
    // A caller that passes null gets just the false.
    if (failure)
        *failure = {text, title, icon};
    return false;
}

bool openStandalone(Session &session, StartupFailure *failure)
{
    const QString path = session.databasePath();
    const QString no = QStringLiteral("NO");
    if (!makePrivateFolder(QFileInfo(path).absolutePath()))
        return fail(failure, QStringLiteral("写初始目录失败！"), no, MsgIcon::None);
    if (needsFirstDatabase(path)) {
        // Built alone: a second instance starting at the same moment waits
        // and then finds the finished file.
        if (!session.databaseLock.takeAlone(path, kFirstBuildWaitMs))
            return fail(failure, QStringLiteral("写初始数据库失败！"), no, MsgIcon::None);
        // Asked again now that the lock is held: another instance may have built the file during
        // the wait. Then built is true without a build, and session.db has not been opened here.
        const bool built = !needsFirstDatabase(path) || buildFirstDatabase(session.db, path);
        session.databaseLock.shareAgain();
        if (!built) {
            session.databaseLock.release();
            return fail(failure, QStringLiteral("写初始数据库失败！"), no, MsgIcon::None);
        }
        // Open only if this instance did the build; otherwise the finished file is opened below
        // like an existing one.
        if (session.db.isOpen())
            return true;
    } else if (!session.databaseLock.share(path)) {
        return fail(failure, QStringLiteral("数据库链接失败，请检查数据库是否存在！"), QStringLiteral("数据库链接失败！"),
                    MsgIcon::Warning);
    }
    // A path that is no regular file, or a file SQLite cannot read, also counts as not needing a
    // first database. The schema check makes such a path end in a refusal, not in a rebuild.
    if (!session.db.openSqlite(path) || !hasSchema(session.db)) {
        session.db.close();
        session.databaseLock.release();
        return fail(failure, QStringLiteral("数据库链接失败，请检查数据库是否存在！"), QStringLiteral("数据库链接失败！"),
                    MsgIcon::Warning);
    }
    addMissingIndexes(session.db);
    return true;
}

} // namespace

ServerMode serverMode(const QString &value)
{
    if (value == QLatin1String("1"))
        return ServerMode::Standalone;
    if (value == QLatin1String("2"))
        return ServerMode::Network;
    return ServerMode::Invalid;
}

void ensureSettingsFile(Session &session)
{
    if (!session.settings.fileExists())
        session.settings.writeDefaultFile();
}

bool openShopDatabase(Session &session, StartupFailure *failure)
{
    const ServerMode mode = serverMode(session.settings.read(QStringLiteral("系统配置"), QStringLiteral("Server")));
    if (mode == ServerMode::Standalone)
        return openStandalone(session, failure);
    if (mode == ServerMode::Network) {
        QString error;
        if (openNetworkDatabase(session, &error))
            return true;
        return fail(failure,
                    QStringLiteral("链接网络数据库失败，请检查数据库服务器是否开启或服务器sa用户加密\r\n") + error,
                    QStringLiteral("网络数据库链接失败！"), MsgIcon::Warning);
    }
    return fail(failure,
                QStringLiteral("版本配置异常！请正确配置后在打开本系统！ version.ini内的 Server=1为单机 Server=2为网络"),
                QStringLiteral("NO"), MsgIcon::Warning);
}

} // namespace shopdesk
