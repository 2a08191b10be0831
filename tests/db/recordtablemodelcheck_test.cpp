/*
 * Runs one list of changes over the list model three times, filled whole, filled in slices, and
 * filled in slices behind a sorting proxy, with Qt's model tester watching the signals. Each step
 * comes with the row count expected after it, and the steps build on one another, so their order
 * matters. The changes go to the list model itself even when the proxy is the model being checked,
 * so the proxy has to follow from the signals alone.
 */
#include "categoryrows.h"
#include "modelcheck.h"
#include "testregistry.h"

#include "db/recordset.h"
#include "db/recordtablemodel.h"

#include <QAbstractItemModelTester>
#include <QSortFilterProxyModel>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
enum class Fill { Whole, Slices, SlicesBehindProxy };

// More than the first slice, so that a slice fill has rows to come.
constexpr int listed = RecordTableModel::firstSliceRows + 150;
} // namespace

// Qt's model checker over the list model, filled whole and in slices, while
// it grows, changes, loses rows, empties and fills again.
class RecordTableModelCheckTest : public QObject {
    Q_OBJECT
private slots:
    void checkerFindsNoFault_data();
    void checkerFindsNoFault();
};

void RecordTableModelCheckTest::checkerFindsNoFault_data()
{
    QTest::addColumn<Fill>("fill");
    QTest::newRow("whole") << Fill::Whole;
    QTest::newRow("in slices") << Fill::Slices;
    QTest::newRow("in slices, behind a sorting proxy") << Fill::SlicesBehindProxy;
}

void RecordTableModelCheckTest::checkerFindsNoFault()
{
    QFETCH(Fill, fill);
    test::TestDatabase t;
    test::addCategories(t.db(), listed);
    RecordTableModel model;
    test::useNameColumn(model);
    QSortFilterProxyModel proxy;
    std::unique_ptr<QAbstractItemModelTester> sourceTester;
    QAbstractItemModel *checked = &model;
    if (fill == Fill::SlicesBehindProxy) {
        // Behind the proxy the list model needs a tester of its own, as the checked model is then
        // the proxy. It is made before the proxy is attached, so it hears each signal first.
        sourceTester = std::make_unique<QAbstractItemModelTester>(
            &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setSourceModel(&model);
        proxy.sort(0);
        checked = &proxy;
    }
    RecordSet records(t.db());
    const auto fillList = [&] {
        if (fill == Fill::Whole) {
            QVERIFY(records.openQuery(test::categoriesInOrder()));
            QVERIFY(model.fill(records));
        } else {
            QVERIFY(model.fillInSlices(t.db(), test::categoriesInOrder()));
            // The list is 150 rows longer than the first slice, so the fill must still be under
            // way when the call returns.
            QCOMPARE(model.filling(), true);
        }
    };
    test::runModelSteps(
        *checked,
        {{u"fill"_s, fillList, listed},
         {u"fill again and fetch the next slice at once"_s,
          [&] {
              fillList();
              // Asked of the checked model, so behind the proxy the request has to pass through to
              // the list model. A whole fill meets the next check anyway, having its rows already.
              checked->fetchMore({});
              QCOMPARE(model.rowCount() > int(RecordTableModel::firstSliceRows), true);
          },
          listed},
         {u"grow by a row"_s, [&] { model.appendRow({u"加"_s}); }, listed + 1},
         {u"change a cell"_s,
          [&] {
              model.setText(0, 0, u"改"_s);
              QCOMPARE(model.text(0, 0), u"改"_s);
          },
          listed + 1},
         {u"lose the first and the last row"_s,
          [&] {
              model.removeRowAt(0);
              // The last row is looked up after the first has gone, so the index is one lower than
              // before. Two rows fewer than listed + 1 gives listed - 1.
              model.removeRowAt(model.rowCount() - 1);
          },
          listed - 1},
         {u"clear"_s, [&] { model.clear(); }, 0},
         {u"fill again"_s, fillList, listed}});
    // The last fill must have replaced the changed and added cells. The names are read from the
    // list model, so they come in ID order and not in the proxy's sort order.
    QCOMPARE(test::listedNames(model), test::categoryNames(listed));
}

SHOPDESK_TEST(RecordTableModelCheckTest)
#include "recordtablemodelcheck_test.moc"
