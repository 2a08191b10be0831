#pragma once
// 开支分类 as a list of numbered names for the list-model tests: a new
// database has its own categories, these tests want exactly theirs.
#include "testsupport.h"

#include "db/recordtablemodel.h"
#include "db/sqlshapes.h"

namespace shopdesk::test {

// 开支分类 holding exactly the categories 类0 … 类(n-1), in ID order.
inline void addCategories(DbConnection &db, int n)
{
    Transaction tx(db, Tx::Write);
    if (!test::write(db, Sql::deleteAll(QStringLiteral("开支分类"))))
        qFatal("delete: %s", qPrintable(db.errorText()));
    for (int i = 0; i < n; ++i) {
        if (!test::write(db, Sql::insert(QStringLiteral("开支分类"), {{QStringLiteral("名称"), QStringLiteral("类%1").arg(i)}})))
            qFatal("insert: %s", qPrintable(db.errorText()));
    }
    if (!tx.commit())
        qFatal("commit: %s", qPrintable(db.errorText()));
}

inline Statement categoriesInOrder() { return {QStringLiteral("select ID, 名称 from 开支分类 order by ID"), {}}; }

inline void useNameColumn(RecordTableModel &model) { model.setColumns({{QStringLiteral("名称"), 80, QStringLiteral("名称")}}); }

// The first column of every row of the list.
inline QStringList listedNames(const RecordTableModel &model)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out << model.text(r, 0);
    return out;
}

// 类0 … 类(n-1).
inline QStringList categoryNames(int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QStringLiteral("类%1").arg(i);
    return out;
}

} // namespace shopdesk::test
