/*
 * Checks the way of a sales order from the settings file to paper: print settings are read,
 * salesOrderForm lays the order out as a grid of rows and cells, and that form goes to a PDF or
 * the preview. Most layout checks read the form directly by row and column, without printing. The
 * PDF tests read the output back with command-line tools and skip their remaining checks when a
 * needed tool isn't installed. Tests work in temporary run directories of their own, so settings
 * changed in one don't reach another.
 */
#include "testregistry.h"
#include "testsupport.h"

#include "common/clock.h"
#include "common/orderprintout.h"
#include "common/ui/formprint.h"
#include "config/printsettings.h"
#include "config/settings.h"

#include <QApplication>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

using namespace shopdesk;

namespace {

// The defaults must be written first: in a directory without a settings file the same read gives
// empty texts and zeros, as missingFileReadsEmptyAndZero shows.
DocumentPrintSettings defaultPrintSettings(const test::TempRunDir &dir)
{
    Settings settings(dir.path());
    settings.writeDefaultFile();
    return documentPrintSettings(settings);
}

// The amount is passed in and not worked out from quantity and price, so the caller keeps them in
// step, as with 2 × 89.5 = 179.00.
OrderPrintLine line(const QString &name, const QString &quantity, const QString &price, const char *amount)
{
    return {QStringLiteral("LK20124301"), name, QStringLiteral("M-1"), QStringLiteral("台"), Quantity::read(quantity),
            Money::read(price), Money::read(QString::fromUtf8(amount))};
}

// Three lines totalling 1234.5, printed on Thursday 5 April 2012.
OrderPrintout threeLineOrder()
{
    OrderPrintout o;
    o.number = QStringLiteral("XS2012429-1");
    o.dateText = QStringLiteral("2012年4月5日");
    // Supplies the weekday printed after the date text; 5 April 2012 gives 星期四.
    o.weekdayDate = QDate(2012, 4, 5);
    o.note = QStringLiteral("送货上门");
    o.preparedBy = QStringLiteral("管理员");
    o.company = QStringLiteral("澄枫科技");
    o.address = QStringLiteral("解放路12号");
    o.contact = QStringLiteral("张三");
    o.telephone = QStringLiteral("0731-1234567");
    o.mobile = QStringLiteral("13800000000");
    o.lines = {line(QStringLiteral("鼠标"), QStringLiteral("2"), QStringLiteral("89.5"), "179.00"),
               line(QStringLiteral("键盘"), QStringLiteral("1"), QStringLiteral("155.5"), "155.5"),
               line(QStringLiteral("显示器"), QStringLiteral("1"), QStringLiteral("900"), "900")};
    // Set by hand to the sum of the lines, 179 + 155.5 + 900; a line added later doesn't change
    // it.
    o.total = Money::read(u"1234.5");
    o.salesperson = QStringLiteral("李四");
    o.pickUp = QStringLiteral("自提");
    // The print stamp is separate from the order's date. It prints without seconds or leading
    // zeros, as 2026-3-7 9:05.
    o.printedAt = QDateTime(QDate(2026, 3, 7), QTime(9, 5, 41));
    return o;
}

// Returns the tool's standard output, or an empty string when it can't start, takes over 60
// seconds or exits with an error. An empty tool path ends the same way, and a process still
// running is killed when p goes out of scope.
QString runTool(const QString &tool, const QStringList &arguments)
{
    QProcess p;
    p.start(tool, arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data supplies the rows for the test
// it is named after.
class PrintFormTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test and data row, failed ones included, so the time fixed by
    // emptyValuesLeaveTheCaptions can't carry over into another test.
    void cleanup() { Clock::setFixed(QDateTime()); }

    void readsTheDocumentPrintSettings()
    {
        test::TempRunDir dir;
        const DocumentPrintSettings s = defaultPrintSettings(dir);
        // Margins are in tenths of a millimetre: pageSetupReachesThePrinter expects 20 to become 2
        // mm and 1000 to become 100 mm.
        QCOMPARE(s.page.topMargin, 20);
        QCOMPARE(s.page.leftMargin, 50);
        QCOMPARE(s.page.rightMargin, 20);
        QCOMPARE(s.page.bottomMargin, 1000);
        QCOMPARE(s.page.copies, 1);
        QCOMPARE(s.page.paper, QStringLiteral("A5纸(148x210毫米)"));
        QCOMPARE(s.page.pageMarkPosition, 5);
        QCOMPARE(s.page.pageMarkText, QStringLiteral("【澄枫电子电器商务系统】"));
        QCOMPARE(s.fontSize, 29);
        QCOMPARE(s.lineHeight, 44);
        QCOMPARE(s.tableRowHeight, 50);
        QCOMPARE(s.banner, QStringLiteral("货物发出即无法退货，如有疑问请致电："));
        QCOMPARE(s.shopName, QStringLiteral("电子电器商行"));
        QCOMPARE(s.location, QStringLiteral("澄枫电脑科技渠道部"));
        QCOMPARE(s.footer, QStringLiteral("【澄枫电子电器商务系统】"));
        QCOMPARE(s.signatureCorner, QStringLiteral("欠款签字"));
    }

    void settingsAreTruncatedAndClamped_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("read");
        // Numbers below a setting's range are raised to its lower end, here 0, instead of being
        // refused.
        QTest::newRow("negative margin") << QStringLiteral("上边距") << QStringLiteral("-15") << 0;
        // Fractions are cut off, not rounded: 49.9 reads as 49.
        QTest::newRow("fraction truncated") << QStringLiteral("左边距") << QStringLiteral("49.9") << 49;
        QTest::newRow("copies truncated") << QStringLiteral("打印份数") << QStringLiteral("2.7") << 2;
        // The page mark position is held within 0 to 6, so 9 reads as 6 and, in the next row, -1
        // as 0.
        QTest::newRow("page mark above 6") << QStringLiteral("页号位置") << QStringLiteral("9") << 6;
        QTest::newRow("page mark below 0") << QStringLiteral("页号位置") << QStringLiteral("-1") << 0;
        // The leading digits count and the text after them is ignored.
        QTest::newRow("font size with text") << QStringLiteral("字体大小") << QStringLiteral("31号") << 31;
        QTest::newRow("empty row height") << QStringLiteral("表格高度") << QString() << 0;
    }
    void settingsAreTruncatedAndClamped()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(int, read);
        test::TempRunDir dir;
        Settings settings(dir.path());
        QVERIFY(settings.writeDefaultFile());
        // Overwrites one key of the default file, so the other settings keep their defaults.
        QVERIFY(settings.write(QStringLiteral("打印配置"), key, value));
        const DocumentPrintSettings s = documentPrintSettings(settings);
        const QMap<QString, int> numbers = {
            {QStringLiteral("上边距"), s.page.topMargin},   {QStringLiteral("左边距"), s.page.leftMargin},
            {QStringLiteral("打印份数"), s.page.copies},    {QStringLiteral("页号位置"), s.page.pageMarkPosition},
            {QStringLiteral("字体大小"), s.fontSize},       {QStringLiteral("表格高度"), s.tableRowHeight}};
        // No row expects -99, so a key absent from the map fails the test instead of passing for a
        // 0.
        QCOMPARE(numbers.value(key, -99), read);
    }

    void missingFileReadsEmptyAndZero()
    {
        test::TempRunDir dir;
        // Nothing has been written to the directory, so each value falls back to an empty text or
        // zero. The copies also read 0 here; applyPageSetup still leaves a printer at one copy.
        const DocumentPrintSettings s = documentPrintSettings(Settings(dir.path()));
        QCOMPARE(s.page.paper, QString());
        QCOMPARE(s.page.bottomMargin, 0);
        QCOMPARE(s.page.copies, 0);
        QCOMPARE(s.fontSize, 0);
        QCOMPARE(s.shopName, QString());
        QCOMPARE(s.signatureCorner, QString());
    }

    void paperSizes_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("A5") << QStringLiteral("A5纸(148x210毫米)") << QSizeF(148, 210);
        QTest::newRow("A3") << QStringLiteral("A3纸(297x420毫米)") << QSizeF(297, 420);
        QTest::newRow("thirty-two") << QStringLiteral("三十二开(97x151毫米)") << QSizeF(97, 151);
        // A paper name without measurements has no size. QSizeF() is invalid and marks the rows
        // where no value is expected.
        QTest::newRow("default paper") << QStringLiteral("默认纸") << QSizeF();
        QTest::newRow("empty") << QString() << QSizeF();
    }
    void paperSizes()
    {
        QFETCH(QString, paper);
        QFETCH(QSizeF, size);
        const auto mm = paperSizeMillimetres(paper);
        QCOMPARE(mm.has_value(), size.isValid());
        // An empty optional must not be dereferenced, so the sizes are compared only when there is
        // one.
        if (mm)
            QCOMPARE(*mm, size);
    }

    void itemRowCount_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("itemRows");
        // The table keeps at least five item rows: shorter orders are padded, longer ones grow it.
        QTest::newRow("none") << 0 << 5;
        QTest::newRow("three") << 3 << 5;
        QTest::newRow("five") << 5 << 5;
        QTest::newRow("seven") << 7 << 7;
    }
    void itemRowCount()
    {
        QFETCH(int, lines);
        QFETCH(int, itemRows);
        test::TempRunDir dir;
        OrderPrintout order;
        for (int i = 0; i < lines; ++i)
            order.lines.append(line(QStringLiteral("鼠标"), QStringLiteral("1"), QStringLiteral("10"), "10"));
        order.total = Money::fromYuan(10 * lines);
        const PrintedForm form = salesOrderForm(order, defaultPrintSettings(dir));
        QCOMPARE(orderItemRowCount(lines), itemRows);
        // The row of the total. Eight rows stand above the items, so they begin at row 9 and the
        // total follows them: three lines fill five rows, giving v = 14 and 17 rows in all.
        const int v = itemRows + 9;
        QCOMPARE(form.rowCount(), v + 3);
        QCOMPARE(form.textAt(8, 1), QStringLiteral("编号"));
        QCOMPARE(form.textAt(9, 7), lines > 0 ? QStringLiteral("10.00") : QStringLiteral("0.00"));
        // The last item row shows a real amount only when no padding was added: five lines give
        // 10.00 there, three give 0.00.
        QCOMPARE(form.textAt(v - 1, 7), lines == itemRows ? QStringLiteral("10.00") : QStringLiteral("0.00"));
        QCOMPARE(form.textAt(v, 1), QStringLiteral("合计"));
        QCOMPARE(form.textAt(v + 1, 1), QStringLiteral("合计(大写)"));
        QCOMPARE(form.textAt(v + 2, 1), QStringLiteral("【澄枫电子电器商务系统】"));
        QCOMPARE(form.textAt(v + 3, 1), QStringLiteral("业务："));
        for (int row = 9; row < v; ++row) {
            // Rows and columns count from 1 in textAt and cellAt, but form.rows is a plain list
            // counted from 0.
            QCOMPARE(form.rows.at(row - 1).height, 50);
            for (int column = 1; column <= 7; ++column)
                QVERIFY(form.cellAt(row, column) && form.cellAt(row, column)->ruled);
        }
    }

    void threeLineOrderLayout()
    {
        test::TempRunDir dir;
        const PrintedForm form = salesOrderForm(threeLineOrder(), defaultPrintSettings(dir));
        QCOMPARE(form.columnWidths, QList<int>({265, 640, 230, 190, 150, 190, 230}));
        // Eight rows above the items, five item rows and four rows from the total down.
        QCOMPARE(form.rowCount(), 17);
        QCOMPARE(form.page.paper, QStringLiteral("A5纸(148x210毫米)"));

        // One entry for each cell, not each column, so rows with spanning cells have fewer than
        // seven. The banner appears without its request to call, as the default text has no number
        // after it.
        const QList<QList<QStringView>> header = {
            {u"货物发出即无法退货"}, {u"电子电器商行"}, {u"销   售   单"},
            {u"客户：澄枫科技", u"单据：№XS2012429-1"},
            {u"货位：澄枫电脑科技渠道部", u"时间：2012年4月5日星期四"},
            {u"备注：送货上门", u"制单：管理员"},
            {u"地址：解放路12号  联系人：张三  电话：0731-1234567  13800000000"},
            {u"编号", u"名称", u"规格", u"单位", u"数量", u"单价", u"金额"}};
        for (int r = 0; r < header.size(); ++r) {
            QStringList texts;
            for (const FormCell &c : form.rows.at(r).cells)
                texts << c.text;
            QStringList expected;
            for (QStringView text : header.at(r))
                expected << text.toString();
            QCOMPARE(texts, expected);
        }
        // cellAt finds a spanning cell from any column it covers: column 4 gives the cell over
        // columns 1 to 4, column 5 the one over 5 to 7.
        QCOMPARE(form.cellAt(4, 4)->span, 4);
        QCOMPARE(form.cellAt(4, 5)->span, 3);
        const FormCell *title = form.cellAt(3, 1);
        QVERIFY(title->bold && title->underline);
        QCOMPARE(title->fontSize, 65);
        QCOMPARE(form.rows.at(2).height, 79);
        QCOMPARE(form.cellAt(4, 1)->fontSize, 29);
        QCOMPARE(form.rows.at(3).height, 44);

        QCOMPARE(form.textAt(9, 1), QStringLiteral("LK20124301"));
        QCOMPARE(form.textAt(9, 2), QStringLiteral("鼠标"));
        // Quantities print without added decimals, while the price 89.5 becomes 89.50.
        QCOMPARE(form.textAt(9, 5), QStringLiteral("2"));
        QCOMPARE(form.textAt(9, 6), QStringLiteral("89.50"));
        QCOMPARE(form.textAt(9, 7), QStringLiteral("179.00"));
        QCOMPARE(form.textAt(10, 7), QStringLiteral("155.50"));
        QCOMPARE(form.textAt(11, 7), QStringLiteral("900.00"));
        QCOMPARE(form.cellAt(11, 3)->alignment, Qt::Alignment(Qt::AlignCenter));
        QCOMPARE(form.cellAt(11, 6)->alignment, Qt::AlignRight | Qt::AlignVCenter);
        // The order's three lines fill rows 9 to 11; these two are padding, blank except for a
        // zero amount.
        for (int row : {12, 13}) {
            for (int column = 1; column <= 6; ++column)
                QCOMPARE(form.textAt(row, column), QString());
            QCOMPARE(form.textAt(row, 7), QStringLiteral("0.00"));
            QCOMPARE(form.cellAt(row, 7)->fontSize, 30);
        }

        QCOMPARE(form.textAt(14, 1), QStringLiteral("合计"));
        // The caption covers columns 1 to 4, which leaves 5 and 6 as empty ruled cells before the
        // amount in column 7.
        QCOMPARE(form.cellAt(14, 1)->span, 4);
        QCOMPARE(form.textAt(14, 7), QStringLiteral("￥1234.50"));
        QVERIFY(form.cellAt(14, 5)->ruled && form.cellAt(14, 6)->ruled);
        QCOMPARE(form.textAt(15, 2), QStringLiteral("壹仟贰佰叁拾肆元伍角整"));
        QCOMPARE(form.cellAt(15, 2)->span, 6);
        QCOMPARE(form.rows.at(14).height, 50);

        QCOMPARE(form.textAt(16, 1), QStringLiteral("【澄枫电子电器商务系统】"));
        QCOMPARE(form.cellAt(16, 1)->span, 4);
        QCOMPARE(form.textAt(16, 5), QStringLiteral("  打印日期：2026-3-7 9:05"));
        QCOMPARE(form.cellAt(16, 5)->span, 3);
        QCOMPARE(form.textAt(17, 1), QStringLiteral("业务：李四"));
        QCOMPARE(form.textAt(17, 2), QStringLiteral("       提货：自提"));
        // The storeroom caption prints even with nothing to follow it.
        QCOMPARE(form.textAt(17, 3), QStringLiteral("  库房："));
        QCOMPARE(form.textAt(17, 7), QStringLiteral("       欠款签字："));
        // The signature row lies below the table and has no rules.
        QVERIFY(!form.cellAt(17, 7)->ruled);
        QCOMPARE(form.rows.at(16).height, 44);
    }

    void capitalAmounts_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("figures");
        QTest::addColumn<QString>("capital");
        QTest::newRow("1234.5") << QStringLiteral("1234.5") << QStringLiteral("￥1234.50")
                                << QStringLiteral("壹仟贰佰叁拾肆元伍角整");
        // The two zeros inside 1005 are written as a single 零.
        QTest::newRow("1005") << QStringLiteral("1005") << QStringLiteral("￥1005.00") << QStringLiteral("壹仟零伍元整");
        // The amount is rounded to two decimals before it is written either way, so 38.0999994278
        // gives 38.10 and 叁拾捌元壹角整.
        QTest::newRow("single float residue") << QStringLiteral("38.0999994278") << QStringLiteral("￥38.10")
                                              << QStringLiteral("叁拾捌元壹角整");
    }
    void capitalAmounts()
    {
        QFETCH(QString, total);
        QFETCH(QString, figures);
        QFETCH(QString, capital);
        test::TempRunDir dir;
        OrderPrintout order;
        // The order has no lines, so the printed total comes from this field and not from adding
        // up lines. Five padding rows still put it in row 14.
        order.total = Money::read(total);
        const PrintedForm form = salesOrderForm(order, defaultPrintSettings(dir));
        QCOMPARE(form.textAt(14, 7), figures);
        QCOMPARE(form.textAt(15, 2), capital);
    }

    void emptyValuesLeaveTheCaptions()
    {
        test::TempRunDir dir;
        // The order has no print time, so the stamp takes the clock's; fixing it makes the
        // expected text exact.
        Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(21, 43)));
        const PrintedForm form = salesOrderForm(OrderPrintout(), defaultPrintSettings(dir));
        QCOMPARE(form.textAt(4, 1), QStringLiteral("客户："));
        QCOMPARE(form.textAt(4, 5), QStringLiteral("单据：№"));
        QCOMPARE(form.textAt(5, 5), QStringLiteral("时间："));
        QCOMPARE(form.textAt(6, 1), QStringLiteral("备注："));
        // The gaps between the parts stay even when contact and both phone numbers are empty.
        QCOMPARE(form.textAt(7, 1), QStringLiteral("地址：  联系人：  电话：  "));
        // Column 6 lies inside the cell that starts at column 5, so textAt resolves spans as well.
        QCOMPARE(form.textAt(16, 6), QStringLiteral("  打印日期：2026-12-13 21:43"));
    }

    void weekdays_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("name");
        const QList<QStringView> names = {u"星期日", u"星期一", u"星期二", u"星期三", u"星期四", u"星期五", u"星期六"};
        for (int i = 0; i < 7; ++i) // 1 April 2012 was a Sunday
            QTest::newRow(qPrintable(names.at(i).toString())) << QDate(2012, 4, 1 + i) << names.at(i).toString();
        // An invalid date gives an empty name, so an order without a date prints the bare
        // 时间：caption.
        QTest::newRow("no date") << QDate() << QString();
    }
    void weekdays()
    {
        QFETCH(QDate, date);
        QFETCH(QString, name);
        QCOMPARE(weekdayName(date), name);
    }

    void orderDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("date text") << QStringLiteral("2012年4月5日") << QDate(2012, 4, 5);
        QTest::newRow("digits") << QStringLiteral("20120405") << QDate(2012, 4, 5);
        // Eight digits are read as year, month and day; month 13 makes the date invalid.
        QTest::newRow("not a date") << QStringLiteral("20121305") << QDate();
        QTest::newRow("text") << QStringLiteral("明天") << QDate();
    }
    void orderDates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(readOrderDate(text), date);
    }

    void pageSetupReachesThePrinter()
    {
        test::TempRunDir dir;
        FormPageSetup page = defaultPrintSettings(dir).page;
        page.copies = 2;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        applyPageSetup(printer, page);
        const QPageLayout layout = printer.pageLayout();
        QCOMPARE(layout.pageSize().id(), QPageSize::A5);
        QCOMPARE(layout.orientation(), QPageLayout::Portrait);
        // QMarginsF takes left, top, right, bottom, so the settings 50, 20, 20 and 1000 appear in
        // that order in millimetres.
        QCOMPARE(layout.margins(QPageLayout::Millimeter), QMarginsF(5, 2, 2, 100));
        QCOMPARE(printer.copyCount(), 2);

        QPrinter plain(QPrinter::HighResolution);
        plain.setOutputFormat(QPrinter::PdfFormat);
        // Taken before the setup is applied, since the default paper must leave the printer's own
        // size as it was.
        const QPageSize before = plain.pageLayout().pageSize();
        page.paper = QStringLiteral("默认纸");
        page.copies = 0;
        applyPageSetup(plain, page);
        QVERIFY(plain.pageLayout().pageSize().isEquivalentTo(before));
        // Zero copies in the settings still print one.
        QCOMPARE(plain.copyCount(), 1);
    }

    void printsToPdf()
    {
        test::TempRunDir dir;
        const PrintedForm form = salesOrderForm(threeLineOrder(), defaultPrintSettings(dir));
        const QString path = dir.file(QStringLiteral("销售单.pdf"));
        QVERIFY(printFormToPdf(form, path));
        QVERIFY(QFileInfo(path).size() > 0);

        // pdfinfo is optional here: without it the paper check is passed over and the test goes
        // on, while a missing pdftotext skips what remains.
        const QString info = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        if (!info.isEmpty())
            QVERIFY(runTool(info, {path}).contains(QStringLiteral("(A5)")));
        const QString toText = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (toText.isEmpty())
            SHOPDESK_SKIP_MISSING("pdftotext is not installed");
        // The -layout option keeps text that stands side by side on one output line, and the
        // closing "-" sends the result to standard output, where runTool reads it.
        const QString text = runTool(toText, {QStringLiteral("-layout"), path, QStringLiteral("-")});
        for (QStringView expected : {u"电子电器商行", u"单据：№XS2012429-1", u"2012年4月5日星期四", u"显示器",
                                        u"0.00", u"￥1234.50", u"壹仟贰佰叁拾肆元伍角整", u"欠款签字：",
                                        u"【澄枫电子电器商务系统】"})
            QVERIFY2(text.contains(expected), qPrintable(expected.toString() + QStringLiteral(" missing in:\n") + text));
    }

    void bannerLeavesOutAnEmptyAsk_data()
    {
        QTest::addColumn<QString>("banner");
        QTest::addColumn<QString>("printed");
        // The request to call is dropped when no number follows its colon; what stands before it
        // stays, without the comma.
        QTest::newRow("fresh install") << QStringLiteral("货物发出即无法退货，如有疑问请致电：")
                                       << QStringLiteral("货物发出即无法退货");
        QTest::newRow("number typed") << QStringLiteral("货物发出即无法退货，如有疑问请致电：0731-1234567")
                                      << QStringLiteral("货物发出即无法退货，如有疑问请致电：0731-1234567");
        // With nothing before the request, nothing is left to print.
        QTest::newRow("only the ask") << QStringLiteral("如有疑问请致电：") << QString();
        // A text without the request passes through unchanged.
        QTest::newRow("no colon") << QStringLiteral("谢谢惠顾") << QStringLiteral("谢谢惠顾");
    }
    void bannerLeavesOutAnEmptyAsk()
    {
        QFETCH(QString, banner);
        QFETCH(QString, printed);
        QCOMPARE(printedBanner(banner), printed);
    }

    // A two-digit hour: the stamp stays on one printed line.
    void printTimeStaysOnOneLine()
    {
        test::TempRunDir dir;
        OrderPrintout order = threeLineOrder();
        order.printedAt = QDateTime(QDate(2027, 1, 4), QTime(22, 30));
        const PrintedForm form = salesOrderForm(order, defaultPrintSettings(dir));
        const QString path = dir.file(QStringLiteral("销售单.pdf"));
        QVERIFY(printFormToPdf(form, path));
        const QString toText = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (toText.isEmpty())
            SHOPDESK_SKIP_MISSING("pdftotext is not installed");
        const QString text = runTool(toText, {QStringLiteral("-layout"), path, QStringLiteral("-")});
        // Date and time are looked for as one string, so a line break between them would fail the
        // test.
        QVERIFY2(text.contains(QStringLiteral("打印日期：2027-1-4 22:30")), qPrintable(text));
        // An image is made only when the variable names a directory. The result isn't checked, so
        // a missing pdftoppm doesn't fail the test.
        if (const QString shots = qEnvironmentVariable("SHOPDESK_SCREENSHOTS"); !shots.isEmpty())
            runTool(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")),
                    {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-singlefile"),
                     path, shots + QStringLiteral("/sales-order-print")});
    }

    void printsWithoutAnySettings()
    {
        // No version.ini: empty texts, zero sizes, the printer's own paper.
        test::TempRunDir dir;
        const PrintedForm form = salesOrderForm(threeLineOrder(), documentPrintSettings(Settings(dir.path())));
        // Zero heights and font sizes reach the form unchanged; printing has to cope with them and
        // still give readable text.
        QCOMPARE(form.rows.at(3).height, 0);
        QCOMPARE(form.cellAt(4, 1)->fontSize, 0);
        const QString path = dir.file(QStringLiteral("bare.pdf"));
        QVERIFY(printFormToPdf(form, path));
        QVERIFY(QFileInfo(path).size() > 0);
        const QString toText = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (toText.isEmpty())
            SHOPDESK_SKIP_MISSING("pdftotext is not installed");
        const QString text = runTool(toText, {path, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("客户：澄枫科技")), qPrintable(text));
        // The footer comes from the settings, so without them it must not appear.
        QVERIFY(!text.contains(QStringLiteral("【澄枫电子电器商务系统】")));
    }

    void longOrderContinuesOnMorePages()
    {
        test::TempRunDir dir;
        OrderPrintout order = threeLineOrder();
        for (int i = 0; i < 40; ++i)
            order.lines.append(line(QStringLiteral("网线%1").arg(i + 1), QStringLiteral("1"), QStringLiteral("1"), "1"));
        const PrintedForm form = salesOrderForm(order, defaultPrintSettings(dir));
        // 3 + 40 lines need no padding, and the 12 other rows are the eight above the items and
        // the four below.
        QCOMPARE(form.rowCount(), 43 + 12);
        const QString path = dir.file(QStringLiteral("long.pdf"));
        QVERIFY(printFormToPdf(form, path));
        const QString info = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        if (info.isEmpty())
            SHOPDESK_SKIP_MISSING("pdfinfo is not installed");
        // Takes the rest of the "Pages:" line. If pdfinfo fails the text is empty, which reads as
        // 0 pages and fails the check below.
        const QString pages = runTool(info, {path}).section(QStringLiteral("Pages:"), 1).trimmed().section(u'\n', 0, 0);
        QVERIFY2(pages.toInt() > 1, qPrintable(pages));
    }

    void previewOpensOnTheForm()
    {
        test::TempRunDir dir;
        const PrintedForm form = salesOrderForm(threeLineOrder(), defaultPrintSettings(dir));
        bool shown = false;
        QSize size;
        // previewForm blocks until its dialog closes, so the check is queued first and runs inside
        // the dialog's event loop. The captured locals are still alive then.
        QTimer::singleShot(0, [&] {
            if (auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget())) {
                shown = preview->isVisible();
                size = preview->size();
                // Closes the dialog, which lets previewForm return; the size and visibility have
                // to be read before this.
                preview->reject();
            }
        });
        previewForm(form, nullptr);
        QVERIFY(shown);
        QVERIFY(size.height() >= 400);
    }
};

SHOPDESK_TEST(PrintFormTest)
#include "printform_test.moc"
