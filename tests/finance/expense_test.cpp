/*
 * Checks the expense book's functions against a database, with no widgets involved. Typed text
 * passes through expenseFormProblem, which parses the amount into an Expense, and addExpense or
 * updateExpense then writes the entry. The tests read the stored columns back as raw text, so the
 * written form counts as well as the value. Lists take two steps: a statement is built for a
 * period or a search, and readExpenses runs it to give display rows and totals.
 */
#include "books_fixture.h"
#include "testregistry.h"

#include "finance/expenses.h"

#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
// Builds an entry that passes the checks as long as the name and amount do. The id is left as
// Expense initialises it. The apostrophe in the note would break a statement that pasted its
// values in unescaped.
Expense entry(const QString &name, Money amount, const QString &kind = u"支出"_s)
{
    Expense e;
    e.date = u"2012年5月1日"_s;
    e.name = name;
    e.kind = kind;
    e.category = u"房租"_s;
    e.amount = amount;
    e.note = u"备注'一"_s;
    return e;
}

// A failed read comes back as one marker row, so a comparison with an empty list cannot pass when
// the query itself failed.
QStringList names(const std::optional<ExpenseList> &list)
{
    QStringList out;
    if (!list)
        return {u"<failed>"_s};
    for (const QStringList &row : list->rows)
        out << row[ExpenseNameColumn];
    return out;
}
} // namespace

// QTest runs the private slots as tests; a slot whose name ends in _data supplies the rows for the
// slot of the same name without that ending.
class ExpenseTest : public QObject {
    Q_OBJECT
private slots:
    void addStoresEveryColumn();
    void modifyStoresShownAmountAsNumber();
    void writesOfMissingRowFail();
    void refusedEntries_data();
    void refusedEntries();
    void refusedTypedAmounts_data();
    void refusedTypedAmounts();
    void totalsAreExact_data();
    void totalsAreExact();
    void periodFilters();
    void searchWithFilters();
    void categoriesInReverseOrder();
};

void ExpenseTest::addStoresEveryColumn()
{
    test::BooksFixture f;
    qint64 id = 0;
    // The amount starts as Money(), so the 1250.5 found in the table can only come from
    // expenseFormProblem, which fills the entry it is given. It has to run before addExpense.
    // Outer spaces and the grouping comma are accepted: " 1,250.5 " becomes 1250.5.
    Expense e = entry(u"电费"_s, Money());
    QCOMPARE(expenseFormProblem(e, u" 1,250.5 "_s), QString());
    QVERIFY(addExpense(f.db(), e, &id));
    const QList<std::pair<QString, QString>> expected{{u"时间"_s, u"2012年5月1日"_s}, {u"名称"_s, u"电费"_s},
                                                      {u"类型"_s, u"支出"_s},          {u"分类"_s, u"房租"_s},
                                                      {u"金额"_s, u"1250.5"_s},       {u"备注"_s, u"备注'一"_s}};
    for (const auto &[column, value] : expected)
        QCOMPARE(f.text(u"开支"_s, id, column), value);
}

void ExpenseTest::modifyStoresShownAmountAsNumber()
{
    test::BooksFixture f;
    const qint64 id = f.addExpense(u"2012年5月1日"_s, u"房租"_s, u"支出"_s, u"1250"_s);
    // The date passed along does not narrow the list here, since the period 全部 takes in the whole
    // table.
    const std::optional<ExpenseList> list =
        readExpenses(f.db(), expensePeriodStatement(f.db().dialect(), u"全部"_s, QDate(2012, 5, 1)));
    QVERIFY(list);
    QCOMPARE(list->rows.at(0)[ExpenseAmountColumn], u"1,250.00"_s);
    // The edit takes the amount as the grid shows it.
    Expense changed = entry(u"房租五月"_s, Money(), u"收入"_s);
    QCOMPARE(expenseFormProblem(changed, list->rows.at(0)[ExpenseAmountColumn]), QString());
    // The row as it was before the edit, filled by position, so this line depends on the order of
    // Expense's fields. The amount is the stored one and not the grid's text, which is padded to
    // two decimals.
    const Expense shown{id, u"2012年5月1日"_s, u"房租"_s, u"支出"_s, u"水电"_s, *storedExpenseAmount(f.db(), id), u"n"_s};
    QCOMPARE(updateExpense(f.db(), shown, changed), EditSave::Saved);
    // Neither the comma nor the padded zeros of "1,250.00" reach the table.
    QCOMPARE(f.text(u"开支"_s, id, u"金额"_s), u"1250"_s);
    QCOMPARE(f.text(u"开支"_s, id, u"名称"_s), u"房租五月"_s);
    QCOMPARE(f.text(u"开支"_s, id, u"类型"_s), u"收入"_s);
}

void ExpenseTest::writesOfMissingRowFail()
{
    test::BooksFixture f;
    const qint64 id = f.addExpense(u"2012年5月1日"_s, u"房租"_s, u"支出"_s, u"10"_s);
    Expense gone = entry(u"x"_s, Money::fromYuan(1));
    // With a single row in the table, id + 1 names a row that does not exist.
    gone.id = id + 1;
    // An update that finds no row reports Changed and does not insert one; the count below stays
    // at 1.
    QCOMPARE(updateExpense(f.db(), gone, entry(u"x"_s, Money::fromYuan(1))), EditSave::Changed);
    QVERIFY(!deleteExpense(f.db(), id + 1));
    QCOMPARE(f.count(u"开支"_s), 1);
    QVERIFY(deleteExpense(f.db(), id));
    QCOMPARE(f.count(u"开支"_s), 0);
    // Deleting the same id twice fails the second time, so the result tells whether a row really
    // went away.
    QVERIFY(!deleteExpense(f.db(), id));
}

void ExpenseTest::refusedEntries_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty name") << QString() << QString() << u"内容不能为空！"_s;
    QTest::newRow("long name") << QString(10000, u'电') << QString() << u"开支名称不能超过50个字！"_s;
    // 51 characters is the shortest note over the limit of 50. The long name goes far past it
    // instead, with 10000.
    QTest::newRow("long note") << u"电费"_s << QString(51, u'%') << u"备注不能超过50个字！"_s;
}

void ExpenseTest::refusedEntries()
{
    QFETCH(QString, name);
    QFETCH(QString, note);
    QFETCH(QString, message);
    test::BooksFixture f;
    Expense e = entry(name, Money::fromYuan(5));
    e.note = note;
    QCOMPARE(expenseEntryProblem(e), message);
    // addExpense refuses the entry by itself, so a caller that skips the check still stores
    // nothing.
    QVERIFY(!addExpense(f.db(), e));
    QCOMPARE(f.count(u"开支"_s), 0);
    // The entry fields give the same message.
    QCOMPARE(expenseFormProblem(e, u"5"_s), message);
}

void ExpenseTest::refusedTypedAmounts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("message");
    // A single space counts as empty, so it gets the message for a missing value and not the one
    // for a bad number.
    QTest::newRow("empty amount") << u"电费"_s << u" "_s << QString() << u"内容不能为空！"_s;
    // Two problems at once fix the order of the checks: a missing name is reported before an
    // amount that is not a number.
    QTest::newRow("empty name first") << QString() << u"五元"_s << QString() << u"内容不能为空！"_s;
    QTest::newRow("text amount") << u"电费"_s << u"五元"_s << QString() << u"金额必须是数字！"_s;
    QTest::newRow("huge amount") << u"电费"_s << u"1e308"_s << QString() << u"金额必须是数字！"_s;
    // The note is one character too long as well, yet the amount is reported first. The order is
    // therefore empty fields, then the number, then the note's length.
    QTest::newRow("amount before note") << u"电费"_s << u"五元"_s << QString(51, u'%') << u"金额必须是数字！"_s;
}

void ExpenseTest::refusedTypedAmounts()
{
    QFETCH(QString, name);
    QFETCH(QString, amount);
    QFETCH(QString, note);
    QFETCH(QString, message);
    // 7 is a marker: it differs from the typed amounts, so any overwrite by a refused text would
    // show.
    Expense e = entry(name, Money::fromYuan(7));
    e.note = note;
    QCOMPARE(expenseFormProblem(e, amount), message);
    // A refused text leaves the entry's amount alone.
    QCOMPARE(e.amount.text(), u"7"_s);
}

void ExpenseTest::totalsAreExact_data()
{
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("label");
    // Summed as binary doubles, 0.1 + 0.2 + 0.4 gives 0.7000000000000001; the expected text is
    // exactly 0.7.
    QTest::newRow("incomes") << QStringList{u"0.1"_s, u"0.2"_s, u"0.4"_s} << u"收入"_s << u"0.7"_s << u"￥0.70"_s;
    // The sum's plain text drops the fraction when it comes out whole (10.5 + 20.5 + 30 = 61),
    // while the label keeps two decimals.
    QTest::newRow("expenses") << QStringList{u"10.5"_s, u"20.5"_s, u"30"_s} << u"支出"_s << u"61"_s << u"￥61.00"_s;
    QTest::newRow("grouped") << QStringList{u"12.5"_s, u"7.5"_s, u"1234567"_s} << u"支出"_s << u"1234587"_s
                             << u"￥1,234,587.00"_s;
}

void ExpenseTest::totalsAreExact()
{
    QFETCH(QStringList, amounts);
    QFETCH(QString, kind);
    QFETCH(QString, sum);
    QFETCH(QString, label);
    test::BooksFixture f;
    for (const QString &a : amounts)
        f.addExpense(u"2012年5月1日"_s, u"项"_s, kind, a);
    f.addExpense(u"2012年5月1日"_s, u"其他"_s, u"借"_s, u"99"_s); // counts in neither total
    // Same kind but the next day: if the day filter let it in, the incomes row would total 1000.7.
    f.addExpense(u"2012年5月2日"_s, u"次日"_s, kind, u"1000"_s);
    const std::optional<ExpenseTotals> day = expenseTotalsOn(f.db(), QDate(2012, 5, 1));
    QVERIFY(day);
    // The kind under test picks the total to compare; the opposite one has to stay zero, which
    // shows that amounts are not booked on both sides.
    const Money total = kind == u"收入"_s ? day->earned : day->spent;
    const Money other = kind == u"收入"_s ? day->spent : day->earned;
    QCOMPARE(total.text(), sum);
    QVERIFY(other.isZero());
    // The same day is summed a second way, through the list and its totals, and must agree with
    // expenseTotalsOn.
    const std::optional<ExpenseList> list =
        readExpenses(f.db(), expensePeriodStatement(f.db().dialect(), u"当天"_s, QDate(2012, 5, 1)));
    QVERIFY(list);
    QCOMPARE(u"￥"_s + (kind == u"收入"_s ? list->totals.earned : list->totals.spent).groupedText(), label);
}

void ExpenseTest::periodFilters()
{
    test::BooksFixture f;
    // Dates are stored as text without leading zeros, so "12月" sorts before "4月" and "4月3日" is
    // close to "4月30日". The rows are picked to catch a filter that mixes these up.
    f.addExpense(u"2012年12月3日"_s, u"十二月"_s, u"支出"_s, u"1"_s);
    f.addExpense(u"2012年4月30日"_s, u"四月"_s, u"支出"_s, u"1"_s);
    f.addExpense(u"2012年10月1日"_s, u"十月"_s, u"支出"_s, u"1"_s);
    f.addExpense(u"2012年4月3日"_s, u"四月三日"_s, u"支出"_s, u"1"_s);
    const Dialect &d = f.db().dialect();
    QCOMPARE(names(readExpenses(f.db(), expensePeriodStatement(d, u"本月"_s, QDate(2012, 12, 20)))),
             QStringList{u"十二月"_s});
    QCOMPARE(names(readExpenses(f.db(), expensePeriodStatement(d, u"本月"_s, QDate(2012, 4, 1)))),
             (QStringList{u"四月"_s, u"四月三日"_s}));
    // The 30th must not bring in the row of the 3rd.
    QCOMPARE(names(readExpenses(f.db(), expensePeriodStatement(d, u"当天"_s, QDate(2012, 4, 30)))),
             QStringList{u"四月"_s});
    QCOMPARE(names(readExpenses(f.db(), expensePeriodStatement(d, u"全部"_s, QDate(2012, 4, 30)))).size(), 4);
    // No period chosen gives an invalid statement rather than one that reads the whole table.
    QVERIFY(!expensePeriodStatement(d, QString(), QDate(2012, 4, 30)).isValid());
}

void ExpenseTest::searchWithFilters()
{
    test::BooksFixture f;
    f.addExpense(u"2012年5月1日"_s, u"电费"_s, u"收入"_s, u"1"_s, u"水电"_s);
    f.addExpense(u"2012年5月1日"_s, u"电费退"_s, u"收入"_s, u"1"_s, u"杂项"_s);
    f.addExpense(u"2012年5月1日"_s, u"电费"_s, u"支出"_s, u"1"_s, u"水电"_s);
    f.addExpense(u"2012年5月2日"_s, u"饭"_s, u"收入"_s, u"1"_s, u"100%"_s);
    const Dialect &d = f.db().dialect();
    // The arguments after the dialect are the column, the text to find, the category and the kind.
    // A null one sets no condition. Here 电 matches three names, and the kind 收入 drops the third.
    QCOMPARE(names(readExpenses(f.db(), expenseSearchStatement(d, u"名称"_s, u"电"_s, QString(), u"收入"_s))),
             (QStringList{u"电费"_s, u"电费退"_s}));
    // The percent sign belongs to the category's name and is matched as such.
    QCOMPARE(names(readExpenses(f.db(), expenseSearchStatement(d, u"名称"_s, QString(), u"100%"_s, QString()))),
             QStringList{u"饭"_s});
    // Part of a date is enough: "5月2日" finds "2012年5月2日".
    QCOMPARE(names(readExpenses(f.db(), expenseSearchStatement(d, u"时间"_s, u"5月2日"_s, QString(), QString()))),
             QStringList{u"饭"_s});
    // A quote in the search text must give an empty result, not the marker of a failed read.
    QCOMPARE(names(readExpenses(f.db(), expenseSearchStatement(d, u"名称"_s, u"'"_s, QString(), QString()))),
             QStringList{});
    // 备注 is not a column that can be searched, so no valid statement comes back.
    QVERIFY(!expenseSearchStatement(d, u"备注"_s, u"x"_s, QString(), QString()).isValid());
}

void ExpenseTest::categoriesInReverseOrder()
{
    test::BooksFixture f;
    // Clears the table first, so that the expected list holds just the two categories added below.
    test::write(f.db(), Sql::deleteAll(u"开支分类"_s));
    f.insert(u"开支分类"_s, {{u"名称"_s, u"甲"_s}});
    f.insert(u"开支分类"_s, {{u"名称"_s, u"乙"_s}});
    // The category added last comes first.
    QCOMPARE(expenseCategories(f.db()), (QStringList{u"乙"_s, u"甲"_s}));
}

SHOPDESK_TEST(ExpenseTest)
#include "expense_test.moc"
