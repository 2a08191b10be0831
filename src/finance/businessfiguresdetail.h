#pragma once
// The day's detail of the business-data page: one operator's new debt lines
// of a day and every repayment of that day.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace shopdesk {

class DbConnection;

// The operators to choose from: "admin" first, then the employees' names in
// reverse table order.
std::optional<QStringList> detailOperators(DbConnection &db, QString *error = nullptr);

struct DayDetail {
    // 单据, 账号, 客户, 分类, 合计, 还欠, 备注 of each debt line.
    QList<QStringList> debtLines;
    // 单号, 账号, 付款方式, 付款金额, 备注 of each repayment.
    QList<QStringList> repayments;
};

std::optional<DayDetail> readDayDetail(DbConnection &db, const QString &operatorName, const QDate &day,
                                       QString *error = nullptr);

// The other lists of the detail page: the day's sales by settlement day,
// stock-ins, and service orders finished that day, of every operator.
enum class DayListKind { Sales, StockIns, ServiceOrders };
struct DayList {
    QStringList header;
    QList<QStringList> rows;
};
std::optional<DayList> readDayList(DbConnection &db, DayListKind kind, const QDate &day, QString *error = nullptr);

// The header rows of the detail grid.
const QStringList &debtLineHeader();
const QStringList &repaymentHeader();

} // namespace shopdesk
