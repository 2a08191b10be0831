#include "app/mainwindow.h"
#include "app/programfont.h"
#include "common/rundir.h"
#include "common/ui/qtmessagesink.h"
#include "common/ui/qttranslation.h"

#include <QApplication>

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
        if (!window.startUp())
            code = window.exitCode();
        else
            code = app.exec();
    }
    shopdesk::Messages::setSink(nullptr);
    return code;
}
