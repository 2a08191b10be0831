// Runs every registered test class in turn. SHOPDESK_TEST_CLASS restricts the
// run to one class; further arguments go to QTest as usual (test functions).
#include "testregistry.h"
#include "testsupport.h"

#include <QTest>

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

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    shopdesk::test::installTestEnvironment();
    if (shopdesk::test::testingOnPostgres() && !shopdesk::test::postgresServerGiven()) {
        qInfo("No PostgreSQL server given (SHOPDESK_TEST_PG): the database tests ran on SQLite only.");
        return 77; // ctest reports the run as skipped
    }
    const QByteArray only = qgetenv("SHOPDESK_TEST_CLASS");
    int failed = 0;
    for (const auto &t : shopdesk::test::registeredTests()) {
        if (!only.isEmpty() && only != t.name)
            continue;
        auto obj = t.make();
        failed += QTest::qExec(obj.get(), argc, argv);
    }
    return failed == 0 ? 0 : 1;
}
