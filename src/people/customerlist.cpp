#include "people/customerlist.h"

#include "common/datetext.h"
#include "db/dialect.h"
#include "db/sqlshapes.h"

namespace shopdesk {

namespace {
ListColumn column(const char16_t *header, int width, const char16_t *source)
{
    return {QString::fromUtf16(header), width, QString::fromUtf16(source)};
}

// The grid's columns without the photo, which only the window reads.
const QString gridSelect = QStringLiteral(
    "select ID,编号,姓名,年龄,性别,性格,类型,收入,手机,电话,身份证,地址,时间,备注 from 客户");
const QString repairSelect = QStringLiteral("select ID,名称,型号,数量,单价,合计,日期 from 业务费用");
const QString purchaseSelect = QStringLiteral("select ID,主单据,时间,名称,型号,单位,数量,单价,合计 from 销售详细");
const QString inIdOrder = QStringLiteral(" order by ID");

// A statement that finds nothing, for keys that belong to no one.
Statement none(const QString &select) { return {select + QStringLiteral(" where 1=0"), {}}; }
} // namespace

QList<ListColumn> customerGridColumns()
{
    return {column(u"ID", 40, u"ID"),         column(u"编号", 90, u"编号"),     column(u"姓名", 90, u"姓名"),
            column(u"年龄", 50, u"年龄"),     column(u"性别", 50, u"性别"),     column(u"性格", 50, u"性格"),
            column(u"类型", 70, u"类型"),     column(u"收入", 70, u"收入"),     column(u"手机", 90, u"手机"),
            column(u"电话", 80, u"电话"),     column(u"身份证", 100, u"身份证"), column(u"地址", 230, u"地址"),
            column(u"加入时间", 90, u"时间"), column(u"备注", 230, u"备注")};
}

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

QStringList customerSearchCaptions()
{
    QStringList out;
    for (const SearchEntry &e : customerSearchEntries())
        out << e.caption;
    return out;
}

Statement allCustomersStatement() { return {gridSelect + inIdOrder, {}}; }

Statement customerSearchStatement(const Dialect &dialect, const QString &caption, const QString &typed)
{
    for (const SearchEntry &e : customerSearchEntries()) {
        if (e.caption == caption && Sql::isPlainName(e.column))
            return {gridSelect + QStringLiteral(" where ") + dialect.likeClause(e.column) + inIdOrder,
                    {containsPattern(typed)}};
    }
    return {};
}

Statement customersAddedOnStatement(const QDate &day)
{
    return {gridSelect + QStringLiteral(" where 时间=?") + inIdOrder, {dateText(day)}};
}

Statement repairHistoryStatement(const QString &customerNumber)
{
    if (customerNumber.isEmpty())
        return none(repairSelect);
    return {repairSelect + QStringLiteral(" where 客户=?") + inIdOrder, {customerNumber}};
}

Statement purchaseHistoryStatement(const QString &customerName)
{
    if (customerName.isEmpty())
        return none(purchaseSelect);
    return {purchaseSelect + QStringLiteral(" where 客户=?") + inIdOrder, {customerName}};
}

QString orderDayDigits(const QDate &day) { return day.toString(QStringLiteral("yyyyMMdd")); }

Statement purchasesOnDayStatement(const QDate &day)
{
    return {purchaseSelect + QStringLiteral(" where 时间=?") + inIdOrder, {orderDayDigits(day)}};
}

Statement purchasesInMonthStatement(const Dialect &dialect, const QDate &month)
{
    // A prefix match: the month's digits begin every day of it.
    return {purchaseSelect + QStringLiteral(" where ") + dialect.likeClause(QStringLiteral("时间")) + inIdOrder,
            {escapeLike(month.toString(QStringLiteral("yyyyMM"))) + u'%'}};
}

} // namespace shopdesk
