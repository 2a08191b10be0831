// Group "customers": what the customer page does with 50,000 customers and
// 200,000 sales lines on SQLite, each against the bare query it needs:
// filling the page, a name search and one customer's purchase history
// (also timed without the index it uses). Times are processor time, the
// page and its bare query taken in turns.
#include "benchdata.h"
#include "measure.h"

#include "db/dbconnection.h"
#include "db/recordset.h"
#include "db/recordtablemodel.h"
#include "db/schema.h"
#include "people/customerlist.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>

namespace shopdesk::bench {

using namespace Qt::StringLiterals;

namespace {

volatile qsizetype customerSink = 0;


// As the page fills its list: the first screen, then the rest in slices.
void pageFill(RecordTableModel &model, DbConnection &db, const Statement &s)
{
    model.fillInSlices(db, s);
    waitForWholeList(model);
    customerSink = model.rowCount();
}

} // namespace

// rows: the goods of the shop; customers are half as many, sales lines
// twice as many (100,000 goods: 50,000 customers, 200,000 lines).
int runCustomersBench(int rows)
{
    QTemporaryDir dir;
    DbConnection db;
    DataSize size;
    size.goods = rows;
    size.customers = qMax(1, rows / 2);
    size.linesPerSale = 4;
    size.sales = qMax(1, rows * 2 / size.linesPerSale);
    size.serviceOrders = size.expenses = 10;
    if (!openGeneratedShop(db, dir, size, "customers"))
        return 1;
    bareWalk(db, u"select * from 客户"_s); // warm the caches alike
    bareWalk(db, u"select * from 销售详细"_s);

    RecordTableModel customers;
    customers.setColumns(customerGridColumns());
    const Statement all = allCustomersStatement();
    const auto [fill, fillBare] = pairedMedianCpuMs(
        5, [&] { pageFill(customers, db, all); }, [&] { bareWalk(db, all.sql, all.values); });
    report(u"customers-page-fill (%1 customers)"_s.arg(customers.rowCount()), fill, fillBare);
    const double firstScreen = firstScreenMs(5, customers, [&] { customers.fillInSlices(db, all); });
    const double wholeFill = medianMs(5, [&] { pageFill(customers, db, all); });
    report(u"customers-page-first-screen (baseline: the whole fill)"_s, firstScreen, wholeFill);

    const Statement byName = customerSearchStatement(db.dialect(), u"姓名"_s, bench::personName(7));
    const auto [search, searchBare] = pairedMedianCpuMs(
        9, [&] { pageFill(customers, db, byName); }, [&] { bareWalk(db, byName.sql, byName.values); });
    report(u"customers-search-name (%1 rows found)"_s.arg(customers.rowCount()), search, searchBare);

    RecordTableModel purchases;
    purchases.setColumns(purchaseHistoryColumns());
    const Statement history = purchaseHistoryStatement(bench::personName(7));
    const auto [hist, histBare] = pairedMedianCpuMs(
        9, [&] { pageFill(purchases, db, history); }, [&] { bareWalk(db, history.sql, history.values); });
    report(u"customers-purchase-history (%1 lines)"_s.arg(purchases.rowCount()), hist, histBare);
    const double scanned = medianCpuMs(9, [&] {
        bareWalk(db, u"select ID,主单据,时间,名称,型号,单位,数量,单价,合计 from 销售详细 not indexed where 客户=? order by ID"_s,
                 history.values);
    });
    report(u"customers-purchase-history-index (bare query, with vs without the index)"_s, histBare, scanned);
    return 0;
}

} // namespace shopdesk::bench
