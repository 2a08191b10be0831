/*
 * Settles service orders and removes single cost lines while an order is still open. Both
 * operations start a write transaction, lock the order's row and only then judge its job state, so
 * neither acts on a state that another workstation is changing. Settling adds up the stored cost
 * lines, charges a debt account if asked, and updates the order last; removing a line also returns
 * its goods to stock. Every early return leaves the transaction uncommitted, so partial work does
 * not remain. Helpers put their error text on the connection, where settling picks it up for its
 * result.
 */
#include "service/servicesettlement.h"

#include "common/datetext.h"
#include "common/textinput.h"
#include "db/dbconnection.h"
#include "db/fieldlimits.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"
#include "inventory/stockchanges.h"
#include "service/serviceorders.h"

#include <optional>

namespace shopdesk {

namespace {

// A cost line with this 单据 has no stock row to give back to.
const QString customGoods = QStringLiteral("*");

// Used for the early returns; the total and the balance are filled in only on the way to a
// successful settlement.
SettlementResult result(SettlementStatus status, const QString &error = {})
{
    SettlementResult r;
    r.status = status;
    r.error = error;
    return r;
}

// The order as read under its lock. The fields stand in the order of the select list in
// lockOrder(), which fills them by position.
struct LockedOrder {
    QString number;
    QString job;
    QString customer;
    QString worker;
};

// The order's columns, read with its row locked; false when the read failed.
bool lockOrder(DbConnection &db, qint64 orderId, std::optional<LockedOrder> *order)
{
    RecordSet rs(db);
    if (!rs.openQuery(db.dialect().lockingSelect(QStringLiteral("编号,工单,客户,工作员"), Table::serviceOrders), {orderId})) {
        // Callers see only false and report the connection's error, so the record set's text has
        // to be copied there.
        db.setError(rs.errorText());
        return false;
    }
    // No such row is still a successful read: the empty optional lets callers answer Missing
    // instead of Failed.
    if (rs.atEnd())
        order->reset();
    else
        *order = LockedOrder{rs.readText(0), rs.readText(1), rs.readText(2), rs.readText(3)};
    return true;
}

// Gives the quantity back to the goods the line took it from (its 单据,
// 名称 and 型号; a typed line without a 单据 by 名称 and 型号), under the
// row's lock; goods deleted meanwhile take nothing back.
bool giveBackStock(DbConnection &db, const QString &goodsNumber, const QString &name, const QString &model,
                   const Quantity &quantity)
{
    if (goodsNumber == customGoods)
        return true;
    GoodsOfLine goods;
    if (!findGoodsOfLine(db, goodsNumber, name, model, &goods))
        return false;
    // No matching goods is not an error, so the cost line can still be deleted.
    if (goods.rowId == 0)
        return true;
    StockChangesByRow changes;
    // The minus sign turns the change into a return: a line that took 3 is entered as minus 3, in
    // the scaled units of Quantity.
    addStockChange(changes, goods.rowId, name, -quantity.scaled());
    const StockChangeResult r = applyStockChanges(db, changes);
    // An out-of-range result gets a message naming the article; otherwise the stock code's own
    // error is passed on.
    if (!r.ok())
        db.setError(r.status == StockChangeStatus::OutOfRange ? stockOutOfRangeText(r.article) : r.error);
    return r.ok();
}

} // namespace

bool readServiceCostLines(DbConnection &db, const QString &orderNumber, QList<ServiceCostLine> *lines)
{
    lines->clear();
    RecordSet rs(db);
    // The names are split at the blanks, and their positions are the indexes 0 to 6 read below,
    // with ID first.
    if (!rs.openQuery(Sql::exactMatch(Table::serviceCosts, QStringLiteral("业务编号"), orderNumber,
                                      QString::fromUtf16(u"ID 单据 名称 型号 数量 单价 合计").split(u' '))))
        return false;
    for (; !rs.atEnd(); rs.moveNext())
        lines->append({rs.value(0).toLongLong(), rs.readText(1), rs.readText(2), rs.readText(3),
                       Quantity::read(rs.readText(4)), MoneyText::read(rs.readText(5)),
                       MoneyText::read(rs.readText(6))});
    // A partial list must not get through: settling would add it up and store too small a total.
    if (rs.failed()) {
        lines->clear();
        return false;
    }
    return true;
}

// Adds the stored 合计 of each line and does not recompute quantity times price, so an amount that
// differs from that product counts as stored.
Money serviceCostTotal(const QList<ServiceCostLine> &lines)
{
    Money sum;
    for (const ServiceCostLine &l : lines)
        sum += l.total;
    return sum;
}

CostLineDeleteStatus deleteServiceCostLine(DbConnection &db, qint64 orderId, qint64 lineId)
{
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return CostLineDeleteStatus::Failed;
    std::optional<LockedOrder> order;
    if (!lockOrder(db, orderId, &order))
        return CostLineDeleteStatus::Failed;
    if (!order)
        return CostLineDeleteStatus::Missing;
    // Tested only after the lock is held. Settling takes the same lock, so the order cannot be
    // settled between this test and the commit.
    if (order->job == ServiceJob::settled)
        return CostLineDeleteStatus::OrderSettled;
    if (order->job == ServiceJob::returned)
        return CostLineDeleteStatus::OrderReturned;
    RecordSet line(db);
    if (!line.openQuery(Sql::selectById(Table::serviceCosts,
                                        {QStringLiteral("业务编号"), QStringLiteral("单据"), QStringLiteral("数量"),
                                         QStringLiteral("名称"), QStringLiteral("型号")},
                                        lineId))) {
        db.setError(line.errorText());
        return CostLineDeleteStatus::Failed;
    }
    // Only a line of this order: a stale list must not delete another's.
    if (line.atEnd() || line.readText(0) != order->number)
        return CostLineDeleteStatus::Missing;
    // Everything the stock return needs is copied out now, because the row is deleted before the
    // goods are given back.
    const QString goodsNumber = line.readText(1);
    const Quantity quantity = Quantity::read(line.readText(2));
    const QString name = line.readText(3);
    const QString model = line.readText(4);
    line.close();
    // Exactly one row must go. If the line had already vanished, carrying on would return its
    // goods to stock a second time.
    if (!db.execute(Sql::deleteById(Table::serviceCosts, lineId)) || db.rowsAffected() != 1)
        return CostLineDeleteStatus::Failed;
    // The stock change belongs to the same transaction: if it or the commit fails, the line's
    // deletion is not kept either.
    if (!giveBackStock(db, goodsNumber, name, model, quantity) || !tx.commit())
        return CostLineDeleteStatus::Failed;
    return CostLineDeleteStatus::Deleted;
}

SettlementResult settleServiceOrder(DbConnection &db, const ServiceSettlement &settlement)
{
    if (!settlement.date.isValid())
        return result(SettlementStatus::Invalid, QStringLiteral("no settlement date"));
    // 业绩 is the clerk's note of the work's worth, kept as typed: the
    // employee's figures read its leading amount ("50元" as 50).
    const QString &performance = settlement.performance;
    const QString performanceColumn = QStringLiteral("业绩");
    // Checked before the transaction starts, and only for a paid settlement, because on account
    // this text is not written at all.
    if (settlement.kind == SettlementKind::Paid
        && (hasControlCharacters(performance)
            || !tooLongProblem(Table::serviceOrders, performanceColumn, performanceColumn, performance).isEmpty()))
        return result(SettlementStatus::Invalid, performanceColumn);
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return result(SettlementStatus::Failed, db.errorText());
    std::optional<LockedOrder> order;
    if (!lockOrder(db, settlement.orderId, &order))
        return result(SettlementStatus::Failed, db.errorText());
    if (!order)
        return result(SettlementStatus::Missing);
    if (order->job == ServiceJob::settled)
        return result(SettlementStatus::AlreadySettled);
    if (order->job == ServiceJob::returned)
        return result(SettlementStatus::Returned);
    // The lines as stored now: a line added or deleted on another
    // workstation since the window read them counts as it is.
    QList<ServiceCostLine> lines;
    // Read after the lock and by the number just read from the row, not by anything the window
    // supplied.
    if (!readServiceCostLines(db, order->number, &lines))
        return result(SettlementStatus::Failed, db.errorText());
    SettlementResult out;
    out.total = serviceCostTotal(lines);
    const QString day = dateText(settlement.date);
    ColumnValues values{{QStringLiteral("完成"), day},
                        {QStringLiteral("工单"), ServiceJob::settled},
                        {QStringLiteral("合计"), out.total.text()}};
    if (settlement.kind == SettlementKind::OnAccount) {
        bool workerRead = false;
        // A failed read stops the settlement, whereas a code without a name is accepted and goes
        // into the debt line as the code itself.
        const QString workerName = nameOfCode(db, Table::employees, order->worker, &workerRead);
        if (!workerRead)
            return result(SettlementStatus::Failed, db.errorText());
        const std::optional<QString> lineCustomer = debtLineCustomer(db, order->customer);
        if (!lineCustomer)
            return result(SettlementStatus::Failed, db.errorText());
        DebtCharge charge;
        charge.accountId = settlement.accountId;
        charge.document = order->number;
        charge.customer = *lineCustomer;
        charge.handledBy = workerName.isEmpty() ? order->worker : workerName;
        charge.category = DebtCategory::service;
        charge.amount = out.total;
        charge.date = day;
        charge.note = settlement.note;
        // Charged before the order is updated but in the same transaction, so a failed update
        // below also leaves the account's balance unchanged.
        const DebtChargeResult charged = chargeToDebtAccount(db, charge);
        if (!charged.ok())
            return result(settlementStatusOf(charged.status), db.errorText());
        out.balance = charged.balance;
    } else {
        values.append({QStringLiteral("业绩"), performance});
    }
    // The order's row must be hit exactly once; otherwise a debt could be charged for an order
    // that was never marked settled.
    if (!db.execute(Sql::updateById(Table::serviceOrders, values, settlement.orderId)) || db.rowsAffected() != 1)
        return result(SettlementStatus::Failed, db.errorText());
    if (!tx.commit())
        return result(SettlementStatus::Failed, db.errorText());
    // Set only once the commit has succeeded, so a caller that sees Settled can rely on the stored
    // total and balance.
    out.status = SettlementStatus::Settled;
    return out;
}

} // namespace shopdesk
