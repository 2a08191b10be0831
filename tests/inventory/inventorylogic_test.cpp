/*
 * Checks the rules for numbers, text and lists that the inventory windows rely on, without opening
 * a window. Slots ending in _data supply rows, and Qt Test runs the slot of the same name once for
 * each of them. Paging, amounts, number input and text cleaning are plain function calls. Low
 * stock, the list statements, counting and deleting run on a fixture database, since the SQL
 * itself is under test there.
 */
#include "inventoryfixture.h"
#include "testregistry.h"

#include "common/textinput.h"
#include "db/dialect.h"
#include "inventory/customgoods.h"
#include "inventory/goods.h"
#include "inventory/inventorylist.h"
#include "inventory/stockin.h"
#include "inventory/stocklog.h"

#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

class InventoryLogicTest : public QObject {
    Q_OBJECT
private slots:
    void pageSize_data();
    void pageSize();
    void pageCount_data();
    void pageCount();
    void lowStock_data();
    void lowStock();
    void amounts_data();
    void amounts();
    void stockLogTotal();
    void searchEntries();
    void listsNeverReadThePicture();
    void blanksRemoved_data();
    void blanksRemoved();
    void numberInput_data();
    void numberInput();
    void controlCharacters();
    void countAndDeleteGoods();
};

void InventoryLogicTest::pageSize_data()
{
    // A setting that gives no positive number falls back to 20 rows. Text after leading digits is
    // ignored, so 12页 counts as 12.
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("size");
    QTest::newRow("22") << u"22"_s << 22;
    QTest::newRow("empty") << QString() << 20;
    QTest::newRow("zero") << u"0"_s << 20;
    QTest::newRow("negative") << u"-5"_s << 20;
    QTest::newRow("not a number") << u"abc"_s << 20;
    QTest::newRow("leading number") << u"12页"_s << 12;
}

void InventoryLogicTest::pageSize()
{
    QFETCH(QString, setting);
    QFETCH(int, size);
    QCOMPARE(goodsPageSize(setting), size);
}

void InventoryLogicTest::pageCount_data()
{
    // Pages are rounded up: 45 goods at 22 a page fill two pages and leave one over, so 3; 44 fill
    // exactly 2. No goods means 0 pages, not 1.
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("pages");
    QTest::newRow("45/22") << 45 << 22 << 3;
    QTest::newRow("44/22") << 44 << 22 << 2;
    QTest::newRow("40/22") << 40 << 22 << 2;
    QTest::newRow("empty") << 0 << 22 << 0;
    QTest::newRow("one") << 1 << 20 << 1;
}

void InventoryLogicTest::pageCount()
{
    QFETCH(int, total);
    QFETCH(int, size);
    QFETCH(int, pages);
    QCOMPARE(goodsPageCount(total, size), pages);
    QCOMPARE(pagingCaption(3, 1), u"总页数：3  当前页：1"_s);
    // Without pages the current page is shown as 0 too, although 1 is passed in.
    QCOMPARE(pagingCaption(0, 1), u"总页数：0  当前页：0"_s);
}

void InventoryLogicTest::lowStock_data()
{
    // The quantity as stored (a null QVariant: no value), the threshold, and
    // whether the goods are low: quantity - threshold <= 1e-7, the quantity
    // being the number its text starts with, 0 when none.
    QTest::addColumn<QVariant>("quantity");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<bool>("low");
    const auto row = [](const char *name, const QVariant &quantity, int threshold, bool low) {
        QTest::newRow(name) << quantity << threshold << low;
    };
    row("3", u"3"_s, 3, true);
    row("0", u"0"_s, 3, true);
    row("-1", u"-1"_s, 3, true);
    row("3.5", u"3.5"_s, 3, false);
    row("4", u"4"_s, 3, false);
    row("12.50 against 12", u"12.50"_s, 12, false);
    row("12.50 against 13", u"12.50"_s, 13, true);
    row("just below", u"2.9999999999"_s, 3, true);
    // 3.00000001 - 3 is 1e-8, within the tolerance of 1e-7; the next row is 1e-6 above and no
    // longer low.
    row("within 1e-7 above", u"3.00000001"_s, 3, true);
    row("1e-6 above", u"3.000001"_s, 3, false);
    row("negative decimal", u"-12.5"_s, -12, true);
    row("negative against a negative threshold", u"-1"_s, -1, true);
    row("zero against a negative threshold", u"0"_s, -1, false);
    // Twenty digits do not fit a 64-bit integer, so the comparison must not go through one.
    row("large", u"99999999999999999999"_s, 3, false);
    row("large negative", u"-99999999999999999999"_s, 3, true);
    row("exponent", u"1e3"_s, 3, false);
    row("negative exponent", u"1e-3"_s, 3, true);
    // Too large for a double. It must still count as a large number, neither failing the query nor
    // reading as 0; the next row is its negative twin.
    row("exponent out of range", u"1e400"_s, 3, false);
    row("negative, exponent out of range", u"-1e400"_s, 3, true);
    row("tiny", u"5e-400"_s, 3, true);
    row("leading blanks", u" \t2"_s, 3, true);
    row("plus sign", u"+5"_s, 3, false);
    row("point first", u".5"_s, 3, true);
    row("point last", u"5."_s, 3, false);
    row("number before text", u"2台"_s, 3, true);
    row("larger number before text", u"5abc"_s, 3, false);
    row("two points", u"1.2.3"_s, 3, true);
    // Reading stops at the minus, so this is 5. Worked out as a sum it would be 2, which is low.
    row("minus after the number", u"5-3"_s, 3, false);
    // Reading stops at the x and leaves 0, which is low; as hexadecimal it would be 16, which is
    // not.
    row("hexadecimal reads 0", u"0x10"_s, 3, true);
    row("abc", u"abc"_s, 3, true);
    row("words", u"五台"_s, 3, true);
    row("empty", u""_s, 3, true);
    // No number reads as 0, and 0 - (-1) = 1 is above the tolerance. An empty quantity is thus not
    // low as such.
    row("empty against a negative threshold", u""_s, -1, false);
    row("no value", QVariant(), 3, true);
}

// The database finds the low goods, the same on every engine.
void InventoryLogicTest::lowStock()
{
    QFETCH(QVariant, quantity);
    QFETCH(int, threshold);
    QFETCH(bool, low);
    test::InventoryFixture f;
    const qint64 id = f.addGoods(u"甲"_s, quantity.toString());
    // A null QVariant turns into empty text in addGoods, so the real NULL is written afterwards;
    // otherwise this row would only repeat the empty one.
    if (quantity.isNull())
        QVERIFY(test::write(f.db(), Sql::updateById(u"库存"_s, {{u"数量"_s, QVariant()}}, id)));
    // A million is above the thresholds used, so these goods must stay out of the list. A query
    // without a filter would give 2 rows.
    f.addGoods(u"乙"_s, u"1000000"_s);
    LowStockModel model;
    QVERIFY(model.fillLowStock(f.db(), threshold));
    QCOMPARE(model.rowCount(), low ? 1 : 0);
    if (low) {
        QCOMPARE(model.text(0, 0), QString::number(id));
        QCOMPARE(model.text(0, 6), f.goodsText(id, u"数量"_s));
    }
    QCOMPARE(lowStockCaption(u"3"_s), u" 货存数量不足（3）时以下提示↓"_s);
}

void InventoryLogicTest::amounts_data()
{
    // The kind selects the function in amounts(). For goods, stockin and row, a is the price and b
    // the quantity; for custom it is the other way round.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("result");
    // goods creation: exact product, rounded once to one decimal
    QTest::newRow("goods 12.35×5") << u"goods"_s << u"12.35"_s << u"5"_s << u"61.8"_s;
    QTest::newRow("goods 12.7×3") << u"goods"_s << u"12.7"_s << u"3"_s << u"38.1"_s;
    // 38.0999994278 × 3 = 114.2999982834, which one rounding at the end brings to 114.3.
    QTest::newRow("goods stored artifact") << u"goods"_s << u"38.0999994278"_s << u"3"_s << u"114.3"_s;
    QTest::newRow("goods 0.05×1 half up") << u"goods"_s << u"0.05"_s << u"1"_s << u"0.1"_s;
    QTest::newRow("goods text") << u"goods"_s << u"abc"_s << u"5"_s << u"0"_s;
    // The product is near 10 to the power of 15, beyond the range of an amount. The result is no
    // amount at all, shown as empty text, unlike the 0 for text above.
    QTest::newRow("goods out of range") << u"goods"_s << u"99999999"_s << u"9999999"_s << QString();
    // stock-in: exact product, no rounding
    QTest::newRow("stock-in 1234.56×100") << u"stockin"_s << u"1234.56"_s << u"100"_s << u"123456"_s;
    QTest::newRow("stock-in 12345.67×10") << u"stockin"_s << u"12345.67"_s << u"10"_s << u"123456.7"_s;
    QTest::newRow("stock-in 12345.67×3") << u"stockin"_s << u"12345.67"_s << u"3"_s << u"37037.01"_s;
    QTest::newRow("stock-in 12.7×3") << u"stockin"_s << u"12.7"_s << u"3"_s << u"38.1"_s;
    // 0.99 × 2.5 = 2.475 keeps its three decimals, as a stock-in is not rounded.
    QTest::newRow("stock-in fractional") << u"stockin"_s << u"0.99"_s << u"2.5"_s << u"2.475"_s;
    QTest::newRow("stock-in quantity in words") << u"stockin"_s << u"12"_s << u"五台"_s << u"0"_s;
    QTest::newRow("stock-in 1e308") << u"stockin"_s << u"12"_s << u"1e308"_s << u"0"_s;
    // list total: exact product, one decimal
    QTest::newRow("row total") << u"row"_s << u"2.25"_s << u"3"_s << u"6.8"_s;
    // -6.75 becomes -6.8: a half is rounded away from zero, so a negative total mirrors the
    // positive one.
    QTest::newRow("row total negative") << u"row"_s << u"2.25"_s << u"-3"_s << u"-6.8"_s;
    // custom goods: quantity × price, two decimals
    QTest::newRow("custom 3×0.15") << u"custom"_s << u"3"_s << u"0.15"_s << u"0.45"_s;
    // 3 × 0.335 = 1.005 lies exactly on the half and goes up to 1.01. Binary floating point cannot
    // hold 1.005 exactly and could end at 1.00.
    QTest::newRow("custom 3×0.335") << u"custom"_s << u"3"_s << u"0.335"_s << u"1.01"_s;
    // No total for what the window refuses.
    QTest::newRow("custom 1e308") << u"custom"_s << u"1e308"_s << u"2"_s << QString();
    QTest::newRow("custom zero quantity") << u"custom"_s << u"0"_s << u"2"_s << QString();
    QTest::newRow("custom negative price") << u"custom"_s << u"1"_s << u"-2"_s << QString();
    QTest::newRow("custom price words") << u"custom"_s << u"1"_s << u"两元"_s << QString();
    QTest::newRow("sales sum") << u"sum"_s << u"0.45"_s << u"10"_s << u"10.45"_s;
    QTest::newRow("sales sum 100.1+20.2") << u"sum"_s << u"100.1"_s << u"20.2"_s << u"120.3"_s;
}

void InventoryLogicTest::amounts()
{
    QFETCH(QString, kind);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, result);
    QString got;
    // goodsAmount can come back without a value; optionalMoneyText turns that into the empty text
    // the rows expect.
    if (kind == u"goods"_s)
        got = optionalMoneyText(goodsAmount(Money::read(a), Quantity::read(b)));
    else if (kind == u"stockin"_s)
        got = stockInAmount(a, b);
    else if (kind == u"row"_s)
        got = goodsRowTotal(a, b);
    else if (kind == u"custom"_s)
        got = customGoodsTotal(a, b);
    else
        got = salesLinesTotal({a, b});
    QCOMPARE(got, result);
}

void InventoryLogicTest::stockLogTotal()
{
    // The exact sum, cut to whole yuan once.
    QCOMPARE(shopdesk::stockLogTotal({u"10.5"_s, u"10.5"_s}), 21);
    // 0.7 × 3 = 2.1, cut to 2. Cutting each line first would give 0. The namespace is written out
    // because the slot's own name would be found first.
    QCOMPARE(shopdesk::stockLogTotal({u"0.7"_s, u"0.7"_s, u"0.7"_s}), 2);
    QCOMPARE(shopdesk::stockLogTotal({}), 0);
    QCOMPARE(shopdesk::stockLogTotal({u"abc"_s, u"3.9"_s}), 3);
    // -8.5 is cut towards zero to -8, not down to -9.
    QCOMPARE(shopdesk::stockLogTotal({u"-10.5"_s, u"2"_s}), -8);
}

void InventoryLogicTest::searchEntries()
{
    // The combos show the captions in this order; every caption has a search.
    QCOMPARE(searchCaptions(goodsSearchEntries()).join(u' '), u"编号 首拼 名称 规格 进货商 条形码 介绍 适用"_s);
    QCOMPARE(searchCaptions(stockLogSearchEntries()).join(u' '), u"编号 单据 名称 型号 日期 进货商 经手人"_s);
    for (const SearchEntry &e : goodsSearchEntries())
        QVERIFY(goodsSearchStatement(Dialect(), e.caption, u"x"_s).isValid());
    for (const SearchEntry &e : stockLogSearchEntries())
        QVERIFY(stockLogSearchStatement(Dialect(), e.caption, u"x"_s).isValid());
    // A caption outside the list gives an invalid statement, not a search over some default
    // column.
    QVERIFY(!goodsSearchStatement(Dialect(), u"价格"_s, u"x"_s).isValid());
    QVERIFY(!stockLogSearchStatement(Dialect(), u"价格"_s, u"x"_s).isValid());
}

void InventoryLogicTest::listsNeverReadThePicture()
{
    test::InventoryFixture f;
    f.addGoods(u"甲"_s, u"1"_s, u"10"_s, u"1"_s, test::pngBytes(Qt::red));
    const Dialect &d = f.db().dialect();
    // The values match the goods added above, so each statement has a row to return; 澄枫 is only
    // the beginning of the supplier's name.
    for (const Statement &s : {goodsPageStatement(d, 22, 1), allGoodsStatement(), goodsOfCategoryStatement(u"电视机"_s),
                               goodsSearchStatement(d, u"名称"_s, u"甲"_s), goodsSearchStatement(d, u"进货商"_s, u"澄枫"_s),
                               lowStockStatement(d, 3)}) {
        RecordSet rs(f.db());
        QVERIFY2(rs.openQuery(s), qPrintable(f.db().errorText()));
        QVERIFY(!rs.atEnd());
        // Finding ID first shows that the column lookup works, so the -1 for img really means that
        // the picture is not selected.
        QVERIFY(rs.columnIndex(u"ID") >= 0);
        QCOMPARE(rs.columnIndex(u"img"), -1);
    }
}

void InventoryLogicTest::blanksRemoved_data()
{
    // Besides the ordinary blank, the full-width blank U+3000, the tab and the no-break space
    // U+00A0 are removed, within the text as well as at its ends.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("ASCII") << u" HP 10 20 "_s << u"HP1020"_s;
    QTest::newRow("full-width") << u"惠普\u3000打印机"_s << u"惠普打印机"_s;
    QTest::newRow("TAB") << u"69\t01"_s << u"6901"_s;
    QTest::newRow("no-break") << u"A\u00a0B"_s << u"AB"_s;
}

void InventoryLogicTest::blanksRemoved()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QCOMPARE(removeBlanks(typed), stored);
}

void InventoryLogicTest::numberInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    QTest::newRow("whole") << u"5"_s << true;
    QTest::newRow("decimal") << u"12.35"_s << true;
    QTest::newRow("negative") << u"-2"_s << true;
    QTest::newRow("stored long fraction") << u"38.0999994278"_s << true;
    QTest::newRow("leading point") << u".5"_s << true;
    QTest::newRow("Chinese") << u"五台"_s << false;
    QTest::newRow("with unit") << u"5台"_s << false;
    QTest::newRow("exponent") << u"1e308"_s << false;
    QTest::newRow("too many digits") << u"1234567890123"_s << false;
    // Empty text is not a number, so a box that may stay empty has to be tested for that before
    // this check.
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("sign only") << u"-"_s << false;
    QTest::newRow("two points") << u"1.2.3"_s << false;
    QTest::newRow("blank") << u"1 2"_s << false;
    QTest::newRow("inf") << u"inf"_s << false;
}

void InventoryLogicTest::numberInput()
{
    QFETCH(QString, text);
    QFETCH(bool, number);
    QCOMPARE(isNumberInput(text), number);
}

void InventoryLogicTest::controlCharacters()
{
    const QString pasted = u"电"_s + QChar(0) + u"视\t机\r\n"_s;
    QVERIFY(hasControlCharacters(pasted));
    QCOMPARE(withoutControlCharacters(pasted), u"电视机"_s);
    // An ordinary blank is no control character and stays; removing it is the task of
    // removeBlanks.
    QVERIFY(!hasControlCharacters(u"电视 机"_s));
}

void InventoryLogicTest::countAndDeleteGoods()
{
    test::InventoryFixture f;
    QCOMPARE(countGoods(f.db()), 0);
    const qint64 first = f.addGoods(u"甲"_s, u"1"_s);
    f.addGoods(u"乙"_s, u"1"_s);
    QCOMPARE(countGoods(f.db()), 2);
    QVERIFY(deleteGoods(f.db(), first));
    QCOMPARE(countGoods(f.db()), 1);
    // goodsText gives an empty string for a row that is gone, so this shows that the right one of
    // the two was deleted.
    QCOMPARE(f.goodsText(first, u"名称"_s), QString());
    // Dropping the table makes both calls fail. countGoods then gives -1, which callers must tell
    // apart from 0 for an empty stock.
    QVERIFY(test::write(f.db(), u"drop table 库存"_s));
    QCOMPARE(countGoods(f.db()), -1);
    QVERIFY(!deleteGoods(f.db(), first));
}

SHOPDESK_TEST(InventoryLogicTest)
#include "inventorylogic_test.moc"
