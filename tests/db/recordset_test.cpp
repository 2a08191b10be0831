/*
 * Exercises the cursor, the statement builders, transactions and the list model against a real
 * test database. Each case starts from a fresh database with its seed rows, adds what it needs,
 * opens a statement on a RecordSet and compares the rows with values known beforehand. The
 * expected counts and IDs therefore rest on the seed data, such as the 16 rows of 单位 and the empty
 * 库存. Cases that write and read on one connection also show that the two do not disturb each
 * other.
 */
#include "testregistry.h"
#include "testsupport.h"

#include "db/recordset.h"
#include "db/recordtablemodel.h"
#include "db/sqlshapes.h"

#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

class RecordSetTest : public QObject {
    Q_OBJECT
private slots:
    void walkReadsEveryRowInOrder();
    void otherStatementsWhileWalking();
    void emptyResultIsAtEndAtOnce();
    void nullReadsEmptyAndNumberReadsText();
    void quotesAreOrdinaryText_data();
    void quotesAreOrdinaryText();
    void containsSearch_data();
    void containsSearch();
    void dayAndMonthFilter();
    void failedOpenLeavesCursorAtEnd();
    void transactionRollsBackEverything();
    void pagesInIdOrder();
    void modelFillWithCodeNames();
    void codeForNameTakesFirstRow();
};

namespace {
// The names go in one by one, so in the empty 库存 their IDs run from 1 in list order. The search on
// the ID column and the paging case count on that.
void addGoods(DbConnection &db, const QStringList &names)
{
    for (const QString &n : names)
        QVERIFY(test::write(db, Sql::insert(u"库存"_s, {{u"名称"_s, n}, {u"数量"_s, u"1"_s}})));
}
} // namespace

void RecordSetTest::walkReadsEveryRowInOrder()
{
    test::TestDatabase t;
    RecordSet rs(t.db());
    QVERIFY(rs.openTable(u"单位"_s));
    QStringList names;
    for (rs.moveFirst(); !rs.atEnd(); rs.moveNext())
        names << rs.readText(u"单位名称");
    QCOMPARE(names.size(), 16);
    QCOMPARE(names.first(), u"包"_s);
    QCOMPARE(names.last(), u"斤"_s);
    // Going back to the start after a full walk works too.
    QVERIFY(rs.moveFirst());
    QCOMPARE(rs.readText(u"单位名称"), u"包"_s);
    QCOMPARE(test::countRows(rs), 16);
}

void RecordSetTest::otherStatementsWhileWalking()
{
    // A nested look-up on the same connection must not cut the walk short.
    test::TestDatabase t;
    RecordSet outer(t.db());
    RecordSet inner(t.db());
    QVERIFY(outer.openTable(u"单位"_s));
    int rows = 0;
    for (; !outer.atEnd(); outer.moveNext()) {
        // Each step runs a second select and an update on the very table being walked. The walk
        // must neither skip nor repeat a row because of them, so the count still comes to 16.
        QVERIFY(inner.openQuery(Sql::exactMatch(u"单位"_s, u"ID"_s, outer.readText(u"ID").toInt())));
        QCOMPARE(inner.readText(u"单位名称"), outer.readText(u"单位名称"));
        QVERIFY(test::write(t.db(), Sql::updateById(u"单位"_s, {{u"备注"_s, u"看过"_s}}, outer.readText(u"ID").toInt())));
        ++rows;
    }
    QCOMPARE(rows, 16);
}

void RecordSetTest::emptyResultIsAtEndAtOnce()
{
    test::TestDatabase t;
    RecordSet rs(t.db());
    // Opening succeeds although there is nothing to read: no rows is not a failure, and a caller
    // has to look at atEnd() before it reads.
    QVERIFY(rs.openTable(u"库存"_s));
    QVERIFY(rs.atEnd());
    QVERIFY(!rs.moveFirst());
    QCOMPARE(test::countRows(rs), 0);
    RecordTableModel model;
    model.setColumns({{u"名称"_s, 80, u"名称"_s}});
    model.fill(rs);
    QCOMPARE(model.rowCount(), 0);
}

void RecordSetTest::nullReadsEmptyAndNumberReadsText()
{
    test::TestDatabase t;
    RecordSet rs(t.db());
    QVERIFY(rs.openQuery(Sql::selectWhere(u"单位"_s, {}, {Sql::equals(u"ID"_s, 3)})));
    QCOMPARE(rs.readText(u"备注"), QString());
    QCOMPARE(rs.readText(u"ID"), u"3"_s);
    QCOMPARE(rs.readText(u"id"), u"3"_s); // names match without regard to case
    // An unknown column gives empty text just as a null does, so the result alone does not reveal
    // a misspelt name.
    QCOMPARE(rs.readText(u"no such column"), QString());
}

void RecordSetTest::quotesAreOrdinaryText_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("apostrophe") << u"O'Neil"_s;
    QTest::newRow("injection") << u"' or ''='"_s;
    QTest::newRow("statement") << u"x'); delete from 库存; --"_s;
    // Both LIKE wildcards and a trailing backslash, which the contains search has to take
    // literally to find this name.
    QTest::newRow("wildcards") << u"100%_off\\"_s;
}

void RecordSetTest::quotesAreOrdinaryText()
{
    QFETCH(QString, name);
    test::TestDatabase t;
    // The second row makes a broken condition visible: if the quote ended the text and the
    // condition became true for every row, the count would be 2 and not 1. The closing count of 2
    // shows that no delete hidden in the name was run.
    addGoods(t.db(), {u"别的"_s, name});
    RecordSet rs(t.db());
    QVERIFY(rs.openQuery(Sql::exactMatch(u"库存"_s, u"名称"_s, name)));
    QCOMPARE(test::countRows(rs), 1);
    // This read follows countRows(), so it also relies on that helper leaving the cursor on the
    // row and not at the end.
    QCOMPARE(rs.readText(u"名称"), name);
    QVERIFY(rs.openQuery(Sql::containsSearch(t.db().dialect(), u"库存"_s, u"名称"_s, name)));
    QCOMPARE(test::countRows(rs), 1);
    QCOMPARE(t.count(u"库存"_s), 2);
}

void RecordSetTest::containsSearch_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("found");
    QTest::newRow("empty finds all") << u"名称"_s << QString() << 4;
    QTest::newRow("middle") << u"名称"_s << u"打印"_s << 2;
    QTest::newRow("ascii case") << u"名称"_s << u"hp"_s << 1;
    // Taken as wildcards, % and _ would each match all four names. As plain text, % is found in 墨盒
    // 50% alone and _ nowhere.
    QTest::newRow("percent literal") << u"名称"_s << u"%"_s << 1;
    QTest::newRow("underscore literal") << u"名称"_s << u"_"_s << 0;
    // The IDs are 1 to 4 and are searched as text, so "2" finds one row.
    QTest::newRow("number column") << u"ID"_s << u"2"_s << 1;
}

void RecordSetTest::containsSearch()
{
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(int, found);
    test::TestDatabase t;
    addGoods(t.db(), {u"HP 打印机"_s, u"打印纸"_s, u"墨盒 50%"_s, u"鼠标"_s});
    RecordSet rs(t.db());
    QVERIFY(rs.openQuery(Sql::containsSearch(t.db().dialect(), u"库存"_s, column, typed)));
    QCOMPARE(test::countRows(rs), found);
}

void RecordSetTest::dayAndMonthFilter()
{
    test::TestDatabase t;
    for (const QString &day : {u"2012年5月1日"_s, u"2012年5月11日"_s, u"2012年5月2日"_s, u"2012年4月1日"_s})
        QVERIFY(test::write(t.db(), Sql::insert(u"开支"_s, {{u"时间"_s, day}})));
    RecordSet rs(t.db());
    // No row is dated the 20th, so the three hits (1, 11 and 2 May) show that the day given plays
    // no part; the April row drops out.
    QVERIFY(rs.openQuery(Sql::monthFilter(t.db().dialect(), u"开支"_s, u"时间"_s, QDate(2012, 5, 20))));
    QCOMPARE(test::countRows(rs), 3);
    QVERIFY(rs.openQuery(Sql::dayFilter(t.db().dialect(), u"开支"_s, u"时间"_s, QDate(2012, 5, 2))));
    QCOMPARE(test::countRows(rs), 1);
}

void RecordSetTest::failedOpenLeavesCursorAtEnd()
{
    test::TestDatabase t;
    RecordSet rs(t.db());
    QVERIFY(!rs.openTable(u"没有这张表"_s));
    QVERIFY(rs.atEnd());
    // openQuery() turns down a statement that is not a select, and the count below shows that it
    // was not run either.
    QVERIFY(!rs.openQuery(u"delete from 单位"_s)); // not a select
    QCOMPARE(t.count(u"单位"_s), 16);
}

void RecordSetTest::transactionRollsBackEverything()
{
    test::TestDatabase t;
    DbConnection &db = t.db();
    {
        Transaction tx(db, Tx::Write);
        QVERIFY(tx.started());
        QVERIFY(test::write(db, Sql::insert(u"库存"_s, {{u"名称"_s, u"a"_s}})));
        {
            Transaction inner(db, Tx::Write);
            QVERIFY(!test::write(db, Sql::insert(u"单位"_s, {{u"单位名称"_s, u"包"_s}}))); // duplicate
        } // the inner failure dooms the outer transaction
        // The first insert succeeded, yet commit() must report failure, and the row "a" has to go
        // along with the refused one. Otherwise a caller would take half of its work for saved.
        QVERIFY(!tx.commit());
    }
    QCOMPARE(t.count(u"库存"_s), 0);
    {
        // A new transaction on the same connection works again: the failure does not outlive the
        // outer transaction it doomed.
        Transaction tx(db, Tx::Write);
        QVERIFY(test::write(db, Sql::insert(u"库存"_s, {{u"名称"_s, u"b"_s}})));
        QVERIFY(tx.commit());
    }
    QCOMPARE(t.count(u"库存"_s), 1);
}

void RecordSetTest::pagesInIdOrder()
{
    test::TestDatabase t;
    QStringList names;
    for (int i = 1; i <= 45; ++i)
        names << QString::number(i);
    addGoods(t.db(), names);
    // Leaves the IDs 6 to 45, which is 40 rows. Pages are cut by counting rows, not by ID ranges:
    // page 1 holds the IDs 6 to 27 and page 2 the remaining 18, whereas a range of 1 to 22 would
    // give only 17 rows on the first page.
    for (int id = 1; id <= 5; ++id)
        QVERIFY(test::write(t.db(), Sql::deleteById(u"库存"_s, id)));
    RecordSet rs(t.db());
    QStringList seen;
    for (int page = 1; page <= 2; ++page) {
        QVERIFY(rs.openQuery(Sql::pageOfRows(t.db().dialect(), u"库存"_s, 22, page)));
        for (; !rs.atEnd(); rs.moveNext())
            seen << rs.readText(u"名称");
    }
    QCOMPARE(seen, names.mid(5));
    // A page size of 0 gives an invalid statement, not an empty page.
    QVERIFY(!Sql::pageOfRows(t.db().dialect(), u"库存"_s, 0, 1).isValid());
}

void RecordSetTest::modelFillWithCodeNames()
{
    test::TestDatabase t;
    DbConnection &db = t.db();
    QVERIFY(test::write(db, Sql::insert(u"货商"_s, {{u"货商名称"_s, u"联想"_s}, {u"数值"_s, u"2"_s}})));
    QVERIFY(test::write(db, Sql::insert(u"库存"_s, {{u"名称"_s, u"鼠标"_s}, {u"货商"_s, u"2"_s}})));
    QVERIFY(test::write(db, Sql::insert(u"库存"_s, {{u"名称"_s, u"键盘"_s}, {u"货商"_s, u"9"_s}})));
    const CodeMap suppliers = loadCodeMap(db, u"货商"_s, u"ID"_s, u"货商名称"_s);
    RecordTableModel model;
    // The column takes the code map by address. The map is declared before the model, so it is
    // still there when the model is destroyed. The third column names no field and has just a
    // heading.
    model.setColumns({{u"名称"_s, 120, u"名称"_s}, {u"货商"_s, 100, u"货商"_s, &suppliers}, {u"空"_s, 40, {}}});
    RecordSet rs(db);
    QVERIFY(rs.openTable(u"库存"_s));
    model.fill(rs);
    // fill() closes the RecordSet when it is done, so it must be opened again before another read.
    QVERIFY(!rs.isOpen());
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.text(0, 1), u"联想"_s);
    QCOMPARE(model.text(1, 1), u"9"_s); // unknown code shows the stored text
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), u"货商"_s);
}

void RecordSetTest::codeForNameTakesFirstRow()
{
    test::TestDatabase t;
    DbConnection &db = t.db();
    QVERIFY(test::write(db, Sql::insert(u"客户"_s, {{u"编号"_s, u"KH1"_s}, {u"姓名"_s, u"张三"_s}})));
    // Two customers may share a name. The look-up then gives the code of the first row, KH1, and
    // an unknown name gives empty text.
    QVERIFY(test::write(db, Sql::insert(u"客户"_s, {{u"编号"_s, u"KH2"_s}, {u"姓名"_s, u"张三"_s}})));
    QCOMPARE(codeForName(db, u"客户"_s, u"张三"_s), u"KH1"_s);
    QCOMPARE(codeForName(db, u"客户"_s, u"李四"_s), QString());
}

SHOPDESK_TEST(RecordSetTest)
#include "recordset_test.moc"
