#include "inventory/stockin.h"

#include "common/money.h"
#include "db/dbconnection.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"
#include "inventory/stockchanges.h"

namespace shopdesk {

QString stockInAmount(const QString &price, const QString &quantity)
{
    const std::optional<Money> product = Money::read(price).times(Quantity::read(quantity));
    return product ? product->text() : QString();
}

qint64 currentStock(const Quantity &quantity) { return quantity.scaled() / Quantity::scale; }

StockInStatus bookStockIn(DbConnection &db, const StockInRequest &r, QString *newQuantity)
{
    // The outer write transaction holds the lock from the read of the stored
    // quantity to the log line, so a booking on another workstation cannot
    // slip in between, and a failed log line takes the addition back.
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return StockInStatus::Failed;
    StockChangesByRow change;
    addStockChange(change, r.goodsId, QString(), -r.quantity.scaled());
    switch (applyStockChanges(db, change).status) {
    case StockChangeStatus::Done: break;
    case StockChangeStatus::Short: return StockInStatus::Short;
    case StockChangeStatus::OutOfRange: return StockInStatus::OutOfRange;
    case StockChangeStatus::Failed: return StockInStatus::Failed;
    }
    if (r.outOfStock
        && !db.execute(Sql::updateById(Table::goods,
                                       {{QStringLiteral("进价"), r.purchasePrice.text()}, {QStringLiteral("货商"), r.supplierCode}},
                                       r.goodsId)))
        return StockInStatus::Failed;
    if (!db.execute(Sql::insert(Table::stockLog, r.log.columnValues())))
        return StockInStatus::Failed;
    // Goods deleted meanwhile take no stock-in.
    const QVariant stored = db.scalar(Sql::selectById(Table::goods, {QStringLiteral("数量")}, r.goodsId));
    if (!stored.isValid() || !tx.commit())
        return StockInStatus::Failed;
    if (newQuantity)
        *newQuantity = stored.toString();
    return StockInStatus::Booked;
}

} // namespace shopdesk
