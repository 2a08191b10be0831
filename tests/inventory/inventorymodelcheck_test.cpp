/*
 * Feeds the goods list and low-stock models lists of named steps, each an action with the row
 * count expected after it, and checks how the models behave while their rows change. The helper
 * stores goods whose quantity equals their number, so the expected counts follow from the
 * threshold alone. The last test listens to the reset signal instead, to see which rows a model
 * serves while it is being refilled.
 */
#include "inventoryfixture.h"
#include "modelcheck.h"
#include "testregistry.h"
#include "uitestsupport.h"

#include "db/recordtablemodel.h"
#include "inventory/inventorylist.h"

#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
// Goods 货0 … 货(n-1), the quantity of each its number (so 货0 … 货k are
// low at threshold k).
void addNumberedGoods(test::InventoryFixture &f, int n)
{
    Transaction tx(f.db(), Tx::Write);
    for (int i = 0; i < n; ++i)
        f.addGoods(u"货%1"_s.arg(i), QString::number(i));
    QVERIFY(tx.commit());
}
} // namespace

// Qt's model checker over the goods list (in slices, with and without a
// grid pulling it) and the low-stock list of the inventory page.
class InventoryModelCheckTest : public QObject {
    Q_OBJECT
private slots:
    void goodsList_data();
    void goodsList();
    void lowStockList();
    void lowStockShowsItsRowsUntilTheNewOnesReplaceThem();
};

void InventoryModelCheckTest::goodsList_data()
{
    QTest::addColumn<bool>("withGrid");
    QTest::newRow("alone") << false;
    QTest::newRow("in a grid at its end") << true;
}

void InventoryModelCheckTest::goodsList()
{
    QFETCH(bool, withGrid);
    test::InventoryFixture f;
    // 150 goods more than the first slice holds, so rows are left over for fetchMore() and the
    // reader can meet a model that is not yet complete.
    const int goods = RecordTableModel::firstSliceRows + 150;
    addNumberedGoods(f, goods);
    GoodsListModel model;
    const test::ReentrantReader reader(model);
    std::unique_ptr<QTableView> grid;
    if (withGrid)
        grid = test::gridAtTheEnd(&model);
    const auto fillAll = [&] { QVERIFY(model.fillGoods(f.db(), allGoodsStatement())); };
    test::runModelSteps(
        model,
        {{u"fill"_s, fillAll, goods},
         {u"fill and fetch at once"_s,
          [&] {
              // Fetches in the same step as the fill, so the next slice is asked for before
              // anything else touches the model.
              fillAll();
              model.fetchMore({});
          },
          goods},
         {u"a stock-in changes the quantity and the total"_s,
          [&] {
              model.setText(0, GoodsQuantity, u"7"_s);
              QCOMPARE(model.index(0, GoodsTotal).data().toString(), u"70"_s);
          },
          goods},
         {u"a deleted goods row goes"_s, [&] { model.removeRowAt(1); }, goods - 1},
         {u"a search finds nothing"_s,
          [&] { QVERIFY(model.fillGoods(f.db(), goodsSearchStatement(f.db().dialect(), u"名称"_s, u"无此货"_s))); },
          0},
         {u"fill again"_s, fillAll, goods}});
    QCOMPARE(reader.faults(), QStringList());
    // Without this the slice checks could pass on a list that never had rows pending.
    QVERIFY(reader.foundMore() > 0);
}

void InventoryModelCheckTest::lowStockList()
{
    test::InventoryFixture f;
    addNumberedGoods(f, 40);
    LowStockModel model;
    // The threshold is inclusive and quantities start at 0: 9 gives 货0 to 货9, 10 rows; 19 gives
    // 20; -1 lies below the smallest quantity and gives none.
    test::runModelSteps(model,
                        {{u"fill"_s, [&] { QVERIFY(model.fillLowStock(f.db(), 9)); }, 10},
                         {u"a higher threshold"_s, [&] { QVERIFY(model.fillLowStock(f.db(), 19)); }, 20},
                         {u"nothing low"_s, [&] { QVERIFY(model.fillLowStock(f.db(), -1)); }, 0},
                         {u"fill again"_s, [&] { QVERIFY(model.fillLowStock(f.db(), 9)); }, 10}});
}

void InventoryModelCheckTest::lowStockShowsItsRowsUntilTheNewOnesReplaceThem()
{
    test::InventoryFixture f;
    addNumberedGoods(f, 40);
    LowStockModel model;
    QVERIFY(model.fillLowStock(f.db(), 2));
    // A proxy or view reads the rows it knows once more when told of the reset.
    QStringList seenBeforeReset;
    // Connected after the first fill, so it records the second one only. While this signal runs
    // the model must still answer with the three old rows; column 1 is the name.
    connect(&model, &QAbstractItemModel::modelAboutToBeReset, this, [&] {
        for (int r = 0; r < model.rowCount(); ++r)
            seenBeforeReset << model.text(r, 1);
    });
    QVERIFY(model.fillLowStock(f.db(), 5));
    QCOMPARE(seenBeforeReset, (QStringList{u"货0"_s, u"货1"_s, u"货2"_s}));
    QCOMPARE(model.rowCount(), 6);
    QCOMPARE(model.text(5, 1), u"货5"_s);
}

SHOPDESK_TEST(InventoryModelCheckTest)
#include "inventorymodelcheck_test.moc"
