#pragma once
#include "common/money.h"

#include <QString>

namespace shopdesk {
// A money amount in Chinese capital numerals as printed on order forms:
// 1005 → "壹仟零伍元整", 0.5 → "伍角整", 12.34 → "壹拾贰元叁角肆分".
// The amount is rounded to cents first (half away from zero); a negative
// amount gets "负"; nothing to pay is "零".
QString chineseCapitalAmount(const Money &amount);
} // namespace shopdesk
