/*
 * Stores employee rows and supplies the columns and statements of the employee grid, its searches
 * and the performance list of settled service orders. For each grid one column list is the source
 * of both the display and, through sourcesOf(), the select list, so the two stay in step.
 * Performance data takes several steps: performanceStatement() selects the orders, and once the
 * rows are in a table model nameCustomersOfPerformance() swaps customer numbers for names and
 * performanceTotals() adds up the amounts. These last two find their cells by fixed position, so
 * the order of performanceColumns() must not change on its own.
 */
#include "people/employees.h"

#include "common/clock.h"
#include "common/datetext.h"
#include "config/settings.h"
#include "db/dbconnection.h"
#include "db/rowwrites.h"
#include "db/dialect.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"

namespace shopdesk {

namespace {
constexpr Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

// Builds one grid column from header, width and database column. Amounts pass `right` as the
// alignment, and because `names` stands before it they must give nullptr there first.
ListColumn column(const char16_t *header, int width, const char16_t *source, const CodeMap *names = nullptr,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    return {QString::fromUtf16(header), width, QString::fromUtf16(source), names, alignment};
}

// The select list in grid order: field n of the result belongs to column n of the grid.
QStringList sourcesOf(const QList<ListColumn> &columns)
{
    QStringList out;
    for (const ListColumn &c : columns)
        out << c.source;
    return out;
}

// The columns the window writes, in the order of its insert.
ColumnValues writtenValues(const Employee &e, bool adding)
{
    ColumnValues values;
    // An addition writes fifteen columns, an update the thirteen below. Leaving out 编号 and 姓名
    // keeps them out of the new values and out of the shown values alike.
    if (adding)
        values << std::pair<QString, QVariant>{QStringLiteral("编号"), e.number}
               << std::pair<QString, QVariant>{QStringLiteral("姓名"), e.name};
    values << std::pair<QString, QVariant>{QStringLiteral("年龄"), e.age}
           << std::pair<QString, QVariant>{QStringLiteral("性别"), e.sex}
           << std::pair<QString, QVariant>{QStringLiteral("职位"), e.position}
           << std::pair<QString, QVariant>{QStringLiteral("身份证"), e.idCard}
           << std::pair<QString, QVariant>{QStringLiteral("手机"), e.mobile}
           << std::pair<QString, QVariant>{QStringLiteral("电话"), e.phone}
           << std::pair<QString, QVariant>{QStringLiteral("地址"), e.address}
           << std::pair<QString, QVariant>{QStringLiteral("底薪"), e.basePay}
           << std::pair<QString, QVariant>{QStringLiteral("津贴"), e.allowance}
           << std::pair<QString, QVariant>{QStringLiteral("保险"), e.insurance}
           << std::pair<QString, QVariant>{QStringLiteral("上岗时间"), e.hired}
           << std::pair<QString, QVariant>{QStringLiteral("发放时间"), e.payDay}
           << std::pair<QString, QVariant>{QStringLiteral("备注"), e.note};
    return values;
}
} // namespace

bool hasRequiredFields(const Employee &e)
{
    // 电话, 地址, 津贴, 保险 and 备注 may stay empty. The number is not checked here either;
    // addNumberedEmployee() fills it in.
    for (const QString *text : {&e.name, &e.age, &e.sex, &e.position, &e.idCard, &e.mobile, &e.basePay, &e.hired,
                                &e.payDay}) {
        if (text->isEmpty())
            return false;
    }
    return true;
}

bool addEmployee(DbConnection &db, const Employee &employee, qint64 *newId)
{
    const Statement insert = Sql::insert(Table::employees, writtenValues(employee, true));
    return insertRow(db, insert, newId);
}

NumberedSave addNumberedEmployee(DbConnection &db, const Settings &settings, Employee employee)
{
    // Any number already in `employee` is overwritten in the callback by the one storeNumbered()
    // passes. The parameter is a copy, so the caller's record keeps its old number.
    return storeNumbered(db, settings, DocumentKind::Employee, {}, {}, [&](const QString &number) {
        employee.number = number;
        return addEmployee(db, employee);
    });
}

EditSave updateEmployee(DbConnection &db, const Employee &shown, const Employee &employee)
{
    // Both calls pass false for `adding`, so the two lists cover the same columns in the same
    // order.
    return updateShownRow(db, Table::employees, shown.id, shownValues(writtenValues(shown, false)),
                          writtenValues(employee, false));
}

bool deleteEmployee(DbConnection &db, qint64 id)
{
    Transaction tx(db, Tx::Write);
    if (!tx.started() || !db.execute(Sql::deleteById(Table::employees, id)))
        return false;
    // Success is reported only when the commit went through, not when the delete statement ran.
    return tx.commit();
}

ProposedNumber proposeEmployeeNumber(const Settings &settings)
{
    return proposeNumber(settings, DocumentKind::Employee);
}

// 1 May 2012 becomes 20120501; an invalid date gives an empty text.
QString employeeDateText(const QDate &day) { return day.toString(QStringLiteral("yyyyMMdd")); }

QList<EmployeeChoice> employeeChoices(DbConnection &db)
{
    QList<EmployeeChoice> out;
    RecordSet rs(db);
    // A failed query returns the same empty list as a table without employees.
    if (!rs.openQuery(Sql::selectAll(Table::employees, {QStringLiteral("编号"), QStringLiteral("姓名")})))
        return out;
    for (; !rs.atEnd(); rs.moveNext())
        out.append({rs.readText(0), rs.readText(1)});
    return out;
}

QList<ListColumn> employeeGridColumns()
{
    // The positions must match EmployeeGridColumn, by which the selected row is read. 工资 at 13 and
    // 领取时间 at 16 have no name in that enum, which is why its values jump from 12 to 14 and from 15
    // to 17.
    return {column(u"序号", 45, u"ID"),        column(u"员工编号", 90, u"编号"),  column(u"姓名", 90, u"姓名"),
            column(u"年龄", 90, u"年龄"),      column(u"性别", 90, u"性别"),      column(u"职位", 90, u"职位"),
            column(u"身份证", 120, u"身份证"), column(u"手机", 100, u"手机"),     column(u"电话", 100, u"电话"),
            column(u"地址", 140, u"地址"),     column(u"底薪", 90, u"底薪", nullptr, right),
            column(u"津贴", 90, u"津贴", nullptr, right), column(u"保险", 90, u"保险", nullptr, right),
            column(u"工资", 90, u"工资", nullptr, right), column(u"上岗时间", 90, u"上岗时间"),
            column(u"发放时间", 90, u"发放时间"), column(u"领取时间", 90, u"领取时间"), column(u"备注", 170, u"备注")};
}

Statement allEmployeesStatement() { return Sql::selectAll(Table::employees, sourcesOf(employeeGridColumns())); }

QStringList employeeSearchEntries()
{
    // Splitting at the blanks gives six entries. Each must be spelled exactly like a caption in
    // employeeSearchStatement(), or choosing it yields an invalid statement.
    return QString::fromUtf16(u"员工编号 姓名 年龄 职位 手机 地址").split(u' ');
}

Statement employeeSearchStatement(const Dialect &dialect, const QString &entry, const QString &typed)
{
    // Only 员工编号 differs from its column, 编号; the other captions are the column names themselves.
    static const QList<std::pair<QString, QString>> entries{
        {QStringLiteral("员工编号"), QStringLiteral("编号")}, {QStringLiteral("姓名"), QStringLiteral("姓名")},
        {QStringLiteral("年龄"), QStringLiteral("年龄")},     {QStringLiteral("职位"), QStringLiteral("职位")},
        {QStringLiteral("手机"), QStringLiteral("手机")},     {QStringLiteral("地址"), QStringLiteral("地址")}};
    for (const auto &[caption, col] : entries) {
        if (caption == entry)
            return Sql::containsSearch(dialect, Table::employees, col, typed, sourcesOf(employeeGridColumns()));
    }
    return Statement::invalid(QStringLiteral("no search entry ") + entry);
}

QList<ListColumn> performanceColumns(const CodeMap *customers)
{
    // Other code counts on these positions: 客户 at 4 in nameCustomersOfPerformance(), 合计 at 10 and
    // 业绩 at 11 in PerformanceColumn. A column put in before them means changing those numbers too.
    return {column(u"ID", 40, u"ID"),           column(u"业务编号", 90, u"编号"),
            column(u"业务状态", 70, u"业务"),   column(u"工单状态", 60, u"工单"),
            column(u"业务客户", 140, u"客户", customers), column(u"联系手机", 80, u"手机"),
            column(u"受理时间", 90, u"受理"),   column(u"机器", 55, u"机器"),
            column(u"品牌", 75, u"品牌"),       column(u"服务类型", 65, u"服务类型"),
            column(u"金额", 65, u"合计", nullptr, right), column(u"业绩", 65, u"业绩", nullptr, right)};
}

// Same order as PerformancePeriod, so the index of an entry equals the value of its period: 0 本月,
// 1 本日, 2 全部.
QStringList performancePeriodEntries() { return {QStringLiteral("本月"), QStringLiteral("本日"), QStringLiteral("全部")}; }

Statement performanceStatement(const Dialect &dialect, const QString &employeeNumber, PerformancePeriod period,
                               const QDate &today)
{
    // These two conditions hold for every period. A month or a day adds a third one on 完成, while
    // All leaves the settlement date open.
    QList<Sql::Condition> conditions{Sql::equals(QStringLiteral("工作员"), employeeNumber),
                                     Sql::equals(QStringLiteral("工单"), QStringLiteral("结单"))};
    // 完成 is the settlement's DateText.
    if (period != PerformancePeriod::All)
        conditions << Sql::contains(dialect, QStringLiteral("完成"),
                                    period == PerformancePeriod::Today ? dateText(today) : monthText(today));
    return Sql::selectWhere(Table::serviceOrders, sourcesOf(performanceColumns(nullptr)), conditions);
}

void nameCustomersOfPerformance(DbConnection &db, RecordTableModel &rows)
{
    // The position of 客户 in performanceColumns().
    constexpr int customerColumn = 4;
    QStringList codes;
    // Collects each customer number once, however many orders it has, and passes over orders
    // without one.
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString code = rows.text(r, customerColumn);
        if (!code.isEmpty() && !codes.contains(code))
            codes << code;
    }
    CodeMap names;
    // A few hundred numbers per statement stay within every engine's limit
    // of bound values.
    constexpr qsizetype chunk = 400;
    // With 1000 different numbers the passes take 400, 400 and 200; mid() cuts the last part short
    // by itself.
    for (qsizetype from = 0; from < codes.size(); from += chunk) {
        const QStringList part = codes.mid(from, chunk);
        QVariantList values;
        for (const QString &code : part)
            values << code;
        // Three numbers give a text of five commas, and the loop turns positions 0, 2 and 4 into
        // question marks: ?,?,?. A part holds at least one number here, so the length is never
        // negative.
        QString marks(part.size() * 2 - 1, u',');
        for (qsizetype i = 0; i < part.size(); ++i)
            marks[i * 2] = u'?';
        RecordSet rs(db);
        // The numbers travel as bound values; only the table name and the marks become part of the
        // statement text. The order by ID decides which customer comes first when several share a
        // number.
        const QString sql =
            QStringLiteral("select 编号,姓名 from %1 where 编号 in (%2) order by ID").arg(Table::customers, marks);
        // No row has been changed yet at this point, so a failed query leaves all rows with their
        // numbers, even if earlier parts were read.
        if (!rs.openQuery(sql, values))
            return;
        for (; !rs.atEnd(); rs.moveNext()) {
            // The first row of a number wins, which by the order above is the one with the lowest
            // ID.
            if (!names.contains(rs.readText(0)))
                names.insert(rs.readText(0), rs.readText(1));
        }
    }
    // Overwrites the texts in the model itself, so this should run once per fill: afterwards the
    // column holds names, which are no keys for a second lookup.
    for (int r = 0; r < rows.rowCount(); ++r) {
        const auto it = names.constFind(rows.text(r, customerColumn));
        if (it != names.constEnd())
            rows.setText(r, customerColumn, *it);
    }
}

PerformanceTotals performanceTotals(const RecordTableModel &rows)
{
    PerformanceTotals totals;
    // Counts the rows the model holds at this moment, so the model must be filled before. The sums
    // stay unrounded; performanceLabel() rounds them once, and the rounding of single rows cannot
    // add up.
    for (int r = 0; r < rows.rowCount(); ++r) {
        totals.business += Money::read(rows.text(r, PerformanceTotal));
        totals.performance += Money::read(rows.text(r, PerformanceValue));
    }
    return totals;
}

QString performanceLabel(const PerformanceTotals &totals)
{
    return QStringLiteral(" 客户维修表↓     业务总额：%1 元    业绩总额：%2 元")
        .arg(totals.business.rounded(2).text(), totals.performance.rounded(2).text());
}

} // namespace shopdesk
