/*
 * Computes the totals of a service order's material lines and saves the lines together with the
 * stock they use. saveMaterialCosts refuses bad lines before it touches the database, then in one
 * write transaction locks the order, works out which goods each line takes from, changes the stock
 * and inserts the cost rows. Each early return comes before the commit, so the stock change and
 * the rows stand or fall together.
 */
#include "service/materialcosts.h"

#include "common/clock.h"
#include "common/datetext.h"
#include "common/money.h"
#include "db/dbconnection.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"
#include "inventory/stockchanges.h"

namespace shopdesk {

namespace {
const QString settledJob = QStringLiteral("结单");
const QString returnedJob = QStringLiteral("退返");

MaterialCostResult outcome(MaterialCostStatus status, const QString &error = {}, const QString &article = {})
{
    return {status, article, error};
}

// A line takes some stock; its price, its total and their sum are amounts.
QString invalidLine(const QList<MaterialCostLine> &lines)
{
    Money sum;
    for (const MaterialCostLine &l : lines) {
        // Zero is refused like a negative quantity, which would otherwise put pieces into stock
        // instead of taking them.
        if (l.quantity <= Quantity(0))
            return QStringLiteral("数量不正确：") + l.name;
        if (!l.price.value().isWithinRange() || !l.total.value().isWithinRange())
            return QStringLiteral("单价或合计不正确：") + l.name;
        sum += l.total;
    }
    // Each total may be within range while their sum is not, so the sum has a test of its own.
    if (!sum.isWithinRange())
        return lineTotalTooLargeMessage;
    return {};
}

} // namespace

// lineTotalText takes the price first, the reverse of this function. Both are plain texts, so the
// compiler would not notice a swap.
QString materialLineTotal(const QString &quantity, const QString &price) { return lineTotalText(price, quantity); }

QString materialCostsTotal(const QList<MaterialCostLine> &lines)
{
    Money sum;
    for (const MaterialCostLine &l : lines)
        sum += l.total;
    return sum.fixedText(2);
}

MaterialCostResult saveMaterialCosts(DbConnection &db, qint64 orderId, const QList<MaterialCostLine> &lines)
{
    // Done before the transaction starts, so a typing mistake takes no lock on the order.
    if (const QString why = invalidLine(lines); !why.isEmpty())
        return outcome(MaterialCostStatus::Invalid, why);
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return outcome(MaterialCostStatus::Failed, db.errorText());

    // The order is read with its row locked: a settlement on another
    // workstation either sees these lines or comes first and is seen here.
    QString number;
    QString customer;
    {
        // The inner block ends the record set before the stock statements run on the same
        // connection; number and customer are declared outside because the inserts need them.
        RecordSet order(db);
        if (!order.openQuery(db.dialect().lockingSelect(QStringLiteral("编号,工单,客户"), Table::serviceOrders), {orderId}))
            return outcome(MaterialCostStatus::Failed, order.errorText());
        if (order.atEnd())
            return outcome(MaterialCostStatus::Missing);
        number = order.readText(0);
        const QString job = order.readText(1);
        customer = order.readText(2);
        if (job == settledJob)
            return outcome(MaterialCostStatus::Settled);
        if (job == returnedJob)
            return outcome(MaterialCostStatus::Returned);
    }

    // Lines with a 单据 are gathered by that number, typed lines by the goods' row ID.
    // stockRowsOfNumbers then turns the numbers into rows in byRow, so one call changes all the
    // stock.
    StockChangesByNumber byNumber;
    StockChangesByRow byRow;
    // A typed line remembers the goods it took, so that deleting it at the
    // settlement gives the pieces back.
    QList<MaterialCostLine> stored = lines;
    for (MaterialCostLine &l : stored) {
        const qint64 scaled = l.quantity.scaled();
        if (!l.goodsNumber.isEmpty()) {
            addStockChange(byNumber, l.goodsNumber, l.name, scaled);
            continue;
        }
        // A typed line takes from the first goods of its name and model.
        GoodsOfLine goods;
        if (!findGoodsOfLine(db, QString(), l.name, l.model, &goods))
            return outcome(MaterialCostStatus::Failed, db.errorText());
        // Written to the copy, from which it reaches 单据 in the insert below; the caller's lines
        // stay as they were.
        l.goodsNumber = goods.number;
        // Row ID 0 means no goods match: the line is still stored as a cost but takes nothing from
        // stock.
        if (goods.rowId != 0)
            addStockChange(byRow, goods.rowId, l.name, scaled);
    }
    QString error;
    if (!stockRowsOfNumbers(db, byNumber, &byRow, &error))
        return outcome(MaterialCostStatus::Failed, error);
    const StockChangeResult stock = applyStockChanges(db, byRow);
    // Short and OutOfRange are picked out before the general failure because they name the goods,
    // which the clerk needs to correct the line.
    if (stock.status == StockChangeStatus::Short)
        return outcome(MaterialCostStatus::ShortOfStock, {}, stock.article);
    if (stock.status == StockChangeStatus::OutOfRange)
        return outcome(MaterialCostStatus::Invalid, stockOutOfRangeText(stock.article));
    if (!stock.ok())
        return outcome(MaterialCostStatus::Failed, stock.error);

    // Read once, so all lines of one save bear the same day even when it runs past midnight.
    const QString today = dateText(Clock::today());
    for (const MaterialCostLine &l : stored) {
        const Statement insert = Sql::insert(Table::serviceCosts, {{QStringLiteral("业务编号"), number},
                                                                   {QStringLiteral("客户"), customer},
                                                                   {QStringLiteral("名称"), l.name},
                                                                   {QStringLiteral("型号"), l.model},
                                                                   {QStringLiteral("数量"), l.quantity.text()},
                                                                   {QStringLiteral("单价"), l.price.text()},
                                                                   {QStringLiteral("合计"), l.total.text()},
                                                                   {QStringLiteral("日期"), today},
                                                                   {QStringLiteral("单据"), l.goodsNumber}});
        // The stock has already been changed at this point; returning without the commit is what
        // keeps that change from being stored.
        if (!insert.isValid())
            return outcome(MaterialCostStatus::Invalid, insert.error);
        if (!db.execute(insert))
            return outcome(MaterialCostStatus::Failed, db.errorText());
    }
    if (!tx.commit())
        return outcome(MaterialCostStatus::Failed, db.errorText());
    return outcome(MaterialCostStatus::Saved);
}

} // namespace shopdesk
