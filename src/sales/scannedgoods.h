#pragma once
// The goods a scan at the sales counter adds: found by 条码 and priced for
// the customer as the item picker prices them.
#include "inventory/barcodes.h"
#include "sales/pickerlist.h"

namespace shopdesk {

class DbConnection;

// The 类型 of the customer named so (the first with that 姓名); "" for a
// name no customer has.
QString customerTypeOf(DbConnection &db, const QString &customerName);

// The goods carrying the scanned code, with the price of the customer type
// (priceColumnFor) and the stock as stored; *goods is set for Found.
BarcodeMatch scannedGoods(DbConnection &db, const QString &code, const QString &customerType, PickedGoods *goods);

} // namespace shopdesk
