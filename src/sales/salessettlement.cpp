/*
 * Settles one sales order inside a write transaction: it locks and reads the order, charges the
 * debt account when the sale is on account, then marks the order settled and commits. Each step
 * that fails returns before the commit, so a charge never stands without its settled order.
 */
#include "sales/salessettlement.h"

#include "common/datetext.h"
#include "db/dbconnection.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"
#include "finance/debtcharges.h"
#include "sales/salesorder.h"

namespace shopdesk {

namespace {

SettlementResult result(SettlementStatus status, const QString &error = {})
{
    SettlementResult r;
    r.status = status;
    r.error = error;
    return r;
}

} // namespace

SettlementResult settleSalesOrder(DbConnection &db, const SalesSettlement &settlement)
{
    if (!settlement.date.isValid())
        return result(SettlementStatus::Invalid, QStringLiteral("no settlement date"));
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return result(SettlementStatus::Failed, db.errorText());
    RecordSet order(db);
    if (!order.openQuery(db.dialect().lockingSelect(QStringLiteral("单据,工单,金额,客户"), Table::salesOrders),
                         {settlement.orderId}))
        return result(SettlementStatus::Failed, order.errorText());
    if (order.atEnd())
        return result(SettlementStatus::Missing);
    // The indexes follow the column list of the locking select. The values are copied out because
    // the record set is closed before the writes.
    const QString number = order.readText(0);
    const QString state = order.readText(1);
    const MoneyText total = MoneyText::read(order.readText(2));
    const QString customer = order.readText(3);
    order.close();
    if (state == SalesState::settled)
        return result(SettlementStatus::AlreadySettled);

    const QString day = dateText(settlement.date);
    SettlementResult out;
    out.total = total;
    if (settlement.kind == SettlementKind::OnAccount) {
        // No value here means the lookup itself failed, so nothing is charged.
        const std::optional<QString> lineCustomer = debtLineCustomer(db, customer);
        if (!lineCustomer)
            return result(SettlementStatus::Failed, db.errorText());
        DebtCharge charge;
        charge.accountId = settlement.accountId;
        charge.document = number;
        charge.customer = *lineCustomer;
        charge.handledBy = settlement.user;
        charge.category = DebtCategory::sale;
        charge.amount = total;
        charge.date = day;
        charge.note = settlement.note;
        const DebtChargeResult charged = chargeToDebtAccount(db, charge);
        if (!charged.ok())
            return result(settlementStatusOf(charged.status), db.errorText());
        out.balance = charged.balance;
    }
    // Exactly one row must change. Any other count returns before the commit and so drops the
    // charge made above too.
    if (!db.execute(Sql::updateById(Table::salesOrders,
                                    {{QStringLiteral("工单"), SalesState::settled}, {QStringLiteral("结单时间"), day}},
                                    settlement.orderId))
        || db.rowsAffected() != 1)
        return result(SettlementStatus::Failed, db.errorText());
    if (!tx.commit())
        return result(SettlementStatus::Failed, db.errorText());
    // The status becomes Settled only after the commit; total and balance were collected on the
    // way.
    out.status = SettlementStatus::Settled;
    return out;
}

} // namespace shopdesk
