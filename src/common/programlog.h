#pragma once
// The program's log: every message of Qt and the program (qInfo, qWarning,
// ...) with its time and level, in a file the user can find, rotated by size.
// What goes in never carries a secret: a password=... or pwd=... pair a
// driver may echo is masked before it is written.
#include <QString>
#include <QtGlobal>

namespace shopdesk {

// $XDG_STATE_HOME/shopdesk/shopdesk.log (~/.local/state/shopdesk/shopdesk.log).
QString programLogPath();

struct LogRotation {
    qint64 maxBytes = 2 * 1024 * 1024; // a file is rotated once it passes this
    int keptFiles = 3;                 // shopdesk.log.1 ... .3 besides the current one
};

// Sends every message to the file at path (its folder made private when
// missing) as well as to the handler that was installed before. False when
// the file cannot be opened; the messages then go where they went before.
bool installProgramLog(const QString &path, LogRotation rotation = {});
bool programLogInstalled();
// Restores the handler that was installed before (tests).
void uninstallProgramLog();

// The line as written: "2027-01-04 09:30:01.123 warning 文本", secrets masked.
QString logLine(QtMsgType type, const QString &message);

} // namespace shopdesk
