#pragma once
// Taking goods out of 库存 and giving them back inside the caller's write
// transaction. Each stock row is read with a row lock before it changes and
// the rows are locked in ID order, so two documents taking the last pieces
// of an article from two workstations cannot both have them, and two
// documents of the same goods in another order of lines wait for each other
// instead of deadlocking.
#include "common/money.h"

#include <QMap>
#include <QString>
#include <optional>

namespace shopdesk {

class DbConnection;

// What one document does to one article: the quantity taken (a negative
// one is given back), and the name to tell when the stock is short.
struct StockChange {
    Quantity taken;
    QString article;
};
// By the goods' 单据.
using StockChangesByNumber = QMap<QString, StockChange>;
// By the 库存 row's ID.
using StockChangesByRow = QMap<qint64, StockChange>;

// Adds a quantity (scaled, see Quantity::scaled) to the change of the goods
// with that 单据; an empty number and the custom-goods mark "*" name no
// stock and are left out.
void addStockChange(StockChangesByNumber &changes, const QString &goodsNumber, const QString &article, qint64 scaled);
void addStockChange(StockChangesByRow &changes, qint64 rowId, const QString &article, qint64 scaled);

// OutOfRange: a stored quantity is no quantity in range (an old database
// holds 100000000094), or the change would take it out of range.
enum class StockChangeStatus { Done, Short, OutOfRange, Failed };

struct StockChangeResult {
    StockChangeStatus status = StockChangeStatus::Failed;
    QString article; // the goods short of stock
    QString error;   // why a statement failed
    bool ok() const { return status == StockChangeStatus::Done; }
};

// The stock after taking `taken` (a negative quantity gives back) from the
// stored quantity text (empty is 0); nothing when the stored text is no
// quantity in range or the result leaves the range. Such stock is reported,
// never read as 0.
std::optional<Quantity> stockAfter(const QString &stored, Quantity taken);
// What a window says then.
QString stockOutOfRangeText(const QString &article);

// The row of each goods number (the first 库存 row bearing it), merged into
// *rows. Numbers that no row bears are left out (the article was deleted
// meanwhile). False when a read failed (the reason in *error).
bool stockRowsOfNumbers(DbConnection &db, const StockChangesByNumber &changes, StockChangesByRow *rows,
                        QString *error);

// The goods a document line took its stock from, found by what the line
// keeps of them: the first 库存 row bearing its 单据 together with its 名称
// and 型号, or by 名称 and 型号 alone for a line without a 单据 (material
// costs typed in, as older versions stored them). rowId 0: no row does (the
// goods were deleted, and their number may be another article's since).
struct GoodsOfLine {
    qint64 rowId = 0;
    QString number; // the row's 单据
};
// False when the read failed (db.errorText() says why).
bool findGoodsOfLine(DbConnection &db, const QString &goodsNumber, const QString &name, const QString &model,
                     GoodsOfLine *found);

// Applies the changes to 库存.数量 under row locks: either every row changes
// or, when one would go below zero (Short) or a statement fails, none is
// written. Must run inside a write transaction.
StockChangeResult applyStockChanges(DbConnection &db, const StockChangesByRow &changes);
StockChangeResult applyStockChanges(DbConnection &db, const StockChangesByNumber &changes);

} // namespace shopdesk
