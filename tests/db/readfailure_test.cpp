/*
 * Checks that a read which breaks off is told apart from one that simply ran out of rows, in the
 * cursor and in the list model alike, and that row order and date text do not depend on the engine
 * under test. Each case makes its own test database, writes to it and reads back through a
 * RecordSet. Where the model is tested, that same RecordSet is handed to fill(), so a failure has
 * to travel from the statement through the cursor into the model. A good read on the same objects
 * must then wipe the failure out.
 */
#include "categoryrows.h"
#include "testregistry.h"

#include "db/recordset.h"
#include "db/recordtablemodel.h"
#include "db/sqlshapes.h"

#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
// A read that fails at its fourth row, as a damaged page halfway through a
// table does: SQLite streams the first three rows before the error.
Statement failingAtFourthRow(const Dialect &dialect)
{
    // SQLite gives null for a division by zero, so it needs another error: ID - ID -
    // 9223372036854775807 - 1 is the smallest 64-bit integer, and abs() overflows because its
    // positive counterpart does not exist. Using ID ties the expression to the row, so it is no
    // constant that could be worked out before the first row.
    const QString fault = dialect.engine() == Engine::Sqlite ? u"abs(ID - ID - 9223372036854775807 - 1)"_s : u"1/(ID-ID)"_s;
    return {u"select ID, 名称, case when ID > 3 then %1 else 0 end as x from 开支分类 order by ID"_s.arg(fault), {}};
}
} // namespace

class ReadFailureTest : public QObject {
    Q_OBJECT
private slots:
    void failedReadIsNotTheLastRow();
    void modelOfAFailedReadIsEmptyAndSaysSo();
    void missingTableFailsTheRead();
    void tableOrderIsIdOrderOnEveryEngine();
    void dateTimeReadsTheSameTextOnEveryEngine();
};

void ReadFailureTest::failedReadIsNotTheLastRow()
{
    test::TestDatabase t;
    test::addCategories(t.db(), 6);
    RecordSet rs(t.db());
    rs.openQuery(failingAtFourthRow(t.db().dialect()));
    int rows = 0;
    for (; !rs.atEnd(); rs.moveNext())
        ++rows;
    // The count is only bounded, not fixed at 3, since an engine may report the error before it
    // hands out any row.
    QVERIFY(rows < 6);
    QVERIFY(rs.failed());
    QVERIFY(!rs.errorText().isEmpty());
    // A good read afterwards clears the failure.
    QVERIFY(rs.openTable(u"开支分类"_s));
    QCOMPARE(test::countRows(rs), 6);
    QVERIFY(!rs.failed());
}

void ReadFailureTest::modelOfAFailedReadIsEmptyAndSaysSo()
{
    test::TestDatabase t;
    test::addCategories(t.db(), 6);
    RecordTableModel model;
    model.setColumns({{u"名称"_s, 80, u"名称"_s}});
    RecordSet rs(t.db());
    rs.openQuery(failingAtFourthRow(t.db().dialect()));
    QVERIFY(!model.fill(rs));
    QVERIFY(model.readFailed());
    QVERIFY(!model.readError().isEmpty());
    // Rows delivered before the error must not stay in the list, where three categories would pass
    // for the whole table.
    QCOMPARE(model.rowCount(), 0);
    // Exports see it through the item-model interface.
    QCOMPARE(model.property("readFailed").toBool(), true);

    QVERIFY(rs.openTable(u"开支分类"_s));
    QVERIFY(model.fill(rs));
    QVERIFY(!model.readFailed());
    QCOMPARE(model.rowCount(), 6);
}

void ReadFailureTest::missingTableFailsTheRead()
{
    test::TestDatabase t;
    QVERIFY(test::write(t.db(), u"drop table 开支分类"_s));
    RecordSet rs(t.db());
    QVERIFY(!rs.openQuery(Sql::selectAll(u"开支分类"_s)));
    QVERIFY(rs.failed());
    // A cursor that failed to open stands at its end just as an empty table's does, so a loop on
    // atEnd() needs failed() to tell the two apart.
    QVERIFY(rs.atEnd());
    RecordTableModel model;
    model.setColumns({{u"名称"_s, 80, u"名称"_s}});
    QVERIFY(!model.fill(rs));
    QVERIFY(model.readFailed());
}

void ReadFailureTest::tableOrderIsIdOrderOnEveryEngine()
{
    // A server moves an updated row to the end of its heap; the table order
    // is still the ID order.
    test::TestDatabase t;
    QVERIFY(test::write(t.db(), Sql::updateById(u"User1"_s, {{u"jurisdiction"_s, u"店长"_s}}, 1)));
    QVERIFY(test::write(t.db(), Sql::updateById(u"单位"_s, {{u"备注"_s, u"改过"_s}}, 2)));
    RecordSet rs(t.db());
    QVERIFY(rs.openTable(u"User1"_s));
    QCOMPARE(rs.readText(u"numbers"), u"admin"_s);
    QVERIFY(rs.openTable(u"单位"_s));
    QList<int> ids;
    for (; !rs.atEnd(); rs.moveNext())
        ids << rs.readText(u"ID").toInt();
    QList<int> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(ids, sorted);
    QCOMPARE(ids.size(), 16);
    // The condition keeps the IDs below 4, among them the row 2 updated above, and the first one
    // read must still be 1.
    QVERIFY(rs.openQuery(Sql::selectWhere(u"单位"_s, {}, {Sql::Condition{u"ID"_s, u"$column<?"_s, {4}}})));
    QCOMPARE(rs.readText(u"ID"), u"1"_s);
}

void ReadFailureTest::dateTimeReadsTheSameTextOnEveryEngine()
{
    test::TestDatabase t;
    // The time is bound as a QDateTime, not as text, so the read has to produce the text form
    // itself, with 3:4:5 padded to 03:04:05.
    QVERIFY(test::write(t.db(), Sql::insert(u"计划"_s, {{u"名称"_s, u"盘点"_s},
                                                   {u"时间"_s, QDateTime(QDate(2013, 1, 2), QTime(3, 4, 5))}})));
    RecordSet rs(t.db());
    QVERIFY(rs.openTable(u"计划"_s));
    QCOMPARE(rs.readText(u"时间"), u"2012-07-07 22:01:01"_s); // the seed row
    rs.moveNext();
    QCOMPARE(rs.readText(u"时间"), u"2013-01-02 03:04:05"_s);
    // Text columns holding such a form keep it.
    QVERIFY(test::write(t.db(), Sql::insert(u"开支"_s, {{u"时间"_s, u"2013-01-02 03:04:05"_s}})));
    QVERIFY(rs.openTable(u"开支"_s));
    QCOMPARE(rs.readText(u"时间"), u"2013-01-02 03:04:05"_s);
}

SHOPDESK_TEST(ReadFailureTest)
#include "readfailure_test.moc"
