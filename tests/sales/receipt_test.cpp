/*
 * Prints a new sales order through the entry window's print button, reads the captured PDF back as
 * text and compares it with the lines that were entered. The data rows pair both receipt formats
 * with a line count and a name length, and the lines are built from these. Where the names are
 * short enough to be stored, the same window then saves the order, which ties the printed total to
 * the stored 金额.
 */
#include "salesorder_fixture.h"
#include "printcapture.h"
#include "testregistry.h"

#include "common/chinesemoney.h"
#include "common/tillreceipt.h"
#include "inventory/customgoods.h"
#include "sales/pickerrules.h"
#include "sales/salesorderlines.h"
#include "sales/ui/salesentrywindow.h"

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
using test::child;

QString withoutBlanks(QString text)
{
    // A long name may be wrapped on the narrow paper, so the checks compare text without
    // whitespace, and the strings they look for must hold none either.
    text.remove(QRegularExpression(u"\\s+"_s));
    return text;
}
} // namespace

class ReceiptTest : public QObject {
    Q_OBJECT
private slots:
    void receiptPrintsWhole_data();
    void receiptPrintsWhole();
};

void ReceiptTest::receiptPrintsWhole_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("nameLength");
    for (const QString &format : {receiptFormat58, receiptFormat80}) {
        QTest::addRow("%s, one line", qPrintable(format)) << format << 1 << 4;
        QTest::addRow("%s, 40 lines", qPrintable(format)) << format << 40 << 6;
        QTest::addRow("%s, a 60-character name", qPrintable(format)) << format << 1 << 60;
    }
}

// The new order's receipt through the print button: preview, PDF, text read
// back. Every name and line total is there whole, the total and its
// capitals are the order's 金额, and one page as long as the content holds
// it all.
void ReceiptTest::receiptPrintsWhole()
{
    QFETCH(QString, format);
    QFETCH(int, lines);
    QFETCH(int, nameLength);
    test::SalesOrderFixture f;
    f.addCustomer(u"KH1"_s, u"张三"_s);
    f.session.settings.write(u"打印配置"_s, {{u"销售单格式"_s, format}, {u"表头名称"_s, u"澄明电器"_s}});
    SalesEntryWindow w(f.session, SalesEntryWindow::NewOrder);
    child<QComboBox>(&w, u"组合框_客户"_s)->setEditText(u"张三"_s);
    QStringList names;
    for (int i = 0; i < lines; ++i) {
        CustomGoodsLine l;
        l.name = (u"液晶电视机"_s.repeated(12) + QString::number(i)).right(nameLength);
        l.quantity = Quantity(2);
        l.price = MoneyText::read(u"12.5"_s);
        l.total = *lineTotal(l.price.value(), l.quantity);
        w.addCustomLine(l);
        names << l.name;
    }
    QTemporaryDir dir;
    // The capture must be in place before the click, since its result is read straight afterwards.
    test::PreviewCapture capture(dir.filePath(u"receipt.pdf"_s), u"receipt-%1-%2x%3"_s.arg(format).arg(lines).arg(nameLength));
    child<QPushButton>(&w, u"按钮_打印保存"_s)->click();
    QVERIFY(capture.printed());
    const QString text = capture.text();
    // An empty text skips everything below, the save included; only capture.printed() has been
    // checked by then.
    if (text.isEmpty())
        SHOPDESK_SKIP_MISSING(u"pdftotext is not installed"_s);
    QCOMPARE(capture.pages(), 1);
    const QString flat = withoutBlanks(text);
    for (const QString &name : names)
        QVERIFY2(flat.contains(name), qPrintable(name));
    // Quantity × price, then the line total: amounts with two decimals.
    QCOMPARE(flat.count(u"2×12.5025.00"_s), lines);
    const Money total = w.linesModel()->total();
    // Each line is 2 × 12.5 = 25, so 40 lines make 1000.
    QCOMPARE(total, Money::read(QString::number(25 * lines)));
    QVERIFY2(flat.contains(u"合计：%1.00"_s.arg(25 * lines)), qPrintable(text));
    QVERIFY2(flat.contains(u"大写："_s + chineseCapitalAmount(total)), qPrintable(text));
    QVERIFY(flat.contains(u"澄明电器"_s));
    QVERIFY(flat.contains(u"客户：张三"_s));
    QVERIFY(flat.contains(u"付款：未结算"_s));
    QVERIFY(flat.contains(u"操作员："_s + f.session.userName));
    if (nameLength > 50)
        return; // 名称 holds 50 characters: such a line is printed, never stored
    MessageRecorder rec;
    child<QPushButton>(&w, u"按钮_销售保存"_s)->click();
    QVERIFY2(rec.entries.isEmpty(), qPrintable(rec.texts().join(u'|')));
    QCOMPARE(f.rows(u"销售"_s, {u"金额"_s}), (QList<QStringList>{{u"金额="_s + total.text()}}));
}

SHOPDESK_TEST(ReceiptTest)
#include "receipt_test.moc"
