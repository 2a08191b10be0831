#pragma once
#include <QString>

namespace shopdesk {
// The folder that holds version.ini, data/, databak/ and egd/: the program's
// own folder when a version.ini is already there (a portable install),
// otherwise $XDG_DATA_HOME/shopdesk, created when missing.
QString chooseRunDirectory(const QString &programDir);
} // namespace shopdesk
