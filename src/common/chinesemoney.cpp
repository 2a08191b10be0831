#include "common/chinesemoney.h"

#include "common/numbertext.h"

#include <cmath>

namespace shopdesk {
namespace {

constexpr char16_t digits[] = u"零壹贰叁肆伍陆柒捌玖";
constexpr char16_t placeUnits[] = u"拾佰仟"; // tens, hundreds, thousands

// 1 to 9999: inner runs of zeros read as one 零, trailing zeros are silent
// (1005 → 壹仟零伍, 1010 → 壹仟零壹拾).
QString groupText(qint64 group)
{
    QString text;
    bool zeroPending = false;
    qint64 placeValue = 1000;
    for (int place = 3; place >= 0; --place, placeValue /= 10) {
        const int digit = int(group / placeValue % 10);
        if (digit == 0) {
            zeroPending = !text.isEmpty();
            continue;
        }
        if (zeroPending)
            text += digits[0];
        zeroPending = false;
        text += digits[digit];
        if (place > 0)
            text += placeUnits[place - 1];
    }
    return text;
}

// A whole number above zero, in groups of 亿 and 万; a lower part that does
// not fill its group's top place is joined with 零 (壹亿零壹万, 壹仟零壹万).
QString integerText(qint64 value)
{
    struct Section {
        qint64 size;
        char16_t unit;
    };
    for (const Section section : {Section{100000000, u'亿'}, Section{10000, u'万'}}) {
        if (value < section.size)
            continue;
        QString text = integerText(value / section.size) + section.unit;
        const qint64 rest = value % section.size;
        if (rest > 0)
            text += (rest < section.size / 10 ? QString(digits[0]) : QString()) + integerText(rest);
        return text;
    }
    return groupText(value);
}

} // namespace

QString chineseCapitalAmount(const Money &amount)
{
    const qint64 signedCents = amount.rounded(2).units() / (Money::unitsPerYuan / 100);
    const qint64 cents = signedCents < 0 ? -signedCents : signedCents;
    const qint64 yuan = cents / 100;
    const int jiao = int(cents / 10 % 10);
    const int fen = int(cents % 10);

    if (cents == 0)
        return QStringLiteral("零");

    QString text = signedCents < 0 ? QStringLiteral("负") : QString();
    if (yuan > 0)
        text += integerText(yuan) + u'元';
    if (jiao > 0)
        text += QString(digits[jiao]) + u'角';
    else if (fen > 0 && yuan > 0)
        text += digits[0]; // 壹拾元零伍分
    if (fen > 0)
        text += QString(digits[fen]) + u'分';
    else
        text += u'整';
    return text;
}

} // namespace shopdesk
