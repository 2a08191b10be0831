/*
 * Books repayments against a customer's debt and checks the three places that must agree
 * afterwards: the debt line (欠款详细), the account (欠款) and the repayment record (回款记录). Most tests
 * add an account and a line through the fixture, hand a Repayment to bookRepayment, and read the
 * stored texts back. A refused payment must leave all three as they were. The remaining tests
 * cover the pieces around booking: the check of typed amounts, the statements that list debt
 * lines, and the time stamp put before a note.
 */
#include "books_fixture.h"
#include "testregistry.h"

#include "db/recordset.h"
#include "finance/repayments.h"

#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
// The defaults name account QK1 and document XS1, which must match the line that lineId points to,
// or the booking is refused. The note ends in an apostrophe, so text that would break a statement
// put together by hand goes through every booking.
Repayment payment(qint64 lineId, Money amount, CreditVerdict verdict = CreditVerdict::Good,
                  const QString &account = u"QK1"_s, const QString &document = u"XS1"_s)
{
    Repayment r;
    r.lineId = lineId;
    r.account = account;
    r.document = document;
    r.method = u"银联卡"_s;
    r.date = QDate(2012, 5, 3);
    r.amount = amount;
    r.handler = u"admin"_s;
    r.note = repaymentStamp(QTime(14, 5, 3)) + u"付清'"_s;
    r.verdict = verdict;
    return r;
}

QStringList documents(DbConnection &db, const Statement &s)
{
    RecordSet rs(db);
    // A failed query gives a marker instead of an empty list, so it can't pass for a query that
    // found nothing.
    if (!rs.openQuery(s))
        return {u"<failed>"_s};
    QStringList out;
    for (; !rs.atEnd(); rs.moveNext())
        out << rs.readText(u"单据"_s);
    return out;
}
} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself but
// supplies the rows for the slot it is named after.
class RepayTest : public QObject {
    Q_OBJECT
private slots:
    void partThenFull();
    void olderLineWithFinerDigitsCloses();
    void recordStoresEveryColumn();
    void verdicts_data();
    void verdicts();
    void amountChecks_data();
    void amountChecks();
    void refusedAmountStoresNothing();
    void amountCheckedAgainstTheLineAsStored();
    void exactAccountOnly();
    void missingAccountStoresNothing();
    void statementModes();
    void stampText();
};

// Pays 30 and then 70 on a debt of 100. The line stays 欠 at 70 and turns 已付 only at 0, and the
// account's balance follows it each time. Both payments carry a good verdict, yet the credit goes
// from 0 to 1 only once.
void RepayTest::partThenFull()
{
    test::BooksFixture f;
    const qint64 account = f.addAccount(u"QK1"_s, u"100"_s, u"0"_s);
    const qint64 line = f.addLine(u"QK1"_s, u"XS1"_s, u"100"_s, u"100"_s);

    RepaymentResult r = bookRepayment(f.db(), payment(line, Money::fromYuan(30)));
    QVERIFY(r.booked);
    QCOMPARE(f.text(u"欠款详细"_s, line, u"还欠"_s), u"70"_s);
    QCOMPARE(f.text(u"欠款详细"_s, line, u"状态"_s), u"欠"_s);
    QCOMPARE(f.text(u"欠款"_s, account, u"欠款余额"_s), u"70"_s);
    QCOMPARE(f.text(u"欠款"_s, account, u"信用度"_s), u"1"_s);

    r = bookRepayment(f.db(), payment(line, Money::fromYuan(70)));
    QVERIFY(r.booked);
    QCOMPARE(f.text(u"欠款详细"_s, line, u"还欠"_s), u"0"_s);
    QCOMPARE(f.text(u"欠款详细"_s, line, u"状态"_s), u"已付"_s);
    QCOMPARE(f.text(u"欠款"_s, account, u"欠款余额"_s), u"0"_s);
    QCOMPARE(f.text(u"欠款"_s, account, u"信用度"_s), u"1"_s); // a verdict counts once per document
    QCOMPARE(f.count(u"回款记录"_s), 2);
    // A paid line takes nothing more.
    QVERIFY(!bookRepayment(f.db(), payment(line, Money::fromYuan(1))).booked);
    // Still two records: the refused third payment left no trace.
    QCOMPARE(f.count(u"回款记录"_s), 2);
}

// A line written before totals were in fen owes 4.975 and shows 4.98:
// paying what it shows closes it, and the account loses what the line
// lost, so that no -0.005 is left on it once its lines are paid.
void RepayTest::olderLineWithFinerDigitsCloses()
{
    test::BooksFixture f;
    const qint64 account = f.addAccount(u"QK1"_s, u"104.975"_s, u"0"_s);
    const qint64 line = f.addLine(u"QK1"_s, u"XS1"_s, u"4.975"_s, u"4.975"_s);
    const RepaymentResult r = bookRepayment(f.db(), payment(line, *Money::parse(u"4.98")));
    QVERIFY(r.booked);
    QCOMPARE(f.text(u"欠款详细"_s, line, u"还欠"_s), u"0"_s);
    QCOMPARE(f.text(u"欠款详细"_s, line, u"状态"_s), u"已付"_s);
    // 104.975 − 4.975 leaves 100. Taking off the 4.98 that was paid would leave 99.995.
    QCOMPARE(f.text(u"欠款"_s, account, u"欠款余额"_s), u"100"_s);
    QCOMPARE(r.balance.text(), u"100"_s);
    // The record keeps what the customer handed over, 4.98, not the 4.975 that came off the line.
    QCOMPARE(f.text(u"回款记录"_s, f.db().scalar(u"select max(ID) from 回款记录"_s).toLongLong(), u"付款金额"_s),
             u"4.98"_s);
}

// The result must carry the new amounts as well as store them: 33.3 − 11.1 leaves 22.2 on the
// line, and 100.1 − 11.1 leaves 89 on the account, written without decimals.
void RepayTest::recordStoresEveryColumn()
{
    test::BooksFixture f;
    f.addAccount(u"QK1"_s, u"100.1"_s);
    const qint64 line = f.addLine(u"QK1"_s, u"XS1"_s, u"33.3"_s, u"33.3"_s);
    const RepaymentResult r = bookRepayment(f.db(), payment(line, *Money::parse(u"11.1"), CreditVerdict::None));
    QVERIFY(r.booked);
    QCOMPARE(r.outstanding.text(), u"22.2"_s);
    QCOMPARE(r.balance.text(), u"89"_s);
    // No condition is needed, as this is the only record in the fixture.
    const qint64 id = f.db().scalar(u"select ID from 回款记录"_s).toLongLong();
    const QList<std::pair<QString, QString>> expected{
        {u"账号"_s, u"QK1"_s},  {u"单号"_s, u"XS1"_s},          {u"付款方式"_s, u"银联卡"_s},
        {u"日期"_s, u"2012年5月3日"_s}, {u"付款金额"_s, u"11.1"_s}, {u"经手人"_s, u"admin"_s},
        {u"备注"_s, u"14点5分3秒执行回款操作 付清'"_s}};
    for (const auto &[c, value] : expected)
        QCOMPARE(f.text(u"回款记录"_s, id, c), value);
}

// The account starts with a credit of 5, so the rows read as changes of 0, +1, −1 and −2.
void RepayTest::verdicts_data()
{
    QTest::addColumn<int>("verdict");
    QTest::addColumn<QString>("credit");
    QTest::newRow("none") << int(CreditVerdict::None) << u"5"_s;
    QTest::newRow("good") << int(CreditVerdict::Good) << u"6"_s;
    QTest::newRow("bad") << int(CreditVerdict::Bad) << u"4"_s;
    QTest::newRow("very bad") << int(CreditVerdict::VeryBad) << u"3"_s;
}

void RepayTest::verdicts()
{
    QFETCH(int, verdict);
    QFETCH(QString, credit);
    test::BooksFixture f;
    const qint64 account = f.addAccount(u"QK1"_s, u"50"_s, u"5"_s);
    const qint64 line = f.addLine(u"QK1"_s, u"XS1"_s, u"50"_s, u"50"_s);
    QVERIFY(bookRepayment(f.db(), payment(line, Money::fromYuan(10), CreditVerdict(verdict))).booked);
    QCOMPARE(f.text(u"欠款"_s, account, u"信用度"_s), credit);
    // The verdict changes the credit only; the balance is 50 − 10 = 40 in every row.
    QCOMPARE(f.text(u"欠款"_s, account, u"欠款余额"_s), u"40"_s);
}

// Each text is checked against a debt of 100. Amounts count in whole fen: 0.004 comes to nothing
// and is not positive, and 100.004 comes to 100.00 and still fits, while 100.01 does not. A lone
// minus sign is reported as negative, not as text, and 1,00 is refused because its comma does not
// group three digits.
void RepayTest::amountChecks_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("check");
    QTest::addColumn<QString>("message");
    QTest::newRow("ok") << u"30"_s << int(AmountCheck::Ok) << QString();
    QTest::newRow("all of it") << u"100"_s << int(AmountCheck::Ok) << QString();
    QTest::newRow("grouped") << u"1,00"_s << int(AmountCheck::NotNumber) << u"回款金额必须是数字！"_s;
    QTest::newRow("empty") << u" "_s << int(AmountCheck::Empty) << u"回款金额不能为空！"_s;
    QTest::newRow("minus") << u"-"_s << int(AmountCheck::Negative) << u"严禁输入负数"_s;
    QTest::newRow("negative") << u"-5"_s << int(AmountCheck::Negative) << u"严禁输入负数"_s;
    QTest::newRow("zero") << u"0"_s << int(AmountCheck::NotPositive) << u"回款金额必须大于零！"_s;
    QTest::newRow("below a cent") << u"0.004"_s << int(AmountCheck::NotPositive) << u"回款金额必须大于零！"_s;
    QTest::newRow("text") << u"三十"_s << int(AmountCheck::NotNumber) << u"回款金额必须是数字！"_s;
    QTest::newRow("huge") << u"1e308"_s << int(AmountCheck::NotNumber) << u"回款金额必须是数字！"_s;
    QTest::newRow("too large") << u"100.5"_s << int(AmountCheck::TooLarge) << u"金额不能大于欠款金额！"_s;
    QTest::newRow("a cent too large") << u"100.01"_s << int(AmountCheck::TooLarge) << u"金额不能大于欠款金额！"_s;
    QTest::newRow("under half a cent more") << u"100.004"_s << int(AmountCheck::Ok) << QString();
}

void RepayTest::amountChecks()
{
    QFETCH(QString, typed);
    QFETCH(int, check);
    QFETCH(QString, message);
    const AmountCheck got = checkRepaymentAmount(typed, Money::fromYuan(100));
    QCOMPARE(int(got), check);
    QCOMPARE(amountCheckMessage(got), message);
}

// All four amounts go against the same line and account, so a change left behind by any of them
// would show in the checks after the loop.
void RepayTest::refusedAmountStoresNothing()
{
    test::BooksFixture f;
    const qint64 account = f.addAccount(u"QK1"_s, u"100"_s, u"0"_s);
    const qint64 line = f.addLine(u"QK1"_s, u"XS1"_s, u"100"_s, u"100"_s);
    // Texts that are no amount stop at the window's check (amountChecks).
    for (const auto &[amount, check] : {std::pair{Money::fromYuan(-5), AmountCheck::Negative},
                                        std::pair{Money(), AmountCheck::NotPositive},
                                        std::pair{*Money::parse(u"0.004"), AmountCheck::NotPositive},
                                        std::pair{*Money::parse(u"100.5"), AmountCheck::TooLarge}}) {
        const RepaymentResult r = bookRepayment(f.db(), payment(line, amount));
        QVERIFY(!r.booked);
        QCOMPARE(int(r.check), int(check));
    }
    QCOMPARE(f.text(u"欠款详细"_s, line, u"还欠"_s), u"100"_s);
    QCOMPARE(f.text(u"欠款"_s, account, u"欠款余额"_s), u"100"_s);
    QCOMPARE(f.text(u"欠款"_s, account, u"信用度"_s), u"0"_s);
    QCOMPARE(f.count(u"回款记录"_s), 0);
}

void RepayTest::amountCheckedAgainstTheLineAsStored()
{
    // Another workstation paid 80 since the statement was listed with 100.
    test::BooksFixture f;
    // The line's total is 100 but only 20 is still owed. A payment of 30 would fit the total, so
    // it is refused only if the amount is held against the stored remainder.
    f.addAccount(u"QK1"_s, u"20"_s);
    const qint64 line = f.addLine(u"QK1"_s, u"XS1"_s, u"100"_s, u"20"_s);
    const RepaymentResult r = bookRepayment(f.db(), payment(line, Money::fromYuan(30)));
    QVERIFY(!r.booked);
    QCOMPARE(int(r.check), int(AmountCheck::TooLarge));
    QCOMPARE(f.text(u"欠款详细"_s, line, u"还欠"_s), u"20"_s);
}

// The shorter number is the beginning of the longer one, and the longer account is stored first. A
// match by prefix could therefore take 40 off the wrong account; the exact one must go from 100 to
// 60.
void RepayTest::exactAccountOnly()
{
    test::BooksFixture f;
    const qint64 longer = f.addAccount(u"QK201232711"_s, u"500"_s, u"0"_s);
    const qint64 exact = f.addAccount(u"QK20123271"_s, u"100"_s, u"0"_s);
    const qint64 line = f.addLine(u"QK20123271"_s, u"XS1"_s, u"100"_s, u"100"_s);
    QVERIFY(
        bookRepayment(f.db(), payment(line, Money::fromYuan(40), CreditVerdict::Good, u"QK20123271"_s)).booked);
    QCOMPARE(f.text(u"欠款"_s, exact, u"欠款余额"_s), u"60"_s);
    QCOMPARE(f.text(u"欠款"_s, longer, u"欠款余额"_s), u"500"_s);
    QCOMPARE(f.text(u"欠款"_s, longer, u"信用度"_s), u"0"_s);
    // The line must be the document the window names.
    QVERIFY(
        !bookRepayment(f.db(), payment(line, Money::fromYuan(1), CreditVerdict::None, u"QK201232711"_s)).booked);
}

// The line exists but its account does not. The booking must fail as a whole, without lowering the
// line or adding a record.
void RepayTest::missingAccountStoresNothing()
{
    test::BooksFixture f;
    const qint64 line = f.addLine(u"QK9"_s, u"XS1"_s, u"100"_s, u"100"_s);
    QVERIFY(!bookRepayment(f.db(), payment(line, Money::fromYuan(30), CreditVerdict::Good, u"QK9"_s)).booked);
    QCOMPARE(f.text(u"欠款详细"_s, line, u"还欠"_s), u"100"_s);
    QCOMPARE(f.count(u"回款记录"_s), 0);
}

// Showing all (显示全部) also finds accounts that merely begin with the number, so line B of the
// longer one is listed. The modes for open and paid lines take the exact account: B is unpaid too,
// yet only A comes back. An empty account or an unknown mode gives an invalid statement rather
// than one that lists too much.
void RepayTest::statementModes()
{
    test::BooksFixture f;
    f.addLine(u"QK20123271"_s, u"A"_s, u"1"_s, u"1"_s);
    f.addLine(u"QK201232711"_s, u"B"_s, u"1"_s, u"1"_s);
    f.addLine(u"QK20123271"_s, u"C"_s, u"1"_s, u"0"_s, u"已付"_s);
    const Dialect &d = f.db().dialect();
    QCOMPARE(documents(f.db(), debtLinesStatement(d, u"显示全部"_s, u"QK20123271"_s)),
             (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    QCOMPARE(documents(f.db(), debtLinesStatement(d, u"显示欠款"_s, u"QK20123271"_s)), QStringList{u"A"_s});
    QCOMPARE(documents(f.db(), debtLinesStatement(d, u"显示回款"_s, u"QK20123271"_s)), QStringList{u"C"_s});
    QVERIFY(!debtLinesStatement(d, u"显示欠款"_s, QString()).isValid());
    QVERIFY(!debtLinesStatement(d, u"别的"_s, u"QK1"_s).isValid());
    QVERIFY(!documentItemsStatement(d, u"其他"_s, u"A"_s).isValid());
}

// Hours, minutes and seconds are not padded, and the trailing space parts the stamp from the note
// that follows it.
void RepayTest::stampText()
{
    QCOMPARE(repaymentStamp(QTime(14, 5, 3)), u"14点5分3秒执行回款操作 "_s);
    QCOMPARE(repaymentStamp(QTime(0, 0, 0)), u"0点0分0秒执行回款操作 "_s);
}

SHOPDESK_TEST(RepayTest)
#include "repay_test.moc"
