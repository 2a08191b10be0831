#pragma once
// Settling a service order (业务.工单 "结单", 完成, 合计 and, when paid,
// 业绩), paid or on a customer's debt account, and deleting its cost lines
// before that with their goods given back to stock. Each is one write
// transaction that reads the order's state with its row locked, so a
// settlement on another workstation meanwhile is seen.
#include "finance/debtcharges.h"

#include <QDate>
#include <QList>
#include <QString>

namespace shopdesk {

class DbConnection;

// The job states that end the work on an order.
namespace ServiceJob {
inline const QString settled = QStringLiteral("结单");
inline const QString returned = QStringLiteral("退返");
} // namespace ServiceJob

// One cost line (业务费用) of an order.
struct ServiceCostLine {
    qint64 id = 0;
    QString goodsNumber; // 单据 of the goods taken from stock ("" for a typed line)
    QString name;
    QString model; // 型号 (规格)
    Quantity quantity;
    MoneyText price; // as stored
    MoneyText total; // 合计, as stored
};

// The cost lines of exactly that order number, in ID order; false when they
// could not be read whole.
bool readServiceCostLines(DbConnection &db, const QString &orderNumber, QList<ServiceCostLine> *lines);
// The exact sum of the lines' 合计 (12000 and 345.67 give 12345.67).
Money serviceCostTotal(const QList<ServiceCostLine> &lines);

enum class CostLineDeleteStatus { Deleted, OrderSettled, OrderReturned, Missing, Failed };

// Deletes a cost line of the order and gives its quantity back to the goods
// it took it from, together: the stock row of the line's 单据, 名称 and 型号,
// or of its 名称 and 型号 for a typed line without a 单据 (none when no
// stock row bears them).
// Refused when the order is settled or returned, or the line is not one of
// the order's.
CostLineDeleteStatus deleteServiceCostLine(DbConnection &db, qint64 orderId, qint64 lineId);

struct ServiceSettlement {
    qint64 orderId = 0;
    SettlementKind kind = SettlementKind::Paid;
    QDate date;           // 完成 and the debt line's 日期
    QString performance;  // 业绩 as typed ("50", "50元" or nothing), written when paid
    qint64 accountId = 0; // 欠款.ID of the chosen account (on account)
    QString note;         // the debt line's 备注
};

// Settles the order for the exact sum of its cost lines as stored now; paid,
// 业绩 is written as typed (refused only with a control character or longer
// than its column). On account the total raises the chosen account's
// balance and a 欠款详细 line (分类 "业务", 经手人 the order's worker by
// name) is written for that account, and 业绩 stays as it was; all of it or
// nothing.
SettlementResult settleServiceOrder(DbConnection &db, const ServiceSettlement &settlement);

} // namespace shopdesk
