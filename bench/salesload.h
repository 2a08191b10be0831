#pragma once
// The load of the "sales" group, also run by the "failover" group: goods
// with ample stock and orders of five lines, and workstations saving such
// orders.
#include <QString>

namespace shopdesk {
class DbConnection;
}

namespace shopdesk::bench {

// `goods` goods, `orders` orders of 5 lines, their customers and employees,
// in one transaction of a database that has the schema.
bool generateSalesData(DbConnection &db, int goods, int orders);
// `workers` connections opened like db saving 5-line orders of those goods
// for `seconds`, numbered from `numbers`; prints one line with orders/s,
// the 95th percentile of a save and whether stock and lines add up, and
// returns the orders/s.
double salesThroughput(const QString &name, DbConnection &db, int goods, const QString &numbers = QStringLiteral("T"),
                       int seconds = 10, int workers = 10);

} // namespace shopdesk::bench
