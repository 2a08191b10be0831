/*
 * Tests booking goods into stock and searching, selecting and printing the log of those bookings.
 * A booking test stores goods in a fresh database, hands their list row to the stock-in window,
 * fills its boxes, clicks 入库, and then compares the recorded messages, the stored quantity and the
 * log table. The log tests write lines straight into the table before the log window is made,
 * mostly dated 2012年5月1日, the day the session takes as today. A MessageRecorder has to exist
 * before 入库 is clicked, since the click reports through messages. Widgets are found by object
 * name, so renaming one breaks the tests.
 */
#include "inventoryfixture.h"
#include "testregistry.h"
#include "uitestsupport.h"

#include "common/messages.h"
#include "db/recordtablemodel.h"
#include "inventory/inventorylist.h"
#include "inventory/stockchanges.h"
#include "inventory/stockin.h"
#include "inventory/stocklog.h"
#include "inventory/ui/stockinwindow.h"
#include "inventory/ui/stocklogwindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QCalendarWidget>
#include <QFrame>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
using test::child;

// The goods list row of the goods, as the inventory page hands it over.
GoodsRow listRow(test::InventoryFixture &f, qint64 id)
{
    // The list is loaded from the database at each call, so the row shows what is stored at that
    // moment. Changes to the goods, such as a new barcode, have to be written before this is
    // called.
    GoodsListModel list;
    list.fillGoods(f.db(), allGoodsStatement());
    return list.goodsRow(list.rowOfId(id));
}

// Every column of the only log line.
QStringList logLine(test::InventoryFixture &f)
{
    RecordSet rs(f.db());
    QStringList out;
    // A failed query and an empty table both give an empty list, which can never equal the ten
    // entries a test expects.
    if (!rs.openQuery(u"select * from 进货日志"_s) || rs.atEnd())
        return out;
    for (const QString &c : StockLogLine::columns())
        out << c + u'=' + rs.readText(c);
    // A second line adds a marker to the list, so a booking logged twice fails the same comparison
    // as a wrong value.
    rs.moveNext();
    if (!rs.atEnd())
        out << u"<more rows>"_s;
    return out;
}

// Writes one log line of quantity 1, so that the amount serves both as the price and as the amount
// payable.
void addLog(test::InventoryFixture &f, const QString &date, const QString &amount, const QString &name = u"甲"_s)
{
    // The fields are filled by position, in the order 编号, 单据, 名称, 型号, 数量, 进价, 时间, 供应商, 经手人, 应付金额;
    // a field added or moved in StockLogLine silently shifts the values here if the types still
    // fit.
    StockLogLine l{u"1"_s, u"LK1"_s, name, u"M"_s, test::quantity(u"1"_s), test::money(amount), date, u"澄枫电脑科技"_s,
                   u"admin"_s, test::money(amount)};
    QVERIFY(test::write(f.db(), Sql::insert(u"进货日志"_s, l.columnValues())));
}
} // namespace

// Qt Test pairs a slot with its rows by name, so booking and booking_data have to be renamed
// together. Every test slot builds its own fixture, which keeps the goods and log lines of one
// test or row out of the next.
class StockInTest : public QObject {
    Q_OBJECT
private slots:
    void booking_data();
    void booking();
    void scanChoosesTheGoodsBooked();
    void outOfStockTakesPriceAndSupplier();
    void failedLogLineChangesNothing();
    void emptyQuantityAndCancel();
    void windowShowsStockAndAmount_data();
    void windowShowsStockAndAmount();
    void amountIsExact();
    void logOpensOnTodayWithTotal();
    void logSearchByEntry();
    void logSearchEachEntry_data();
    void logSearchEachEntry();
    void logSelectedLineIsTyped();
    void datePickerStaysInside();
    void numbersRefused_data();
    void numbersRefused();
    void stockOutOfRangeIsReported_data();
    void stockOutOfRangeIsReported();
    void logPrintsToPdf();
    void keepsItsSize_data();
    void keepsItsSize();
};

void StockInTest::booking_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("result");
    QTest::newRow("3 + 5") << u"3"_s << u"5"_s << u"8"_s;
    QTest::newRow("2.5 + 1") << u"2.5"_s << u"1"_s << u"3.5"_s;
    QTest::newRow("negative") << u"3"_s << u"-2"_s << u"1"_s;
    // The sum has 18 significant digits, more than a double can hold: near 10^10 its steps are
    // about 0.000002, so the 0.00000001 would vanish. The row fails if the sum ever goes through
    // floating point.
    QTest::newRow("tiny addition kept") << u"9999999999"_s << u"0.00000001"_s << u"9999999999.00000001"_s;
}

// A scan in the window books the goods carrying the code; a code no goods
// carries says so under the box and keeps the goods shown.
void StockInTest::scanChoosesTheGoodsBooked()
{
    test::InventoryFixture f;
    const qint64 first = f.addGoods(u"甲"_s, u"3"_s, u"12"_s);
    const qint64 second = f.addGoods(u"乙"_s, u"0"_s, u"15"_s);
    QVERIFY(test::write(f.db(), Sql::updateById(u"库存"_s, {{u"条码"_s, u"6900000000002"_s}}, second)));
    MessageRecorder rec;
    auto *w = new StockInWindow(f.session, listRow(f, first));
    // QCOMPARE returns from the function when it fails, so the owner is what deletes the window on
    // that path as well.
    const std::unique_ptr<StockInWindow> owner(w);
    auto *scanBox = child<QLineEdit>(w, u"编辑框_扫码"_s);
    // Typed key by key and ended with Return, as a scanner does it. The next scan goes into the
    // same box without clearing it here, so the refused code must not be left standing in front of
    // the new one.
    QTest::keyClicks(scanBox, u"6909"_s);
    QTest::keyClick(scanBox, Qt::Key_Return);
    QCOMPARE(child<QLabel>(w, u"标签_扫码结果"_s)->text(), u"没有条码为 6909 的货物"_s);
    QCOMPARE(w->goods().id, first);
    // The space typed after 690 is not in the stored barcode 6900000000002, and the goods are
    // found all the same.
    QTest::keyClicks(scanBox, u"690 0000000002"_s);
    QTest::keyClick(scanBox, Qt::Key_Return);
    QCOMPARE(child<QLabel>(w, u"标签_扫码结果"_s)->text(), QString());
    QCOMPARE(w->goods().id, second);
    // Everything the window shows about the goods has to follow the scan, or the clerk would book
    // one item while reading the data of another.
    QCOMPARE(child<QLineEdit>(w, u"编辑框_进货单据"_s)->text(), u"LK-乙"_s);
    QCOMPARE(child<QGroupBox>(w, u"分组框1"_s)->title(), u"  （乙） 进货"_s);
    QCOMPARE(child<QLabel>(w, u"标签_库存余数"_s)->text(), u"0"_s);
    // Out of stock: its price can be changed again.
    QVERIFY(!child<QLineEdit>(w, u"编辑框_进货价格"_s)->isReadOnly());
    // After a scan that found goods the cursor waits in the quantity box, ready for the next thing
    // to type.
    QCOMPARE(w->focusWidget(), child<QLineEdit>(w, u"编辑框1"_s));
    QVERIFY(rec.entries.isEmpty());
    test::saveShot(w, u"stockin-scan"_s);
    child<QLineEdit>(w, u"编辑框1"_s)->setText(u"2"_s);
    child<QPushButton>(w, u"按钮_入库"_s)->click();
    QCOMPARE(rec.last().text, u"入库成功！"_s);
    // The quantity went to the scanned goods, 0 + 2, and the goods the window was opened for still
    // have 3.
    QCOMPARE(f.goodsText(second, u"数量"_s), u"2"_s);
    QCOMPARE(f.goodsText(first, u"数量"_s), u"3"_s);
}

void StockInTest::booking()
{
    QFETCH(QString, stored);
    QFETCH(QString, added);
    QFETCH(QString, result);
    test::InventoryFixture f;
    const qint64 id = f.addGoods(u"甲"_s, stored, u"12"_s);
    MessageRecorder rec;
    auto *w = new StockInWindow(f.session, listRow(f, id));
    QSignalSpy booked(w, &StockInWindow::booked);
    child<QLineEdit>(w, u"编辑框1"_s)->setText(added);
    child<QPushButton>(w, u"按钮_入库"_s)->click();
    // The question about the quantity comes first and the result second. No answer is queued in
    // the recorder here, and the booking goes ahead.
    QCOMPARE(rec.texts(), (QStringList{u"请检查入库数量是否有误！"_s, u"入库成功！"_s}));
    QCOMPARE(rec.entries[0].icon, MsgIcon::Information);
    QCOMPARE(rec.entries[0].title, Messages::defaultTitle);
    QCOMPARE(rec.last().title, u"OK"_s);
    QCOMPARE(booked.count(), 1);
    QCOMPARE(f.goodsText(id, u"数量"_s), result);
    // Price and supplier stay unless the goods were out of stock.
    QCOMPARE(f.goodsText(id, u"进价"_s), u"12"_s);
    QCOMPARE(f.goodsText(id, u"货商"_s), u"1"_s);
    // The log records the quantity added, not the new stock: 5 for the row 3 + 5, with 60 payable
    // at a price of 12. The expected amount comes from stockInAmount itself, so this shows that
    // the log agrees with that function; amountIsExact checks the arithmetic against a fixed
    // number.
    QCOMPARE(logLine(f), (QStringList{u"编号="_s + QString::number(id), u"单据=LK-甲"_s, u"名称=甲"_s,
                                      u"型号=M-甲"_s, u"数量="_s + added, u"进价=12"_s, u"时间=2012年5月1日"_s,
                                      u"供应商=澄枫电脑科技"_s, u"经手人=admin"_s,
                                      u"应付金额="_s + stockInAmount(u"12"_s, added)}));
    delete w;
}

void StockInTest::outOfStockTakesPriceAndSupplier()
{
    test::InventoryFixture f;
    // The goods store the supplier's 数值 while the box lists its 货商名称, so choosing 二号 has to end up
    // as 2 in the goods.
    QVERIFY(test::write(f.db(), u"insert into 货商(货商名称,数值) values ('二号','2')"_s));
    const qint64 empty = f.addGoods(u"甲"_s, u"0"_s, u"12"_s);
    const qint64 stocked = f.addGoods(u"乙"_s, u"3"_s, u"12"_s);
    MessageRecorder rec;
    // Both goods get the same input, so any difference in what is stored comes from their stock of
    // 0 or 3.
    for (const qint64 id : {empty, stocked}) {
        auto *w = new StockInWindow(f.session, listRow(f, id));
        auto *supplier = child<QComboBox>(w, u"组合框_货商5"_s);
        auto *price = child<QLineEdit>(w, u"编辑框_进货价格"_s);
        QCOMPARE(supplier->isEnabled(), id == empty);
        QCOMPARE(price->isReadOnly(), id != empty);
        QCOMPARE(supplier->currentText(), u"澄枫电脑科技"_s);
        // Setting a value from code works even on a disabled combo box and a read-only line edit.
        // For the stocked goods the new supplier and price therefore do stand in the widgets, and
        // the booking still has to leave the stored ones alone.
        supplier->setCurrentIndex(supplier->findText(u"二号"_s));
        price->setText(u"15"_s);
        child<QLineEdit>(w, u"编辑框1"_s)->setText(u"5"_s);
        child<QPushButton>(w, u"按钮_入库"_s)->click();
        delete w;
    }
    QCOMPARE(f.goodsText(empty, u"数量"_s), u"5"_s);
    // The read-only price box shows it.
    {
        auto *w = new StockInWindow(f.session, listRow(f, stocked));
        QCOMPARE(child<QLineEdit>(w, u"编辑框_进货价格"_s)->palette().color(QPalette::Base),
                 w->palette().color(QPalette::Window));
        delete w;
    }
    QCOMPARE(f.goodsText(empty, u"进价"_s), u"15"_s);
    QCOMPARE(f.goodsText(empty, u"货商"_s), u"2"_s);
    // The quantity is booked, 3 + 5, while the price and supplier put into the locked boxes are
    // not stored.
    QCOMPARE(f.goodsText(stocked, u"数量"_s), u"8"_s);
    QCOMPARE(f.goodsText(stocked, u"进价"_s), u"12"_s);
    QCOMPARE(f.goodsText(stocked, u"货商"_s), u"1"_s);
}

void StockInTest::failedLogLineChangesNothing()
{
    test::InventoryFixture f;
    const qint64 id = f.addGoods(u"甲"_s, u"3"_s);
    // With the table gone the log line cannot be written. The stock change and the log line have
    // to stand or fall together, so the quantity must still be 3 afterwards and nobody may be told
    // of a booking.
    QVERIFY(test::write(f.db(), u"drop table 进货日志"_s));
    MessageRecorder rec;
    auto *w = new StockInWindow(f.session, listRow(f, id));
    QSignalSpy booked(w, &StockInWindow::booked);
    child<QLineEdit>(w, u"编辑框1"_s)->setText(u"5"_s);
    child<QPushButton>(w, u"按钮_入库"_s)->click();
    QCOMPARE(rec.last().text, u"入库失败！"_s);
    QCOMPARE(rec.last().title, u"NO"_s);
    QCOMPARE(f.goodsText(id, u"数量"_s), u"3"_s);
    QCOMPARE(booked.count(), 0);
    delete w;
}

void StockInTest::emptyQuantityAndCancel()
{
    test::InventoryFixture f;
    const qint64 id = f.addGoods(u"甲"_s, u"3"_s);
    MessageRecorder rec;
    auto *w = new StockInWindow(f.session, listRow(f, id));
    // The empty box is refused before the question is asked, so the refusal is the one message
    // recorded.
    child<QLineEdit>(w, u"编辑框1"_s)->clear();
    child<QPushButton>(w, u"按钮_入库"_s)->click();
    QCOMPARE(rec.texts(), QStringList{u"入库数量不能为空！"_s});
    QCOMPARE(rec.last().title, u"NO"_s);
    // Emptied so that the second half compares its own messages alone. The false queued next
    // answers the question with no, which ends the booking without a result message.
    rec.clear();
    rec.answers << false;
    child<QLineEdit>(w, u"编辑框1"_s)->setText(u"4"_s);
    child<QPushButton>(w, u"按钮_入库"_s)->click();
    QCOMPARE(rec.texts(), QStringList{u"请检查入库数量是否有误！"_s});
    QCOMPARE(f.goodsText(id, u"数量"_s), u"3"_s);
    QCOMPARE(f.count(u"进货日志"_s), 0);
    delete w;
}

void StockInTest::windowShowsStockAndAmount_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("3") << u"3"_s << u"3"_s << QColor(0, 255, 0);
    // The stock is shown without its fraction and coloured by what is left: 2.7 shows as a green
    // 2, while 0.5 shows as a red 0 although half a unit is in stock.
    QTest::newRow("2.7") << u"2.7"_s << u"2"_s << QColor(0, 255, 0);
    QTest::newRow("0") << u"0"_s << u"0"_s << QColor(255, 0, 0);
    QTest::newRow("0.5") << u"0.5"_s << u"0"_s << QColor(255, 0, 0);
}

void StockInTest::windowShowsStockAndAmount()
{
    QFETCH(QString, quantity);
    QFETCH(QString, stock);
    QFETCH(QColor, colour);
    test::InventoryFixture f;
    const qint64 id = f.addGoods(u"甲"_s, quantity, u"1234.56"_s);
    auto *w = new StockInWindow(f.session, listRow(f, id));
    QCOMPARE(w->windowTitle(), u"库存进货"_s);
    QCOMPARE(child<QGroupBox>(w, u"分组框1"_s)->title(), u"  （甲） 进货"_s);
    auto *label = child<QLabel>(w, u"标签_库存余数"_s);
    QCOMPARE(label->text(), stock);
    QCOMPARE(label->palette().color(QPalette::WindowText), colour);
    QCOMPARE(child<QLineEdit>(w, u"编辑框_进货日期"_s)->text(), u"2012年5月1日"_s);
    QCOMPARE(child<QLineEdit>(w, u"编辑框_进货单据"_s)->text(), u"LK-甲"_s);
    QCOMPARE(child<QLineEdit>(w, u"编辑框_经手人"_s)->text(), u"admin"_s);
    // What the program fills takes no typing.
    for (const QString &name : {u"编辑框_进货日期"_s, u"编辑框_进货单据"_s, u"编辑框_经手人"_s}) {
        auto *box = child<QLineEdit>(w, name);
        const QString before = box->text();
        // Real key events are needed here, since setText would change a read-only box too and
        // prove nothing.
        QTest::keyClicks(box, u"9"_s);
        QVERIFY2(box->isReadOnly() && box->text() == before, qPrintable(name));
    }
    QCOMPARE(child<QLineEdit>(w, u"编辑框1"_s)->text(), u"0"_s);
    QCOMPARE(w->focusWidget(), child<QLineEdit>(w, u"编辑框1"_s));
    // No button is clicked: the amount follows the quantity as it changes. 100 times 1234.56 is
    // exactly 123456, shown without decimals.
    child<QLineEdit>(w, u"编辑框1"_s)->setText(u"100"_s);
    QCOMPARE(child<QLabel>(w, u"标签_应付金额"_s)->text(), u"123456"_s);
    test::saveShot(w, u"stock-in-"_s + QString::fromUtf8(QTest::currentDataTag()));
    delete w;
}

void StockInTest::amountIsExact()
{
    test::InventoryFixture f;
    const qint64 id = f.addGoods(u"甲"_s, u"0"_s, u"12345.67"_s);
    MessageRecorder rec;
    auto *w = new StockInWindow(f.session, listRow(f, id));
    // 3 times 12345.67 is 37037.01. The label shows it before the booking and the log must hold
    // the same text afterwards, so neither may round.
    child<QLineEdit>(w, u"编辑框1"_s)->setText(u"3"_s);
    QCOMPARE(child<QLabel>(w, u"标签_应付金额"_s)->text(), u"37037.01"_s);
    child<QPushButton>(w, u"按钮_入库"_s)->click();
    QCOMPARE(rec.last().text, u"入库成功！"_s);
    RecordSet log(f.db());
    QVERIFY(log.openQuery(u"select * from 进货日志"_s));
    QCOMPARE(log.readText(u"进价"), u"12345.67"_s);
    QCOMPARE(log.readText(u"应付金额"), u"37037.01"_s);
    delete w;
}

void StockInTest::logOpensOnTodayWithTotal()
{
    test::InventoryFixture f;
    // The two lines of today add up to 21; cut line by line they would give 10 + 10 = 20. The line
    // of 30 April would bring in another 99 if the day were not applied.
    addLog(f, u"2012年5月1日"_s, u"10.5"_s);
    addLog(f, u"2012年5月1日"_s, u"10.5"_s);
    addLog(f, u"2012年4月30日"_s, u"99"_s);
    auto *w = new StockLogWindow(f.session);
    QCOMPARE(w->windowTitle(), u"进货日志查询"_s);
    QCOMPARE(child<QComboBox>(w, u"组合框_库存查找"_s)->currentText(), u"日期"_s);
    QCOMPARE(child<QLineEdit>(w, u"编辑框_库存查找条件"_s)->text(), u"2012年5月1日"_s);
    QCOMPARE(w->model()->rowCount(), 2);
    // The exact sum cut to whole yuan once, not after every line.
    QCOMPARE(child<QLabel>(w, u"标签_进货总额"_s)->text(), u"21"_s);
    QCOMPARE(w->model()->columns().first().header, u"编号"_s);
    QCOMPARE(w->model()->columns().last().header, u"应付金额"_s);
    delete w;
}

void StockInTest::logSearchByEntry()
{
    test::InventoryFixture f;
    // The apostrophe would end a quoted SQL text early if the search pasted it in unchanged.
    // Typing just O'Neil also shows that part of a name is enough to find the line.
    addLog(f, u"2012年5月1日"_s, u"1"_s, u"O'Neil 电视"_s);
    addLog(f, u"2012年5月1日"_s, u"2"_s, u"冰箱"_s);
    auto *w = new StockLogWindow(f.session);
    auto *entry = child<QComboBox>(w, u"组合框_库存查找"_s);
    auto *text = child<QLineEdit>(w, u"编辑框_库存查找条件"_s);
    entry->setCurrentText(u"名称"_s);
    QVERIFY(!text->isReadOnly());
    text->setText(u"O'Neil"_s);
    child<QPushButton>(w, u"按钮_库存开始"_s)->click();
    QCOMPARE(w->model()->rowCount(), 1);
    QCOMPARE(w->model()->text(0, 2), u"O'Neil 电视"_s);
    // An empty box keeps the previous result.
    text->clear();
    child<QPushButton>(w, u"按钮_库存开始"_s)->click();
    QCOMPARE(w->model()->rowCount(), 1);
    // Going back to 日期 locks the box again and puts today's date in it, so the search finds both
    // lines, not just the one matching the name.
    entry->setCurrentText(u"日期"_s);
    QVERIFY(text->isReadOnly());
    QCOMPARE(text->text(), u"2012年5月1日"_s);
    child<QPushButton>(w, u"按钮_库存开始"_s)->click();
    QCOMPARE(w->model()->rowCount(), 2);
    delete w;
}

void StockInTest::logPrintsToPdf()
{
    test::InventoryFixture f;
    for (int i = 0; i < 120; ++i)
        addLog(f, u"2012年5月1日"_s, u"1"_s, u"货%1"_s.arg(i));
    // Page numbers, date and bold type are switched on before the window is made, so that the
    // print runs with these options set.
    f.session.settings.write(u"打印配置"_s, u"打印页码"_s, u"1"_s);
    f.session.settings.write(u"打印配置"_s, u"打印日期"_s, u"1"_s);
    f.session.settings.write(u"打印配置"_s, u"是否为粗体"_s, u"真"_s);
    auto *w = new StockLogWindow(f.session);
    const QString pdf = f.database.runDirectory() + u"/log.pdf"_s;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // The printer is passed in directly, so no dialog comes up and the PDF is written where the
    // test can read it.
    w->printTo(&printer);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Pages are counted in the raw bytes below. The character after /Type /Page matters: without
    // it the search would also count /Type /Pages, the node that groups the pages.
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // 120 lines do not fit on one A4 page.
    QVERIFY(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page ") >= 2);
    // Setting SHOPDESK_KEEP_PRINT to a file path keeps a copy to look at; QFile::copy does not
    // overwrite, so an older copy has to be removed first.
    if (!qEnvironmentVariableIsEmpty("SHOPDESK_KEEP_PRINT"))
        QFile::copy(pdf, qEnvironmentVariable("SHOPDESK_KEEP_PRINT"));
    delete w;
}

void StockInTest::logSearchEachEntry_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("text");
    // Two lines whose texts differ in every column; the text typed occurs
    // only in the entry's own column of the second line.
    QTest::newRow("编号") << u"编号"_s << u"K7"_s;
    QTest::newRow("单据") << u"单据"_s << u"K7"_s;
    QTest::newRow("名称") << u"名称"_s << u"K7"_s;
    QTest::newRow("型号") << u"型号"_s << u"K7"_s;
    // This entry needs a date other than 2012年5月1日, which the plain line carries and the window
    // opens with, or both lines would be found.
    QTest::newRow("日期") << u"日期"_s << u"2012年4月9日"_s;
    QTest::newRow("进货商") << u"进货商"_s << u"K7"_s;
    QTest::newRow("经手人") << u"经手人"_s << u"K7"_s;
}

void StockInTest::logSearchEachEntry()
{
    QFETCH(QString, entry);
    QFETCH(QString, text);
    test::InventoryFixture f;
    // 日期 and 进货商 are not column names of the log, so the column is looked up from the entry. The
    // result is used without a null check, so each row has to name an existing entry.
    const QString columnOf = findSearchEntry(stockLogSearchEntries(), entry)->column;
    StockLogLine plain{u"1"_s, u"D"_s, u"N"_s, u"M"_s, test::quantity(u"1"_s), test::money(u"2"_s), u"2012年5月1日"_s,
                       u"S"_s, u"H"_s, test::money(u"2"_s)};
    QVERIFY(test::write(f.db(), Sql::insert(u"进货日志"_s, plain.columnValues())));
    ColumnValues values = plain.columnValues();
    // The second line is a copy of the first except in the column searched. A search that looked
    // in another column would find neither line.
    for (auto &[column, value] : values) {
        if (column == columnOf)
            value = text;
    }
    QVERIFY(test::write(f.db(), Sql::insert(u"进货日志"_s, values)));
    auto *w = new StockLogWindow(f.session);
    child<QComboBox>(w, u"组合框_库存查找"_s)->setCurrentText(entry);
    child<QLineEdit>(w, u"编辑框_库存查找条件"_s)->setText(text);
    child<QPushButton>(w, u"按钮_库存开始"_s)->click();
    QCOMPARE(w->model()->rowCount(), 1);
    // Goes from the column's place in StockLogLine::columns() to the header at the same place in
    // stockLogColumns(), and from there to the model's column. The two lists have to keep the same
    // order.
    const int shown = w->model()->columnOf(stockLogColumns().at(StockLogLine::columns().indexOf(columnOf)).header);
    QCOMPARE(w->model()->text(0, shown), text);
    delete w;
}

void StockInTest::logSelectedLineIsTyped()
{
    test::InventoryFixture f;
    const StockLogLine l{u"7"_s,
                         u"LK9"_s,
                         u"冰箱"_s,
                         u"BCD"_s,
                         test::quantity(u"3"_s),
                         test::money(u"1999"_s),
                         u"2012年5月1日"_s,
                         u"澄枫电脑科技"_s,
                         u"admin"_s,
                         test::money(u"5997"_s)};
    QVERIFY(test::write(f.db(), Sql::insert(u"进货日志"_s, l.columnValues())));
    auto *w = new StockLogWindow(f.session);
    // With no row selected the window hands out a default line, not the first one and not the last
    // selected.
    QCOMPARE(w->selectedLine().values(), StockLogLine{}.values());
    // The line is dated today, so the window already lists it on opening and row 0 exists without
    // a search.
    w->findChild<QTableView *>(u"高级表格1"_s)->selectRow(0);
    QCOMPARE(w->selectedLine().values(), l.values());
    delete w;
}

void StockInTest::datePickerStaysInside()
{
    test::InventoryFixture f;
    auto *w = new StockLogWindow(f.session);
    w->show();
    // Positions on the screen mean something only once the window is really shown, and the check
    // below compares the picker with the window's rectangle in global coordinates.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    auto *button = child<QToolButton>(w, u"按钮_选择日期"_s);
    QVERIFY(button->isVisible());
    button->click();
    QFrame *picker = w->datePicker();
    QVERIFY(picker && picker->isVisible());
    const QRect inside(w->mapToGlobal(QPoint(0, 0)), w->size());
    QVERIFY2(inside.contains(picker->geometry()),
             qPrintable(u"%1,%2 %3x%4"_s.arg(picker->x()).arg(picker->y()).arg(picker->width()).arg(picker->height())));
    auto *calendar = picker->findChild<QCalendarWidget *>();
    // The signal is emitted directly, so the test does not depend on where the calendar draws 9
    // April. The date has to arrive in the form the log stores, without leading zeros.
    emit calendar->clicked(QDate(2012, 4, 9));
    QCOMPARE(child<QLineEdit>(w, u"编辑框_库存查找条件"_s)->text(), u"2012年4月9日"_s);
    // The picker may go away only when events are handled, so this keeps the event loop running
    // until it has gone or the time is up.
    QTRY_VERIFY(!w->datePicker());
    delete w;
}

void StockInTest::numbersRefused_data()
{
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("五台") << u"3"_s << u"编辑框1"_s << u"五台"_s << u"入库数量必须是数字！"_s;
    // A floating-point parser would accept this text, but it is no quantity within the range.
    QTest::newRow("1e308") << u"3"_s << u"编辑框1"_s << u"1e308"_s << u"入库数量必须是数字！"_s;
    // One range for every quantity: what the stock cannot hold is never typed in.
    QTest::newRow("11 digits") << u"3"_s << u"编辑框1"_s << u"99999999999"_s << u"入库数量必须是数字！"_s;
    // The limits are ten digits before the point and eight after it; booking_data has a row that
    // uses both to the full and is accepted.
    QTest::newRow("9 decimals") << u"3"_s << u"编辑框1"_s << u"0.000000001"_s << u"入库数量必须是数字！"_s;
    // The stock is 0 here because the price box is open for typing only when the goods are out of
    // stock.
    QTest::newRow("price out of stock") << u"0"_s << u"编辑框_进货价格"_s << u"十元"_s << u"进货价格必须是数字！"_s;
}

void StockInTest::numbersRefused()
{
    QFETCH(QString, stock);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    test::InventoryFixture f;
    const qint64 id = f.addGoods(u"甲"_s, stock, u"12"_s);
    MessageRecorder rec;
    auto *w = new StockInWindow(f.session, listRow(f, id));
    w->show();
    QSignalSpy booked(w, &StockInWindow::booked);
    // A valid quantity goes in first, so in the price row the price is the one thing wrong; in the
    // other rows the same box is overwritten next.
    child<QLineEdit>(w, u"编辑框1"_s)->setText(u"5"_s);
    auto *box = child<QLineEdit>(w, field);
    box->setText(text);
    child<QPushButton>(w, u"按钮_入库"_s)->click();
    // The refusal comes alone: the question about the quantity is not asked for a text that is no
    // number.
    QCOMPARE(rec.texts(), QStringList{message});
    QCOMPARE(rec.last().title, u"NO"_s);
    QCOMPARE(rec.last().icon, MsgIcon::None);
    QCOMPARE(w->focusWidget(), box);
    QCOMPARE(f.goodsText(id, u"数量"_s), stock);
    QCOMPARE(f.count(u"进货日志"_s), 0);
    QCOMPARE(booked.count(), 0);
    delete w;
}

void StockInTest::stockOutOfRangeIsReported_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("added");
    QTest::newRow("text stock") << u"abc"_s << u"2"_s;
    QTest::newRow("older database's stock") << u"100000000094"_s << u"1"_s;
    // Each number is within the range by itself, but the sum, 10000000000, has eleven digits.
    QTest::newRow("sum past the range") << u"9999999999"_s << u"1"_s;
}

// A stored quantity that is no quantity in range, or a sum that leaves the
// range, is reported and nothing is written: never read or written as 0.
void StockInTest::stockOutOfRangeIsReported()
{
    QFETCH(QString, stored);
    QFETCH(QString, added);
    test::InventoryFixture f;
    const qint64 id = f.addGoods(u"甲"_s, stored, u"12"_s);
    MessageRecorder rec;
    auto *w = new StockInWindow(f.session, listRow(f, id));
    QSignalSpy booked(w, &StockInWindow::booked);
    child<QLineEdit>(w, u"编辑框1"_s)->setText(added);
    child<QPushButton>(w, u"按钮_入库"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, stockOutOfRangeText(u"甲"_s), u"NO"_s, MsgIcon::None);
    // Compared with the text as it was stored, so even abc has to remain as it is and not be
    // tidied into a number.
    QCOMPARE(f.goodsText(id, u"数量"_s), stored);
    QCOMPARE(f.count(u"进货日志"_s), 0);
    QCOMPARE(booked.count(), 0);
    delete w;
}

void StockInTest::keepsItsSize_data()
{
    QTest::addColumn<QStringList>("scans");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("refusal");
    // A null price marks the rows that only scan; the test tells them from the rows that try to
    // save by isNull().
    const QString none;
    QTest::newRow("long code refused") << QStringList{u"6909"_s + QString(60, u'1')} << none << none << none;
    QTest::newRow("goods of a long name") << QStringList{u"6900000000002"_s} << none << none << none;
    QTest::newRow("refused, then found") << QStringList{u"69091"_s, u"6900000000002"_s} << none << none << none;
    // Quantity and price are each accepted, but their product is close to 10^20, and that is what
    // is refused.
    QTest::newRow("amount too large") << QStringList{} << u"99999999"_s << u"999999999999"_s
                                      << u"应付金额过大，入库失败！"_s;
    QTest::newRow("long amount, empty quantity") << QStringList{u"6900000000002"_s} << u""_s
                                                 << u"123456789012.3456"_s << u"入库数量不能为空！"_s;
}

// Shown as the inventory page opens it, the window keeps the size it opened
// with, whatever a scan, a long goods name or a refused save shows in it.
void StockInTest::keepsItsSize()
{
    QFETCH(QStringList, scans);
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(QString, refusal);
    test::InventoryFixture f;
    const qint64 first = f.addGoods(u"甲"_s, u"3"_s, u"12"_s);
    // Fifty characters, far more than the group box title has room for at the opening size.
    const QString longName = u"超长名称"_s + QString(46, u'乙');
    const qint64 second = f.addGoods(longName, u"0"_s, u"15"_s, u"1"_s, {}, u"电视机"_s, u"LK-2"_s);
    QVERIFY(test::write(f.db(), Sql::updateById(u"库存"_s, {{u"条码"_s, u"6900000000002"_s}}, second)));
    MessageRecorder rec;
    rec.answers = {true};
    auto *w = new StockInWindow(f.session, listRow(f, first));
    const std::unique_ptr<StockInWindow> owner(w);
    QSignalSpy booked(w, &StockInWindow::booked);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Taken after the window is exposed, so that it is the size the window settled on and not one
    // from before it was laid out.
    const QSize opened = w->size();
    auto *scanBox = child<QLineEdit>(w, u"编辑框_扫码"_s);
    for (const QString &code : scans) {
        QTest::keyClicks(scanBox, code);
        QTest::keyClick(scanBox, Qt::Key_Return);
    }
    if (!price.isNull()) {
        child<QLineEdit>(w, u"编辑框1"_s)->setText(quantity);
        child<QLineEdit>(w, u"编辑框_进货价格"_s)->setText(price);
        child<QPushButton>(w, u"按钮_入库"_s)->click();
        QCOMPARE(rec.last().text, refusal);
    } else {
        // The scanner's Enter books nothing: 入库 stays the clerk's.
        QVERIFY2(rec.entries.isEmpty(), qPrintable(rec.texts().join(u'|')));
    }
    QCOMPARE(booked.count(), 0);
    // A layout reacts to changed texts through posted events. Without handling them first, the
    // size would be compared before the window had the chance to grow.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(w->size(), opened);
    QVERIFY(w->isVisible());
    // Applies to the rows whose last scan found the second goods; the full name has to be readable
    // in the tooltip.
    if (w->goods().id == second)
        QCOMPARE(child<QGroupBox>(w, u"分组框1"_s)->toolTip(), longName);
    test::saveShot(w, u"stockin-size-"_s + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
}

SHOPDESK_TEST(StockInTest)
#include "stockin_test.moc"
