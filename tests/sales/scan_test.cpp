/*
 * Checks the taking of goods by barcode, in the order entry window and in the item picker. Shop
 * supplies goods, customers and a session; scan() types a code and Enter into the scan box, and
 * the tests then read the lines, the note for the clerk and, after a save, the tables. A scan that
 * fails is reported in the note and not in a message box, and stock moves only on saving. What the
 * item picker remembers outlives its window, so Shop resets it at both ends of a test.
 */
#include "entrydriver.h"
#include "salesorder_fixture.h"
#include "testregistry.h"
#include "uitestsupport.h"

#include "sales/pickerrules.h"
#include "sales/salesorderlines.h"
#include "sales/ui/itempicker.h"
#include "sales/ui/salesentrywindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
using test::child;

// Goods with barcodes: 电视机 (5 in stock, 出价 100, 批价 80), 音箱 (1 in
// stock, 出价 30), two goods sharing one code, and 键盘0..键盘9 for the
// scanner's speed. 张三 is a regular customer, 王五 a trade buyer (同行).
struct Shop {
    test::SalesOrderFixture f;
    qint64 tv = 0;
    qint64 speaker = 0;
    // Runs even when a failed check returns early from a test, so a remembered customer type
    // cannot leak into the next one.
    ~Shop() { pickerMemory() = PickerMemory(); }
    Shop()
    {
        tv = goods(u"LK1"_s, u"电视机"_s, u"5"_s, u"100"_s, u"80"_s, u"6901234567892"_s);
        speaker = goods(u"LK2"_s, u"音箱"_s, u"1"_s, u"30"_s, u"25"_s, u"6901234567908"_s);
        goods(u"LK3"_s, u"电源甲"_s, u"9"_s, u"50"_s, u"40"_s, u"2000000000015"_s);
        goods(u"LK4"_s, u"电源乙"_s, u"9"_s, u"55"_s, u"45"_s, u"2000000000015"_s);
        // Gives JP0 with barcode ABC-000 up to JP9 with ABC-009, each with 20 in stock at 12.5.
        for (int i = 0; i < 10; ++i)
            goods(u"JP%1"_s.arg(i), u"键盘%1"_s.arg(i), u"20"_s, u"12.5"_s, u"10"_s, u"ABC-00%1"_s.arg(i));
        customer(u"KH1"_s, u"张三"_s, u"老客"_s);
        customer(u"KH3"_s, u"王五"_s, u"同行"_s);
        f.addEmployee(u"YG1"_s, u"李四"_s);
        pickerMemory() = PickerMemory();
        f.session.settings.write(u"销售管理"_s, {{u"销售单据日期"_s, u"201251"_s}, {u"销售尾号"_s, u"4"_s}});
    }
    // addGoods() is given neither 批价 nor barcode here, so both are written to the new row by its
    // id.
    qint64 goods(const QString &number, const QString &name, const QString &stock, const QString &retail,
                 const QString &wholesale, const QString &barcode)
    {
        const qint64 id = f.addGoods(number, name, u"X1"_s, stock, retail);
        // QFAIL returns without a value and does not fit a function that returns an id; qFatal
        // ends the run instead.
        if (!test::write(f.db(), Sql::updateById(u"库存"_s, {{u"批价"_s, wholesale}, {u"条码"_s, barcode}}, id)))
            qFatal("cannot give %s its barcode", qPrintable(number));
        return id;
    }
    // The type matters for prices: 同行 is charged 批价, while 老客 pays 出价.
    void customer(const QString &number, const QString &name, const QString &type)
    {
        f.insert(u"客户"_s, {{u"编号"_s, number}, {u"姓名"_s, name}, {u"类型"_s, type}});
    }
};

QLineEdit *scanBox(QWidget *w) { return child<QLineEdit>(w, u"编辑框_扫码"_s); }
QString scanNote(QWidget *w) { return child<QLabel>(w, u"标签_扫码结果"_s)->text(); }

// A scanner: the code's characters and Enter, typed into the box.
void scan(QWidget *w, const QString &code, int delay = -1)
{
    // A delay of -1 leaves Qt Test's default pause between keys.
    QTest::keyClicks(scanBox(w), code, Qt::NoModifier, delay);
    QTest::keyClick(scanBox(w), Qt::Key_Return, Qt::NoModifier, delay);
}

// The lines as "单据 数量 单价 合计", top first.
QStringList lineTexts(SalesEntryWindow &w)
{
    QStringList texts;
    for (const SalesLine &l : w.linesModel()->lines())
        texts << QStringList{l.goodsNumber, l.quantity.text(), l.price.text(), l.total.text()}.join(u' ');
    return texts;
}
} // namespace

class ScanTest : public QObject {
    Q_OBJECT
private slots:
    void scansAddToTheLines_data();
    void scansAddToTheLines();
    void tenScansASecondAndStockOnlyOnSave();
    void editModeTakesScans();
    void scannedOrderStoresTheCustomersType_data();
    void scannedOrderStoresTheCustomersType();
    void pickerListJumpsToTheScannedGoods();
};

void ScanTest::scansAddToTheLines_data()
{
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QStringList>("scans");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("note");
    QTest::newRow("known code") << u"张三"_s << QStringList{u"6901234567892"_s}
                                << QStringList{u"LK1 1 100 100"_s} << QString();
    // Blanks are dropped inside the code as well as at its ends, which leaves 6901234567892.
    QTest::newRow("blanks ignored") << u"张三"_s << QStringList{u" 6901 2345 67892 "_s}
                                    << QStringList{u"LK1 1 100 100"_s} << QString();
    // The second scan raises the quantity of the line already there: 2 x 100 = 200.
    QTest::newRow("repeat merges") << u"张三"_s << QStringList{u"6901234567892"_s, u"6901234567892"_s}
                                   << QStringList{u"LK1 2 100 200"_s} << QString();
    QTest::newRow("trade buyer pays 批价") << u"王五"_s << QStringList{u"6901234567892"_s}
                                        << QStringList{u"LK1 1 80 80"_s} << QString();
    // 路人 is not among the customers, so there is no type to earn the lower price.
    QTest::newRow("unknown name pays 出价") << u"路人"_s << QStringList{u"6901234567892"_s}
                                          << QStringList{u"LK1 1 100 100"_s} << QString();
    QTest::newRow("new goods go on top")
        << u"张三"_s << QStringList{u"6901234567892"_s, u"ABC-003"_s}
        << QStringList{u"JP3 1 12.5 12.5"_s, u"LK1 1 100 100"_s} << QString();
    QTest::newRow("unknown code") << u"张三"_s << QStringList{u"6909999999999"_s} << QStringList{}
                                  << u"没有条码为 6909999999999 的货物"_s;
    // Twelve of the thirteen digits: a code has to match as a whole.
    QTest::newRow("part of a code is unknown")
        << u"张三"_s << QStringList{u"690123456789"_s} << QStringList{} << u"没有条码为 690123456789 的货物"_s;
    // Neither of the two goods is chosen for the clerk; no line is added.
    QTest::newRow("code of two goods") << u"张三"_s << QStringList{u"2000000000015"_s} << QStringList{}
                                       << u"条码 2000000000015 对应多个货物，请手动选择"_s;
    // One is in stock. The first scan makes the line, the second is refused and leaves its
    // quantity at 1.
    QTest::newRow("beyond the stock")
        << u"张三"_s << QStringList{u"6901234567908"_s, u"6901234567908"_s} << QStringList{u"LK2 1 30 30"_s}
        << u"该货物库存不够！ 音箱（6901234567908）"_s;
    // The code 123 is unknown and leaves a note, which the good scan after it has to empty.
    QTest::newRow("a good scan clears the note")
        << u"张三"_s << QStringList{u"123"_s, u"6901234567892"_s} << QStringList{u"LK1 1 100 100"_s} << QString();
}

void ScanTest::scansAddToTheLines()
{
    QFETCH(QString, customer);
    QFETCH(QStringList, scans);
    QFETCH(QStringList, lines);
    QFETCH(QString, note);
    Shop s;
    MessageRecorder rec;
    SalesEntryWindow w(s.f.session, SalesEntryWindow::NewOrder);
    QCOMPARE(w.focusWidget(), scanBox(&w));
    // setEditText() takes names that are not in the list, such as 路人. The customer goes in before
    // the scans because the price of a line depends on it.
    child<QComboBox>(&w, u"组合框_客户"_s)->setEditText(customer);
    for (const QString &code : scans) {
        scanBox(&w)->setFocus();
        scan(&w, code);
        // Ready for the next scan.
        QCOMPARE(w.focusWidget(), scanBox(&w));
        QVERIFY(scanBox(&w)->text().isEmpty());
    }
    QCOMPARE(lineTexts(w), lines);
    QCOMPARE(scanNote(&w), note);
    // Never a modal box: it would swallow the next scan.
    QVERIFY2(rec.entries.isEmpty(), qPrintable(rec.texts().join(u'|')));
    // The label must agree with the model in each row, also when no line was added.
    QCOMPARE(child<QLabel>(&w, u"标签_合计"_s)->text(), w.linesModel()->total().text());
    if (qstrcmp(QTest::currentDataTag(), "repeat merges") == 0)
        test::saveShot(&w, u"salesentry-scan"_s);
}

void ScanTest::tenScansASecondAndStockOnlyOnSave()
{
    Shop s;
    MessageRecorder rec;
    SalesEntryWindow w(s.f.session, SalesEntryWindow::NewOrder);
    child<QComboBox>(&w, u"组合框_客户"_s)->setEditText(u"张三"_s);
    child<QComboBox>(&w, u"组合框_经手人"_s)->setCurrentText(u"李四"_s);
    // Ten codes and their Enters as a scanner types them, 130 characters in
    // a second: eight goods, two of them twice.
    const QList<int> keyboards{0, 1, 2, 3, 4, 5, 6, 7, 2, 5};
    // Apart from the 7 ms key delay nothing is awaited between codes, so the lines below come out
    // right only if no scan is lost or runs into the next.
    for (int i : keyboards)
        scan(&w, u"ABC-00%1"_s.arg(i), 7);
    QStringList expected;
    // New goods go on top, so the list runs from JP7 down to JP0. The second scans of JP2 and JP5
    // raise their lines in place and do not move them up.
    for (int i = 7; i >= 0; --i)
        expected << ((i == 2 || i == 5) ? u"JP%1 2 12.5 25"_s : u"JP%1 1 12.5 12.5"_s).arg(i);
    QCOMPARE(lineTexts(w), expected);
    // Ten scans at 12.5 each.
    QCOMPARE(child<QLabel>(&w, u"标签_合计"_s)->text(), u"125"_s);
    // Nothing is taken from the stock before the order is saved.
    QVERIFY(s.f.rows(u"库存"_s, {u"单据"_s, u"数量"_s}).contains(QStringList{u"单据=JP2"_s, u"数量=20"_s}));
    child<QPushButton>(&w, u"按钮_销售保存"_s)->click();
    QVERIFY2(rec.entries.isEmpty(), qPrintable(rec.texts().join(u'|')));
    const QList<QStringList> stock = s.f.rows(u"库存"_s, {u"单据"_s, u"数量"_s});
    for (int i = 0; i < 10; ++i) {
        // JP2 and JP5 were scanned twice, 20 - 2 = 18; the other six once, 19; JP8 and JP9 not at
        // all.
        const QString left = i == 2 || i == 5 ? u"18"_s : i < 8 ? u"19"_s : u"20"_s;
        QVERIFY2(stock.contains(QStringList{u"单据=JP%1"_s.arg(i), u"数量="_s + left}), qPrintable(left));
    }
    QCOMPARE(s.f.count(u"销售详细"_s), 8);
}

void ScanTest::editModeTakesScans()
{
    Shop s;
    MessageRecorder rec;
    // Filled by hand to match the order just stored, as there is no page here to supply the row.
    SalesOrderRow row;
    row.id = s.f.addOrder(u"XS201251-1"_s, SalesState::awaitingDispatch,
                          {test::saleLine(u"LK1"_s, u"电视机"_s, u"1"_s, u"100"_s)});
    row.number = u"XS201251-1"_s;
    row.date = u"20120501"_s;
    row.state = SalesState::awaitingDispatch;
    row.customer = u"张三"_s;
    row.salesperson = u"李四"_s;
    row.total = test::money(u"100"_s);
    SalesEntryWindow w(s.f.session, SalesEntryWindow::EditOrder, row);
    QCOMPARE(w.focusWidget(), scanBox(&w));
    scan(&w, u"6901234567892"_s);
    scan(&w, u"ABC-001"_s);
    QCOMPARE(lineTexts(w), (QStringList{u"JP1 1 12.5 12.5"_s, u"LK1 2 100 200"_s}));
    // The line already says 2, but the stock waits for the save.
    QCOMPARE(s.f.stock(s.tv), u"5"_s);
    child<QPushButton>(&w, u"按钮_销售保存"_s)->click();
    QVERIFY2(rec.entries.isEmpty(), qPrintable(rec.texts().join(u'|')));
    // Only the difference is taken: the order had one set and now has two, so 5 - 1 = 4 and not 5
    // - 2 = 3.
    QCOMPARE(s.f.stock(s.tv), u"4"_s);
    QCOMPARE(s.f.count(u"销售详细"_s), 2);
}

void ScanTest::pickerListJumpsToTheScannedGoods()
{
    Shop s;
    MessageRecorder rec;
    SalesEntryWindow w(s.f.session, SalesEntryWindow::NewOrder);
    child<QPushButton>(&w, u"按钮_选择商品"_s)->click();
    ItemPicker *p = w.picker();
    QVERIFY(p);
    // The clerk clicks into the box; it keeps the focus for the next scans.
    scanBox(p)->setFocus();
    scan(p, u"6901234567908"_s);
    // A code of one item narrows the list to it and makes it the current row.
    QCOMPARE(p->goods()->rowCount(), 1);
    QCOMPARE(p->goodsList()->currentIndex().row(), 0);
    QCOMPARE(p->goods()->goodsAt(0).id, s.speaker);
    QCOMPARE(scanNote(p), QString());
    QCOMPARE(p->focusWidget(), scanBox(p));
    test::saveShot(p, u"itempicker-scan"_s);
    scan(p, u"2000000000015"_s);
    // Both goods sharing the code are listed, so the clerk can choose between them.
    QCOMPARE(p->goods()->rowCount(), 2);
    QCOMPARE(scanNote(p), u"条码 2000000000015 对应多个货物，请手动选择"_s);
    scan(p, u"nothing"_s);
    // An unknown code empties the list; the hits of the scan before must not remain.
    QCOMPARE(p->goods()->rowCount(), 0);
    QCOMPARE(scanNote(p), u"没有条码为 nothing 的货物"_s);
    QVERIFY2(rec.entries.isEmpty(), qPrintable(rec.texts().join(u'|')));
}

void ScanTest::scannedOrderStoresTheCustomersType_data()
{
    QTest::addColumn<QString>("earlierPick");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("price");
    QTest::newRow("同行, no picker before") << QString() << u"王五"_s << u"同行"_s << u"80"_s;
    QTest::newRow("同行, a 散客 pick before") << u"散客"_s << u"王五"_s << u"同行"_s << u"80"_s;
    QTest::newRow("老客, a 同行 pick before") << u"同行"_s << u"张三"_s << u"老客"_s << u"100"_s;
    // 路人 has no customer record, so the stored type is empty and the price is 出价, in spite of the
    // remembered 同行.
    QTest::newRow("walk-in, a 同行 pick before") << u"同行"_s << u"路人"_s << QString() << u"100"_s;
}

// An order made by scanning alone is priced and stored for the chosen
// customer's type, whatever an item picker of an earlier order showed.
void ScanTest::scannedOrderStoresTheCustomersType()
{
    QFETCH(QString, earlierPick);
    QFETCH(QString, customer);
    QFETCH(QString, type);
    QFETCH(QString, price);
    Shop s;
    MessageRecorder rec;
    // A null earlierPick stands for no earlier order.
    if (!earlierPick.isNull()) {
        // The clerk's order before this one went through the item picker.
        SalesEntryWindow earlier(s.f.session, SalesEntryWindow::NewOrder);
        // This window goes at the end of the block without being saved, so it leaves the picker's
        // memory behind but no order.
        test::pickGoods(earlier, u"音箱"_s, u"1"_s, earlierPick);
        // Makes sure the earlier type really is remembered; otherwise the row would pass without
        // testing anything.
        QCOMPARE(ItemPicker::lastCustomerType(), earlierPick);
    }
    SalesEntryWindow w(s.f.session, SalesEntryWindow::NewOrder);
    child<QComboBox>(&w, u"组合框_客户"_s)->setEditText(customer);
    child<QComboBox>(&w, u"组合框_经手人"_s)->setCurrentText(u"李四"_s);
    scan(&w, u"6901234567892"_s);
    child<QPushButton>(&w, u"按钮_销售保存"_s)->click();
    QVERIFY2(rec.entries.isEmpty(), qPrintable(rec.texts().join(u'|')));
    if (QTest::currentDataTag() == QByteArrayView("同行, a 散客 pick before"))
        test::saveShot(&w, u"salesentry-scan-trade"_s);
    // Comparing the whole table also proves that exactly one order was stored.
    QCOMPARE(s.f.rows(u"销售"_s, {u"类型"_s, u"金额"_s}),
             (QList<QStringList>{{u"类型="_s + type, u"金额="_s + price}}));
    // The quantity is 1, so unit price and line total are the same figure.
    QCOMPARE(s.f.rows(u"销售详细"_s, {u"单据"_s, u"数量"_s, u"单价"_s, u"合计"_s}),
             (QList<QStringList>{{u"单据=LK1"_s, u"数量=1"_s, u"单价="_s + price, u"合计="_s + price}}));
}

SHOPDESK_TEST(ScanTest)
#include "scan_test.moc"
