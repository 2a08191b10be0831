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
Converter openGb18030()
{
    UErrorCode error = U_ZERO_ERROR;
    Converter converter(ucnv_open("GB18030", &error));
    return U_SUCCESS(error) ? std::move(converter) : nullptr;
}

} // namespace

QByteArray toGbk(const QString &text)
{
    if (text.isEmpty())
        return {};
    const Converter converter = openGb18030();
    if (!converter)
        return {};
    const auto *source = reinterpret_cast<const UChar *>(text.utf16());
    // GB18030 needs at most four bytes per UTF-16 unit.
    QByteArray bytes(text.size() * 4, Qt::Uninitialized);
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = ucnv_fromUChars(converter.get(), bytes.data(), int32_t(bytes.size()), source,
                                           int32_t(text.size()), &error);
    if (U_FAILURE(error))
        return {};
    bytes.truncate(length);
    return bytes;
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

} // namespace shopdesk
