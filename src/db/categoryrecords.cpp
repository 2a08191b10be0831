/*
 * Converts the category tree between records and the flat bytes kept in the database, and supplies
 * the sample tree. Nesting is not stored as such: it follows from the order of the records and
 * their depth.
 */
#include "db/categoryrecords.h"

#include "common/gbk.h"

#include <QtEndian>

namespace shopdesk {

QByteArray serializeCategoryRecords(const QList<CategoryRecord> &records)
{
    QByteArray out;
    auto put = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    for (const CategoryRecord &r : records) {
        out += toGbk(r.text);
        // No other GBK character contains a zero byte, so the first one ends the text.
        out += '\0';
        // The cast keeps the bits: -1 is stored as four FF bytes and reads back as -1.
        put(quint32(r.image));
        put(quint32(r.selectedImage));
        put(quint32(r.value));
        put(r.state);
        put(quint32(r.depth));
    }
    return out;
}

QList<CategoryRecord> parseCategoryRecords(const QByteArray &bytes)
{
    QList<CategoryRecord> out;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const qsizetype nul = bytes.indexOf('\0', i);
        if (nul < 0 || nul + 1 + 20 > bytes.size())
            break;
        CategoryRecord r;
        r.text = fromGbk(bytes.mid(i, nul - i));
        const char *p = bytes.constData() + nul + 1;
        r.image = qFromLittleEndian<qint32>(p);
        r.selectedImage = qFromLittleEndian<qint32>(p + 4);
        r.value = qFromLittleEndian<qint32>(p + 8);
        r.state = qFromLittleEndian<quint32>(p + 12);
        r.depth = qFromLittleEndian<qint32>(p + 16);
        out.append(r);
        // A two-byte text starting at 0 has its NUL at 2, so the next record starts at 23.
        i = nul + 1 + 20;
    }
    return out;
}

QList<CategoryRecord> sampleCategoryRecords()
{
    // State 2 is the expanded bit, so main categories start open.
    const auto main = [](const char16_t *t) { return CategoryRecord{QString::fromUtf16(t), 0, 0, 0, 2u, 1}; };
    const auto sub = [](const char16_t *t) { return CategoryRecord{QString::fromUtf16(t), 0, 0, 0, 0u, 2}; };
    return {main(u"电子管"), sub(u"海尔空调"), sub(u"中药"),
            main(u"三大件"), sub(u"美的"),     sub(u"哈哈"), sub(u"哈哈哈"),
            main(u"电视机"), sub(u"创维"),     sub(u"TCL")};
}

} // namespace shopdesk
