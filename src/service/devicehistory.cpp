/*
 * Looks a serial number up in two tables, the service orders by an exact 机号 and the sales lines by
 * text that contains it, and condenses the result into one line for the order form.
 * readDeviceHistory keeps each row's ID beside it while it sorts in memory, then drops the IDs.
 * deviceHistorySummary relies on that order, as it names the first sale in the list as the latest.
 */
#include "service/devicehistory.h"

#include "common/datetext.h"
#include "db/dbconnection.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"

#include <QSet>

#include <algorithm>
#include <tuple>

namespace shopdesk {

// std::nullopt means a query could not be opened; an empty history means nothing matched or the
// serial was too short. Callers have to keep the two apart.
std::optional<DeviceHistory> readDeviceHistory(DbConnection &db, const QString &serial, const QString &exceptOrder)
{
    DeviceHistory history;
    const QString key = serial.trimmed();
    // Measured after trimming: " 123 " counts as three characters and returns an empty history
    // without any query.
    if (key.size() < shortestSerial)
        return history;

    RecordSet repairs(db);
    if (!repairs.openQuery(Sql::exactMatch(Table::serviceOrders, QStringLiteral("机号"), key,
                                           QString::fromUtf16(u"ID 编号 受理 完成 工单 故障 服务内容 合计").split(u' '))))
        return std::nullopt;
    QList<std::pair<qint64, DeviceRepair>> found;
    for (; !repairs.atEnd(); repairs.moveNext()) {
        DeviceRepair r{repairs.readText(1), repairs.readText(2), repairs.readText(3), repairs.readText(4),
                       repairs.readText(5), repairs.readText(6), readOptionalMoney(repairs.readText(7))};
        // The isEmpty() test matters for orders without a 编号: an empty exceptOrder would otherwise
        // leave them out.
        if (r.number != exceptOrder || exceptOrder.isEmpty())
            found.append({repairs.readText(0).toLongLong(), r});
    }
    // Newest first by the day the order was taken in; of one day the later
    // entered first; an order without a readable day last.
    const auto newer = [](const std::pair<qint64, DeviceRepair> &a, const std::pair<qint64, DeviceRepair> &b) {
        const QDate dayA = parseDateText(a.second.accepted);
        const QDate dayB = parseDateText(b.second.accepted);
        // Compared from left to right: a readable day, then the later day, then the larger ID. IDs
        // 5 and 9 of one day come out as 9, 5, and ID 12 without a readable day follows them.
        return std::tuple{dayA.isValid(), dayA, a.first} > std::tuple{dayB.isValid(), dayB, b.first};
    };
    std::sort(found.begin(), found.end(), newer);
    for (const auto &[id, repair] : found)
        history.repairs.append(repair);

    // A line naming the serial in both 名称 and 型号 counts once.
    QList<std::pair<qint64, DeviceSale>> sold;
    QSet<qint64> seen;
    for (const QString &column : {QStringLiteral("名称"), QStringLiteral("型号")}) {
        RecordSet lines(db);
        if (!lines.openQuery(Sql::containsSearch(db.dialect(), Table::salesLines, column, key,
                                                  QString::fromUtf16(u"ID 主单据 时间 名称 型号").split(u' '))))
            return std::nullopt;
        for (; !lines.atEnd(); lines.moveNext()) {
            const qint64 id = lines.readText(0).toLongLong();
            if (!seen.contains(id)) {
                seen.insert(id);
                sold.append({id, {lines.readText(1), lines.readText(2), lines.readText(3), lines.readText(4)}});
            }
        }
    }
    // The hits in 型号 were appended after those in 名称, so the two runs are merged here, by ID
    // alone; 时间 plays no part.
    std::sort(sold.begin(), sold.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (const auto &[id, sale] : sold)
        history.sales.append(sale);
    return history;
}

// Each part is optional: two repairs and no sale give "此机号维修过 2 次" without a comma, and an empty
// history gives an empty text.
QString deviceHistorySummary(const DeviceHistory &history)
{
    QStringList parts;
    if (!history.repairs.isEmpty())
        parts << QStringLiteral("此机号维修过 %1 次").arg(history.repairs.size());
    if (!history.sales.isEmpty())
        parts << QStringLiteral("本店售出（%1）").arg(history.sales.first().order);
    return parts.join(QStringLiteral("，"));
}

} // namespace shopdesk
