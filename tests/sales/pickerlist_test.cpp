/*
 * Checks which goods a picker list shows and at what price. Goods go in through a fixture, a
 * statement for all rows, a search or a category selects among them, and fillGoods runs it for a
 * customer type before the cells are compared as text. The statement decides the rows, the
 * customer type the price. The stock value test works on plain text and needs no fixture.
 */
#include "salesfixture.h"
#include "testregistry.h"

#include "sales/pickerlist.h"

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
// Keeps the row order, so a comparison with this list also fails when the right goods come back in
// another order.
QStringList names(const PickerListModel &m)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.cell(r, PickerName);
    return out;
}
} // namespace

// Qt Test runs each _data slot first, then the slot of the same name once per row. A column's name
// and type must match in addColumn and QFETCH.
class PickerListTest : public QObject {
    Q_OBJECT
private slots:
    void pricesByCustomerType_data();
    void pricesByCustomerType();
    void rowAsListed();
    void searches_data();
    void searches();
    void hostileSearchChangesNothing();
    void categoryFilter();
    void stockValue_data();
    void stockValue();
};

// Only 同行 gets the wholesale price here; a type the shop made up itself falls back to retail.
// Totals follow the price: 5 × 90.5 = 452.5 and 5 × 100.1 = 500.5.
void PickerListTest::pricesByCustomerType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("total");
    QTest::newRow("同行: wholesale") << u"同行"_s << u"90.5"_s << u"452.5"_s;
    QTest::newRow("老客: retail") << u"老客"_s << u"100.1"_s << u"500.5"_s;
    QTest::newRow("散客: retail") << u"散客"_s << u"100.1"_s << u"500.5"_s;
    QTest::newRow("a type of the shop: retail") << u"会员"_s << u"100.1"_s << u"500.5"_s;
}

void PickerListTest::pricesByCustomerType()
{
    QFETCH(QString, type);
    QFETCH(QString, price);
    QFETCH(QString, total);
    test::SalesFixture f;
    f.addGoods(test::GoodsValues::named(u"电视"_s).withQuantity(u"5"_s).withWholesale(u"90.5"_s).withRetail(u"100.1"_s));
    PickerListModel m;
    QVERIFY(m.fillGoods(f.db(), pickerAllStatement(), type));
    QCOMPARE(m.rowCount(), 1);
    QCOMPARE(m.cell(0, PickerPrice), price);
    QCOMPARE(m.cell(0, PickerTotal), total);
    QCOMPARE(m.index(0, PickerTotal).data().toString(), total);
}

void PickerListTest::rowAsListed()
{
    test::SalesFixture f;
    const qint64 id = f.addGoods(test::GoodsValues::named(u"冰箱"_s).withNumber(u"LK201205011"_s).withQuantity(u"3"_s));
    PickerListModel m;
    QVERIFY(m.fillGoods(f.db(), pickerAllStatement(), u"老客"_s));
    QStringList headers;
    // PickerGoodsId serves as the end of the seven visible columns, so a column put before it
    // changes both this list and the cells below.
    for (int c = 0; c < PickerGoodsId; ++c)
        headers << m.headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{u"单据"_s, u"名称"_s, u"规格"_s, u"单位"_s, u"数量"_s, u"单价"_s, u"合计"_s}));
    QStringList cells;
    for (int c = 0; c < PickerGoodsId; ++c)
        cells << m.cell(0, c);
    QCOMPARE(cells, (QStringList{u"LK201205011"_s, u"冰箱"_s, u"M-冰箱"_s, u"台"_s, u"3"_s, u"100"_s, u"300"_s}));
    const PickedGoods g = m.goodsAt(0);
    QCOMPARE(g.id, id);
    QCOMPARE(g.number, u"LK201205011"_s);
    QCOMPARE(g.name, u"冰箱"_s);
    QCOMPARE(g.model, u"M-冰箱"_s);
    QCOMPARE(g.unit, u"台"_s);
    QCOMPARE(g.stock.text(), u"3"_s);
    QCOMPARE(g.price.text(), u"100"_s);
    // A row past the end yields goods with id 0 instead of failing.
    QCOMPARE(m.goodsAt(1).id, qint64(0));
    for (int c : {PickerQuantity, PickerPrice, PickerTotal})
        QCOMPARE(m.index(0, c).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
}

void PickerListTest::searches_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("单据") << u"单据"_s << u"K-电"_s << QStringList{u"电视"_s, u"电饭煲"_s};
    // 视 is the second character of 电视, so a search matches inside a value, not just at its start.
    QTest::newRow("名称") << u"名称"_s << u"视"_s << QStringList{u"电视"_s};
    QTest::newRow("首拼 (any case)") << u"首拼"_s << u"ab"_s << QStringList{u"ab%c"_s};
    QTest::newRow("规格 is 型号") << u"规格"_s << u"M-冰"_s << QStringList{u"冰箱"_s};
    QTest::newRow("条码") << u"条码"_s << u"69电饭"_s << QStringList{u"电饭煲"_s};
    QTest::newRow("适用") << u"适用"_s << u"适用冰"_s << QStringList{u"冰箱"_s};
    // As a LIKE wildcard, % would find all four goods; finding one proves it is escaped. The _ row
    // proves the same by finding none.
    QTest::newRow("% matches itself") << u"名称"_s << u"%"_s << QStringList{u"ab%c"_s};
    QTest::newRow("_ matches itself") << u"名称"_s << u"_"_s << QStringList{};
    QTest::newRow("quote injection") << u"名称"_s << u"' OR '1'='1"_s << QStringList{};
    QTest::newRow("10,000 characters") << u"名称"_s << QString(10000, u'电') << QStringList{};
    // No name contains x, yet all four goods return: without an entry the text is ignored.
    QTest::newRow("no entry: every row") << QString() << u"x"_s
                                         << QStringList{u"电视"_s, u"冰箱"_s, u"电饭煲"_s, u"ab%c"_s};
}

void PickerListTest::searches()
{
    QFETCH(QString, entry);
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    test::SalesFixture f;
    f.addGoods(test::GoodsValues::named(u"电视"_s));
    f.addGoods(test::GoodsValues::named(u"冰箱"_s));
    f.addGoods(test::GoodsValues::named(u"电饭煲"_s));
    f.addGoods(test::GoodsValues::named(u"ab%c"_s));
    const Statement s = pickerSearchStatement(f.db().dialect(), entry, text);
    QVERIFY2(s.isValid(), qPrintable(s.error));
    PickerListModel m;
    QVERIFY(m.fillGoods(f.db(), s, u"老客"_s));
    QCOMPARE(names(m), found);
}

void PickerListTest::hostileSearchChangesNothing()
{
    test::SalesFixture f;
    const qint64 id = f.addGoods(test::GoodsValues::named(u"电视"_s).withQuantity(u"5"_s));
    PickerListModel m;
    // The last text starts with a NUL. Cut off there, it would be an empty search that fits every
    // name, so zero rows shows it is kept whole.
    for (const QString &text : {u"'; delete from 库存; --"_s, u"' OR '1'='1"_s, QString(QChar(0)) + u"x"_s}) {
        QVERIFY(m.fillGoods(f.db(), pickerSearchStatement(f.db().dialect(), u"名称"_s, text), u"老客"_s));
        QCOMPARE(m.rowCount(), 0);
    }
    QCOMPARE(f.database.count(u"库存"_s), 1);
    QCOMPARE(f.database.storedText(u"库存"_s, id, u"数量"_s), u"5"_s);
    // A column that is not offered for searching gives an invalid statement, not the unfiltered
    // list that an empty entry gives.
    QVERIFY(!pickerSearchStatement(f.db().dialect(), u"介绍"_s, u"x"_s).isValid());
}

void PickerListTest::categoryFilter()
{
    test::SalesFixture f;
    f.addGoods(test::GoodsValues::named(u"电视"_s).withCategory(u"电视机"_s));
    f.addGoods(test::GoodsValues::named(u"冰箱"_s).withCategory(u"冰箱类"_s));
    f.addGoods(test::GoodsValues::named(u"彩电"_s).withCategory(u"电视机"_s));
    // This category begins with 电视机, so it would slip in if the filter compared prefixes instead
    // of the whole name.
    f.addGoods(test::GoodsValues::named(u"插座"_s).withCategory(u"电视机配件"_s));
    PickerListModel m;
    QVERIFY(m.fillGoods(f.db(), pickerCategoryStatement(u"电视机"_s), u"同行"_s));
    QCOMPARE(names(m), (QStringList{u"电视"_s, u"彩电"_s}));
    // The model still holds two rows here; zero afterwards shows that a fill replaces the earlier
    // rows.
    QVERIFY(m.fillGoods(f.db(), pickerCategoryStatement(u"' OR '1'='1"_s), u"同行"_s));
    QCOMPARE(m.rowCount(), 0);
}

void PickerListTest::stockValue_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("value");
    QTest::newRow("5 × 12.5") << u"5"_s << u"12.5"_s << u"62.5"_s;
    QTest::newRow("3 × 12.7") << u"3"_s << u"12.7"_s << u"38.1"_s;
    // 1.5 × 0.333 = 0.4995, which rounds to 0.50 and is written without the trailing zero. Below,
    // 2 × 38.0999994278 = 76.1999988556 becomes 76.2.
    QTest::newRow("rounded to cents") << u"1.5"_s << u"0.333"_s << u"0.5"_s;
    QTest::newRow("older float text") << u"2"_s << u"38.0999994278"_s << u"76.2"_s;
    QTest::newRow("stock not a number") << u"很多"_s << u"12.5"_s << u"0"_s;
    QTest::newRow("negative stock") << u"-2"_s << u"10"_s << u"-20"_s;
}

void PickerListTest::stockValue()
{
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(QString, value);
    QCOMPARE(stockValueText(quantity, price), value);
}

// The moc include that follows is needed because a Q_OBJECT class is declared in a .cpp file.
SHOPDESK_TEST(PickerListTest)
#include "pickerlist_test.moc"
