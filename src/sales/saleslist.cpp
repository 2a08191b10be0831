/*
 * Supplies the columns and statements of three lists: the order grid, the lines of one order and
 * the detail grid. Each list pairs a column list with a set of source names, and the statement
 * must read what the columns show, so the two change together. Filters and searches turn a caption
 * into a statement, and a caption or number they cannot use gives an invalid statement with a
 * reason. Date filters compare text, relying on dates being stored as yyyyMMdd digits. The
 * remaining functions turn a grid row into an order and add up listed amounts.
 */
#include "sales/saleslist.h"

#include "common/money.h"
#include "db/dialect.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"
#include "sales/salesorder.h"

namespace shopdesk {

namespace {

// The look-up is stored as a bare pointer and not owned, so it has to live as long as the column
// is in use.
ListColumn column(const char16_t *header, int width, const char16_t *source, NameLookup *names = nullptr)
{
    ListColumn c;
    c.header = QString::fromUtf16(header);
    c.width = width;
    c.source = QString::fromUtf16(source);
    c.lookup = names;
    return c;
}

// Numbers line up on their last digit.
ListColumn number(const char16_t *header, int width, const char16_t *source)
{
    ListColumn c = column(header, width, source);
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

// Names are separated by exactly one blank: split keeps empty parts, so a doubled blank would add
// an empty column name.
const QStringList gridSources = QString::fromUtf16(u"ID 单据 时间 工单 客户 类型 经手人 金额 提货 备注").split(u' ');
const QStringList lineSources = QString::fromUtf16(u"ID 名称 型号 单位 数量 单价 合计 单据").split(u' ');
// Differs from lineSources only in its last name, the date in place of the goods' 单据.
const QStringList detailSources = QString::fromUtf16(u"ID 名称 型号 单位 数量 单价 合计 时间").split(u' ');

// The orders that are not settled (a row without a state included).
Statement unsettledOrders()
{
    // In SQL a NULL state is neither equal nor unequal to a value, so a plain inequality would
    // leave out the orders without a state.
    return Sql::selectWhere(Table::salesOrders, gridSources,
                            {Sql::nullOrNot(QStringLiteral("工单"), SalesState::settled)});
}

} // namespace

// The order must match SalesGridColumn, since salesOrderRowAt reads the cells by those positions.
QList<ListColumn> salesGridColumns(NameLookup *customers, NameLookup *employees)
{
    return {number(u"序号", 50, u"ID"),
            column(u"销售单据", 120, u"单据"),
            column(u"销售时间", 95, u"时间"),
            column(u"工单状态", 60, u"工单"),
            column(u"客户名称", 125, u"客户", customers),
            column(u"客户类型", 60, u"类型"),
            column(u"经手人", 60, u"经手人", employees),
            number(u"应收金额", 70, u"金额"),
            column(u"提货方式", 60, u"提货"),
            column(u"备注", 140, u"备注")};
}

SalesOrderRow salesOrderRowAt(const RecordTableModel &grid, int row)
{
    SalesOrderRow r;
    // A row outside the grid, such as -1 for no selection, gives a default order with ID 0.
    if (row < 0 || row >= grid.rowCount())
        return r;
    r.id = grid.text(row, SalesOrderId).toLongLong();
    r.number = grid.text(row, SalesOrderNumber);
    r.date = grid.text(row, SalesOrderDate);
    r.state = grid.text(row, SalesOrderState);
    r.customer = grid.text(row, SalesOrderCustomer);
    r.customerType = grid.text(row, SalesOrderCustomerType);
    r.salesperson = grid.text(row, SalesOrderSalesperson);
    r.total = MoneyText::read(grid.text(row, SalesOrderTotal));
    r.pickUp = grid.text(row, SalesOrderPickUp);
    r.note = grid.text(row, SalesOrderNote);
    return r;
}

// salesFilterStatement compares these texts literally, so a caption changed here must be changed
// there as well.
QStringList salesFilterCaptions()
{
    return {QStringLiteral("显示全部记录"), QStringLiteral("显示当天记录"), QStringLiteral("显示本月记录"),
            QStringLiteral("结单"), QStringLiteral("待发"), QString()};
}

// Month and day are padded to two digits, as in "20240307". This fixed width lets the first six
// digits stand for a month and the first four for a year.
QString salesDayText(const QDate &day) { return day.toString(QStringLiteral("yyyyMMdd")); }

Statement salesFilterStatement(const Dialect &dialect, const QString &filter, const QDate &today)
{
    if (filter.isEmpty())
        return unsettledOrders();
    if (filter == QStringLiteral("显示全部记录"))
        return Sql::selectAll(Table::salesOrders, gridSources);
    if (filter == QStringLiteral("显示当天记录"))
        return Sql::exactMatch(Table::salesOrders, QStringLiteral("时间"), salesDayText(today), gridSources);
    // Six digits select the whole month: "202403" finds every day text that starts with it.
    if (filter == QStringLiteral("显示本月记录"))
        return Sql::prefixSearch(dialect, Table::salesOrders, QStringLiteral("时间"),
                                 today.toString(QStringLiteral("yyyyMM")), gridSources);
    // The caption doubles as the text sought in 工单, and a state that merely contains it is listed
    // too.
    if (filter == QStringLiteral("结单") || filter == QStringLiteral("待发"))
        return Sql::containsSearch(dialect, Table::salesOrders, QStringLiteral("工单"), filter, gridSources);
    // An unknown text is refused instead of falling back to all orders.
    return Statement::invalid(QStringLiteral("no filter ") + filter);
}

const QList<SearchEntry> &salesSearchEntries()
{
    static const QList<SearchEntry> entries{
        {QStringLiteral("销售单据"), QStringLiteral("单据")},
        {salesDateEntry, QStringLiteral("时间")},
        // 经手人 holds the employee's code; the clerk types the name.
        {QStringLiteral("经手人"), QStringLiteral("经手人"), Table::employees, QStringLiteral("编号"),
         QStringLiteral("姓名")},
    };
    return entries;
}

Statement salesOrderStatement(qint64 id) { return Sql::selectById(Table::salesOrders, gridSources, id); }

Statement salesOrderNumberedStatement(const QString &number)
{
    return Sql::exactMatch(Table::salesOrders, QStringLiteral("单据"), number, gridSources);
}

Statement salesSearchStatement(const Dialect &dialect, const QString &entry, const QString &text)
{
    const SearchEntry *e = findSearchEntry(salesSearchEntries(), entry);
    if (!e)
        return Statement::invalid(QStringLiteral("no search entry ") + entry);
    // Only 经手人 names a code table. For it the text is matched against the stored code and also
    // against the names in that table.
    if (!e->codeTable.isEmpty())
        return Sql::containsSearchOrNamed(dialect, Table::salesOrders, e->column, e->codeTable, e->codeColumn,
                                          e->nameColumn, text, gridSources);
    // The 时间 entry gets no conversion here, so the caller must pass the day in the digits orders
    // are stored with.
    return Sql::containsSearch(dialect, Table::salesOrders, e->column, text, gridSources);
}

// The order must match SalesLineListColumn.
QList<ListColumn> salesLineListColumns()
{
    return {number(u"序号", 60, u"ID"),    column(u"名称", 120, u"名称"), column(u"规格", 90, u"型号"),
            column(u"单位", 50, u"单位"),  number(u"数量", 50, u"数量"),  number(u"单价", 60, u"单价"),
            number(u"合计", 90, u"合计"),  column(u"单据", 90, u"单据")};
}

Statement salesLinesStatement(const QString &orderNumber)
{
    // 主单据 holds the number of the order a line belongs to, while the 单据 read into the list is that
    // of the goods.
    return Sql::exactMatch(Table::salesLines, QStringLiteral("主单据"), orderNumber, lineSources);
}

// The heading 金额 shows the line's 合计; the last column is the date.
QList<ListColumn> salesDetailColumns()
{
    return {number(u"序号", 40, u"ID"),   column(u"名称", 90, u"名称"), column(u"规格", 90, u"型号"),
            column(u"单位", 40, u"单位"), number(u"数量", 90, u"数量"), number(u"单价", 50, u"单价"),
            number(u"金额", 90, u"合计"), column(u"时间", 100, u"时间")};
}

Statement salesDetailOfOrderStatement(const QString &orderNumber)
{
    // Finds the same rows as salesLinesStatement, but reads the columns of the detail grid.
    return Sql::exactMatch(Table::salesLines, QStringLiteral("主单据"), orderNumber, detailSources);
}

QStringList salesDetailSearchCaptions()
{
    return {QStringLiteral("主单据"), QStringLiteral("名称"), QStringLiteral("型号"), detailDateEntry,
            QStringLiteral("本月数据"), QStringLiteral("年度数据")};
}

Statement salesDetailSearchStatement(const Dialect &dialect, const QString &entry, const QString &text,
                                     const QDate &today)
{
    // Only a truly empty text stops here. Blanks alone pass, and are refused later as a month or
    // year because they are no number.
    if (text.isEmpty())
        return Statement::invalid(QStringLiteral("empty search"));
    const QString trimmed = text.trimmed();
    // These three captions are also column names, so the entry is passed on as the column. The
    // text is searched untrimmed, unlike the day, month and year.
    if (entry == QStringLiteral("主单据") || entry == QStringLiteral("名称") || entry == QStringLiteral("型号"))
        return Sql::containsSearch(dialect, Table::salesLines, entry, text, detailSources);
    // Eight digits find one day; fewer digits match wherever they occur in the date.
    if (entry == detailDateEntry)
        return Sql::containsSearch(dialect, Table::salesLines, QStringLiteral("时间"), trimmed, detailSources);
    bool ok = false;
    // The result matters only to the month and year entries, which check ok themselves, so a
    // failed conversion does no harm to the others.
    const int n = trimmed.toInt(&ok);
    if (entry == QStringLiteral("本月数据")) {
        if (!ok || n < 1 || n > 12)
            return Statement::invalid(QStringLiteral("no month ") + text);
        // The month is padded to match the stored digits: "5" in 2024 gives "202405", where
        // "20245" would find no line of May.
        return Sql::prefixSearch(dialect, Table::salesLines, QStringLiteral("时间"),
                                 QStringLiteral("%1%2").arg(today.year(), 4, 10, QChar(u'0')).arg(n, 2, 10, QChar(u'0')),
                                 detailSources);
    }
    if (entry == QStringLiteral("年度数据")) {
        // The upper limit keeps the prefix at four digits.
        if (!ok || n < 1 || n > 9999)
            return Statement::invalid(QStringLiteral("no year ") + text);
        // The year is taken as typed and not completed: "24" becomes "0024", not 2024.
        return Sql::prefixSearch(dialect, Table::salesLines, QStringLiteral("时间"),
                                 QStringLiteral("%1").arg(n, 4, 10, QChar(u'0')), detailSources);
    }
    return Statement::invalid(QStringLiteral("no search entry ") + entry);
}

QString salesDetailTotal(const QStringList &amounts)
{
    Money sum;
    // Texts that are no amounts count 0, so an empty cell does not spoil the sum.
    for (const QString &a : amounts)
        sum += Money::read(a);
    return sum.text();
}

} // namespace shopdesk
