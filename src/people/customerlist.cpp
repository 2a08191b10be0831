/*
 * Supplies the column layouts, search choices and statements behind the customer list and a
 * customer's repair and purchase histories. Nothing is executed here; callers receive a Statement
 * to run. Each layout names the source column behind every header, and those sources must also be
 * in the column list its statements read, so a new grid column needs a change in both places.
 */
#include "people/customerlist.h"

#include "common/datetext.h"
#include "db/dialect.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"

namespace shopdesk {

namespace {
// Header and source may differ: 规格 shows 型号, and 加入时间 shows 时间.
ListColumn column(const char16_t *header, int width, const char16_t *source)
{
    return {QString::fromUtf16(header), width, QString::fromUtf16(source)};
}

// The columns each list reads; the grid never reads the photo.
QStringList columnsOf(const char16_t *names) { return QString::fromUtf16(names).split(u' '); }
// Names are split at single spaces, so a doubled space would add an empty column name.
const QStringList gridColumns = columnsOf(u"ID 编号 姓名 年龄 性别 性格 类型 收入 手机 电话 身份证 地址 时间 备注");
const QStringList repairColumns = columnsOf(u"ID 名称 型号 数量 单价 合计 日期");
const QStringList purchaseColumns = columnsOf(u"ID 主单据 时间 名称 型号 单位 数量 单价 合计");
} // namespace

QList<ListColumn> customerGridColumns()
{
    return {column(u"ID", 40, u"ID"),         column(u"编号", 90, u"编号"),     column(u"姓名", 90, u"姓名"),
            column(u"年龄", 50, u"年龄"),     column(u"性别", 50, u"性别"),     column(u"性格", 50, u"性格"),
            column(u"类型", 70, u"类型"),     column(u"收入", 70, u"收入"),     column(u"手机", 90, u"手机"),
            column(u"电话", 80, u"电话"),     column(u"身份证", 100, u"身份证"), column(u"地址", 230, u"地址"),
            column(u"加入时间", 90, u"时间"), column(u"备注", 230, u"备注")};
}

// 编号 here is the row's ID, unlike in the customer grid, where it is a column of its own.
QList<ListColumn> repairHistoryColumns()
{
    return {column(u"编号", 50, u"ID"),   column(u"名称", 130, u"名称"), column(u"规格", 70, u"型号"),
            column(u"数量", 50, u"数量"), column(u"单价", 50, u"单价"),  column(u"合计", 70, u"合计"),
            column(u"日期", 95, u"日期")};
}

QList<ListColumn> purchaseHistoryColumns()
{
    return {column(u"编号", 50, u"ID"),   column(u"主单据", 85, u"主单据"), column(u"时间", 90, u"时间"),
            column(u"名称", 110, u"名称"), column(u"规格", 80, u"型号"),     column(u"单位", 50, u"单位"),
            column(u"数量", 70, u"数量"), column(u"单价", 70, u"单价"),     column(u"合计", 100, u"合计")};
}

// Built on the first call and kept, so the returned reference and pointers to its entries stay
// valid.
const QList<SearchEntry> &customerSearchEntries()
{
    static const QList<SearchEntry> entries{
        {QStringLiteral("客户编号"), QStringLiteral("编号")}, {QStringLiteral("姓名"), QStringLiteral("姓名")},
        {QStringLiteral("类型"), QStringLiteral("类型")},     {QStringLiteral("收入状况"), QStringLiteral("收入")},
        {QStringLiteral("手机"), QStringLiteral("手机")},     {QStringLiteral("电话"), QStringLiteral("电话")},
        // Names are typed most quickly by their initials.
        {QStringLiteral("首拼"), QStringLiteral("首拼")},
    };
    return entries;
}

QStringList customerSearchCaptions() { return searchCaptions(customerSearchEntries()); }

Statement allCustomersStatement() { return Sql::selectAll(Table::customers, gridColumns); }

// The caption only selects an entry, so the column name comes from the fixed table: 客户编号 searches
// 编号. An unknown caption gives an invalid statement. 首拼 can be searched although the grid does not
// read it.
Statement customerSearchStatement(const Dialect &dialect, const QString &caption, const QString &typed)
{
    const SearchEntry *e = findSearchEntry(customerSearchEntries(), caption);
    if (!e)
        return Statement::invalid(QStringLiteral("no search entry ") + caption);
    return Sql::containsSearch(dialect, Table::customers, e->column, typed, gridColumns);
}

// Compares text for equality, so it finds rows whose 时间 is written exactly as dateText writes the
// day.
Statement customersAddedOnStatement(const QDate &day)
{
    return Sql::exactMatch(Table::customers, QStringLiteral("时间"), dateText(day), gridColumns);
}

// Repairs are matched by customer number, purchases below by customer name. With no number the
// result is empty, rather than the repairs whose 客户 is blank.
Statement repairHistoryStatement(const QString &customerNumber)
{
    if (customerNumber.isEmpty())
        return Sql::noRows(Table::serviceCosts, repairColumns);
    return Sql::exactMatch(Table::serviceCosts, QStringLiteral("客户"), customerNumber, repairColumns);
}

// Because the name is the key, customers who share a name also share this history.
Statement purchaseHistoryStatement(const QString &customerName)
{
    if (customerName.isEmpty())
        return Sql::noRows(Table::salesLines, purchaseColumns);
    return Sql::exactMatch(Table::salesLines, QStringLiteral("客户"), customerName, purchaseColumns);
}

// 5 March 2024 becomes 20240305, the form in which sales lines are matched on 时间; the customers'
// own 时间 is matched through dateText instead.
QString orderDayDigits(const QDate &day) { return day.toString(QStringLiteral("yyyyMMdd")); }

Statement purchasesOnDayStatement(const QDate &day)
{
    return Sql::exactMatch(Table::salesLines, QStringLiteral("时间"), orderDayDigits(day), purchaseColumns);
}

// Any day of the month will do, as only year and month are used: 5 March 2024 gives the prefix
// 202403, which matches 20240301 as well as 20240331.
Statement purchasesInMonthStatement(const Dialect &dialect, const QDate &month)
{
    // The month's digits begin every day of it.
    return Sql::prefixSearch(dialect, Table::salesLines, QStringLiteral("时间"), month.toString(QStringLiteral("yyyyMM")),
                             purchaseColumns);
}

} // namespace shopdesk
