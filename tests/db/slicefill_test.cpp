/*
 * Checks a table model that shows a first screen of rows at once and reads the rest while the
 * event loop runs. fillInSlices() starts the reading, filling() says whether rows are still to
 * come, and fillEnded reports the end with a success flag. Most cases start such a fill and then
 * disturb it with another fill, a write, a failing row, a closed connection or code that needs the
 * whole list. They then check whether the rest was read, dropped or emptied out, by comparing the
 * model with the category names the test database was given.
 */
#include "categoryrows.h"
#include "testregistry.h"

#include "common/wholelist.h"
#include "db/recordset.h"
#include "db/recordtablemodel.h"
#include "db/sqlshapes.h"

#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
// A name list over `rows` categories.
struct NameList {
    // Declared before the model and so destroyed after it: a model that is still filling goes
    // while its connection still exists.
    test::TestDatabase t;
    RecordTableModel model;
    explicit NameList(int rows)
    {
        test::addCategories(t.db(), rows);
        test::useNameColumn(model);
    }
    // Starts a fill of every category, the rest still to come.
    void startLongFill()
    {
        // A failed QVERIFY leaves this helper only. The calling test goes on, but is still
        // reported as failed.
        QVERIFY(model.fillInSlices(t.db(), test::categoriesInOrder()));
        // Holds only with more rows than firstSliceRows, which is why callers build the list with
        // 1000 or 3000.
        QVERIFY(model.filling());
    }
};

} // namespace

class SliceFillTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the _data() slot first, then the slot of the same name once for each row it
    // added.
    void firstScreenThenTheRest_data();
    void firstScreenThenTheRest();
    void keptRowsOnly_data();
    void keptRowsOnly();
    void twoListsReadOnSideBySide();
    void newFillDropsTheRestOfTheLast();
    void writeOnTheConnectionReadsTheRestFirst();
    void failureAfterTheFirstScreenEmptiesTheList();
    void closingTheConnectionEndsTheFill();
    void codeThatNeedsEveryRowReadsTheRest();
};

void SliceFillTest::firstScreenThenTheRest_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    // The boundary: a full first screen with nothing behind it must count as finished at once,
    // without waiting for an empty slice.
    QTest::newRow("exactly the first screen") << RecordTableModel::firstSliceRows;
    QTest::newRow("one more than the first screen") << RecordTableModel::firstSliceRows + 1;
    QTest::newRow("many slices") << 3000;
}

void SliceFillTest::firstScreenThenTheRest()
{
    QFETCH(int, rows);
    test::TestDatabase t;
    test::addCategories(t.db(), rows);
    RecordTableModel model;
    test::useNameColumn(model);
    // Connected before the fill starts, because a list that fits the first screen emits fillEnded
    // before fillInSlices() returns.
    QSignalSpy ended(&model, &RecordTableModel::fillEnded);
    QVERIFY(model.fillInSlices(t.db(), test::categoriesInOrder()));
    // With firstSliceRows + 1 rows, one row is left over, so the model is still filling and has
    // sent no signal yet. With firstSliceRows rows the signal has already come.
    const bool more = rows > RecordTableModel::firstSliceRows;
    QCOMPARE(model.rowCount(), qMin(rows, int(RecordTableModel::firstSliceRows)));
    QCOMPARE(model.filling(), more);
    QCOMPARE(ended.count(), more ? 0 : 1);
    // Runs the event loop until the signal arrives, which lets the remaining slices be read.
    QTRY_COMPARE(ended.count(), 1);
    QCOMPARE(ended.first().first().toBool(), true);
    QVERIFY(!model.filling());
    QVERIFY(!model.readFailed());
    QCOMPARE(test::listedNames(model), test::categoryNames(rows));
}

void SliceFillTest::keptRowsOnly_data()
{
    QTest::addColumn<int>("rows");
    // Of 200 names 20 end in 7, and of 3000 names 300 do. Of two names none does, so that list
    // must end empty but successful.
    QTest::newRow("within the first screen") << 200;
    QTest::newRow("many slices") << 3000;
    QTest::newRow("none kept") << 2;
}

// A rule the database cannot apply picks the rows as they are read, the
// first screen being the first rows kept.
void SliceFillTest::keptRowsOnly()
{
    QFETCH(int, rows);
    NameList list(rows);
    RecordTableModel &model = list.model;
    QStringList kept;
    for (const QString &name : test::categoryNames(rows)) {
        if (name.endsWith(u'7'))
            kept << name;
    }
    QSignalSpy ended(&model, &RecordTableModel::fillEnded);
    // The filter is given the record set standing on the row to judge. Column 1 of this query
    // holds the name.
    QVERIFY(model.fillInSlices(list.t.db(), test::categoriesInOrder(),
                               [](const RecordSet &rs) { return rs.readText(1).endsWith(u'7'); }));
    QCOMPARE(test::listedNames(model), kept.mid(0, RecordTableModel::firstSliceRows));
    QTRY_COMPARE(ended.count(), 1);
    QVERIFY(ended.first().first().toBool());
    QCOMPARE(test::listedNames(model), kept);
}

// Two lists of a page fill on one connection: neither makes the other read
// its rest at once.
void SliceFillTest::twoListsReadOnSideBySide()
{
    NameList list(3000);
    test::TestDatabase &t = list.t;
    RecordTableModel other;
    test::useNameColumn(other);
    list.startLongFill();
    QVERIFY(other.fillInSlices(t.db(), test::categoriesInOrder()));
    // Where the engine cannot run a statement beside an open cursor, both lists are already whole
    // when the second call returns. Elsewhere both are still filling.
    const bool sideBySide = t.db().dialect().runsBesideOpenCursor();
    QCOMPARE(list.model.filling(), sideBySide);
    QCOMPARE(other.filling(), sideBySide);
    QTRY_VERIFY(!list.model.filling() && !other.filling());
    QCOMPARE(test::listedNames(list.model), test::categoryNames(3000));
    QCOMPARE(test::listedNames(other), test::categoryNames(3000));
    // A write still has both read whole first.
    list.startLongFill();
    QVERIFY(other.fillInSlices(t.db(), test::categoriesInOrder()));
    QVERIFY(test::write(t.db(), Sql::insert(u"开支分类"_s, {{u"名称"_s, u"新类"_s}})));
    QVERIFY(!list.model.filling());
    QVERIFY(!other.filling());
    // Still 3000 names without the new one: the rest was read before the insert ran.
    QCOMPARE(test::listedNames(list.model), test::categoryNames(3000));
    QCOMPARE(test::listedNames(other), test::categoryNames(3000));
}

void SliceFillTest::newFillDropsTheRestOfTheLast()
{
    NameList list(1000);
    test::TestDatabase &t = list.t;
    RecordTableModel &model = list.model;
    QSignalSpy ended(&model, &RecordTableModel::fillEnded);
    list.startLongFill();
    // The clerk searches before the list is whole: only the search's rows.
    QVERIFY(model.fillInSlices(t.db(), {u"select 名称 from 开支分类 where 名称 like ? order by ID"_s, {u"类99%"_s}}));
    // The search finds 11 rows, 类99 and 类990 to 类999, which fit the first screen, so it is
    // complete on return.
    QVERIFY(!model.filling());
    QCOMPARE(test::listedNames(model), (QStringList{u"类99"_s, u"类990"_s, u"类991"_s, u"类992"_s, u"类993"_s,
                                                    u"类994"_s, u"类995"_s, u"类996"_s, u"类997"_s, u"类998"_s,
                                                    u"类999"_s}));
    // Gives a slice left over from the first fill time to arrive, which would push the count above
    // 11.
    QTest::qWait(50);
    QCOMPARE(model.rowCount(), 11);
    // The one signal belongs to the search. A fill that is replaced ends without sending
    // fillEnded.
    QCOMPARE(ended.count(), 1);
    // clear() drops them too.
    QVERIFY(model.fillInSlices(t.db(), test::categoriesInOrder()));
    model.clear();
    QTest::qWait(50);
    QCOMPARE(model.rowCount(), 0);
}

void SliceFillTest::writeOnTheConnectionReadsTheRestFirst()
{
    NameList list(1000);
    test::TestDatabase &t = list.t;
    RecordTableModel &model = list.model;
    list.startLongFill();
    {
        // Starting the write transaction is enough to finish the fill; no statement has run yet.
        Transaction tx(t.db(), Tx::Write);
        QVERIFY(tx.started());
        // The list was read whole before the write could touch its rows.
        QVERIFY(!model.filling());
        QCOMPARE(test::listedNames(model), test::categoryNames(1000));
        QVERIFY(test::write(t.db(), Sql::insert(u"开支分类"_s, {{u"名称"_s, u"新类"_s}})));
        QVERIFY(tx.commit());
    }
    QCOMPARE(t.count(u"开支分类"_s), 1001);
    QTest::qWait(50);
    // The table now has 1001 rows, but the list keeps the 1000 it read and does not follow later
    // inserts.
    QCOMPARE(model.rowCount(), 1000);
}

void SliceFillTest::failureAfterTheFirstScreenEmptiesTheList()
{
    test::TestDatabase t;
    test::addCategories(t.db(), 500);
    RecordTableModel model;
    test::useNameColumn(model);
    QSignalSpy ended(&model, &RecordTableModel::fillEnded);
    // Fails at its 300th row, as a damaged page past the first screen does
    // (a server fails the statement at once: then the fill does).
    const QString fault =
        t.db().dialect().engine() == Engine::Sqlite ? u"abs(ID - ID - 9223372036854775807 - 1)"_s : u"1/(ID-ID)"_s;
    // IDs above the smallest plus 298 begin at the 300th row when they run without gaps. The
    // SQLite fault is the abs() of the smallest 64-bit integer, which overflows, since SQLite
    // gives null for a division by zero.
    const Statement failing{
        u"select 名称, case when ID > (select min(ID) from 开支分类) + 298 then %1 else 0 end as x "
        "from 开支分类 order by ID"_s.arg(fault),
        {}};
    // The result is not checked, because the call may succeed or fail depending on when the engine
    // meets the bad row. The signal comes either way.
    model.fillInSlices(t.db(), failing);
    QTRY_COMPARE(ended.count(), 1);
    QCOMPARE(ended.first().first().toBool(), false);
    QVERIFY(model.readFailed());
    // Rows already shown are taken away again, so a partial list cannot pass for a whole one.
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.filling());
}

void SliceFillTest::closingTheConnectionEndsTheFill()
{
    NameList list(1000);
    test::TestDatabase &t = list.t;
    RecordTableModel &model = list.model;
    list.startLongFill();
    // Closing reads the remaining rows first, so the list ends with all 1000 instead of stopping
    // at the first screen.
    t.db().close();
    QVERIFY(!model.filling());
    QCOMPARE(model.rowCount(), 1000);
}

void SliceFillTest::codeThatNeedsEveryRowReadsTheRest()
{
    NameList list(1000);
    test::TestDatabase &t = list.t;
    RecordTableModel &model = list.model;
    QVERIFY(model.fillInSlices(t.db(), test::categoriesInOrder()));
    // Reads the rest within the call, without the event loop.
    model.finishFill();
    QVERIFY(!model.filling());
    QCOMPARE(test::listedNames(model), test::categoryNames(1000));
    // Exports see an item model only, behind a proxy, say.
    QVERIFY(model.fillInSlices(t.db(), test::categoriesInOrder()));
    QSortFilterProxyModel sorted;
    sorted.setSourceModel(&model);
    // Takes the proxy and still finishes the fill of the model behind it.
    readWholeList(sorted);
    QVERIFY(!model.filling());
    QCOMPARE(sorted.rowCount(), 1000);
    // A row added to the list goes after the rest.
    QVERIFY(model.fillInSlices(t.db(), test::categoriesInOrder()));
    // Row numbers start at 0, so after 1000 categories the added row is number 1000. Placed during
    // the fill without reading the rest, it would stand in the middle.
    model.appendRow({u"加"_s});
    QCOMPARE(model.rowCount(), 1001);
    QCOMPARE(model.text(1000, 0), u"加"_s);
}

SHOPDESK_TEST(SliceFillTest)
#include "slicefill_test.moc"
