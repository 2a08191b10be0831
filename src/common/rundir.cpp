#include "common/rundir.h"

#include "common/privatefolder.h"

#include <QDir>
#include <QFileInfo>

namespace shopdesk {

QString runDirectoryFor(const QString &programDir, bool programDirHasSettings, bool programDirWritable,
                        const QString &xdgDataHome, const QString &home)
{
    // A version.ini in a folder the user cannot write (a packaged program)
    // could not keep its counters nor hold data/.
    if (programDirHasSettings && programDirWritable)
        return QDir(programDir).absolutePath();
    // The XDG base directory rules ignore a relative XDG_DATA_HOME.
    const QString base = QDir::isAbsolutePath(xdgDataHome) ? xdgDataHome : home + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/shopdesk"));
}

QString chooseRunDirectory(const QString &programDir)
{
    const QFileInfo folder(programDir);
    const QString dir = runDirectoryFor(programDir,
                                        QFileInfo::exists(QDir(programDir).filePath(QStringLiteral("version.ini"))),
                                        folder.isWritable(), qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath());
    makePrivateFolder(dir);
    return dir;
}

} // namespace shopdesk
