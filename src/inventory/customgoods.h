#pragma once
// An article that is not in stock, added as a line of a sales order.
#include <QString>
#include <QStringList>

namespace shopdesk {

struct CustomGoodsLine {
    QString number = QStringLiteral("*"); // 货物单据
    QString name;
    QString model; // 规格
    QString unit;
    QString quantity;
    QString price; // 单价
    QString total; // 合计

    // 货物单据, 名称, 规格, 单位, 数量, 单价, 合计: the columns of a sales line.
    QStringList cells() const { return {number, name, model, unit, quantity, price, total}; }
};

// Quantity × unit price, exact, rounded once to two decimals; empty when out
// of range.
QString customGoodsTotal(const QString &quantity, const QString &price);
// The exact sum of a sales list's 合计 cells.
QString salesLinesTotal(const QStringList &totals);

} // namespace shopdesk
