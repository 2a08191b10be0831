/*
 * Checks the rules for debt accounts on a real database, with no window involved: how numbers are
 * issued, which fields are required, and what adding, editing, deleting, listing and searching do
 * to the stored rows. The tests start from a BooksFixture, whose clock stands at 1 May 2012, call
 * the functions under test and read the columns back directly. Expected numbers such as QK2012511
 * depend on that clock and on the settings kept in the fixture's session.
 */
#include "books_fixture.h"
#include "testregistry.h"

#include "db/dbconnection.h"
#include "db/recordset.h"
#include "finance/debts.h"

#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
// An account that passes the required-field checks, so a test can spoil one field and know which
// one caused the refusal. The balance is left unset, and without an argument the number is empty.
DebtAccount account(const QString &number = QString())
{
    DebtAccount a;
    a.number = number;
    a.opened = u"2012年5月1日"_s;
    a.type = u"企业"_s;
    a.name = u"宏达公司"_s;
    a.credit = u"3"_s;
    a.phone = u"0571-88"_s;
    a.contact = u"李四"_s;
    a.initials = u"HDGS"_s;
    a.customerNumber = u"KH9"_s;
    a.property = u"不欠款"_s;
    return a;
}

// Picks one column out of a list that was read. A failed read becomes the single text <failed>, so
// a comparison fails with a readable value and the empty optional is not dereferenced.
QStringList column(const std::optional<std::vector<QStringList>> &rows, int c)
{
    if (!rows)
        return {u"<failed>"_s};
    QStringList out;
    for (const QStringList &row : *rows)
        out << row[c];
    return out;
}
} // namespace

class DebtTest : public QObject {
    Q_OBJECT
private slots:
    void addIssuesNumbersPerDay();
    void addStoresEveryColumn();
    void typedNumberCountsTheProposal();
    void duplicateNumberRefused();
    void requiredFields_data();
    void requiredFields();
    void editChangesOnlyItsColumns();
    void deleteTakesLinesAndRepaymentsOfExactlyThatNumber();
    void deleteOfMissingAccountFails();
    void listShowsBalanceAsNumber();
    void searches();
    void customerPickUp();
};

void DebtTest::addIssuesNumbersPerDay()
{
    test::BooksFixture f;
    const ProposedNumber first = proposeDebtAccountNumber(f.session.settings);
    // The number is QK, then year, month and day without leading zeros, then a counter: 2012, 5
    // and 1 give QK201251, and the day's first account adds another 1.
    QCOMPARE(first.number, u"QK201251"_s + u"1"_s);
    QString stored;
    QCOMPARE(addDebtAccount(f.db(), f.session.settings, account(first.number), first.number, &stored),
             DebtAddResult::Added);
    QCOMPARE(stored, u"QK2012511"_s);
    // Storing the account moved the counter on, so the next proposal ends in 2.
    QCOMPARE(proposeDebtAccountNumber(f.session.settings).number, u"QK2012512"_s);
    // A new day starts the counter again: 2 May gives QK201252 followed by 1.
    Clock::setFixed(QDateTime(QDate(2012, 5, 2), QTime(9, 0)));
    QCOMPARE(proposeDebtAccountNumber(f.session.settings).number, u"QK2012521"_s);
}

void DebtTest::addStoresEveryColumn()
{
    test::BooksFixture f;
    // Neither a typed number nor a proposal is passed, so the number found below, QK2012511, was
    // issued by the add itself.
    QCOMPARE(addDebtAccount(f.db(), f.session.settings, account(), QString()), DebtAddResult::Added);
    const qint64 id = f.db().scalar(u"select ID from 欠款"_s).toLongLong();
    // The balance is expected to be empty and not 0; only the list turns it into a number.
    // QCOMPARE treats a null and an empty QString as equal.
    const QList<std::pair<QString, QString>> expected{
        {u"账号"_s, u"QK2012511"_s}, {u"开户日期"_s, u"2012年5月1日"_s}, {u"类型"_s, u"企业"_s},
        {u"名称"_s, u"宏达公司"_s},  {u"信用度"_s, u"3"_s},             {u"欠款余额"_s, QString()},
        {u"电话"_s, u"0571-88"_s},   {u"联系人"_s, u"李四"_s},          {u"首拼"_s, u"HDGS"_s},
        {u"编号"_s, u"KH9"_s},       {u"属性"_s, u"不欠款"_s}};
    for (const auto &[c, value] : expected)
        QCOMPARE(f.text(u"欠款"_s, id, c), value);
}

// A typed number is stored as typed; the proposal is counted all the same
// (the counter is written after every account stored).
void DebtTest::typedNumberCountsTheProposal()
{
    test::BooksFixture f;
    const ProposedNumber proposed = proposeDebtAccountNumber(f.session.settings);
    QString stored;
    QCOMPARE(addDebtAccount(f.db(), f.session.settings, account(u"VIP-1"_s), proposed.number, &stored),
             DebtAddResult::Added);
    QCOMPARE(stored, u"VIP-1"_s);
    // QK2012511 was proposed but not used, and it is skipped all the same.
    QCOMPARE(proposeDebtAccountNumber(f.session.settings).number, u"QK2012512"_s);
}

void DebtTest::duplicateNumberRefused()
{
    test::BooksFixture f;
    f.addAccount(u"QK2012511"_s);
    // The proposal differs from the typed number, so the refusal comes from the number already
    // stored. The other fields are valid.
    QCOMPARE(addDebtAccount(f.db(), f.session.settings, account(u"QK2012511"_s), u"other"_s),
             DebtAddResult::Failed);
    QCOMPARE(f.count(u"欠款"_s), 1);
}

// Each row spoils one field of an otherwise valid account. The field text does two jobs: it
// selects the member to change and is the name that the reported problem must carry.
void DebtTest::requiredFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("type") << u"类型"_s << QString() << u"类型不能为空！"_s;
    QTest::newRow("contact") << u"联系人"_s << QString() << u"联系人不能为空！"_s;
    QTest::newRow("name") << u"名称"_s << QString() << u"名称不能为空！"_s;
    QTest::newRow("credit") << u"信用度"_s << u"好"_s << u"信用度必须是整数！"_s;
    QTest::newRow("long name") << u"名称"_s << QString(10000, u'x') << u"名称不能超过50个字！"_s;
}

void DebtTest::requiredFields()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    test::BooksFixture f;
    DebtAccount a = account();
    if (field == u"类型"_s)
        a.type = value;
    else if (field == u"联系人"_s)
        a.contact = value;
    else if (field == u"名称"_s)
        a.name = value;
    else
        a.credit = value;
    const std::optional<DebtAccountProblem> problem = debtAccountProblem(a);
    QVERIFY(problem);
    QCOMPARE(problem->message, message);
    QCOMPARE(problem->field, field);
    // The add has to refuse the account by itself, whether or not the caller has asked
    // debtAccountProblem first.
    QCOMPARE(addDebtAccount(f.db(), f.session.settings, a, QString()), DebtAddResult::Failed);
    QCOMPARE(f.count(u"欠款"_s), 0);
}

void DebtTest::editChangesOnlyItsColumns()
{
    test::BooksFixture f;
    const qint64 id = f.addAccount(u"QK1"_s, u"88.5"_s, u"4"_s);
    // Differs from the stored row in number, opening date and credit, which an edit must leave
    // alone. Name, customer number and property are among the columns it may write: the fixture's
    // KH1 and 可欠款 become KH9 and 不欠款.
    DebtAccount a = account(u"QK-changed"_s);
    a.opened = u"2013年1月1日"_s;
    a.credit = u"9"_s;
    const std::optional<std::vector<QStringList>> listed = readDebtList(f.db(), allDebtAccountsStatement());
    QVERIFY(listed && listed->size() == 1);
    // The update takes the account as it was shown, so it is read through the list, the way a page
    // would get it.
    DebtAccount shown = debtAccountFromListRow(listed->front());
    QCOMPARE(updateDebtAccount(f.db(), shown, a), EditSave::Saved);
    const QList<std::pair<QString, QString>> expected{
        {u"账号"_s, u"QK1"_s},      {u"开户日期"_s, u"2012年4月1日"_s}, {u"类型"_s, u"企业"_s},
        {u"名称"_s, u"宏达公司"_s}, {u"信用度"_s, u"4"_s},             {u"欠款余额"_s, u"88.5"_s},
        {u"电话"_s, u"0571-88"_s},  {u"联系人"_s, u"李四"_s},          {u"首拼"_s, u"HDGS"_s},
        {u"编号"_s, u"KH9"_s},      {u"属性"_s, u"不欠款"_s}};
    for (const auto &[c, value] : expected)
        QCOMPARE(f.text(u"欠款"_s, id, c), value);
    // No row has this id, and the update reports Changed instead of claiming to have saved.
    shown.id = id + 5;
    QCOMPARE(updateDebtAccount(f.db(), shown, a), EditSave::Changed);
}

// The first number is the beginning of the second: QK2012327 followed by 1 and by 11, the day's
// first and eleventh account. Lines and repayments are tied to an account by its number, so a
// prefix match would also take those of the other account.
void DebtTest::deleteTakesLinesAndRepaymentsOfExactlyThatNumber()
{
    test::BooksFixture f;
    const qint64 id = f.addAccount(u"QK20123271"_s);
    const qint64 other = f.addAccount(u"QK201232711"_s);
    f.addLine(u"QK20123271"_s, u"XS1"_s, u"10"_s, u"10"_s);
    f.addLine(u"QK20123271"_s, u"XS2"_s, u"10"_s, u"10"_s);
    const qint64 keptLine = f.addLine(u"QK201232711"_s, u"XS3"_s, u"10"_s, u"10"_s);
    for (int i = 0; i < 3; ++i)
        f.addRepaymentRecord(u"QK20123271"_s, u"XS1"_s);
    const qint64 keptRepayment = f.addRepaymentRecord(u"QK201232711"_s, u"XS3"_s);

    const std::optional<DebtRemoval> removed = deleteDebtAccount(f.db(), id);
    QVERIFY(removed);
    // The returned counts cover the dependent rows only; the account itself is not among them.
    QCOMPARE(removed->lines, 2);
    QCOMPARE(removed->repayments, 3);
    QCOMPARE(f.count(u"欠款"_s), 1);
    QCOMPARE(f.text(u"欠款"_s, other, u"账号"_s), u"QK201232711"_s);
    QCOMPARE(f.count(u"欠款详细"_s), 1);
    QCOMPARE(f.text(u"欠款详细"_s, keptLine, u"单据"_s), u"XS3"_s);
    QCOMPARE(f.count(u"回款记录"_s), 1);
    QCOMPARE(f.text(u"回款记录"_s, keptRepayment, u"单号"_s), u"XS3"_s);
}

void DebtTest::deleteOfMissingAccountFails()
{
    test::BooksFixture f;
    const qint64 id = f.addAccount(u"QK1"_s);
    f.addLine(u"QK1"_s, u"XS1"_s, u"10"_s, u"10"_s);
    // An id without an account gives no result, and the existing account and its line stay
    // untouched.
    QVERIFY(!deleteDebtAccount(f.db(), id + 1));
    QCOMPARE(f.count(u"欠款详细"_s), 1);
    QCOMPARE(f.count(u"欠款"_s), 1);
}

void DebtTest::listShowsBalanceAsNumber()
{
    test::BooksFixture f;
    f.addAccount(u"QK1"_s, QString());
    f.addAccount(u"QK2"_s, u"12.50"_s);
    // A balance with a long binary tail is shown rounded: 120.2999992371 becomes 120.3. Likewise
    // 12.50 loses its last zero, and an empty balance shows as 0.
    f.addAccount(u"QK3"_s, u"120.2999992371"_s);
    const auto rows = readDebtList(f.db(), allDebtAccountsStatement());
    QCOMPARE(column(rows, DebtBalanceColumn), (QStringList{u"0"_s, u"12.5"_s, u"120.3"_s}));
    QCOMPARE(column(rows, DebtNumberColumn), (QStringList{u"QK1"_s, u"QK2"_s, u"QK3"_s}));
    // Reading rows directly needs a successful read; after a failed one, the comparisons above
    // have already ended the test.
    QCOMPARE(rows->at(0).size(), int(DebtListColumnCount));
    const DebtAccount a = debtAccountFromListRow(rows->at(1));
    QCOMPARE(a.number, u"QK2"_s);
    QCOMPARE(a.property, u"可欠款"_s);
    QCOMPARE(a.customerNumber, u"KH1"_s);
    QCOMPARE(a.balance.text(), u"12.5"_s);
}

void DebtTest::searches()
{
    test::BooksFixture f;
    f.addAccount(u"QK1"_s, u"1"_s, u"0"_s, u"王五"_s);
    f.addAccount(u"AB_1"_s, u"1"_s, u"0"_s, u"赵六"_s);
    const Dialect &d = f.db().dialect();
    QCOMPARE(column(readDebtList(f.db(), debtSearchStatement(d, u"名称"_s, u"赵"_s)), DebtNumberColumn),
             QStringList{u"AB_1"_s});
    // An underscore stands for any single character in SQL LIKE. Passed on as it is, it would
    // match QK1 too, so finding only AB_1 shows that it is taken literally.
    QCOMPARE(column(readDebtList(f.db(), debtSearchStatement(d, u"账号"_s, u"_"_s)), DebtNumberColumn),
             QStringList{u"AB_1"_s});
    QCOMPARE(column(readDebtList(f.db(), debtSearchStatement(d, u"首拼"_s, u"ww"_s)), DebtNumberColumn).size(), 2);
    // The phone is not a column to search by, and the answer is an invalid statement, not one that
    // finds nothing.
    QVERIFY(!debtSearchStatement(d, u"电话"_s, u"1"_s).isValid());
}

void DebtTest::customerPickUp()
{
    test::BooksFixture f;
    f.insert(u"客户"_s, {{u"编号"_s, u"KH7"_s}, {u"姓名"_s, u"张三"_s}, {u"首拼"_s, u"ZS"_s},
                         {u"单位"_s, u"张记"_s}, {u"手机"_s, u"139"_s}, {u"电话"_s, QString()}});
    f.insert(u"客户"_s, {{u"编号"_s, u"KH8"_s}, {u"姓名"_s, u"张三"_s}, {u"首拼"_s, u"ZS"_s},
                         {u"单位"_s, u"第二"_s}, {u"手机"_s, u"138"_s}, {u"电话"_s, u"2"_s}});
    // Collects the names in the order the query delivers them and keeps duplicates, which the two
    // customers called 张三 depend on.
    const auto namesFound = [&](const QString &typed) {
        QStringList names;
        RecordSet rs(f.db());
        if (rs.openQuery(customerNamesByInitials(f.db().dialect(), typed)))
            for (; !rs.atEnd(); rs.moveNext())
                names << rs.readText(0);
        return names;
    };
    QCOMPARE(namesFound(u"z"_s), (QStringList{u"张三"_s, u"张三"_s}));
    // Empty input finds nobody, where a plain prefix search would list every customer.
    QVERIFY(namesFound(QString()).isEmpty());
    const std::optional<CustomerTakeover> c = customerTakeover(f.db(), u"张三"_s);
    QVERIFY(c);
    QCOMPARE(c->contact, u"张三"_s);
    // Two customers share the name, and the one inserted first is taken.
    QCOMPARE(c->customerNumber, u"KH7"_s);
    QCOMPARE(c->name, u"张记"_s);
    // Mobile and phone are joined by a space, which stays when the phone is empty.
    QCOMPARE(c->phone, u"139 "_s);
    QVERIFY(!customerTakeover(f.db(), u"无人"_s));
}

SHOPDESK_TEST(DebtTest)
#include "debt_test.moc"
