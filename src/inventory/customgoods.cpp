#include "inventory/customgoods.h"

#include "common/numbertext.h"

namespace shopdesk {

QString customGoodsTotal(const QString &quantity, const QString &price)
{
    const float product = parseSingle(quantity) * parseSingle(price);
    return numberText(roundTo(double(product), 2));
}

QString salesLinesTotal(const QStringList &totals)
{
    double sum = 0;
    for (const QString &t : totals)
        sum += parseNumber(t);
    return numberText(sum);
}

} // namespace shopdesk
