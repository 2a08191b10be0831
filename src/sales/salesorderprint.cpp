#include "sales/salesorderprint.h"

#include "common/money.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"

namespace shopdesk {

OrderPrintout salesOrderPrintout(DbConnection &db, const SalesPrintSource &source)
{
    OrderPrintout out;
    out.number = source.number;
    out.dateText = source.dateText;
    out.weekdayDate = source.weekdayDate;
    out.note = source.note;
    out.preparedBy = source.preparedBy;
    out.salesperson = source.salesperson;
    out.pickUp = source.pickUp;
    if (!source.customerName.isEmpty()) {
        RecordSet rs(db);
        const QStringList columns = QString::fromUtf16(u"单位 地址 姓名 电话 手机").split(u' ');
        if (rs.openQuery(Sql::exactMatch(QStringLiteral("客户"), QStringLiteral("姓名"), source.customerName, columns))
            && !rs.atEnd()) {
            out.company = rs.readText(0);
            out.address = rs.readText(1);
            out.contact = rs.readText(2);
            out.telephone = rs.readText(3);
            out.mobile = rs.readText(4);
        }
    }
    Money total;
    for (const SalesLine &l : source.lines) {
        const Money amount = Money::read(l.total);
        out.lines.append({l.goodsNumber, l.name, l.model, l.unit, l.quantity, l.price, amount});
        total += amount;
    }
    out.total = total;
    return out;
}

} // namespace shopdesk
