/*
 * Checks what creating the schema leaves in a database: the row count of each table, the column
 * order, the seed accounts and details, and how the unique indexes and the ID numbering behave.
 * Cases that write open a database of their own, so no case sees another's rows; the row count
 * case only reads and shares one. The index cases first drop an index, then let addMissingIndexes
 * restore it, and look in the engine's own catalog to see whether it is there. The category case
 * reads a stored binary tree and writes it back to compare the bytes.
 */
#include "testregistry.h"
#include "testsupport.h"

#include "db/recordset.h"
#include "db/schema.h"
#include "db/sqlshapes.h"
#include "inventory/categorytree.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

class SchemaTest : public QObject {
    Q_OBJECT
private slots:
    void newDatabaseHoldsExactlyTheSeedRows_data();
    void newDatabaseHoldsExactlyTheSeedRows();
    void columnsInOrder();
    void seedAccounts();
    void seedDetails();
    void categoryTreeSample();
    void duplicateOnUniqueIndexFails_data();
    void duplicateOnUniqueIndexFails();
    void autonumberNeverReused();
    void schemaDetected();
    void missingIndexesAdded_data();
    void missingIndexesAdded();
    void missingUniqueIndexesAdded();
};

void SchemaTest::newDatabaseHoldsExactlyTheSeedRows_data()
{
    QTest::addColumn<int>("rows");
    // A table not listed here is expected to be empty. Seeding another table, or adding a seed
    // row, needs its number changed here.
    const QHash<QString, int> seeded{{u"User1"_s, 2}, {u"权限"_s, 58},   {u"单位"_s, 16}, {u"工单状态"_s, 9},
                                     {u"业务状态"_s, 5}, {u"职位"_s, 8},  {u"性格"_s, 7},  {u"收入"_s, 12},
                                     {u"嗜好"_s, 10},  {u"信仰"_s, 5},   {u"品牌"_s, 1},  {u"货商"_s, 1},
                                     {u"计划"_s, 1},   {u"商品分类"_s, 1},
                                     // So that a new shop can sell, book expenses and give roles at once.
                                     {u"客户类型"_s, 3}, {u"开支分类"_s, 6}, {u"权限策略"_s, 4}};
    // The rows come from the schema's own definitions, so a new table is checked without being
    // added by hand. Its name travels as the tag of the data row, which the test reads back.
    for (const TableDef &t : tableDefinitions())
        QTest::newRow(qPrintable(t.name)) << seeded.value(t.name, 0);
}

void SchemaTest::newDatabaseHoldsExactlyTheSeedRows()
{
    // The test function runs once for each table; static keeps one database for all those runs
    // instead of creating the schema each time. That works only while the function does nothing
    // but count.
    static test::TestDatabase fixture;
    QFETCH(int, rows);
    QCOMPARE(fixture.count(QString::fromUtf8(QTest::currentDataTag())), rows);
}

void SchemaTest::columnsInOrder()
{
    test::TestDatabase t;
    // Adding or removing a table definition has to change this number too.
    QCOMPARE(tableDefinitions().size(), 38);
    const QList<QPair<QString, QString>> expected{
        {u"User1"_s, u"id numbers cipher jurisdiction 权限"_s},
        {u"库存"_s, u"ID 单据 名称 首拼 型号 条码 进价 批价 出价 数量 单位 分类 货商 适用 介绍 img"_s},
        {u"欠款"_s, u"ID 账号 开户日期 类型 名称 信用度 欠款余额 电话 联系人 首拼 编号 属性"_s},
        {u"权限策略"_s, u"ID 名称 备注 权限策略"_s},
    };
    for (const auto &[table, columns] : expected) {
        QSqlQuery q(t.db().database());
        // The names come from the record of the result, not from its rows, so empty tables such as
        // 库存 can be checked as well.
        QVERIFY(q.exec(u"select * from "_s + table));
        QStringList names;
        for (int i = 0; i < q.record().count(); ++i)
            names << q.record().fieldName(i);
        QCOMPARE(names.join(u' ').toLower(), columns.toLower()); // PostgreSQL folds ASCII names
    }
}

void SchemaTest::seedAccounts()
{
    test::TestDatabase t;
    RecordSet rs(t.db());
    // The order matters: the administrator with id 1 is read first, and moveNext below then
    // reaches the cashier with id 10.
    QVERIFY(rs.openQuery(u"select * from User1 order by id"_s));
    QCOMPARE(rs.readText(u"id"), u"1"_s);
    QCOMPARE(rs.readText(u"numbers"), u"admin"_s);
    QCOMPARE(rs.readText(u"jurisdiction"), u"管理员"_s);
    // Only the scheme at the front of the hash is compared. It shows that cipher holds an Argon2id
    // hash and not the password itself.
    QVERIFY(rs.readText(u"cipher").startsWith(u"$argon2id$"_s));
    const QString adminRights = rs.readText(u"权限");
    QVERIFY(adminRights.startsWith(u"库存新增|库存删除|"_s));
    QVERIFY(adminRights.endsWith(u"营业日审|常规打印|计划任务|销售修改|财务审核|仓库发货|"_s));
    // A bar closes each right, the last one included, so counting bars counts rights: 58, as many
    // as the table 权限 has seed rows.
    QCOMPARE(adminRights.count(u'|'), 58);
    rs.moveNext();
    QCOMPARE(rs.readText(u"id"), u"10"_s);
    QCOMPARE(rs.readText(u"numbers"), u"测试"_s);
    QCOMPARE(rs.readText(u"jurisdiction"), u"收银台"_s);
    const QString cashierRights = rs.readText(u"权限");
    // The administrator's list goes on for four more rights after 常规打印, where the cashier's ends:
    // 58 - 4 = 54.
    QCOMPARE(cashierRights.count(u'|'), 54);
    QVERIFY(!cashierRights.contains(u"计划任务"_s));
    QVERIFY(!cashierRights.contains(u"销售修改"_s));
    QVERIFY(cashierRights.endsWith(u"营业日审|常规打印|"_s));
}

void SchemaTest::seedDetails()
{
    test::TestDatabase t;
    DbConnection &db = t.db();
    // IDs as stored, gaps included.
    QCOMPARE(db.scalar(u"select 权限名称 from 权限 where ID=57"_s).toString(), u"计划任务"_s);
    QCOMPARE(db.scalar(u"select 权限名称 from 权限 where ID=60"_s).toString(), u"仓库发货"_s);
    // These two numbers are the gaps: 1 to 60 without 36 and 56 leaves 58, the row count expected
    // for 权限.
    QCOMPARE(db.scalar(u"select count(*) from 权限 where ID in (36, 56)"_s).toInt(), 0);
    QCOMPARE(db.scalar(u"select 工单状态 from 工单状态 where ID=10"_s).toString(), u"返厂维修"_s);
    QCOMPARE(db.scalar(u"select count(*) from 单位 where 备注 is null"_s).toInt(), 13);
    QCOMPARE(db.scalar(u"select 备注 from 单位 where ID=16"_s).toString(), QString());
    // The comparison above would also pass for null, since a null QString equals an empty one.
    // Unit 16 must hold an empty note, unlike the 13 units whose note is null.
    QVERIFY(!db.scalar(u"select 备注 from 单位 where ID=16"_s).isNull());
    QCOMPARE(db.scalar(u"select 备注 from 职位 where ID=7"_s).toString(), u"7"_s);
    QCOMPARE(db.scalar(u"select 收入 from 收入 where ID=10"_s).toString(), u"9999-~~~~"_s);
    QCOMPARE(db.scalar(u"select 数值 from 货商 where ID=1"_s).toString(), u"1"_s);
    RecordSet plan(db);
    QVERIFY(plan.openTable(u"计划"_s));
    QCOMPARE(plan.readText(u"ID"), u"4"_s);
    QCOMPARE(plan.readText(u"名称"), u"方士大夫似的"_s);
    // Only the date is compared; the text of the time behind it is left open.
    QVERIFY(plan.readText(u"时间").startsWith(u"2012-07-07"_s));
}

void SchemaTest::categoryTreeSample()
{
    test::TestDatabase t;
    RecordSet rs(t.db());
    QVERIFY(rs.openTable(u"商品分类"_s));
    QCOMPARE(rs.readText(u"ID"), u"13"_s);
    // The first record takes 27 bytes: 6 for three GBK characters, 1 for the terminator and 5 x 4
    // for the little-endian numbers.
    const QByteArray bytes = rs.readBinary(u"项目");
    // "电子管" in GBK, its terminator, then image 0, selected 0, value 0,
    // state 2 (expanded), depth 1.
    QCOMPARE(bytes.left(27).toHex(' '),
             QByteArray("b5 e7 d7 d3 b9 dc 00 00 00 00 00 00 00 00 00 00 00 00 00 02 00 00 00 01 00 00 00"));
    const QList<CategoryRecord> records = parseCategoryRecords(bytes);
    QStringList texts;
    int mains = 0;
    for (const CategoryRecord &r : records) {
        texts << r.text;
        // Depth 1 marks a main category. Three of the ten records are at that depth, and each of
        // them must be stored expanded.
        if (r.depth == 1) {
            ++mains;
            QVERIFY(r.expanded());
        }
    }
    QCOMPARE(texts.join(u' '), u"电子管 海尔空调 中药 三大件 美的 哈哈 哈哈哈 电视机 创维 TCL"_s);
    QCOMPARE(mains, 3);
    // Writing the parsed records back must give the same bytes, so parsing may drop no field, not
    // even one this test does not look at.
    QCOMPARE(serializeCategoryRecords(records), bytes);
}

void SchemaTest::duplicateOnUniqueIndexFails_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::newRow("单位名称") << u"单位"_s << u"单位名称"_s << u"包"_s;
    QTest::newRow("权限名称") << u"权限"_s << u"权限名称"_s << u"库存新增"_s;
    QTest::newRow("业务编号") << u"业务"_s << u"编号"_s << u"YW2012327"_s;
    QTest::newRow("员工编号") << u"员工"_s << u"编号"_s << u"YG201205077"_s;
    QTest::newRow("欠款账号") << u"欠款"_s << u"账号"_s << u"QK20123271"_s;
    // Two workstations never store one customer, follow-up or complaint number twice.
    QTest::newRow("客户编号") << u"客户"_s << u"编号"_s << u"KH20123151"_s;
    QTest::newRow("回访编号") << u"回访记录"_s << u"编号"_s << u"HF201251-1"_s;
    QTest::newRow("投诉编号") << u"投诉"_s << u"编号"_s << u"TS2012213-1"_s;
}

void SchemaTest::duplicateOnUniqueIndexFails()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, value);
    test::TestDatabase t;
    const Statement insert = Sql::insert(table, {{column, value}});
    // 单位 and 权限 already hold the value from the seed, so their first insert must fail. The other
    // tables start empty and need the value stored once before it can collide.
    if (t.count(table) == 0)
        QVERIFY(test::write(t.db(), insert));
    QVERIFY(!test::write(t.db(), insert));
    QVERIFY(!t.db().errorText().isEmpty());
    // A different value still goes in.
    QVERIFY(test::write(t.db(), Sql::insert(table, {{column, value + u"x"_s}})));
}

void SchemaTest::autonumberNeverReused()
{
    test::TestDatabase t;
    DbConnection &db = t.db();
    QVERIFY(test::write(db, Sql::insert(u"开支分类"_s, {{u"名称"_s, u"a"_s}})));
    const qint64 first = db.lastInsertId();
    // The newest row is the one deleted: numbering by the highest ID still present would hand out
    // the same number again.
    QVERIFY(test::write(db, Sql::deleteById(u"开支分类"_s, first)));
    QVERIFY(test::write(db, Sql::insert(u"开支分类"_s, {{u"名称"_s, u"b"_s}})));
    QVERIFY(db.lastInsertId() > first);
    // Seed IDs count too: the next unit after 16 is 17 even after deleting 16.
    QVERIFY(test::write(db, Sql::deleteById(u"单位"_s, 16)));
    QVERIFY(test::write(db, Sql::insert(u"单位"_s, {{u"单位名称"_s, u"箱"_s}})));
    QCOMPARE(db.lastInsertId(), 17);
}

void SchemaTest::schemaDetected()
{
    test::TempRunDir dir;
    DbConnection db;
    // Opened directly and not through TestDatabase, because the case needs a database that has no
    // tables yet.
    QVERIFY(db.openSqlite(dir.file(u"x.db"_s)));
    QVERIFY(!hasSchema(db));
    QVERIFY(createSchemaWithSeed(db));
    QVERIFY(hasSchema(db));
}

namespace {

// Asks the engine's catalog, since a missing index shows in no query result. On PostgreSQL the
// search stays within the current schema, so an index of the same name in another one does not
// count.
bool indexExists(DbConnection &db, const QString &name)
{
    const QString sql = db.dialect().engine() == Engine::Postgres
        ? u"select count(*) from pg_indexes where schemaname = current_schema() and indexname = ?"_s
        : u"select count(*) from sqlite_master where type = 'index' and name = ?"_s;
    return db.scalar(sql, {name}).toInt() == 1;
}

} // namespace

// A database made before an index existed gets it at the next start, and a
// second run changes nothing.
void SchemaTest::missingIndexesAdded_data()
{
    QTest::addColumn<QString>("index");
    QTest::addColumn<bool>("onThisEngine");
    QTest::newRow("category list") << plainIndexName(u"库存"_s, u"分类"_s) << true;
    // A barcode scan looks the code up through it.
    QTest::newRow("barcode scan") << plainIndexName(u"库存"_s, u"条码"_s) << true;
    // The low-stock list's index on the quantity's number: only PostgreSQL uses one.
    QTest::newRow("number") << numberIndexName(u"库存"_s, u"数量"_s) << test::testingOnPostgres();
}

// Where the engine has no use for the index, nothing is dropped, and addMissingIndexes must still
// succeed without creating it.
void SchemaTest::missingIndexesAdded()
{
    QFETCH(QString, index);
    QFETCH(bool, onThisEngine);
    test::TestDatabase t;
    DbConnection &db = t.db();
    QCOMPARE(indexExists(db, index), onThisEngine);
    if (onThisEngine) {
        // An index name cannot be bound as a parameter, so it is joined into the statement.
        QVERIFY(test::write(db, u"drop index "_s + index));
        QVERIFY(!indexExists(db, index));
    }
    QVERIFY(addMissingIndexes(db));
    QCOMPARE(indexExists(db, index), onThisEngine);
    QVERIFY(addMissingIndexes(db));
    QCOMPARE(indexExists(db, index), onThisEngine);
}

// An older database without the unique index on 客户.编号 gets it at the
// next start, unless it already holds a number twice: that one keeps
// working without it.
void SchemaTest::missingUniqueIndexesAdded()
{
    test::TestDatabase t;
    DbConnection &db = t.db();
    const QString customers = uniqueIndexName(u"客户"_s, u"编号"_s);
    const QString complaints = uniqueIndexName(u"投诉"_s, u"编号"_s);
    // Both indexes have to go before the loop below, or the second complaint with the same number
    // would be refused.
    QVERIFY(test::write(db, u"drop index "_s + customers));
    QVERIFY(test::write(db, u"drop index "_s + complaints));
    for (int i = 0; i < 2; ++i)
        QVERIFY(test::write(db, Sql::insert(u"投诉"_s, {{u"编号"_s, u"TS2012213-1"_s}})));
    // One index that cannot be built must not fail the whole run, nor keep the other from being
    // added.
    QVERIFY(addMissingIndexes(db));
    QVERIFY(indexExists(db, customers));
    QVERIFY(!indexExists(db, complaints));
    QCOMPARE(t.count(u"投诉"_s), 2);
    QVERIFY(addMissingIndexes(db));
    // Finding the index by name does not show that it is unique; the refused second KH1 does.
    QVERIFY(test::write(db, Sql::insert(u"客户"_s, {{u"编号"_s, u"KH1"_s}})));
    QVERIFY(!test::write(db, Sql::insert(u"客户"_s, {{u"编号"_s, u"KH1"_s}})));
}

SHOPDESK_TEST(SchemaTest)
#include "schema_test.moc"
