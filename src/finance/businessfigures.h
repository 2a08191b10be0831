#pragma once
// The day's business figures: ten sums over one day's stock-ins, finished
// service orders, sundry material costs, settled sales, day-book entries,
// new debt lines and repayments; their review into table 数据 (one row per
// day); and the month, year and previous-year sums of the reviewed days.
//
// Every source is read only for that day, through the indexed date column,
// and every sum is exact money.
#include "common/money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace shopdesk {

class DbConnection;

// The ten figures in their fixed order (also the order of 数据's columns).
enum Figure {
    FigureStockIn,       // 入库总额
    FigureService,       // 业务总额
    FigureSundries,      // 业务杂项 (shown and stored, enters no other figure)
    FigurePay,           // 员工工资
    FigureSales,         // 销售总额
    FigureIncome,        // 开支收入
    FigureOutlay,        // 开支支出
    FigureDebt,          // 欠款总额
    FigureRepaid,        // 回款金额
    FigureFinal,         // 最终盘点
    FigureCount
};

// The nine stored figures that are summed (最终盘点 is always worked out).
constexpr int summedFigureCount = FigureFinal;

using FigureValues = std::array<Money, FigureCount>;

// Column names of 数据 in figure order ("入库总额" … "最终盘点").
const QStringList &figureColumns();
// The page's labels in figure order ("入库总额：" … "最终盘点：").
const QStringList &figureLabels();

// Rounded to one decimal, half away from zero.
Money roundOne(Money value);
// round1(业务 + 销售 + 收入 + 回款 − 入库 − 工资 − 支出 − 欠款).
Money finalTally(const FigureValues &values);

struct DayFigures {
    QDate day;
    FigureValues values{};
    // "今日收入：X 今日支出：Y".
    QString dayLine() const;
};

// The ten figures of one day: each running sum is rounded to one decimal
// after every record (员工工资 to a whole number), a value that is no number
// counts as 0; nothing when a read fails (error says why).
std::optional<DayFigures> computeDayFigures(DbConnection &db, const QDate &day, QString *error = nullptr);

// One column of sums of reviewed days; `found` is false when no reviewed day
// fell into the period (rows 0–8 then show empty).
struct StoredSums {
    bool found = false;
    FigureValues values{};
    // Cell text of a figure row: empty rows 0–8 when nothing was found.
    QString cellText(int figure) const;
};

// The stored-figure columns of the business-data page for day D.
struct StoredColumns {
    StoredSums month;        // 本月数据
    StoredSums year;         // 本年数据
    StoredSums previousYear; // 去年比较
    FigureValues difference{}; // 比较结果: round1(year − previous year) per row
};
std::optional<StoredColumns> storedColumns(DbConnection &db, const QDate &day, QString *error = nullptr);

// Whether 数据 already holds the day; nothing when the read fails.
std::optional<bool> isDayReviewed(DbConnection &db, const QDate &day);

enum class ReviewResult { Stored, AlreadyStored, FutureDay, Failed };
// Recomputes the day's figures and stores them as one row of 数据, in one
// write transaction; a day already stored (or later than today) stays as it is.
ReviewResult reviewDay(DbConnection &db, const QDate &day, const QDate &today, QString *error = nullptr);

// The year curves by month from reviewed days, month index 0 … 11.
struct YearCurves {
    std::array<qint64, 12> income{};  // 业务 + 销售 + 收入, fraction dropped
    std::array<qint64, 12> outlay{};  // 支出 + 入库, fraction dropped
    std::array<Money, 12> debt{};     // 欠款总额
    std::array<Money, 12> repaid{};   // 回款金额
};
std::optional<YearCurves> yearCurves(DbConnection &db, int year, QString *error = nullptr);

// "一月" … "十二月".
const QStringList &monthCaptions();

} // namespace shopdesk
