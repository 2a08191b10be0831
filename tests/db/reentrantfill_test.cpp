#include "categoryrows.h"
#include "modelcheck.h"
#include "testregistry.h"

#include "db/recordtablemodel.h"

#include <QSignalSpy>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

// A proxy or view may call fetchMore(), canFetchMore() and rowCount() from
// its slots of the list's own signals while the list fills in slices: the
// list neither crashes nor doubles, drops or misplaces a row.
class ReentrantFillTest : public QObject {
    Q_OBJECT
private slots:
    void readerInTheListsOwnSlots_data();
    void readerInTheListsOwnSlots();
    void resetOfASliceFillTellsOfTheRest();
    void eventLoopInASlotKeepsTheFillGoing();
    void slotThatFillsAgainGetsItsList_data();
    void slotThatFillsAgainGetsItsList();
};

void ReentrantFillTest::readerInTheListsOwnSlots_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("changeWhileFilling");
    QTest::newRow("none") << 0 << false;
    QTest::newRow("the first slice") << int(RecordTableModel::firstSliceRows) << false;
    QTest::newRow("one past the first slice") << int(RecordTableModel::firstSliceRows) + 1 << false;
    QTest::newRow("a few slices") << 350 << false;
    QTest::newRow("a few slices, a cell changed while filling") << 350 << true;
}

void ReentrantFillTest::readerInTheListsOwnSlots()
{
    QFETCH(int, rows);
    QFETCH(bool, changeWhileFilling);
    test::TestDatabase t;
    test::addCategories(t.db(), rows);
    RecordTableModel model;
    test::useNameColumn(model);
    QSignalSpy ended(&model, &RecordTableModel::fillEnded);
    const test::ReentrantReader reader(model);
    QVERIFY(model.fillInSlices(t.db(), test::categoriesInOrder()));
    QStringList expected = test::categoryNames(rows);
    if (changeWhileFilling) {
        QVERIFY(model.filling());
        model.setText(1, 0, u"改"_s);
        expected[1] = u"改"_s;
    }
    QTRY_COMPARE(ended.count(), 1);
    QCOMPARE(ended.first().first().toBool(), true);
    QCOMPARE(test::listedNames(model), expected);
    QCOMPARE(reader.faults(), QStringList());
    QVERIFY(reader.answered() > 0);
    // Past the first slice the slots did find more and asked for it.
    QCOMPARE(reader.foundMore() > 0, rows > RecordTableModel::firstSliceRows);
    QVERIFY(!model.canFetchMore({}));
}

void ReentrantFillTest::resetOfASliceFillTellsOfTheRest()
{
    test::TestDatabase t;
    test::addCategories(t.db(), 250);
    RecordTableModel model;
    test::useNameColumn(model);
    int rowsOnReset = -1;
    bool moreOnReset = false;
    connect(&model, &QAbstractItemModel::modelReset, this, [&] {
        rowsOnReset = model.rowCount();
        moreOnReset = model.canFetchMore({});
    });
    QVERIFY(model.fillInSlices(t.db(), test::categoriesInOrder()));
    QCOMPARE(rowsOnReset, int(RecordTableModel::firstSliceRows));
    // A proxy or view that asks on the reset learns that rows are to come.
    QVERIFY(moreOnReset);
    QTRY_VERIFY(!model.filling());
    QCOMPARE(test::listedNames(model), test::categoryNames(250));
}

void ReentrantFillTest::eventLoopInASlotKeepsTheFillGoing()
{
    test::TestDatabase t;
    test::addCategories(t.db(), 250);
    RecordTableModel model;
    test::useNameColumn(model);
    QVERIFY(model.fillInSlices(t.db(), test::categoriesInOrder()));
    // As a message shown from a slot does: the next slice is due meanwhile.
    connect(&model, &QAbstractItemModel::dataChanged, this, [] { QCoreApplication::processEvents(); });
    model.setText(0, 0, u"改"_s);
    QTRY_VERIFY(!model.filling());
    QCOMPARE(model.rowCount(), 250);
    QCOMPARE(model.text(0, 0), u"改"_s);
}

void ReentrantFillTest::slotThatFillsAgainGetsItsList_data()
{
    QTest::addColumn<bool>("clearInstead");
    QTest::newRow("a new search") << false;
    QTest::newRow("the list cleared") << true;
}

void ReentrantFillTest::slotThatFillsAgainGetsItsList()
{
    QFETCH(bool, clearInstead);
    test::TestDatabase t;
    test::addCategories(t.db(), 250);
    RecordTableModel model;
    test::useNameColumn(model);
    QVERIFY(model.fillInSlices(t.db(), test::categoriesInOrder()));
    // The clerk's next search comes as the list shows its next rows.
    const Statement search{u"select 名称 from 开支分类 where 名称 like ? order by ID"_s, {u"类24%"_s}};
    bool searched = false;
    connect(&model, &QAbstractItemModel::rowsInserted, this, [&] {
        if (std::exchange(searched, true))
            return;
        if (clearInstead)
            model.clear();
        else
            QVERIFY(model.fillInSlices(t.db(), search));
    });
    QTRY_VERIFY(searched);
    QTRY_VERIFY(!model.filling());
    QCOMPARE(test::listedNames(model),
             clearInstead ? QStringList() : (QStringList{u"类24"_s, u"类240"_s, u"类241"_s, u"类242"_s, u"类243"_s,
                                                         u"类244"_s, u"类245"_s, u"类246"_s, u"类247"_s, u"类248"_s,
                                                         u"类249"_s}));
}

SHOPDESK_TEST(ReentrantFillTest)
#include "reentrantfill_test.moc"
