/*
 * Empties tables from a fixed list and words the result of a run. The list from
 * initializationTicks() both describes the tick boxes and decides which names emptyTable accepts,
 * so adding a pair there also makes its table erasable. emptyTable handles one table per call in
 * its own transaction, so a later failure leaves the tables already emptied as they are. The
 * captions of the failed kinds then go to initializationOutcome.
 */
#include "admin/initialization.h"

#include "db/dbconnection.h"
#include "db/sqlshapes.h"

namespace shopdesk {

const QList<InitializationTick> &initializationTicks()
{
    // Caption and table of each box; the box is named after its caption.
    static const QList<InitializationTick> ticks = [] {
        const char16_t *pairs[][2] = {
            {u"单位分类", u"单位"},       {u"产品分类", u"分类"},       {u"服务类型", u"服务类型"},
            {u"回访记录", u"回访记录"},   {u"物品货商", u"货商"},       {u"机器类型", u"机器类型"},
            {u"进货日记", u"进货日志"},   {u"日用开支", u"开支"},       {u"客户管理", u"客户"},
            {u"库存管理", u"库存"},       {u"品牌类型", u"品牌"},       {u"权限策略", u"权限策略"},
            {u"嗜好类型", u"嗜好"},       {u"收入类型", u"收入"},       {u"提货类型", u"提货"},
            {u"投诉管理", u"投诉"},       {u"销售管理", u"销售"},       {u"销售详细", u"销售详细"},
            {u"信仰分类", u"信仰"},       {u"性格分类", u"性格"},       {u"业务管理", u"业务"},
            {u"业务费用", u"业务费用"},   {u"业务状态", u"业务状态"},   {u"员工管理", u"员工"},
            {u"职位管理", u"职位"},       {u"欠款管理", u"欠款"},       {u"欠款详细", u"欠款详细"},
            {u"回款详细", u"回款记录"},   {u"知 识 库", u"知识库"},     {u"营业数据", u"数据"},
            {u"开支分类", u"开支分类"},
        };
        QList<InitializationTick> out;
        for (const auto &pair : pairs) {
            const QString caption = QString::fromUtf16(pair[0]);
            // The shown caption keeps its spaces while the object name drops them: "知 识 库" becomes
            // 选择框_知识库.
            QString bare = caption;
            bare.remove(u' ');
            out.append({QStringLiteral("选择框_") + bare, caption, QString::fromUtf16(pair[1])});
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
    // The match is on the table name, not the caption: 库存 is accepted, 库存管理 is refused. The check
    // comes before the transaction, so a refusal touches nothing.
    if (!known) {
        db.setError(QStringLiteral("not a table that initialization empties: ") + table);
        return false;
    }
    // A plain delete: unlike a truncate it leaves the autonumber counters
    // where they were, so old and new row IDs never meet.
    Transaction tx(db, Tx::Write);
    if (!tx.started() || !db.execute(Sql::deleteAll(table)))
        return false;
    return tx.commit();
}

InitializationOutcome initializationOutcome(const QStringList &failedCaptions)
{
    if (failedCaptions.isEmpty())
        return {QStringLiteral("系统数据初始化成功！"), QStringLiteral("OK"), true};
    QStringList names;
    // The spaces are removed from a copy, as the list is const; "知 识 库" reads 知识库 in the message.
    for (const QString &caption : failedCaptions)
        names << QString(caption).remove(u' ');
    return {QStringLiteral("以下类别初始化失败，其数据未被删除：\r\n") + names.join(QStringLiteral("、")),
            QStringLiteral("NO"), false};
}

} // namespace shopdesk
