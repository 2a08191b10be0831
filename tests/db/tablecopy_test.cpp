/*
 * Checks how the shop's tables are copied, both between databases through `migrateDatabase` and
 * `exportToStandaloneFile`, and from an in-memory source of rows through `copyIntoDatabase`. The
 * tests turn a database into a sorted list of lines with `dump` and compare the lists from before
 * and after, so that a lost column, a changed value or a leftover row shows up as a difference.
 * `fillEveryColumn` supplies recognisable rows with IDs 1001 and 1002, and `dropEveryTable`
 * produces a target without tables. Successful copies must reproduce the source's values, while
 * refused, cancelled or failed ones must leave the target's dump or missing schema as it was.
 */
#include "testregistry.h"
#include "testsupport.h"

#include "common/passwordhash.h"
#include "db/dbconnection.h"
#include "db/schema.h"
#include "db/searchindex.h"
#include "db/sqlshapes.h"
#include "startup/migration.h"
#include "transfer/tablecopy.h"
#include "memorysource.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

// Copying the shop's tables: from a source of rows into our database, and
// between the standalone file and a server (there and back, compared).
class TableCopyTest : public QObject {
    Q_OBJECT
private slots:
    void roundTripKeepsEveryColumn();
    void targetWithShopDataIsRefused_data();
    void targetWithShopDataIsRefused();
    void comparedMoneyIsAmountsNotPrices();
    void failedCopyLeavesTheTargetAsItWas_data();
    void failedCopyLeavesTheTargetAsItWas();
    void sourceRowsMappedByName();
    void badSourcesChangeNothing_data();
    void badSourcesChangeNothing();
    void manyRows();
};

namespace {

// Every row of every table of ours, each value as comparable text.
QStringList dump(DbConnection &db)
{
    QStringList out;
    for (const TableDef &t : tableDefinitions()) {
        QSqlQuery q(db.database());
        q.setForwardOnly(true);
        // Sorting by the first column gives two databases the same line order whatever order their
        // engines store rows in. A table that can't be read ends the dump with a single
        // "unreadable" line in place of the rows, so callers have to check the size or compare
        // with a good dump.
        if (!q.exec(u"select %1 from %2 order by %3"_s.arg(t.columnNames().join(u','), t.name, t.columns.first().name)))
            return {u"unreadable "_s + t.name};
        while (q.next()) {
            QStringList row{t.name};
            for (int i = 0; i < t.columns.size(); ++i) {
                const QVariant v = q.value(i);
                // Null gets its own marker so that a copy turning null into an empty string, or
                // the reverse, counts as a difference. Binary values become hex because they may
                // hold zero bytes, and moments become ISO text so that both engines print them
                // alike.
                if (v.isNull())
                    row << u"<null>"_s;
                else if (t.columns[i].type == ColumnType::Binary)
                    row << QString::fromLatin1(v.toByteArray().toHex());
                else if (t.columns[i].type == ColumnType::DateTime)
                    row << v.toDateTime().toString(Qt::ISODate);
                else
                    row << v.toString();
            }
            out << row.join(u'|');
        }
    }
    return out;
}

// Two rows in every table, every column filled: texts that fit, amounts,
// a picture with a zero byte, a moment.
bool fillEveryColumn(DbConnection &db)
{
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return false;
    // Works from the table definitions, so a column added to the schema is filled and compared
    // without a change here.
    for (const TableDef &t : tableDefinitions()) {
        for (int r = 1; r <= 2; ++r) {
            ColumnValues values;
            for (const ColumnDef &c : t.columns) {
                switch (c.type) {
                // The IDs are 1001 and 1002, and `roundTripKeepsEveryColumn` relies on 1002 as the
                // highest one.
                case ColumnType::AutoId: values.append({c.name, 1000 + r}); break;
                // The explicit length 6 is needed: without it the array would end at the zero byte
                // and the test would lose the very case it wants. The row number is appended so
                // that the two pictures differ.
                case ColumnType::Binary: values.append({c.name, QByteArray("\x89PNG\0\x01", 6) + QByteArray::number(r)}); break;
                case ColumnType::DateTime: values.append({c.name, QDateTime(QDate(2012, 5, r), QTime(10, 30, 5))}); break;
                default:
                    // The password column takes a real hash in place of the made-up text the other
                    // columns get, a different one requested for each row.
                    if (c.name == u"cipher"_s) {
                        values.append({c.name, seedPasswordHash(r)});
                        break;
                    }
                    // Other columns get their own name plus the row number, so 姓名 holds 姓名1 and
                    // 姓名2 and a value that lands in the wrong column is visible in the dump. The
                    // cut at 40 characters keeps long names within the column. In row 2, columns
                    // with 价 in their name hold 12.345, whose third decimal would reveal rounding.
                    values.append({c.name, r == 2 && c.name.contains(u"价"_s) ? u"12.345"_s : (c.name + QString::number(r)).left(40)});
                }
            }
            // Deleting first keeps the insert from colliding with a row that already has this ID.
            if (!test::write(db, u"delete from %1 where %2 = ?"_s.arg(t.name, t.columns.first().name), {1000 + r})
                || !test::write(db, Sql::insert(t, values)))
                return false;
        }
        // Rows were inserted with explicit IDs, so the dialect gets to run its follow-up
        // statements before the commit. On PostgreSQL, for instance, an explicit ID does not
        // advance a sequence.
        for (const QString &sql : db.dialect().afterExplicitIds(t.name)) {
            if (!test::write(db, sql))
                return false;
        }
    }
    return tx.commit();
}

// The database without a single table, as a server database is before the
// first workstation starts on it.
bool dropEveryTable(DbConnection &db)
{
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return false;
    // On SQLite the search tables exist beside the defined ones and go first. They are dropped
    // with "if exists", while a defined table that is absent makes the whole function fail.
    if (db.dialect().engine() == Engine::Sqlite) {
        for (const SearchedTable &t : searchedTables()) {
            if (!db.execute(u"drop table if exists "_s + searchTableName(t.table)))
                return false;
        }
    }
    for (const TableDef &t : tableDefinitions()) {
        if (!db.execute(u"drop table "_s + t.name))
            return false;
    }
    return tx.commit();
}

} // namespace

// Standalone → the test database (a server on the PostgreSQL run) → a new
// standalone file: every column of every row comes back as it was.
void TableCopyTest::roundTripKeepsEveryColumn()
{
    test::TempRunDir dir;
    DbConnection source;
    QVERIFY(source.openSqlite(dir.file(u"source.db"_s)));
    QVERIFY(createSchemaWithSeed(source));
    QVERIFY2(fillEveryColumn(source), qPrintable(source.errorText()));
    const QStringList before = dump(source);
    // The two filled rows per table plus the seed rows must exceed twice the number of tables.
    // This also catches an unreadable source: its dump has one line, and without this check two
    // unreadable databases could compare as equal.
    QVERIFY(before.size() > 2 * tableDefinitions().size());

    test::TestDatabase middle;
    const MigrationOutcome there = migrateDatabase(source, middle.db());
    QVERIFY2(there.ok, qPrintable(there.error));
    QCOMPARE(there.comparison.size(), tableDefinitions().size());
    QCOMPARE(dump(middle.db()), before);
    // The copy gets numbers after the copied IDs.
    QVERIFY(test::write(middle.db(), u"insert into 客户(编号) values (?)"_s, {u"KH新"_s}));
    // The highest copied ID is 1002, so a generated ID of 1002 or less would mean that numbering
    // had not moved past the copied rows.
    QVERIFY(middle.db().scalar(u"select ID from 客户 where 编号 = ?"_s, {u"KH新"_s}).toLongLong() > 1002);
    // The extra customer has to go again, otherwise the way back would carry one row more than
    // `before` holds.
    QVERIFY(test::write(middle.db(), u"delete from 客户 where 编号 = ?"_s, {u"KH新"_s}));

    const QString back = dir.file(u"back.db"_s);
    const MigrationOutcome home = exportToStandaloneFile(middle.db(), back);
    QVERIFY2(home.ok, qPrintable(home.error));
    // After success no partly written file may remain next to the finished one.
    QVERIFY(!QFile::exists(back + u".part"_s));
    DbConnection returned;
    QVERIFY(returned.openSqlite(back));
    QCOMPARE(dump(returned), before);
    // The report names the tables with their rows and money.
    QVERIFY(comparisonText(home.comparison).contains(u"库存：2 行，金额合计 "_s));
}

// Rows a first start does not write, set-up rows as much as business rows,
// make a database the shop's: a migration leaves it alone.
void TableCopyTest::targetWithShopDataIsRefused_data()
{
    // Each case gives a statement that alters a freshly seeded target, the values bound to it, and
    // the table the refusal has to name.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("table");
    QTest::newRow("an expense") << u"insert into 开支(名称, 金额) values (?, ?)"_s
                                << QVariantList{u"房租"_s, u"3000"_s} << u"开支"_s;
    QTest::newRow("an account") << u"insert into User1(numbers, cipher, jurisdiction, 权限) values (?, ?, ?, ?)"_s
                                << QVariantList{u"小王"_s, seedPasswordHash(10), u"收银台"_s, u"销售新增|"_s}
                                << u"User1"_s;
    // This case updates a seeded row, as do the role's rights and the renamed unit. The row count
    // stays what a first start writes, so only a look at the contents can tell that the database
    // is in use.
    QTest::newRow("a changed password") << u"update User1 set cipher = ? where id = 1"_s
                                        << QVariantList{seedPasswordHash(10)} << u"User1"_s;
    QTest::newRow("a supplier") << u"insert into 货商(货商名称) values (?)"_s << QVariantList{u"华强电子"_s}
                                << u"货商"_s;
    QTest::newRow("a brand") << u"insert into 品牌(品牌) values (?)"_s << QVariantList{u"格力空调"_s} << u"品牌"_s;
    QTest::newRow("an expense category") << u"insert into 开支分类(名称) values (?)"_s << QVariantList{u"网费"_s}
                                         << u"开支分类"_s;
    QTest::newRow("a reminder") << u"insert into 计划(名称) values (?)"_s << QVariantList{u"盘点"_s} << u"计划"_s;
    QTest::newRow("a role's rights") << u"update 权限策略 set 权限策略 = ? where ID = 3"_s
                                     << QVariantList{u"销售新增|"_s} << u"权限策略"_s;
    QTest::newRow("a unit renamed") << u"update 单位 set 单位名称 = ? where ID = 1"_s << QVariantList{u"箱"_s}
                                    << u"单位"_s;
}

// Makes one change in the target, tries to migrate a full source into it, and expects a refusal
// that names the changed table.
void TableCopyTest::targetWithShopDataIsRefused()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    QFETCH(QString, table);
    test::TempRunDir dir;
    DbConnection source;
    QVERIFY(source.openSqlite(dir.file(u"source.db"_s)));
    QVERIFY(createSchemaWithSeed(source));
    QVERIFY(fillEveryColumn(source));
    test::TestDatabase target;
    QVERIFY(test::write(target.db(), sql, values));
    // Taken after the change, so the final comparison shows that the refused migration kept the
    // shop's own row as well as the seed.
    const QStringList before = dump(target.db());
    const MigrationOutcome outcome = migrateDatabase(source, target.db());
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.error, u"目标数据库中已有本店的数据（表 %1），迁移只写入空数据库。"_s.arg(table));
    QCOMPARE(dump(target.db()), before);
}

// The money compared is what the amounts add up to: 销售详细 sums its line
// totals, not the unit prices beside them; goods prices are no amount.
void TableCopyTest::comparedMoneyIsAmountsNotPrices()
{
    test::TempRunDir dir;
    DbConnection source;
    QVERIFY(source.openSqlite(dir.file(u"source.db"_s)));
    QVERIFY(createSchemaWithSeed(source));
    // The line totals are 2 × 12.5 = 25 and 3 × 0.5 = 1.5, together 26.5. The unit prices add up
    // to 13, so summing them instead, or as well, would give a visibly different figure.
    for (const auto &[price, quantity, total] : {std::tuple{u"12.5"_s, u"2"_s, u"25"_s}, {u"0.5"_s, u"3"_s, u"1.5"_s}})
        QVERIFY(test::write(source, Sql::insert(u"销售详细"_s, {{u"主单据"_s, u"XS1"_s}, {u"单价"_s, price},
                                                                {u"数量"_s, quantity}, {u"合计"_s, total}})));
    // Three prices are set here and no amount, so the money reported for 库存 has to stay 0.
    QVERIFY(test::write(source, Sql::insert(u"库存"_s, {{u"单据"_s, u"LK1"_s}, {u"进价"_s, u"10"_s},
                                                        {u"批价"_s, u"11"_s}, {u"出价"_s, u"12"_s}})));
    test::TestDatabase target;
    const MigrationOutcome outcome = migrateDatabase(source, target.db());
    QVERIFY2(outcome.ok, qPrintable(outcome.error));
    QStringList sums;
    // The comparison lists tables in a fixed order, and the expected list relies on 库存 coming
    // before 销售详细.
    for (const TableComparison &c : outcome.comparison) {
        if (c.table == u"销售详细"_s || c.table == u"库存"_s)
            sums << u"%1 %2 %3"_s.arg(c.table, c.sourceMoney, c.targetMoney);
    }
    QCOMPARE(sums, (QStringList{u"库存 0 0"_s, u"销售详细 26.5 26.5"_s}));
}

// A copy cancelled or found unequal by its check leaves the target as it
// was: the server database without tables again, no new file. The next try
// then goes through.
void TableCopyTest::failedCopyLeavesTheTargetAsItWas_data()
{
    // The failing check is run only against the server, because the callback below makes its
    // change through the server's connection and can't reach into the file being written.
    QTest::addColumn<bool>("toFile");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("server, cancelled") << false << true;
    QTest::newRow("server, check fails") << false << false;
    QTest::newRow("file, cancelled") << true << true;
}

void TableCopyTest::failedCopyLeavesTheTargetAsItWas()
{
    QFETCH(bool, toFile);
    QFETCH(bool, cancel);
    test::TempRunDir dir;
    DbConnection source;
    QVERIFY(source.openSqlite(dir.file(u"source.db"_s)));
    QVERIFY(createSchemaWithSeed(source));
    QVERIFY(fillEveryColumn(source));
    const QStringList before = dump(source);
    test::TestDatabase server;
    DbConnection &target = server.db();
    QVERIFY2(dropEveryTable(target), qPrintable(target.errorText()));
    const QString file = dir.file(u"copy.db"_s);

    bool interfered = false;
    // The callback is told how many steps are done and stops the copy by returning false. When
    // cancelling, it lets steps up to 4 pass and refuses from step 5 on.
    const CopyProgress progress = [&](int done, int total) {
        if (cancel)
            return done < 5;
        // As the check begins, a row of the copy is changed behind its back.
        if (done * 2 == total && !interfered)
            interfered = test::write(target, u"update 单位 set 单位名称 = ? where ID = 1"_s, {u"箱"_s});
        return true;
    };
    const MigrationOutcome failed = toFile ? exportToStandaloneFile(source, file, progress)
                                           : migrateDatabase(source, target, progress);
    QVERIFY(!failed.ok);
    if (cancel) {
        QCOMPARE(failed.error, u"已取消"_s);
    } else {
        QVERIFY(interfered);
        // Both sides have 18 rows and an amount of 0, so counts and sums agree. Only comparing the
        // contents finds the renamed unit.
        QCOMPARE(failed.error, u"迁移后核对不一致，目标数据库保持原样：\n单位：原 18 行（金额 0），新 18 行（金额 0），内容不同"_s);
    }
    QVERIFY(!hasSchema(target));
    // The pattern also matches names such as copy.db.part, so an unfinished file left behind fails
    // the test too.
    QCOMPARE(QDir(dir.path()).entryList({u"copy.db*"_s}, QDir::Files), QStringList{});

    const MigrationOutcome retried = toFile ? exportToStandaloneFile(source, file) : migrateDatabase(source, target);
    QVERIFY2(retried.ok, qPrintable(retried.error));
    DbConnection copy;
    // The result is read through a newly opened connection, so what counts is the data actually
    // committed, not the state of the connection that did the copying.
    QVERIFY(toFile ? copy.openSqlite(file) : server.openAnother(copy));
    QCOMPARE(dump(copy), before);
}

// A data file's tables: names in any letter case, columns by name, a
// column we do not know reported, a table it lacks left as it was, a
// password in clear hashed.
void TableCopyTest::sourceRowsMappedByName()
{
    test::TestDatabase target;
    DbConnection &db = target.db();
    // 单位 is left out of the source below, so its seeded names must still be there at the end.
    const QList<QStringList> unitsBefore = test::storedRows(db, u"单位"_s, {u"单位名称"_s});
    test::MemorySource source;
    // The phone number arrives as a floating-point value and must be stored as plain digits,
    // without exponent or decimals. The missing phone number reads back as empty text. 旧字段 is a
    // column the schema doesn't have.
    source.data.insert(u"客户"_s, {{u"ID"_s, u"姓名"_s, u"手机"_s, u"旧字段"_s, u"时间"_s},
                                   {{7, u"张三"_s, 13912345678.0, u"x"_s, QDateTime(QDate(2008, 3, 9), QTime(0, 0))},
                                    {9, u"李四"_s, QVariant(), u"y"_s, QDateTime(QDate(2009, 1, 2), QTime(8, 5))}}});
    // Table and ID column are in lower case here although the schema writes User1, and the
    // password is in clear.
    source.data.insert(u"user1"_s, {{u"id"_s, u"numbers"_s, u"cipher"_s, u"jurisdiction"_s},
                                    {{1, u"admin"_s, u"secret"_s, u"管理员"_s}}});
    // The moment is given as ISO text rather than a date value, and has to be converted.
    source.data.insert(u"计划"_s, {{u"ID"_s, u"名称"_s, u"时间"_s}, {{3, u"盘点"_s, u"2012-05-01T09:00:00"_s}}});
    // A table that isn't one of ours is passed over without an error and doesn't appear among the
    // three copied tables.
    source.data.insert(u"MSysObjects"_s, {{u"Id"_s}, {{1}}});
    const CopyOutcome outcome = copyIntoDatabase(source, db);
    QVERIFY2(outcome.ok, qPrintable(outcome.error));
    QCOMPARE(outcome.tables.size(), 3);
    QCOMPARE(outcome.tables[1].table, u"客户"_s);
    QCOMPARE(outcome.tables[1].rows, 2);
    QCOMPARE(outcome.tables[1].unknownColumns, QStringList{u"旧字段"_s});
    QVERIFY(outcome.missingTables.contains(u"单位"_s));
    // A moment at midnight is shown as a date alone, while 8:05 keeps its time.
    QCOMPARE(test::storedRows(db, u"客户"_s, {u"ID"_s, u"姓名"_s, u"手机"_s, u"时间"_s}),
             (QList<QStringList>{{u"7"_s, u"张三"_s, u"13912345678"_s, u"2008年3月9日"_s},
                                 {u"9"_s, u"李四"_s, u""_s, u"2009年1月2日 8:05:00"_s}}));
    QCOMPARE(test::storedRows(db, u"计划"_s, {u"名称"_s}), (QList<QStringList>{{u"盘点"_s}}));
    QCOMPARE(db.scalar(u"select 时间 from 计划"_s).toDateTime(), QDateTime(QDate(2012, 5, 1), QTime(9, 0)));
    const QString cipher = db.scalar(u"select cipher from User1 where numbers = ?"_s, {u"admin"_s}).toString();
    QVERIFY(isPasswordHash(cipher));
    QVERIFY(verifyPassword(cipher, u"secret"_s));
    QCOMPARE(test::storedRows(db, u"单位"_s, {u"单位名称"_s}), unitsBefore);
}

void TableCopyTest::badSourcesChangeNothing_data()
{
    // A case consists of one table with a single row and the exact error expected for it. An empty
    // error means that only the beginning of the message is compared.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QVariantList>("row");
    QTest::addColumn<QString>("error");
    QTest::newRow("no table of ours") << u"DateTest"_s << QStringList{u"IDCol"_s} << QVariantList{1}
                                      << u"文件中没有本系统的数据表"_s;
    QTest::newRow("picture in a text column") << u"客户"_s << QStringList{u"ID"_s, u"姓名"_s}
                                              << QVariantList{1, QByteArray("\x89PNG")}
                                              << u"表 客户 第 1 行的“姓名”无法存入：二进制数据"_s;
    QTest::newRow("text in a picture column") << u"客户"_s << QStringList{u"ID"_s, u"头像"_s}
                                              << QVariantList{1, u"photo.jpg"_s}
                                              << u"表 客户 第 1 行的“头像”无法存入：photo.jpg"_s;
    QTest::newRow("no date in a date column") << u"计划"_s << QStringList{u"ID"_s, u"时间"_s}
                                              << QVariantList{1, u"明天"_s} << u"表 计划 第 1 行的“时间”无法存入：明天"_s;
    // The name is 51 characters long, more than the column takes. Only the start of this message,
    // with table and row number, is fixed by the test.
    QTest::newRow("text too long") << u"单位"_s << QStringList{u"ID"_s, u"单位名称"_s}
                                   << QVariantList{1, QString(51, u'长')} << u""_s;
}

void TableCopyTest::badSourcesChangeNothing()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    QFETCH(QVariantList, row);
    QFETCH(QString, error);
    test::TestDatabase target;
    DbConnection &db = target.db();
    const QStringList before = dump(db);
    test::MemorySource source;
    // A good table first: it must not stay behind when a later one fails.
    source.data.insert(u"User1"_s, {{u"id"_s, u"numbers"_s}, {{5, u"收银"_s}}});
    // Without this the good User1 table would count as a table of ours and the copy would not fail
    // for the reason being tested.
    if (table == u"DateTest"_s)
        source.data.clear();
    source.data.insert(table, {columns, {row}});
    const CopyOutcome outcome = copyIntoDatabase(source, db);
    QVERIFY(!outcome.ok);
    if (error.isEmpty())
        QVERIFY2(outcome.error.startsWith(u"表 单位 第 1 行无法存入："_s), qPrintable(outcome.error));
    else
        QCOMPARE(outcome.error, error);
    // A failed copy reports no tables, not even the good one, and the dump below shows that the
    // account with ID 5 was not kept.
    QVERIFY(outcome.tables.isEmpty());
    QCOMPARE(dump(db), before);
}

void TableCopyTest::manyRows()
{
    test::TestDatabase target;
    DbConnection &db = target.db();
    test::MemorySource source;
    test::MemorySource::Table lines{{u"ID"_s, u"主单据"_s, u"名称"_s, u"数量"_s, u"单价"_s, u"合计"_s}, {}};
    // Integer division spreads three lines over a document: rows 1 and 2 belong to XS0, rows 3 to
    // 5 to XS1, and rows 9999 and 10000 to XS3333, which the last check reads back.
    for (int i = 1; i <= 10000; ++i)
        lines.rows.append({i, u"XS%1"_s.arg(i / 3), u"内存条"_s, u"2"_s, u"0.05"_s, u"0.1"_s});
    source.data.insert(u"销售详细"_s, lines);
    const CopyOutcome outcome = copyIntoDatabase(source, db);
    QVERIFY2(outcome.ok, qPrintable(outcome.error));
    QCOMPARE(outcome.tables.first().rows, 10000);
    QCOMPARE(target.count(u"销售详细"_s), 10000);
    QCOMPARE(target.storedText(u"销售详细"_s, 10000, u"主单据"_s), u"XS3333"_s);
}

// The class with Q_OBJECT is defined in a source file, so its generated moc code has to be
// included after it.
SHOPDESK_TEST(TableCopyTest)
#include "tablecopy_test.moc"
