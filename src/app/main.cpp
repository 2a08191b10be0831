#include "app/mainwindow.h"
#include "app/programfont.h"
#include "common/rundir.h"
#include "common/ui/qtmessagesink.h"
#include "common/ui/qttranslation.h"
#include "users/ui/loginwindow.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char **argv)
{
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
                return int(QDialog::Rejected);
            };
        }
        if (!window.startUp())
            code = window.exitCode();
        else
            code = app.exec();
    }
    shopdesk::Messages::setSink(nullptr);
    return code;
}
