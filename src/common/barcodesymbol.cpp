/*
 * Encodes a code with zint and paints the vector shapes zint returns. isEan13 picks the symbology
 * by recomputing the check digit, so thirteen digits with a wrong last one are drawn as Code 128.
 * Encoding and measuring come before the first call on the painter, so a failure leaves it
 * untouched.
 */
#include "common/barcodesymbol.h"

#include <QPainter>

#include <memory>
#include <zint.h>

namespace shopdesk {

int ean13CheckDigit(QStringView twelveDigits)
{
    if (twelveDigits.size() != 12)
        return -1;
    int sum = 0;
    for (int i = 0; i < 12; ++i) {
        const QChar c = twelveDigits[i];
        if (c < u'0' || c > u'9')
            return -1;
        // Weights 1 and 3 alternate from the left.
        sum += (c.unicode() - u'0') * (i % 2 ? 3 : 1);
    }
    // The outer % 10 turns 10 into 0 when the sum is a multiple of ten. 690123456789 gives 26 + 3
    // * 34 = 128, so the digit is 2.
    return (10 - sum % 10) % 10;
}

bool isEan13(QStringView code)
{
    // The length is tested first, as code[12] and first(12) need it. A -1 for a non-digit among
    // the twelve matches no last digit.
    return code.size() == 13 && code[12] >= u'0' && code[12] <= u'9'
        && ean13CheckDigit(code.first(12)) == code[12].unicode() - u'0';
}

bool drawBarcode(QPainter &painter, const QRectF &rect, const QString &code, QString *error)
{
    const std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol) {
        if (error)
            *error = QStringLiteral("out of memory");
        return false;
    }
    symbol->symbology = isEan13(code) ? BARCODE_EANX : BARCODE_CODE128;
    symbol->input_mode = UNICODE_MODE;
    const QByteArray data = code.toUtf8();
    // An empty code never reaches zint, so its error text is supplied below instead of taken from
    // errtxt.
    const int encoded = data.isEmpty() ? ZINT_ERROR_INVALID_DATA
                                       : ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()),
                                                         int(data.size()));
    // Zint's warnings are below ZINT_ERROR, so a symbol with a mere warning is still drawn.
    if (encoded >= ZINT_ERROR || ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector) {
        if (error)
            *error = data.isEmpty() ? QStringLiteral("empty code") : QString::fromLatin1(symbol->errtxt);
        return false;
    }
    const zint_vector &v = *symbol->vector;
    if (v.width <= 0 || v.height <= 0)
        return false;
    // The smaller ratio fits both ways: a 100 x 50 symbol in a 300 x 100 rectangle gets min(3, 2)
    // = 2 and leaves 50 free on each side.
    const qreal scale = qMin(rect.width() / v.width, rect.height() / v.height);
    painter.save();
    painter.translate(rect.center().x() - v.width * scale / 2, rect.center().y() - v.height * scale / 2);
    painter.scale(scale, scale);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const zint_vector_rect *r = v.rectangles; r; r = r->next)
        painter.drawRect(QRectF(r->x, r->y, r->width, r->height));
    painter.setPen(Qt::black);
    for (const zint_vector_string *s = v.strings; s; s = s->next) {
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        // The size is in symbol units, which the painter's scale enlarges with the bars; Qt takes
        // no pixel size below 1.
        font.setPixelSize(qMax(1, qRound(s->fsize)));
        painter.setFont(font);
        const QString text = QString::fromUtf8(reinterpret_cast<const char *>(s->text), s->length);
        const qreal width = QFontMetricsF(font).horizontalAdvance(text);
        // (x, y) is the baseline point the alignment names.
        const qreal left = s->halign == 1 ? s->x : s->halign == 2 ? s->x - width : s->x - width / 2;
        painter.drawText(QPointF(left, s->y), text);
    }
    painter.restore();
    return true;
}

} // namespace shopdesk
