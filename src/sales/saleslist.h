#pragma once
// What the sales page and the detail window list: the order grid with its
// display filters and searches, the lines of the selected order, and the
// line grid of the detail window with its searches and total. Orders and
// lines keep their date as yyyyMMdd digits; every date filter matches that.
#include "common/money.h"
#include "common/searchentry.h"
#include "db/recordtablemodel.h"
#include "db/statement.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace shopdesk {

class DbConnection;
class Dialect;

// Columns of the order grid 高级表格_销售表.
enum SalesGridColumn {
    SalesOrderId = 0,
    SalesOrderNumber,
    SalesOrderDate,
    SalesOrderState,
    SalesOrderCustomer,
    SalesOrderCustomerType,
    SalesOrderSalesperson,
    SalesOrderTotal,
    SalesOrderPickUp,
    SalesOrderNote,
    SalesGridColumnCount
};
// The grid columns; 客户 and 经手人 show the names their codes stand for
// (from the look-ups, which must outlive the model's fills).
QList<ListColumn> salesGridColumns(NameLookup *customers, NameLookup *employees);

// One order as the grid shows it (customer and salesperson by name).
struct SalesOrderRow {
    qint64 id = 0;
    QString number;
    QString date;
    QString state;
    QString customer;
    QString customerType;
    QString salesperson;
    MoneyText total; // 金额, as stored
    QString pickUp;
    QString note;
};
SalesOrderRow salesOrderRowAt(const RecordTableModel &grid, int row);

// The display filter 组合框_销售查询, in its order; the last one is empty
// (the orders that are not settled).
QStringList salesFilterCaptions();
// The orders of a display filter; invalid for a text that is no filter.
Statement salesFilterStatement(const Dialect &dialect, const QString &filter, const QDate &today);
// The search 组合框_销售查找: 销售单据, 时间 (a day), 经手人 (by name or code).
const QList<SearchEntry> &salesSearchEntries();
// "时间" takes a day (searched as yyyyMMdd); the others contain the text.
Statement salesSearchStatement(const Dialect &dialect, const QString &entry, const QString &text);
// The order with that ID, in the grid's columns.
Statement salesOrderStatement(qint64 id);
// The grid row(s) of that order number.
Statement salesOrderNumberedStatement(const QString &number);
inline const QString salesDateEntry = QStringLiteral("时间");
// A day as orders store it.
QString salesDayText(const QDate &day);

// The line list 超级列表框_销售详细表 of the selected order.
enum SalesLineListColumn { LineId = 0, LineName, LineModel, LineUnit, LineQuantity, LinePrice, LineTotal, LineGoods };
QList<ListColumn> salesLineListColumns();
// Exactly that order's lines.
Statement salesLinesStatement(const QString &orderNumber);

// The detail window's grid 高级表格1 and its searches.
QList<ListColumn> salesDetailColumns();
QStringList salesDetailSearchCaptions();
// Exactly that order's lines, in the detail grid's columns.
Statement salesDetailOfOrderStatement(const QString &orderNumber);
inline const QString detailDateEntry = QStringLiteral("日期");
// 主单据, 名称, 型号 contain the text; 日期 a day (yyyyMMdd); 本月数据 a
// month of this year (the text "5" is May); 年度数据 a year. Invalid (the
// grid is emptied) for empty text, an unknown entry or text that is no
// month or year.
Statement salesDetailSearchStatement(const Dialect &dialect, const QString &entry, const QString &text,
                                     const QDate &today);
// The exact sum of the listed 合计 (two lines of 12.5 give "25").
QString salesDetailTotal(const QStringList &amounts);

} // namespace shopdesk
