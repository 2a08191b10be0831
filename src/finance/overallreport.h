#pragma once
// The overall report of reviewed days (table 数据): the days of a period
// with their nine stored figures, the period's sums, optionally the same
// period one year earlier beside them, and a profit-or-loss row.
#include "common/money.h"
#include "finance/businessfigures.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace shopdesk {

class DbConnection;

enum class ReportPeriod { Day, Month, Year, All };

// "日", "月", "年", "全" in the order of ReportPeriod.
const QStringList &reportPeriodCaptions();

using StoredFigures = std::array<Money, summedFigureCount>;

struct StoredDayRow {
    QString id;
    QString day;
    StoredFigures figures; // the nine figures as stored ("38.0999994278" of older versions reads 38.1)
};

struct ReportSide {
    QList<StoredDayRow> rows;
    StoredFigures sums{}; // exact sums of the nine figures
};

struct OverallReport {
    ReportPeriod period = ReportPeriod::Day;
    bool comparing = false; // the previous year's side was read
    ReportSide current;
    ReportSide previous;
};

// Reads the period around reference day R (and, when compare is set and the
// period is not "全", the same period one year earlier); nothing when a read fails.
std::optional<OverallReport> readOverallReport(DbConnection &db, ReportPeriod period, const QDate &reference,
                                               bool compare, QString *error = nullptr);

// The report's grid below its header, row by row. Day rows refer to the
// report's rows (the report must outlive them) instead of copying texts.
struct ReportGridRow {
    enum Kind { Data, Totals, Banner, Difference, Profit };
    Kind kind = Data;
    int width = 11;                       // 11, or 23 with the comparison columns
    const StoredDayRow *left = nullptr;   // columns 0–10 of a day row
    const StoredDayRow *right = nullptr;  // columns 12–22 of a day row
    QStringList summary;                  // columns 0–10 of the other rows
    QString cell(int column) const;
    QStringList cells() const;
};

// The header: 11 columns, 23 with the comparison.
QStringList overallReportHeader(bool comparison);
QList<int> overallReportWidths(bool comparison);
// The rows: the period's days (with the previous year's beside them), the
// totals block after the last period day, then any previous-year days left.
// withComparisonColumns: the comparison box is checked (23 columns), even
// when the period "全" read no previous side.
QList<ReportGridRow> overallReportRows(const OverallReport &report, bool withComparisonColumns);

// The banner text between the sums and the difference row.
QString comparisonBanner();

} // namespace shopdesk
