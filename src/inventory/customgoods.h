#pragma once
// An article that is not in stock, added as a line of a sales order.
#include "common/money.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace shopdesk {

struct CustomGoodsLine {
    QString number = QStringLiteral("*"); // 货物单据
    QString name;
    QString model; // 规格
    QString unit;
    Quantity quantity;
    MoneyText price; // 单价 as typed
    Money total;     // 合计

    // 货物单据, 名称, 规格, 单位, 数量, 单价, 合计: the columns of a sales line.
    QStringList cells() const { return {number, name, model, unit, quantity.text(), price.text(), total.text()}; }
};

// The quantity, price and total of a line of the typed quantity and price,
// by the rules of every sales line: a quantity above 0, a price not below 0
// (typedLinePrice), the total their lineTotal; nothing for any other text
// or a total out of range.
std::optional<CustomGoodsLine> customGoodsAmounts(const QString &quantity, const QString &price);
// Its total as the window shows it; empty when there is no such line.
QString customGoodsTotal(const QString &quantity, const QString &price);
// The exact sum of a sales list's 合计 cells.
QString salesLinesTotal(const QStringList &totals);

} // namespace shopdesk
