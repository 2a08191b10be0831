#pragma once
// What the customer page lists: the customer grid, its searches and day
// filter, and a customer's repair-cost and purchase history.
#include "db/recordtablemodel.h"
#include "common/searchentry.h"
#include "db/statement.h"

#include <QDate>
#include <QList>
#include <QString>

namespace shopdesk {

class Dialect;

// Columns of the customer grid; windows read the selected row by them.
enum CustomerGridColumn { CustomerId = 0, CustomerNumber = 1, CustomerName = 2, CustomerGridColumnCount = 14 };

QList<ListColumn> customerGridColumns();
QList<ListColumn> repairHistoryColumns();
QList<ListColumn> purchaseHistoryColumns();

// The entries of the search combo.
const QList<SearchEntry> &customerSearchEntries();
QStringList customerSearchCaptions();

// Rows of the customer grid (every grid column, no photo), in ID order.
Statement allCustomersStatement();
// The customers whose column of that search entry contains the typed text
// literally; invalid for a caption that is no entry.
Statement customerSearchStatement(const Dialect &dialect, const QString &caption, const QString &typed);
// The customers added on that day (时间 equals its DateText).
Statement customersAddedOnStatement(const QDate &day);

// The repair costs (业务费用) booked to exactly that customer number, and the
// purchase lines (销售详细) of exactly that customer name. An empty key
// matches nothing: rows without a customer belong to no one.
Statement repairHistoryStatement(const QString &customerNumber);
Statement purchaseHistoryStatement(const QString &customerName);

// Sales lines keep the order date as digits: yyyyMMdd (20120501).
QString orderDayDigits(const QDate &day);
// The purchase lines of one order day, and of one month (yyyyMM...).
Statement purchasesOnDayStatement(const QDate &day);
Statement purchasesInMonthStatement(const Dialect &dialect, const QDate &month);

} // namespace shopdesk
