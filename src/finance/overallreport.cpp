/*
 * Reads the stored day rows of a day, a month, a year or the whole table, sums their figures and
 * lays them out as a grid with totals, an optional comparison with the year before, and a profit
 * row. readOverallReport() fills one or two ReportSide values inside one read transaction, and
 * overallReportRows() turns them into light rows that point into that report. Cell text is made on
 * demand by ReportGridRow::cell(). Header, widths and cells share one layout: ID, day and nine
 * figures in columns 0 to 10, a marker in column 11, and the earlier year in 12 to 22.
 */
#include "finance/overallreport.h"

#include "common/datetext.h"
#include "db/dbconnection.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"

namespace shopdesk {

using namespace Qt::StringLiterals;

namespace {

const QString dayColumn = u"统计时间"_s;

// Appends to side and adds to its sums, so it expects a fresh one. After a failed read side may
// hold part of the rows, and the caller has to drop it.
bool readSide(DbConnection &db, const Statement &statement, int expectedRows, ReportSide &side, QString *error)
{
    // Room for the period's days at once: growing a list of rows step by
    // step copies and remaps it several times.
    side.rows.reserve(expectedRows);
    RecordSet rs(db);
    rs.openQuery(statement);
    // The column positions are found once, not per row.
    const int idAt = rs.columnIndex(u"ID");
    const int dayAt = rs.columnIndex(dayColumn);
    std::array<int, summedFigureCount> at{};
    for (int f = 0; f < summedFigureCount; ++f)
        at[f] = rs.columnIndex(figureColumns()[f]);
    for (; !rs.atEnd(); rs.moveNext()) {
        StoredDayRow &row = side.rows.emplace_back();
        row.id = rs.readText(idAt);
        row.day = rs.readText(dayAt);
        for (int f = 0; f < summedFigureCount; ++f) {
            row.figures[f] = Money::read(rs.readText(at[f]));
            side.sums[f] += row.figures[f];
        }
    }
    if (rs.failed()) {
        if (error)
            *error = rs.errorText();
        return false;
    }
    return true;
}

// The first summedFigureCount names of figureColumns() are in the order in which StoredFigures is
// indexed. overallReportRows() relies on this when it picks a sum by name, such as
// sums[FigureSales].
QStringList columnsRead()
{
    QStringList columns{u"ID"_s, dayColumn};
    columns += figureColumns().mid(0, summedFigureCount);
    return columns;
}

Statement periodStatement(const Dialect &dialect, ReportPeriod period, int year, const QDate &reference)
{
    // Months and days carry no leading zero, and the unit character closes each number: the prefix
    // 2024年1月 finds 2024年1月5日 but not 2024年10月5日.
    const QString y = QString::number(year) + u'年';
    const QString m = y + QString::number(reference.month()) + u'月';
    switch (period) {
    case ReportPeriod::Day:
        // The same calendar day as text, so that 29 February finds nothing
        // in a year without one.
        return Sql::exactMatch(Table::businessFigures, dayColumn, m + QString::number(reference.day()) + u'日',
                               columnsRead());
    case ReportPeriod::Month:
        return Sql::prefixSearch(dialect, Table::businessFigures, dayColumn, m, columnsRead());
    case ReportPeriod::Year:
        return Sql::prefixSearch(dialect, Table::businessFigures, dayColumn, y, columnsRead());
    case ReportPeriod::All:
        break;
    }
    return Sql::selectAll(Table::businessFigures, columnsRead());
}

QString twoDecimals(Money m) { return m.fixedText(2); }

// The column counts within one side, so the right half is passed in less 12. A null row, meaning
// no day on that side, gives blank cells. Figures are shown through text() here, while the summary
// rows use twoDecimals().
QString sideCell(const StoredDayRow *row, int column)
{
    if (!row)
        return QString();
    if (column == 0)
        return row->id;
    if (column == 1)
        return row->day;
    return column - 2 < summedFigureCount ? row->figures[column - 2].text() : QString();
}

} // namespace

const QStringList &reportPeriodCaptions()
{
    static const QStringList captions{u"日"_s, u"月"_s, u"年"_s, u"全"_s};
    return captions;
}

QString comparisonBanner()
{
    return u"——————————————————————数据比较显示——————————————————————"_s;
}

std::optional<OverallReport> readOverallReport(DbConnection &db, ReportPeriod period, const QDate &reference,
                                               bool compare, QString *error)
{
    OverallReport report;
    report.period = period;
    report.comparing = compare && period != ReportPeriod::All;
    // One transaction spans both reads, so that the two years are compared from one state of the
    // table.
    Transaction tx(db, Tx::Read);
    // Indexed by ReportPeriod, so the order must follow the enum. These are just sizes to reserve:
    // 366 covers a leap year, and 0 reserves nothing for the whole table, whose length is not
    // known beforehand.
    static const int periodDays[] = {1, 31, 366, 0};
    const int days = periodDays[int(period)];
    if (!readSide(db, periodStatement(db.dialect(), period, reference.year(), reference), days, report.current,
                  error))
        return std::nullopt;
    if (report.comparing
        && !readSide(db, periodStatement(db.dialect(), period, reference.year() - 1, reference), days,
                     report.previous, error))
        return std::nullopt;
    if (!tx.commit())
        return std::nullopt;
    return report;
}

QStringList overallReportHeader(bool comparison)
{
    QStringList header{u"序号ID"_s, u"统计时间"_s};
    header += figureColumns().mid(0, summedFigureCount);
    if (comparison) {
        header << u"<<比较>>"_s << u"序号ID"_s << u"统计时间"_s;
        header += figureColumns().mid(0, summedFigureCount);
    }
    return header;
}

// Must give as many entries as overallReportHeader(): 2 + 9 = 11, and with the comparison 1 + 2 +
// 9 more, which makes 23. The 60 belongs to the marker column.
QList<int> overallReportWidths(bool comparison)
{
    QList<int> widths{80, 95};
    for (int f = 0; f < summedFigureCount; ++f)
        widths << 80;
    if (comparison) {
        widths << 60 << 80 << 95;
        for (int f = 0; f < summedFigureCount; ++f)
            widths << 80;
    }
    return widths;
}

QString ReportGridRow::cell(int column) const
{
    if (column < 0 || column >= width)
        return QString();
    // Summary rows fill the left half, so their columns from 11 on stay blank; column 11 is blank
    // in day rows too. In a day row, column 14 becomes 14 - 12 = 2, the first figure of the
    // earlier year.
    if (column <= 10)
        return kind == Data ? sideCell(left, column) : summary.value(column);
    return column >= 12 && kind == Data ? sideCell(right, column - 12) : QString();
}

QStringList ReportGridRow::cells() const
{
    QStringList out;
    for (int c = 0; c < width; ++c)
        out << cell(c);
    return out;
}

QList<ReportGridRow> overallReportRows(const OverallReport &report, bool withComparisonColumns)
{
    const int width = withComparisonColumns ? 23 : 11;
    const qsizetype n = report.current.rows.size();
    const qsizetype m = report.comparing ? report.previous.rows.size() : 0;
    // The label stands in column 1, under 统计时间, so that figure f can sit in column 2 + f just as
    // in the day rows.
    const auto summaryRow = [width](ReportGridRow::Kind kind, const QString &label) {
        ReportGridRow row{kind, width, nullptr, nullptr, QStringList(11, QString())};
        row.summary[1] = label;
        return row;
    };

    QList<ReportGridRow> rows;
    // An upper bound, the 4 being totals, banner, difference and profit. With n = 2 and m = 3 the
    // grid has 2 + 4 + 1 = 7 rows, as two earlier days share a row with current ones.
    rows.reserve(n + m + 4);
    // Days are paired by position, not by date: the second stored day of this year stands beside
    // the second one of the year before, whatever their dates are.
    for (qsizetype i = 0; i < n; ++i) {
        const StoredDayRow *right = withComparisonColumns && i < m ? &report.previous.rows[i] : nullptr;
        rows.append({ReportGridRow::Data, width, &report.current.rows[i], right, {}});
    }
    // Without a day on either side the grid stays empty, with no totals block. Days on the
    // previous side alone still get one, with zero totals.
    if (n + m == 0)
        return rows;

    const StoredFigures &sums = report.current.sums;
    ReportGridRow totals = summaryRow(ReportGridRow::Totals, u"合计数据"_s);
    for (int f = 0; f < summedFigureCount; ++f)
        totals.summary[2 + f] = twoDecimals(sums[f]);
    rows << totals;

    if (report.comparing) {
        rows << summaryRow(ReportGridRow::Banner, comparisonBanner());
        static const QStringList labels{u"往日比较"_s, u"往月比较"_s, u"往年比较"_s};
        // readOverallReport() does not set comparing for the whole table, so the period is 0, 1 or
        // 2 here and finds its label.
        ReportGridRow difference = summaryRow(ReportGridRow::Difference, labels.value(int(report.period)));
        // Current less previous, so a drop is negative: 500 against 620 gives -120.00.
        for (int f = 0; f < summedFigureCount; ++f)
            difference.summary[2 + f] = twoDecimals(sums[f] - report.previous.sums[f]);
        rows << difference;
    }

    ReportGridRow profit = summaryRow(ReportGridRow::Profit, u"盈利/亏损"_s);
    // Four figures count for the result and four against it; the ninth stays out. For example 100
    // + 500 + 20 + 30 less 200, 50, 40 and 150 gives 650 - 440 = 210, shown as 210.00 under the
    // first figure.
    const Money result = sums[FigureService] + sums[FigureSales] + sums[FigureIncome] + sums[FigureRepaid]
        - sums[FigurePay] - sums[FigureOutlay] - sums[FigureDebt] - sums[FigureStockIn];
    profit.summary[2] = twoDecimals(result);
    rows << profit;

    // Goes on where the pairing stopped, so these days come below the profit row with a blank left
    // half. When m is not above n, nothing is added.
    for (qsizetype i = n; i < m; ++i)
        rows.append({ReportGridRow::Data, width, nullptr, &report.previous.rows[i], {}});
    return rows;
}

} // namespace shopdesk
