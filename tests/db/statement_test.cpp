/*
 * Checks the statements built by the Sql functions and what they do once run. A builder checks
 * names and text lengths itself and returns a Statement that is either valid or carries the reason
 * in its error, and running an invalid one fails with that same reason. The other cases run
 * statements on a test database of their own and read the rows back, covering literal matching,
 * null handling, bulk inserts, guarded updates and prepared statements that outlive their table.
 */
#include "testregistry.h"
#include "testsupport.h"

#include "db/recordset.h"
#include "db/sqlshapes.h"

#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

// Lets Statement be the type of a test data column. The macro has to stand outside any namespace
// and before the first use of the type there, hence the full name.
Q_DECLARE_METATYPE(shopdesk::Statement)

class StatementTest : public QObject {
    Q_OBJECT
private slots:
    void unknownNamesGiveInvalidStatements_data();
    void unknownNamesGiveInvalidStatements();
    void textLengthLimits_data();
    void textLengthLimits();
    void overLongUpdateChangesNothing();
    void listedSelectsLeaveOutBinaryColumns();
    void countAndDeleteById();
    void deleteMatchingTakesTheValueLiterally();
    void conditionsAllHold();
    void guardedUpdateWritesOnlyWhileTheConditionHolds();
    void insertRowsWritesEveryRowInOrder();
    void insertRowsRefusesABadRow_data();
    void insertRowsRefusesABadRow();
    void repeatedStatementSurvivesATableMadeAgain();
    void updateColumnByIdsSetsEachRowItsValue();
};

// Table 仓库 and column 颜色 are not in the schema, while 库存 and 客户 are. Rows pair a known table with
// an unknown column where they can, so that the column alone causes the refusal.
void StatementTest::unknownNamesGiveInvalidStatements_data()
{
    QTest::addColumn<Statement>("statement");
    // A default Dialect will do, as these statements are only built here and no connection is open
    // yet.
    const Dialect d;
    QTest::newRow("insert: unknown column") << Sql::insert(u"库存"_s, {{u"颜色"_s, u"红"_s}});
    QTest::newRow("insert: unknown table") << Sql::insert(u"仓库"_s, {{u"名称"_s, u"a"_s}});
    QTest::newRow("update: unknown column") << Sql::updateById(u"库存"_s, {{u"颜色"_s, u"红"_s}}, 1);
    // An update without columns has nothing to set and is refused like an unknown name.
    QTest::newRow("update: nothing") << Sql::updateById(u"库存"_s, {}, 1);
    QTest::newRow("delete: unknown table") << Sql::deleteById(u"仓库"_s, 1);
    QTest::newRow("delete matching: unknown column") << Sql::deleteMatching(u"库存"_s, u"颜色"_s, u"红"_s);
    QTest::newRow("where: unknown column") << Sql::selectWhere(u"库存"_s, {}, {Sql::equals(u"颜色"_s, u"红"_s)});
    QTest::newRow("guarded update: unknown column")
        << Sql::updateByIdWhere(u"库存"_s, {{u"名称"_s, u"a"_s}}, 1, {Sql::nullOrNot(u"颜色"_s, u"红"_s)});
    QTest::newRow("search: unknown column") << Sql::containsSearch(d, u"库存"_s, u"颜色"_s, u"x"_s);
    QTest::newRow("match: unknown column") << Sql::exactMatch(u"库存"_s, u"颜色"_s, u"x"_s);
    QTest::newRow("select: unknown column") << Sql::selectAll(u"库存"_s, {u"颜色"_s});
    QTest::newRow("page: unknown table") << Sql::pageOfRows(d, u"仓库"_s, 20, 1);
    QTest::newRow("page: size 0") << Sql::pageOfRows(d, u"库存"_s, 0, 1);
    QTest::newRow("count: unknown table") << Sql::countRows(u"仓库"_s);
    // The overloads below take the table definition itself, so the pointer from findTable() is
    // followed here. The table must be in the schema.
    const TableDef &customers = *findTable(u"客户"_s);
    QTest::newRow("count: unknown column") << Sql::countRows(customers, {Sql::equals(u"颜色"_s, u"红"_s)});
    // Without a condition the update would reach the whole table, so an empty list is an error
    // here. For selectWhere() an empty list is allowed and selects all rows.
    QTest::newRow("update where: no condition") << Sql::updateWhere(customers, {{u"姓名"_s, u"a"_s}}, {});
    // No plain values are given, only the step, so the unknown column in the step is what makes
    // this one invalid.
    QTest::newRow("update where: unknown step")
        << Sql::updateWhere(customers, {}, {Sql::equals(u"姓名"_s, u"a"_s)}, {{u"颜色"_s, 1}});
    QTest::newRow("child count: unknown key")
        << Sql::selectWithChildCount(customers, {}, {}, customers, u"编号"_s, u"颜色"_s);
    QTest::newRow("name with a quote") << Sql::insert(u"库存"_s, {{u"名称'"_s, u"a"_s}});
}

void StatementTest::unknownNamesGiveInvalidStatements()
{
    QFETCH(Statement, statement);
    QVERIFY(!statement.isValid());
    QVERIFY(!statement.error.isEmpty());
    // Running it is refused with the reason, before anything reaches the database.
    test::TestDatabase t;
    // Writing and reading are both tried, since each takes the statement by its own path and must
    // hand on the builder's message unchanged.
    QVERIFY(!test::write(t.db(), statement));
    QCOMPARE(t.db().errorText(), statement.error);
    RecordSet rs(t.db());
    QVERIFY(!rs.openQuery(statement));
    QVERIFY(rs.failed());
    QCOMPARE(rs.errorText(), statement.error);
}

// Limits come from the column: 50 for 名称, 255 for 条码, none for 介绍. Length is counted in
// characters, not in QString units: 49 letters and one emoji take 51 units but are 50 characters,
// and fit.
void StatementTest::textLengthLimits_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits");
    QTest::newRow("50 of 50") << u"名称"_s << QString(50, u'货') << true;
    QTest::newRow("51 of 50") << u"名称"_s << QString(51, u'货') << false;
    QTest::newRow("255 of 255") << u"条码"_s << QString(255, u'6') << true;
    QTest::newRow("256 of 255") << u"条码"_s << QString(256, u'6') << false;
    // A character outside the basic plane is one character, as PostgreSQL counts.
    QTest::newRow("50 wide characters") << u"名称"_s << QString(50, u'a').replace(0, 1, u"😀"_s) << true;
    QTest::newRow("memo has no limit") << u"介绍"_s << QString(3000, u'说') << true;
}

void StatementTest::textLengthLimits()
{
    QFETCH(QString, column);
    QFETCH(QString, text);
    QFETCH(bool, fits);
    test::TestDatabase t;
    const Statement insert = Sql::insert(u"库存"_s, {{u"型号"_s, u"A4"_s}, {column, text}});
    // The length is checked when the statement is built, so an over-long text is refused the same
    // way on any engine and leaves the table empty.
    QCOMPARE(insert.isValid(), fits);
    QCOMPARE(test::write(t.db(), insert), fits);
    QCOMPARE(t.count(u"库存"_s), fits ? 1 : 0);
    if (!fits) {
        // The message names the column, so the user can tell which field is too long.
        QVERIFY(t.db().errorText().contains(column));
        return;
    }
    RecordSet rs(t.db());
    QVERIFY(rs.openQuery(Sql::selectAll(u"库存"_s, {column})));
    // Reading the text back shows that it was stored whole and not cut to the limit.
    QCOMPARE(rs.readText(0), text);
}

void StatementTest::overLongUpdateChangesNothing()
{
    test::TestDatabase t;
    QVERIFY(test::write(t.db(), Sql::insert(u"库存"_s, {{u"名称"_s, u"打印纸"_s}})));
    const qint64 id = t.db().lastInsertId();
    // The 型号 value alone would be fine. One bad value must stop the whole update, or the row would
    // be half changed.
    QVERIFY(!test::write(t.db(), Sql::updateById(u"库存"_s, {{u"型号"_s, u"B5"_s}, {u"名称"_s, QString(51, u'x')}}, id)));
    RecordSet rs(t.db());
    QVERIFY(rs.openQuery(Sql::selectById(u"库存"_s, {u"名称"_s, u"型号"_s}, id)));
    QCOMPARE(rs.readText(0), u"打印纸"_s);
    // 型号 was never set, so it reads as empty text; B5 here would mean that part of the update got
    // through.
    QCOMPARE(rs.readText(1), QString());
}

void StatementTest::listedSelectsLeaveOutBinaryColumns()
{
    test::TestDatabase t;
    QVERIFY(test::write(t.db(), Sql::insert(u"库存"_s, {{u"名称"_s, u"相机"_s}, {u"img"_s, QByteArray("PNG")}})));
    const qint64 id = t.db().lastInsertId();
    const QStringList listed = Sql::listedColumns(*findTable(u"库存"_s));
    QVERIFY(!listed.contains(u"img"_s));
    // Exactly one column is missing from the list, so img is left out and nothing else.
    QCOMPARE(listed.size(), findTable(u"库存"_s)->columns.size() - 1);
    RecordSet rs(t.db());
    QVERIFY(rs.openQuery(Sql::containsSearch(t.db().dialect(), u"库存"_s, u"名称"_s, u"相"_s)));
    // The index is -1 when the result has no such column, so the search did not fetch the picture.
    QCOMPARE(rs.columnIndex(u"img"), -1);
    QCOMPARE(rs.readText(u"名称"), u"相机"_s);
    // Asked for by name, the picture is there.
    QVERIFY(rs.openQuery(Sql::selectById(u"库存"_s, {u"img"_s}, id)));
    QCOMPARE(rs.readBinary(u"img"), QByteArray("PNG"));
}

void StatementTest::countAndDeleteById()
{
    test::TestDatabase t;
    // A new test database already holds seed rows, 16 of them units. A change to that seed changes
    // the numbers here.
    QCOMPARE(t.db().scalar(Sql::countRows(u"单位"_s)).toInt(), 16);
    QVERIFY(test::write(t.db(), Sql::deleteById(u"单位"_s, 3)));
    QCOMPARE(t.db().scalar(Sql::countRows(u"单位"_s)).toInt(), 15);
    // User1 spells its autonumber "id".
    QVERIFY(test::write(t.db(), Sql::deleteById(u"User1"_s, 10)));
    QCOMPARE(t.db().scalar(Sql::countRows(u"User1"_s)).toInt(), 1);
}

void StatementTest::deleteMatchingTakesTheValueLiterally()
{
    // The apostrophe would end a quoted SQL text early, and "%" and "_" are wildcards in a like
    // pattern. As a pattern, O_Neil would match O'Neil too.
    test::TestDatabase t;
    for (const QString &name : {u"O'Neil"_s, u"%"_s, u"O_Neil"_s})
        QVERIFY(test::write(t.db(), Sql::insert(u"客户"_s, {{u"姓名"_s, name}})));
    QVERIFY(test::write(t.db(), Sql::deleteMatching(u"客户"_s, u"姓名"_s, u"O'Neil"_s)));
    QCOMPARE(t.db().rowsAffected(), 1);
    QVERIFY(test::write(t.db(), Sql::deleteMatching(u"客户"_s, u"姓名"_s, u"%"_s)));
    // Two rows are left at this point. A "%" taken as a wildcard would have deleted both.
    QCOMPARE(t.db().rowsAffected(), 1);
    QCOMPARE(t.db().scalar(Sql::exactMatch(u"客户"_s, u"姓名"_s, u"O_Neil"_s, {u"姓名"_s})).toString(), u"O_Neil"_s);
}

void StatementTest::insertRowsWritesEveryRowInOrder()
{
    test::TestDatabase t;
    // 250 rows of 10 values are more than one statement may bind on a server.
    QList<ColumnValues> rows;
    // The column name and row number go into the value, as in 名称-7, so a value that lands in a
    // wrong column or row shows up in the comparison.
    for (int i = 0; i < 250; ++i) {
        ColumnValues row;
        for (const QString &c : QString::fromUtf16(u"主单据 单据 客户 时间 名称 型号 单位 数量 单价 合计").split(u' '))
            row.append({c, u"%1-%2"_s.arg(c).arg(i)});
        rows << row;
    }
    const QList<Statement> statements = Sql::insertRows(u"销售详细"_s, rows);
    // The 2500 values are split over two statements, so a caller has to run the whole list.
    QCOMPARE(statements.size(), 2);
    // One transaction around both statements, so that the rows are stored together or not at all.
    Transaction tx(t.db(), Tx::Write);
    for (const Statement &s : statements)
        QVERIFY2(test::write(t.db(), s), qPrintable(t.db().errorText()));
    QVERIFY(tx.commit());
    RecordSet rs(t.db());
    QVERIFY(rs.openQuery(Sql::selectAll(u"销售详细"_s)));
    // Rows are compared by position, so one that is missing or out of order fails the test. The
    // check after the loop catches extra ones.
    for (int i = 0; i < 250; ++i, rs.moveNext()) {
        QVERIFY(!rs.atEnd());
        for (const auto &[column, value] : rows[i])
            QCOMPARE(rs.readText(column), value.toString());
    }
    QVERIFY(rs.atEnd());
}

void StatementTest::insertRowsRefusesABadRow_data()
{
    QTest::addColumn<QList<ColumnValues>>("rows");
    // A good row comes first each time, so the refusal must come from checking the second row as
    // well.
    const ColumnValues good{{u"名称"_s, u"电视机"_s}, {u"数量"_s, u"1"_s}};
    QTest::newRow("over-long name") << QList<ColumnValues>{good, {{u"名称"_s, QString(51, u'x')}, {u"数量"_s, u"1"_s}}};
    // The second row lacks 数量. Rows inserted together must have the same columns.
    QTest::newRow("other columns") << QList<ColumnValues>{good, {{u"名称"_s, u"冰箱"_s}}};
    QTest::newRow("unknown column") << QList<ColumnValues>{good, {{u"名称"_s, u"冰箱"_s}, {u"无此列"_s, u"1"_s}}};
}

void StatementTest::insertRowsRefusesABadRow()
{
    QFETCH(QList<ColumnValues>, rows);
    const QList<Statement> statements = Sql::insertRows(u"销售详细"_s, rows);
    // One bad row turns the whole result into a single invalid statement. A caller running the
    // list meets the error before a row is written, instead of after the good ones.
    QCOMPARE(statements.size(), 1);
    QVERIFY(!statements.first().isValid());
    QVERIFY(!statements.first().error.isEmpty());
}

void StatementTest::repeatedStatementSurvivesATableMadeAgain()
{
    // Statements are kept prepared per connection; a table dropped and made
    // again (a restore, an initialization) must not leave them stale.
    test::TestDatabase t;
    // The same statement is run before and after the table is replaced, so the second run meets
    // whatever was kept from the first.
    const Statement insert = Sql::insert(u"单位"_s, {{u"单位名称"_s, u"箱"_s}});
    QVERIFY(test::write(t.db(), insert));
    QVERIFY(test::write(t.db(), u"drop table 单位"_s));
    // The type of an autonumber column differs between engines, so the dialect supplies it.
    QVERIFY(test::write(t.db(), u"create table 单位 (ID %1, 单位名称 varchar(50))"_s
                               .arg(t.db().dialect().columnType(ColumnType::AutoId))));
    QVERIFY2(test::write(t.db(), insert), qPrintable(t.db().errorText()));
    QList<QVariantList> rows;
    QVERIFY(t.db().readRows(u"select 单位名称 from 单位 where 单位名称=?"_s, {u"箱"_s}, &rows));
    // Just one row: the seed units and the first insert went with the dropped table.
    QCOMPARE(rows, QList<QVariantList>{{u"箱"_s}});
}

void StatementTest::updateColumnByIdsSetsEachRowItsValue()
{
    test::TestDatabase t;
    QList<qint64> ids;
    for (const QString &name : {u"电视机"_s, u"冰箱"_s, u"空调"_s, u"音箱"_s}) {
        QVERIFY(test::write(t.db(), Sql::insert(u"库存"_s, {{u"名称"_s, name}, {u"数量"_s, u"5"_s}})));
        ids << t.db().lastInsertId();
    }
    // The pairs are given out of ID order on purpose: each value must go to its own ID. The second
    // row is not named and keeps its 5.
    QVERIFY(test::write(t.db(), Sql::updateColumnByIds(u"库存"_s, u"数量"_s, {{ids[2], u"1"_s}, {ids[0], u"3.5"_s}})));
    // A single pair must work as well as several.
    QVERIFY(test::write(t.db(), Sql::updateColumnByIds(u"库存"_s, u"数量"_s, {{ids[3], u"0"_s}})));
    const QStringList expected{u"3.5"_s, u"5"_s, u"1"_s, u"0"_s};
    for (int i = 0; i < ids.size(); ++i)
        QCOMPARE(t.db().scalar(Sql::selectById(u"库存"_s, {u"数量"_s}, ids[i])).toString(), expected[i]);
    // The value for the first ID fits, but the 51 characters for the second make the whole
    // statement invalid.
    const Statement tooLong = Sql::updateColumnByIds(u"库存"_s, u"名称"_s, {{ids[0], u"x"_s}, {ids[1], QString(51, u'x')}});
    QVERIFY(!tooLong.isValid());
    QVERIFY(!Sql::updateColumnByIds(u"库存"_s, u"无此列"_s, {{ids[0], u"x"_s}, {ids[1], u"y"_s}}).isValid());
}

void StatementTest::conditionsAllHold()
{
    test::TestDatabase t;
    const Dialect &d = t.db().dialect();
    // The rows differ just where a condition could go wrong: 李四 has no type, 王五 has no address,
    // and 500折扣 would match if the "%" in 50% were a wildcard.
    const QList<ColumnValues> rows{{{u"姓名"_s, u"张三"_s}, {u"类型"_s, u"VIP"_s}, {u"地址"_s, u"50%折扣"_s}},
                                   {{u"姓名"_s, u"张三"_s}, {u"类型"_s, u"普通"_s}, {u"地址"_s, u"500折扣"_s}},
                                   {{u"姓名"_s, u"李四"_s}, {u"地址"_s, u"50%折扣"_s}},
                                   {{u"姓名"_s, u"王五"_s}, {u"类型"_s, u"批发"_s}}};
    for (const ColumnValues &row : rows)
        QVERIFY(test::write(t.db(), Sql::insert(u"客户"_s, row)));
    const auto names = [&](const QList<Sql::Condition> &conditions) {
        QStringList out;
        RecordSet rs(t.db());
        // A failed query returns a marker, so it cannot be mistaken for a search that found
        // nothing.
        if (!rs.openQuery(Sql::selectWhere(u"客户"_s, {u"姓名"_s}, conditions)))
            return QStringList{u"failed"_s};
        for (; !rs.atEnd(); rs.moveNext())
            out << rs.readText(0);
        return out;
    };
    QCOMPARE(names({}), (QStringList{u"张三"_s, u"张三"_s, u"李四"_s, u"王五"_s}));
    // Both conditions must hold: two rows are named 张三, and the second drops out for its type 普通.
    QCOMPARE(names({Sql::equals(u"姓名"_s, u"张三"_s), Sql::nullOrNot(u"类型"_s, u"普通"_s)}), QStringList{u"张三"_s});
    // No type at all counts as "not 普通" and as none of the listed ones.
    QCOMPARE(names({Sql::nullOrNot(u"类型"_s, u"普通"_s)}), (QStringList{u"张三"_s, u"李四"_s, u"王五"_s}));
    // In SQL a comparison with null is not true, so a plain "not in" would lose 李四. This condition
    // keeps such rows.
    QCOMPARE(names({Sql::nullOrNone(u"类型"_s, {u"VIP"_s, u"批发"_s})}), (QStringList{u"张三"_s, u"李四"_s}));
    // Empty text finds the rows never given one as well.
    QCOMPARE(names({Sql::sameText(u"类型"_s, QString())}), QStringList{u"李四"_s});
    // With a text given, rows without a type are not included.
    QCOMPARE(names({Sql::sameText(u"类型"_s, u"批发"_s)}), QStringList{u"王五"_s});
    // A typed "%" is a percent sign, not a wildcard.
    QCOMPARE(names({Sql::contains(d, u"地址"_s, u"50%"_s)}), (QStringList{u"张三"_s, u"李四"_s}));
}

void StatementTest::guardedUpdateWritesOnlyWhileTheConditionHolds()
{
    test::TestDatabase t;
    QVERIFY(test::write(t.db(), Sql::insert(u"客户"_s, {{u"姓名"_s, u"张三"_s}, {u"类型"_s, u"普通"_s}})));
    const qint64 id = t.db().scalar(Sql::exactMatch(u"客户"_s, u"姓名"_s, u"张三"_s, {u"ID"_s})).toLongLong();
    // The condition is part of the update itself, so no other write can come between checking the
    // type and changing it.
    const Statement promote =
        Sql::updateByIdWhere(u"客户"_s, {{u"类型"_s, u"VIP"_s}}, id, {Sql::equals(u"类型"_s, u"普通"_s)});
    QVERIFY(test::write(t.db(), promote));
    QCOMPARE(t.db().rowsAffected(), 1);
    // Another workstation got there first: nothing is written the second time.
    QVERIFY(test::write(t.db(), promote));
    // The write succeeds although no row matched. Only rowsAffected() tells a caller that the
    // condition no longer held.
    QCOMPARE(t.db().rowsAffected(), 0);
    QCOMPARE(t.db().scalar(Sql::selectById(u"客户"_s, {u"类型"_s}, id)).toString(), u"VIP"_s);
}

SHOPDESK_TEST(StatementTest)
#include "statement_test.moc"
