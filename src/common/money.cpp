#include "common/money.h"

#include "common/chinesemoney.h"

#include <QRegularExpression>
#include <QtNumeric>

#include <algorithm>
#include <limits>
#include <string>

namespace shopdesk {
namespace {

// Parsed values and products stay below 10^18 of their scaled units
// (10^14 yuan for Money, 10^10 for Quantity).
constexpr qint64 scaledLimit = 1'000'000'000'000'000'000;
constexpr qint64 saturated = std::numeric_limits<qint64>::max();

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The parts of a decimal number as written: its digits (integer part, then
// fraction), how many of them are the fraction, and the exponent.
struct Scanned {
    bool negative = false;
    std::string digits;
    qint64 fractionDigits = 0;
    qint64 exponent = 0;
    qsizetype end = 0; // index after the last character of the number
};

// Thousands separators count only in groups of three after a first group of
// one to three digits; anything else ends the number before the comma.
qsizetype scanGroups(QStringView text, qsizetype i, std::string &digits)
{
    const qsizetype n = text.size();
    while (i + 3 < n && text[i] == u',' && isDigit(text[i + 1]) && isDigit(text[i + 2]) && isDigit(text[i + 3])
           && (i + 4 >= n || !isDigit(text[i + 4]))) {
        for (qsizetype k = i + 1; k <= i + 3; ++k)
            digits += char(text[k].unicode());
        i += 4;
    }
    return i;
}

// The number that starts at the first non-blank character of text; nothing
// when no digit is there. Only ASCII digits start a number, so "inf" and
// "nan" are never numbers.
std::optional<Scanned> scan(QStringView text, bool currencyAllowed)
{
    Scanned s;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i].isSpace())
        ++i;
    bool signSeen = false;
    bool currencySeen = false;
    for (int k = 0; k < 2 && i < n; ++k) {
        if (!signSeen && (text[i] == u'+' || text[i] == u'-')) {
            s.negative = text[i] == u'-';
            signSeen = true;
            ++i;
        } else if (currencyAllowed && !currencySeen && (text[i] == u'￥' || text[i] == u'¥')) {
            currencySeen = true;
            ++i;
        }
    }

    const qsizetype integerStart = i;
    while (i < n && isDigit(text[i]))
        s.digits += char(text[i++].unicode());
    const qsizetype integerDigits = i - integerStart;
    if (integerDigits >= 1 && integerDigits <= 3)
        i = scanGroups(text, i, s.digits);

    if (i < n && text[i] == u'.') {
        qsizetype j = i + 1;
        while (j < n && isDigit(text[j])) {
            s.digits += char(text[j++].unicode());
            ++s.fractionDigits;
        }
        if (integerDigits > 0 || s.fractionDigits > 0)
            i = j; // "5." and ".5" are numbers, "." is not
    }
    if (s.digits.empty())
        return std::nullopt;

    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        bool negativeExponent = false;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            negativeExponent = text[j++] == u'-';
        if (j < n && isDigit(text[j])) {
            qint64 exponent = 0;
            // Capped: anything this far out is out of range or zero anyway.
            while (j < n && isDigit(text[j]))
                exponent = std::min<qint64>(exponent * 10 + (text[j++].unicode() - u'0'), 1'000'000);
            s.exponent = negativeExponent ? -exponent : exponent;
            i = j;
        }
    }
    s.end = i;
    return s;
}

// The scanned value times 10^decimals, rounded half away from zero to a
// whole number; nothing when it reaches scaledLimit.
std::optional<qint64> scaledValue(const Scanned &s, int decimals)
{
    std::string_view digits = s.digits;
    while (!digits.empty() && digits.front() == '0')
        digits.remove_prefix(1);
    if (digits.empty())
        return 0;
    // How many leading digits lie at or above the last kept place.
    const qint64 kept = qint64(digits.size()) + s.exponent - s.fractionDigits + decimals;
    if (kept > 18)
        return std::nullopt;
    if (kept < 0)
        return 0; // below half of the last kept place
    qint64 value = 0;
    for (qint64 k = 0; k < kept; ++k)
        value = value * 10 + (k < qint64(digits.size()) ? digits[size_t(k)] - '0' : 0);
    if (kept < qint64(digits.size()) && digits[size_t(kept)] >= '5')
        ++value;
    if (value >= scaledLimit)
        return std::nullopt;
    return s.negative ? -value : value;
}

std::optional<qint64> parseScaled(QStringView text, int decimals, bool currencyAllowed)
{
    const std::optional<Scanned> s = scan(text, currencyAllowed);
    if (!s)
        return std::nullopt;
    qsizetype i = s->end;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i != text.size())
        return std::nullopt;
    return scaledValue(*s, decimals);
}

qint64 readScaled(QStringView text, int decimals, bool currencyAllowed)
{
    const std::optional<Scanned> s = scan(text, currencyAllowed);
    return s ? scaledValue(*s, decimals).value_or(0) : 0;
}

qint64 powerOfTen(int exponent)
{
    qint64 p = 1;
    while (exponent-- > 0)
        p *= 10;
    return p;
}

qint64 saturate(qint64 value) { return std::clamp(value, -saturated, saturated); }

// units kept to the given decimals of a yuan.
qint64 toDecimals(qint64 units, int decimals, bool halfAway)
{
    const qint64 step = powerOfTen(4 - std::clamp(decimals, 0, 4));
    qint64 whole = units / step;
    const qint64 rest = units % step;
    if (halfAway && 2 * (rest < 0 ? -rest : rest) >= step)
        whole += units < 0 ? -1 : 1;
    qint64 result = 0;
    if (qMulOverflow(whole, step, &result))
        return units < 0 ? -saturated : saturated;
    return saturate(result);
}

// Written digits of a scaled value: fractionPlaces of its scalePlaces, with
// trailing zeros dropped or not, and thousands separators or not.
QString decimalText(qint64 value, int scalePlaces, int fractionPlaces, bool trimZeros, bool grouped)
{
    const bool negative = value < 0;
    const quint64 magnitude = negative ? 0 - quint64(value) : quint64(value);
    const quint64 scale = quint64(powerOfTen(scalePlaces));
    QString integer = QString::number(magnitude / scale);
    if (grouped)
        for (qsizetype at = integer.size() - 3; at > 0; at -= 3)
            integer.insert(at, u',');
    QString fraction = QString::number(magnitude % scale).rightJustified(scalePlaces, u'0').left(fractionPlaces);
    if (trimZeros)
        while (fraction.endsWith(u'0'))
            fraction.chop(1);
    QString text = negative ? QStringLiteral("-") : QString();
    text += integer;
    if (!fraction.isEmpty())
        text += u'.' + fraction;
    return text;
}

} // namespace

std::optional<Quantity> Quantity::parse(QStringView text)
{
    const std::optional<qint64> scaled = parseScaled(text, 8, false);
    if (!scaled)
        return std::nullopt;
    return fromScaled(*scaled);
}

Quantity Quantity::read(QStringView text) { return fromScaled(readScaled(text, 8, false)); }

QString Quantity::text() const { return decimalText(scaled_, 8, 8, true, false); }

std::optional<Money> Money::parse(QStringView text)
{
    const std::optional<qint64> units = parseScaled(text, 4, true);
    if (!units)
        return std::nullopt;
    return fromUnits(*units);
}

Money Money::read(QStringView text) { return fromUnits(readScaled(text, 4, true)); }

Money &Money::operator+=(Money other)
{
    qint64 sum = 0;
    if (qAddOverflow(units_, other.units_, &sum))
        sum = other.units_ < 0 ? -saturated : saturated;
    units_ = saturate(sum);
    return *this;
}

Money &Money::operator-=(Money other) { return *this += -other; }

std::optional<Money> Money::times(const Quantity &quantity) const
{
    // Both factors stay below 2^63, so their product fits in 128 bits.
    const __int128 product = __int128(units_) * quantity.scaled();
    __int128 whole = product / Quantity::scale;
    const __int128 rest = product % Quantity::scale;
    if (2 * (rest < 0 ? -rest : rest) >= Quantity::scale)
        whole += product < 0 ? -1 : 1;
    if (whole >= scaledLimit || whole <= -scaledLimit)
        return std::nullopt;
    return fromUnits(qint64(whole));
}

Money Money::rounded(int decimals) const { return fromUnits(toDecimals(units_, decimals, true)); }

Money Money::truncated(int decimals) const { return fromUnits(toDecimals(units_, decimals, false)); }

QString Money::text() const { return decimalText(units_, 4, 4, true, false); }

QString Money::fixedText(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    return decimalText(rounded(decimals).units_, 4, decimals, false, false);
}

QString Money::priceText() const { return rounded(2) == *this ? fixedText(2) : text(); }

QString Money::yuanText() const
{
    const QString digits = rounded(2).fixedText(2);
    return digits.startsWith(u'-') ? QStringLiteral("-￥") + digits.mid(1) : QStringLiteral("￥") + digits;
}

QString Money::groupedText() const { return decimalText(rounded(2).units_, 4, 2, false, true); }

QString Money::chineseCapital() const { return chineseCapitalAmount(*this); }

std::optional<MoneyText> MoneyText::parse(QStringView typed)
{
    const std::optional<Money> value = Money::parse(typed);
    if (!value)
        return std::nullopt;
    // Four decimals at most: finer digits were rounded away by the value.
    static const QRegularExpression plain(QStringLiteral("^-?[0-9]+(\\.[0-9]{1,4})?$"));
    const QStringView trimmed = typed.trimmed();
    if (!plain.match(trimmed).hasMatch())
        return MoneyText(*value);
    return MoneyText(*value, trimmed.toString());
}

MoneyText MoneyText::read(QStringView stored)
{
    if (const std::optional<Money> value = Money::parse(stored))
        return MoneyText(*value, stored.toString());
    return MoneyText(Money::read(stored));
}

MoneyText MoneyText::rounded(int decimals) const
{
    const Money r = value_.rounded(decimals);
    return r == value_ ? *this : MoneyText(r);
}

std::optional<Money> lineTotal(const Money &price, const Quantity &quantity)
{
    const std::optional<Money> product = price.times(quantity);
    if (!product)
        return std::nullopt;
    return product->rounded(2);
}

QString lineTotalText(const QString &price, const QString &quantity)
{
    const std::optional<Money> p = Money::parse(price);
    const std::optional<Quantity> q = Quantity::parse(quantity);
    if (!p || !q)
        return {};
    const std::optional<Money> total = lineTotal(*p, *q);
    return total ? total->text() : QString();
}

std::optional<MoneyText> typedLinePrice(QStringView text)
{
    const std::optional<MoneyText> price = MoneyText::parse(text);
    if (!price || price->value().isNegative())
        return std::nullopt;
    return price;
}

std::optional<MoneyText> readOptionalMoney(QStringView text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return MoneyText::read(text);
}

std::optional<MoneyText> typedOptionalMoney(QStringView text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return MoneyText::parse(text);
}

QString optionalMoneyText(const std::optional<MoneyText> &amount) { return amount ? amount->text() : QString(); }

} // namespace shopdesk
