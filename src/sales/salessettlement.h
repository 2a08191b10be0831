#pragma once
// Settling a sales order (销售.工单 "结单" and 结单时间), paid or on a
// customer's debt account, in one write transaction. The order's state is
// read with its row locked, so an order settled on another workstation
// meanwhile is refused instead of being settled (and charged) twice.
#include "finance/debtcharges.h"

#include <QDate>
#include <QString>

namespace shopdesk {

class DbConnection;

struct SalesSettlement {
    qint64 orderId = 0;
    SettlementKind kind = SettlementKind::Paid;
    QDate date;            // 结单时间 and the debt line's 日期
    qint64 accountId = 0;  // 欠款.ID of the chosen account (on account)
    QString note;          // the debt line's 备注
    QString user;          // the logged-in user, the debt line's 经手人
};

// Settles the order for its stored 金额. On account, the total also raises
// the chosen account's balance and a 欠款详细 line (分类 "销售") is written
// for that account; all of it or nothing.
SettlementResult settleSalesOrder(DbConnection &db, const SalesSettlement &settlement);

} // namespace shopdesk
