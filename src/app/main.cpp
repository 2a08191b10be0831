#include "app/commandline.h"
#include "app/mainwindow.h"
#include "app/terminationsignals.h"
#include "app/programfont.h"
#include "common/programlocale.h"
#include "common/programlog.h"
#include "common/rundir.h"
#include "common/ui/qtmessagesink.h"
#include "common/ui/qttranslation.h"
#include "startup/dataimport.h"
#include "transfer/jetstream.h"
#include "users/ui/loginwindow.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// shopdesk --read-jet: the file's contents for the program that started
// this process, and nothing else on that channel. What libmdb might print
// goes to standard error instead.
int readJetFile(const shopdesk::CommandLine &line)
{
    const int channel = ::dup(STDOUT_FILENO);
    if (channel < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
        return 1;
    QFile out;
    if (!out.open(channel, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
        return 1;
    const int code = shopdesk::jetstream::writeJetFile(line.jetFile, line.jetTable, out);
    return out.flush() ? code : 1;
}

// What runs without a window (--help, --version, a wrong option,
// --import-jet): its exit code, or -1 when the window is to open. Needs no
// display.
int runWithoutWindow(int argc, char **argv, shopdesk::CommandLine *line)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("shopdesk"));
    QCoreApplication::setApplicationVersion(shopdesk::programVersion());
    shopdesk::installQtChineseTranslation();
    *line = shopdesk::parseCommandLine(app.arguments());
    switch (line->action) {
    case shopdesk::CommandLine::Action::Print: {
        QTextStream out(line->exitCode == 0 ? stdout : stderr);
        out << line->text;
        return line->exitCode;
    }
    case shopdesk::CommandLine::Action::ImportJet: {
        shopdesk::installProgramLog(shopdesk::programLogPath());
        qInfo("import from the command line: %s", qUtf8Printable(line->jetFile));
        // The report on standard output.
        QTextStream out(stdout);
        const int code = shopdesk::runImportCommand(
            shopdesk::chooseRunDirectory(QCoreApplication::applicationDirPath()), line->jetFile, line->replace, out);
        qInfo("import ended: exit code %d", code);
        shopdesk::uninstallProgramLog();
        return code;
    }
    case shopdesk::CommandLine::Action::ReadJet: return readJetFile(*line);
    case shopdesk::CommandLine::Action::Window: break;
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    shopdesk::useProgramLocale();
    shopdesk::CommandLine line;
    if (const int code = runWithoutWindow(argc, argv, &line); code >= 0)
        return code;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("shopdesk"));
    QApplication::setApplicationVersion(shopdesk::programVersion());
    if (!shopdesk::installProgramLog(shopdesk::programLogPath()))
        qWarning("cannot write the log %s", qUtf8Printable(shopdesk::programLogPath()));
    const QString runDirectory = shopdesk::chooseRunDirectory(QCoreApplication::applicationDirPath());
    qInfo("start: shopdesk %s, run directory %s", qUtf8Printable(shopdesk::programVersion()),
          qUtf8Printable(runDirectory));
    shopdesk::installQtChineseTranslation();
    shopdesk::applyProgramFont();
    shopdesk::QtMessageSink sink;
    shopdesk::Messages::setSink(&sink);

    // A logout or shutdown sends SIGTERM, and SIGKILL a few seconds later.
    shopdesk::TerminationSignals termination;
    int code = 0;
    {
        shopdesk::MainWindow window(runDirectory);
        QObject::connect(&termination, &shopdesk::TerminationSignals::received, &window, [&window](const QString &name) {
            qInfo("%s: ending as at a normal exit", qUtf8Printable(name));
            window.endOnSignal(std::chrono::seconds(4));
        });
        // --exit-at-login ends the program once its login window shows, with a
        // line on standard output: how the package test sees that an installed
        // program starts.
        if (line.exitAtLogin) {
            window.dialogRunner = [](QDialog &dialog) {
                if (!qobject_cast<shopdesk::LoginWindow *>(&dialog))
                    return dialog.exec();
                dialog.show();
                if (dialog.isVisible()) {
                    std::puts("shopdesk: login window shown");
                    std::fflush(stdout);
                }
                return int(QDialog::Rejected);
            };
        }
        if (!window.startUp())
            code = window.exitCode();
        else
            code = app.exec();
        if (window.snapshotAbandoned()) {
            // The copy still runs on its thread; its half-made file is
            // removed at the next snapshot. Nothing else is left to close.
            qInfo("end: exit code %d", code);
            shopdesk::uninstallProgramLog();
            std::_Exit(code);
        }
    }
    shopdesk::Messages::setSink(nullptr);
    qInfo("end: exit code %d", code);
    shopdesk::uninstallProgramLog();
    return code;
}
