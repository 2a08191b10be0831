#include "testregistry.h"
#include "testsupport.h"

#include "config/settings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using shopdesk::Settings;
using namespace Qt::StringLiterals;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A tiny file system of its own (needs the right to mount; root in the test
// containers). Unmounted when the object goes.
class TinyDisk {
public:
    TinyDisk()
    {
        path_ = base_.filePath(u"disk"_s);
        QDir().mkpath(path_);
        mounted_ = ::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", 0, "size=300k") == 0;
    }
    ~TinyDisk()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    QString path() const { return path_; }
    // Writes a file until the disk refuses more.
    void fillToTheBrim() const
    {
        const int fd = ::open(QFile::encodeName(path_ + u"/filler"_s).constData(), O_WRONLY | O_CREAT, 0600);
        if (fd < 0)
            return;
        const QByteArray chunk(512, 'x');
        while (::write(fd, chunk.constData(), size_t(chunk.size())) > 0) {
        }
        ::close(fd);
    }

private:
    QTemporaryDir base_;
    QString path_;
    bool mounted_ = false;
};

} // namespace

class SettingsFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void fullDiskKeepsTheFile();
    void fifoIsNotReadOrWritten();
    void fifoAsLockFileIsNoLock();
    void lockLeftByAnEndedProcessIsTakenOver();
};

void SettingsFaultsTest::fullDiskKeepsTheFile()
{
    TinyDisk disk;
    if (!disk.mounted())
        SHOPDESK_SKIP_MISSING("mounting a small tmpfs is not permitted here");
    Settings settings(disk.path());
    QVERIFY(settings.writeDefaultFile());
    const QByteArray before = readAll(settings.filePath());
    QVERIFY(!before.isEmpty());
    {
        // The lock file is taken while there is still room, so that what
        // fails below is the writing of the file itself.
        const shopdesk::SettingsLock lock(settings);
        QVERIFY(lock.held());
        disk.fillToTheBrim();
        QVERIFY(!settings.write(u"User1"_s, u"user"_s, u"1"_s));
        QVERIFY(!settings.write(u"新节"_s, u"新键"_s, u"一个很长的值"_s.repeated(40)));
        QVERIFY(!settings.writeDefaultFile());
        QCOMPARE(readAll(settings.filePath()), before);
    }
    // Without the lock file (it cannot even be written now) nothing is written either.
    QVERIFY(!settings.write(u"User1"_s, u"user"_s, u"1"_s));
    QCOMPARE(readAll(settings.filePath()), before);
    // No temporary file is left behind on the full disk.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList({u"filler"_s, u"version.ini"_s}));
}

void SettingsFaultsTest::fifoIsNotReadOrWritten()
{
    shopdesk::test::TempRunDir dir;
    Settings settings(dir.path());
    const shopdesk::test::Fifo fifo(settings.filePath());
    QVERIFY(fifo.made());
    // Opening a FIFO for reading would wait for a writer forever.
    QCOMPARE(settings.read(u"系统配置"_s, u"Server"_s), QString());
    QVERIFY(!settings.fileExists());
    QVERIFY(!settings.write(u"User1"_s, u"user"_s, u"1"_s));
    QVERIFY(!settings.writeDefaultFile());
    QVERIFY2(!fifo.readerCame(), "version.ini was opened");
}

// QLockFile reads a lock file it finds to see whether it was left behind.
void SettingsFaultsTest::fifoAsLockFileIsNoLock()
{
    shopdesk::test::TempRunDir dir;
    Settings settings(dir.path());
    QVERIFY(settings.writeDefaultFile());
    const QByteArray before = readAll(settings.filePath());
    const shopdesk::test::Fifo fifo(settings.filePath() + u".lock"_s);
    QVERIFY(fifo.made());
    QVERIFY(!shopdesk::SettingsLock(settings).held());
    QVERIFY(!settings.write(u"User1"_s, u"user"_s, u"1"_s));
    QCOMPARE(readAll(settings.filePath()), before);
    QCOMPARE(settings.read(u"User1"_s, u"user"_s), u"0"_s);
    QVERIFY2(!fifo.readerCame(), "the lock file was opened");
}

// An instance that crashed while writing must not block the file for good.
void SettingsFaultsTest::lockLeftByAnEndedProcessIsTakenOver()
{
    shopdesk::test::TempRunDir dir;
    Settings settings(dir.path());
    QVERIFY(settings.writeDefaultFile());
    QProcess ended;
    ended.start(u"true"_s, {});
    QVERIFY(ended.waitForStarted());
    const qint64 endedPid = ended.processId();
    QVERIFY(ended.waitForFinished());
    const QString lockPath = settings.filePath() + u".lock"_s;
    QByteArray contents;
    {
        // A lock file as QLockFile writes it, then handed to the ended process.
        QLockFile own(lockPath);
        QVERIFY(own.tryLock());
        QFile f(lockPath);
        QVERIFY(f.open(QIODevice::ReadOnly));
        contents = f.readAll();
    }
    const qsizetype firstLineEnd = contents.indexOf('\n');
    QVERIFY(firstLineEnd > 0);
    contents.replace(0, firstLineEnd, QByteArray::number(endedPid));
    QFile lock(lockPath);
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write(contents);
    lock.close();
    QVERIFY(settings.write(u"User1"_s, u"user"_s, u"2"_s));
    QCOMPARE(settings.read(u"User1"_s, u"user"_s), u"2"_s);
    QVERIFY(!QFile::exists(settings.filePath() + u".lock"_s));
}

SHOPDESK_TEST(SettingsFaultsTest)
#include "settingsfaults_test.moc"
