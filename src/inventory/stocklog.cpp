#include "inventory/stocklog.h"

#include "common/money.h"
#include "db/sqlshapes.h"

namespace shopdesk {

QList<ListColumn> stockLogColumns()
{
    const auto c = [](const char16_t *header, int width, const char16_t *source) {
        ListColumn col;
        col.header = QString::fromUtf16(header);
        col.width = width;
        col.source = QString::fromUtf16(source);
        return col;
    };
    return {c(u"编号", 30, u"编号"),  c(u"单据", 90, u"单据"),     c(u"名称", 90, u"名称"),
            c(u"规格", 80, u"型号"),  c(u"数量", 60, u"数量"),     c(u"进价", 60, u"进价"),
            c(u"时间", 120, u"时间"), c(u"供应商", 140, u"供应商"), c(u"经手人", 80, u"经手人"),
            c(u"应付金额", 60, u"应付金额")};
}

QStringList stockLogSearchEntries() { return QString::fromUtf16(u"编号 单据 名称 型号 日期 进货商 经手人").split(u' '); }

Statement stockLogSearchStatement(const Dialect &dialect, const QString &entry, const QString &text)
{
    static const QHash<QString, QString> columnOf{
        {QStringLiteral("编号"), QStringLiteral("编号")}, {QStringLiteral("单据"), QStringLiteral("单据")},
        {QStringLiteral("名称"), QStringLiteral("名称")}, {QStringLiteral("型号"), QStringLiteral("型号")},
        {QStringLiteral("日期"), QStringLiteral("时间")}, {QStringLiteral("经手人"), QStringLiteral("经手人")},
        {QStringLiteral("进货商"), QStringLiteral("供应商")}};
    const auto it = columnOf.constFind(entry);
    if (it == columnOf.constEnd())
        return {};
    return Sql::containsSearch(dialect, QStringLiteral("进货日志"), *it, text);
}

Statement allStockLogStatement() { return Sql::selectAll(QStringLiteral("进货日志")); }

qint64 stockLogTotal(const QStringList &amounts)
{
    Money total;
    for (const QString &a : amounts)
        total += Money::read(a);
    return total.wholeYuan();
}

} // namespace shopdesk
