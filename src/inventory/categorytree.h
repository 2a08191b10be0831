#pragma once
// The goods category tree as stored in 商品分类.项目: item records in
// depth-first order, each GBK text + NUL followed by five little-endian
// 32-bit fields (image, selected image, value, state, depth). No header,
// no count.
#include <QByteArray>
#include <QList>
#include <QString>

namespace shopdesk {

class DbConnection;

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

// For each record the index of its parent: the nearest preceding record
// whose depth is one less, or -1 for a main category (depth 1) and for a
// record without such a predecessor.
QList<int> categoryParents(const QList<CategoryRecord> &records);

// 项目 of the first row of 商品分类 (empty when the table is empty).
QByteArray loadCategoryBytes(DbConnection &db);
// Replaces the stored tree by one row holding these bytes, in one
// transaction: either the new tree is stored or the old one stays.
bool saveCategoryBytes(DbConnection &db, const QByteArray &bytes);

} // namespace shopdesk
