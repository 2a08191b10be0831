#pragma once
// Generated shop data for the benchmarks: goods, suppliers, customers,
// sales with their lines, service orders and expenses, with Chinese names.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class QTemporaryDir;

namespace shopdesk {
class DbConnection;
class RecordTableModel;
struct Statement;
}

namespace shopdesk::bench {

struct DataSize {
    int goods = 100000;
    int suppliers = 1000;
    int customers = 2000;
    int sales = 2000;
    int linesPerSale = 3;
    int serviceOrders = 1000;
    int expenses = 2000;
    int employees = 0;    // the service orders' workers
    int debtAccounts = 0;
    int reviewedDays = 0; // the business figures of the first days, one row a day
};

// Fills a database that already has the schema; one transaction.
bool generateShopData(DbConnection &db, const DataSize &size);
// `goods` goods and ten of every other kind of record.
DataSize goodsOnly(int goods);
// A new SQLite file in dir holding what a first start writes and the data of
// that size; on failure says why, after the benchmark's name.
bool openGeneratedShop(DbConnection &db, const QTemporaryDir &dir, const DataSize &size, const char *bench);
// The same in that file.
bool openGeneratedShop(DbConnection &db, const QString &file, const DataSize &size, const char *bench);

// `count` rows of one table, values from row(i), in multi-row inserts of
// `batch` rows (inside the caller's transaction). Batches stay small: the
// driver finds each placeholder by a walk over all of the statement's.
bool insertGeneratedRows(DbConnection &db, const QString &table, const QStringList &columns, int count,
                         const std::function<QVariantList(int)> &row, int batch = 40);

// The baseline of a list's fill: runs the statement and reads every value of
// every row as text. The number of rows read.
// A set-up statement (a schema made or dropped) in a write transaction of
// its own: the connection refuses a write outside one.
bool runSetUp(DbConnection &db, const QString &sql);
qsizetype bareWalk(DbConnection &db, const QString &sql, const QVariantList &values = {});
qsizetype bareWalk(DbConnection &db, const Statement &statement);

// Lets a slice fill the model started run to its end through the event
// loop, as it does behind a page.
void waitForWholeList(RecordTableModel &model);
// Median wall time of startFill() up to its return (the page's first screen
// is shown then), the list cleared after each run.
double firstScreenMs(int runs, RecordTableModel &model, const std::function<void()> &startFill);

// A name such as "王建华" for person number i.
QString personName(int i);
// A goods name such as "海尔 55寸液晶电视 X12" for article number i.
QString goodsName(int i);

} // namespace shopdesk::bench
