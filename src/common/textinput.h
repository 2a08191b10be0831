#pragma once
// Rules for what a clerk types into a box: control characters and numbers.
#include <QString>
#include <QStringView>

namespace shopdesk {

// NUL, TAB, CR, LF and the other C0/C1 control characters; a stored text
// holding one breaks a one-line field (and a category tree record ends at
// its first NUL).
bool hasControlCharacters(QStringView text);
QString withoutControlCharacters(QStringView text);

// A number as a clerk writes it: an optional sign, digits with at most one
// decimal point, nothing else (no exponent, no unit, no blanks). At most 12
// digits before the point and 10 after, so every product of two such
// numbers stays finite, in single precision too.
bool isNumberInput(QStringView text);
// A quantity as a clerk writes it: a number as above that the exact
// quantity type holds whole (below 10^10, at most 8 decimals), so that what
// is typed is what is stored and summed.
bool isQuantityInput(QStringView text);

} // namespace shopdesk
