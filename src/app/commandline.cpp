/*
 * Turns the argument list into a CommandLine value that says what the program is to do; it prints
 * nothing and does not exit itself. Options are declared first, then the checks run in a fixed
 * order and the first that applies decides the result. Wrong usage becomes a Print action with
 * exit code 2 and the help text, so the caller handles it like --help apart from the code.
 */
#include "app/commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace shopdesk {

QString programVersion() { return QStringLiteral(SHOPDESK_VERSION); }

CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("澄枫电子电器管理系统：销售、安装维修、库存、客户、账目与备份。"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("显示本帮助并退出。"));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("显示程序名称和版本并退出。"));
    const QCommandLineOption importJet(QStringLiteral("import-jet"),
                                       QStringLiteral("把旧版 Access 数据文件 <文件> 导入当前数据库，不打开窗口。"),
                                       QStringLiteral("文件"));
    const QCommandLineOption replace(QStringLiteral("replace"),
                                     QStringLiteral("与 --import-jet 同用：当前数据库已有业务数据时，先备份再替换。"));
    const QCommandLineOption exitAtLogin(QStringLiteral("exit-at-login"),
                                         QStringLiteral("登录窗口出现后即退出（检查安装用）。"));
    parser.addOptions({help, version, importJet, replace, exitAtLogin});
    // The program's own reading process for an Access file (see
    // transfer/jetprocesssource.h): not for people, so not in the help.
    QCommandLineOption readJet(QStringLiteral("read-jet"), QString(), QStringLiteral("file"));
    QCommandLineOption readJetTable(QStringLiteral("read-jet-table"), QString(), QStringLiteral("table"));
    for (QCommandLineOption *hidden : {&readJet, &readJetTable}) {
        // The flag must be set before addOption(), which stores a copy of the option.
        hidden->setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(*hidden);
    }
    // Qt's own options (-platform offscreen, -style fusion, ...) are the
    // application object's to take; accepted here so they are no error.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const char *name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                             "qwindowicon", "qwindowtitle", "display", "geometry", "style", "stylesheet", "session",
                             "qmljsdebugger"}) {
        QCommandLineOption qtOption(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qtOption);
    }
    // These take no value. Listed with the group above, "-sync" would swallow the argument after
    // it; the other way round, a value such as "offscreen" would be refused as a positional
    // argument.
    for (const char *name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
        QCommandLineOption qtFlag(QString::fromLatin1(name));
        qtFlag.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qtFlag);
    }

    CommandLine line;
    // Fills the shared line and returns a copy of it, so each caller can end with a single return.
    const auto usage = [&](const QString &problem) {
        line.action = CommandLine::Action::Print;
        line.exitCode = 2;
        line.text = problem + u'\n' + parser.helpText();
        return line;
    };
    // parse() reports an error back, whereas process() would print it and end the program. Because
    // this comes first, "--help" beside an unknown option still gives exit code 2.
    if (!parser.parse(arguments))
        return usage(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return usage(QStringLiteral("多余的参数：") + parser.positionalArguments().join(u' '));
    // Help wins when --version is given too; exitCode keeps its default of 0.
    if (parser.isSet(help)) {
        line.action = CommandLine::Action::Print;
        line.text = parser.helpText();
        return line;
    }
    if (parser.isSet(version)) {
        line.action = CommandLine::Action::Print;
        line.text = QStringLiteral("shopdesk（澄枫电子电器管理系统）%1\n").arg(programVersion());
        return line;
    }
    // Returns before the --replace check, so the options handled below have no effect on a read.
    // jetTable stays empty when no table was named.
    if (parser.isSet(readJet)) {
        line.action = CommandLine::Action::ReadJet;
        line.jetFile = parser.value(readJet);
        line.jetTable = parser.value(readJetTable);
        return line;
    }
    if (parser.isSet(replace) && !parser.isSet(importJet))
        return usage(QStringLiteral("--replace 只能与 --import-jet 同用。"));
    line.replace = parser.isSet(replace);
    line.exitAtLogin = parser.isSet(exitAtLogin);
    // Without --import-jet the action keeps its default, Window.
    if (parser.isSet(importJet)) {
        line.action = CommandLine::Action::ImportJet;
        line.jetFile = parser.value(importJet);
    }
    return line;
}

} // namespace shopdesk
