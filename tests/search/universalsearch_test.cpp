/*
 * Checks what searchEverything returns for a small known set of records, and that the search index
 * stays true to the tables behind it. A new database is filled before every test, so a test may
 * edit, delete or drop the index without touching the next one. Most comparisons go through
 * found(), which flattens an outcome into "kind key" texts, so both the order of the groups and
 * the order of the records within them are part of what is expected. The last tests take the index
 * away and build it again, once alone and once from two connections.
 */
#include "testregistry.h"
#include "testsupport.h"

#include "db/dbconnection.h"
#include "db/schema.h"
#include "db/searchindex.h"
#include "db/sqlshapes.h"
#include "people/customers.h"
#include "search/universalsearch.h"
#include "service/serviceorders.h"

#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(shopdesk::FoundKind)

// The search over every kind of record, through the index and without it,
// kept in step with saves, edits and deletes.
class UniversalSearchTest : public QObject {
    Q_OBJECT
private slots:
    // Qt calls this before each test function and again for each data row, so customerId_ and
    // orderId_ belong to the current database only.
    void init();
    void cleanup() { database_.reset(); }
    void findsEachKind_data();
    void findsEachKind();
    void indexFollowsEditsAndDeletes();
    void newestFirstAPageAtATime();
    void ordersNameTheirCustomer();
    void olderDatabaseGetsItsIndex();
    void twoWorkstationsBuildTheIndexAtOnce();

private:
    std::unique_ptr<test::TestDatabase> database_;
    qint64 customerId_ = 0;
    qint64 orderId_ = 0;
};

namespace {

bool insertRow(DbConnection &db, const QString &table, const ColumnValues &values)
{
    // The steps are chained so that the commit is reached only after the transaction has started
    // and the write has succeeded. The table must be one that findTable knows, since its result is
    // dereferenced at once.
    Transaction tx(db, Tx::Write);
    return tx.started() && test::write(db, Sql::insert(*findTable(table), values)) && tx.commit();
}

// "kind key" of every record found, group by group.
QStringList found(DbConnection &db, const QString &typed, int perKind = 20)
{
    const SearchOutcome outcome = searchEverything(db, typed, perKind);
    // A failed search becomes an entry of its own, so a row that expects an empty list cannot pass
    // on an error, and the mismatch prints the error text.
    if (outcome.failed)
        return {u"failed: "_s + outcome.error};
    QStringList out;
    for (const FoundGroup &g : outcome.groups) {
        for (const FoundRecord &r : g.records)
            out << foundKindCaption(g.kind) + u' ' + r.key;
    }
    return out;
}

// The database as an older version left it: no search index.
bool dropSearchIndex(DbConnection &db)
{
    // SQLite keeps its search objects in one list, where entries without sql are passed over. The
    // first drop that fails ends the work, and its error stays readable in the connection for the
    // caller's message.
    if (db.dialect().engine() == Engine::Sqlite) {
        for (const SearchObject &o : sqliteSearchObjects()) {
            if (!o.sql.isEmpty() && !test::write(db, u"drop %1 %2"_s.arg(o.type, o.name)))
                return false;
        }
        return true;
    }
    // On the other engines there is one index for each searched column, and its name is made from
    // the table and the column. A missing one is no error here, because of "if exists".
    for (const SearchedTable &t : searchedTables()) {
        for (const QString &c : t.columns) {
            if (!test::write(db, u"drop index if exists 搜索_%1_%2"_s.arg(t.table, c)))
                return false;
        }
    }
    return true;
}

} // namespace

void UniversalSearchTest::init()
{
    database_ = std::make_unique<test::TestDatabase>();
    DbConnection &db = database_->db();
    Customer c;
    c.number = u"KH2012511"_s;
    c.name = u"张三"_s;
    c.initials = u"ZS"_s;
    c.mobile = u"13912345678"_s;
    c.phone = u"0755-8800"_s;
    // The ID is kept for the tests that edit and delete this customer later. The order below
    // stores the number KH2012511 as its customer, which is what lets its detail show 张三.
    QVERIFY(addCustomer(db, c, &customerId_));
    ServiceOrder o;
    o.number = u"YW2012511"_s;
    o.customer = u"KH2012511"_s;
    o.mobile = u"13700001234"_s;
    o.model = u"LED42"_s;
    o.serial = u"SN-ABC12345"_s;
    o.chassis = u"MS82"_s;
    QVERIFY(addServiceOrder(db, o, &orderId_));
    QVERIFY(insertRow(db, u"销售"_s, {{u"单据"_s, u"XS2012511-1"_s}, {u"客户"_s, u"李四"_s}, {u"金额"_s, u"120"_s}}));
    QVERIFY(insertRow(db, u"库存"_s,
                      {{u"单据"_s, u"LK2012511"_s}, {u"名称"_s, u"液晶电视"_s}, {u"首拼"_s, u"YJDS"_s},
                       {u"型号"_s, u"TV-55X"_s}, {u"条码"_s, u"6901234500090"_s}, {u"数量"_s, u"3"_s}}));
    QVERIFY(insertRow(db, u"欠款"_s, {{u"账号"_s, u"ZH001"_s}, {u"名称"_s, u"宏达公司"_s}, {u"欠款余额"_s, u"0"_s}}));
    // Characters that like and the index treat specially, to be found as typed.
    QVERIFY(insertRow(db, u"客户"_s, {{u"编号"_s, u"KHX9"_s}, {u"姓名"_s, u"O'Neil \"老王\" 5%_折"_s}}));
}

void UniversalSearchTest::findsEachKind_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("middle of a mobile number") << u"5678"_s << QStringList{u"客户 KH2012511"_s};
    QTest::newRow("part of a phone number") << u"8800"_s << QStringList{u"客户 KH2012511"_s};
    QTest::newRow("serial, other letter case") << u"abc123"_s << QStringList{u"业务单 YW2012511"_s};
    QTest::newRow("chassis") << u"ms82"_s << QStringList{u"业务单 YW2012511"_s};
    // 00012 sits inside the order's mobile 13700001234 and nowhere in the customer's 13912345678,
    // so only the order may come back.
    QTest::newRow("service mobile") << u"00012"_s << QStringList{u"业务单 YW2012511"_s};
    // The key of goods is an ID known only after the insert, so %1 holds its place until
    // findsEachKind fills it in.
    QTest::newRow("barcode") << u"6901234"_s << QStringList{u"商品 %1"_s};
    QTest::newRow("goods initials") << u"yjd"_s << QStringList{u"商品 %1"_s};
    QTest::newRow("sales customer") << u"李四"_s << QStringList{u"销售单 XS2012511-1"_s};
    QTest::newRow("two characters") << u"宏达"_s << QStringList{u"欠款账户 ZH001"_s};
    // One text found in four tables also fixes the order of the groups: customers, service orders,
    // sales, goods.
    QTest::newRow("a number of two kinds") << u"2012511"_s
                                           << QStringList{u"客户 KH2012511"_s, u"业务单 YW2012511"_s,
                                                          u"销售单 XS2012511-1"_s, u"商品 %1"_s};
    QTest::newRow("spaces around") << u"  张三 "_s << QStringList{u"客户 KH2012511"_s};
    QTest::newRow("nothing matches") << u"99999"_s << QStringList{};
    // Blank input finds nothing; it must not turn into a pattern that matches every record.
    QTest::newRow("empty") << u"   "_s << QStringList{};
    // As a wildcard, % would bring back every kind; taken as a letter it is only in the name of
    // KHX9.
    QTest::newRow("percent") << u"%"_s << QStringList{u"客户 KHX9"_s};
    QTest::newRow("percent and underscore") << u"5%_"_s << QStringList{u"客户 KHX9"_s};
    // Read as a wildcard, 1_3 would match the 123 in 13912345678, so an empty result shows that
    // the underscore stands for itself.
    QTest::newRow("underscore not any letter") << u"1_3"_s << QStringList{};
    QTest::newRow("underscore") << u"_"_s << QStringList{u"客户 KHX9"_s};
    QTest::newRow("single quote") << u"O'N"_s << QStringList{u"客户 KHX9"_s};
    QTest::newRow("double quotes") << u"\"老王\""_s << QStringList{u"客户 KHX9"_s};
    QTest::newRow("one double quote") << u"\""_s << QStringList{u"客户 KHX9"_s};
    // 5678 alone finds the customer, so this row fails if the quote is silently dropped from what
    // was typed.
    QTest::newRow("double quote not matching") << u"\"5678"_s << QStringList{};
    QTest::newRow("quote and wildcard") << u"a'%\"*"_s << QStringList{};
    QTest::newRow("fts syntax") << u"NEAR(a b) OR c:*"_s << QStringList{};
    // Expecting an empty list here also means that the search ends without an error, as found()
    // would return the failure as an entry.
    QTest::newRow("very long") << QString(10000, u'5') << QStringList{};
}

void UniversalSearchTest::findsEachKind()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    DbConnection &db = database_->db();
    // Goods are found by their ID (their page selects by it).
    const QString goodsId = QString::number(db.scalar(u"select ID from 库存 where 单据 = ?"_s, {u"LK2012511"_s}).toLongLong());
    // Only texts with the place marker go through arg, which prints a warning when there is none
    // to replace.
    for (QString &e : expected)
        e = e.contains(u"%1"_s) ? e.arg(goodsId) : e;
    // Joined into one text, a mismatch prints both whole results and not just the first entry that
    // differs.
    QCOMPARE(found(db, typed).join(u"; "_s), expected.join(u"; "_s));
}

void UniversalSearchTest::indexFollowsEditsAndDeletes()
{
    DbConnection &db = database_->db();
    std::optional<Customer> c = readCustomer(db, customerId_);
    QVERIFY(c);
    // The update takes the customer as it was read as well as the changed one, so the copy has to
    // be made before the mobile is replaced.
    const Customer shown = *c;
    c->mobile = u"18600004321"_s;
    QCOMPARE(updateCustomer(db, shown, *c), EditSave::Saved);
    // Both sides of the edit are checked: the old digits must leave the index and the new ones,
    // 04321 in 18600004321, must enter it.
    QCOMPARE(found(db, u"5678"_s), QStringList());
    QCOMPARE(found(db, u"04321"_s), QStringList{u"客户 KH2012511"_s});
    // A stock change (not a searched column) leaves the index as it was.
    QVERIFY(test::write(db, u"update 库存 set 数量 = ? where 单据 = ?"_s, {u"2"_s, u"LK2012511"_s}));
    QCOMPARE(found(db, u"6901234"_s).size(), 1);
    QVERIFY(deleteCustomer(db, customerId_));
    QCOMPARE(found(db, u"04321"_s), QStringList());
    // The order was not removed along with its customer, so its index entries are checked by a
    // delete of their own.
    QVERIFY(deleteServiceOrder(db, orderId_));
    QCOMPARE(found(db, u"ABC123"_s), QStringList());
}

void UniversalSearchTest::newestFirstAPageAtATime()
{
    DbConnection &db = database_->db();
    for (int i = 1; i <= 12; ++i) {
        Customer c;
        c.number = u"KH%1"_s.arg(i);
        c.name = u"客户%1"_s.arg(i);
        // The two-digit padding makes customer 12 135000012888. No record from init() holds 888,
        // so the twelve customers added here are the only matches.
        c.mobile = u"1350000%1"_s.arg(i, 2, 10, QLatin1Char('0')) + u"888"_s;
        QVERIFY(addCustomer(db, c));
    }
    const SearchOutcome outcome = searchEverything(db, u"888"_s, 10);
    QVERIFY(!outcome.failed);
    QCOMPARE(outcome.groups.size(), 1);
    const FoundGroup &g = outcome.groups.first();
    QCOMPARE(g.kind, FoundKind::Customer);
    QCOMPARE(g.records.size(), 10);
    // Ten of twelve are returned, KH12 down to KH3, and the flag tells that KH2 and KH1 are left.
    // With a limit of 20 all twelve fit and the flag is off.
    QVERIFY(g.more);
    QCOMPARE(g.records.first().key, u"KH12"_s);
    QCOMPARE(g.records.first().title, u"客户12"_s);
    QCOMPARE(g.records.first().detail, u"KH12  135000012888"_s);
    QCOMPARE(g.records.last().key, u"KH3"_s);
    const SearchOutcome all = searchEverything(db, u"888"_s, 20);
    QCOMPARE(all.groups.first().records.size(), 12);
    QVERIFY(!all.groups.first().more);
}

// An order's detail names its customer, not the code it stores; a walk-in
// customer's typed name stays.
void UniversalSearchTest::ordersNameTheirCustomer()
{
    DbConnection &db = database_->db();
    const auto detailOf = [&db](const QString &typed) {
        const SearchOutcome outcome = searchEverything(db, typed, 10);
        // With no group the detail is empty, and value(0) gives a default record for an empty
        // list, so a search without results fails the comparison and does not crash.
        return outcome.groups.isEmpty() ? QString() : outcome.groups.first().records.value(0).detail;
    };
    QCOMPARE(detailOf(u"YW2012511"_s), u"张三  LED42  SN-ABC12345  13700001234"_s);
    QCOMPARE(detailOf(u"XS2012511-1"_s), u"李四  120"_s);
}

// A database made before the index existed searches by a scan until the
// index is built, then finds the rows stored before.
void UniversalSearchTest::olderDatabaseGetsItsIndex()
{
    DbConnection &db = database_->db();
    QVERIFY(searchIndexComplete(db));
    QVERIFY2(dropSearchIndex(db), qPrintable(db.errorText()));
    QVERIFY(!searchIndexComplete(db));
    QCOMPARE(found(db, u"5678"_s), QStringList{u"客户 KH2012511"_s});
    QList<int> steps;
    // The progress call comes after each step with a count that starts at 1 and ends at the total,
    // so the steps recorded are 1 to 5.
    QVERIFY2(addSearchIndexes(db, [&steps](int done, int total) {
                 QCOMPARE(total, 5);
                 steps << done;
             }),
             qPrintable(db.errorText()));
    QCOMPARE(steps, (QList<int>{1, 2, 3, 4, 5}));
    QVERIFY(searchIndexComplete(db));
    QCOMPARE(found(db, u"5678"_s), QStringList{u"客户 KH2012511"_s});
    QCOMPARE(found(db, u"abc123"_s), QStringList{u"业务单 YW2012511"_s});
    // Built once: a second run finds nothing to do.
    QVERIFY(addSearchIndexes(db));
}

// Two workstations of an older database start together: both builds end
// well and the index is built once.
void UniversalSearchTest::twoWorkstationsBuildTheIndexAtOnce()
{
    DbConnection &db = database_->db();
    QVERIFY(dropSearchIndex(db));
    test::RaceCounts counts;
    // Each side runs on its own connection. The one that comes second must also report success, so
    // both count as done and any false return would leave the count below 2.
    QVERIFY(test::race(*database_, 2,
                       [](DbConnection &own, int) {
                           return addSearchIndexes(own) ? test::RaceOutcome::Done : test::RaceOutcome::Other;
                       },
                       &counts));
    QCOMPARE(counts.done, 2);
    QVERIFY(searchIndexComplete(db));
    QCOMPARE(found(db, u"abc123"_s), QStringList{u"业务单 YW2012511"_s});
}

SHOPDESK_TEST(UniversalSearchTest)
#include "universalsearch_test.moc"
