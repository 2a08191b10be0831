/*
 * Puts inventory writes through test::tryUnderFaults, one data row per write. A row holds a
 * FaultCase: called with the fixture, it adds what the write needs and returns a second callable,
 * which does the write and reports success as a bool. IDs and shown values found in setup are
 * captured by value, while the fixture is captured by reference and must outlive the write.
 */
#include "faulttable.h"
#include "testregistry.h"

#include "db/categoryrecords.h"
#include "db/tablenames.h"
#include "inventory/categorytree.h"
#include "inventory/goods.h"
#include "inventory/inventorylist.h"
#include "inventory/stockin.h"

#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {

// Serves both the new goods and the edit. The wholesale price, fits and description are not set
// and keep their defaults.
GoodsFields goodsFields(const QString &number)
{
    GoodsFields g;
    g.number = number;
    g.name = u"电视"_s;
    g.initials = u"DS"_s;
    g.model = u"L42"_s;
    g.barcode = u"6901"_s;
    g.purchasePrice = test::money(u"1200"_s);
    g.retailPrice = test::money(u"1500"_s);
    g.quantity = test::quantity(u"3"_s);
    g.unit = u"台"_s;
    g.category = u"电视机"_s;
    g.supplierCode = u"1"_s;
    g.picture = test::pngBytes(Qt::red);
    return g;
}

// The goods row as the goods window shows it: the columns an edit writes,
// from the list's row, and the picture read by ID.
GoodsFields shownGoods(DbConnection &db, qint64 id)
{
    GoodsListModel list;
    if (!list.fillGoods(db, allGoodsStatement()))
        qFatal("cannot list the goods: %s", qPrintable(db.errorText()));
    const GoodsRow row = list.goodsRow(list.rowOfId(id));
    // Comparing the ID after the lookup stops the run if another row came back; otherwise the edit
    // would start from the wrong shown values.
    if (row.id != id)
        qFatal("goods %lld is not listed", id);
    // The number, initials and quantity keep their defaults here, although goodsFields() fills
    // them.
    GoodsFields g;
    g.name = row.name;
    g.model = row.model;
    g.barcode = row.barcode;
    g.purchasePrice = row.purchasePrice;
    g.wholesalePrice = row.wholesalePrice;
    g.retailPrice = row.retailPrice;
    g.unit = row.unit;
    g.category = row.category;
    g.supplierCode = row.supplierCode;
    g.fits = row.fits;
    g.description = row.description;
    g.picture = readGoodsPicture(db, id);
    return g;
}

// The amount is written out, not calculated: 3 pieces at 1200 make 3600. A change of quantity or
// price must be carried into it by hand.
StockLogLine logLine(const QString &code, const QString &number)
{
    StockLogLine log;
    log.code = code;
    log.number = number;
    log.name = u"电视"_s;
    log.model = u"L42"_s;
    log.quantity = test::quantity(u"3"_s);
    log.price = test::money(u"1200"_s);
    log.date = u"2012年5月1日"_s;
    log.supplier = u"华强"_s;
    log.handler = u"admin"_s;
    log.amount = test::money(u"3600"_s);
    return log;
}

// The goods window's new goods: the number it proposed, or one typed over it.
test::FaultCase newGoods(bool typed)
{
    return [typed](test::FaultFixture &f) -> test::FaultWrite {
        return [&f, typed] {
            // The proposal is made inside the write, so it is part of what runs under faults and
            // is made again on each call.
            const ProposedNumber proposed = proposeNumber(f.session.settings, DocumentKind::Goods);
            const QString shown = typed ? u"LK-手填"_s : proposed.number;
            // With a typed number the fields and the log line carry LK-手填 while the last argument
            // is still the proposal, so the two differ; otherwise they are equal.
            return createNumberedGoods(f.db(), f.session.settings, goodsFields(shown), logLine(u"新增"_s, shown),
                                       proposed.number)
                .stored;
        };
    };
}

// One parameter sets both the starting stock (0 or 4) and the request's outOfStock flag, which
// keeps the two consistent. Any status but Booked counts as a failed write.
test::FaultCase stockIn(bool outOfStock)
{
    return [outOfStock](test::FaultFixture &f) -> test::FaultWrite {
        const qint64 id = f.addGoods(u"电视"_s, outOfStock ? u"0"_s : u"4"_s);
        return [&f, id, outOfStock] {
            StockInRequest r;
            r.goodsId = id;
            r.quantity = test::quantity(u"3"_s);
            r.outOfStock = outOfStock;
            r.purchasePrice = test::money(u"1200"_s);
            r.supplierCode = u"2"_s;
            r.log = logLine(QString::number(id), u"LK-电视"_s);
            return bookStockIn(f.db(), r) == StockInStatus::Booked;
        };
    };
}

} // namespace

// Q_OBJECT in a .cpp file needs the .moc include at the end of that file, or the class does not
// link.
class InventoryFaultsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds the data for a test slot by the _data suffix, so the two slots must be renamed
    // together.
    void writes_data();
    void writes();
};

void InventoryFaultsTest::writes_data()
{
    QTest::addColumn<test::FaultCase>("write");
    QTest::newRow("new goods") << newGoods(false);
    QTest::newRow("new goods, number typed") << newGoods(true);
    QTest::newRow("goods edit") << test::FaultCase([](test::FaultFixture &f) -> test::FaultWrite {
        const qint64 id = f.addGoods(u"电视"_s, u"4"_s);
        // Read during setup, after the goods are added, so the write compares against values taken
        // before it starts.
        const GoodsFields shown = shownGoods(f.db(), id);
        return [&f, id, shown] {
            return updateGoods(f.db(), id, shown, goodsFields(u"LK-电视"_s)) == EditSave::Saved;
        };
    });
    QTest::newRow("goods delete") << test::FaultCase([](test::FaultFixture &f) -> test::FaultWrite {
        const qint64 id = f.addGoods(u"电视"_s, u"4"_s);
        return [&f, id] { return deleteGoods(f.db(), id); };
    });
    QTest::newRow("stock-in") << stockIn(false);
    QTest::newRow("stock-in of goods out of stock") << stockIn(true);
    QTest::newRow("category tree") << test::FaultCase([](test::FaultFixture &f) -> test::FaultWrite {
        return [&f] {
            CategoryRecord tv;
            tv.text = u"电视机"_s;
            return saveCategoryBytes(f.db(), serializeCategoryRecords({tv}));
        };
    });
}

void InventoryFaultsTest::writes()
{
    // QFETCH looks the column up by the variable's name, so it must stay the same as the name
    // given to addColumn, and so must the type.
    QFETCH(test::FaultCase, write);
    test::tryUnderFaults(write);
}

SHOPDESK_TEST(InventoryFaultsTest)
#include "inventoryfaults_test.moc"
