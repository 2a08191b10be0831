#include "common/numbertext.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace shopdesk {
namespace {

// std::from_chars / std::to_chars ignore the C locale, so a locale set by Qt
// or the system can never turn the decimal point into a comma.
template <typename Number>
Number parseLeading(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // from_chars would also read "inf" and "nan"; only digits start a number.
    std::string ascii;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'e' || c == u'E' || c == u'+' || c == u'-'))
            break;
        ascii += char(c);
    }
    if (ascii.empty() || ascii.front() == '+' || ascii.front() == '-' || ascii.front() == 'e' || ascii.front() == 'E')
        return 0;
    Number value = 0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (result.ec != std::errc())
        return 0;
    return negative ? -value : value;
}

template <typename Number>
QString formatted(Number value, std::chars_format format, int precision)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

} // namespace

double parseNumber(QStringView text) { return parseLeading<double>(text); }

QString numberText(double value) { return formatted(value, std::chars_format::general, 13); }

qint64 wholeNumber(double value)
{
    if (std::isnan(value))
        return 0;
    // Converting an out-of-range double is undefined, so clamp first.
    constexpr double limit = 9.2e18;
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    if (value <= -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

} // namespace shopdesk
