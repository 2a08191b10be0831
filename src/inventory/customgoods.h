#pragma once
// An article that is not in stock, added as a line of a sales order.
#include "common/money.h"

#include <QString>
#include <QStringList>

namespace shopdesk {

struct CustomGoodsLine {
    QString number = QStringLiteral("*"); // 货物单据
    QString name;
    QString model; // 规格
    QString unit;
    Quantity quantity;
    Money price; // 单价
    Money total; // 合计

    // 货物单据, 名称, 规格, 单位, 数量, 单价, 合计: the columns of a sales line.
    QStringList cells() const { return {number, name, model, unit, quantity.text(), price.text(), total.text()}; }
};

// Quantity × unit price, exact, rounded once to two decimals; empty when out
// of range.
QString customGoodsTotal(const QString &quantity, const QString &price);
// The exact sum of a sales list's 合计 cells.
QString salesLinesTotal(const QStringList &totals);

} // namespace shopdesk
