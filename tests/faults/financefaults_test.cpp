/*
 * Prepares debt accounts, repayments, expenses and a day review as fault cases for
 * test::tryUnderFaults. The helpers at the top come in two sorts: values a user would enter, and
 * rows already stored before the write. Edits need both, because they are given the record as it
 * was shown along with the new one. Each returned function builds its input again or uses copies,
 * so a failed attempt cannot affect the next.
 */
#include "faulttable.h"
#include "testregistry.h"

#include "db/tablenames.h"
#include "finance/businessfigures.h"
#include "finance/debts.h"
#include "finance/expenses.h"
#include "finance/repayments.h"

#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {

// Used for the new account and for the edit. For the edit the values have to differ from the
// stored row: addDebtAccount gives a credit of 2 and an opening date in April, this gives 3 and 1
// May.
DebtAccount accountValues(const QString &number)
{
    DebtAccount a;
    a.number = number;
    a.opened = u"2012年5月1日"_s;
    a.type = u"个人"_s;
    a.name = u"王五"_s;
    a.credit = u"3"_s;
    a.phone = u"0571-7"_s;
    a.contact = u"王五"_s;
    a.initials = u"WW"_s;
    a.customerNumber = u"KH7"_s;
    a.property = mayOweProperty;
    return a;
}

// Differs from storedExpense() in name, category, amount and note, so the edit has several columns
// to write and a half-done change would be visible.
Expense expenseValues()
{
    Expense e;
    e.date = u"2012年5月1日"_s;
    e.name = u"电费"_s;
    e.kind = expenseKind;
    e.category = u"水电"_s;
    e.amount = test::money(u"125.5"_s);
    e.note = u"四月"_s;
    return e;
}

// The expense row of addExpenseRow().
Expense storedExpense()
{
    // The ID stays 0 until the row is inserted; the edit case fills in the real one.
    return {0, u"2012年5月1日"_s, u"房租"_s, expenseKind, u"房租"_s, MoneyText::read(u"2000"_s), u"五月"_s};
}

qint64 addExpenseRow(test::FaultFixture &f)
{
    // The row is built from storedExpense(), so what is in the table and what the edit case claims
    // to have shown cannot drift apart.
    const Expense e = storedExpense();
    return f.insert(Table::expenses, {{u"时间"_s, e.date},
                                      {u"名称"_s, e.name},
                                      {u"类型"_s, e.kind},
                                      {u"分类"_s, e.category},
                                      {u"金额"_s, e.amount.text()},
                                      {u"备注"_s, e.note}});
}

// An account QK1 owing 100 on one sales line, with one repayment made.
struct Debt {
    // Both are row IDs from the fixture: the account's for deleting it, the line's for booking a
    // repayment.
    qint64 account = 0;
    qint64 line = 0;
};
// The rows hang together by text, not by ID: all three carry the account number QK1, and the
// repayment carries the line's document number. A change to one of these has to be made in all of
// them, and in repay() too.
Debt debt(test::FaultFixture &f, const QString &owed)
{
    Debt d;
    // The same amount goes into the account's balance and into what is still owed on the line,
    // while the line's total stays 100. With 60 the account owes 60 on a line of 100.
    d.account = f.addDebtAccount(u"QK1"_s, owed);
    d.line = f.insert(Table::debtLines, {{u"单据"_s, u"XS20120430-1"_s},
                                         {u"账号"_s, u"QK1"_s},
                                         {u"客户"_s, u"KH7"_s},
                                         {u"经手人"_s, u"admin"_s},
                                         {u"分类"_s, u"销售"_s},
                                         {u"合计"_s, u"100"_s},
                                         {u"还欠"_s, owed},
                                         {u"日期"_s, u"2012年4月30日"_s},
                                         {u"状态"_s, owingState}});
    f.insert(Table::repayments, {{u"账号"_s, u"QK1"_s},
                                 {u"单号"_s, u"XS20120430-1"_s},
                                 {u"付款方式"_s, u"现金"_s},
                                 {u"日期"_s, u"2012年4月30日"_s},
                                 {u"付款金额"_s, u"1"_s},
                                 {u"经手人"_s, u"admin"_s}});
    return d;
}

// The repayment window's booking: part of the line, or all it owes with a verdict.
test::FaultCase repay(const QString &amount, CreditVerdict verdict)
{
    // The debt is always 100, so an amount of 40 leaves 60 owing and an amount of 100 clears the
    // line. Only the second is paired with a verdict in the rows below.
    return [amount, verdict](test::FaultFixture &f) -> test::FaultWrite {
        const Debt d = debt(f, u"100"_s);
        return [&f, d, amount, verdict] {
            Repayment r;
            r.lineId = d.line;
            r.account = u"QK1"_s;
            r.document = u"XS20120430-1"_s;
            r.method = u"现金"_s;
            r.date = QDate(2012, 5, 1);
            r.amount = test::money(amount);
            r.handler = u"admin"_s;
            // The time is written out instead of read from the clock, and is the one the fixture
            // stands on.
            r.note = repaymentStamp(QTime(14, 7, 9)) + u"还款"_s;
            r.verdict = verdict;
            return bookRepayment(f.db(), r).booked;
        };
    };
}

} // namespace

class FinanceFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void writes_data();
    void writes();
};

void FinanceFaultsTest::writes_data()
{
    QTest::addColumn<test::FaultCase>("write");
    QTest::newRow("new debt account") << test::FaultCase([](test::FaultFixture &f) -> test::FaultWrite {
        return [&f] {
            // The number is proposed inside the write, so each attempt asks for it again as a
            // newly opened window would. The settings are passed on along with the database, which
            // is why the comparison of version.ini matters for this case.
            const ProposedNumber proposed = proposeDebtAccountNumber(f.session.settings);
            return addDebtAccount(f.db(), f.session.settings, accountValues(proposed.number), proposed.number)
                == DebtAddResult::Added;
        };
    });
    QTest::newRow("debt account edit") << test::FaultCase([](test::FaultFixture &f) -> test::FaultWrite {
        f.addDebtAccount(u"QK1"_s, u"50"_s);
        // The window shows the list's row.
        const std::optional<std::vector<QStringList>> listed = readDebtList(f.db(), allDebtAccountsStatement());
        // Exactly one row must be listed: front() needs at least one, and a second would leave it
        // open which account is edited.
        if (!listed || listed->size() != 1)
            qFatal("cannot list the debt account: %s", qPrintable(f.db().errorText()));
        const DebtAccount shown = debtAccountFromListRow(listed->front());
        return [&f, shown] {
            // Starts from the entered values and changes the telephone and the property as well,
            // so the property moves away from the one the fixture stored.
            DebtAccount a = accountValues(u"QK1"_s);
            a.phone = u"0571-8"_s;
            a.property = mayNotOweProperty;
            return updateDebtAccount(f.db(), shown, a) == EditSave::Saved;
        };
    });
    QTest::newRow("debt account delete") << test::FaultCase([](test::FaultFixture &f) -> test::FaultWrite {
        // The account is deleted while it still owes 60 and has a debt line and a repayment, so
        // rows in three tables are there to be compared after a fault. An empty result counts as
        // failure.
        const Debt d = debt(f, u"60"_s);
        return [&f, d] { return deleteDebtAccount(f.db(), d.account).has_value(); };
    });
    QTest::newRow("repayment of part") << repay(u"40"_s, CreditVerdict::None);
    QTest::newRow("repayment of all, with a verdict") << repay(u"100"_s, CreditVerdict::Good);
    QTest::newRow("new expense") << test::FaultCase([](test::FaultFixture &f) -> test::FaultWrite {
        return [&f] { return addExpense(f.db(), expenseValues()); };
    });
    QTest::newRow("expense edit") << test::FaultCase([](test::FaultFixture &f) -> test::FaultWrite {
        const qint64 id = addExpenseRow(f);
        // The page shows the grid's row, and takes the amount as stored.
        Expense shown = storedExpense();
        shown.id = id;
        const std::optional<MoneyText> amount = storedExpenseAmount(f.db(), id);
        if (!amount)
            qFatal("cannot read expense %lld: %s", id, qPrintable(f.db().errorText()));
        // The amount is replaced by what the database gives back, since its form may differ from
        // the "2000" that was inserted, and the edit is to be given the stored one.
        shown.amount = *amount;
        return [&f, shown] { return updateExpense(f.db(), shown, expenseValues()) == EditSave::Saved; };
    });
    QTest::newRow("expense delete") << test::FaultCase([](test::FaultFixture &f) -> test::FaultWrite {
        const qint64 id = addExpenseRow(f);
        return [&f, id] { return deleteExpense(f.db(), id); };
    });
    QTest::newRow("day review") << test::FaultCase([](test::FaultFixture &f) -> test::FaultWrite {
        // Something of every kind the figures sum, on that day.
        addExpenseRow(f);
        debt(f, u"100"_s);
        // Only the number, the date and the amount payable are filled in; the date is the day
        // under review.
        f.insert(Table::stockLog, {{u"编号"_s, u"1"_s}, {u"时间"_s, u"2012年5月1日"_s}, {u"应付金额"_s, u"300"_s}});
        // Both dates are the day the fixture stands on, and only Stored counts as success, so any
        // other review result fails the run without a fault.
        return [&f] { return reviewDay(f.db(), QDate(2012, 5, 1), QDate(2012, 5, 1)) == ReviewResult::Stored; };
    });
}

void FinanceFaultsTest::writes()
{
    QFETCH(test::FaultCase, write);
    test::tryUnderFaults(write);
}

SHOPDESK_TEST(FinanceFaultsTest)
#include "financefaults_test.moc"
