/*
 * Checks JetTableSource, a reader of Jet 4 .mdb files, against a sample database, shortened copies
 * of it and hand-made bytes. initTestCase() records the sample's checksum and modification time;
 * an empty checksum then doubles as the sign that the sample is missing, which init() turns into a
 * skip. Cases that read a file open their own source, ask it for tables, columns or rows, and look
 * at errorText() after a refusal. The static conversions of text, dates and currency get raw
 * stored values directly. cleanupTestCase() compares the sample with its recorded state at the
 * end.
 */
#include "testregistry.h"
#include "testsupport.h"

#include "transfer/jettablesource.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {

// A public Jet 4 sample kept beside the repository, never inside it.
QString samplePath() { return shopdesk::test::testDataPath(u"jet/DateTestDatabase.mdb"_s); }

// Gives an empty array when the file cannot be opened, which can't be mistaken for a digest: a
// SHA-256 in hex has 64 characters.
QByteArray checksumOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&f);
    return hash.result().toHex();
}

QByteArray firstBytes(const QString &path, qint64 size)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    // A file shorter than size comes back whole, without an error.
    return f.read(size);
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &data)
{
    const QString path = dir.filePath(name);
    // The QFile closes when the function returns, so the bytes are on disk before the caller opens
    // the path.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QDateTime midnight(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// Every row as the reader hands it out.
QList<QVariantList> allRows(JetTableSource &source, const QString &table)
{
    QList<QVariantList> rows;
    // A failed read only warns and the rows so far are returned, so callers have to check the row
    // count themselves.
    if (!source.readRows(table, [&](const QVariantList &row) {
            rows << row;
            return true;
        }))
        qWarning("readRows: %s", qPrintable(source.errorText()));
    return rows;
}

} // namespace

class JetTableSourceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void listsOnlyTheUserTable();
    void columnsInTheirOrder();
    void rowsWithTheirExactValues();
    void stoppingTheReadFails();
    void unknownTableFails();
    void textFileIsRefused();
    void emptyFileIsRefused();
    void truncatedCopyIsRefused_data();
    void truncatedCopyIsRefused();
    void storedTextForms();
    void storedDates();
    void currencyIsExactText();

private:
    // Empty means that the sample was not found; init() and cleanupTestCase() both rely on that.
    QByteArray m_checksum;
    QDateTime m_modified;
};

void JetTableSourceTest::initTestCase()
{
    if (!QFileInfo::exists(samplePath()))
        return; // each case that reads it skips
    m_checksum = checksumOf(samplePath());
    m_modified = QFileInfo(samplePath()).lastModified();
    // The file exists here, so an empty checksum means it could not be read. That has to fail, or
    // the cases would skip as if the sample were missing.
    QVERIFY(!m_checksum.isEmpty());
}

void JetTableSourceTest::init()
{
    // The refusals of files that are no data file need no sample.
    const QByteArray name = QTest::currentTestFunction();
    // The cases are matched by name: renaming one of these two, or adding another that works
    // without the sample, means changing this line.
    if (name != "textFileIsRefused" && name != "emptyFileIsRefused" && m_checksum.isEmpty())
        SHOPDESK_SKIP_MISSING(u"the Jet sample is not at "_s + samplePath());
}

void JetTableSourceTest::cleanupTestCase()
{
    if (m_checksum.isEmpty())
        return;
    // Reading never writes to the shop's old data file.
    QCOMPARE(checksumOf(samplePath()), m_checksum);
    // The time also catches a rewrite that leaves the bytes the same.
    QCOMPARE(QFileInfo(samplePath()).lastModified(), m_modified);
}

void JetTableSourceTest::listsOnlyTheUserTable()
{
    JetTableSource source;
    QVERIFY2(source.open(samplePath()), qPrintable(source.errorText()));
    QStringList names;
    QVERIFY(source.tables(&names));
    QCOMPARE(names, QStringList{u"DateTest"_s});
}

void JetTableSourceTest::columnsInTheirOrder()
{
    JetTableSource source;
    QVERIFY2(source.open(samplePath()), qPrintable(source.errorText()));
    const QStringList expected{u"IDCol"_s,   u"DateTimeCol"_s, u"DateCol"_s,
                               u"TimeCol"_s, u"LongTextCol"_s, u"ShortTextCol"_s};
    QStringList names;
    QVERIFY2(source.columns(u"DateTest"_s, &names), qPrintable(source.errorText()));
    QCOMPARE(names, expected);
    // Any letter case finds the table.
    names.clear();
    QVERIFY(source.columns(u"datetest"_s, &names));
    QCOMPARE(names, expected);
}

void JetTableSourceTest::rowsWithTheirExactValues()
{
    JetTableSource source;
    QVERIFY2(source.open(samplePath()), qPrintable(source.errorText()));
    const QList<QVariantList> rows = allRows(source, u"DateTest"_s);
    QCOMPARE(rows.size(), 6);
    for (const QVariantList &row : rows) {
        QCOMPARE(row.size(), 6);
        // The types are checked apart from the values because QVariant compares numbers of
        // different types by value: a 64-bit 1 would equal the int 1 expected below.
        QCOMPARE(row[0].typeId(), QMetaType::Int);
        for (int c = 1; c <= 3; ++c)
            QCOMPARE(row[c].typeId(), QMetaType::QDateTime);
        QCOMPARE(row[4].typeId(), QMetaType::QString);
        QCOMPARE(row[5].typeId(), QMetaType::QString);
    }
    const QDateTime dec2021 = midnight(2021, 12, 2);
    const QList<QVariantList> expected{
        {1, dec2021, dec2021, dec2021, u"Hello"_s, u"Hello"_s},
        {2, midnight(9999, 1, 1), midnight(9999, 1, 1), midnight(9999, 1, 1), u"Year 9999"_s, u"Year 1999"_s},
        // The time column holds a date too: day 2 is 1900-01-01.
        {3, midnight(1898, 1, 1), midnight(1899, 1, 1), midnight(1900, 1, 1), u"Pre-1900 years"_s,
         u"Pre-1900 years"_s},
        {4, midnight(632, 1, 1), midnight(633, 1, 1), midnight(634, 1, 1), u"Pre-1000 years"_s, u"Pre-1000 years"_s},
        // A backslash, r, backslash, n as typed: four characters.
        {5, dec2021, dec2021, dec2021, u"Escaped new line \\r\\n in field"_s, u"Escaped new line \\r\\n in field"_s},
        // The memo holds a real line break (CR LF).
        {6, dec2021, dec2021, dec2021, u"New line\r\nin field"_s, u"No new line"_s},
    };
    // The size checks above make the indexing valid. In the message rows count from 1, like IDCol,
    // and columns from 0.
    for (qsizetype r = 0; r < expected.size(); ++r) {
        for (qsizetype c = 0; c < expected[r].size(); ++c) {
            if (rows[r][c] != expected[r][c])
                QFAIL(qPrintable(u"row %1 column %2: %3, expected %4"_s.arg(r + 1).arg(c).arg(
                    rows[r][c].toString(), expected[r][c].toString())));
        }
    }
    // The same reader reads the table again from its start.
    QCOMPARE(allRows(source, u"DateTest"_s), rows);
}

void JetTableSourceTest::stoppingTheReadFails()
{
    JetTableSource source;
    QVERIFY(source.open(samplePath()));
    int seen = 0;
    // The callback returns true for the first row (1 < 2) and false for the second. A count that
    // stays at 2 shows that no row is delivered after the refusal, and the stopped read reports
    // failure, not a short success.
    QVERIFY(!source.readRows(u"DateTest"_s, [&](const QVariantList &) { return ++seen < 2; }));
    QCOMPARE(seen, 2);
    QVERIFY(!source.errorText().isEmpty());
}

void JetTableSourceTest::unknownTableFails()
{
    JetTableSource source;
    QVERIFY(source.open(samplePath()));
    QStringList names;
    QVERIFY(!source.columns(u"库存"_s, &names));
    QVERIFY(source.errorText().contains(u"库存"_s));
    // MSysObjects is Jet's own catalog table. It is refused like an unknown name, in line with
    // tables() not listing it.
    QVERIFY(!source.readRows(u"MSysObjects"_s, [](const QVariantList &) { return true; }));
    QVERIFY(!source.errorText().isEmpty());
}

void JetTableSourceTest::textFileIsRefused()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // 22 bytes repeated 400 times make 8800, more than two pages of 4096, so the text is not
    // refused merely for being shorter than a page.
    const QString path = writeFile(dir, u"data.mdb"_s, "ID,名称\n1,电视机\n"_ba.repeated(400));
    JetTableSource source;
    QVERIFY(!source.open(path));
    QVERIFY2(source.errorText().contains(u"不是 Access"_s), qPrintable(source.errorText()));
    QStringList names;
    // After a failed open the source has nothing to list, and tables() has to say so by returning
    // false.
    QVERIFY(!source.tables(&names));
}

void JetTableSourceTest::emptyFileIsRefused()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    JetTableSource source;
    QVERIFY(!source.open(writeFile(dir, u"empty.mdb"_s, {})));
    QVERIFY(!source.errorText().isEmpty());
    // The same object is used again after its first refusal, this time with a path where no file
    // exists.
    QVERIFY(!source.open(dir.filePath(u"missing.mdb"_s)));
    QVERIFY(!source.errorText().isEmpty());
}

// Qt Test calls this before init() can skip, so it must not read the sample; it only lists sizes.
void JetTableSourceTest::truncatedCopyIsRefused_data()
{
    // Where the sample is cut decides what fails: its catalog lies in the
    // first pages, DateTest's definition on page 17, its rows on 18 and 19.
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("reads");
    // 100000 bytes are 24 whole pages and 1696 bytes of another. DateTest's pages are all there,
    // yet the odd length alone is refused at open.
    QTest::newRow("mid-page") << qint64(100000) << false << false;
    QTest::newRow("first page only") << qint64(4096) << false << false;
    QTest::newRow("catalog cut") << qint64(4096 * 8) << false << false;
    QTest::newRow("table definition cut") << qint64(4096 * 18) << true << false;
    // 19 pages are numbers 0 to 18, so the first page of rows is present and the second is gone.
    // The read must fail here, not end early with part of the rows.
    QTest::newRow("rows cut") << qint64(4096 * 19) << true << false;
    QTest::newRow("after the table") << qint64(4096 * 33) << true << true;
}

// A copy cut short is refused at open, or the read of the table fails with a
// message; never a crash, and never a short table read as if whole.
void JetTableSourceTest::truncatedCopyIsRefused()
{
    QFETCH(qint64, size);
    QFETCH(bool, opens);
    QFETCH(bool, reads);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = writeFile(dir, u"cut.mdb"_s, firstBytes(samplePath(), size));
    JetTableSource source;
    QCOMPARE(source.open(path), opens);
    if (!opens) {
        QVERIFY(!source.errorText().isEmpty());
        return;
    }
    QStringList names;
    QVERIFY(source.tables(&names));
    QCOMPARE(names, QStringList{u"DateTest"_s});
    int rows = 0;
    const bool whole = source.readRows(u"DateTest"_s, [&](const QVariantList &) {
        ++rows;
        return true;
    });
    // Compared by hand so that a mismatch prints the reader's own message.
    QVERIFY2(whole == reads, qPrintable(source.errorText()));
    if (reads)
        QCOMPARE(rows, 6);
    else
        QVERIFY(source.errorText().contains(u"DateTest"_s));
}

void JetTableSourceTest::storedTextForms()
{
    // Plain UTF-16LE.
    const QString chinese = u"电视机 𠀀"_s;
    QByteArray utf16;
    for (const QChar c : chinese) {
        utf16.append(char(c.unicode() & 0xff));
        utf16.append(char(c.unicode() >> 8));
    }
    QCOMPARE(JetTableSource::textOf(utf16), chinese);
    // Compressed: one byte a character, a zero byte switches to two bytes.
    QCOMPARE(JetTableSource::textOf("\xff\xfe" "Hi"_ba), u"Hi"_s);
    // The bytes are FF FE, T, V, 00, 35 75, C6 89, 00, E9. The first zero turns to two-byte units,
    // low byte first (35 75 is U+7535), and the second turns back, so E9 alone is é.
    QByteArray mixed("\xff\xfe" "TV", 4);
    mixed.append('\0');
    mixed.append("\x35\x75\xc6\x89", 4); // 电视
    mixed.append('\0');
    mixed.append("\xe9", 1); // é, one byte again
    QCOMPARE(JetTableSource::textOf(mixed), u"TV电视é"_s);
    // QString compares null and empty as equal, so either result passes.
    QCOMPARE(JetTableSource::textOf({}), QString());
}

void JetTableSourceTest::storedDates()
{
    // Stored dates count days from 1899-12-30, with the time as a fraction of a day: .75 below is
    // 18:00.
    QCOMPARE(JetTableSource::dateTimeOf(0), midnight(1899, 12, 30));
    QCOMPARE(JetTableSource::dateTimeOf(44532.75), QDateTime(QDate(2021, 12, 2), QTime(18, 0)));
    // Before day 0 the fraction still counts forward from the day's start.
    QCOMPARE(JetTableSource::dateTimeOf(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    // Day -728 is 1898-01-01 and the .5 is noon of that same day. Plain addition would land on
    // noon of 1897-12-31.
    QCOMPARE(JetTableSource::dateTimeOf(-728.5), QDateTime(QDate(1898, 1, 1), QTime(12, 0)));
    // Seconds stored as a binary fraction come out whole.
    const double tenFifteenThirty = (10 * 3600 + 15 * 60 + 30) / 86400.0;
    QCOMPARE(JetTableSource::dateTimeOf(45000 + tenFifteenThirty), QDateTime(QDate(2023, 3, 15), QTime(10, 15, 30)));
    // The last second of the last year: rounding must not carry it over into the next day.
    QCOMPARE(JetTableSource::dateTimeOf(2958465.0 + 86399.0 / 86400.0), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)));
    QCOMPARE(JetTableSource::dateTimeOf(-657434), midnight(100, 1, 1));
    QVERIFY(!JetTableSource::dateTimeOf(std::numeric_limits<double>::quiet_NaN()).isValid());
}

void JetTableSourceTest::currencyIsExactText()
{
    QCOMPARE(JetTableSource::currencyText(0), u"0"_s);
    // The stored integer counts ten-thousandths: 123400 / 10000 is 12.34. Trailing zeros go, and
    // so does the point when nothing follows it (30000 gives 3), while zeros after the point stay
    // in -0.0005.
    QCOMPARE(JetTableSource::currencyText(123400), u"12.34"_s);
    QCOMPARE(JetTableSource::currencyText(-5), u"-0.0005"_s);
    QCOMPARE(JetTableSource::currencyText(30000), u"3"_s);
    // A double cannot hold these 19 digits exactly, so a conversion through one would show here.
    QCOMPARE(JetTableSource::currencyText(std::numeric_limits<qint64>::max()), u"922337203685477.5807"_s);
    // The smallest value has no positive counterpart in qint64, so a plain negation would
    // overflow.
    QCOMPARE(JetTableSource::currencyText(std::numeric_limits<qint64>::min()), u"-922337203685477.5808"_s);
}

// The .moc include after this is needed because a class with Q_OBJECT is declared in a .cpp file.
SHOPDESK_TEST(JetTableSourceTest)
#include "jettablesource_test.moc"
