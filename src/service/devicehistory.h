#pragma once
// A device's history by its serial number (机号): the earlier service orders
// of that device and the sales lines that name it, so a technician sees
// repeat repairs and whether it was sold here.
#include "common/money.h"

#include <QList>
#include <QString>

#include <optional>

namespace shopdesk {

class DbConnection;

struct DeviceRepair {
    QString number;   // 编号
    QString accepted; // 受理
    QString finished; // 完成
    QString job;      // 工单
    QString fault;    // 故障
    QString work;     // 服务内容
    // 合计 (shown with two decimals, as the service list shows it); none
    // before the settlement.
    std::optional<Money> total;
};

struct DeviceSale {
    QString order; // 主单据
    QString date;  // 时间
    QString name;  // 名称
    QString model; // 型号
};

struct DeviceHistory {
    QList<DeviceRepair> repairs; // newest first by 受理
    QList<DeviceSale> sales;     // newest first
    bool isEmpty() const { return repairs.isEmpty() && sales.isEmpty(); }
};

// Serials shorter than this find nothing: a sales line's text would match
// them by chance.
constexpr int shortestSerial = 4;

// The service orders whose 机号 is exactly the serial (spaces around it
// ignored), except the order numbered exceptOrder, and the sales lines whose
// 名称 or 型号 contain it. Nothing when a read fails.
std::optional<DeviceHistory> readDeviceHistory(DbConnection &db, const QString &serial,
                                               const QString &exceptOrder = {});

// One line for the order form: "此机号维修过 2 次，本店售出" and the like;
// empty when there is no history.
QString deviceHistorySummary(const DeviceHistory &history);

} // namespace shopdesk
