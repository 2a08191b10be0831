/*
 * Finds the goods behind a scanned barcode and fills in their price for a customer type, which a
 * separate lookup gets from the customer's name.
 */
#include "sales/scannedgoods.h"

#include "db/recordset.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"

namespace shopdesk {

QString customerTypeOf(DbConnection &db, const QString &customerName)
{
    if (customerName.isEmpty())
        return QString();
    RecordSet rs(db);
    const Statement s = Sql::exactMatch(Table::customers, QStringLiteral("姓名"), customerName, {QStringLiteral("类型")});
    if (!s.isValid() || !rs.openQuery(s) || rs.atEnd())
        return QString();
    return rs.readText(0);
}

BarcodeMatch scannedGoods(DbConnection &db, const QString &code, const QString &customerType, PickedGoods *goods)
{
    // The order here fixes the v[] indexes below. The price column comes last and varies with the
    // customer type, yet is always read as v[6].
    const QStringList columns{QStringLiteral("ID"),   QStringLiteral("单据"), QStringLiteral("名称"),
                              QStringLiteral("型号"), QStringLiteral("单位"), QStringLiteral("数量"),
                              priceColumnFor(customerType)};
    QStringList v;
    const BarcodeMatch match = matchBarcode(db, code, columns, &v);
    // A null goods asks just for the match; without Found, *goods keeps its old content.
    if (match != BarcodeMatch::Found || !goods)
        return match;
    goods->id = v[0].toLongLong();
    goods->number = v[1];
    goods->name = v[2];
    goods->model = v[3];
    goods->unit = v[4];
    goods->stock = Quantity::read(v[5]);
    goods->price = MoneyText::read(v[6]);
    return match;
}

} // namespace shopdesk
