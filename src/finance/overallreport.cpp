#include "finance/overallreport.h"

#include "common/datetext.h"
#include "db/dbconnection.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"

namespace shopdesk {

using namespace Qt::StringLiterals;

namespace {

const QString figuresTable = u"数据"_s;
const QString dayColumn = u"统计时间"_s;

bool readSide(DbConnection &db, const Statement &statement, ReportSide &side, QString *error)
{
    RecordSet rs(db);
    rs.openQuery(statement);
    // The column positions are found once, not per row.
    const int idAt = rs.columnIndex(u"ID");
    const int dayAt = rs.columnIndex(dayColumn);
    std::array<int, summedFigureCount> at{};
    for (int f = 0; f < summedFigureCount; ++f)
        at[f] = rs.columnIndex(figureColumns()[f]);
    for (; !rs.atEnd(); rs.moveNext()) {
        StoredDayRow row;
        row.id = rs.readText(idAt);
        row.day = rs.readText(dayAt);
        row.figures.reserve(summedFigureCount);
        for (int f = 0; f < summedFigureCount; ++f) {
            const QString text = rs.readText(at[f]);
            row.figures << text;
            side.sums[f] += Money::read(text);
        }
        side.rows << row;
    }
    if (rs.failed()) {
        if (error)
            *error = rs.errorText();
        return false;
    }
    return true;
}

QStringList columnsRead()
{
    QStringList columns{u"ID"_s, dayColumn};
    columns += figureColumns().mid(0, summedFigureCount);
    return columns;
}

Statement periodStatement(const Dialect &dialect, ReportPeriod period, int year, const QDate &reference)
{
    const QString y = QString::number(year) + u'年';
    const QString m = y + QString::number(reference.month()) + u'月';
    switch (period) {
    case ReportPeriod::Day:
        // The same calendar day as text, so that 29 February finds nothing
        // in a year without one.
        return Sql::exactMatch(figuresTable, dayColumn, m + QString::number(reference.day()) + u'日', columnsRead());
    case ReportPeriod::Month:
        return Sql::prefixSearch(dialect, figuresTable, dayColumn, m, columnsRead());
    case ReportPeriod::Year:
        return Sql::prefixSearch(dialect, figuresTable, dayColumn, y, columnsRead());
    case ReportPeriod::All:
        break;
    }
    return Sql::selectAll(figuresTable, columnsRead());
}

QString twoDecimals(Money m) { return m.fixedText(2); }

void putSide(QStringList &cells, int offset, const StoredDayRow &row)
{
    cells[offset] = row.id;
    cells[offset + 1] = row.day;
    for (int f = 0; f < summedFigureCount; ++f)
        cells[offset + 2 + f] = row.figures.value(f);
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
    Transaction tx(db, Tx::Read);
    if (!readSide(db, periodStatement(db.dialect(), period, reference.year(), reference), report.current, error))
        return std::nullopt;
    if (report.comparing
        && !readSide(db, periodStatement(db.dialect(), period, reference.year() - 1, reference), report.previous,
                     error))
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

QList<ReportGridRow> overallReportRows(const OverallReport &report, bool withComparisonColumns)
{
    const int width = withComparisonColumns ? 23 : 11;
    const auto blank = [width] { return QStringList(width, QString()); };
    const qsizetype n = report.current.rows.size();
    const qsizetype m = report.comparing ? report.previous.rows.size() : 0;

    QList<ReportGridRow> rows;
    for (qsizetype i = 0; i < n; ++i) {
        ReportGridRow row{ReportGridRow::Data, blank()};
        putSide(row.cells, 0, report.current.rows[i]);
        if (withComparisonColumns && i < m)
            putSide(row.cells, 12, report.previous.rows[i]);
        rows << row;
    }
    if (n + m == 0)
        return rows;

    const StoredFigures &sums = report.current.sums;
    ReportGridRow totals{ReportGridRow::Totals, blank()};
    totals.cells[1] = u"合计数据"_s;
    for (int f = 0; f < summedFigureCount; ++f)
        totals.cells[2 + f] = twoDecimals(sums[f]);
    rows << totals;

    if (report.comparing) {
        ReportGridRow banner{ReportGridRow::Banner, blank()};
        banner.cells[1] = comparisonBanner();
        rows << banner;
        ReportGridRow difference{ReportGridRow::Difference, blank()};
        static const QStringList labels{u"往日比较"_s, u"往月比较"_s, u"往年比较"_s};
        difference.cells[1] = labels.value(int(report.period));
        for (int f = 0; f < summedFigureCount; ++f)
            difference.cells[2 + f] = twoDecimals(sums[f] - report.previous.sums[f]);
        rows << difference;
    }

    ReportGridRow profit{ReportGridRow::Profit, blank()};
    profit.cells[1] = u"盈利/亏损"_s;
    const Money result = sums[FigureService] + sums[FigureSales] + sums[FigureIncome] + sums[FigureRepaid]
        - sums[FigurePay] - sums[FigureOutlay] - sums[FigureDebt] - sums[FigureStockIn];
    profit.cells[2] = twoDecimals(result);
    rows << profit;

    for (qsizetype i = n; i < m; ++i) {
        ReportGridRow row{ReportGridRow::Data, blank()};
        putSide(row.cells, 12, report.previous.rows[i]);
        rows << row;
    }
    return rows;
}

} // namespace shopdesk
