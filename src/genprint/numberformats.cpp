#include "genprint/numberformats.h"

#include "common/chinesemoney.h"
#include "common/money.h"

#include <QRegularExpression>

namespace shopdesk {
namespace {

constexpr char16_t capitalDigits[] = u"零壹贰叁肆伍陆柒捌玖";

// Formal characters to the plain ones; the units 万, 亿, 元, 角, 分 are shared.
QString plainCharacters(QString text)
{
    static const QString formal = QStringLiteral("壹贰叁肆伍陆柒捌玖拾佰仟");
    static const QString plain = QStringLiteral("一二三四五六七八九十百千");
    for (QChar &c : text) {
        const qsizetype i = formal.indexOf(c);
        if (i >= 0)
            c = plain.at(i);
    }
    return text;
}

// Formal numerals: the whole part as the money amount writes it, then the
// decimals digit by digit after 点.
QString capitalNumeral(const Money &value)
{
    const qint64 units = value.units() < 0 ? -value.units() : value.units();
    const qint64 wholeUnits = units / Money::unitsPerYuan * Money::unitsPerYuan;
    QString whole = chineseCapitalAmount(Money::fromUnits(wholeUnits));
    if (wholeUnits != 0)
        whole.chop(2); // "元整"; nothing is "零" alone
    QString text = value.isNegative() ? QStringLiteral("负") + whole : whole;
    QString fraction = QString::number(units % Money::unitsPerYuan).rightJustified(4, u'0');
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (!fraction.isEmpty()) {
        text += u'点';
        for (QChar d : std::as_const(fraction))
            text += capitalDigits[d.digitValue()];
    }
    return text;
}

} // namespace

std::optional<QString> convertNumber(const QString &cellText, NumberFormat format)
{
    // The whole text as an amount ("￥1,234.5"), else its leading number as
    // number texts are read ("12元" is 12, "12.5kg" 12.5); no number is 0.
    std::optional<Money> value = Money::parse(cellText);
    if (!value) {
        static const QRegularExpression leadingNumber(
            QStringLiteral("^\\s*[+-]?[￥¥]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
        const QRegularExpressionMatch leading = leadingNumber.match(cellText);
        // A number that only fails for its size is said so.
        value = leading.hasMatch() ? Money::parse(leading.captured()) : Money();
        if (!value)
            return std::nullopt;
    }
    switch (format) {
    case NumberFormat::CapitalAmount: return chineseCapitalAmount(*value);
    case NumberFormat::PlainAmount: return plainCharacters(chineseCapitalAmount(*value));
    case NumberFormat::CapitalNumeral: return capitalNumeral(value->rounded(4));
    case NumberFormat::PlainNumeral: return plainCharacters(capitalNumeral(value->rounded(4)));
    case NumberFormat::Yuan: return value->yuanText();
    case NumberFormat::Thousands: return value->groupedText();
    }
    return std::nullopt;
}

} // namespace shopdesk
