#pragma once
// Booking a stock-in: the goods row's quantity grows and one line goes to
// the stock-in log, both or neither.
#include "inventory/goods.h"

#include <QString>

namespace shopdesk {

class DbConnection;

struct StockInRequest {
    qint64 goodsId = 0;
    Quantity quantity; // a negative quantity lowers the stock
    // Out-of-stock goods also take the purchase price and supplier.
    bool outOfStock = false;
    MoneyText purchasePrice;
    QString supplierCode; // "-1" when none is chosen
    StockLogLine log;
};

// Price × quantity, exact and not rounded (3 at 12345.67 is "37037.01");
// empty when the product is out of range.
QString stockInAmount(const QString &price, const QString &quantity);
// The stock shown by the stock-in window: the quantity cut to a whole number.
qint64 currentStock(const Quantity &quantity);

enum class StockInStatus {
    Booked,
    Short,      // a negative quantity would take the stock below zero
    OutOfRange, // the stored quantity or the sum is no quantity in range
    Failed,     // a statement failed (db.errorText())
};

// Adds the quantity to the stored quantity (exactly, read under the write
// lock) and writes the log line, in one transaction. The stored quantity
// afterwards goes to *newQuantity.
StockInStatus bookStockIn(DbConnection &db, const StockInRequest &request, QString *newQuantity = nullptr);

} // namespace shopdesk
