/*
 * Turns the typed quantity and price of a sales line into amounts; customGoodsTotal takes its text
 * from customGoodsAmounts, so both accept and refuse the same input.
 */
#include "inventory/customgoods.h"

#include "common/money.h"

namespace shopdesk {

std::optional<CustomGoodsLine> customGoodsAmounts(const QString &quantity, const QString &price)
{
    const std::optional<Quantity> q = Quantity::parse(quantity);
    const std::optional<MoneyText> p = typedLinePrice(price);
    if (!q || *q <= Quantity(0) || !p)
        return std::nullopt;
    const std::optional<Money> total = lineTotal(*p, *q);
    if (!total)
        return std::nullopt;
    CustomGoodsLine l;
    // The fields not set here keep their defaults, so number stays "*", which addStockChange
    // passes over.
    l.quantity = *q;
    l.price = *p;
    l.total = *total;
    return l;
}

QString customGoodsTotal(const QString &quantity, const QString &price)
{
    const std::optional<CustomGoodsLine> l = customGoodsAmounts(quantity, price);
    return l ? l->total.text() : QString();
}

QString salesLinesTotal(const QStringList &totals)
{
    Money sum;
    for (const QString &t : totals)
        sum += Money::read(t);
    return sum.text();
}

} // namespace shopdesk
