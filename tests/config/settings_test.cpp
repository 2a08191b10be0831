/*
 * Checks Settings, which reads and writes version.ini in the run folder as sections of key=value
 * lines in GBK. Tests put exact bytes on disk, call read or write, and compare the whole file, so
 * that a write is shown to change its own line and nothing else. Further cases cover missing files
 * and sections, the length limit, refused input, file rights and files saved as UTF-8. Each test
 * or data row works in a temporary folder of its own, so there is no order among them.
 */
#include "testregistry.h"
#include "testsupport.h"

#include "common/gbk.h"
#include "config/settings.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

using shopdesk::fromGbk;
using shopdesk::Settings;
using shopdesk::toGbk;

namespace {

// Gives empty bytes for a file that cannot be opened, which looks the same as an empty file. Tests
// that need the difference ask fileExists.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Replaces the old content, and counts a short write as a failure, so a test never goes on with
// half a file.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Test files are written as UTF-8 literals with LF; the program's files are
// GBK with CR LF.
QByteArray ini(const QString &text)
{
    QString crlf = text;
    // Expects bare LF in the text: a CR LF already there would become CR CR LF.
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return toGbk(crlf);
}

// The full default file, written out by hand so that a change to the defaults shows up as a
// failure. The run folder goes in at %1, the one place that varies.
QString expectedDefaultText(const QString &runDir)
{
    return QStringLiteral("//配置文件请勿乱改，否则数据错乱\n"
                          "\n"
                          "[系统配置]\n"
                          "标题=澄枫电脑科技\n"
                          "logo=\n"
                          "Server=1\n"
                          "ServerName=.\n"
                          "DataBaseName=db_Supply\n"
                          "Driver=sqlserver\n"
                          "Port=\n"
                          "User=sa\n"
                          "Password=\n"
                          "SslMode=prefer\n"
                          "[Server]\n"
                          "ServerName=127.0.0.1\n"
                          "time=\n"
                          "[数据库]\n"
                          "路径=%1/databak/\n"
                          "\n"
                          "[User1]\n"
                          "user=0\n"
                          "xname=1\n"
                          "username=\n"
                          "time=2012年4月30日\n"
                          "初始密码=9047\n"
                          "\n"
                          "[库存不足]\n"
                          "库存不足=3\n"
                          "业显示=22\n"
                          "\n"
                          "[库存预览]\n"
                          "预览=\n"
                          "\n"
                          "[入库单据开头]\n"
                          "单据开头=LK\n"
                          "单据结尾=3\n"
                          "单据日期=201251\n"
                          "\n"
                          "[员工管理]\n"
                          "员工单据开头=YG\n"
                          "员工尾号=6\n"
                          "员工单据日期=201228\n"
                          "\n"
                          "[销售管理]\n"
                          "销售单据开头=XS\n"
                          "销售尾号=4\n"
                          "销售单据日期=2012429\n"
                          "\n"
                          "[客户管理]\n"
                          "客户单据开头=KH\n"
                          "客户尾号=1\n"
                          "客户单据日期=2012315\n"
                          "单据结尾=1\n"
                          "\n"
                          "[业务管理]\n"
                          "业务单据开头=YW\n"
                          "业务尾号=3\n"
                          "业务单据日期=2012327\n"
                          "业务超时提醒=72\n"
                          "\n"
                          "[投诉管理]\n"
                          "投诉单据开头=TS\n"
                          "投诉尾号=1\n"
                          "投诉单据日期=2012213\n"
                          "\n"
                          "[回访管理]\n"
                          "回访单据开头=HF\n"
                          "回访结尾=1\n"
                          "回访单据日期=2012327\n"
                          "\n"
                          "[欠款管理]\n"
                          "欠款单据开头=QK\n"
                          "欠款结尾=1\n"
                          "欠款单据日期=2012327\n"
                          "\n"
                          "[打印配置]\n"
                          "表头名称=电子电器商行\n"
                          "上边距=20\n"
                          "左边距=50\n"
                          "右边距=20\n"
                          "下边距=1000\n"
                          "打印份数=1\n"
                          "字体大小=29\n"
                          "字体高度=44\n"
                          "表格高度=50\n"
                          "纸张类型=A5纸(148x210毫米)\n"
                          "表头顶栏=货物发出即无法退货，如有疑问请致电：\n"
                          "表头货位=澄枫电脑科技渠道部\n"
                          "打印页脚=【澄枫电子电器商务系统】\n"
                          "打印右角=欠款签字\n"
                          "页号位置=5\n"
                          "\n"
                          "[常规打印]\n"
                          "上边距=20\n"
                          "下边距=20\n"
                          "左边距=20\n"
                          "右边距=20\n"
                          "打印份数=1\n"
                          "\n"
                          "[在线服务]\n"
                          "邮件服务器=\n"
                          "邮件账号=\n"
                          "邮件密码=\n"
                          "收件人=\n"
                          "发件人=\n"
                          "时间网址=\n"
                          "IP网址=\n"
                          "平台驱动=\n"
                          "平台远程=\n"
                          "平台线路=\n"
                          "平台端口=\n"
                          "平台数据库=Supply\n"
                          "平台账号=\n"
                          "平台密码=\n"
                          "客服电话=\n"
                          "官方网址=\n"
                          "\n"
                          "[图片预览]\n"
                          "预览=1\n")
        .arg(runDir);
}

// A hand-edited file: comments, odd spacing, a bare LF line and a duplicate key.
const char *const kEditedFile = "//配置文件请勿乱改，否则数据错乱\r\n"
                                "\r\n"
                                "orphan=outside any section\r\n"
                                "[系统配置]\r\n"
                                ";a note someone left\r\n"
                                "  标题  =   澄枫电脑科技  \r\n"
                                "ServerName=.\n"
                                "logo=a=b=c\r\n"
                                "logo=second\r\n"
                                "[Server]\r\n"
                                "ServerName = 127.0.0.1\r\n"
                                "\r\n"
                                "[打印配置]\r\n"
                                "上边距=20\r\n"
                                "\r\n"
                                "\r\n";

} // namespace

// A slot with a partner ending in _data runs once for each row of it. The texts in kEditedFile and
// in the rows are tied to each other, so a change to one may need a change to the other.
class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    // The single checks come first and name the place that broke; the comparison of the whole file
    // at the end covers the rest.
    void defaultFileBytes()
    {
        const QString runDir = QStringLiteral("/opt/shop");
        const QByteArray bytes = Settings::defaultFileBytes(runDir);

        QVERIFY(bytes.startsWith(toGbk(QStringLiteral("//配置文件请勿乱改，否则数据错乱")) + "\r\n\r\n"
                                 + toGbk(QStringLiteral("[系统配置]")) + "\r\n"));
        QVERIFY(bytes.contains("Password=\r\nSslMode=prefer\r\n[Server]\r\n"));
        QVERIFY(bytes.contains("time=\r\n" + toGbk(QStringLiteral("[数据库]")) + "\r\n"));
        QVERIFY(bytes.contains("/opt/shop/databak/\r\n\r\n[User1]\r\n"));
        QVERIFY(bytes.endsWith(toGbk(QStringLiteral("预览=1")) + "\r\n"));
        // As many LF as CR LF means that no LF stands alone, and the next line says the same for
        // CR. Both are needed, since one count would miss the other kind of stray character.
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));

        // Compared once as text, where a difference can be read, and once as bytes, where the
        // encoding counts too.
        QString decoded = fromGbk(bytes);
        decoded.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(decoded, expectedDefaultText(runDir));
        QCOMPARE(bytes, ini(expectedDefaultText(runDir)));
    }

    // A run folder that already ends in a slash must not give "/opt/shop//databak/".
    void defaultPathHasOneSlash()
    {
        QVERIFY(fromGbk(Settings::defaultFileBytes(QStringLiteral("/opt/shop/")))
                    .contains(QStringLiteral("路径=/opt/shop/databak/\r\n")));
    }

    void writeDefaultFile_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // QTest turns plain literals into QString from UTF-8, so the Chinese names can be written
        // directly.
        QTest::newRow("title") << "系统配置" << "标题" << "澄枫电脑科技";
        QTest::newRow("empty") << "系统配置" << "Password" << "";
        QTest::newRow("server") << "Server" << "ServerName" << "127.0.0.1";
        QTest::newRow("date") << "User1" << "time" << "2012年4月30日";
        QTest::newRow("paper") << "打印配置" << "纸张类型" << "A5纸(148x210毫米)";
        QTest::newRow("last") << "图片预览" << "预览" << "1";
        // This key is also in 打印配置 with the value 50, so a lookup that ignored the section would
        // return the wrong number.
        QTest::newRow("same key elsewhere") << "常规打印" << "左边距" << "20";
    }

    void writeDefaultFile()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        shopdesk::test::TempRunDir dir;
        Settings settings(dir.path());
        // Making the object must not create the file; that is left to the write.
        QVERIFY(!settings.fileExists());
        QVERIFY(settings.writeDefaultFile());
        QVERIFY(settings.fileExists());
        QCOMPARE(readAll(dir.file(QStringLiteral("version.ini"))), Settings::defaultFileBytes(dir.path()));
        // Not a data row, because the value holds the temporary folder's path, which differs from
        // run to run.
        QCOMPARE(settings.read(QStringLiteral("数据库"), QStringLiteral("路径")), dir.path() + QStringLiteral("/databak/"));
        QCOMPARE(settings.read(section, key), value);
    }

    void readParsing_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // Section and key names match in any letter case, as this row and the next two show.
        QTest::newRow("lower section") << "server" << "ServerName" << "127.0.0.1";
        QTest::newRow("upper key") << "Server" << "SERVERNAME" << "127.0.0.1";
        QTest::newRow("mixed both") << "sErVeR" << "servername" << "127.0.0.1";
        QTest::newRow("chinese exact") << "系统配置" << "标题" << "澄枫电脑科技";
        // The line ends in a bare LF between lines with CR LF, and must still end there.
        QTest::newRow("bare LF line") << "系统配置" << "servername" << ".";
        // The first "=" splits the line and the rest belong to the value. The file has a second
        // logo line, and the first one is the one read.
        QTest::newRow("value with =") << "系统配置" << "LOGO" << "a=b=c";
        QTest::newRow("missing section") << "数据库" << "路径" << "";
        QTest::newRow("missing key") << "Server" << "time" << "";
        QTest::newRow("key only in other section") << "Server" << "标题" << "";
        // A line above the first header belongs to no section, and an empty section name does not
        // reach it.
        QTest::newRow("outside sections") << "" << "orphan" << "";
        QTest::newRow("comment is no value") << "系统配置" << ";a note someone left" << "";
        QTest::newRow("blank-tailed section") << "打印配置" << "上边距" << "20";
    }

    void readParsing()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        shopdesk::test::TempRunDir dir;
        QVERIFY(writeAll(dir.file(QStringLiteral("version.ini")), toGbk(QString::fromUtf8(kEditedFile))));
        // Spaces around name and value are trimmed: "  标题  =   澄枫电脑科技  " reads as 澄枫电脑科技.
        QCOMPARE(Settings(dir.path()).read(section, key), expected);
    }

    // Reading without a file gives an empty text and leaves the folder as it was, so a read cannot
    // create settings by accident.
    void readWithoutFile()
    {
        shopdesk::test::TempRunDir dir;
        Settings settings(dir.path());
        QVERIFY(!settings.fileExists());
        QCOMPARE(settings.read(QStringLiteral("系统配置"), QStringLiteral("标题")), QString());
        QVERIFY(!settings.fileExists());
    }

    void replaceKeepsOtherBytes_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("oldLine"); // the line as it is in kEditedFile
        QTest::addColumn<QString>("newLine"); // what it must become
        // The changed line is written anew as key=value, so the spaces around both are lost. The
        // lines around it keep theirs.
        QTest::newRow("spaced key") << "系统配置" << "标题" << "  标题  =   澄枫电脑科技  " << "标题=新店名";
        // The caller asks for SERVERNAME, but the line keeps the file's ServerName. Its bare LF
        // also stays, as the line end is not part of what is replaced.
        QTest::newRow("bare LF line") << "系统配置" << "SERVERNAME" << "ServerName=." << "ServerName=新店名";
        // Reading takes the first logo line, so the write has to change that one; a change to the
        // second would never be read.
        QTest::newRow("first of two") << "系统配置" << "logo" << "logo=a=b=c" << "logo=新店名";
        QTest::newRow("file's spelling kept") << "server" << "servername" << "ServerName = 127.0.0.1"
                                              << "ServerName=新店名";
    }

    void replaceKeepsOtherBytes()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, oldLine);
        QFETCH(QString, newLine);
        shopdesk::test::TempRunDir dir;
        const QString path = dir.file(QStringLiteral("version.ini"));
        const QByteArray before = toGbk(QString::fromUtf8(kEditedFile));
        QVERIFY(writeAll(path, before));

        Settings settings(dir.path());
        QVERIFY(settings.write(section, key, QStringLiteral("新店名")));

        const QByteArray oldBytes = toGbk(oldLine);
        // Takes the first match in the file, so an oldLine in the data must not also appear
        // earlier in another section.
        const qsizetype at = before.indexOf(oldBytes);
        // A row whose oldLine is not in kEditedFile fails here, before the bytes are replaced at a
        // wrong place.
        QVERIFY(at >= 0);
        QByteArray expected = before;
        expected.replace(at, oldBytes.size(), toGbk(newLine));
        QCOMPARE(readAll(path), expected);
        // Read back with the caller's spelling, so writing and reading must find the same line.
        QCOMPARE(settings.read(section, key), QStringLiteral("新店名"));
    }

    void createMissing_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("after");
        QTest::newRow("no file") << false << "" << "Server" << "time" << "[Server]\ntime=9\n";
        // With nothing above it, the new section gets no blank line before its header.
        QTest::newRow("empty file") << true << "" << "Server" << "time" << "[Server]\ntime=9\n";
        // A new section goes to the end with one blank line before it. The next row already ends
        // in a blank line, and no second one is added.
        QTest::newRow("section, file ends with key")
            << true << "[A]\nx=1\n" << "数据库" << "路径" << "[A]\nx=1\n\n[数据库]\n路径=9\n";
        QTest::newRow("section, file ends with blank")
            << true << "[A]\nx=1\n\n" << "B" << "y" << "[A]\nx=1\n\n[B]\ny=9\n";
        // The missing line break must be added first, or the header would be joined to "x=1".
        QTest::newRow("section, no final line break")
            << true << "[A]\nx=1" << "B" << "y" << "[A]\nx=1\n\n[B]\ny=9\n";
        // The key goes below x=1 and above the blank line, so the gap between the sections stays.
        // The caller's "a" finds [A], so no second section is made.
        QTest::newRow("key after last non-blank line")
            << true << "[A]\nx=1\n\n[B]\ny=2\n" << "a" << "z" << "[A]\nx=1\nz=9\n\n[B]\ny=2\n";
        // With no lines to follow, the key goes directly below the header.
        QTest::newRow("key in empty section")
            << true << "[A]\n\n[B]\ny=2\n" << "A" << "z" << "[A]\nz=9\n\n[B]\ny=2\n";
        QTest::newRow("key in last section") << true << "[A]\nx=1\n" << "A" << "z" << "[A]\nx=1\nz=9\n";
        QTest::newRow("key, no final line break") << true << "[A]\nx=1" << "A" << "z" << "[A]\nx=1\nz=9\n";
        // Of two sections with the same name the first gets the key.
        QTest::newRow("key goes to first of two sections")
            << true << "[A]\nx=1\n[A]\ny=2\n" << "A" << "z" << "[A]\nx=1\nz=9\n[A]\ny=2\n";
    }

    void createMissing()
    {
        QFETCH(bool, fileExists);
        QFETCH(QString, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, after);
        shopdesk::test::TempRunDir dir;
        const QString path = dir.file(QStringLiteral("version.ini"));
        // The first two rows have the same empty text; this flag decides whether there is an empty
        // file or none.
        if (fileExists)
            QVERIFY(writeAll(path, ini(before)));
        Settings settings(dir.path());
        QVERIFY(settings.write(section, key, QStringLiteral("9")));
        QCOMPARE(readAll(path), ini(after));
        QCOMPARE(settings.read(section, key), QStringLiteral("9"));
    }

    void longValueTruncated_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        // The limit is 10239 bytes in GBK, not characters. One byte more must be cut off again.
        const QString ascii = QString(10239, u'x');
        QTest::newRow("exactly the limit") << ascii << ascii;
        QTest::newRow("one byte over") << QString(ascii + u'y') << ascii;
        QTest::newRow("much longer") << QString(20000, u'x') << ascii;
        // Two-byte characters: the 10,239th byte would be half a character.
        const QString han = QString(5120, QChar(0x5E97)); // 店
        // 5120 characters of two bytes are 10240, one too many. Cutting at the limit would split
        // the last one, so 5119 remain and take 10238 bytes.
        QTest::newRow("no half character") << han << QString(5119, QChar(0x5E97));
        // One byte plus 5119 times two is exactly 10239, so here the limit is reached without a
        // gap.
        QTest::newRow("fills exactly") << QString(u'x' + han) << QString(u'x' + QString(5119, QChar(0x5E97)));
    }

    void longValueTruncated()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        shopdesk::test::TempRunDir dir;
        Settings settings(dir.path());
        // There is no file yet, so this write also creates the file, the section and the key.
        QVERIFY(settings.write(QStringLiteral("打印配置"), QStringLiteral("表头顶栏"), value));
        const QString got = settings.read(QStringLiteral("打印配置"), QStringLiteral("表头顶栏"));
        // Measured in GBK, as the limit is. The comparison below then shows that no more was cut
        // than needed.
        QVERIFY(toGbk(got).size() <= 10239);
        QCOMPARE(got, expected);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("chinese and =") << "货物=发出，如有疑问请致电：a=b【店】";
        // Backslashes are plain characters here; none of them starts an escape, not even the last
        // one before the line end.
        QTest::newRow("path") << "D:\\澄枫\\databak\\";
        QTest::newRow("empty") << "";
        // Brackets inside a value do not start a section, because the line begins with the key.
        QTest::newRow("brackets") << "[不是节]";
    }

    void roundTrip()
    {
        QFETCH(QString, value);
        shopdesk::test::TempRunDir dir;
        Settings settings(dir.path());
        QVERIFY(settings.writeDefaultFile());
        QVERIFY(settings.write(QStringLiteral("打印配置"), QStringLiteral("表头顶栏"), value));
        QCOMPARE(settings.read(QStringLiteral("打印配置"), QStringLiteral("表头顶栏")), value);
        // The neighbours stay as they were.
        QCOMPARE(settings.read(QStringLiteral("打印配置"), QStringLiteral("表头货位")), QStringLiteral("澄枫电脑科技渠道部"));
        QCOMPARE(settings.read(QStringLiteral("打印配置"), QStringLiteral("字体高度")), QStringLiteral("44"));
        const QByteArray bytes = readAll(settings.filePath());
        // Looks at the bytes as well, because a value escaped by write and restored by read would
        // pass the comparisons above.
        QVERIFY(bytes.contains(toGbk(QStringLiteral("表头顶栏=") + value) + "\r\n"));
    }

    // Input that the format cannot hold is refused: a line break would start new lines, here even
    // a section [x], and "a=b" as a key would be read back as key a. An empty section name is
    // refused too. The file must stay untouched each time.
    void refusesLineBreaks()
    {
        shopdesk::test::TempRunDir dir;
        Settings settings(dir.path());
        QVERIFY(settings.writeDefaultFile());
        const QByteArray before = readAll(settings.filePath());
        QVERIFY(!settings.write(QStringLiteral("打印配置"), QStringLiteral("表头名称"), QStringLiteral("a\r\n[x]")));
        QVERIFY(!settings.write(QStringLiteral("打印配置"), QStringLiteral("a=b"), QStringLiteral("1")));
        QVERIFY(!settings.write(QString(), QStringLiteral("k"), QStringLiteral("1")));
        QCOMPARE(readAll(settings.filePath()), before);
    }

    void readOnlyFile()
    {
        shopdesk::test::TempRunDir dir;
        Settings settings(dir.path());
        QVERIFY(settings.writeDefaultFile());
        const QString path = settings.filePath();
        const QByteArray before = readAll(path);
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        // The superuser can write whatever the permission bits say, and the refusals below could
        // then not be tested.
        if (QFileInfo(path).isWritable()) {
            // Comes before QSKIP, which leaves the function at once.
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QSKIP("read-only permission has no effect for this user (root?)");
        }
        // The folder itself is writable, so putting a new file in place of this one would succeed.
        // The refusal has to come from the rights of the file.
        QVERIFY(!settings.write(QStringLiteral("Server"), QStringLiteral("time"), QStringLiteral("1")));
        // Adding a section takes another path than changing a line, and must be refused just the
        // same.
        QVERIFY(!settings.write(QStringLiteral("新节"), QStringLiteral("新键"), QStringLiteral("1")));
        QVERIFY(!settings.writeDefaultFile());
        QCOMPARE(readAll(path), before);
        // A refused write must not have changed the rights on its way.
        QVERIFY(!QFileInfo(path).isWritable());
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // The file holds the server's password: every write leaves it to its owner.
    void fileIsTheOwnersOnly()
    {
        shopdesk::test::TempRunDir dir;
        Settings settings(dir.path());
        const QString path = settings.filePath();
        // Asks the disk at each call, so it sees the rights after the latest write. The user bits
        // are left out, as they depend on who runs the test.
        const auto rights = [&path] {
            return QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
        };
        const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        QVERIFY(settings.writeDefaultFile());
        QCOMPARE(rights(), ownerOnly);
        // Opens the file to others, so that the next write has to narrow the rights again and
        // cannot just keep those it finds.
        QVERIFY(QFile::setPermissions(path, ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        QVERIFY(settings.write(QStringLiteral("系统配置"), QStringLiteral("Password"), QStringLiteral("机密")));
        QCOMPARE(rights(), ownerOnly);
    }

    // Saved by a text editor as UTF-8 (the usual on Linux): read as UTF-8,
    // and the next write puts the whole file back in GBK.
    void utf8File_data()
    {
        QTest::addColumn<QString>("text"); // "" for the default file
        QTest::addColumn<bool>("bom");
        // The three Chinese runs take 12, 6 and 18 bytes in UTF-8, three for each character. A new
        // text here has to keep such even counts.
        const QString pairsUp = QStringLiteral("[系统配置]\r\n标题=澄枫电脑科技\r\nServer=1\r\n");
        QTest::newRow("default file") << QString() << false;
        QTest::newRow("default file with byte order mark") << QString() << true;
        // Every run of Chinese here has an even number of UTF-8 bytes, so the
        // file is valid GBK too; our section names decide.
        QTest::newRow("valid as GBK as well") << pairsUp << false;
        QTest::newRow("LF line ends") << QString(pairsUp).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                      << false;
    }

    void utf8File()
    {
        QFETCH(QString, text);
        QFETCH(bool, bom);
        shopdesk::test::TempRunDir dir;
        Settings settings(dir.path());
        // The default text holds the path of the temporary folder, which is not known when the
        // rows are made, so an empty text asks for it here. For the other rows the check confirms
        // that their bytes really pass as GBK, without which they would test nothing.
        if (text.isEmpty())
            text = fromGbk(Settings::defaultFileBytes(dir.path()));
        else
            QVERIFY(shopdesk::isValidGbk(text.toUtf8()));
        QVERIFY(writeAll(settings.filePath(), (bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8()));
        // The section and key names are Chinese, so a wrong guess at the encoding would find
        // neither and give an empty text.
        QCOMPARE(settings.read(QStringLiteral("系统配置"), QStringLiteral("标题")), QStringLiteral("澄枫电脑科技"));
        QCOMPARE(settings.read(QStringLiteral("系统配置"), QStringLiteral("Server")), QStringLiteral("1"));
        QVERIFY(settings.write(QStringLiteral("系统配置"), QStringLiteral("标题"), QStringLiteral("新店名")));
        // The expected bytes are the whole text in GBK with one line changed. They have no byte
        // order mark even when the file had one, and the LF row keeps its bare LF.
        QCOMPARE(readAll(settings.filePath()),
                 toGbk(text.replace(QStringLiteral("标题=澄枫电脑科技"), QStringLiteral("标题=新店名"))));
        // The file is GBK by now, so this read has to recognise the other encoding with the same
        // object.
        QCOMPARE(settings.read(QStringLiteral("系统配置"), QStringLiteral("标题")), QStringLiteral("新店名"));
    }
};

SHOPDESK_TEST(SettingsTest)
#include "settings_test.moc"
