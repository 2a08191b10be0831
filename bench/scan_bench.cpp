// Group "scan": a barcode scan at the sales counter over 400,000 goods on
// SQLite (--rows 400000): the lookup of the goods carrying the code and the
// line it adds, against the same query made to walk the table without the
// index on 条码.
#include "benchdata.h"
#include "measure.h"

#include "db/dbconnection.h"
#include "sales/pickerrules.h"
#include "sales/pickertarget.h"
#include "sales/scannedgoods.h"

#include <QRandomGenerator>
#include <QStandardItemModel>
#include <QTemporaryDir>

namespace shopdesk::bench {

using namespace Qt::StringLiterals;

int runScanBench(int rows)
{
    QTemporaryDir dir;
    DbConnection db;
    if (!openGeneratedShop(db, dir, goodsOnly(rows), "scan"))
        return 1;
    // The generated goods carry 6900000000000 + their index.
    QRandomGenerator random(20120501);
    QStringList codes;
    // Enough scans for the processor clock's ticks.
    for (int i = 0; i < 2000; ++i)
        codes << QString::number(6900000000000LL + random.bounded(rows));
    QStandardItemModel lines;
    LineModelTarget target(&lines, PickerTargetLayout::salesLines());
    int found = 0;
    const auto scans = [&] {
        lines.clear();
        for (const QString &code : codes) {
            PickedGoods goods;
            if (scannedGoods(db, code, u"老客"_s, &goods) == BarcodeMatch::Found) {
                ++found;
                // Generated stock may be short; the lookup is what is timed.
                goods.stock = Quantity(1000);
                placePickedGoods(target, goods, u"1"_s);
            }
        }
    };
    const QString unindexed = u"select ID,单据,名称,型号,单位,数量,出价 from 库存 not indexed where 条码=?"_s;
    const auto bare = [&] {
        for (const QString &code : codes.mid(0, 5))
            bareWalk(db, unindexed, {code});
    };
    const auto [scanned, walked] = pairedMedianCpuMs(5, scans, bare);
    const double perScan = scanned / codes.size();
    const double perWalk = walked / 5;
    report(u"scan-lookup-and-line (%1 goods, per scan, %2 found; baseline: one lookup without the index)"_s.arg(rows).arg(
               found / 5),
           perScan, perWalk);
    return found == 5 * codes.size() ? 0 : 1;
}

} // namespace shopdesk::bench
