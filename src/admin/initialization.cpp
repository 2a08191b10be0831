/*
 * Holds the fixed list of data kinds that a fresh start may erase and empties one of their tables
 * on request. The list from initializationTicks gives the tick boxes their names and is also what
 * emptyTable checks against, so a table missing from it is refused there. The captions of kinds
 * that failed go to initializationOutcome, which turns them into the closing message.
 */
#include "admin/initialization.h"

#include "db/dbconnection.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"

namespace shopdesk {

// Built once, on the first call; the reference stays valid for the rest of the run.
const QList<InitializationTick> &initializationTicks()
{
    // Caption and table of each box; the box is named after its caption.
    static const QList<InitializationTick> ticks = [] {
        const std::pair<const char16_t *, QString> pairs[] = {
            {u"单位分类", Table::units},
            {u"产品分类", Table::categories},
            {u"服务类型", Table::serviceTypes},
            {u"回访记录", Table::followUps},
            {u"物品货商", Table::suppliers},
            {u"机器类型", Table::machineTypes},
            {u"进货日记", Table::stockLog},
            {u"日用开支", Table::expenses},
            {u"客户管理", Table::customers},
            {u"库存管理", Table::goods},
            {u"品牌类型", Table::brands},
            {u"权限策略", Table::permissionTemplates},
            {u"嗜好类型", Table::habits},
            {u"收入类型", Table::incomes},
            {u"提货类型", Table::pickUps},
            {u"投诉管理", Table::complaints},
            {u"销售管理", Table::salesOrders},
            {u"销售详细", Table::salesLines},
            {u"信仰分类", Table::religions},
            {u"性格分类", Table::temperaments},
            {u"业务管理", Table::serviceOrders},
            {u"业务费用", Table::serviceCosts},
            {u"业务状态", Table::businessStates},
            {u"员工管理", Table::employees},
            {u"职位管理", Table::positions},
            {u"欠款管理", Table::debtAccounts},
            {u"欠款详细", Table::debtLines},
            {u"回款详细", Table::repayments},
            {u"知 识 库", Table::knowledgeBase},
            {u"营业数据", Table::businessFigures},
            {u"开支分类", Table::expenseCategories},
        };
        QList<InitializationTick> out;
        for (const auto &pair : pairs) {
            const QString caption = QString::fromUtf16(pair.first);
            // The box name carries no spaces, while the caption keeps them: 知 识 库 gives the box
            // 选择框_知识库.
            QString bare = caption;
            bare.remove(u' ');
            out.append({QStringLiteral("选择框_") + bare, caption, pair.second});
        }
        return out;
    }();
    return ticks;
}

bool emptyTable(DbConnection &db, const QString &table)
{
    bool known = false;
    for (const InitializationTick &tick : initializationTicks())
        known = known || tick.table == table;
    // Checked before the transaction, so a refused name opens none and leaves its reason in db.
    if (!known) {
        db.setError(QStringLiteral("not a table that initialization empties: ") + table);
        return false;
    }
    // A plain delete: unlike a truncate it leaves the autonumber counters
    // where they were, so old and new row IDs never meet.
    Transaction tx(db, Tx::Write);
    // A failed start or delete returns before the commit, so the caller must take false as "not
    // emptied".
    if (!tx.started() || !db.execute(Sql::deleteAll(table)))
        return false;
    return tx.commit();
}

InitializationOutcome initializationOutcome(const QStringList &failedCaptions)
{
    // An empty list counts as success, whatever number of kinds was run.
    if (failedCaptions.isEmpty())
        return {QStringLiteral("系统数据初始化成功！"), QStringLiteral("OK"), true};
    // Captions are joined without their inner spaces: 知 识 库 and 品牌类型 read 知识库、品牌类型.
    QStringList names;
    for (const QString &caption : failedCaptions)
        names << QString(caption).remove(u' ');
    return {QStringLiteral("以下类别初始化失败，其数据未被删除：\r\n") + names.join(QStringLiteral("、")),
            QStringLiteral("NO"), false};
}

} // namespace shopdesk
