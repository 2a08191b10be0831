#pragma once
// The program's command line: what to do, or the text to print and the exit
// code when it is not the window (--help, --version, a wrong option).
#include <QString>
#include <QStringList>

namespace shopdesk {

struct CommandLine {
    enum class Action { Window, ImportJet, ReadJet, Print };
    Action action = Action::Window;
    QString jetFile;      // --import-jet FILE, --read-jet FILE
    QString jetTable;     // --read-jet-table NAME
    bool replace = false; // --replace
    bool exitAtLogin = false;
    // Action::Print: the text for standard output (0) or standard error.
    QString text;
    int exitCode = 0;
};

// The version the program reports (--version, the about window).
QString programVersion();

// Reads the arguments (the program's name first). Needs no display; the
// option texts are Chinese, Qt's own words as its translation gives them.
CommandLine parseCommandLine(const QStringList &arguments);

} // namespace shopdesk
