#include "common/privatefolder.h"

#include <QDir>
#include <QFileInfo>

namespace shopdesk {

bool makePrivateFolder(const QString &path)
{
    const QString folder = QDir::cleanPath(QDir(path).absolutePath());
    if (QFileInfo(folder).isDir())
        return true;
    const QString parent = QFileInfo(folder).absolutePath();
    QDir().mkpath(parent);
    // Another instance may make it at the same moment: what counts is that it is there.
    QDir().mkdir(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return QFileInfo(folder).isDir();
}

} // namespace shopdesk
