// Runs the registered test classes of one executable. SHOPDESK_TEST_CLASS
// names the class to run (ctest gives each class an entry of its own); a
// name that names no class fails. Without it every class runs in a process
// of its own, one after the other, so that a class that ends early (a skip
// or a failure in initTestCase) cannot stop the others. Further arguments
// go to QTest as usual (test functions, -o).
//
// Exit codes: 0 passed, 1 failed, 77 nothing ran but skips (ctest shows the
// entry as skipped).
#include "testregistry.h"
#include "testsupport.h"

#include "common/programlocale.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

// Executables of the engine's folders run without widgets.
#ifdef SHOPDESK_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

namespace shopdesk::test {
std::vector<RegisteredTest> &registeredTests()
{
    static std::vector<RegisteredTest> tests;
    return tests;
}
} // namespace shopdesk::test

namespace {

constexpr int skippedExitCode = 77;

const shopdesk::test::RegisteredTest *findClass(const QByteArray &name)
{
    for (const auto &t : shopdesk::test::registeredTests()) {
        if (name == t.name)
            return &t;
    }
    return nullptr;
}

// Runs one class here, its log on standard output as usual and in a file
// whose totals tell whether anything but skips ran.
int runClass(const shopdesk::test::RegisteredTest &test, int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QTemporaryDir logDir;
    const bool ownLog = logDir.isValid() && !arguments.contains(QLatin1String("-o"));
    const QString logFile = logDir.filePath(QStringLiteral("log.txt"));
    if (ownLog)
        arguments << QStringLiteral("-o") << QStringLiteral("-,txt") << QStringLiteral("-o") << logFile + QStringLiteral(",txt");
    auto object = test.make();
    if (QTest::qExec(object.get(), arguments) != 0)
        return 1;
    if (!ownLog)
        return 0;
    QFile log(logFile);
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    // Only the test functions count: initTestCase and cleanupTestCase pass
    // even when every function skipped.
    static const QRegularExpression passLine(QStringLiteral("^PASS   : [^(]*::(\\w+)\\("),
                                             QRegularExpression::MultilineOption);
    const QString text = QString::fromUtf8(log.readAll());
    int passed = 0;
    for (const QRegularExpressionMatch &m : passLine.globalMatch(text)) {
        if (m.captured(1) != QLatin1String("initTestCase") && m.captured(1) != QLatin1String("cleanupTestCase"))
            ++passed;
    }
    return passed == 0 && text.contains(QLatin1String("\nSKIP   : ")) ? skippedExitCode : 0;
}

// Every class in a process of its own; the first failure decides.
int runEveryClass(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    int result = skippedExitCode;
    for (const auto &t : shopdesk::test::registeredTests()) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SHOPDESK_TEST_CLASS"), QString::fromLatin1(t.name));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), arguments);
        child.waitForFinished(-1);
        const int code = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : 1;
        if (code != 0 && code != skippedExitCode) {
            std::fprintf(stderr, "%s: failed\n", t.name);
            result = 1;
        } else if (code == 0 && result == skippedExitCode) {
            result = 0;
        }
    }
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's locale, as main() sets it.
    shopdesk::useProgramLocale();
    TestApplication app(argc, argv);
    const QByteArray only = qgetenv("SHOPDESK_TEST_CLASS");
    if (only.isEmpty())
        return runEveryClass(argc, argv);
    const shopdesk::test::RegisteredTest *test = findClass(only);
    if (!test) {
        std::fprintf(stderr, "SHOPDESK_TEST_CLASS=%s names no test class of this executable; it has:\n", only.constData());
        for (const auto &t : shopdesk::test::registeredTests())
            std::fprintf(stderr, "  %s\n", t.name);
        return 1;
    }
    shopdesk::test::installTestEnvironment();
    if (shopdesk::test::testingOnPostgres() && !shopdesk::test::postgresServerGiven()) {
        if (shopdesk::test::underCi()) {
            std::fprintf(stderr, "No PostgreSQL server given (SHOPDESK_TEST_PG) under CI.\n");
            return 1;
        }
        qInfo("No PostgreSQL server given (SHOPDESK_TEST_PG): the database tests ran on SQLite only.");
        return skippedExitCode;
    }
    const int result = runClass(*test, argc, argv);
    shopdesk::test::finishTestEnvironment();
    return result;
}
