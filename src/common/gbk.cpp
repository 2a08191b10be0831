#include "common/gbk.h"

#include <unicode/ucnv.h>

#include <memory>

namespace shopdesk {
namespace {

struct ConverterClose {
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterClose>;

// A converter keeps state and is not thread safe, so each call opens its own;
// ICU caches the mapping tables, which makes opening cheap.
Converter openConverter(const char *name)
{
    UErrorCode error = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &error));
    return U_SUCCESS(error) ? std::move(converter) : nullptr;
}

Converter openGb18030() { return openConverter("GB18030"); }

QByteArray encode(UConverter *converter, const QString &text)
{
    const auto *source = reinterpret_cast<const UChar *>(text.utf16());
    QByteArray bytes(UCNV_GET_MAX_BYTES_FOR_STRING(text.size(), ucnv_getMaxCharSize(converter)), Qt::Uninitialized);
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length =
        ucnv_fromUChars(converter, bytes.data(), int32_t(bytes.size()), source, int32_t(text.size()), &error);
    if (U_FAILURE(error))
        return {};
    bytes.truncate(length);
    return bytes;
}

} // namespace

QByteArray toGbk(const QString &text)
{
    if (text.isEmpty())
        return {};
    const Converter converter = openGb18030();
    return converter ? encode(converter.get(), text) : QByteArray();
}

QByteArray toStrictGbk(const QString &text)
{
    if (text.isEmpty())
        return {};
    const Converter converter = openConverter("GBK");
    if (!converter)
        return {};
    // ICU's default action substitutes one character per unmappable code
    // point (a surrogate pair is one), and takes no best-fit guesses.
    UErrorCode error = U_ZERO_ERROR;
    ucnv_setSubstChars(converter.get(), "?", 1, &error);
    if (U_FAILURE(error))
        return {};
    return encode(converter.get(), text);
}

QString fromGbk(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    const Converter converter = openGb18030();
    if (!converter)
        return {};
    // Every byte yields at most one UTF-16 unit (four-byte sequences give two).
    QString text(bytes.size(), Qt::Uninitialized);
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar *>(text.data()),
                                         int32_t(text.size()), bytes.constData(), int32_t(bytes.size()), &error);
    if (U_FAILURE(error))
        return {};
    text.truncate(length);
    return text;
}

bool isValidGbk(const QByteArray &bytes)
{
    // A byte that cannot start or continue a character stops the conversion
    // instead of being replaced.
    const Converter converter = openGb18030();
    if (!converter)
        return false;
    UErrorCode error = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    if (U_FAILURE(error))
        return false;
    QString text(bytes.size(), Qt::Uninitialized);
    ucnv_toUChars(converter.get(), reinterpret_cast<UChar *>(text.data()), int32_t(text.size()), bytes.constData(),
                  int32_t(bytes.size()), &error);
    return U_SUCCESS(error);
}

} // namespace shopdesk
