#include "testregistry.h"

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
    void searchColumns_data();
    void searchColumns();
    void listsNeverReadThePicture();
    void blanksRemoved();
};

void InventoryLogicTest::pageSize_data()
{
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
}

void InventoryLogicTest::lowStock_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<bool>("low");
    QTest::newRow("3") << u"3"_s << true;
    QTest::newRow("0") << u"0"_s << true;
    QTest::newRow("-1") << u"-1"_s << true;
    QTest::newRow("abc") << u"abc"_s << true;
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("3.5") << u"3.5"_s << false;
    QTest::newRow("4") << u"4"_s << false;
}

void InventoryLogicTest::lowStock()
{
    QFETCH(QString, quantity);
    QFETCH(bool, low);
    QCOMPARE(isLowStock(quantity, lowStockThreshold(u"3"_s)), low);
    QCOMPARE(lowStockCaption(u"3"_s), u" 货存数量不足（3）时以下提示↓"_s);
}

void InventoryLogicTest::amounts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("result");
    // goods creation: exact product, rounded once to one decimal
    QTest::newRow("goods 12.35×5") << u"goods"_s << u"12.35"_s << u"5"_s << u"61.8"_s;
    QTest::newRow("goods 12.7×3") << u"goods"_s << u"12.7"_s << u"3"_s << u"38.1"_s;
    QTest::newRow("goods stored artifact") << u"goods"_s << u"38.0999994278"_s << u"3"_s << u"114.3"_s;
    QTest::newRow("goods 0.05×1 half up") << u"goods"_s << u"0.05"_s << u"1"_s << u"0.1"_s;
    QTest::newRow("goods text") << u"goods"_s << u"abc"_s << u"5"_s << u"0"_s;
    QTest::newRow("goods out of range") << u"goods"_s << u"99999999"_s << u"9999999"_s << QString();
    // stock-in: exact product, no rounding
    QTest::newRow("stock-in 1234.56×100") << u"stockin"_s << u"1234.56"_s << u"100"_s << u"123456"_s;
    QTest::newRow("stock-in 12345.67×10") << u"stockin"_s << u"12345.67"_s << u"10"_s << u"123456.7"_s;
    QTest::newRow("stock-in 12345.67×3") << u"stockin"_s << u"12345.67"_s << u"3"_s << u"37037.01"_s;
    QTest::newRow("stock-in 12.7×3") << u"stockin"_s << u"12.7"_s << u"3"_s << u"38.1"_s;
    QTest::newRow("stock-in fractional") << u"stockin"_s << u"0.99"_s << u"2.5"_s << u"2.475"_s;
    QTest::newRow("stock-in quantity in words") << u"stockin"_s << u"12"_s << u"五台"_s << u"0"_s;
    QTest::newRow("stock-in 1e308") << u"stockin"_s << u"12"_s << u"1e308"_s << u"0"_s;
    // list total: exact product, one decimal
    QTest::newRow("row total") << u"row"_s << u"2.25"_s << u"3"_s << u"6.8"_s;
    QTest::newRow("row total negative") << u"row"_s << u"2.25"_s << u"-3"_s << u"-6.8"_s;
    // custom goods: quantity × price, two decimals
    QTest::newRow("custom 3×0.15") << u"custom"_s << u"3"_s << u"0.15"_s << u"0.45"_s;
    QTest::newRow("custom 3×0.335") << u"custom"_s << u"3"_s << u"0.335"_s << u"1.01"_s;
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
    if (kind == u"goods"_s)
        got = goodsAmount(a, b);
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
    QCOMPARE(shopdesk::stockLogTotal({u"0.7"_s, u"0.7"_s, u"0.7"_s}), 2);
    QCOMPARE(shopdesk::stockLogTotal({}), 0);
    QCOMPARE(shopdesk::stockLogTotal({u"abc"_s, u"3.9"_s}), 3);
    QCOMPARE(shopdesk::stockLogTotal({u"-10.5"_s, u"2"_s}), -8);
}

void InventoryLogicTest::searchColumns_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("column");
    QTest::newRow("编号") << u"编号"_s << u"ID"_s;
    QTest::newRow("首拼") << u"首拼"_s << u"首拼"_s;
    QTest::newRow("名称") << u"名称"_s << u"名称"_s;
    QTest::newRow("规格") << u"规格"_s << u"型号"_s;
    QTest::newRow("进货商") << u"进货商"_s << u"货商"_s;
    QTest::newRow("条形码") << u"条形码"_s << u"条码"_s;
    QTest::newRow("介绍") << u"介绍"_s << u"介绍"_s;
    QTest::newRow("适用") << u"适用"_s << u"适用"_s;
}

void InventoryLogicTest::searchColumns()
{
    QFETCH(QString, entry);
    QFETCH(QString, column);
    const Statement s = goodsSearchStatement(Dialect(), entry, u"x'y"_s);
    QVERIFY(s.isValid());
    QVERIFY2(s.sql.contains(u" where "_s + column + u" like ?"_s), qPrintable(s.sql));
    QCOMPARE(s.values, QVariantList{u"%x'y%"_s});
    QVERIFY(!goodsSearchStatement(Dialect(), u"价格"_s, u"x"_s).isValid());
}

void InventoryLogicTest::listsNeverReadThePicture()
{
    for (const Statement &s : {goodsPageStatement(Dialect(), 22, 2), allGoodsStatement(),
                               goodsOfCategoryStatement(u"电视机"_s), goodsSearchStatement(Dialect(), u"名称"_s, u"a"_s),
                               lowStockCandidatesStatement()}) {
        QVERIFY2(!s.sql.contains(u'*') && !s.sql.contains(u"img"_s), qPrintable(s.sql));
    }
    QVERIFY(goodsPageStatement(Dialect(), 22, 2).sql.endsWith(u"order by ID limit 22 offset 22"_s));
}

void InventoryLogicTest::blanksRemoved() { QCOMPARE(removeBlanks(u" HP 10 20 "_s), u"HP1020"_s); }

SHOPDESK_TEST(InventoryLogicTest)
#include "inventorylogic_test.moc"
