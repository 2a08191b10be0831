#pragma once
// Text to floating-point number and back, for counts, settings and stock
// quantities. Every amount, price and quantity is stored as text in the
// database; money is read and written exactly by Money (common/money.h),
// never through these.
#include <QString>
#include <QStringView>

namespace shopdesk {

// Leading decimal number of the text ("12abc" reads 12, " 3.5" reads 3.5,
// "" and "abc" read 0). Accepts an optional sign, digits, one decimal point
// and an exponent ("1e3").
double parseNumber(QStringView text);

// "%.13g": at most 13 significant digits, no trailing zeros or point.
QString numberText(double value);

// Whole-number conversion truncates toward zero.
qint64 wholeNumber(double value);

} // namespace shopdesk
