/*
 * Puts four kinds of sale list through scripted changes while Qt's model checks watch. A test
 * builds its model, then hands runModelSteps a list of steps, each with a label, an action and the
 * row count the list should have afterwards. The steps share one model and run on from each other,
 * so a row number or count in a later step depends on the earlier ones. Where a list loads in
 * slices, the test stores more rows than RecordTableModel::firstSliceRows, so the first slice
 * can't hold them all.
 */
#include "modelcheck.h"
#include "salesfixture.h"
#include "salesorder_fixture.h"
#include "testregistry.h"
#include "uitestsupport.h"

#include "common/messages.h"
#include "sales/pickerlist.h"
#include "sales/pickerrules.h"
#include "sales/saleslist.h"
#include "sales/salesorderlines.h"
#include "sales/ui/salespage.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
using test::child;
using test::saleLine;

// Builds goods by hand, without a database, for the picker target test. Stock is 100 for each, far
// above the 2 and 1 picked there. The price is text and goes through test::money.
PickedGoods picked(const QString &number, const QString &name, const QString &price)
{
    PickedGoods g;
    g.number = number;
    g.name = name;
    g.model = u"M-"_s + name;
    g.unit = u"台"_s;
    g.stock = test::quantity(u"100"_s);
    g.price = test::money(price);
    return g;
}
} // namespace

// Qt's model checker over the lists of a sale: the lines being entered, the
// item picker's goods (in slices, with and without a grid pulling them),
// the lists it puts goods into, and the sales page's orders and lines.
class SalesModelCheckTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs a slot ending in _data first and then calls the slot of the same name once for
    // each row it added.
    void entryLines_data();
    void entryLines();
    void pickerGoods_data();
    void pickerGoods();
    void pickerTarget_data();
    void pickerTarget();
    void salesPageLists();
};

void SalesModelCheckTest::entryLines_data()
{
    // The column name and type must match the QFETCH in entryLines.
    QTest::addColumn<bool>("withGrid");
    QTest::newRow("alone") << false;
    QTest::newRow("in a grid") << true;
}

void SalesModelCheckTest::entryLines()
{
    QFETCH(bool, withGrid);
    SalesOrderLinesModel model;
    // Declared after the model, so the grid is destroyed before the model it shows. It stays null
    // in the "alone" run.
    std::unique_ptr<QTableView> grid;
    if (withGrid)
        grid = test::gridAtTheEnd(&model);
    // Kept outside the steps because the first and the last step both load it; the last one shows
    // that the list can be filled again after being emptied.
    const QList<SalesLine> stored{saleLine(u"LK1"_s, u"电视机"_s, u"2"_s, u"100"_s),
                                  saleLine(u"LK2"_s, u"冰箱"_s, u"1"_s, u"80"_s),
                                  saleLine(u"*"_s, u"安装"_s, u"1"_s, u"12.5"_s)};
    // Row positions matter here. LK3 goes in on top, which moves LK1 from row 0 to row 1, and 1 is
    // what addOrMerge must return for the LK1 line. The count stays 4 because that line is merged
    // and not added.
    test::runModelSteps(
        model,
        {{u"an order's stored lines"_s, [&] { model.setLines(stored); }, 3},
         {u"a new line on top"_s, [&] { model.insertAtTop(saleLine(u"LK3"_s, u"音响"_s, u"1"_s, u"50"_s)); }, 4},
         {u"the same goods again"_s,
          [&] { QCOMPARE(model.addOrMerge(saleLine(u"LK1"_s, u"电视机"_s, u"1"_s, u"100"_s)), 1); },
          4},
         {u"a line picked cell by cell"_s,
          [&] {
              // The empty line takes row 0 and pushes LK1 down to row 2, the row the next step
              // edits.
              model.insertEmptyLine(0);
              model.setCell(0, EntryName, u"鼠标"_s);
              model.setCell(0, EntryQuantity, u"1"_s);
          },
          5},
         {u"quantity typed in place"_s,
          [&] {
              // 3 pieces at 100 must give a total of 300 at once, without a separate call to work
              // it out. The text "abc" must make setData return false.
              QVERIFY(model.setData(model.index(2, EntryQuantity), u"3"_s));
              QCOMPARE(model.line(2).total.text(), u"300"_s);
              QVERIFY(!model.setData(model.index(2, EntryQuantity), u"abc"_s));
          },
          5},
         {u"a line removed"_s, [&] { model.removeLine(0); }, 4},
         {u"edit mode shows the line IDs"_s,
          [&] {
              // The ID column changes the column count while the four lines stay, so the checker
              // sees a change of columns on a filled list.
              model.setShowsLineIds(true);
              QCOMPARE(model.columnCount(), 8);
          },
          4},
         {u"no lines"_s, [&] { model.setLines({}); }, 0},
         {u"the stored lines again"_s, [&] { model.setLines(stored); }, 3}});
}

void SalesModelCheckTest::pickerGoods_data()
{
    QTest::addColumn<bool>("withGrid");
    QTest::newRow("alone") << false;
    QTest::newRow("in a grid at its end") << true;
}

void SalesModelCheckTest::pickerGoods()
{
    QFETCH(bool, withGrid);
    test::SalesFixture f;
    // 150 rows more than the first slice, so the full count is reached only if the model fetches
    // further.
    const int goods = RecordTableModel::firstSliceRows + 150;
    {
        // One write transaction covers all the inserts, and the block ends it before the model
        // reads. The commit is checked, since a failed one would leave the later row counts
        // without meaning.
        Transaction tx(f.db(), Tx::Write);
        for (int i = 0; i < goods; ++i)
            f.addGoods(test::GoodsValues::named(u"货%1"_s.arg(i)));
        QVERIFY(tx.commit());
    }
    PickerListModel model;
    // The reader and the grid both refer to the model, so they come after it and are destroyed
    // before it.
    const test::ReentrantReader reader(model);
    std::unique_ptr<QTableView> grid;
    if (withGrid)
        grid = test::gridAtTheEnd(&model);
    test::runModelSteps(
        model,
        {{u"every goods for 老客"_s, [&] { QVERIFY(model.fillGoods(f.db(), pickerAllStatement(), u"老客"_s)); }, goods},
         {u"every goods for 同行, fetched at once"_s,
          [&] {
              // Fetches the next slice in the same step, straight after the fill. The third
              // argument of fillGoods affects the price column: for 同行 the first row must show 90.
              QVERIFY(model.fillGoods(f.db(), pickerAllStatement(), u"同行"_s));
              model.fetchMore({});
              QCOMPARE(model.cell(0, PickerPrice), u"90"_s);
          },
          goods},
         {u"a category without goods"_s,
          [&] { QVERIFY(model.fillGoods(f.db(), pickerCategoryStatement(u"无此类"_s), u"老客"_s)); },
          0},
         {u"every goods again"_s, [&] { QVERIFY(model.fillGoods(f.db(), pickerAllStatement(), u"老客"_s)); },
          goods}});
    QCOMPARE(reader.faults(), QStringList());
    // An empty fault list proves little if the reader never met a list with more rows to come, so
    // it must have found some at least once.
    QVERIFY(reader.foundMore() > 0);
}

void SalesModelCheckTest::pickerTarget_data()
{
    QTest::addColumn<bool>("salesLines");
    QTest::newRow("sales order lines") << true;
    QTest::newRow("material costs") << false;
}

void SalesModelCheckTest::pickerTarget()
{
    QFETCH(bool, salesLines);
    // The same steps run on both column layouts, so the expected counts and the total must hold
    // for either.
    test::StandInTarget list(salesLines ? PickerTargetLayout::salesLines() : PickerTargetLayout::materialCosts());
    // A failing QCOMPARE returns only from this lambda, not from the step or the test around it.
    const auto place = [&](const PickedGoods &g, const QString &quantity, PickOutcome expected) {
        QCOMPARE(int(placePickedGoods(list.target, g, quantity).outcome), int(expected));
    };
    const PickedGoods tv = picked(u"LK1"_s, u"电视机"_s, u"100"_s);
    const PickedGoods fridge = picked(u"LK2"_s, u"冰箱"_s, u"80"_s);
    test::runModelSteps(list.lines,
                        {{u"goods picked"_s, [&] { place(tv, u"2"_s, PickOutcome::Placed); }, 1},
                         {u"other goods picked"_s, [&] { place(fridge, u"1"_s, PickOutcome::Placed); }, 2},
                         {u"the same goods merged"_s,
                          [&] {
                              // Two TVs at 100 and one fridge at 80 make 280; one more TV makes
                              // 380. The row count stays 2 because the TV joins its existing line.
                              place(tv, u"1"_s, PickOutcome::Placed);
                              QCOMPARE(list.total, u"380"_s);
                          },
                          2},
                         {u"a refused quantity"_s, [&] { place(tv, u"0"_s, PickOutcome::QuantityTooSmall); }, 2},
                         {u"a line deleted"_s, [&] { list.lines.removeRow(0); }, 1},
                         {u"every line deleted"_s, [&] { list.lines.removeRows(0, list.lines.rowCount()); }, 0},
                         {u"picked again"_s, [&] { place(tv, u"1"_s, PickOutcome::Placed); }, 1}});
}

void SalesModelCheckTest::salesPageLists()
{
    test::SalesOrderFixture f;
    // KH1 and YG1 are the numbers that addOrder writes into its orders, so these rows let the page
    // find the customer and the employee.
    f.addGoods(u"LK1"_s, u"电视机"_s, u"X1"_s, u"500"_s);
    f.addCustomer(u"KH1"_s, u"张三"_s);
    f.addEmployee(u"YG1"_s, u"李四"_s);
    const int orders = RecordTableModel::firstSliceRows + 50;
    {
        Transaction tx(f.db(), Tx::Write);
        for (int i = 0; i < orders; ++i)
            f.addOrder(u"XS201251-%1"_s.arg(i + 1), SalesState::awaitingReview,
                       {saleLine(u"LK1"_s, u"电视机"_s, u"1"_s, u"100"_s), saleLine(u"*"_s, u"安装"_s, u"1"_s, u"10"_s)});
        QVERIFY(tx.commit());
    }
    MessageRecorder rec;
    SalesPage page(f.session);
    // A reference to the page's own model and not a copy, so the steps see what the page's actions
    // do to it.
    RecordTableModel &list = *page.orderModel();
    // runModelSteps is given only the order list, so the line list gets its own tester, which
    // reports through Qt Test. Being declared after the page, it is destroyed first.
    const QAbstractItemModelTester linesTester(page.lineModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    const auto selectFirst = [&] {
        // Reads the ID from row 0 at the time of the call, so it still works after a deletion. The
        // two lines expected are the two stored with each order.
        QVERIFY(page.selectOrder(list.text(0, SalesOrderId).toLongLong()));
        QCOMPARE(page.lineModel()->rowCount(), 2);
    };
    const auto trigger = [&](const QString &caption) { child<QAction>(&page, u"动作_"_s + caption)->trigger(); };
    const auto searchNumber = [&](const QString &text) {
        // The column and the text must be set before the click, because the click starts the
        // search.
        child<QComboBox>(&page, u"组合框_销售查找"_s)->setCurrentText(u"销售单据"_s);
        child<QLineEdit>(&page, u"编辑框_销售列查找条件"_s)->setText(text);
        child<QPushButton>(&page, u"按钮_员工开始1"_s)->click();
    };
    test::runModelSteps(list, {{u"the page opens"_s, [&] { page.openPage(); }, orders},
                               {u"an order reviewed"_s,
                                [&] {
                                    selectFirst();
                                    // The answer is queued before the action is triggered, since
                                    // the question comes up while trigger runs.
                                    rec.answers << true;
                                    trigger(u"审核"_s);
                                    QCOMPARE(page.selectedOrder().state, SalesState::awaitingDispatch);
                                },
                                orders},
                               {u"an order deleted"_s,
                                [&] {
                                    selectFirst();
                                    rec.answers << true;
                                    trigger(u"删除"_s);
                                },
                                orders - 1},
                               {u"a search that finds nothing"_s, [&] { searchNumber(u"无此单"_s); }, 0},
                               {u"the page opens again"_s, [&] { page.openPage(); }, orders - 1}});
}

// The moc include below is needed because the Q_OBJECT class is declared in a .cpp file; without
// it the class's meta-object code is not built in.
SHOPDESK_TEST(SalesModelCheckTest)
#include "salesmodelcheck_test.moc"
