/*
 * Checks typed text one character at a time. The two control character functions share one test,
 * and the quantity check is the number check plus a limit on decimals and a trial parse by
 * Quantity.
 */
#include "common/textinput.h"

#include "common/money.h"

namespace shopdesk {

namespace {
bool isControl(QChar c) { return c.category() == QChar::Other_Control; }
} // namespace

bool hasControlCharacters(QStringView text)
{
    for (QChar c : text) {
        if (isControl(c))
            return true;
    }
    return false;
}

QString withoutControlCharacters(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (!isControl(c))
            out += c;
    }
    return out;
}

bool isNumberInput(QStringView text)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    int whole = 0;
    int fraction = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Only ASCII digits pass; QChar::isDigit would also let in digits of other scripts.
        if (c >= u'0' && c <= u'9') {
            ++(point ? fraction : whole);
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // Counting digits on both sides lets "5." and ".5" pass, while "", "-" and "." fail. Leading
    // zeros count towards the 12.
    return whole + fraction > 0 && whole <= 12 && fraction <= 10;
}

bool isQuantityInput(QStringView text)
{
    const qsizetype point = text.indexOf(u'.');
    // "1.25" has size 4 and its point at 1, so 4 - 1 - 1 = 2 decimals.
    const bool fewDecimals = point < 0 || text.size() - point - 1 <= 8;
    return isNumberInput(text) && fewDecimals && Quantity::parse(text).has_value();
}

} // namespace shopdesk
