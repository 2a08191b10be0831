#pragma once
// The run directory, data/ and databak/ hold the shop's whole data and the
// server's password: other accounts of the computer have no business there.
#include <QString>

namespace shopdesk {

// Creates the folder (with any missing parents, which get the usual rights)
// readable by its owner only (0700). A folder that is already there is left
// as it is. True when the folder exists afterwards.
bool makePrivateFolder(const QString &path);

} // namespace shopdesk
