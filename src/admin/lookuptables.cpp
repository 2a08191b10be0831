/*
 * Describes the pages of the lookup window as data and does the reading and writing behind them.
 * lookupPages is the one source: a page names its table, columns and controls, and the other
 * functions take such a page, or its table name, and build their statements from it. Suppliers
 * stand apart, because their rows also carry a number that is drawn on insert, so they have their
 * own add and change functions. Changes go through updateShownRow with both the old and the new
 * values.
 */
#include "admin/lookuptables.h"

#include "db/dbconnection.h"
#include "db/recordset.h"
#include "db/schema.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"

using namespace Qt::StringLiterals;

namespace shopdesk {

namespace {
// The ID column has the same width on each page built this way; only the name and note widths
// vary.
QList<LookupColumn> threeColumns(const QString &name, int nameWidth, const QString &note, int noteWidth)
{
    return {{u"编号"_s, 40}, {name, nameWidth}, {note, noteWidth}};
}

// Builds the control names from two parts: with the stem 单位 the boxes are 编辑框_单位名称 and 编辑框_单位备注
// and the button 按钮_单位新增, while the list takes its own suffix, giving 超级列表框_单位分类. Pages whose
// controls do not fit this pattern are written out in lookupPages.
LookupPage generic(int tabs, const QString &tabText, const QString &table, const QString &nameColumn,
                   const QString &noteColumn, const QString &listSuffix, const QList<LookupColumn> &columns,
                   const QString &stem)
{
    return {tabs,
            tabText,
            table,
            nameColumn,
            noteColumn,
            u"超级列表框_"_s + listSuffix,
            columns,
            u"编辑框_"_s + stem + u"名称"_s,
            u"编辑框_"_s + stem + u"备注"_s,
            u"按钮_"_s + stem + u"新增"_s};
}
} // namespace

// The list is built on the first call and not altered afterwards, so pointers into it, such as
// those from findLookupPage, stay valid.
const QList<LookupPage> &lookupPages()
{
    static const QList<LookupPage> pages = [] {
        const auto wide = threeColumns(u"名称"_s, 130, u"备注"_s, 120);
        QList<LookupPage> out{
            {1, u"产品分类"_s, categoryTable, u"分类名称"_s, u"数值"_s, u"超级列表框_产品分类"_s,
             threeColumns(u"分类名称"_s, 100, u"数值"_s, 40), u"编辑框_分类名称"_s, u"编辑框_数值"_s,
             u"按钮_新增"_s},
            generic(1, u"物品单位"_s, Table::units, u"单位名称"_s, u"备注"_s, u"单位分类"_s,
                    threeColumns(u"名称"_s, 45, u"备注"_s, 90), u"单位"_s),
            {1, u"货提供商"_s, supplierTable, u"货商名称"_s, u"备注"_s, u"超级列表框_货商分类"_s,
             {{u"编号"_s, 40}, {u"货商名称"_s, 130}, {u"数值"_s, 40}, {u"备注"_s, 120}}, u"编辑框_货商名称"_s,
             u"编辑框_货商备注"_s, u"按钮_货商新增"_s},
            generic(1, u"员工职位"_s, Table::positions, u"职位名称"_s, u"备注"_s, u"职位分类"_s,
                    threeColumns(u"职位名称"_s, 110, u"备注"_s, 120), u"职位"_s),
            generic(1, u"业务状态"_s, Table::businessStates, u"业务状态"_s, u"备注"_s, u"业务状态"_s, wide, u"业务状态"_s),
            generic(1, u"机器类型"_s, Table::machineTypes, u"机器类型"_s, u"备注"_s, u"机器类型分类"_s, wide,
                    u"机器类型"_s),
            generic(1, u"品牌"_s, Table::brands, u"品牌"_s, u"备注"_s, u"品牌分类"_s, wide, u"品牌"_s),
            generic(1, u"开支分类"_s, Table::expenseCategories, u"名称"_s, u"备注"_s, u"开支分类"_s, wide, u"开支分类"_s),
            generic(1, u"工单状态"_s, Table::jobStates, u"工单状态"_s, u"备注"_s, u"工单状态"_s, wide, u"工单状态"_s),
            generic(2, u"服务类型"_s, Table::serviceTypes, u"服务类型"_s, u"备注"_s, u"服务类型分类"_s,
                    threeColumns(u"名称"_s, 100, u"数值"_s, 40), u"服务类型"_s),
            generic(2, u"权限策略"_s, Table::permissionTemplates, u"名称"_s, u"备注"_s, u"权限策略分类"_s,
                    threeColumns(u"名称"_s, 100, u"备注"_s, 90), u"权限策略"_s),
            generic(2, u"嗜    好"_s, Table::habits, u"嗜好"_s, u"备注"_s, u"嗜好分类"_s,
                    threeColumns(u"名称"_s, 100, u"备注"_s, 120), u"嗜好"_s),
            generic(2, u"收    入"_s, Table::incomes, u"收入"_s, u"备注"_s, u"收入分类"_s,
                    threeColumns(u"收入名称"_s, 130, u"备注"_s, 120), u"收入"_s),
            generic(2, u"销售提货"_s, Table::pickUps, u"提货名称"_s, u"备注"_s, u"提货分类"_s, wide, u"提货"_s),
            generic(2, u"信    仰"_s, Table::religions, u"信仰"_s, u"备注"_s, u"信仰分类"_s, wide, u"信仰"_s),
            generic(2, u"性格"_s, Table::temperaments, u"性格"_s, u"备注"_s, u"性格分类"_s,
                    threeColumns(u"职位名称"_s, 130, u"备注"_s, 120), u"性格"_s),
            // Customer types choose the picker's price; the table has no note.
            generic(2, u"客户类型"_s, Table::customerTypes, u"类型名称"_s, QString(), u"客户类型分类"_s,
                    {{u"编号"_s, 40}, {u"类型名称"_s, 130}}, u"客户类型"_s),
        };
        return out;
    }();
    return pages;
}

// Null means that no page edits this table, so the caller must test the result.
const LookupPage *findLookupPage(const QString &table)
{
    for (const LookupPage &p : lookupPages()) {
        if (p.table == table)
            return &p;
    }
    return nullptr;
}

// Must give as many columns, in the same order, as the page's own headers: four for suppliers, two
// for a page without notes, three otherwise.
QStringList listedLookupColumns(const LookupPage &page)
{
    // Tested first because suppliers do have a note column and would otherwise lose 数值 from the
    // list.
    if (page.table == supplierTable)
        return {u"ID"_s, page.nameColumn, u"数值"_s, u"备注"_s};
    if (page.noteColumn.isEmpty())
        return {u"ID"_s, page.nameColumn};
    return {u"ID"_s, page.nameColumn, page.noteColumn};
}

// An unknown table, an unknown column and a column of another type all give -1, so a caller must
// not use the result as a length before testing it.
int lookupTextLimit(const QString &table, const QString &column)
{
    if (const TableDef *t = findTable(table)) {
        for (const ColumnDef &c : t->columns) {
            if (c.name == column)
                return c.type == ColumnType::Text50 ? 50 : c.type == ColumnType::Text255 ? 255 : -1;
        }
    }
    return -1;
}

QString emptyNameMessage(const LookupPage &page) { return page.table + u"名称不能为空！"_s; }

namespace {
// Insert and change both take their columns from here, so a page without notes leaves the column
// out of either statement instead of naming an empty one.
ColumnValues lookupValues(const LookupPage &page, const QString &name, const QString &note)
{
    if (page.noteColumn.isEmpty())
        return {{page.nameColumn, name}};
    return {{page.nameColumn, name}, {page.noteColumn, note}};
}
} // namespace

// The statement is ready before the transaction opens, which keeps the write short. The first step
// that fails ends the chain, so the commit is reached only after a successful insert. An empty
// name is not refused here.
bool addLookupRow(DbConnection &db, const LookupPage &page, const QString &name, const QString &note)
{
    const Statement insert = Sql::insert(page.table, lookupValues(page, name, note));
    Transaction tx(db, Tx::Write);
    return tx.started() && db.execute(insert) && tx.commit();
}

// Old and new values pass through the same helper and so cover the same columns; without a note
// column only the name is compared and written.
EditSave changeLookupRow(DbConnection &db, const LookupPage &page, qint64 id, const LookupText &shown,
                         const LookupText &row)
{
    return updateShownRow(db, page.table, id, shownValues(lookupValues(page, shown.name, shown.note)),
                          lookupValues(page, row.name, row.note));
}

qint64 nextLookupNumber(DbConnection &db, const QString &table, bool *ok)
{
    RecordSet rs(db);
    QString last;
    const bool opened = rs.openQuery(Sql::selectAll(table, {u"ID"_s, u"数值"_s}));
    // Each row overwrites the one before, so the last row counts and not the largest number: 5, 9,
    // 3 gives 4.
    for (; opened && !rs.atEnd(); rs.moveNext())
        last = rs.readText(1);
    // After a failed read a number is still returned, so ok has to be looked at before the number
    // is used.
    if (ok)
        *ok = opened && !rs.failed();
    // A stored "2.0" or " 3" still counts as its whole number.
    bool isNumber = false;
    const double value = last.trimmed().toDouble(&isNumber);
    // The upper bound keeps the value where a double holds whole numbers exactly and the cast
    // fits. "7" gives 8 and "2.7" gives 3, while "-1", "abc" and an empty text give 1.
    if (!isNumber || value < 0 || value > 1e15)
        return 1;
    return static_cast<qint64>(value) + 1;
}

bool addSupplier(DbConnection &db, const QString &name, const QString &note, qint64 *number)
{
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return false;
    bool ok = false;
    const qint64 next = nextLookupNumber(db, supplierTable, &ok);
    if (!ok
        || !db.execute(Sql::insert(supplierTable,
                                   {{u"货商名称"_s, name}, {u"数值"_s, QString::number(next)}, {u"备注"_s, note}}))
        || !tx.commit())
        return false;
    // Set only after the commit, so on failure the caller's variable keeps its old value.
    if (number)
        *number = next;
    return true;
}

EditSave changeSupplier(DbConnection &db, qint64 id, const LookupText &shown, const LookupText &row)
{
    // 数值 is in neither set of values, so it is neither compared nor written.
    const auto values = [](const LookupText &t) { return ColumnValues{{u"货商名称"_s, t.name}, {u"备注"_s, t.note}}; };
    return updateShownRow(db, supplierTable, id, shownValues(values(shown)), values(row));
}

} // namespace shopdesk
