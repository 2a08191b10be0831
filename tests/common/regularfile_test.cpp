/*
 * Checks that openRegularFile opens regular files, directly or through a link, and turns away
 * folders, FIFOs, devices and sockets with a message naming the kind. Each row builds a real
 * object of its kind in a temporary folder and passes its path to the three functions under test,
 * whose answers must agree. A missing file is a case of its own: it is not regular, yet there is
 * no reason text for it either.
 */
#include "testregistry.h"
#include "testsupport.h"

#include "common/regularfile.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {

// A listening Unix socket at that path while the object lives.
struct Socket {
    // Binds in the constructor, and a failure shows only in bound, which the caller has to check.
    // No listen call is needed, since bind alone creates the name on disk.
    explicit Socket(const QString &path)
    {
        fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // Zeroed, so the copied name is followed by the zero that ends it.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // A name as long as sun_path would leave no room for that zero. With the 108 bytes Linux
        // has, 107 is the longest name that passes.
        if (fd < 0 || size_t(name.size()) >= sizeof address.sun_path)
            return;
        std::copy(name.begin(), name.end(), address.sun_path);
        bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    }
    // Closes the descriptor, also when bind failed. The name stays in the folder, as close does
    // not remove it.
    ~Socket()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Below zero while no socket is held; the destructor tests it.
    int fd = -1;
    bool bound = false;
};

} // namespace

class RegularFileTest : public QObject {
    Q_OBJECT
private slots:
    void onlyRegularFilesOpen_data();
    void onlyRegularFilesOpen();
    void missingFile();
};

void RegularFileTest::onlyRegularFilesOpen_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("shownAs"); // empty: a regular file that opens
    QTest::newRow("regular file") << u"file"_s << QString();
    QTest::newRow("link to a regular file") << u"link to file"_s << QString();
    QTest::newRow("folder") << u"folder"_s << u"文件夹"_s;
    QTest::newRow("FIFO") << u"fifo"_s << u"命名管道（FIFO）"_s;
    QTest::newRow("link to a FIFO") << u"link to fifo"_s << u"命名管道（FIFO）"_s;
    QTest::newRow("device") << u"device"_s << u"设备"_s;
    QTest::newRow("socket") << u"socket"_s << u"套接字"_s;
}

void RegularFileTest::onlyRegularFilesOpen()
{
    // The end of the word says what to create, and a start of "link" says to reach it through a
    // symbolic link. "link to fifo" makes a FIFO at 目标 and a link to it at 所选.
    QFETCH(QString, kind);
    QFETCH(QString, shownAs);
    test::TempRunDir dir;
    const QString target = dir.file(u"目标"_s);
    QString path = dir.file(u"所选"_s);
    // Both live to the end of the function, so the FIFO or socket is still there while the path is
    // examined.
    std::unique_ptr<test::Fifo> fifo;
    std::unique_ptr<Socket> socket;
    if (kind.endsWith(u"file"_s)) {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("内容") > 0);
    } else if (kind.endsWith(u"fifo"_s)) {
        fifo = std::make_unique<test::Fifo>(target);
        QVERIFY(fifo->made());
    } else if (kind == u"folder"_s) {
        QVERIFY(QDir().mkpath(target));
    } else if (kind == u"device"_s) {
        QVERIFY(QFile::exists(u"/dev/null"_s));
        // Uses a device that is already there, since making one takes special rights.
        path = u"/dev/null"_s;
    } else if (kind == u"socket"_s) {
        socket = std::make_unique<Socket>(target);
        QVERIFY(socket->bound);
    }
    if (kind.startsWith(u"link"_s))
        QVERIFY(QFile::link(target, path));
    else if (kind != u"device"_s)
        path = target;

    QFile file;
    QString problem;
    const bool opened = openRegularFile(file, path, &problem);
    // Checked first: opening a FIFO for reading normally waits for a writer and could hang the
    // program, so the kind has to be found out before the open.
    if (fifo)
        QVERIFY2(!fifo->readerCame(), "the FIFO was opened");
    if (shownAs.isEmpty()) {
        QVERIFY2(opened, qPrintable(problem));
        QVERIFY(isRegularFile(path));
        QVERIFY(notRegularFileReason(path).isEmpty());
        QCOMPARE(QString::fromUtf8(file.readAll()), u"内容"_s);
        return;
    }
    // The two-argument form of arg fills both places in one pass, so a "%2" inside the path would
    // not be replaced.
    const QString expected = u"%1 是%2，不是普通文件，不能打开。"_s.arg(QDir::toNativeSeparators(path), shownAs);
    QVERIFY(!opened);
    QVERIFY(!file.isOpen());
    QCOMPARE(problem, expected);
    QCOMPARE(notRegularFileReason(path), expected);
    QVERIFY(!isRegularFile(path));
}

// Nothing there is no special file: the open says what the system says.
void RegularFileTest::missingFile()
{
    test::TempRunDir dir;
    const QString path = dir.file(u"不存在.txt"_s);
    // An empty reason therefore does not prove that the file is regular; isRegularFile is the one
    // to ask.
    QVERIFY(notRegularFileReason(path).isEmpty());
    QVERIFY(!isRegularFile(path));
    QFile file;
    QString problem;
    QVERIFY(!openRegularFile(file, path, &problem));
    QCOMPARE(problem, u"无法打开文件 %1：%2"_s.arg(path, qt_error_string(ENOENT)));
}

SHOPDESK_TEST(RegularFileTest)
#include "regularfile_test.moc"
