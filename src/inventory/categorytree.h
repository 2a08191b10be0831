#pragma once
// Loading, saving and reading the shape of the goods category tree.
#include "db/categoryrecords.h"

namespace shopdesk {

class DbConnection;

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
