/*
 * Tests the command line at two levels: parseCommandLine() is called directly with argument lists,
 * and the built program is started as a separate process with some of the same ones. Both are
 * table-driven, with a _data function supplying the rows. Usage errors give the Print action with
 * exit code 2, the other rows code 0. The process runs show that code and text reach the caller
 * without a display.
 */
#include "testregistry.h"
#include "testsupport.h"

#include "app/commandline.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

// The program's options: what each asks for, and the program itself started
// with them where no display is (no window opens, the exit code tells).
class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void parsed_data();
    void parsed();
    void helpListsEveryOption();
    void programWithoutDisplay_data();
    void programWithoutDisplay();
};

// The values of a row must follow the addColumn calls in order and type. Actions are stored as
// int, so the enum needs no meta-type registration.
void CommandLineTest::parsed_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("jetFile");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<bool>("exitAtLogin");
    const int window = int(CommandLine::Action::Window);
    const int import = int(CommandLine::Action::ImportJet);
    const int print = int(CommandLine::Action::Print);
    const int read = int(CommandLine::Action::ReadJet);
    QTest::newRow("nothing") << QStringList{} << window << 0 << QString() << false << false;
    QTest::newRow("exit at login") << QStringList{u"--exit-at-login"_s} << window << 0 << QString() << false << true;
    QTest::newRow("import") << QStringList{u"--import-jet"_s, u"旧 数据.mdb"_s} << import << 0 << u"旧 数据.mdb"_s << false
                            << false;
    // Here --replace comes first and the file is joined with =, so neither the order nor the way
    // of giving the value may matter.
    QTest::newRow("import replacing") << QStringList{u"--replace"_s, u"--import-jet=a.mdb"_s} << import << 0 << u"a.mdb"_s
                                      << true << false;
    QTest::newRow("reading process") << QStringList{u"--read-jet"_s, u"旧.mdb"_s, u"--read-jet-table=开支"_s} << read << 0
                                     << u"旧.mdb"_s << false << false;
    QTest::newRow("help") << QStringList{u"--help"_s} << print << 0 << QString() << false << false;
    QTest::newRow("-h") << QStringList{u"-h"_s} << print << 0 << QString() << false << false;
    QTest::newRow("version") << QStringList{u"--version"_s} << print << 0 << QString() << false << false;
    // From here to the row for --replace alone, the command lines are unusable: an unknown option,
    // a missing value, a stray argument, and a replace with nothing to import.
    QTest::newRow("unknown option") << QStringList{u"--frobnicate"_s} << print << 2 << QString() << false << false;
    QTest::newRow("missing file") << QStringList{u"--import-jet"_s} << print << 2 << QString() << false << false;
    QTest::newRow("stray argument") << QStringList{u"data.mdb"_s} << print << 2 << QString() << false << false;
    QTest::newRow("replace alone") << QStringList{u"--replace"_s} << print << 2 << QString() << false << false;
    // Qt's own options belong to the application object.
    QTest::newRow("qt platform") << QStringList{u"-platform"_s, u"offscreen"_s, u"-style=fusion"_s} << window << 0
                                 << QString() << false << false;
}

// The program name goes in front, as in argv. QTEST compares each value with the named column of
// the current row.
void CommandLineTest::parsed()
{
    QFETCH(QStringList, arguments);
    const CommandLine line = parseCommandLine(QStringList{u"shopdesk"_s} + arguments);
    QTEST(int(line.action), "action");
    QTEST(line.exitCode, "exitCode");
    QTEST(line.jetFile, "jetFile");
    QTEST(line.replace, "replace");
    QTEST(line.exitAtLogin, "exitAtLogin");
    // The table name has no column of its own, since only the reading row sets one.
    if (line.action == CommandLine::Action::ReadJet)
        QCOMPARE(line.jetTable, u"开支"_s);
    // Help and version also print, but with code 0, so the code is what marks a complaint.
    if (line.action == CommandLine::Action::Print && line.exitCode == 2)
        QVERIFY2(line.text.contains(u"--import-jet"_s), qPrintable(line.text)); // the usage follows the complaint
}

// Checks both what the help must show and what it must not. Searching for the bare read-jet covers
// --read-jet and --read-jet-table at once.
void CommandLineTest::helpListsEveryOption()
{
    const QString text = parseCommandLine({u"shopdesk"_s, u"--help"_s}).text;
    for (const QString &option : {u"--help"_s, u"--version"_s, u"--import-jet <文件>"_s, u"--replace"_s, u"--exit-at-login"_s})
        QVERIFY2(text.contains(option), qPrintable(option + u" missing from:\n"_s + text));
    QVERIFY(text.contains(u"显示本帮助并退出"_s));
    // Qt's options stay out of the list.
    QVERIFY(!text.contains(u"platform"_s));
    // So does the program's own reading process.
    QVERIFY(!text.contains(u"read-jet"_s));
    QCOMPARE(parseCommandLine({u"shopdesk"_s, u"--version"_s}).text,
             u"shopdesk（澄枫电子电器管理系统）%1\n"_s.arg(programVersion()));
}

// A default QString leaves that stream unchecked, as contains() is true for it. Requested text is
// expected on stdout, complaints on stderr.
void CommandLineTest::programWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stdoutHas");
    QTest::addColumn<QString>("stderrHas");
    QTest::newRow("help") << QStringList{u"--help"_s} << 0 << u"--import-jet"_s << QString();
    QTest::newRow("version") << QStringList{u"--version"_s} << 0 << programVersion() << QString();
    QTest::newRow("unknown") << QStringList{u"--frobnicate"_s} << 2 << QString() << u"frobnicate"_s;
    QTest::newRow("missing file") << QStringList{u"--import-jet"_s} << 2 << QString() << u"--import-jet"_s;
}

void CommandLineTest::programWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, stdoutHas);
    QFETCH(QString, stderrHas);
    test::TempRunDir home;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No display of any kind: a window would fail to start, not wait.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    // An empty temporary directory takes the place of the user's data directory, so the last check
    // can tell whether anything was written. The environment must be set before start() to reach
    // the process.
    environment.insert(u"XDG_DATA_HOME"_s, home.path());
    program.setProcessEnvironment(environment);
    program.start(QCoreApplication::applicationDirPath() + u"/shopdesk"_s, arguments);
    // This is also false when the program could not be started, for instance because it is not
    // beside the test executable. The exit status comes next, since an exit code means nothing
    // after a crash.
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QTEST(program.exitCode(), "exitCode");
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    const QString err = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(out.contains(stdoutHas), qPrintable(out));
    QVERIFY2(err.contains(stderrHas), qPrintable(err));
    // Nothing was set up: no run directory was chosen or written.
    QVERIFY(QDir(home.path()).isEmpty());
}

SHOPDESK_TEST(CommandLineTest)
#include "commandline_test.moc"
