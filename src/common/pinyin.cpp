#include "common/pinyin.h"

#include <QMutex>
#include <QStringView>

#include <unicode/translit.h>
#include <unicode/uscript.h>

#include <memory>

namespace shopdesk {
namespace {

// Pinyin of one character without tone marks ("张" → "zhang"); empty when
// ICU has no reading for it.
QString pinyinOf(QStringView character)
{
    // Building the transliterator parses ICU's rule tables, so do it once.
    static const std::unique_ptr<icu::Transliterator> hanToLatin = [] {
        UErrorCode error = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(
            icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, error));
        return U_SUCCESS(error) ? std::move(made) : nullptr;
    }();
    // ICU does not promise that one transliterator may run on several threads.
    static QMutex mutex;
    if (!hanToLatin)
        return {};
    icu::UnicodeString text(reinterpret_cast<const UChar *>(character.utf16()), int32_t(character.size()));
    {
        const QMutexLocker lock(&mutex);
        hanToLatin->transliterate(text);
    }
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

bool isHan(char32_t codePoint)
{
    UErrorCode error = U_ZERO_ERROR;
    return uscript_getScript(UChar32(codePoint), &error) == USCRIPT_HAN;
}

// Full-width letters, digits and signs and the ideographic space read as
// their ASCII forms, so "ＨＰ１０２０" and "HP1020" give the same key.
QString halfWidth(char32_t codePoint)
{
    if (QChar::decompositionTag(codePoint) == QChar::Wide)
        return QChar::decomposition(codePoint);
    return QString::fromUcs4(&codePoint, 1);
}

// The letter that stands for a Chinese character, or a null QChar when the
// character stands for itself.
QChar initialOf(QStringView character)
{
    const QString syllable = pinyinOf(character).toLower();
    if (syllable.isEmpty() || syllable[0] < u'a' || syllable[0] > u'z')
        return {}; // no reading known
    // A syllable without an initial consonant (ai, ou, e) has no letter to
    // stand for it.
    if (syllable[0] == u'a' || syllable[0] == u'o' || syllable[0] == u'e')
        return {};
    return syllable[0];
}

} // namespace

QString pinyinInitials(const QString &name)
{
    QString initials;
    for (qsizetype i = 0; i < name.size();) {
        const bool pair = name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate();
        const char32_t codePoint = pair ? QChar::surrogateToUcs4(name[i], name[i + 1]) : name[i].unicode();
        const QStringView character = QStringView(name).mid(i, pair ? 2 : 1);
        i += character.size();

        if (!isHan(codePoint)) {
            initials += halfWidth(codePoint);
            continue;
        }
        const QChar initial = initialOf(character);
        if (initial.isNull())
            initials += character;
        else
            initials += initial;
    }
    return initials;
}

} // namespace shopdesk
