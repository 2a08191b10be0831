/*
 * Reads the lists behind a day's detail page as grids of text. Each reader queries by the day's
 * text, copies the rows with readRows, closes its record sets, and only then lets nameCodes
 * replace stored codes with names in place. A list of column names serves as the selected columns,
 * the order of the cells and the header, so changing a heading also changes the query.
 */
#include "finance/businessfiguresdetail.h"

#include "common/datetext.h"
#include "db/dbconnection.h"
#include "db/namelookup.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"

namespace shopdesk {

using namespace Qt::StringLiterals;

namespace {

// Appends one cell per column, in the order of `columns`. On failure `into` may already hold some
// rows, so the caller must drop it.
bool readRows(RecordSet &rs, const QStringList &columns, QList<QStringList> &into, QString *error)
{
    for (; !rs.atEnd(); rs.moveNext()) {
        QStringList row;
        for (const QString &c : columns)
            row << rs.readText(c);
        into << row;
    }
    if (rs.failed()) {
        if (error)
            *error = rs.errorText();
        return false;
    }
    return true;
}

// The cells of that column hold codes of the table's rows (客户 or 员工
// 编号): the clerk reads their names; a code no row has stays as stored.
bool nameCodes(DbConnection &db, const QString &table, QList<QStringList> &rows, int column, QString *error)
{
    // indexOf gives -1 for a list without the column, such as the stock-ins, which have no 客户;
    // having nothing to translate counts as success.
    if (column < 0)
        return true;
    NameLookup names(table, u"编号"_s, u"姓名"_s);
    QStringList codes;
    // The codes of all rows are gathered first, so a single learn call covers the whole list
    // before any cell is replaced.
    for (const QStringList &row : rows)
        codes << row.value(column);
    if (!names.learn(db, codes)) {
        if (error)
            *error = names.errorText();
        return false;
    }
    for (QStringList &row : rows) {
        bool settled = false;
        if (const std::optional<QStringView> name = names.known(row.value(column), &settled))
            row[column] = name->toString();
    }
    return true;
}

} // namespace

const QStringList &debtLineHeader()
{
    static const QStringList header{u"单据"_s, u"账号"_s, u"客户"_s, u"分类"_s, u"合计"_s, u"还欠"_s, u"备注"_s};
    return header;
}

const QStringList &repaymentHeader()
{
    static const QStringList header{u"单号"_s, u"账号"_s, u"付款方式"_s, u"付款金额"_s, u"备注"_s};
    return header;
}

std::optional<QStringList> detailOperators(DbConnection &db, QString *error)
{
    RecordSet rs(db);
    rs.openQuery(Sql::selectAll(Table::employees, {u"姓名"_s}));
    QStringList names;
    // Prepending reverses the table order, and "admin" goes in front last: employees A, B become
    // admin, B, A.
    for (; !rs.atEnd(); rs.moveNext())
        names.prepend(rs.readText(u"姓名"_s));
    if (rs.failed()) {
        if (error)
            *error = rs.errorText();
        return std::nullopt;
    }
    names.prepend(u"admin"_s);
    return names;
}

std::optional<DayDetail> readDayDetail(DbConnection &db, const QString &operatorName, const QDate &day,
                                       QString *error)
{
    const QString d = dateText(day);
    DayDetail out;
    // Both lists are read within one transaction; the customers' names are looked up after it has
    // ended.
    Transaction tx(db, Tx::Read);
    RecordSet debts(db);
    debts.openQuery(Sql::selectWhere(Table::debtLines, debtLineHeader(),
                                     {Sql::equals(u"经手人"_s, operatorName), Sql::equals(u"日期"_s, d)}));
    if (!readRows(debts, debtLineHeader(), out.debtLines, error))
        return std::nullopt;
    RecordSet repaid(db);
    repaid.openQuery(Sql::exactMatch(Table::repayments, u"日期"_s, d, repaymentHeader()));
    if (!readRows(repaid, repaymentHeader(), out.repayments, error))
        return std::nullopt;
    // Both record sets are closed before the commit, so neither is still open when the transaction
    // ends.
    repaid.close();
    debts.close();
    if (!tx.commit()
        || !nameCodes(db, Table::customers, out.debtLines, int(debtLineHeader().indexOf(u"客户"_s)), error))
        return std::nullopt;
    return out;
}

std::optional<DayList> readDayList(DbConnection &db, DayListKind kind, const QDate &day, QString *error)
{
    struct Source {
        QString table;
        QString dayColumn;
        QStringList columns;
        QString employeeColumn; // holds an employee's code ("" when none does)
    };
    // A stock-in's 经手人 is the account that booked it, a name already.
    static const Source sources[] = {
        {Table::salesOrders, u"结单时间"_s, {u"单据"_s, u"客户"_s, u"经手人"_s, u"工单"_s, u"金额"_s}, u"经手人"_s},
        {Table::stockLog, u"时间"_s, {u"单据"_s, u"名称"_s, u"型号"_s, u"数量"_s, u"进价"_s, u"供应商"_s, u"经手人"_s}, {}},
        {Table::serviceOrders, u"完成"_s, {u"编号"_s, u"客户"_s, u"品牌"_s, u"型号"_s, u"工作员"_s, u"合计"_s},
         u"工作员"_s},
    };
    // The enum value is the index, so the entries of `sources` must stay in the order of
    // DayListKind; a new kind needs its entry at the same position.
    const Source &source = sources[int(kind)];
    DayList out;
    out.header = source.columns;
    RecordSet rs(db);
    rs.openQuery(Sql::exactMatch(source.table, source.dayColumn, dateText(day), source.columns));
    if (!readRows(rs, source.columns, out.rows, error))
        return std::nullopt;
    rs.close();
    // Customers are translated first, then employees if the source names such a column. The cells
    // are changed in place, so the header and the column positions stay valid.
    if (!nameCodes(db, Table::customers, out.rows, int(source.columns.indexOf(u"客户"_s)), error)
        || (!source.employeeColumn.isEmpty()
            && !nameCodes(db, Table::employees, out.rows, int(source.columns.indexOf(source.employeeColumn)), error)))
        return std::nullopt;
    return out;
}

} // namespace shopdesk
