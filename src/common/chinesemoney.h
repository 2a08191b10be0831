#pragma once
#include <QString>

namespace shopdesk {
// A money amount in Chinese capital numerals as printed on order forms:
// 1005 → "壹仟零伍元整", 0.5 → "伍角整", 12.34 → "壹拾贰元叁角肆分".
// The amount is rounded to cents first; a negative amount gets "负".
QString chineseCapitalAmount(double amount);
} // namespace shopdesk
