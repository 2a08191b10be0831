#include "inventory/customgoods.h"

#include "common/money.h"

namespace shopdesk {

QString customGoodsTotal(const QString &quantity, const QString &price)
{
    return optionalMoneyText(lineTotal(Money::read(price), Quantity::read(quantity)));
}

QString salesLinesTotal(const QStringList &totals)
{
    Money sum;
    for (const QString &t : totals)
        sum += Money::read(t);
    return sum.text();
}

} // namespace shopdesk
