/*
 * Checks the money calculations without any window: the figures of one day computed from the
 * ledgers, the review that stores them as one row in 数据, and the month, year and curve sums built
 * from such stored rows. Tests of the first two kinds write ledger rows through FiguresFixture;
 * tests of the sums write finished 数据 rows with storedDay() and never run a review. Results arrive
 * as std::optional, which is checked before use in nearly every case, and amounts are compared as
 * text, so a wrong decimal cannot hide behind a tolerance.
 */
#include "figures_fixture.h"
#include "testregistry.h"

#include "finance/businessfigures.h"

#include <QTest>
#include <atomic>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
// Turns the figures into text in their own order, so a whole day can be compared with a list of
// literals in one QCOMPARE, which names the first index that differs.
QStringList texts(const FigureValues &values)
{
    QStringList out;
    for (const Money &m : values)
        out << m.text();
    return out;
}
} // namespace

// runningSums_data() is not a test of its own: Qt Test pairs it by name with runningSums() and
// calls that once for each row.
class FiguresDayTest : public QObject {
    Q_OBJECT
private slots:
    void knownDayGivesTheTenFigures();
    void emptyDayIsZero();
    void runningSums_data();
    void runningSums();
    void reviewStoresTheDayOnce();
    void reviewRecomputesTheDay();
    void reviewRefusesAFutureDay();
    void reviewOfOneDayFromTwoWorkstations();
    void storedColumnsSumReviewedDays();
    void storedColumnsWithoutReviewedDays();
    void yearCurvesByMonth();
};

void FiguresDayTest::knownDayGivesTheTenFigures()
{
    test::FiguresFixture f;
    f.fillKnownDay();
    const std::optional<DayFigures> day = computeDayFigures(f.db(), test::FiguresFixture::knownDay());
    QVERIFY(day);
    QCOMPARE(texts(day->values), test::FiguresFixture::knownFigures());
    QCOMPARE(day->dayLine(), u"今日收入：390 今日支出：70"_s);
}

void FiguresDayTest::emptyDayIsZero()
{
    test::FiguresFixture f;
    f.fillKnownDay();
    // The known day's rows are dated 1 and 2 May, so 30 April has none. The result must still hold
    // a value, with ten zeros in place of blanks or a failure.
    const std::optional<DayFigures> day = computeDayFigures(f.db(), QDate(2012, 4, 30));
    QVERIFY(day);
    QCOMPARE(texts(day->values), QStringList(10, u"0"_s));
    QCOMPARE(day->dayLine(), u"今日收入：0 今日支出：0"_s);
}

// The column types must match the QFETCH types exactly, which is why the figure index is cast to
// int in each row.
void FiguresDayTest::runningSums_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<int>("figure");
    QTest::addColumn<QString>("expected");
    // Exact money: no binary error creeps into the running sum.
    QTest::newRow("incomes 0.1+0.2+0.4") << u"收入"_s << QStringList{u"0.1"_s, u"0.2"_s, u"0.4"_s}
                                         << int(FigureIncome) << u"0.7"_s;
    QTest::newRow("outlays 10.5+20.5+30") << u"支出"_s << QStringList{u"10.5"_s, u"20.5"_s, u"30"_s}
                                          << int(FigureOutlay) << u"61"_s;
    // The running sum is kept to one decimal after each entry.
    QTest::newRow("cents rounded per step") << u"收入"_s << QStringList{u"0.05"_s, u"0.05"_s} << int(FigureIncome)
                                            << u"0.2"_s;
    // A leading number counts and the rest of the text is dropped: abc gives 0, 12元 gives 12 and
    // the empty text gives 0, together 12.
    QTest::newRow("no number counts 0") << u"收入"_s << QStringList{u"abc"_s, u"12元"_s, u""_s}
                                        << int(FigureIncome) << u"12"_s;
    // A kind that is neither 收入 nor 支出 adds to no running sum, even though its amount is a valid
    // number.
    QTest::newRow("other kind ignored") << u"转账"_s << QStringList{u"5"_s} << int(FigureIncome) << u"0"_s;
    // The grouping comma is accepted in a stored amount: 1250 + 0.5 = 1250.5.
    QTest::newRow("thousands") << u"支出"_s << QStringList{u"1,250.00"_s, u"0.5"_s} << int(FigureOutlay)
                               << u"1250.5"_s;
}

void FiguresDayTest::runningSums()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, amounts);
    QFETCH(int, figure);
    QFETCH(QString, expected);
    test::FiguresFixture f;
    const QDate d(2012, 5, 3);
    for (const QString &a : amounts)
        f.dayBook(d, kind, a);
    const std::optional<DayFigures> day = computeDayFigures(f.db(), d);
    QVERIFY(day);
    // In the row with two entries of 0.05, the first step gives 0.05, rounded to 0.1, and the
    // second 0.15, rounded to 0.2. Rounding once at the end would give 0.1, so the step order
    // matters.
    QCOMPARE(day->values[figure].text(), expected);
}

void FiguresDayTest::reviewStoresTheDayOnce()
{
    test::FiguresFixture f;
    f.fillKnownDay();
    const QDate d = test::FiguresFixture::knownDay();
    // An optional holding false differs from an empty one, so this also proves that the lookup
    // itself succeeded.
    QCOMPARE(isDayReviewed(f.db(), d), std::optional<bool>(false));
    QCOMPARE(reviewDay(f.db(), d, Clock::today()), ReviewResult::Stored);
    QCOMPARE(isDayReviewed(f.db(), d), std::optional<bool>(true));
    QCOMPARE(f.database.count(u"数据"_s), 1);

    RecordSet rs(f.db());
    QVERIFY(rs.openTable(u"数据"_s));
    QVERIFY(!rs.atEnd());
    QCOMPARE(rs.readText(u"统计时间"_s), u"2012年5月1日"_s);
    const QStringList expected = test::FiguresFixture::knownFigures();
    // figureColumns() and knownFigures() are matched by index, so the two must keep the same
    // order, with the final figure last.
    for (int i = 0; i < FigureCount; ++i)
        QCOMPARE(rs.readText(figureColumns()[i]), expected[i]);
    rs.close();

    // A second review reports the existing row and leaves the table at one row, without replacing
    // or adding anything.
    QCOMPARE(reviewDay(f.db(), d, Clock::today()), ReviewResult::AlreadyStored);
    QCOMPARE(f.database.count(u"数据"_s), 1);
}

void FiguresDayTest::reviewRecomputesTheDay()
{
    test::FiguresFixture f;
    const QDate d = test::FiguresFixture::knownDay();
    // This test skips fillKnownDay(), so income is the only figure that is not zero and the final
    // figure must equal it: 30 + 12.5 = 42.5.
    f.dayBook(d, u"收入"_s, u"30"_s);
    QCOMPARE(computeDayFigures(f.db(), d)->values[FigureIncome].text(), u"30"_s);
    // An entry booked after the figures were shown is in what is stored.
    f.dayBook(d, u"收入"_s, u"12.5"_s);
    QCOMPARE(reviewDay(f.db(), d, Clock::today()), ReviewResult::Stored);
    RecordSet rs(f.db());
    QVERIFY(rs.openTable(u"数据"_s));
    QCOMPARE(rs.readText(u"开支收入"_s), u"42.5"_s);
    QCOMPARE(rs.readText(u"最终盘点"_s), u"42.5"_s);
}

void FiguresDayTest::reviewRefusesAFutureDay()
{
    test::FiguresFixture f;
    // Tomorrow is the first day refused and today the last one allowed; the refusal leaves no row
    // behind.
    QCOMPARE(reviewDay(f.db(), Clock::today().addDays(1), Clock::today()), ReviewResult::FutureDay);
    QCOMPARE(f.database.count(u"数据"_s), 0);
    // No ledger rows were written here, so this also shows that a day without any business can be
    // reviewed.
    QCOMPARE(reviewDay(f.db(), Clock::today(), Clock::today()), ReviewResult::Stored);
}

// Both workstations review the same day at once: one stores it, the other
// is told it was reviewed already (never the unique index's failure).
void FiguresDayTest::reviewOfOneDayFromTwoWorkstations()
{
    test::FiguresFixture f;
    const QDate d = test::FiguresFixture::knownDay();
    // Atomic because both contestants run the same callback and may count at the same time.
    std::atomic<int> stored = 0;
    std::atomic<int> already = 0;
    test::RaceCounts counts;
    // Each contestant works on a connection of its own. A result other than stored or already
    // stored is mapped to Other, so the zero checked below rules out a database error on the
    // losing side.
    QVERIFY(test::race(f.database, 2,
                       [&](DbConnection &own, int) {
                           switch (reviewDay(own, d, Clock::today())) {
                           case ReviewResult::Stored: ++stored; return test::RaceOutcome::Done;
                           case ReviewResult::AlreadyStored: ++already; return test::RaceOutcome::Refused;
                           default: return test::RaceOutcome::Other;
                           }
                       },
                       &counts));
    QCOMPARE(counts.other, 0);
    QCOMPARE(stored.load(), 1);
    QCOMPARE(already.load(), 1);
    QCOMPARE(f.database.count(u"数据"_s), 1);
}

void FiguresDayTest::storedColumnsSumReviewedDays()
{
    test::FiguresFixture f;
    // Figures are given by position and missing ones become 0. Here the first is the stock-in
    // total, the second the service total and the fifth the sales total.
    f.storedDay(u"2012年5月1日"_s, {u"10.5"_s, u"100"_s, u"1"_s, u"0"_s, u"0.1"_s});
    f.storedDay(u"2012年5月2日"_s, {u"20.5"_s, u"0"_s, u"1"_s, u"0"_s, u"0.2"_s});
    f.storedDay(u"2012年5月3日"_s, {u"30"_s, u"0"_s, u"1"_s, u"0"_s, u"0.4"_s});
    f.storedDay(u"2012年4月9日"_s, {u"100"_s});
    // December counts for the year only.
    f.storedDay(u"2012年12月9日"_s, {u"1000"_s});
    // The last year's row carries a stored final figure of 999, which must not show up in any
    // column.
    f.storedDay(u"2011年5月1日"_s, {u"7"_s, u"3"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"999"_s});
    const std::optional<StoredColumns> c = storedColumns(f.db(), QDate(2012, 5, 20));
    QVERIFY(c);
    QVERIFY(c->month.found);
    // May alone: 10.5 + 20.5 + 30 = 61. The final figure below is 100 + 0.7 - 61 = 39.7; the
    // material costs, 3 in sum, do not enter it.
    QCOMPARE(c->month.cellText(FigureStockIn), u"61"_s);
    QCOMPARE(c->month.cellText(FigureSales), u"0.7"_s);
    QCOMPARE(c->month.cellText(FigureService), u"100"_s);
    // Stored 最终盘点 values are not summed: the formula over the sums.
    QCOMPARE(c->month.cellText(FigureFinal), u"39.7"_s);
    // 61 + 100 from April + 1000 from December = 1161. The year is summed whole, also past the day
    // asked for.
    QCOMPARE(c->year.cellText(FigureStockIn), u"1161"_s);
    QCOMPARE(c->previousYear.cellText(FigureStockIn), u"7"_s);
    QCOMPARE(c->previousYear.cellText(FigureFinal), u"-4"_s);
    // The difference is this year minus the previous one: 1161 - 7 = 1154. For the final figure it
    // is -1060.3 - (-4) = -1056.3.
    QCOMPARE(c->difference[FigureStockIn].text(), u"1154"_s);
    QCOMPARE(c->difference[FigureService].text(), u"97"_s);
    QCOMPARE(c->difference[FigureFinal].text(), u"-1056.3"_s);
}

void FiguresDayTest::storedColumnsWithoutReviewedDays()
{
    test::FiguresFixture f;
    f.storedDay(u"2012年4月9日"_s, {u"100"_s});
    const std::optional<StoredColumns> c = storedColumns(f.db(), QDate(2012, 5, 20));
    QVERIFY(c);
    QVERIFY(!c->month.found);
    // The columns before the final one stay blank when no day was reviewed, while the final
    // figure, being calculated, shows 0.
    for (int i = 0; i < FigureFinal; ++i)
        QCOMPARE(c->month.cellText(i), QString());
    QCOMPARE(c->month.cellText(FigureFinal), u"0"_s);
    QCOMPARE(c->previousYear.cellText(FigureStockIn), QString());
    // The missing previous year counts as 0 in the subtraction, although its own cell is blank:
    // 100 - 0.
    QCOMPARE(c->difference[FigureStockIn].text(), u"100"_s);
}

void FiguresDayTest::yearCurvesByMonth()
{
    test::FiguresFixture f;
    // 入库 业务 杂项 工资 销售 收入 支出 欠款 回款
    f.storedDay(u"2012年1月3日"_s, {u"10.5"_s, u"100.7"_s, u"9"_s, u"0"_s, u"50.2"_s, u"0.5"_s, u"20.6"_s, u"5.5"_s, u"3"_s});
    f.storedDay(u"2012年1月4日"_s, {u"0"_s, u"0.6"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"1"_s, u"2.25"_s});
    f.storedDay(u"2012年12月31日"_s, {u"1"_s, u"2"_s});
    // If the year filter failed, these amounts would land in June, which the loop below expects to
    // be 0.
    f.storedDay(u"2011年6月1日"_s, {u"500"_s, u"500"_s});
    const std::optional<YearCurves> y = yearCurves(f.db(), 2012);
    QVERIFY(y);
    // The fraction goes only after the month is summed. Cutting each day first would give 151 + 0
    // in place of 152.
    QCOMPARE(y->income[0], qint64(152)); // 100.7 + 0.6 + 50.2 + 0.5 = 152.0
    QCOMPARE(y->outlay[0], qint64(31));  // 10.5 + 20.6 = 31.1
    // Debts and repayments keep their decimals, unlike income and outlay: 5.5 + 1 = 6.5 and 3 +
    // 2.25 = 5.25.
    QCOMPARE(y->debt[0].text(), u"6.5"_s);
    QCOMPARE(y->repaid[0].text(), u"5.25"_s);
    QCOMPARE(y->income[11], qint64(2));
    QCOMPARE(y->outlay[11], qint64(1));
    for (int m = 1; m < 11; ++m) {
        QCOMPARE(y->income[m], qint64(0));
        QCOMPARE(y->outlay[m], qint64(0));
    }
    QCOMPARE(monthCaptions().size(), 12);
    QCOMPARE(monthCaptions().last(), u"十二月"_s);
}

#include "figures_day_test.moc"
SHOPDESK_TEST(FiguresDayTest)
