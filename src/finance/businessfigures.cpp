/*
 * Works out a day's money figures from the source tables, stores them as one row per day, and sums
 * the stored rows over a month, a year and the year before. computeDayFigures feeds each record
 * into a running total and derives the last figure with finalTally; reviewDay calls it inside its
 * own write transaction and inserts the result as text. storedColumns and yearCurves never look at
 * the source tables: they find stored rows by the beginning of the day text and add them up.
 * Reading and writing both go through figureColumns(), whose order must match the Figure enum.
 */
#include "finance/businessfigures.h"

#include "common/datetext.h"
#include "db/dbconnection.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"

#include <functional>

namespace shopdesk {

using namespace Qt::StringLiterals;

namespace {

const QString dayColumn = u"统计时间"_s;

// Walks the rows of one statement; false when the read failed.
bool walk(DbConnection &db, const Statement &statement, const std::function<void(const RecordSet &)> &each,
          QString *error)
{
    RecordSet rs(db);
    rs.openQuery(statement);
    for (; !rs.atEnd(); rs.moveNext())
        each(rs);
    // The error state is asked for after the loop, so rows read before a failure have already
    // reached `each`. Callers must throw away what they gathered when this returns false.
    if (rs.failed()) {
        if (error)
            *error = rs.errorText();
        return false;
    }
    return true;
}

// A running total rounded after each record to `decimals`.
struct RunningTotal {
    int decimals = 1;
    Money total;
    // Rounding at each step gives another result than rounding once at the end: with one decimal,
    // three records of 0.04 leave the total at 0.0 each time, while their exact sum 0.12 would
    // give 0.1.
    void add(Money value) { total = (total + value).rounded(decimals); }
};

// Sums the stored figures of the reviewed days the statement finds.
bool sumStored(DbConnection &db, const Statement &statement, StoredSums &into, QString *error)
{
    // Adds onto whatever `into` already holds, so a fresh StoredSums is needed for each period. A
    // single row sets `found`, even when its figures are all zero. The stored final tally is not
    // read; finishColumn derives it afterwards.
    return walk(
        db, statement,
        [&](const RecordSet &rs) {
            into.found = true;
            for (int f = 0; f < summedFigureCount; ++f)
                into.values[f] += Money::read(rs.readText(figureColumns()[f]));
        },
        error);
}

// Must run after the nine sums are complete, because it tallies them as they stand.
void finishColumn(StoredSums &sums) { sums.values[FigureFinal] = finalTally(sums.values); }

} // namespace

// The position of a name is its Figure value. Swapping two names would make reads and inserts use
// each other's columns without any error being raised.
const QStringList &figureColumns()
{
    static const QStringList names{u"入库总额"_s, u"业务总额"_s, u"业务杂项"_s, u"员工工资"_s, u"销售总额"_s,
                                   u"开支收入"_s, u"开支支出"_s, u"欠款总额"_s, u"回款金额"_s, u"最终盘点"_s};
    return names;
}

// Kept apart from the column names because two rows differ: the columns 开支收入 and 开支支出 are labelled
// 日常收入 and 日常支出.
const QStringList &figureLabels()
{
    static const QStringList labels{u"入库总额："_s, u"业务总额："_s, u"业务杂项："_s, u"员工工资："_s,
                                    u"销售总额："_s, u"日常收入："_s, u"日常支出："_s, u"欠款总额："_s,
                                    u"回款金额："_s, u"最终盘点："_s};
    return labels;
}

const QStringList &monthCaptions()
{
    static const QStringList months{u"一月"_s, u"二月"_s, u"三月"_s, u"四月"_s, u"五月"_s,  u"六月"_s,
                                    u"七月"_s, u"八月"_s, u"九月"_s, u"十月"_s, u"十一月"_s, u"十二月"_s};
    return months;
}

Money roundOne(Money value) { return value.rounded(1); }

// Example: service 100, sales 50, income 10 and repaid 20 make 180; stock-in 60, pay 0, outlay 15
// and debt 30 take off 105, leaving 75.0. The final slot of `v` is not read, so callers may write
// the result back into the same array.
Money finalTally(const FigureValues &v)
{
    return roundOne(v[FigureService] + v[FigureSales] + v[FigureIncome] + v[FigureRepaid] - v[FigureStockIn]
                    - v[FigurePay] - v[FigureOutlay] - v[FigureDebt]);
}

QString DayFigures::dayLine() const
{
    // New debt lowers the income here and also raises the outlay below, while stock-ins appear in
    // neither. The two amounts therefore do not subtract to the final tally.
    const Money income = roundOne(values[FigureService] + values[FigureSales] + values[FigureIncome]
                                  + values[FigureRepaid] - values[FigureDebt]);
    const Money outlay = roundOne(values[FigureOutlay] + values[FigurePay] + values[FigureDebt]);
    return u"今日收入："_s + income.text() + u" 今日支出："_s + outlay.text();
}

std::optional<DayFigures> computeDayFigures(DbConnection &db, const QDate &day, QString *error)
{
    const QString d = dateText(day);
    Transaction tx(db, Tx::Read);
    std::array<RunningTotal, FigureCount> totals;
    // The pay of a day has no rule yet (the employee table holds no day of
    // payment): the figure stays 0, whole-numbered like pay.
    totals[FigurePay].decimals = 0;

    // The && chain stops at the first statement that fails, so `error` keeps the text of that
    // failure and no later query runs.
    const bool read =
        walk(db, Sql::exactMatch(Table::stockLog, u"时间"_s, d, {u"进价"_s, u"数量"_s}),
             [&](const RecordSet &rs) {
                 // The product is optional; when there is none, the record adds 0 and the
                 // remaining records still count.
                 const std::optional<Money> cost =
                     Money::read(rs.readText(u"进价"_s)).times(Quantity::read(rs.readText(u"数量"_s)));
                 totals[FigureStockIn].add(cost.value_or(Money()));
             },
             error)
        && walk(db, Sql::exactMatch(Table::serviceOrders, u"完成"_s, d, {u"合计"_s}),
                [&](const RecordSet &rs) { totals[FigureService].add(Money::read(rs.readText(u"合计"_s))); }, error)
        && walk(db, Sql::exactMatch(Table::serviceCosts, u"日期"_s, d, {u"型号"_s, u"合计"_s}),
                [&](const RecordSet &rs) {
                    // Material with a model is goods used on the order, counted elsewhere.
                    if (rs.readText(u"型号"_s).isEmpty())
                        totals[FigureSundries].add(Money::read(rs.readText(u"合计"_s)));
                },
                error)
        && walk(db, Sql::exactMatch(Table::salesOrders, u"结单时间"_s, d, {u"工单"_s, u"金额"_s}),
                [&](const RecordSet &rs) {
                    // The date alone does not make a sale count: an order with this 结单时间 but
                    // another 工单 state is passed over.
                    if (rs.readText(u"工单"_s) == u"结单"_s)
                        totals[FigureSales].add(Money::read(rs.readText(u"金额"_s)));
                },
                error)
        && walk(db, Sql::exactMatch(Table::expenses, u"时间"_s, d, {u"类型"_s, u"金额"_s}),
                [&](const RecordSet &rs) {
                    // An entry whose kind is neither of the two texts enters no figure.
                    const QString kind = rs.readText(u"类型"_s);
                    if (kind == u"收入"_s)
                        totals[FigureIncome].add(Money::read(rs.readText(u"金额"_s)));
                    else if (kind == u"支出"_s)
                        totals[FigureOutlay].add(Money::read(rs.readText(u"金额"_s)));
                },
                error)
        && walk(db, Sql::exactMatch(Table::debtLines, u"日期"_s, d, {u"合计"_s}),
                [&](const RecordSet &rs) { totals[FigureDebt].add(Money::read(rs.readText(u"合计"_s))); }, error)
        && walk(db, Sql::exactMatch(Table::repayments, u"日期"_s, d, {u"付款金额"_s}),
                [&](const RecordSet &rs) { totals[FigureRepaid].add(Money::read(rs.readText(u"付款金额"_s))); },
                error);
    // One failed source discards all the figures, so a partly filled day never reaches the caller.
    if (!read || !tx.commit())
        return std::nullopt;
    DayFigures out;
    out.day = day;
    // Stops before the final figure, which has no source table and is tallied from the others
    // below.
    for (int f = 0; f < FigureFinal; ++f)
        out.values[f] = totals[f].total;
    out.values[FigureFinal] = finalTally(out.values);
    return out;
}

QString StoredSums::cellText(int figure) const
{
    // An empty cell tells "no reviewed day" apart from a reviewed day whose figure is 0. The final
    // row is always given, and is then the tally of zeros.
    if (!found && figure != FigureFinal)
        return QString();
    return values[figure].text();
}

std::optional<StoredColumns> storedColumns(DbConnection &db, const QDate &day, QString *error)
{
    const QString month = monthText(day);
    // Days are stored as text beginning with the year, so a period is selected by prefix: for a
    // day in 2012 the two prefixes are "2012年" and "2011年".
    const QString year = QString::number(day.year()) + u'年';
    const QString previous = QString::number(day.year() - 1) + u'年';
    StoredColumns out;
    Transaction tx(db, Tx::Read);
    const Dialect &dialect = db.dialect();
    const bool read =
        sumStored(db, Sql::prefixSearch(dialect, Table::businessFigures, dayColumn, year), out.year, error)
        && sumStored(db, Sql::prefixSearch(dialect, Table::businessFigures, dayColumn, month), out.month, error)
        && sumStored(db, Sql::prefixSearch(dialect, Table::businessFigures, dayColumn, previous), out.previousYear,
                     error);
    if (!read || !tx.commit())
        return std::nullopt;
    finishColumn(out.month);
    finishColumn(out.year);
    finishColumn(out.previousYear);
    // A period without reviewed days holds zeros, so with no previous year the difference is
    // simply this year's figure.
    for (int f = 0; f < summedFigureCount; ++f)
        out.difference[f] = roundOne(out.year.values[f] - out.previousYear.values[f]);
    // Tallied from the nine rounded differences, so the column agrees with its own rows; it is not
    // the subtraction of the two years' tallies.
    out.difference[FigureFinal] = finalTally(out.difference);
    return out;
}

std::optional<bool> isDayReviewed(DbConnection &db, const QDate &day)
{
    RecordSet rs(db);
    rs.openQuery(Sql::exactMatch(Table::businessFigures, dayColumn, dateText(day), {u"ID"_s}));
    // Failure is tested before emptiness. Reporting a failed read as "not reviewed" would let
    // reviewDay go on to insert the day.
    if (rs.failed())
        return std::nullopt;
    return !rs.atEnd();
}

ReviewResult reviewDay(DbConnection &db, const QDate &day, const QDate &today, QString *error)
{
    if (day > today)
        return ReviewResult::FutureDay;
    // The lock is taken before the check: a second workstation reviewing the
    // same day waits here and then finds the row.
    Transaction tx(db, Tx::Write);
    if (!tx.started() || !db.lockExclusively(Table::businessFigures)) {
        if (error)
            *error = db.errorText();
        return ReviewResult::Failed;
    }
    // This check and the recomputation below both run under the table lock, and each return before
    // the commit leaves nothing stored.
    const std::optional<bool> reviewed = isDayReviewed(db, day);
    if (!reviewed) {
        if (error)
            *error = db.errorText();
        return ReviewResult::Failed;
    }
    if (*reviewed)
        return ReviewResult::AlreadyStored;
    // The figures stored are those of this day as the tables hold it now,
    // whatever the page showed before.
    const std::optional<DayFigures> figures = computeDayFigures(db, day, error);
    if (!figures)
        return ReviewResult::Failed;
    // Unlike the summing loops, this one runs to FigureCount, so the final tally is stored too,
    // although storedColumns works it out afresh.
    ColumnValues values{{dayColumn, dateText(day)}};
    for (int f = 0; f < FigureCount; ++f)
        values.append({figureColumns()[f], figures->values[f].text()});
    if (!db.execute(Sql::insert(Table::businessFigures, values)) || !tx.commit()) {
        if (error)
            *error = db.errorText();
        return ReviewResult::Failed;
    }
    return ReviewResult::Stored;
}

std::optional<YearCurves> yearCurves(DbConnection &db, int year, QString *error)
{
    YearCurves out;
    std::array<FigureValues, 12> months{};
    const QString prefix = QString::number(year) + u'年';
    // Pay, sundries and the final tally are left out because no curve uses them. The size 7 is
    // repeated in `at` below and must change along with this list.
    static const std::array<int, 7> summed{FigureStockIn, FigureService, FigureSales, FigureIncome,
                                           FigureOutlay,  FigureDebt,    FigureRepaid};
    QStringList columns{dayColumn};
    for (int f : summed)
        columns << figureColumns()[f];
    RecordSet rs(db);
    rs.openQuery(Sql::prefixSearch(db.dialect(), Table::businessFigures, dayColumn, prefix, columns));
    // A year's rows: the column positions are found once, not per row.
    std::array<int, 7> at{};
    // columns[0] is the day, so the figure summed[i] stands at columns[i + 1].
    for (size_t i = 0; i < summed.size(); ++i)
        at[i] = rs.columnIndex(columns[qsizetype(i) + 1]);
    const int dayAt = rs.columnIndex(dayColumn);
    for (; !rs.atEnd(); rs.moveNext()) {
        // "2012年5月3日": the month sits between "年" and "月".
        const QString day = rs.readText(dayAt);
        // With the prefix "2012年" (5 characters), "2012年5月3日" has 月 at index 6, so one character
        // from index 5 is read: "5", which goes to months[4].
        const qsizetype monthEnd = day.indexOf(u'月', prefix.size());
        bool isNumber = false;
        const int month = QStringView(day).mid(prefix.size(), monthEnd - prefix.size()).toInt(&isNumber);
        // A row whose day text does not parse is skipped without failing the year. This also drops
        // rows without 月, for which the length computed above is negative.
        if (!day.startsWith(prefix) || monthEnd < 0 || !isNumber || month < 1 || month > 12)
            continue;
        FigureValues &m = months[month - 1];
        for (size_t i = 0; i < summed.size(); ++i)
            m[summed[i]] += Money::read(rs.readText(at[i]));
    }
    if (rs.failed()) {
        if (error)
            *error = rs.errorText();
        return std::nullopt;
    }
    for (int i = 0; i < 12; ++i) {
        const FigureValues &m = months[i];
        // The fraction is dropped after adding: 10.6 + 10.6 gives 21, where dropping it from each
        // part first would give 20. Months without rows stay 0.
        out.income[i] = (m[FigureService] + m[FigureSales] + m[FigureIncome]).wholeYuan();
        out.outlay[i] = (m[FigureOutlay] + m[FigureStockIn]).wholeYuan();
        out.debt[i] = m[FigureDebt];
        out.repaid[i] = m[FigureRepaid];
    }
    return out;
}

} // namespace shopdesk
