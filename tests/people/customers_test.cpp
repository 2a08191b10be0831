/*
 * Checks the functions that store, read, change, delete, search and number customers, calling them
 * directly without a window. The tests that touch the database build their own PeopleFixture and
 * rely on its tables starting empty, as their row counts show. Statements built by the search,
 * history and day functions run through firstColumn, which turns a result into a list that can be
 * compared whole, order included. fullCustomer supplies a record whose values tell from which
 * column they came.
 */
#include "peoplefixture.h"
#include "testregistry.h"

#include "db/recordset.h"
#include "people/customerlist.h"
#include "people/customers.h"

#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
// The first column of every row of the statement.
QStringList firstColumn(DbConnection &db, const Statement &statement, const QString &column)
{
    RecordSet rs(db);
    // A statement that fails gives one marker entry, so a test that expects an empty list cannot
    // pass because of an SQL error.
    if (!rs.openQuery(statement))
        return {u"<failed>"_s};
    QStringList out;
    // Reading starts on the row that opening leaves current; a result without rows skips the loop
    // and gives an empty list.
    for (; !rs.atEnd(); rs.moveNext())
        out << rs.readText(column);
    return out;
}

// Puts "值-" and the column name into each text field, so 姓名 holds 值-姓名. Two columns swapped in a
// statement then show up as unequal texts, which one shared value would hide.
Customer fullCustomer()
{
    Customer c;
    for (const CustomerTextColumn &col : customerTextColumns())
        c.*col.field = u"值-"_s + col.column;
    c.photo = test::pngBytes(Qt::red);
    return c;
}
} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data runs first and fills a table,
// and the slot of the same name without the ending then runs once for each row.
class CustomersTest : public QObject {
    Q_OBJECT
private slots:
    void addStoresEveryColumn();
    void updateKeepsNumberAndDay();
    void updateOfMissingRowFails();
    void deleteRemovesOnlyThatRow();
    void requiredFields_data();
    void requiredFields();
    void quoteInNameAndSearches();
    void searchEntries_data();
    void searchEntries();
    void historyMatchesExactly();
    void dayFilters();
    void numberProposalAndCommit();
};

void CustomersTest::addStoresEveryColumn()
{
    test::PeopleFixture f;
    const Customer c = fullCustomer();
    qint64 id = 0;
    QVERIFY(addCustomer(f.db(), c, &id));
    QVERIFY(id > 0);
    // The columns are checked by name before readCustomer is used: if writing and reading mixed up
    // the same two fields, the round trip below would still agree.
    for (const CustomerTextColumn &col : customerTextColumns())
        QCOMPARE(f.customerText(id, col.column), u"值-"_s + col.column);
    QCOMPARE(f.db().scalar(u"select 头像 from 客户 where ID=?"_s, {id}).toByteArray(), c.photo);

    const std::optional<Customer> back = readCustomer(f.db(), id);
    QVERIFY(back);
    QCOMPARE(back->id, id);
    for (const CustomerTextColumn &col : customerTextColumns())
        QCOMPARE((*back).*col.field, c.*col.field);
    QCOMPARE(back->photo, c.photo);
    // The table holds one row, so id + 100 belongs to nobody and the result must be an empty
    // optional.
    QVERIFY(!readCustomer(f.db(), id + 100));
}

void CustomersTest::updateKeepsNumberAndDay()
{
    test::PeopleFixture f;
    const qint64 id = f.addCustomer(u"张三"_s, u"KH1"_s);
    Customer changed = fullCustomer();
    changed.photo = test::pngBytes(Qt::blue);
    // The first argument is the record as loaded and carries the id; the second holds the new
    // values. Its 编号 and 时间 differ from the stored ones on purpose, to show that they are left out
    // of the update.
    QCOMPARE(updateCustomer(f.db(), *readCustomer(f.db(), id), changed), EditSave::Saved);
    for (const CustomerTextColumn &col : customerTextColumns()) {
        QString expected = u"值-"_s + col.column;
        if (col.column == u"编号"_s)
            expected = u"KH1"_s;
        else if (col.column == u"时间"_s)
            expected = u"2012年5月1日"_s;
        QCOMPARE(f.customerText(id, col.column), expected);
    }
    QCOMPARE(f.db().scalar(u"select 头像 from 客户 where ID=?"_s, {id}).toByteArray(), changed.photo);
}

void CustomersTest::updateOfMissingRowFails()
{
    test::PeopleFixture f;
    const qint64 id = f.addCustomer(u"张三"_s, u"KH1"_s);
    Customer gone = fullCustomer();
    // With a single row in the table, id + 1 names a row that does not exist, as if it had been
    // deleted since it was loaded.
    gone.id = id + 1;
    QCOMPARE(updateCustomer(f.db(), gone, fullCustomer()), EditSave::Changed);
    QCOMPARE(f.customerText(id, u"姓名"_s), u"张三"_s);
    QCOMPARE(f.count(u"客户"_s), 1);
}

void CustomersTest::deleteRemovesOnlyThatRow()
{
    test::PeopleFixture f;
    const qint64 a = f.addCustomer(u"张三"_s, u"KH1"_s);
    const qint64 b = f.addCustomer(u"李四"_s, u"KH2"_s);
    // This sales line names the customer about to be deleted and must outlive that row.
    f.addSalesLine(u"张三"_s, u"电视"_s);
    QVERIFY(deleteCustomer(f.db(), a));
    QCOMPARE(f.count(u"客户"_s), 1);
    QCOMPARE(f.customerText(b, u"姓名"_s), u"李四"_s);
    // What names the customer elsewhere stays.
    QCOMPARE(f.count(u"销售详细"_s), 1);
}

void CustomersTest::requiredFields_data()
{
    QTest::addColumn<QString>("emptied");
    // An empty name matches no column, so nothing is cleared and the check must succeed.
    QTest::newRow("all given") << QString();
    for (const char16_t *column : {u"姓名", u"性别", u"类型", u"手机", u"电话", u"地址"})
        QTest::newRow(QString::fromUtf16(column).toUtf8().constData()) << QString::fromUtf16(column);
}

void CustomersTest::requiredFields()
{
    QFETCH(QString, emptied);
    Customer c = fullCustomer();
    for (const CustomerTextColumn &col : customerTextColumns()) {
        if (col.column == emptied)
            (c.*col.field).clear();
    }
    // Clearing any one of the six listed columns must turn the result to false.
    QCOMPARE(hasRequiredFields(c), emptied.isEmpty());
}

void CustomersTest::quoteInNameAndSearches()
{
    test::PeopleFixture f;
    Customer c = fullCustomer();
    c.name = u"O'Neil"_s;
    c.initials = u"O'NEIL"_s;
    qint64 id = 0;
    QVERIFY(addCustomer(f.db(), c, &id));
    f.addCustomer(u"张三"_s, u"KH1"_s);
    QCOMPARE(f.customerText(id, u"姓名"_s), u"O'Neil"_s);
    const Dialect &d = f.db().dialect();
    QCOMPARE(firstColumn(f.db(), customerSearchStatement(d, u"姓名"_s, u"O'Neil"_s), u"姓名"_s),
             QStringList{u"O'Neil"_s});
    // Lower-case "o'n" has to find "O'NEIL", so this search ignores case and accepts a part of the
    // value.
    QCOMPARE(firstColumn(f.db(), customerSearchStatement(d, u"首拼"_s, u"o'n"_s), u"姓名"_s),
             QStringList{u"O'Neil"_s});
    // Pasted into the SQL text, this input would make the condition true for both rows. Bound as a
    // value it matches none, under every caption.
    for (const QString &caption : customerSearchCaptions())
        QCOMPARE(firstColumn(f.db(), customerSearchStatement(d, caption, u"' OR '1'='1"_s), u"姓名"_s),
                 QStringList());
    QCOMPARE(f.count(u"客户"_s), 2);
    QCOMPARE(f.customerText(id, u"姓名"_s), u"O'Neil"_s);
}

void CustomersTest::searchEntries_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("number") << u"客户编号"_s << u"KH2"_s << QStringList{u"李四"_s};
    QTest::newRow("name part") << u"姓名"_s << u"张"_s << QStringList{u"张三"_s, u"张三丰"_s};
    QTest::newRow("type") << u"类型"_s << u"老客"_s << QStringList{u"张三"_s, u"李四"_s, u"张三丰"_s};
    // 1500-2000 and 2000-2500 both contain 2000, while 3000-4000 does not.
    QTest::newRow("income contains 2000") << u"收入状况"_s << u"2000"_s << QStringList{u"张三"_s, u"李四"_s};
    QTest::newRow("mobile") << u"手机"_s << u"139KH3"_s << QStringList{u"张三丰"_s};
    QTest::newRow("landline") << u"电话"_s << u"0571-KH1"_s << QStringList{u"张三"_s};
    QTest::newRow("initials") << u"首拼"_s << u"张三丰"_s << QStringList{u"张三丰"_s};
    QTest::newRow("empty text lists all") << u"姓名"_s << QString() << QStringList{u"张三"_s, u"李四"_s, u"张三丰"_s};
    // As a LIKE wildcard, % would list all three customers; taken as a plain character it occurs
    // in no name.
    QTest::newRow("wildcard is literal") << u"姓名"_s << u"%"_s << QStringList();
}

void CustomersTest::searchEntries()
{
    QFETCH(QString, caption);
    QFETCH(QString, typed);
    QFETCH(QStringList, names);
    test::PeopleFixture f;
    f.addCustomer(u"张三"_s, u"KH1"_s, u"2012年5月1日"_s, u"1500-2000"_s);
    f.addCustomer(u"李四"_s, u"KH2"_s, u"2012年5月1日"_s, u"2000-2500"_s);
    f.addCustomer(u"张三丰"_s, u"KH3"_s, u"2012年5月1日"_s, u"3000-4000"_s);
    // The lists are compared in order, so the rows must come back in the order they were added
    // above.
    QCOMPARE(firstColumn(f.db(), customerSearchStatement(f.db().dialect(), caption, typed), u"姓名"_s), names);
    // 地址 is a column of the table but no search entry, and yields an invalid statement whatever
    // was typed.
    QVERIFY(!customerSearchStatement(f.db().dialect(), u"地址"_s, typed).isValid());
}

void CustomersTest::historyMatchesExactly()
{
    test::PeopleFixture f;
    // KH1 begins KH12, and 张三 begins 张三丰. A history that matched by part would mix the rows of the
    // two customers.
    f.addRepairCost(u"KH1"_s, u"主板"_s);
    f.addRepairCost(u"KH12"_s, u"电源"_s);
    // This row and the sales line 散卖 have no owner; a lookup with an empty key must not bring them
    // up.
    f.addRepairCost(QString(), u"无主"_s);
    f.addSalesLine(u"张三"_s, u"电视"_s);
    f.addSalesLine(u"张三丰"_s, u"冰箱"_s);
    f.addSalesLine(QString(), u"散卖"_s);
    QCOMPARE(firstColumn(f.db(), repairHistoryStatement(u"KH1"_s), u"名称"_s), QStringList{u"主板"_s});
    QCOMPARE(firstColumn(f.db(), repairHistoryStatement(u"KH12"_s), u"名称"_s), QStringList{u"电源"_s});
    QCOMPARE(firstColumn(f.db(), purchaseHistoryStatement(u"张三"_s), u"名称"_s), QStringList{u"电视"_s});
    QCOMPARE(firstColumn(f.db(), purchaseHistoryStatement(u"张三丰"_s), u"名称"_s), QStringList{u"冰箱"_s});
    // No key belongs to no one.
    QCOMPARE(firstColumn(f.db(), repairHistoryStatement(QString()), u"名称"_s), QStringList());
    QCOMPARE(firstColumn(f.db(), purchaseHistoryStatement(QString()), u"名称"_s), QStringList());
    QCOMPARE(firstColumn(f.db(), purchaseHistoryStatement(u"' OR '1'='1"_s), u"名称"_s), QStringList());
}

void CustomersTest::dayFilters()
{
    test::PeopleFixture f;
    f.addCustomer(u"张三"_s, u"KH1"_s, u"2012年5月1日"_s);
    f.addCustomer(u"李四"_s, u"KH2"_s, u"2012年5月11日"_s);
    f.addSalesLine(u"张三"_s, u"电视"_s, u"20120501"_s);
    f.addSalesLine(u"张三"_s, u"冰箱"_s, u"20120511"_s);
    f.addSalesLine(u"张三"_s, u"空调"_s, u"20120601"_s);
    QCOMPARE(orderDayDigits(QDate(2012, 5, 1)), u"20120501"_s);
    QCOMPARE(firstColumn(f.db(), customersAddedOnStatement(QDate(2012, 5, 1)), u"姓名"_s), QStringList{u"张三"_s});
    QCOMPARE(firstColumn(f.db(), customersAddedOnStatement(QDate(2012, 5, 11)), u"姓名"_s), QStringList{u"李四"_s});
    QCOMPARE(firstColumn(f.db(), purchasesOnDayStatement(QDate(2012, 5, 1)), u"名称"_s), QStringList{u"电视"_s});
    QCOMPARE(firstColumn(f.db(), purchasesOnDayStatement(QDate(2012, 5, 11)), u"名称"_s), QStringList{u"冰箱"_s});
    // Any day stands for its month: 20 May selects 20120501 and 20120511 but not 20120601.
    QCOMPARE(firstColumn(f.db(), purchasesInMonthStatement(f.db().dialect(), QDate(2012, 5, 20)), u"名称"_s),
             (QStringList{u"电视"_s, u"冰箱"_s}));
}

void CustomersTest::numberProposalAndCommit()
{
    test::PeopleFixture f;
    const Settings &s = f.session.settings;
    // The day is kept without leading zeros, so 2012315 is 15 March 2012. With 1 as the last
    // ending, the next number is KH, 2012315 and 2.
    s.write(u"客户管理"_s, u"客户单据日期"_s, u"2012315"_s);
    s.write(u"客户管理"_s, u"单据结尾"_s, u"1"_s);
    Clock::setFixed(QDateTime(QDate(2012, 3, 15), QTime(9, 0)));
    ProposedNumber p = proposeCustomerNumber(s);
    QCOMPARE(p.number, u"KH20123152"_s);
    // Nothing is written before the row is stored.
    QCOMPARE(proposeCustomerNumber(s).number, u"KH20123152"_s);
    // Committing stores the ending 2, and from then on the proposal ends in 3.
    QVERIFY(commitNumber(s, DocumentKind::Customer, p));
    QCOMPARE(s.read(u"客户管理"_s, u"单据结尾"_s), u"2"_s);
    QCOMPARE(proposeCustomerNumber(s).number, u"KH20123153"_s);
    // On another day the ending starts again at 1: KH, 2012316 and 1 give KH20123161.
    Clock::setFixed(QDateTime(QDate(2012, 3, 16), QTime(9, 0)));
    QCOMPARE(proposeCustomerNumber(s).number, u"KH20123161"_s);
}

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included here as
// well.
SHOPDESK_TEST(CustomersTest)
#include "customers_test.moc"
