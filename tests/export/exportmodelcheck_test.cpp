/*
 * Takes one model, shown in a visible report list or grid, through a fixed run of steps: text
 * export, workbook export, a read through a proxy, clearing, and a last fill. The three reading
 * steps start a sliced fill and read at once, while rows are still to come. The steps share the
 * model, the view and the output paths, so each one starts from the state the step before it left.
 */
#include "../db/categoryrows.h"
#include "modelcheck.h"
#include "testregistry.h"

#include "common/messages.h"
#include "common/ui/exportgrid.h"
#include "common/ui/exportlist.h"
#include "common/ui/reportlist.h"
#include "common/wholelist.h"

#include <QFile>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>
#include <QTreeView>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
// 150 rows past the first slice, so that one slice can't complete the list and startFill can still
// find the model filling.
constexpr int listed = RecordTableModel::firstSliceRows + 150;

// Lines of a text export: the header, then one a row.
int exportedLines(const QString &path)
{
    QFile f(path);
    // A file that can't be opened gives -1, which no real count equals. The last row ends in a
    // line break too, so n rows give n + 1.
    return f.open(QIODevice::ReadOnly) ? int(f.readAll().count("\r\n")) : -1;
}
} // namespace

// Qt's model checker over a list shown in a report list or grid while the
// exports, and code that needs every row, read it before it is whole.
class ExportModelCheckTest : public QObject {
    Q_OBJECT
private slots:
    void exportsOfAListStillFilling_data();
    void exportsOfAListStillFilling();
};

void ExportModelCheckTest::exportsOfAListStillFilling_data()
{
    QTest::addColumn<bool>("grid");
    QTest::newRow("in a report list") << false;
    QTest::newRow("in a grid") << true;
}

void ExportModelCheckTest::exportsOfAListStillFilling()
{
    QFETCH(bool, grid);
    test::TestDatabase t;
    test::addCategories(t.db(), listed);
    MessageRecorder rec;
    RecordTableModel model;
    test::useNameColumn(model);
    QWidget window;
    // The cast gives both branches of the conditional one pointer type.
    QAbstractItemView *view = grid ? static_cast<QAbstractItemView *>(makeGrid(u"高级表格_列表"_s, &model, {80}, &window))
                                   : makeReportList(u"超级列表框_列表"_s, &model, {80}, &window);
    view->resize(300, 200);
    window.show();
    // A failed QVERIFY in a lambda returns from that lambda alone, so the step that called
    // startFill still runs on.
    const auto startFill = [&] {
        QVERIFY(model.fillInSlices(t.db(), test::categoriesInOrder()));
        QVERIFY(model.filling());
    };
    const QString text = t.runDirectory() + u"/列表.XLS"_s;
    const QString workbook = t.runDirectory() + u"/列表.xlsx"_s;
    // From the third step on the proxy stays attached to the model, so it also follows the
    // clearing and the last fill.
    QSortFilterProxyModel sorted;
    test::runModelSteps(model, {{u"exported as text while filling"_s,
                                 [&] {
                                     startFill();
                                     QVERIFY(exportListToText(model, text, false));
                                     QCOMPARE(exportedLines(text), 1 + listed);
                                 },
                                 listed},
                                {u"exported as a workbook while filling"_s,
                                 [&] {
                                     startFill();
                                     // The export call takes no path, so the name has to be with
                                     // the recorder beforehand.
                                     rec.fileNames << workbook;
                                     QVERIFY(exportGridToExcel(model));
                                     QVERIFY(QFile::exists(workbook));
                                 },
                                 listed},
                                {u"read whole behind a proxy"_s,
                                 [&] {
                                     startFill();
                                     sorted.setSourceModel(&model);
                                     readWholeList(sorted);
                                     QCOMPARE(sorted.rowCount(), listed);
                                 },
                                 listed},
                                {u"cleared and exported"_s,
                                 [&] {
                                     model.clear();
                                     // An empty list still exports successfully and leaves the
                                     // header line alone.
                                     QVERIFY(exportListToText(model, text, false));
                                     QCOMPARE(exportedLines(text), 1);
                                 },
                                 0},
                                {u"filled again"_s, startFill, listed}});
    QCOMPARE(test::listedNames(model), test::categoryNames(listed));
}

SHOPDESK_TEST(ExportModelCheckTest)
#include "exportmodelcheck_test.moc"
