/*
 * Builds the data of a printed sales order, either from values a caller has gathered or from a
 * listed order and its stored lines. The second way turns the customer and salesperson codes into
 * names, reads the lines and then goes through the first, so both share one customer lookup and
 * one summing of the lines. Lookups that find nothing fall back to the text at hand or leave
 * fields empty, and the printout is built all the same.
 */
#include "sales/salesorderprint.h"

#include "common/money.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"

namespace shopdesk {
namespace {
// The 姓名 of the 客户 or 员工 row whose 编号 is the stored code; the
// stored text itself when none is (a walk-in customer's name).
QString nameOrText(DbConnection &db, const QString &table, const QString &code)
{
    RecordSet rs(db);
    // A failed query counts as no match, so a printout shows the stored code rather than a blank.
    if (code.isEmpty()
        || !rs.openQuery(Sql::exactMatch(table, QStringLiteral("编号"), code, {QStringLiteral("姓名")})) || rs.atEnd())
        return code;
    return rs.readText(0);
}
} // namespace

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
        // The order of these names fixes the readText indexes below; change both together.
        const QStringList columns = QString::fromUtf16(u"单位 地址 姓名 电话 手机").split(u' ');
        if (rs.openQuery(Sql::exactMatch(Table::customers, QStringLiteral("姓名"), source.customerName, columns))
            && !rs.atEnd()) {
            out.company = rs.readText(0);
            out.address = rs.readText(1);
            out.contact = rs.readText(2);
            out.telephone = rs.readText(3);
            out.mobile = rs.readText(4);
        }
        // A customer of no 单位 (or a walk-in one) is named on the 客户 line.
        if (out.company.isEmpty())
            out.company = source.customerName;
    }
    Money total;
    for (const SalesLine &l : source.lines) {
        out.lines.append({l.goodsNumber, l.name, l.model, l.unit, l.quantity, l.price, l.total});
        total += l.total;
    }
    out.total = total;
    return out;
}

} // namespace shopdesk

namespace shopdesk {

OrderPrintout storedOrderPrintout(DbConnection &db, const SalesOrderRow &order, const QString &note,
                                  const QString &preparedBy, bool *linesRead)
{
    SalesPrintSource source;
    source.number = order.number;
    source.dateText = order.date;
    source.weekdayDate = readOrderDate(order.date);
    // The code has to become a name here because salesOrderPrintout looks the customer up by 姓名,
    // not by 编号.
    source.customerName = nameOrText(db, Table::customers, order.customer);
    source.note = note;
    source.preparedBy = preparedBy;
    source.salesperson = nameOrText(db, Table::employees, order.salesperson);
    source.pickUp = order.pickUp;
    // A failed read does not stop the printout; linesRead is the caller's one sign of it.
    const bool read = readSalesLines(db, order.number, &source.lines);
    if (linesRead)
        *linesRead = read;
    return salesOrderPrintout(db, source);
}

} // namespace shopdesk
