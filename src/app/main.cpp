/*
 * The program's entry point, with two ways through it. With --import-jet it runs the import as a
 * console command and returns its exit code; otherwise it sets up Qt, the message sink and the
 * main window and enters the event loop once startUp() has logged a user in. The sink must be in
 * place before the window is made and stay until it is gone.
 */
#include "app/mainwindow.h"
#include "app/programfont.h"
#include "common/rundir.h"
#include "common/ui/qtmessagesink.h"
#include "common/ui/qttranslation.h"
#include "startup/dataimport.h"
#include "users/ui/loginwindow.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>

namespace {

// shopdesk --import-jet FILE [--replace]: no window, the report on standard output.
int runImport(int argc, char **argv)
{
    // A QCoreApplication needs no display, so the import also runs on a machine without a desktop
    // session.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("shopdesk"));
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--import-jet"));
    QTextStream out(stdout);
    // The file name must follow the option. For "shopdesk --import-jet" alone, at is 1 and the
    // size 2, so the usage is printed; with a file the size is 3 and args.at(2) is read.
    if (at + 1 >= args.size()) {
        out << "usage: shopdesk --import-jet FILE [--replace]" << Qt::endl;
        return 2;
    }
    return shopdesk::runImportCommand(shopdesk::chooseRunDirectory(QCoreApplication::applicationDirPath()),
                                      args.at(at + 1), args.contains(QStringLiteral("--replace")), out);
}

} // namespace

int main(int argc, char **argv)
{
    // Looks at argv itself, since the kind of application object depends on the answer and a
    // process may have just one.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--import-jet") == 0)
            return runImport(argc, argv);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("shopdesk"));
    shopdesk::installQtChineseTranslation();
    shopdesk::applyProgramFont();
    shopdesk::QtMessageSink sink;
    shopdesk::Messages::setSink(&sink);

    int code = 0;
    {
        shopdesk::MainWindow window(shopdesk::chooseRunDirectory(QCoreApplication::applicationDirPath()));
        // --exit-at-login ends the program once its login window shows, with a
        // line on standard output: how the package test sees that an installed
        // program starts.
        if (app.arguments().contains(QStringLiteral("--exit-at-login"))) {
            window.dialogRunner = [](QDialog &dialog) {
                if (!qobject_cast<shopdesk::LoginWindow *>(&dialog))
                    return dialog.exec();
                dialog.show();
                if (dialog.isVisible()) {
                    std::puts("shopdesk: login window shown");
                    std::fflush(stdout);
                }
                // Counts as a cancelled login, so startUp() ends the program with code 0.
                return int(QDialog::Rejected);
            };
        }
        // When startUp() fails the event loop is not entered: the exit request made by then would
        // have no effect on a loop started later. The code comes from the window instead.
        if (!window.startUp())
            code = window.exitCode();
        else
            code = app.exec();
    }
    // The block above has destroyed the window, so nothing of it can still send a message when the
    // sink is detached.
    shopdesk::Messages::setSink(nullptr);
    return code;
}
