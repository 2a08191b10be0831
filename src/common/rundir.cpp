#include "common/rundir.h"

#include <QDir>
#include <QFileInfo>

namespace shopdesk {

QString chooseRunDirectory(const QString &programDir)
{
    if (QFileInfo::exists(QDir(programDir).filePath(QStringLiteral("version.ini"))))
        return QDir(programDir).absolutePath();
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    const QString dir = base + QStringLiteral("/shopdesk");
    QDir().mkpath(dir);
    return dir;
}

} // namespace shopdesk
