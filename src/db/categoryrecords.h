#pragma once
// The goods category tree as stored in 商品分类.项目: item records in
// depth-first order, each GBK text + NUL followed by five little-endian
// 32-bit fields (image, selected image, value, state, depth). No header,
// no count. The schema seeds a new database with the sample tree.
#include <QByteArray>
#include <QList>
#include <QString>

namespace shopdesk {

struct CategoryRecord {
    QString text;
    qint32 image = 0;
    qint32 selectedImage = 0;
    qint32 value = 0;
    quint32 state = 0; // bit 0 bold, bit 1 expanded, bits 28-31 state image
    qint32 depth = 1;  // 1 for a main category

    bool expanded() const { return state & 2u; }
    bool operator==(const CategoryRecord &) const = default;
};

QByteArray serializeCategoryRecords(const QList<CategoryRecord> &records);
// Reads records until the bytes run out; a truncated last record is dropped.
QList<CategoryRecord> parseCategoryRecords(const QByteArray &bytes);
// The sample tree of a new database.
QList<CategoryRecord> sampleCategoryRecords();

} // namespace shopdesk
