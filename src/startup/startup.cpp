#include "startup/startup.h"

#include "startup/networkopen.h"
#include "db/schema.h"
#include "users/session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace shopdesk {

namespace {

bool fail(StartupFailure *failure, const QString &text, const QString &title, MsgIcon icon)
{
    if (failure)
        *failure = {text, title, icon};
    return false;
}

bool openStandalone(Session &session, StartupFailure *failure)
{
    const QString path = session.databasePath();
    const QString no = QStringLiteral("NO");
    if (!QFileInfo::exists(path)) {
        const QString dataDir = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(dataDir))
            return fail(failure, QStringLiteral("写初始目录失败！"), no, MsgIcon::None);
        // A half-written first database would be taken for a real one at the
        // next start, so a failure removes it again.
        if (!session.db.openSqlite(path) || !createSchemaWithSeed(session.db)) {
            session.db.close();
            for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                QFile::remove(path + suffix);
            return fail(failure, QStringLiteral("写初始数据库失败！"), no, MsgIcon::None);
        }
        return true;
    }
    if (!session.db.openSqlite(path) || !hasSchema(session.db)) {
        session.db.close();
        return fail(failure, QStringLiteral("数据库链接失败，请检查数据库是否存在！"), QStringLiteral("数据库链接失败！"),
                    MsgIcon::Warning);
    }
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
