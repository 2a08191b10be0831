#pragma once
// The printed sales order built from an order as the entry window holds it
// or as the sales page lists it.
#include "common/orderprintout.h"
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

} // namespace shopdesk
