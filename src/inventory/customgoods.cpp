/*
 * Computes line and list totals with Money instead of floating point, reading the cell texts
 * directly.
 */
#include "inventory/customgoods.h"

#include "common/money.h"

namespace shopdesk {

QString customGoodsTotal(const QString &quantity, const QString &price)
{
    const std::optional<Money> product = Money::read(price).times(Quantity::read(quantity));
    // Rounding is applied to the product, not to either factor.
    return product ? product->rounded(2).text() : QString();
}

QString salesLinesTotal(const QStringList &totals)
{
    Money sum;
    for (const QString &t : totals)
        sum += Money::read(t);
    return sum.text();
}

} // namespace shopdesk
