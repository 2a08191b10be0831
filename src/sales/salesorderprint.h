#pragma once
// The printed sales order built from an order as the entry window holds it
// or as the sales page lists it.
#include "common/orderprintout.h"
#include "sales/saleslist.h"
#include "sales/salesorder.h"

namespace shopdesk {

class DbConnection;

struct SalesPrintSource {
    QString number;
    QString dateText;   // as the window shows it (yyyyMMdd)
    QDate weekdayDate;  // whose weekday is printed
    QString customerName;
    QString note;
    QString preparedBy; // the logged-in user
    QString salesperson;
    QString pickUp;
    QList<SalesLine> lines;
};

// The customer's company, address, contact and telephones come from the
// first 客户 row of that name (empty when there is none); the total is the
// exact sum of the lines.
OrderPrintout salesOrderPrintout(DbConnection &db, const SalesPrintSource &source);

// A stored order as the sales page lists it, with its stored lines; the
// customer and salesperson codes become their names, the weekday is that of
// the order's own date. linesRead (when given) tells whether the lines were
// read whole.
OrderPrintout storedOrderPrintout(DbConnection &db, const SalesOrderRow &order, const QString &note,
                                  const QString &preparedBy, bool *linesRead = nullptr);

} // namespace shopdesk
