/*
 * Covers the program log from its path to its lines. Tests install a log on a file in a temporary
 * folder, send messages through Qt's logging calls or through Messages, and read the file back
 * while the log is still installed. Masking is checked on logLine alone, without a file. The
 * installed log is shared by the whole process, so cleanup removes it after each test.
 */
#include "testregistry.h"
#include "testsupport.h"

#include "common/messages.h"
#include "common/programlog.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

// The log file: its place, its lines, its rotation, and no secret in it.
class ProgramLogTest : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this after a failed check too. The test's temporary folder is already gone by
    // then, so the log must not stay in use.
    void cleanup() { uninstallProgramLog(); }
    void placeFollowsXdgStateHome();
    void linesCarryTimeAndLevel();
    void secretsAreMasked_data();
    void secretsAreMasked();
    void rotatedBySize();
    void messagesShownAreLogged();
};

namespace {

// A file that cannot be opened gives an empty list, which the callers' checks on the number of
// lines turn into a plain failure. Empty lines are dropped, among them the one after the last line
// break.
QStringList logLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

void ProgramLogTest::placeFollowsXdgStateHome()
{
    // A null array stands for a variable that was not set, which the end of the test needs to
    // know.
    const QByteArray before = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", "/var/tmp/state");
    QCOMPARE(programLogPath(), u"/var/tmp/state/shopdesk/shopdesk.log"_s);
    // A relative value is no value, as the XDG rules say.
    qputenv("XDG_STATE_HOME", "state");
    QCOMPARE(programLogPath(), QDir::homePath() + u"/.local/state/shopdesk/shopdesk.log"_s);
    qunsetenv("XDG_STATE_HOME");
    QCOMPARE(programLogPath(), QDir::homePath() + u"/.local/state/shopdesk/shopdesk.log"_s);
    // The variable is unset at this point, so there is something to do only if it had a value
    // before.
    if (!before.isNull())
        qputenv("XDG_STATE_HOME", before);
}

void ProgramLogTest::linesCarryTimeAndLevel()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"state/shopdesk/shopdesk.log"_s);
    QVERIFY(installProgramLog(path));
    qInfo("开始 %d", 1);
    // A line break inside a message would split one entry into two lines. It is written as " / ",
    // which is why two messages give exactly two lines below.
    qWarning("第一行\n第二行");
    const QStringList lines = logLines(path);
    // Also guards the indexing that follows.
    QCOMPARE(lines.size(), 2);
    // Matches a start such as "2027-01-04 22:21:35.007 ", with milliseconds and the blank before
    // the level.
    static const QRegularExpression stamp(u"^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} "_s);
    QVERIFY2(stamp.match(lines[0]).hasMatch(), qPrintable(lines[0]));
    QVERIFY2(lines[0].endsWith(u" info 开始 1"_s), qPrintable(lines[0]));
    QVERIFY2(lines[1].endsWith(u" warning 第一行 / 第二行"_s), qPrintable(lines[1]));
    // Only the user reads it.
    QCOMPARE(QFile::permissions(path) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
}

void ProgramLogTest::secretsAreMasked_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("logged");
    // The name and the sign after it stay, and three stars replace the value whatever its length.
    // In this row the value ends at the blank, so the user after it is still readable.
    QTest::newRow("driver text") << u"connection failed: host=db password=Geheim1 user=sa"_s
                                 << u"connection failed: host=db password=*** user=sa"_s;
    QTest::newRow("odbc pair") << u"Server=db;PWD={a;b};UID=sa"_s << u"Server=db;PWD=***;b};UID=sa"_s;
    QTest::newRow("quoted") << u"password='x y' end"_s << u"password=*** end"_s;
    QTest::newRow("spaced") << u"Password = hunter2"_s << u"Password = ***"_s;
    QTest::newRow("a word only") << u"wrong password: admin"_s << u"wrong password: admin"_s;
    QTest::newRow("no secret") << u"备份完成：自动-20270104.bak"_s << u"备份完成：自动-20270104.bak"_s;
}

void ProgramLogTest::secretsAreMasked()
{
    QFETCH(QString, message);
    QFETCH(QString, logged);
    // Compared from the end, because the line starts with the time of the call.
    QVERIFY(logLine(QtWarningMsg, message).endsWith(u" warning "_s + logged));
}

void ProgramLogTest::rotatedBySize()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"shopdesk.log"_s);
    // A limit of 300 bytes and two older files. A line here takes 58 bytes with its line break, so
    // 60 lines make 3480 bytes, far more than three files hold, and the oldest lines must be
    // dropped.
    QVERIFY(installProgramLog(path, LogRotation{300, 2}));
    for (int i = 0; i < 60; ++i)
        qInfo("line %02d of the rotation test", i);
    QVERIFY(QFile::exists(path));
    QVERIFY(QFile::exists(path + u".1"_s));
    QVERIFY(QFile::exists(path + u".2"_s));
    QVERIFY(!QFile::exists(path + u".3"_s));
    // The 80 bytes on top leave room for one more line of 58, so a file may pass the limit by the
    // line that fills it.
    for (const QString &file : {path, path + u".1"_s, path + u".2"_s})
        QVERIFY2(QFileInfo(file).size() <= 300 + 80, qPrintable(file));
    // Read oldest first, the kept files end with the newest line, in order.
    const QStringList kept = logLines(path + u".2"_s) + logLines(path + u".1"_s) + logLines(path);
    QVERIFY(kept.size() >= 6);
    QVERIFY2(kept.constLast().endsWith(u"line 59 of the rotation test"_s), qPrintable(kept.constLast()));
    // The last 26 characters start at "ne 07 of", behind the time stamp. The numbers are padded to
    // two digits, so text order is number order, and the strict comparison also rules out a line
    // kept twice.
    for (qsizetype i = 1; i < kept.size(); ++i)
        QVERIFY(kept[i - 1].right(26) < kept[i].right(26));
}

void ProgramLogTest::messagesShownAreLogged()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"shopdesk.log"_s);
    QVERIFY(installProgramLog(path));
    MessageRecorder rec;
    Messages::error(u"保存失败！"_s, u"错误"_s);
    Messages::warn(u"数量必须是数字！"_s);
    Messages::info(u"保存成功！"_s);
    const QStringList lines = logLines(path);
    QCOMPARE(lines.size(), 3);
    // The title comes before the text. The two calls without a title are logged with the caption
    // 信息：, as the next checks show.
    QVERIFY2(lines[0].endsWith(u" critical 错误 保存失败！"_s), qPrintable(lines[0]));
    QVERIFY2(lines[1].endsWith(u" warning 信息： 数量必须是数字！"_s), qPrintable(lines[1]));
    QVERIFY2(lines[2].endsWith(u" info 信息： 保存成功！"_s), qPrintable(lines[2]));
    QCOMPARE(rec.entries.size(), 3); // shown as before
}

SHOPDESK_TEST(ProgramLogTest)
#include "programlog_test.moc"
