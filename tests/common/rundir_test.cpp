/*
 * Checks where the program keeps its data: in its own folder when that is writable and holds
 * version.ini, otherwise in a user folder. The rule is first tested as a plain function of its
 * inputs with runDirectoryFor. Then chooseRunDirectory is run on real temporary folders, where it
 * finds those inputs itself and creates the user folder. The second disk test changes
 * XDG_DATA_HOME for the whole process and puts it back.
 */
#include "testregistry.h"

#include "common/rundir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using shopdesk::chooseRunDirectory;
using shopdesk::runDirectoryFor;

class RunDirTest : public QObject {
    Q_OBJECT
private slots:
    void choice_data();
    void choice();
    void portableFolderOnDisk();
    void userFolderCreated();
};

void RunDirTest::choice_data()
{
    // The first two columns must both be true for the program folder to win, and then
    // XDG_DATA_HOME no longer matters. Otherwise an absolute XDG_DATA_HOME gets "/shopdesk" added,
    // and an empty or relative one falls back to .local/share under the home folder.
    QTest::addColumn<bool>("hasSettings");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("xdgDataHome");
    QTest::addColumn<QString>("expected");
    const QString user = QStringLiteral("/home/shop/.local/share/shopdesk");
    QTest::newRow("portable") << true << true << QString() << QStringLiteral("/opt/shopdesk");
    QTest::newRow("read-only with version.ini") << true << false << QString() << user;
    QTest::newRow("build folder without version.ini") << false << true << QString() << user;
    QTest::newRow("installed under /usr/bin") << false << false << QString() << user;
    QTest::newRow("XDG_DATA_HOME") << false << false << QStringLiteral("/data/shop") << QStringLiteral("/data/shop/shopdesk");
    QTest::newRow("XDG_DATA_HOME with slash") << false << false << QStringLiteral("/data/shop/")
                                              << QStringLiteral("/data/shop/shopdesk");
    QTest::newRow("relative XDG_DATA_HOME ignored") << false << false << QStringLiteral("data") << user;
    QTest::newRow("portable wins over XDG_DATA_HOME") << true << true << QStringLiteral("/data/shop")
                                                      << QStringLiteral("/opt/shopdesk");
}

void RunDirTest::choice()
{
    QFETCH(bool, hasSettings);
    QFETCH(bool, writable);
    QFETCH(QString, xdgDataHome);
    QFETCH(QString, expected);
    // All facts are passed in, so no row depends on the folders or variables of the machine
    // running the test.
    QCOMPARE(runDirectoryFor(QStringLiteral("/opt/shopdesk"), hasSettings, writable, xdgDataHome,
                             QStringLiteral("/home/shop")),
             expected);
}

void RunDirTest::portableFolderOnDisk()
{
    QTemporaryDir program;
    QVERIFY(program.isValid());
    QFile ini(program.filePath(QStringLiteral("version.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // Left empty: its presence counts, not its content.
    ini.close();
    QCOMPARE(chooseRunDirectory(program.path()), QDir(program.path()).absolutePath());
}

void RunDirTest::userFolderCreated()
{
    QTemporaryDir program;
    QTemporaryDir data;
    QVERIFY(program.isValid() && data.isValid());
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    // Kept apart from the value, so that a variable set to nothing can be told from one that was
    // not set.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    const QString chosen = chooseRunDirectory(program.path());
    // The variable is restored before the checks, as a failing one would return and leave later
    // tests with a folder that no longer exists.
    if (wasSet)
        qputenv("XDG_DATA_HOME", saved);
    else
        qunsetenv("XDG_DATA_HOME");
    QCOMPARE(chosen, data.filePath(QStringLiteral("shopdesk")));
    QVERIFY(QFileInfo(chosen).isDir());
    // It holds the shop's data and the server's password: the owner's only.
    QCOMPARE(QFileInfo(chosen).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Choosing a folder must not leave a settings file behind in the program folder.
    QVERIFY(!QFileInfo::exists(program.filePath(QStringLiteral("version.ini"))));
}

SHOPDESK_TEST(RunDirTest)
#include "rundir_test.moc"
