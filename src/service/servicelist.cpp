/*
 * Defines the columns of the service-order lists and builds the statements that fill them. Each
 * column pairs a caption with its source column, and the statements take their select lists from
 * the same definitions, so a list and its query stay in step. The order statements pass through
 * orderSelect, which adds the condition that hides closed orders. Most functions only build a
 * Statement; a search by customer or worker first reads the code for the name, and
 * fillOverdueOrders runs its query and filters the rows by date.
 */
#include "service/servicelist.h"

#include "common/datetext.h"
#include "common/money.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"
#include "service/serviceorders.h"

namespace shopdesk {

namespace {
const QString closed = QStringLiteral("结单");
constexpr Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

// names is for columns that store a code in place of a name, such as 客户 and 工作员; other columns
// leave it null.
ListColumn column(const char16_t *header, int width, const char16_t *source, NameLookup *names = nullptr,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    ListColumn c{QString::fromUtf16(header), width, QString::fromUtf16(source), nullptr, alignment};
    c.lookup = names;
    return c;
}

// Keeps the order of the columns, so the n-th selected value belongs to the n-th column of the
// list.
QStringList sourcesOf(const QList<ListColumn> &columns)
{
    QStringList out;
    for (const ListColumn &c : columns)
        out << c.source;
    return out;
}

// The orders meeting every condition, in ID order; 结单 ones left out when
// hideClosed.
Statement orderSelect(const QStringList &columns, QList<Sql::Condition> conditions, bool hideClosed)
{
    // A plain "not equal" is not true for NULL in SQL, so orders without a 工单 would vanish along
    // with the closed ones; nullOrNot keeps them.
    if (hideClosed)
        conditions << Sql::nullOrNot(QStringLiteral("工单"), closed);
    return Sql::selectWhere(Table::serviceOrders, columns, conditions);
}

// The lookups are null because only the source names are used here.
Statement gridSelect(const QList<Sql::Condition> &conditions, bool hideClosed)
{
    return orderSelect(sourcesOf(serviceGridColumns(nullptr, nullptr)), conditions, hideClosed);
}

// Selects the same columns as gridSelect, so a search without a match still gives the grid its
// usual shape.
Statement noOrders() { return Sql::noRows(Table::serviceOrders, sourcesOf(serviceGridColumns(nullptr, nullptr))); }
} // namespace

// The order matters: ServiceGridModel::data finds 工单 and 合计 by the positions ServiceJob and
// ServiceTotal, so a column added or moved before them means changing those as well.
QList<ListColumn> serviceGridColumns(NameLookup *customers, NameLookup *employees)
{
    // Wide enough for a six-digit ID and a number of the 31st of December.
    return {column(u"ID", 60, u"ID"),           column(u"业务编号", 115, u"编号"),
            column(u"业务状态", 70, u"业务"),   column(u"工单状态", 60, u"工单"),
            column(u"业务客户", 140, u"客户", customers), column(u"联系手机", 90, u"手机"),
            column(u"联系电话", 90, u"电话"),   column(u"工作人员", 70, u"工作员", employees),
            column(u"联系地址", 140, u"地址"),  column(u"受理时间", 95, u"受理"),
            column(u"预计时间", 95, u"预计"),   column(u"机器", 55, u"机器"),
            column(u"品牌", 75, u"品牌"),       column(u"型号", 75, u"型号"),
            column(u"机芯", 75, u"机芯"),       column(u"机号", 75, u"机号"),
            column(u"故障", 140, u"故障"),      column(u"现象", 140, u"现象"),
            column(u"服务内容", 140, u"服务内容"), column(u"记录", 140, u"记录"),
            column(u"附件", 140, u"附件"),      column(u"服务类型", 65, u"服务类型"),
            column(u"备注", 140, u"备注"),      column(u"合计", 140, u"合计", nullptr, right)};
}

// Captions and sources differ in places: the caption 编号 shows the row's ID, and 规格 shows 型号.
QList<ListColumn> serviceCostColumns()
{
    return {column(u"编号", 50, u"ID"),          column(u"名称", 130, u"名称"),
            column(u"规格", 80, u"型号"),        column(u"数量", 50, u"数量", nullptr, right),
            column(u"单价", 70, u"单价", nullptr, right), column(u"合计", 80, u"合计", nullptr, right),
            column(u"日期", 95, u"日期"),        column(u"单据", 90, u"单据")};
}

// The caption 编号 shows the row's ID; the complaint's own 编号 is not among these columns.
QList<ListColumn> complaintColumns()
{
    return {column(u"编号", 50, u"ID"),        column(u"时间", 90, u"时间"),         column(u"客户", 50, u"客户"),
            column(u"品牌", 110, u"品牌"),     column(u"型号", 80, u"型号"),         column(u"投诉内容", 160, u"内容"),
            column(u"投诉人", 100, u"投诉人"), column(u"投诉方式", 80, u"投诉方式"), column(u"是否处理", 100, u"是否处理"),
            column(u"处理结果", 100, u"处理结果")};
}

// As with complaints, the caption 编号 stands for the row's ID, and 时间 shows 回访日期.
QList<ListColumn> followUpColumns()
{
    return {column(u"编号", 50, u"ID"),          column(u"时间", 95, u"回访日期"),     column(u"回访客户", 110, u"回访客户"),
            column(u"品牌", 90, u"品牌"),        column(u"型号", 80, u"型号"),         column(u"回访人", 65, u"回访人"),
            column(u"回访方式", 70, u"回访方式"), column(u"客户评价", 70, u"客户评价"), column(u"运行情况", 120, u"运行情况"),
            column(u"客户建议", 120, u"客户建议")};
}

// 预计 has to stay among the sources: fillOverdueOrders looks it up by that name in the rows of this
// select.
QList<ListColumn> overdueColumns(NameLookup *customers, NameLookup *employees)
{
    return {column(u"编号", 50, u"ID"),          column(u"业务编号", 80, u"编号"),   column(u"业务状态", 80, u"业务"),
            column(u"工单状态", 65, u"工单"),    column(u"客户", 80, u"客户", customers),
            column(u"手机", 80, u"手机"),        column(u"电话", 80, u"电话"),
            column(u"工作人员", 75, u"工作员", employees), column(u"受理时间", 80, u"受理"),
            column(u"预计时间", 80, u"预计"),    column(u"机器", 75, u"机器"),       column(u"品牌", 75, u"品牌"),
            column(u"型号", 75, u"型号"),        column(u"故障", 80, u"故障"),       column(u"现象", 80, u"现象"),
            column(u"服务类型", 75, u"服务类型"), column(u"备注", 100, u"备注")};
}

// Green for 结单, violet for 难修, yellow-green for 待付款. Every other text is red, an empty one and 修好
// included.
QColor jobStateColour(const QString &job)
{
    if (job == closed)
        return QColor(0, 255, 0);
    if (job == QStringLiteral("难修"))
        return QColor(144, 0, 255);
    if (job == QStringLiteral("待付款"))
        return QColor(128, 224, 0);
    return QColor(255, 0, 0);
}

// Changes two things about the grid and leaves the rest to RecordTableModel: the background of the
// 工单 cell and the text of 合计.
QVariant ServiceGridModel::data(const QModelIndex &index, int role) const
{
    if (index.isValid() && index.column() == ServiceJob && role == Qt::BackgroundRole)
        return jobStateColour(text(index.row(), ServiceJob));
    // The tooltip is formatted together with the cell, so both show the same two decimals.
    if (index.isValid() && index.column() == ServiceTotal && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
        return Money::read(text(index.row(), ServiceTotal)).fixedText(2);
    return RecordTableModel::data(index, role);
}

// displayStatement treats 全部, 结单, 已回访 and 未回访 specially; the other nine are compared with 工单 as
// they stand, so they must be spelt as the orders store them. The split is at spaces, so no entry
// may contain one.
QStringList serviceDisplayEntries()
{
    return QString::fromUtf16(u"全部 待修 在修 难修 返修 修好 待装 待付款 待配件 返厂维修 结单 已回访 未回访").split(u' ');
}

// Each entry needs its branch or its pair in orderSearchStatement; one without gives an invalid
// statement there.
QStringList serviceSearchEntries()
{
    return QString::fromUtf16(u"业务编号 业务客户 工作人员 电话 手机 地址 型号 机号").split(u' ');
}

Statement allOrdersStatement(bool hideClosed) { return gridSelect({}, hideClosed); }

// Passes false for hideClosed, so an order asked for by its number is found even when it is
// closed.
Statement ordersNumberedStatement(const QString &number)
{
    return gridSelect({Sql::equals(QStringLiteral("编号"), number)}, false);
}

// As with the number, a closed order is not hidden when its row is asked for by ID.
Statement orderRowStatement(qint64 id) { return gridSelect({Sql::equals(QStringLiteral("ID"), id)}, false); }

// day counts only for the entry 结单; the other entries give the same statement whatever day is
// passed.
Statement displayStatement(const QString &entry, const QDate &day, bool hideClosed)
{
    if (entry == QStringLiteral("全部"))
        return allOrdersStatement(hideClosed);
    // Closed orders are narrowed to those taken in on the given day, by 受理.
    if (entry == closed)
        return gridSelect({Sql::equals(QStringLiteral("工单"), closed), Sql::equals(QStringLiteral("受理"), dateText(day))},
                          hideClosed);
    // These two entries are values of 回访, not of 工单, so they must be caught before the general
    // case at the end.
    if (entry == QStringLiteral("已回访") || entry == QStringLiteral("未回访"))
        return gridSelect({Sql::equals(QStringLiteral("回访"), entry)}, hideClosed);
    if (entry.isEmpty())
        return allOrdersStatement(hideClosed);
    // Reached by the entries that name a job state, such as 待修 or 待配件.
    return gridSelect({Sql::equals(QStringLiteral("工单"), entry)}, hideClosed);
}

Statement acceptedOnStatement(const QDate &day, bool hideClosed)
{
    return gridSelect({Sql::equals(QStringLiteral("受理"), dateText(day))}, hideClosed);
}

// The two name entries run a query on db while the statement is being built, since orders store
// codes and the clerk types names. The other entries compare the typed text with one column, and
// the whole text has to match.
Statement orderSearchStatement(DbConnection &db, const QString &entry, const QString &typed, bool hideClosed)
{
    const auto byCode = [&](const QString &codeTable, const QString &column) {
        // Names are matched exactly; a name nobody has finds no orders
        // (rather than every order without a customer or worker).
        const QString code = typed.isEmpty() ? QString() : codeForName(db, codeTable, typed);
        // Covers both an empty input, for which no lookup is made, and a name without a code.
        if (code.isEmpty())
            return noOrders();
        return gridSelect({Sql::equals(column, code)}, hideClosed);
    };
    if (entry == QStringLiteral("业务客户"))
        return byCode(Table::customers, QStringLiteral("客户"));
    if (entry == QStringLiteral("工作人员"))
        return byCode(Table::employees, QStringLiteral("工作员"));
    // Pairs of caption and column. They differ only for 业务编号, which searches 编号.
    static const QList<std::pair<QString, QString>> plain{
        {QStringLiteral("业务编号"), QStringLiteral("编号")}, {QStringLiteral("电话"), QStringLiteral("电话")},
        {QStringLiteral("手机"), QStringLiteral("手机")},     {QStringLiteral("地址"), QStringLiteral("地址")},
        {QStringLiteral("型号"), QStringLiteral("型号")},     {QStringLiteral("机号"), QStringLiteral("机号")}};
    for (const auto &[caption, col] : plain) {
        if (caption == entry)
            return gridSelect({Sql::equals(col, typed)}, hideClosed);
    }
    return Statement::invalid(QStringLiteral("no search entry ") + entry);
}

// Cost rows hold the order's 编号 in 业务编号, as saveMaterialCosts writes it, so the argument is that
// number and not the order's ID.
Statement costsOfOrderStatement(const QString &orderNumber)
{
    return Sql::exactMatch(Table::serviceCosts, QStringLiteral("业务编号"), orderNumber,
                           sourcesOf(serviceCostColumns()));
}

Statement complaintsOfOrderStatement(const QString &orderNumber)
{
    return Sql::exactMatch(Table::complaints, QStringLiteral("业务编号"), orderNumber,
                           sourcesOf(complaintColumns()));
}

Statement followUpsOfOrderStatement(const QString &orderNumber)
{
    return Sql::exactMatch(Table::followUps, QStringLiteral("业务编号"), orderNumber,
                           sourcesOf(followUpColumns()));
}

// Leaves out 结单 and 修好 but keeps orders without a 工单. The expected date is not tested here;
// fillOverdueOrders does that row by row.
Statement overdueCandidatesStatement()
{
    return orderSelect(sourcesOf(overdueColumns(nullptr, nullptr)),
                       {Sql::nullOrNone(QStringLiteral("工单"), {closed, QStringLiteral("修好")})}, false);
}

// Lists the candidates whose 预计 lies at least threshold hours back, as overdueHours counts them
// from today.
bool fillOverdueOrders(RecordTableModel &list, DbConnection &db, const QDate &today, qint64 threshold)
{
    // The candidates are open orders already: the expected date decides.
    int expected = -1; // its place, found on the first row
    // mutable lets the callback change its own copy of expected, so the column is looked up once
    // and its place kept for the later rows.
    return list.fillInSlices(db, overdueCandidatesStatement(), [=](const RecordSet &rs) mutable {
        if (expected < 0)
            expected = rs.columnIndex(u"预计");
        // The limit itself counts as overdue: with a threshold of 24, a row at 24 hours is listed
        // and one at 23 is not.
        return overdueHours(rs.readText(expected), today) >= threshold;
    });
}

} // namespace shopdesk
