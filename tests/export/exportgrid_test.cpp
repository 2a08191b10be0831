/*
 * Exercises the export of a grid to an xlsx workbook, from the proposed file name to the cells in
 * the finished file. `MessageRecorder` stands in for the user: it supplies the chosen path, or
 * cancels when none is queued, and records the dialogs and messages that follow. The results are
 * examined as raw bytes or, where unzip is installed, as the XML parts inside the archive. Two
 * table-driven tests cover the helpers that decide whether a text is a number and how wide a
 * column becomes.
 */
#include "testregistry.h"
#include "testsupport.h"

#include "exportfixture.h"

#include "common/clock.h"
#include "common/messages.h"
#include "common/ui/exportgrid.h"
#include "common/xlsxexport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTest>

using namespace shopdesk;

namespace {

// Compared character for character with the filter that the file dialog receives.
const QString filter = QStringLiteral("Excel 工作簿 (*.xlsx);;所有文件 (*)");

// A file that can't be opened reads as empty, which then fails the content checks of the callers.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One part of the workbook, read with unzip where that is installed.
QString zipPart(const QString &zip, const QString &part)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, part});
    // A missing part or a failed run gives an empty string. Tests that look for the absence of a
    // cell therefore need a check for a present one first.
    if (!unzip.waitForFinished() || unzip.exitCode() != 0)
        return {};
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

} // namespace

class ExportGridTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and data row. The invalid date-time releases the
    // clock, so a moment fixed by one case doesn't reach the next.
    void cleanup() { Clock::setFixed(QDateTime()); }

    void proposesDatedName_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("proposed");
        // The name joins year, month, day, minute and second without leading zeros, and leaves out
        // the hour. 2012-05-01 14:07:09 thus gives 2012, 5, 1, 7, 9, or 20125179.
        QTest::newRow("single digits") << QDateTime(QDate(2012, 5, 1), QTime(14, 7, 9))
                                       << QStringLiteral("20125179.xlsx");
        QTest::newRow("two digits") << QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58))
                                    << QStringLiteral("202312315958.xlsx");
        QTest::newRow("zero minute") << QDateTime(QDate(2024, 1, 2), QTime(3, 0, 5))
                                     << QStringLiteral("20241205.xlsx");
    }
    void proposesDatedName()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, proposed);
        Clock::setFixed(now);
        MessageRecorder rec;
        const auto model = test::stockModel();
        // With no file name queued the dialog counts as cancelled, so the export returns false.
        // The name it proposed is recorded all the same.
        QVERIFY(!exportGridToExcel(*model));
        QCOMPARE(rec.lastProposedFile, proposed);
        QCOMPARE(rec.lastFilter, filter);
        QCOMPARE(rec.dialogTitles, QStringList{QStringLiteral("导出Excel")});
    }

    void cancelWritesNothing()
    {
        test::TempRunDir dir;
        MessageRecorder rec; // no scripted file name: the dialog is cancelled
        const auto model = test::stockModel();
        QVERIFY(!exportGridToExcel(*model));
        QVERIFY(rec.entries.isEmpty());
        QVERIFY(QDir(dir.path()).isEmpty());
        // A wait cursor left set would stay over the whole application, so cancelled, successful
        // and failed exports are each checked for it.
        QVERIFY(!QApplication::overrideCursor());
    }

    void writesWorkbook()
    {
        test::TempRunDir dir;
        MessageRecorder rec;
        const QString path = dir.file(QStringLiteral("库存.xlsx"));
        {
            // An older file of the same name is replaced.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        rec.fileNames << path;
        const auto model = test::stockModel();
        QVERIFY(exportGridToExcel(*model));

        const QByteArray bytes = readAll(path);
        // These four bytes open a zip archive's first entry. Entry names are stored uncompressed
        // in a zip, which is why the part names can be found in the raw bytes.
        QVERIFY(bytes.startsWith("PK\x03\x04"));
        QVERIFY(bytes.contains("xl/worksheets/sheet1.xml"));
        QVERIFY(bytes.contains("xl/sharedStrings.xml"));
        QCOMPARE(rec.entries.size(), 1);
        QCOMPARE(rec.last().text, QStringLiteral("保存转换文件到：\r\n") + path);
        QCOMPARE(rec.last().title, QStringLiteral("转换完成"));
        QCOMPARE(rec.last().icon, MsgIcon::Information);
        QVERIFY(!QApplication::overrideCursor());
    }

    void workbookHoldsGridCells()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            SHOPDESK_SKIP_MISSING("unzip is not installed");
        test::TempRunDir dir;
        const QString path = dir.file(QStringLiteral("grid.xlsx"));
        QList<QStringList> cells{{QStringLiteral("编号"), QStringLiteral("名称")},
                                 {QStringLiteral("1"), QStringLiteral("无线鼠标")}};
        // The second row becomes longer than the header: two empty cells for C2 and D2, then a
        // filled one at E2. The gap must not shift the later cell to the left.
        cells[1] << QString() << QString() << QStringLiteral("备注");
        QVERIFY(writeXlsx(path, cells));

        const QString strings = zipPart(path, QStringLiteral("xl/sharedStrings.xml"));
        for (const QString &text : {QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("无线鼠标")})
            QVERIFY2(strings.contains(text), qPrintable(text));
        const QString sheet = zipPart(path, QStringLiteral("xl/worksheets/sheet1.xml"));
        for (const char *ref : {"r=\"A1\"", "r=\"B1\"", "r=\"A2\"", "r=\"B2\"", "r=\"E2\""})
            QVERIFY2(sheet.contains(QLatin1String(ref)), ref);
        QVERIFY(!sheet.contains(QLatin1String("r=\"C2\""))); // empty cells are left out
        // Column B is as wide as "无线鼠标" (four wide characters).
        QVERIFY2(sheet.contains(QLatin1String("<col min=\"2\" max=\"2\" width=\"8.7109375\"")), qPrintable(sheet));
    }

    void plainNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::addColumn<double>("value");
        // A text counts as a number only in plain form and with at most 15 digits, which a double
        // can hold exactly enough to give back. 9999999999999.99 has 13 + 2 = 15 and passes, while
        // one more 9 makes it text. Codes such as 007 would lose their zeros as numbers.
        QTest::newRow("amount") << QStringLiteral("89.50") << true << 89.5;
        QTest::newRow("negative") << QStringLiteral("-0.05") << true << -0.05;
        QTest::newRow("zero") << QStringLiteral("0") << true << 0.0;
        QTest::newRow("fifteen digits") << QStringLiteral("9999999999999.99") << true << 9999999999999.99;
        QTest::newRow("sixteen digits") << QStringLiteral("99999999999999.99") << false << 0.0;
        QTest::newRow("leading zero code") << QStringLiteral("007") << false << 0.0;
        QTest::newRow("phone") << QStringLiteral("0571-1") << false << 0.0;
        QTest::newRow("exponent") << QStringLiteral("1e308") << false << 0.0;
        QTest::newRow("grouped") << QStringLiteral("1,000") << false << 0.0;
        QTest::newRow("spaces") << QStringLiteral(" 12") << false << 0.0;
        QTest::newRow("empty") << QString() << false << 0.0;
    }

    void plainNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QFETCH(double, value);
        const std::optional<double> read = xlsxNumber(text);
        QCOMPARE(read.has_value(), number);
        if (number)
            QCOMPARE(*read, value);
    }

    // Right-aligned columns (amounts, quantities) go in as numbers a
    // spreadsheet can sum; codes and names stay text.
    void amountsAreNumbers()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            SHOPDESK_SKIP_MISSING("unzip is not installed");
        test::TempRunDir dir;
        MessageRecorder rec;
        const QString path = dir.file(QStringLiteral("amounts.xlsx"));
        rec.fileNames << path;
        const auto model = test::stockModel();
        for (int r = 0; r < model->rowCount(); ++r)
            model->item(r, 2)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // `setItem` replaces the item, and with it the alignment set in the loop, so the alignment
        // is set again. The cell is then right-aligned but still no plain number.
        model->setItem(1, 2, new QStandardItem(QStringLiteral("007")));
        model->item(1, 2)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QVERIFY(exportGridToExcel(*model));
        const QString sheet = zipPart(path, QStringLiteral("xl/worksheets/sheet1.xml"));
        // The header takes sheet row 1, so model row 0 is row 2 and column 2 is C. The 89.50 of
        // the grid is written as the value 89.5. In the checks below, t="s" marks a cell that
        // refers to a shared string: a left-aligned code, the 007, and the header.
        QVERIFY2(sheet.contains(QLatin1String("<c r=\"C2\"><v>89.5</v></c>")), qPrintable(sheet));
        QVERIFY2(sheet.contains(QLatin1String("<c r=\"A2\" t=\"s\">")), qPrintable(sheet));
        QVERIFY2(sheet.contains(QLatin1String("<c r=\"C3\" t=\"s\">")), qPrintable(sheet));
        QVERIFY2(sheet.contains(QLatin1String("<c r=\"C1\" t=\"s\">")), qPrintable(sheet));
    }

    void unwritableWorkbook()
    {
        test::TempRunDir dir;
        MessageRecorder rec;
        // The folder in this path doesn't exist, so the file can't be created.
        const QString path = dir.file(QStringLiteral("没有/grid.xlsx"));
        rec.fileNames << path;
        const auto model = test::stockModel();
        QVERIFY(!exportGridToExcel(*model));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(rec.entries.size(), 1);
        QCOMPARE(rec.last().text, QStringLiteral("Excel 程序创建失败！可能没有安装 Excel 程序"));
        QCOMPARE(rec.last().title, QStringLiteral("错误"));
        QCOMPARE(rec.last().icon, MsgIcon::Critical);
        QVERIFY(!QApplication::overrideCursor());
    }

    void columnWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        // Wide characters, full-width digits included, count as two and others as one, and the sum
        // is held between 4 and 60. 鼠标M330 gives 2 × 2 + 4 = 8, "ab" is raised from 2 to 4, and
        // 100 letters are cut to 60.
        QTest::newRow("empty") << QString() << 4;
        QTest::newRow("short") << QStringLiteral("ab") << 4;
        QTest::newRow("latin") << QStringLiteral("M330 black") << 10;
        QTest::newRow("chinese") << QStringLiteral("商品名称") << 8;
        QTest::newRow("mixed") << QStringLiteral("鼠标M330") << 8;
        QTest::newRow("full-width") << QStringLiteral("１２３") << 6;
        QTest::newRow("long") << QString(100, QLatin1Char('x')) << 60;
    }
    void columnWidth()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QCOMPARE(xlsxColumnWidth(text), width);
    }
};

SHOPDESK_TEST(ExportGridTest)
#include "exportgrid_test.moc"
