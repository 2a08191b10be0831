#include "inventory/stockin.h"

#include "common/money.h"
#include "common/numbertext.h"
#include "db/dbconnection.h"
#include "db/lockedupdate.h"
#include "db/sqlshapes.h"

namespace shopdesk {

QString stockInAmount(const QString &price, const QString &quantity)
{
    const std::optional<Money> product = Money::read(price).times(Quantity::read(quantity));
    return product ? product->text() : QString();
}

qint64 currentStock(const QString &quantityText) { return wholeNumber(parseNumber(quantityText)); }

bool bookStockIn(DbConnection &db, const StockInRequest &r, QString *newQuantity)
{
    // The outer write transaction holds the lock from the read of the stored
    // quantity to the log line, so a booking on another workstation cannot
    // slip in between, and a failed log line takes the addition back.
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return false;
    QString quantity;
    if (!addToNumberColumn(db, QStringLiteral("库存"), QStringLiteral("数量"), r.goodsId, parseNumber(r.quantity),
                           &quantity))
        return false;
    if (r.outOfStock
        && !db.execute(Sql::updateById(QStringLiteral("库存"),
                                       {{QStringLiteral("进价"), r.purchasePrice}, {QStringLiteral("货商"), r.supplierCode}},
                                       r.goodsId)))
        return false;
    if (!db.execute(Sql::insert(QStringLiteral("进货日志"), r.log.columnValues())))
        return false;
    if (!tx.commit())
        return false;
    if (newQuantity)
        *newQuantity = quantity;
    return true;
}

} // namespace shopdesk
