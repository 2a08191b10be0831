/*
 * Drives one SheetModel through table replacements, shape changes and edits, handing
 * test::runModelSteps a label, an action and a row count for each step. The steps share the model,
 * so their order matters: each count follows from the steps before it. A second test covers the
 * invalid index, which stands for the sheet as a whole.
 */
#include "modelcheck.h"
#include "testregistry.h"

#include "genprint/ui/sheetmodel.h"
#include "genprint/ui/sheetview.h"

#include <QTest>
#include <memory>

using namespace shopdesk;
using namespace Qt::StringLiterals;

// Qt's model checker over the general-printing sheet while it is loaded,
// grows, is typed into, loses rows and starts again, with and without its
// grid on it.
class SheetModelCheckTest : public QObject {
    Q_OBJECT
private slots:
    void checkerFindsNoFault_data();
    void checkerFindsNoFault();
    void theSheetItselfIsNoCell();
};

void SheetModelCheckTest::checkerFindsNoFault_data()
{
    QTest::addColumn<bool>("withGrid");
    QTest::newRow("alone") << false;
    QTest::newRow("in its grid") << true;
}

void SheetModelCheckTest::checkerFindsNoFault()
{
    QFETCH(bool, withGrid);
    SheetModel model;
    // Declared after the model, so it is destroyed first and its pointer to the model never
    // dangles.
    std::unique_ptr<SheetView> grid;
    if (withGrid) {
        grid = std::make_unique<SheetView>(&model);
        grid->show();
    }
    SheetTable loaded(10, 4);
    loaded.setText(0, 0, u"标题"_s);
    // QRect takes x, y, width and height: four columns wide and one row high, the full width of
    // the table.
    QVERIFY(loaded.merge(QRect(0, 0, 4, 1)));
    // The counts follow the steps: 10 + 5 = 15, then 15 - 6 = 9, and taking out all 9 still leaves
    // 1 row.
    test::runModelSteps(
        model,
        {{u"load a table"_s, [&] { model.setTable(loaded); }, 10},
         {u"insert rows"_s, [&] { model.changeShape([](SheetTable &t) { t.insertRows(3, 5); }); }, 15},
         {u"type into a cell"_s,
          [&] {
              // A failing check returns from this lambda only, not from the test.
              QVERIFY(model.setData(model.index(4, 2), u"数量"_s, Qt::EditRole));
              QCOMPARE(model.table().text(4, 2), u"数量"_s);
          },
          15},
         {u"format every cell"_s, [&] { model.changeCells([](SheetTable &t) { t.cell(1, 1).bold = true; }); }, 15},
         {u"remove rows"_s, [&] { model.changeShape([](SheetTable &t) { t.removeRows(0, 6); }); }, 9},
         {u"remove every row"_s, [&] { model.changeShape([](SheetTable &t) { t.removeRows(0, 9); }); }, 1},
         {u"start again"_s, [&] { model.setTable(SheetTable(SheetTable::defaultRows, SheetTable::defaultColumns)); },
          SheetTable::defaultRows}});
}

void SheetModelCheckTest::theSheetItselfIsNoCell()
{
    SheetModel model;
    QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
    QVERIFY(!model.setData(QModelIndex(), u"x"_s, Qt::EditRole));
    QVERIFY(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
}

SHOPDESK_TEST(SheetModelCheckTest)
#include "sheetmodelcheck_test.moc"
