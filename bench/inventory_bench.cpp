// Group "inventory": what the inventory page does with 100,000 goods and
// 1,000 suppliers on SQLite, each against the bare queries it needs:
// opening the page, a paging step, "全部", a 首拼 and a 名称 search, the
// peak memory with every goods row listed, and the export to text.
#include "benchdata.h"
#include "measure.h"

#include "common/gbk.h"
#include "common/ui/exportlist.h"
#include "db/dbconnection.h"
#include "db/recordset.h"
#include "db/schema.h"
#include "inventory/goods.h"
#include "inventory/inventorylist.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>

namespace shopdesk::bench {

using namespace Qt::StringLiterals;

namespace {

volatile qsizetype sink = 0;

// Every value of every row of a query, read as text.

void fill(GoodsListModel &model, DbConnection &db, const Statement &s)
{
    model.fillGoods(db, s);
    waitForWholeList(model);
    sink = model.rowCount();
}

qint64 peakKb()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

} // namespace

int runInventoryBench(int rows)
{
    QTemporaryDir dir;
    DbConnection db;
    if (!openGeneratedShop(db, dir, goodsOnly(rows), "inventory"))
        return 1;
    const Dialect &dialect = db.dialect();
    const QString pageSql = goodsPageStatement(dialect, 22, 1).sql;
    bareWalk(db, u"select * from 库存"_s); // warm the caches alike

    GoodsListModel goods;
    LowStockModel lowStock;
    // Opening: count, page 1, the low-stock list, the category combo.
    const double open = medianMs(5, [&] {
        const qint64 total = db.scalar(u"select count(*) from 库存"_s).toLongLong();
        sink = goodsPageCount(total, 22);
        fill(goods, db, goodsPageStatement(dialect, 22, 1));
        lowStock.fillLowStock(db, 3);
        waitForWholeList(lowStock);
        sink = lookupEntries(db, u"分类"_s, u"分类名称"_s, u"数值"_s).size();
    });
    const double openBare = medianMs(5, [&] {
        sink = db.scalar(u"select count(*) from 库存"_s).toLongLong();
        bareWalk(db, pageSql);
        bareWalk(db, lowStockStatement(dialect, 3));
        bareWalk(db, u"select 分类名称,数值 from 分类 order by ID"_s);
    });
    report(u"inventory-open-page (%1 goods)"_s.arg(rows), open, openBare);

    const int middle = qMax(1, goodsPageCount(rows, 22) / 2);
    const double step = medianMs(9, [&] { fill(goods, db, goodsPageStatement(dialect, 22, middle)); });
    const double stepBare = medianMs(9, [&] { bareWalk(db, goodsPageStatement(dialect, 22, middle).sql); });
    report(u"inventory-paging-step (page %1)"_s.arg(middle), step, stepBare);

    const double all = medianMs(5, [&] { fill(goods, db, allGoodsStatement()); });
    const double allBare = medianMs(5, [&] {
        bareWalk(db, u"select k.*, h.货商名称 from 库存 k left join 货商 h on h.数值 = k.货商"_s);
    });
    report(u"inventory-list-all (%1 goods with supplier names)"_s.arg(rows), all, allBare);
    const double firstScreen = firstScreenMs(5, goods, [&] { goods.fillGoods(db, allGoodsStatement()); });
    report(u"inventory-list-all-first-screen (baseline: the whole fill)"_s, firstScreen, all);

    for (const auto &[entry, text] : {std::pair{u"首拼"_s, u"DS"_s}, std::pair{u"名称"_s, u"电视"_s}}) {
        const Statement s = goodsSearchStatement(dialect, entry, text);
        const double search = medianMs(5, [&] { fill(goods, db, s); });
        const double searchBare = medianMs(5, [&] { bareWalk(db, s.sql, s.values); });
        report(u"inventory-search-%1 (%2 rows found)"_s.arg(entry).arg(goods.rowCount()), search, searchBare);
    }

    fill(goods, db, allGoodsStatement());
    // The goods are listed; every cell is asked for once as a view would.
    for (int r = 0; r < goods.rowCount(); ++r)
        sink = goods.index(r, GoodsTotal).data().toString().size();
    std::printf("inventory-peak-memory (%d goods listed): %.1f MB, limit 300 MB\n", goods.rowCount(),
                double(peakKb()) / 1024.0);
    std::fflush(stdout);

    const QString path = dir.filePath(u"goods.XLS"_s);
    const double exported = medianMs(3, [&] { exportListToText(goods, path, false); });
    const double plain = medianMs(3, [&] {
        // The same bytes, gathered and written by a plain loop.
        QFile file(dir.filePath(u"plain.XLS"_s));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QString line;
        for (int c = 0; c < goods.columnCount(); ++c)
            line += goods.headerData(c, Qt::Horizontal).toString() + u'\t';
        file.write(toGbk(line + u"\r\n"_s));
        for (int r = 0; r < goods.rowCount(); ++r) {
            line.clear();
            for (int c = 0; c < goods.columnCount(); ++c)
                line += goods.cell(r, c) + u'\t';
            file.write(toGbk(line + u"\r\n"_s));
        }
    });
    report(u"inventory-export-text (%1 rows)"_s.arg(goods.rowCount()), exported, plain);
    return 0;
}

} // namespace shopdesk::bench
