/*
 * Checks makePrivateFolder on disk in three situations: nothing at the path, a folder already
 * there, and a file in the way. A folder it makes ends up with rights for the owner alone, while
 * one that exists keeps the rights it had.
 */
#include "testregistry.h"
#include "testsupport.h"

#include "common/privatefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions everyoneReads =
    ownerOnly | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

QFile::Permissions rightsOf(const QString &path)
{
    // Without the user-specific bits, which QFileInfo adds for the reader.
    return QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}
} // namespace

class PrivateFolderTest : public QObject {
    Q_OBJECT
private slots:
    void newFolderIsTheOwnersOnly();
    void existingFolderKeepsItsRights();
    void fileInTheWay();
};

void PrivateFolderTest::newFolderIsTheOwnersOnly()
{
    test::TempRunDir dir;
    // Two levels deep, and passed on with a trailing slash, so both forms of path are covered.
    const QString folder = dir.file(u"上级/数据"_s);
    QVERIFY(makePrivateFolder(folder + u'/'));
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(rightsOf(folder), ownerOnly);
}

void PrivateFolderTest::existingFolderKeepsItsRights()
{
    test::TempRunDir dir;
    const QString folder = dir.file(u"databak"_s);
    QVERIFY(QDir().mkdir(folder, everyoneReads));
    // The mode given to mkdir is cut down by the process umask, so the rights are set again to be
    // exactly these.
    QVERIFY(QFile::setPermissions(folder, everyoneReads));
    QVERIFY(makePrivateFolder(folder));
    QCOMPARE(rightsOf(folder), everyoneReads);
}

void PrivateFolderTest::fileInTheWay()
{
    test::TempRunDir dir;
    QFile blocker(dir.file(u"data"_s));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    // Closed without writing: an empty file is enough to block the folder.
    blocker.close();
    QVERIFY(!makePrivateFolder(blocker.fileName()));
}

SHOPDESK_TEST(PrivateFolderTest)
#include "privatefolder_test.moc"
