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
// The same reading in single precision.
float parseSingle(QStringView text);

// "%.13g": at most 13 significant digits, no trailing zeros or point.
QString numberText(double value);
// "%.6g" of a single-precision value.
QString shortNumberText(float value);

// Half away from zero after adding 1e-12 to the scaled absolute value.
double roundTo(double value, int decimals);
// Rounded to two decimals and always written with two decimals ("12.50").
QString twoDecimalText(double value);
// Whole-number conversion truncates toward zero.
qint64 wholeNumber(double value);

} // namespace shopdesk
