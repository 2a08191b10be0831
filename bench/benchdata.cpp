/*
 * Fills a shop database with rows computed from their index and holds the helpers that run and
 * time work on it. openGeneratedShop opens the file, creates the schema and calls
 * generateShopData, which hands insertGeneratedRows one lambda per table to turn a row index into
 * that row's values. No key is read back: a table that refers to another computes the same number
 * or name again from the index, so the formulas of related tables must change together. bareWalk
 * gives the baseline reading, while waitForWholeList and firstScreenMs drive a list model.
 */
#include "benchdata.h"
#include "measure.h"

#include "common/datetext.h"
#include "common/numbertext.h"
#include "common/pinyin.h"
#include "db/dbconnection.h"
#include "db/recordtablemodel.h"
#include "db/schema.h"
#include "db/sqlshapes.h"

#include <QDate>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace shopdesk::bench {

using namespace Qt::StringLiterals;

namespace {
// Each list is indexed modulo its own size, so entries can be added freely, but any change of
// length alters the generated names.
const QStringList surnames = u"王 李 张 刘 陈 杨 黄 赵 吴 周 徐 孙 马 朱 胡 郭 何 高 林 罗"_s.split(u' ');
const QStringList givenChars = u"建 华 国 明 丽 芳 军 伟 秀 英 敏 强 磊 洋 艳 勇 杰 娟 涛 超"_s.split(u' ');
const QStringList brands = u"海尔 美的 格力 创维 TCL 海信 联想 惠普 戴尔 华为 小米 长虹"_s.split(u' ');
const QStringList products =
    u"液晶电视 空调 洗衣机 冰箱 笔记本电脑 台式机 打印机 显示器 路由器 电饭煲 微波炉 热水器 鼠标 键盘 硒鼓"_s.split(u' ');
const QStringList units = u"台 个 件 套 只"_s.split(u' ');
// Most service orders are open; one in seven is settled.
const QStringList jobs = u"待修 在修 难修 修好 待付款 在修 结单"_s.split(u' ');

} // namespace

bool insertGeneratedRows(DbConnection &db, const QString &table, const QStringList &columns, int count,
                         const std::function<QVariantList(int)> &row, int batch)
{
    // Three columns give "(?,?,?)"; the tuple is repeated once per row of the batch.
    const QString one = u"("_s + QStringList(columns.size(), u"?"_s).join(u',') + u')';
    // 100 rows in batches of 40 go out as 40, 40 and 20. A count of zero runs no statement and
    // succeeds; batch must be above zero, because start advances by it.
    for (int start = 0; start < count; start += batch) {
        const int n = std::min(batch, count - start);
        QVariantList values;
        QStringList tuples;
        for (int i = 0; i < n; ++i) {
            // The row's values are appended flat, so row() must return exactly one value per
            // column, in column order, or the later placeholders shift. It is called once per
            // index, in ascending order.
            values.append(row(start + i));
            tuples << one;
        }
        QSqlQuery q(db.database());
        // Table and column names become part of the SQL text; only the values are bound.
        if (!runStatement(q, u"insert into %1(%2) values %3"_s.arg(table, columns.join(u','), tuples.join(u',')),
                          values)) {
            // Passed on to the connection because callers report db.errorText(), and q ends with
            // this block.
            db.setError(q.lastError().text());
            return false;
        }
    }
    return true;
}

// Person 7 is 赵华国: surname 7, then given characters 7 / 7 = 1 and 7 / 3 = 2. Multiples of three
// get only one given character, so person 0 is 王建. Names are not unique: numbers 420 apart share
// one. i must not be negative.
QString personName(int i)
{
    return surnames[i % surnames.size()] + givenChars[(i / 7) % givenChars.size()]
        + ((i % 3) ? givenChars[(i / 3) % givenChars.size()] : QString());
}

// Article 7 is "惠普 空调 X7". Names repeat, as articles 0 and 2328 both give "海尔 液晶电视 X0".
QString goodsName(int i)
{
    return brands[i % brands.size()] + u' ' + products[(i / 5) % products.size()] + u" X"_s + QString::number(i % 97);
}

DataSize goodsOnly(int goods)
{
    // Suppliers and linesPerSale keep their defaults of 1000 and 3, so the ten sales bring 30
    // lines.
    DataSize size;
    size.goods = goods;
    size.customers = size.sales = size.serviceOrders = size.expenses = 10;
    return size;
}

bool openGeneratedShop(DbConnection &db, const QTemporaryDir &dir, const DataSize &size, const char *bench)
{
    // The file lives in dir, which deletes its contents when destroyed by default, so dir must
    // outlive the use of db.
    return openGeneratedShop(db, dir.filePath(QStringLiteral("bench.db")), size, bench);
}

bool openGeneratedShop(DbConnection &db, const QString &file, const DataSize &size, const char *bench)
{
    // The order matters: the schema needs an open file, and the inserts need its tables. The first
    // step that fails stops the rest.
    if (db.openSqlite(file) && createSchemaWithSeed(db) && generateShopData(db, size))
        return true;
    qWarning("%s: cannot build the data: %s", bench, qPrintable(db.errorText()));
    return false;
}

bool generateShopData(DbConnection &db, const DataSize &size)
{
    // A fixed seed makes runs with the same sizes draw the same costs and stocks, which keeps
    // timings comparable.
    QRandomGenerator random(20120501);
    // Most dates below are this day plus i % 900, so they end at 2012-06-18 however many rows
    // there are.
    const QDate start(2010, 1, 1);
    Transaction tx(db, Tx::Write);
    const bool ok =
        insertGeneratedRows(db, u"货商"_s, {u"货商名称"_s, u"数值"_s}, size.suppliers,
                  [&](int i) { return QVariantList{u"供应商"_s + personName(i) + u"电器"_s, QString::number(i + 2)}; })
        && insertGeneratedRows(db, u"库存"_s,
                     {u"单据"_s, u"名称"_s, u"首拼"_s, u"型号"_s, u"条码"_s, u"进价"_s, u"批价"_s, u"出价"_s, u"数量"_s,
                      u"单位"_s, u"分类"_s, u"货商"_s, u"适用"_s, u"介绍"_s},
                     size.goods,
                     [&](int i) {
                         const QString name = goodsName(i);
                         // Whole costs from 10 to 5009. The goods rows alone use the generator,
                         // with two draws each; another draw here would change the values of all
                         // later goods.
                         const double cost = 10 + random.bounded(5000);
                         // Both parts repeat every 900 goods, so goods 0 and 900 share this
                         // number; 型号 and 条码 are what tell them apart.
                         return QVariantList{u"LK"_s + dayDigits(start.addDays(i % 900)) + QString::number(i % 9 + 1),
                                             name,
                                             pinyinInitials(name),
                                             u"型号"_s + QString::number(i),
                                             QString::number(6900000000000LL + i),
                                             numberText(cost),
                                             numberText(cost * 1.1),
                                             numberText(cost * 1.3),
                                             QString::number(random.bounded(-2, 60)),
                                             units[i % units.size()],
                                             products[(i / 5) % products.size()],
                                             QString::number(i % size.suppliers + 1),
                                             u"家用"_s,
                                             u"质保一年，送货上门"_s};
                     })
        && insertGeneratedRows(db, u"客户"_s, {u"编号"_s, u"姓名"_s, u"首拼"_s, u"手机"_s, u"地址"_s, u"时间"_s}, size.customers,
                     [&](int i) {
                         const QString name = personName(i);
                         return QVariantList{u"KH"_s + QString::number(i + 1), name, pinyinInitials(name),
                                             QString::number(13800000000LL + i), u"人民路"_s + QString::number(i) + u"号"_s,
                                             dateText(start.addDays(i % 900))};
                     })
        && insertGeneratedRows(db, u"销售"_s,
                     {u"单据"_s, u"时间"_s, u"工单"_s, u"客户"_s, u"类型"_s, u"经手人"_s, u"金额"_s}, size.sales,
                     [&](int i) {
                         // With 2000 customers, sale index 2005 belongs to KH6. Sales need at
                         // least one customer, or the modulo divides by zero.
                         return QVariantList{u"XS"_s + QString::number(i + 1), dateText(start.addDays(i % 900)),
                                             u"结单"_s, u"KH"_s + QString::number(i % size.customers + 1), u"零售"_s,
                                             u"admin"_s, numberText(100 + i % 3000)};
                     })
        && insertGeneratedRows(db, u"销售详细"_s,
                     {u"主单据"_s, u"客户"_s, u"名称"_s, u"单位"_s, u"数量"_s, u"单价"_s, u"合计"_s, u"时间"_s},
                     size.sales * size.linesPerSale,
                     [&](int i) {
                         // Lines name the customer of their order, as the order does.
                         const int sale = i / size.linesPerSale;
                         return QVariantList{u"XS"_s + QString::number(sale + 1), personName(sale % size.customers),
                                             goodsName(i), u"台"_s, u"1"_s, u"99.5"_s, u"99.5"_s,
                                             dateText(start.addDays(i % 900))};
                     })
        && insertGeneratedRows(db, u"员工"_s, {u"编号"_s, u"姓名"_s, u"职位"_s, u"手机"_s}, size.employees,
                     [&](int i) {
                         return QVariantList{u"YG"_s + QString::number(i + 1), personName(i + 7), u"技术员"_s,
                                             QString::number(13900000000LL + i)};
                     })
        && insertGeneratedRows(db, u"业务"_s,
                     {u"编号"_s, u"受理"_s, u"预计"_s, u"客户"_s, u"手机"_s, u"电话"_s, u"业务"_s, u"工单"_s, u"故障"_s,
                      u"工作员"_s, u"合计"_s},
                     size.serviceOrders,
                     [&](int i) {
                         const QDate accepted = start.addDays(i % 900);
                         // Kept in one variable so that the number, mobile and telephone below all
                         // belong to the same customer.
                         const int customer = i % size.customers;
                         return QVariantList{u"YW"_s + QString::number(i + 1), dateText(accepted),
                                             dateText(accepted.addDays(3)), u"KH"_s + QString::number(customer + 1),
                                             QString::number(13800000000LL + customer),
                                             u"0571-%1"_s.arg(customer), u"已坏待修"_s, jobs[i % jobs.size()],
                                             u"不开机"_s,
                                             size.employees ? u"YG"_s + QString::number(i % size.employees + 1) : QString(),
                                             numberText(50 + i % 400)};
                     })
        && insertGeneratedRows(db, u"欠款"_s, {u"账号"_s, u"开户日期"_s, u"类型"_s, u"名称"_s, u"欠款余额"_s, u"首拼"_s, u"编号"_s},
                     size.debtAccounts,
                     [&](int i) {
                         const QString name = personName(i) + u"电器行"_s;
                         return QVariantList{u"ZH"_s + QString::number(i + 1), dateText(start.addDays(i % 900)),
                                             u"客户"_s, name, numberText(100 + i % 5000), pinyinInitials(name),
                                             u"KH"_s + QString::number(i % size.customers + 1)};
                     })
        && insertGeneratedRows(db, u"数据"_s,
                     {u"统计时间"_s, u"入库总额"_s, u"业务总额"_s, u"销售总额"_s, u"开支收入"_s, u"开支支出"_s,
                      u"最终盘点"_s},
                     size.reviewedDays,
                     [&](int i) {
                         // The day is not wrapped here, so each row has a date of its own.
                         return QVariantList{dateText(start.addDays(i)), u"1552.5"_s, u"13376.5"_s, u"248252.5"_s,
                                             u"315.1"_s, u"630.2"_s, u"260655.3"_s};
                     })
        && insertGeneratedRows(db, u"开支"_s, {u"时间"_s, u"名称"_s, u"类型"_s, u"金额"_s}, size.expenses, [&](int i) {
               // Every fourth row, from index 0, is income; the other three are spending.
               return QVariantList{dateText(start.addDays(i % 900)), u"水电费"_s, i % 4 ? u"支出"_s : u"收入"_s,
                                   numberText(5 + i % 200)};
           });
    // The commit is reached only when every insert succeeded.
    return ok && tx.commit();
}

namespace {
volatile qsizetype walkedText = 0; // keeps the reads from being optimised away
} // namespace

bool runSetUp(DbConnection &db, const QString &sql)
{
    Transaction tx(db, Tx::Write);
    // started() is asked first, so nothing is executed when the transaction did not begin.
    return tx.started() && db.execute(sql) && tx.commit();
}

qsizetype bareWalk(DbConnection &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db.database());
    // Must be set before the statement runs; it spares the driver from caching rows already
    // passed.
    q.setForwardOnly(true);
    // A statement that fails yields no rows, so the caller gets 0, just as for an empty result.
    runStatement(q, sql, values);
    // Read once, so that the baseline does not pay for building a record on every row.
    const int n = q.record().count();
    qsizetype rows = 0;
    qsizetype total = 0;
    while (q.next()) {
        ++rows;
        for (int i = 0; i < n; ++i)
            total += q.value(i).toString().size();
    }
    walkedText = total;
    return rows;
}

qsizetype bareWalk(DbConnection &db, const Statement &statement) { return bareWalk(db, statement.sql, statement.values); }

void waitForWholeList(RecordTableModel &model)
{
    // A fill that has already ended emits no further fillEnded, and the loop below would wait
    // forever.
    if (!model.filling())
        return;
    QEventLoop loop;
    QObject::connect(&model, &RecordTableModel::fillEnded, &loop, &QEventLoop::quit);
    loop.exec();
}

double firstScreenMs(int runs, RecordTableModel &model, const std::function<void()> &startFill)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        // One timed run at a time, so that clear() stays outside the measured time and the next
        // run still starts from an empty list.
        times.push_back(medianMs(1, startFill));
        model.clear();
    }
    std::sort(times.begin(), times.end());
    // For an even number of runs this is the upper of the middle two: the third smallest of four.
    // runs must be at least 1.
    return times[times.size() / 2];
}

} // namespace shopdesk::bench
