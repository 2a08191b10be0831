/*
 * Runs the reader of Access files in a child process and holds it against three things: the same
 * reader called in this process, shell scripts that misbehave in its place, and a sample damaged
 * one byte at a time. A failure comes back as false with a text in errorText(), or in the outcome
 * of an import, and the cases tell the kinds of failure apart by words in that text. Input files
 * and scripts are written to one temporary directory and overwritten from row to row.
 */
#include "testregistry.h"
#include "testsupport.h"

#include "db/dbconnection.h"
#include "startup/dataimport.h"
#include "transfer/jetprocesssource.h"
#include "transfer/jettablesource.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

// The Access file read by the program's own reading process: the same rows
// as reading it here, and a process that crashes, hangs, grows, is killed or
// cuts its stream ends in a message, never in the end of this process.
class JetProcessSourceTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void sameAsReadingHere();
    void patchedTableIsImported();
    void brokenReaderGivesTheMessage_data();
    void brokenReaderGivesTheMessage();
    void damagedCatalogEndsEveryCase();

private:
    QTemporaryDir m_dir;
};

namespace {

QString samplePath() { return test::testDataPath(u"jet/DateTestDatabase.mdb"_s); }

// Ends the whole run when the file cannot be written, since a case without its input would prove
// nothing. Empty permissions leave the file's defaults as they are.
QString writeFile(const QString &path, const QByteArray &data, QFile::Permissions permissions = {})
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
    // Closing flushes the buffered bytes. It also matters for the scripts: Linux does not execute
    // a file that is still open for writing.
    f.close();
    if (permissions)
        f.setPermissions(permissions);
    return path;
}

// The catalog's pages: the definition of MSysObjects (page 2) and the data
// pages it owns (type 1, owner at offset 4).
QList<qsizetype> catalogPages(const QByteArray &data)
{
    constexpr qsizetype page = 4096;
    // Page 2 is put in by hand because the loop finds only pages of type 1 that name it as owner.
    QList<qsizetype> pages{2};
    for (qsizetype p = 0; (p + 1) * page <= data.size(); ++p) {
        const auto *b = reinterpret_cast<const uchar *>(data.constData() + p * page);
        // The owner is stored low byte first, so 02 00 00 00 is 2. The top byte is widened to
        // unsigned before the shift, as 0x80 or more shifted by 24 would not fit a signed int.
        if (b[0] == 1 && (b[4] | b[5] << 8 | b[6] << 16 | quint32(b[7]) << 24) == 2)
            pages << p;
    }
    return pages;
}

struct Read {
    bool ok = false;
    QString error;
    int rows = 0;
};

// Everything the file holds, as an import reads it.
Read readEverything(JetProcessSource &source, const QString &file)
{
    Read read;
    QStringList tables;
    // The reader can break while opening, while listing or later in the rows, so each step is
    // checked and the text of the first failure is kept.
    if (!source.open(file) || !source.tables(&tables)) {
        read.error = source.errorText();
        return read;
    }
    for (const QString &table : std::as_const(tables)) {
        if (!source.readRows(table, [&](const QVariantList &) {
                ++read.rows;
                return true;
            })) {
            read.error = source.errorText();
            return read;
        }
    }
    read.ok = true;
    return read;
}

// Takes the base class, so both readers go through the same code. After a failure it warns and
// returns the rows read so far, which leaves the mismatch to the caller's comparison.
QList<QVariantList> rowsOf(TableSource &source, const QString &table)
{
    QList<QVariantList> rows;
    if (!source.readRows(table, [&](const QVariantList &row) {
            rows << row;
            return true;
        }))
        qWarning("readRows: %s", qPrintable(source.errorText()));
    return rows;
}

} // namespace

void JetProcessSourceTest::init()
{
    QVERIFY(m_dir.isValid());
    if (!QFileInfo::exists(JetProcessSource::defaultProgram()))
        QFAIL("the program is not built beside the tests");
    if (!QFileInfo::exists(samplePath()))
        SHOPDESK_SKIP_MISSING(u"the Jet sample is not at "_s + samplePath());
}

void JetProcessSourceTest::sameAsReadingHere()
{
    JetTableSource here;
    QVERIFY2(here.open(samplePath()), qPrintable(here.errorText()));
    JetProcessSource child;
    QVERIFY2(child.open(samplePath()), qPrintable(child.errorText()));
    QStringList hereTables;
    QStringList childTables;
    QVERIFY(here.tables(&hereTables));
    QVERIFY(child.tables(&childTables));
    QCOMPARE(childTables, hereTables);
    // The fixed name keeps two equally empty lists from passing.
    QCOMPARE(childTables, QStringList{u"DateTest"_s});
    QStringList hereColumns;
    QStringList childColumns;
    // Asked for in lower case although the table is DateTest: both readers must find a table
    // whatever its case.
    QVERIFY(here.columns(u"datetest"_s, &hereColumns));
    QVERIFY(child.columns(u"datetest"_s, &childColumns));
    QCOMPARE(childColumns, hereColumns);
    const QList<QVariantList> expected = rowsOf(here, u"DateTest"_s);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(rowsOf(child, u"DateTest"_s), expected);
    // A stop from the caller ends the read with its own message.
    QVERIFY(!child.readRows(u"DateTest"_s, [](const QVariantList &) { return false; }));
    QCOMPARE(child.errorText(), u"已停止读取表 DateTest。"_s);
    // The reader's own refusals come through as they are.
    const QString text = writeFile(m_dir.filePath(u"text.mdb"_s), "not a data file\n");
    QVERIFY(!child.open(text));
    QVERIFY2(child.errorText().contains(u"不是 Access 数据文件"_s), qPrintable(child.errorText()));
}

void JetProcessSourceTest::patchedTableIsImported()
{
    const QString file = writeFile(m_dir.filePath(u"patched.mdb"_s), test::jetSampleHoldingExpenses());
    test::TestDatabase database;
    const ImportOutcome outcome = importDataFile(file, database.db(), {});
    QVERIFY2(outcome.ok, qPrintable(outcome.error));
    QCOMPARE(outcome.copy.tables.size(), 1);
    QCOMPARE(outcome.copy.tables.first().table, u"开支"_s);
    // The reported count must be what the table really holds; the next check rules out zero on
    // both sides.
    QCOMPARE(outcome.copy.tables.first().rows, database.count(u"开支"_s));
    QVERIFY(database.count(u"开支"_s) > 0);
}

void JetProcessSourceTest::brokenReaderGivesTheMessage_data()
{
    // A stand-in for the reading process: a shell script, the real reader
    // as $READER.
    QTest::addColumn<QByteArray>("script");
    // The limits stay wide except in the row that is about one of them: 300 ms of silence for the
    // hang, 1 CPU second for the spin, 64 MB for the growth.
    QTest::addColumn<int>("cpuSeconds");
    QTest::addColumn<int>("memoryMb");
    QTest::addColumn<int>("silenceMs");
    QTest::addColumn<QString>("reason");
    // $$ is the shell itself, so the process the source started dies by a signal after 40 bytes
    // have gone out.
    QTest::newRow("killed while listing") << "\"$READER\" \"$@\" | head -c 40\nkill -KILL $$\n"_ba << 60 << 1024 << 60000
                                          << u"异常终止"_s;
    // Only the call that reads rows is cut. The listing goes to the real reader, so the failure
    // falls in readRows and not in open.
    QTest::newRow("killed while reading rows")
        << "case \"$*\" in *--read-jet-table*) \"$READER\" \"$@\" | head -c 100; kill -KILL $$;; esac\n"
           "exec \"$READER\" \"$@\"\n"_ba
        << 60 << 1024 << 60000 << u"异常终止"_s;
    // The script ends normally here, so the early end has to be noticed from the stream and not
    // from the exit status.
    QTest::newRow("stream cut") << "\"$READER\" \"$@\" | head -c 40\n"_ba << 60 << 1024 << 60000 << u"中途断开"_s;
    QTest::newRow("stream cut in the rows")
        << "case \"$*\" in *--read-jet-table*) \"$READER\" \"$@\" | head -c 100; exit 0;; esac\n"
           "exec \"$READER\" \"$@\"\n"_ba
        << 60 << 1024 << 60000 << u"中途断开"_s;
    // The first four bytes, "hell", taken as a length with the high byte first, give 1751477356,
    // far more than could follow.
    QTest::newRow("not our stream") << "printf 'hello, world, no frames here'\n"_ba << 60 << 1024 << 60000
                                    << u"数据段长度有误"_s;
    // A length of 9, then nine bytes ending in the number 2, which the message must name as the
    // version.
    QTest::newRow("another version") << "printf '\\000\\000\\000\\011\\001SDJT\\000\\000\\000\\002'\n"_ba << 60 << 1024
                                     << 60000 << u"版本 2"_s;
    // With exec the sleep takes the shell's place, so ending the process leaves no sleeping child
    // behind.
    QTest::newRow("hangs") << "exec sleep 600\n"_ba << 60 << 1024 << 300 << u"没有响应"_s;
    // The CPU limit ends this long before the 60 seconds of silence, so it must read as a crash
    // and not as a hang.
    QTest::newRow("spins") << "while :; do :; done\n"_ba << 1 << 1024 << 60000 << u"异常终止"_s;
    // The string doubles each turn and would reach 64 MB after 26 turns. awk then fails to get
    // memory and exits with a code instead of dying by a signal.
    QTest::newRow("grows") << "exec awk 'BEGIN { s = \"x\"; while (1) s = s s }'\n"_ba << 60 << 64 << 60000
                           << u"退出码"_s;
}

void JetProcessSourceTest::brokenReaderGivesTheMessage()
{
    QFETCH(QByteArray, script);
    QFETCH(int, cpuSeconds);
    QFETCH(int, memoryMb);
    QFETCH(int, silenceMs);
    QFETCH(QString, reason);
    // The single quotes keep a program path with spaces in one piece.
    const QByteArray text = "#!/bin/sh\nREADER='" + QFile::encodeName(JetProcessSource::defaultProgram()) + "'\n" + script;
    const QString program = writeFile(m_dir.filePath(u"reader.sh"_s), text,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    JetReaderLimits limits;
    limits.cpuSeconds = cpuSeconds;
    // Widened before the multiplication: 2048 MB would already overflow an int.
    limits.memoryBytes = quint64(memoryMb) * 1024 * 1024;
    limits.silenceMs = silenceMs;
    JetProcessSource source(program, limits);
    const Read read = readEverything(source, samplePath());
    QVERIFY(!read.ok);
    QVERIFY2(read.error.startsWith(u"文件已损坏，无法导入"_s), qPrintable(read.error));
    QVERIFY2(read.error.contains(reason), qPrintable(read.error));
}

void JetProcessSourceTest::damagedCatalogEndsEveryCase()
{
    const QByteArray sample = test::jetSampleHoldingExpenses();
    const QList<qsizetype> pages = catalogPages(sample);
    // Page 17 is named outright further down, so a sample laid out differently must fail here.
    QVERIFY(pages.size() >= 2 && pages.contains(17));
    // Every byte of each page's first 64 (the page header, the table
    // definition's counts and the first row offsets) and then every 97th
    // byte: the rows and their names, the free space between.
    QList<qsizetype> positions;
    for (const qsizetype page : pages) {
        // Offsets 0 to 63 one by one, then 64, 161, 258 and on to 4041: 106 positions a page.
        for (qsizetype i = 0; i < 4096; i += i < 64 ? 1 : 97)
            positions << page * 4096 + i;
    }
    // Two bytes of catalog rows that make libmdb grow until the memory
    // limit ends it.
    positions << 17 * 4096 + 1444 << 17 * 4096 + 2045;
    QVERIFY(positions.size() >= 50);
    test::TestDatabase database;
    JetReaderLimits limits;
    // Below the silence limit, so a reader that spins is ended by its CPU time and counted as a
    // crash.
    limits.cpuSeconds = 20;
    limits.silenceMs = 30000;
    // One source serves all the copies, so it must be able to start again after its reader has
    // crashed.
    JetProcessSource source({}, limits);
    int imported = 0;
    int refused = 0;
    int childCrashes = 0;
    int childHangs = 0;
    const QString file = m_dir.filePath(u"damaged.mdb"_s);
    for (const qsizetype at : std::as_const(positions)) {
        QByteArray damaged = sample;
        // Flipping all eight bits changes the byte whatever it was: 0x00 becomes 0xff, 0x11
        // becomes 0xee.
        damaged[at] = char(uchar(damaged.at(at)) ^ 0xff);
        writeFile(file, damaged);
        const QString where = u"byte %1 (page %2)"_s.arg(at).arg(at / 4096);
        // Damage may show on opening or only once the import reads on, so both places count
        // refusals, crashes and hangs.
        if (!source.open(file)) {
            QVERIFY2(!source.errorText().isEmpty(), qPrintable(where));
            ++refused;
            childCrashes += source.errorText().contains(u"异常终止"_s);
            childHangs += source.errorText().contains(u"没有响应"_s);
            continue;
        }
        const ImportOutcome outcome = importTables(source, database.db(), {});
        // A damaged byte may lie where nothing reads it, so a good import is as acceptable as a
        // refusal. A refusal without a message, or one that leaves rows, is not.
        if (outcome.ok) {
            ++imported;
        } else {
            QVERIFY2(!outcome.error.isEmpty(), qPrintable(where));
            ++refused;
            childCrashes += outcome.error.contains(u"异常终止"_s);
            childHangs += outcome.error.contains(u"没有响应"_s);
            // The import is one transaction: nothing of it stays.
            QVERIFY2(database.count(u"开支"_s) == 0, qPrintable(where + u": "_s + outcome.error));
        }
        // Clears what a good import stored, or the check for zero rows would fail on the next
        // refused copy.
        QVERIFY(test::write(database.db(), u"delete from 开支"_s));
    }
    qInfo("%lld damaged copies: %d imported, %d refused with a message (%d reader crashes, %d reader hangs); "
          "0 crashes or hangs here",
          qlonglong(positions.size()), imported, refused, childCrashes, childHangs);
    QCOMPARE(imported + refused, int(positions.size()));
    // libmdb crashes on byte 55 of the table definition of MSysObjects and
    // grows on the two above: the corpus tries such ends of the reader for
    // real.
    QVERIFY(childCrashes >= 3);
}

SHOPDESK_TEST(JetProcessSourceTest)
#include "jetprocesssource_test.moc"
