#pragma once
#include <QString>

namespace shopdesk {
// The folder that holds version.ini, data/, databak/ and egd/: the program's
// own folder when a version.ini is already there and the folder can be
// written (a portable install), otherwise $XDG_DATA_HOME/shopdesk (by default
// ~/.local/share/shopdesk), created for this account only (0700) when
// missing. An installed program in /usr/bin thus keeps its data in the
// user's home.
QString chooseRunDirectory(const QString &programDir);

// The choice alone, from what chooseRunDirectory finds: whether the program's
// folder holds a version.ini and can be written, and the variables
// XDG_DATA_HOME and HOME. Touches nothing.
QString runDirectoryFor(const QString &programDir, bool programDirHasSettings, bool programDirWritable,
                        const QString &xdgDataHome, const QString &home);
} // namespace shopdesk
