#pragma once
// The number conversions of the general printing window: a cell's number
// rewritten as a Chinese money amount or numeral, or with "￥" or thousands
// separators. The cell's text is read exactly as a decimal number: the
// whole text when it is an amount, else its leading number as number texts
// are read (common/numbertext.h: "12元" is 12); a text without one counts
// as 0.
#include <QString>

#include <optional>

namespace shopdesk {

enum class NumberFormat {
    CapitalAmount,  // 到金额: 壹仟零伍元整
    PlainAmount,    // 金额简: 一千零五元整
    CapitalNumeral, // 到大写: 壹仟贰佰叁拾肆点伍
    PlainNumeral,   // 大写简: 一千二百三十四点五
    Yuan,           // 格式￥: ￥1234.50
    Thousands,      // 格式千分: 1,234.50
};

// The converted text; nothing when the text is a number too large to
// convert (10^14 or more).
std::optional<QString> convertNumber(const QString &cellText, NumberFormat format);

} // namespace shopdesk
