/*
 * Stores, changes, deletes and reads service orders, and works out how late one is. A single table
 * pairing each text column with its ServiceOrder field drives the insert, the update and the read,
 * so these cannot disagree about which field belongs to which column; the amounts and the picture
 * are handled beside it. Cost lines are tied to an order by its number, not its ID, so the delete
 * and the repair sheet look them up by number. The delete takes effect only at its commit. The
 * overdue rule works on date texts alone and needs no database.
 */
#include "service/serviceorders.h"

#include "common/numbertext.h"
#include "config/settings.h"
#include "db/dbconnection.h"
#include "db/rowwrites.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"

namespace shopdesk {

namespace {
const QString pictureColumn = QStringLiteral("img");
// Written by the settlement only.
const QString totalColumn = QStringLiteral("合计");
const QString performanceColumn = QStringLiteral("业绩");
// 工单 of a settled order, which no edit changes any more.
const QString settledJob = QStringLiteral("结单");

// Binary columns refuse a null value on some engines; no picture is stored
// as an empty one.
QVariant pictureValue(const QByteArray &picture) { return picture.isNull() ? QByteArray("") : picture; }

// What the settlement and the follow-ups write; the form never does.
bool writtenElsewhere(QString ServiceOrder::*field)
{
    return field == &ServiceOrder::finished || field == &ServiceOrder::followedUp;
}

// Fixed when the order is taken in.
bool fixedAfterAdding(QString ServiceOrder::*field)
{
    return field == &ServiceOrder::number || field == &ServiceOrder::accepted || field == &ServiceOrder::customer;
}

// An edit calls this with adding false for both the shown and the new order, so the two lists have
// the same columns in the same order. A column added to serviceTextColumns() is stored without
// further code here, unless one of the two filters above names its field.
ColumnValues formValues(const ServiceOrder &order, bool adding)
{
    ColumnValues values;
    for (const ServiceTextColumn &col : serviceTextColumns()) {
        if (writtenElsewhere(col.field) || (!adding && fixedAfterAdding(col.field)))
            continue;
        values.append({col.column, order.*col.field});
    }
    values.append({pictureColumn, pictureValue(order.picture)});
    return values;
}

// One of "2012年4月30日" split at 年, 月 and 日.
bool splitDateText(const QString &text, int &year, int &month, int &day)
{
    // Views, not copies: the overdue alerts split every open order's date.
    const QStringView t = QStringView(text).trimmed();
    // For "2012年4月30日" the marks are found at 4, 6 and 9, which gives 2012, 4 and 30. Each search
    // starts behind the previous mark. A missing mark gives -1 and fails the test below, as does a
    // mark with nothing before it. Text behind 日 is ignored.
    const qsizetype y = t.indexOf(u'年');
    const qsizetype m = t.indexOf(u'月', y + 1);
    const qsizetype d = t.indexOf(u'日', m + 1);
    if (y <= 0 || m <= y + 1 || d <= m + 1)
        return false;
    bool okY = false, okM = false, okD = false;
    year = t.left(y).toInt(&okY);
    month = t.mid(y + 1, m - y - 1).toInt(&okM);
    day = t.mid(m + 1, d - m - 1).toInt(&okD);
    return okY && okM && okD;
}
} // namespace

const QList<ServiceTextColumn> &serviceTextColumns()
{
    // Built on the first call and shared by reference afterwards. The member pointers let one loop
    // read or write any of the fields as order.*col.field.
    static const QList<ServiceTextColumn> columns{
        {QStringLiteral("编号"), &ServiceOrder::number},         {QStringLiteral("受理"), &ServiceOrder::accepted},
        {QStringLiteral("预计"), &ServiceOrder::expected},       {QStringLiteral("完成"), &ServiceOrder::finished},
        {QStringLiteral("客户"), &ServiceOrder::customer},       {QStringLiteral("手机"), &ServiceOrder::mobile},
        {QStringLiteral("电话"), &ServiceOrder::phone},          {QStringLiteral("业务"), &ServiceOrder::business},
        {QStringLiteral("工单"), &ServiceOrder::job},            {QStringLiteral("故障"), &ServiceOrder::fault},
        {QStringLiteral("现象"), &ServiceOrder::symptom},        {QStringLiteral("品牌"), &ServiceOrder::brand},
        {QStringLiteral("型号"), &ServiceOrder::model},          {QStringLiteral("机芯"), &ServiceOrder::chassis},
        {QStringLiteral("机号"), &ServiceOrder::serial},         {QStringLiteral("服务类型"), &ServiceOrder::serviceType},
        {QStringLiteral("服务内容"), &ServiceOrder::serviceContent}, {QStringLiteral("记录"), &ServiceOrder::record},
        {QStringLiteral("机器"), &ServiceOrder::machine},        {QStringLiteral("附件"), &ServiceOrder::accessories},
        {QStringLiteral("工作员"), &ServiceOrder::worker},       {QStringLiteral("地址"), &ServiceOrder::address},
        {QStringLiteral("回访"), &ServiceOrder::followedUp},     {QStringLiteral("备注"), &ServiceOrder::note},
    };
    return columns;
}

bool addServiceOrder(DbConnection &db, const ServiceOrder &order, qint64 *newId)
{
    const Statement insert = Sql::insert(Table::serviceOrders, formValues(order, true));
    return insertRow(db, insert, newId);
}

// The order is taken by value because the callback writes the issued number into it; a number the
// caller had filled in is overwritten before the row is stored.
NumberedSave addNumberedServiceOrder(DbConnection &db, const Settings &settings, ServiceOrder order)
{
    return storeNumbered(db, settings, DocumentKind::ServiceOrder, {}, {}, [&](const QString &number) {
        order.number = number;
        return addServiceOrder(db, order);
    });
}

// The ID and the expected old values come from shown, the new values from order, whose own id is
// not used. A different number, intake date or customer in order is left out of the write without
// an error.
EditSave updateServiceOrder(DbConnection &db, const ServiceOrder &shown, const ServiceOrder &order)
{
    return updateShownRow(db, Table::serviceOrders, shown.id, shownValues(formValues(shown, false)),
                          formValues(order, false), {{QStringLiteral("工单"), settledJob}});
}

bool deleteServiceOrder(DbConnection &db, qint64 id)
{
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return false;
    // Read before anything is deleted, since the number is the only link from the order to its
    // cost lines.
    const QVariant number = db.scalar(Sql::selectById(Table::serviceOrders, {QStringLiteral("编号")}, id));
    if (!number.isValid())
        return false;
    // The IDs are collected first, and the inner block ends the record set before the deletes run
    // on the same connection.
    QList<qint64> costIds;
    {
        RecordSet rs(db);
        if (!rs.openQuery(Sql::exactMatch(Table::serviceCosts, QStringLiteral("业务编号"), number.toString(),
                                          {QStringLiteral("ID")})))
            return false;
        for (; !rs.atEnd(); rs.moveNext())
            costIds << rs.value(0).toLongLong();
        // Without this test a read that broke off would pass for a complete list, and the order
        // would go while its unread cost lines stayed.
        if (rs.failed())
            return false;
    }
    for (qint64 costId : costIds) {
        if (!db.execute(Sql::deleteById(Table::serviceCosts, costId)))
            return false;
    }
    if (!db.execute(Sql::deleteById(Table::serviceOrders, id)))
        return false;
    return tx.commit();
}

// An empty result means a failed read as well as no such row; the return value does not tell the
// two apart.
std::optional<ServiceOrder> readServiceOrder(DbConnection &db, qint64 id)
{
    QStringList columns;
    for (const ServiceTextColumn &col : serviceTextColumns())
        columns << col.column;
    columns << totalColumn << performanceColumn << pictureColumn;
    RecordSet rs(db);
    if (!rs.openQuery(Sql::selectById(Table::serviceOrders, columns, id)) || rs.atEnd())
        return std::nullopt;
    ServiceOrder order;
    order.id = id;
    for (const ServiceTextColumn &col : serviceTextColumns())
        order.*col.field = rs.readText(col.column);
    order.total = Money::read(rs.readText(totalColumn));
    order.performance = Money::read(rs.readText(performanceColumn));
    order.picture = rs.readBinary(pictureColumn);
    return order;
}

QList<RepairSheetLine> readCostLines(DbConnection &db, const QString &orderNumber, bool *ok)
{
    QList<RepairSheetLine> lines;
    RecordSet rs(db);
    const bool opened = rs.openQuery(Sql::exactMatch(
        Table::serviceCosts, QStringLiteral("业务编号"), orderNumber,
        {QStringLiteral("单据"), QStringLiteral("名称"), QStringLiteral("型号"), QStringLiteral("数量"),
         QStringLiteral("单价"), QStringLiteral("合计")}));
    // Indexes 0 to 5 follow the column list above, so the two must be reordered together.
    for (; opened && !rs.atEnd(); rs.moveNext())
        lines.append({rs.readText(0), rs.readText(1), rs.readText(2), Quantity::read(rs.readText(3)),
                      Money::read(rs.readText(4)), Money::read(rs.readText(5))});
    // A list cut short is emptied, so a caller that passes no ok gets no lines rather than some of
    // them. An empty list with *ok true is an order without cost lines.
    const bool whole = opened && !rs.failed();
    if (!whole)
        lines.clear();
    if (ok)
        *ok = whole;
    return lines;
}

QList<ListColumn> customerChoiceColumns()
{
    QList<ListColumn> columns;
    // The order matches CustomerChoiceColumn, by which the columns are addressed; move a name here
    // and its enumerator must move too.
    for (const char16_t *source : {u"编号", u"姓名", u"手机", u"电话", u"地址"}) {
        const QString column = QString::fromUtf16(source);
        columns.append({column, 80, column});
    }
    return columns;
}

Statement customersWithInitialsStatement(const Dialect &dialect, const QString &typed)
{
    QStringList columns;
    for (const ListColumn &c : customerChoiceColumns())
        columns << c.source;
    return Sql::containsSearch(dialect, Table::customers, QStringLiteral("首拼"), typed, columns);
}

QString nameOfCode(DbConnection &db, const QString &table, const QString &code, bool *ok)
{
    if (ok)
        *ok = true;
    if (code.isEmpty())
        return QString();
    RecordSet rs(db);
    const bool read = rs.openQuery(Sql::exactMatch(table, QStringLiteral("编号"), code, {QStringLiteral("姓名")}));
    // Set before the row test, so a code that no row bears counts as a good read with an empty
    // name. settleServiceOrder() relies on this to tell an unknown worker from a database failure.
    if (ok)
        *ok = read;
    if (!read || rs.atEnd())
        return QString();
    return rs.readText(0);
}

ProposedNumber proposeServiceNumber(const Settings &settings)
{
    return proposeNumber(settings, DocumentKind::ServiceOrder);
}

qint64 overdueHours(const QString &expectedDateText, const QDate &today)
{
    int year = 0, month = 0, day = 0;
    if (!splitDateText(expectedDateText, year, month, day))
        return 0;
    int todayYear = 0, todayMonth = 0, todayDay = 0;
    today.getDate(&todayYear, &todayMonth, &todayDay); // one calendar conversion, not three
    // The signed parts offset each other: expected 2012年4月30日 and today 2 May 2012 give 720 - 672
    // = 48 hours. Across a year end, 2012年12月31日 to 1 January 2013 gives 8760 - 7920 - 720 = 120.
    // A day still ahead normally gives a negative result.
    return qint64(todayYear - year) * 365 * 24 + qint64(todayMonth - month) * 30 * 24 + qint64(todayDay - day) * 24;
}

qint64 overdueThresholdHours(const Settings &settings)
{
    return wholeNumber(parseNumber(settings.read(QStringLiteral("业务管理"), QStringLiteral("业务超时提醒"))));
}

bool isOverdue(const QString &job, const QString &expectedDateText, const QDate &today, qint64 threshold)
{
    if (job == QStringLiteral("结单") || job == QStringLiteral("修好"))
        return false;
    // The threshold itself already counts: with 48, an order expected on 2012年4月30日 is not overdue
    // on 1 May (24 hours) but is on 2 May (48). With a threshold of 0, an order due today is
    // listed, and so is one whose date cannot be split, as both give 0.
    return overdueHours(expectedDateText, today) >= threshold;
}

} // namespace shopdesk
