#pragma once
// The order an edit window of the sales page shows, for the tests that save
// such an edit.
#include "db/namelookup.h"
#include "db/recordset.h"
#include "db/recordtablemodel.h"
#include "sales/saleslist.h"
#include "sales/salesorder.h"

#include <QtGlobal>

namespace shopdesk::test {

// The order as the sales page lists it, with its lines as read: what an
// edit window opened now shows.
inline SalesOrderShown shownSalesOrder(DbConnection &db, qint64 orderId)
{
    NameLookup customers(QStringLiteral("客户"), QStringLiteral("编号"), QStringLiteral("姓名"));
    NameLookup employees(QStringLiteral("员工"), QStringLiteral("编号"), QStringLiteral("姓名"));
    RecordTableModel grid;
    grid.setColumns(salesGridColumns(&customers, &employees));
    RecordSet rs(db);
    if (!rs.openQuery(salesOrderStatement(orderId)) || !grid.fill(rs) || grid.rowCount() != 1)
        qFatal("cannot list order %lld", orderId);
    const SalesOrderRow row = salesOrderRowAt(grid, 0);
    SalesOrderShown shown{row.customer, row.salesperson, row.pickUp, row.note, row.total, {}};
    if (!readSalesLines(db, row.number, &shown.lines))
        qFatal("cannot read the lines of %s", qPrintable(row.number));
    return shown;
}

} // namespace shopdesk::test
