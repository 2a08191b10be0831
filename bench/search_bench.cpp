// Group "search": the search box over 2 × rows service orders (200,000 by
// default), rows / 2 customers, rows / 5 goods and sales orders and rows / 20
// debt accounts on SQLite. A phone fragment through the trigram index is
// set against the same search as a like scan, and the whole search (every
// kind, a page each) against its bare indexed queries.
#include "benchdata.h"
#include "measure.h"

#include "db/dbconnection.h"
#include "db/schema.h"
#include "db/searchindex.h"
#include "search/universalsearch.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace shopdesk::bench {

using namespace Qt::StringLiterals;

namespace {

volatile qsizetype sink = 0;


QString phone(int i) { return u"139%1"_s.arg(i, 8, 10, QLatin1Char('0')); }

bool generate(DbConnection &db, int rows)
{
    const int customers = qMax(1, rows / 2);
    Transaction tx(db, Tx::Write);
    return tx.started()
        && insertGeneratedRows(db, u"客户"_s, {u"编号"_s, u"姓名"_s, u"首拼"_s, u"手机"_s, u"电话"_s}, customers,
                               [](int i) {
                                   return QVariantList{u"KH%1"_s.arg(i), personName(i), u"WJH%1"_s.arg(i % 97), phone(i),
                                                       u"0571-%1"_s.arg(i)};
                               })
        && insertGeneratedRows(db, u"业务"_s, {u"编号"_s, u"受理"_s, u"客户"_s, u"手机"_s, u"电话"_s, u"型号"_s, u"机号"_s},
                               rows * 2,
                               [customers](int i) {
                                   return QVariantList{u"YW%1"_s.arg(i), u"2012-5-1"_s, u"KH%1"_s.arg(i % customers),
                                                       phone(i % customers), u"0571-%1"_s.arg(i % customers),
                                                       u"XQB%1"_s.arg(i % 300), u"SN%1"_s.arg(i * 7919 % 1000003)};
                               })
        && insertGeneratedRows(db, u"销售"_s, {u"单据"_s, u"客户"_s, u"金额"_s}, rows / 5,
                               [](int i) { return QVariantList{u"XS%1"_s.arg(i), personName(i), u"100"_s}; })
        && insertGeneratedRows(db, u"库存"_s, {u"单据"_s, u"名称"_s, u"型号"_s, u"条码"_s}, rows / 5,
                               [](int i) {
                                   return QVariantList{u"LK%1"_s.arg(i), goodsName(i), u"型号%1"_s.arg(i),
                                                       QString::number(6900000000000LL + i)};
                               })
        && insertGeneratedRows(db, u"欠款"_s, {u"账号"_s, u"名称"_s, u"电话"_s}, qMax(1, rows / 20),
                               [](int i) { return QVariantList{u"ZH%1"_s.arg(i), personName(i) + u"公司"_s, phone(i)}; })
        && tx.commit();
}

} // namespace

int runSearchBench(int rows)
{
    QTemporaryDir dir;
    DbConnection db;
    if (!db.openSqlite(dir.filePath(u"bench.db"_s)) || !createSchemaWithSeed(db) || !generate(db, rows)) {
        qWarning("search: cannot build the data: %s", qPrintable(db.errorText()));
        return 1;
    }
    const QString fragment = u"5678"_s;
    bareWalk(db, u"select * from 业务"_s, {}); // warm the caches alike

    // One phone fragment over the service orders, through the index and by a scan.
    const Statement indexed = containsAnyCondition(db, u"业务"_s, {u"手机"_s}, fragment);
    const QString columns = u"select ID, 编号, 手机 from 业务 where %1 order by ID desc"_s;
    qsizetype found = 0;
    const double viaIndex = medianMs(5, [&] { found = bareWalk(db, columns.arg(indexed.sql), indexed.values); });
    const double scan = medianMs(5, [&] {
        bareWalk(db, columns.arg(db.dialect().likeClause(u"手机"_s)), {db.dialect().containsPattern(fragment)});
    });
    report(u"search-phone-fragment-index-vs-scan (%1 orders found)"_s.arg(found), viaIndex, scan);

    // The whole search against the bare queries it runs.
    SearchOutcome outcome;
    const double everything = medianMs(5, [&] { outcome = searchEverything(db, fragment, 10); });
    const double bare = medianMs(5, [&] {
        for (const SearchedTable &t : searchedTables()) {
            const Statement c = containsAnyCondition(db, t.table, t.columns, fragment);
            bareWalk(db,
                     db.dialect().limitOffset(u"select ID, %1 from %2 where %3 order by ID desc"_s.arg(
                                                  t.columns.join(u", "_s), t.table, c.sql),
                                              11, 0),
                     c.values);
        }
    });
    int shown = 0;
    for (const FoundGroup &g : outcome.groups)
        shown += int(g.records.size());
    report(u"search-everything (%1 records shown)"_s.arg(shown), everything, bare);
    return 0;
}

} // namespace shopdesk::bench
