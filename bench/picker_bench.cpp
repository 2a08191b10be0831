// Group "picker": what the item picker does with 100,000 goods on SQLite,
// each against the bare query it needs: a 首拼 and a 名称 search, the
// category filter, and listing every goods row after a change of the
// customer type. The category filter is also timed without its index.
#include "benchdata.h"
#include "measure.h"

#include "common/pinyin.h"
#include "db/dbconnection.h"
#include "db/schema.h"
#include "sales/pickerlist.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>

namespace shopdesk::bench {

using namespace Qt::StringLiterals;

namespace {

volatile qsizetype pickerSink = 0;

// Every value of every row of a query, read as text.

// The picker's fill, with every shown cell asked for once as the list would.
void pickerFill(PickerListModel &model, DbConnection &db, const Statement &s, const QString &type)
{
    model.fillGoods(db, s, type);
    waitForWholeList(model);
    qsizetype total = 0;
    for (int r = 0; r < model.rowCount(); ++r)
        total += model.cell(r, PickerTotal).size();
    pickerSink = total;
}

} // namespace

int runPickerBench(int rows)
{
    QTemporaryDir dir;
    DbConnection db;
    if (!openGeneratedShop(db, dir, goodsOnly(rows), "picker"))
        return 1;
    const Dialect &dialect = db.dialect();
    bareWalk(db, u"select * from 库存"_s); // warm the caches alike

    PickerListModel model;
    const QString trade = u"同行"_s;
    for (const auto &[entry, text] :
         {std::pair{u"首拼"_s, pinyinInitials(u"液晶电视"_s)}, std::pair{u"名称"_s, u"电视"_s}}) {
        const Statement s = pickerSearchStatement(dialect, entry, text);
        const auto [search, bare] = pairedMedianCpuMs(
            5, [&] { pickerFill(model, db, s, trade); }, [&] { bareWalk(db, s.sql, s.values); });
        report(u"picker-search-%1 (%2 rows found)"_s.arg(entry).arg(model.rowCount()), search, bare);
    }

    const Statement category = pickerCategoryStatement(u"空调"_s);
    const auto [filter, filterBare] = pairedMedianCpuMs(
        9, [&] { pickerFill(model, db, category, trade); }, [&] { bareWalk(db, category.sql, category.values); });
    report(u"picker-category-filter (%1 rows found)"_s.arg(model.rowCount()), filter, filterBare);
    const double scanned = medianCpuMs(9, [&] {
        bareWalk(db, u"select ID,单据,名称,型号,单位,数量,批价,出价 from 库存 not indexed where 分类=? order by ID"_s,
                 category.values);
    });
    report(u"picker-category-filter-index (bare query, with vs without the index)"_s, filterBare, scanned);

    const Statement all = pickerAllStatement();
    const auto [listed, listedBare] = pairedMedianCpuMs(
        5, [&] { pickerFill(model, db, all, u"老客"_s); }, [&] { bareWalk(db, all.sql, all.values); });
    report(u"picker-list-all (%1 goods)"_s.arg(model.rowCount()), listed, listedBare);
    const double firstScreen = firstScreenMs(5, model, [&] { model.fillGoods(db, all, u"老客"_s); });
    const double wholeFill = medianMs(5, [&] { pickerFill(model, db, all, u"老客"_s); });
    report(u"picker-list-all-first-screen (baseline: the whole fill)"_s, firstScreen, wholeFill);
    return 0;
}

} // namespace shopdesk::bench
