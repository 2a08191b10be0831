#include "inventory/stocklog.h"

#include "common/money.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"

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
    // Numbers line up on their last digit.
    const auto n = [&c](const char16_t *header, int width, const char16_t *source) {
        ListColumn col = c(header, width, source);
        col.alignment = Qt::AlignRight | Qt::AlignVCenter;
        return col;
    };
    // Header and source can differ: the column headed 规格 shows the stored 型号.
    return {c(u"编号", 30, u"编号"),  c(u"单据", 90, u"单据"),     c(u"名称", 90, u"名称"),
            c(u"规格", 80, u"型号"),  n(u"数量", 60, u"数量"),     n(u"进价", 60, u"进价"),
            c(u"时间", 120, u"时间"), c(u"供应商", 140, u"供应商"), c(u"经手人", 80, u"经手人"),
            n(u"应付金额", 60, u"应付金额")};
}

const QList<SearchEntry> &stockLogSearchEntries()
{
    // Two entries search a column of another name: 日期 looks in 时间 and 进货商 in 供应商.
    static const QList<SearchEntry> entries{
        {QStringLiteral("编号"), QStringLiteral("编号")},     {QStringLiteral("单据"), QStringLiteral("单据")},
        {QStringLiteral("名称"), QStringLiteral("名称")},     {QStringLiteral("型号"), QStringLiteral("型号")},
        {QStringLiteral("日期"), QStringLiteral("时间")},     {QStringLiteral("进货商"), QStringLiteral("供应商")},
        {QStringLiteral("经手人"), QStringLiteral("经手人")}};
    return entries;
}

Statement stockLogSearchStatement(const Dialect &dialect, const QString &entry, const QString &text)
{
    const SearchEntry *e = findSearchEntry(stockLogSearchEntries(), entry);
    if (!e)
        return {};
    return Sql::containsSearch(dialect, Table::stockLog, e->column, text);
}

Statement allStockLogStatement() { return Sql::selectAll(Table::stockLog); }

StockLogLine stockLogLineAt(const RecordTableModel &grid, int row)
{
    StockLogLine l;
    if (row < 0 || row >= grid.rowCount())
        return l;
    // The grid's columns show the log's columns by their stored names.
    const QList<ListColumn> &columns = grid.columns();
    const auto text = [&](const QString &stored) {
        for (int c = 0; c < columns.size(); ++c) {
            if (columns[c].source == stored)
                return grid.text(row, c);
        }
        return QString();
    };
    l.code = text(QStringLiteral("编号"));
    l.number = text(QStringLiteral("单据"));
    l.name = text(QStringLiteral("名称"));
    l.model = text(QStringLiteral("型号"));
    l.quantity = Quantity::read(text(QStringLiteral("数量")));
    l.price = MoneyText::read(text(QStringLiteral("进价")));
    l.date = text(QStringLiteral("时间"));
    l.supplier = text(QStringLiteral("供应商"));
    l.handler = text(QStringLiteral("经手人"));
    l.amount = Money::read(text(QStringLiteral("应付金额")));
    return l;
}

qint64 stockLogTotal(const QStringList &amounts)
{
    // Cutting each amount first would turn 10.5 + 10.5 into 20 instead of 21.
    Money total;
    for (const QString &a : amounts)
        total += Money::read(a);
    return total.wholeYuan();
}

} // namespace shopdesk
