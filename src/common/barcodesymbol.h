#pragma once
// Barcode symbols drawn by libzint as vector shapes (bars as filled
// rectangles, the digits as text), so that a printer gets sharp bars at any
// resolution: EAN-13 for a code of 13 digits with a right check digit,
// Code 128 for anything else.
#include <QRectF>
#include <QString>
#include <QStringView>

class QPainter;

namespace shopdesk {

// The EAN-13 check digit of twelve digits (-1 when they are not twelve digits).
int ean13CheckDigit(QStringView twelveDigits);
// Thirteen digits whose last is the check digit of the first twelve.
bool isEan13(QStringView code);

// Draws the code's symbol with its digits under it, scaled to fit the
// rectangle (centred, proportions kept). False, drawing nothing, when the
// code cannot be encoded (empty, or beyond Code 128); *error says why.
bool drawBarcode(QPainter &painter, const QRectF &rect, const QString &code, QString *error = nullptr);

} // namespace shopdesk
