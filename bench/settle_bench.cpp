// Group "settle": settlements on a shop's five years of data (--rows sets
// the sales orders, 100,000 by default; service orders, goods and debt lines
// as many, cost lines three times, customers a tenth, debt accounts a
// twentieth), on SQLite, each against the bare statements it needs in one
// transaction, in batches of 20 orders:
//  - a sales settlement on account (the order locked and checked, the
//    customer looked up, the account locked, checked and raised, the debt
//    line, the order's state);
//  - a service settlement on account of an order with 10 cost lines (the
//    same, with the lines summed and the worker's name looked up).
//  - a repayment of a debt line (repayment_bench.cpp, on data of its own).
#include "benchdata.h"
#include "measure.h"

#include "common/datetext.h"
#include "common/money.h"
#include "db/dbconnection.h"
#include "db/schema.h"
#include "sales/salessettlement.h"
#include "service/servicesettlement.h"

#include <QDate>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace shopdesk::bench {

using namespace Qt::StringLiterals;

namespace {

// Orders settled in one timed run. Together with runs it fixes openOrders: 2 * 20 * 21 + 20 = 860,
// of which 21 runs of both sides use 840, leaving one batch to spare.
constexpr int batch = 20;
constexpr int runs = 21;
// Orders waiting for settlement: enough for every run of both sides.
constexpr int openOrders = 2 * batch * runs + batch;

// Row counts for generate. Both sales and service must be at least openOrders, because the settled
// orders are what remains after taking those off. costLinesPerOrder holds for settled orders; open
// ones get 10 lines.
struct Size {
    int sales = 100000;
    int service = 100000;
    int goods = 100000;
    int customers = 10000;
    int accounts = 5000;
    int debtLines = 100000;
    int costLinesPerOrder = 3;
};

// i % 1826 walks from 2008-01-01 to 2012-12-30 and then starts over, so a row number of any size
// gives a date within the five years.
QString day(int i) { return dateText(QDate(2008, 1, 1).addDays(i % 1826)); }

// Five years of a shop; the last `openOrders` sales and service orders are
// not settled yet, and each open service order has 10 cost lines.
bool generate(DbConnection &db, const Size &size)
{
    // All tables are filled in one transaction, since SQLite would otherwise commit after each
    // insert. The && chain stops at the first insert that fails, and the commit stands last, so it
    // is reached only when every table is filled.
    Transaction tx(db, Tx::Write);
    // With 100,000 orders the first 99,140 are settled, and numbers 99140 to 99999 stay open.
    const int settledSales = size.sales - openOrders;
    const int settledService = size.service - openOrders;
    return tx.started() &&
           insertGeneratedRows(db, u"库存"_s, {u"单据"_s, u"名称"_s, u"首拼"_s, u"型号"_s, u"数量"_s, u"出价"_s}, size.goods,
                      [](int i) {
                          return QVariantList{u"G%1"_s.arg(i),      u"商品%1"_s.arg(i), u"SP"_s,
                                              u"X%1"_s.arg(i % 97), u"1000"_s,          u"99.5"_s};
                      }) &&
           insertGeneratedRows(db, u"客户"_s, {u"编号"_s, u"姓名"_s, u"首拼"_s}, size.customers,
                      [](int i) {
                          return QVariantList{u"KH%1"_s.arg(i), u"客户%1"_s.arg(i), u"KH"_s};
                      }) &&
           insertGeneratedRows(db, u"员工"_s, {u"编号"_s, u"姓名"_s}, 50,
                      [](int i) {
                          return QVariantList{u"YG%1"_s.arg(i), u"员工%1"_s.arg(i)};
                      }) &&
           insertGeneratedRows(db, u"欠款"_s,
                      {u"账号"_s, u"开户日期"_s, u"类型"_s, u"名称"_s, u"信用度"_s, u"欠款余额"_s, u"首拼"_s, u"编号"_s,
                       u"属性"_s},
                      size.accounts,
                      [&](int i) {
                          return QVariantList{
                              u"QK%1"_s.arg(i), day(i),      u"个人"_s, u"客户%1"_s.arg(i % size.customers),
                              u"0"_s,           u"1250.5"_s, u"KH"_s,   u"KH%1"_s.arg(i % size.customers),
                              u"可欠款"_s};
                      }) &&
           insertGeneratedRows(
               db, u"欠款详细"_s,
               {u"单据"_s, u"账号"_s, u"客户"_s, u"经手人"_s, u"分类"_s, u"合计"_s, u"还欠"_s, u"日期"_s, u"状态"_s},
               size.debtLines,
               [&](int i) {
                   return QVariantList{u"XS%1"_s.arg(i),
                                       u"QK%1"_s.arg(i % size.accounts),
                                       u"KH%1"_s.arg(i % size.customers),
                                       u"admin"_s,
                                       i % 2 ? u"销售"_s : u"业务"_s,
                                       u"250.5"_s,
                                       i % 3 ? u"0"_s : u"250.5"_s,
                                       day(i),
                                       i % 3 ? u"已付"_s : u"欠"_s};
               }) &&
           insertGeneratedRows(db, u"销售"_s,
                      {u"单据"_s, u"时间"_s, u"结单时间"_s, u"工单"_s, u"客户"_s, u"经手人"_s, u"金额"_s}, size.sales,
                      [&](int i) {
                          // The open orders have the highest numbers, which is where openIds looks
                          // for them. They get the state 已发货 and no 结单时间.
                          const bool open = i >= settledSales;
                          return QVariantList{u"XS%1"_s.arg(i),
                                              QDate(2008, 1, 1).addDays(i % 1826).toString(u"yyyyMMdd"_s),
                                              open ? QString() : day(i),
                                              open ? u"已发货"_s : u"结单"_s,
                                              u"KH%1"_s.arg(i % size.customers),
                                              u"YG%1"_s.arg(i % 50),
                                              u"497.5"_s};
                      }) &&
           insertGeneratedRows(db, u"业务"_s,
                      {u"编号"_s, u"受理"_s, u"完成"_s, u"客户"_s, u"工单"_s, u"工作员"_s, u"合计"_s, u"业绩"_s},
                      size.service,
                      [&](int i) {
                          // Open service orders are 修好 and have no 完成 date; like the open sales
                          // they take the last numbers.
                          const bool open = i >= settledService;
                          return QVariantList{u"YW%1"_s.arg(i),
                                              day(i),
                                              open ? QString() : day(i + 3),
                                              u"KH%1"_s.arg(i % size.customers),
                                              open ? u"修好"_s : u"结单"_s,
                                              u"YG%1"_s.arg(i % 50),
                                              u"150"_s,
                                              u"10"_s};
                      }) &&
           insertGeneratedRows(
               db, u"业务费用"_s,
               {u"业务编号"_s, u"客户"_s, u"名称"_s, u"型号"_s, u"数量"_s, u"单价"_s, u"合计"_s, u"日期"_s, u"单据"_s},
               settledService * size.costLinesPerOrder + openOrders * 10,
               [&](int i) {
                   const int settledLines = settledService * size.costLinesPerOrder;
                   const int order =
                       i < settledLines ? i / size.costLinesPerOrder : settledService + (i - settledLines) / 10;
                   return QVariantList{u"YW%1"_s.arg(order),
                                       u"KH%1"_s.arg(order % size.customers),
                                       u"商品%1"_s.arg(i % size.goods),
                                       u"X"_s,
                                       u"1"_s,
                                       u"12.35"_s,
                                       u"12.35"_s,
                                       day(order),
                                       u"G%1"_s.arg(i % size.goods)};
               }) &&
           tx.commit();
}

// Table and column become part of the SQL text, so they must be fixed names from the code; only
// the value is bound.
qint64 idOf(DbConnection &db, const QString &table, const QString &column, const QString &value)
{
    return db.scalar(u"select ID from %1 where %2=?"_s.arg(table, column), {value}).toLongLong();
}

// The query comes back standing before its first row, so a caller has to call next() before it
// reads a value.
QSqlQuery run(DbConnection &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db.database());
    runStatement(q, sql, values);
    return q;
}

// What a settlement on account needs once the order is read: the customer
// looked up, the account locked, read and raised, the debt line written.
void bareCharge(DbConnection &db, qint64 account, const QString &number, const QString &customer,
                const QString &handledBy, const QString &category, const Money &total)
{
    // The ID is not used: the statement is here for the cost of looking the customer up.
    run(db, u"select ID from 客户 where 编号=? order by ID"_s, {customer}).next();
    // The balance is read under the lock and inside the transaction both callers have begun, so no
    // other writer can change it before the update below. Without that, a charge made in between
    // would be overwritten.
    QSqlQuery a = run(db, db.dialect().lockingSelect(u"账号,属性,欠款余额"_s, u"欠款"_s), {account});
    a.next();
    const QString accountNumber = a.value(0).toString();
    // The new balance is worked out here and written as text. An account at 1250.5 charged with a
    // sale of 497.5 goes to 1748.
    const QString balance = (Money::read(a.value(2).toString()) + total).text();
    run(db, u"update 欠款 set 欠款余额=? where ID=?"_s, {balance, account});
    // The total goes in twice, as 合计 and as 还欠, because nothing has been repaid on a new debt
    // line.
    run(db, u"insert into 欠款详细(单据,账号,客户,经手人,分类,合计,还欠,日期,状态,备注) values (?,?,?,?,?,?,?,?,?,?)"_s,
        {number, accountNumber, customer, handledBy, category, total.text(), total.text(), u"2012年5月1日"_s, u"欠"_s,
         QString()});
}

// The bare side of settleSalesOrder: it locks and reads the order, charges the account and then
// closes the order, all in one transaction. It does not check the order's state, so the caller
// must hand it an open order and an existing account.
void bareSalesSettlement(DbConnection &db, qint64 order, qint64 account)
{
    db.begin(Tx::Write);
    // The value() calls below follow this column order: 0 is the order number, 2 the amount and 3
    // the customer.
    QSqlQuery o = run(db, db.dialect().lockingSelect(u"单据,工单,金额,客户"_s, u"销售"_s), {order});
    o.next();
    bareCharge(db, account, o.value(0).toString(), o.value(3).toString(), u"admin"_s, u"销售"_s,
               Money::read(o.value(2).toString()));
    run(db, u"update 销售 set 工单=?,结单时间=? where ID=?"_s, {u"结单"_s, u"2012年5月1日"_s, order});
    db.commit();
}

// Runs the same course as bareSalesSettlement, but charges the sum of the cost lines instead of an
// amount stored in the order, and enters the worker's name as 经手人 where the sale has admin.
void bareServiceSettlement(DbConnection &db, qint64 order, qint64 account)
{
    db.begin(Tx::Write);
    QSqlQuery o = run(db, db.dialect().lockingSelect(u"编号,工单,客户,工作员"_s, u"业务"_s), {order});
    o.next();
    const QString number = o.value(0).toString();
    Money total;
    QSqlQuery lines =
        run(db, u"select ID,单据,名称,型号,数量,单价,合计 from 业务费用 where 业务编号=? order by ID"_s, {number});
    // Column 6 is the line's 合计. The ten generated lines of 12.35 add up to 123.5.
    while (lines.next())
        total += Money::read(lines.value(6).toString());
    QSqlQuery worker = run(db, u"select 姓名 from 员工 where 编号=? order by ID"_s, {o.value(3).toString()});
    worker.next();
    bareCharge(db, account, number, o.value(2).toString(), worker.value(0).toString(), u"业务"_s, total);
    // The sum of the lines replaces the stored 合计, so a generated open order goes from 150 to
    // 123.5.
    run(db, u"update 业务 set 完成=?,工单=?,合计=? where ID=?"_s, {u"2012年5月1日"_s, u"结单"_s, total.text(), order});
    db.commit();
}

// Settles `batch` open orders from *next on, each on a random account.
template <typename Settle>
void settleBatch(QList<qint64> &open, int *next, QRandomGenerator &random, int accounts, const Settle &settle)
{
    // *next lives outside the call and moves on with each order, so the measured and the bare side
    // never settle the same order twice. When the list runs out the batch is cut short.
    // bounded(accounts) gives 0 to accounts - 1, and the 1 added turns that into an account ID.
    for (int i = 0; i < batch && *next < open.size(); ++i, ++*next)
        settle(open.at(*next), qint64(1 + random.bounded(accounts)));
}

QList<qint64> openIds(DbConnection &db, const QString &table, const QString &numberColumn, const QString &prefix,
                      int total)
{
    // Looks up the IDs of the last openOrders numbers, XS99140 to XS99999 for the default sales.
    // This takes one query per order, so it is done before the timing starts.
    QList<qint64> ids;
    for (int i = total - openOrders; i < total; ++i)
        ids << idOf(db, table, numberColumn, prefix + QString::number(i));
    return ids;
}

void settlementMeasurements(DbConnection &db, const Size &size)
{
    // The fixed seed gives the same series of accounts in each run of the program. Both sides draw
    // from this one generator.
    QRandomGenerator random(20120501);
    // Account IDs run from 1 in the order generated.
    QList<qint64> sales = openIds(db, u"销售"_s, u"单据"_s, u"XS"_s, size.sales);
    int next = 0;
    // Counts over both kinds of settlement, and only for the functions under test; the bare side
    // reports no result.
    int failures = 0;
    const auto [salesMs, salesBare] = pairedMedianCpuMs(
        runs,
        [&] {
            settleBatch(sales, &next, random, size.accounts, [&](qint64 order, qint64 account) {
                SalesSettlement s;
                s.orderId = order;
                s.kind = SettlementKind::OnAccount;
                s.date = QDate(2012, 5, 1);
                s.accountId = account;
                s.user = u"admin"_s;
                if (!settleSalesOrder(db, s).ok())
                    ++failures;
            });
        },
        [&] {
            settleBatch(sales, &next, random, size.accounts,
                        [&](qint64 o, qint64 a) { bareSalesSettlement(db, o, a); });
        });
    report(u"settle-sales-on-account (%1 orders per run, process time)"_s.arg(batch), salesMs, salesBare);

    QList<qint64> service = openIds(db, u"业务"_s, u"编号"_s, u"YW"_s, size.service);
    // The service orders are a new list, so the position goes back to its start. Left where the
    // sales runs ended, near 840 of 860, it would leave almost nothing to settle.
    next = 0;
    const auto [serviceMs, serviceBare] = pairedMedianCpuMs(
        runs,
        [&] {
            settleBatch(service, &next, random, size.accounts, [&](qint64 order, qint64 account) {
                ServiceSettlement s;
                s.orderId = order;
                s.kind = SettlementKind::OnAccount;
                s.date = QDate(2012, 5, 1);
                s.accountId = account;
                if (!settleServiceOrder(db, s).ok())
                    ++failures;
            });
        },
        [&] {
            settleBatch(service, &next, random, size.accounts,
                        [&](qint64 o, qint64 a) { bareServiceSettlement(db, o, a); });
        });
    report(u"settle-service-10-cost-lines-on-account (%1 orders per run, process time)"_s.arg(batch), serviceMs,
           serviceBare);
    // A settlement that is refused can return early and look fast, so the times above mean little
    // if this line is printed.
    if (failures)
        std::printf("settle: %d settlements FAILED\n", failures);
}

} // namespace

// Defined in repayment_bench.cpp; the signature and namespace must stay the same there, or linking
// fails.
int runRepaymentBench(int rows);

int runSettleBench(int rows)
{
    Size size;
    // The floor of 1720 keeps at least half of the orders settled, however small rows is. With
    // rows at 1000 there are 1720 sales, 172 customers and, through the floor of 100, 100
    // accounts.
    size.sales = std::max(rows, 2 * openOrders);
    size.service = size.sales;
    size.goods = size.sales;
    size.debtLines = size.sales;
    size.customers = std::max(100, size.sales / 10);
    size.accounts = std::max(100, size.sales / 20);
    QTemporaryDir dir;
    DbConnection db;
    QElapsedTimer t;
    // Started before the database is opened, so the time printed below covers the schema as well
    // as the rows.
    t.start();
    if (!db.openSqlite(dir.filePath(u"bench.db"_s)) || !createSchemaWithSeed(db) || !generate(db, size)) {
        qWarning("settle: cannot build the data: %s", qPrintable(db.errorText()));
        return 1;
    }
    std::printf("settle-data (sqlite): %d sales and %d service orders, %d debt accounts, %d debt lines in %.1f s\n",
                size.sales, size.service, size.accounts, size.debtLines, t.elapsed() / 1000.0);
    // Pushes the line out before the long measurements, as stdout may be buffered when it goes to
    // a file or pipe.
    std::fflush(stdout);
    settlementMeasurements(db, size);
    // Gets the rows asked for, not the raised size, and its result becomes the result of the whole
    // group.
    return runRepaymentBench(rows);
}

} // namespace shopdesk::bench
