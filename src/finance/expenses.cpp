/*
 * Builds the statements that list, filter and search the expense table, reads their rows into grid
 * cells with totals, and writes single entries back. A period or search choice becomes a
 * Statement; readExpenses() runs it through a RecordTableModel whose row filter adds up spent and
 * earned amounts while the rows are read. For writing, expenseFormProblem() first parses the typed
 * amount into the entry, and addExpense() or updateExpense() then repeat the text checks before
 * they touch the table. The columns read, the headers, the widths and the grid's column enum share
 * one order, so a new column needs the same place in each.
 */
#include "finance/expenses.h"

#include "common/datetext.h"
#include "db/dbconnection.h"
#include "db/recordset.h"
#include "db/rowwrites.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"
#include "db/fieldlimits.h"
#include "people/customers.h"

#include <algorithm>
#include <tuple>

namespace shopdesk {

namespace {
const QStringList readColumns{QStringLiteral("ID"),   QStringLiteral("时间"), QStringLiteral("名称"),
                              QStringLiteral("类型"), QStringLiteral("分类"), QStringLiteral("金额"),
                              QStringLiteral("备注")};
const QString emptyEntryMessage = QStringLiteral("内容不能为空！");

// The ID is left out: a new row reports its ID through newId, and an update addresses its row by
// shown.id. updateExpense() calls this for both the shown and the new entry, so a column added
// here is written and also compared with the stored row.
ColumnValues columnValues(const Expense &e)
{
    return {{QStringLiteral("时间"), e.date},     {QStringLiteral("名称"), e.name},
            {QStringLiteral("类型"), e.kind},     {QStringLiteral("分类"), e.category},
            {QStringLiteral("金额"), e.amount.text()}, {QStringLiteral("备注"), e.note}};
}
} // namespace

QStringList expenseGridHeaders()
{
    return {QStringLiteral("序号"), QStringLiteral("时间"), QStringLiteral("名称"), QStringLiteral("类型"),
            QStringLiteral("分类"), QStringLiteral("金额"), QStringLiteral("备注")};
}

QList<int> expenseGridWidths() { return {45, 100, 150, 50, 100, 100, 180}; }

QList<ListColumn> expenseListColumns()
{
    QList<ListColumn> columns;
    const QStringList headers = expenseGridHeaders();
    const QList<int> widths = expenseGridWidths();
    for (int c = 0; c < headers.size(); ++c) {
        const bool numeric = c == ExpenseIdColumn || c == ExpenseAmountColumn;
        ListColumn column{headers[c], widths[c], readColumns[c], nullptr,
                          numeric ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter};
        // The other columns keep the null function set above. The amount is formatted for display
        // alone, so the totals can still be taken from the stored value.
        if (c == ExpenseAmountColumn)
            column.shown = [](const QString &stored) { return Money::read(stored).groupedText(); };
        columns << column;
    }
    return columns;
}

QStringList expensePeriods() { return {QStringLiteral("全部"), QStringLiteral("当天"), QStringLiteral("本月")}; }

Statement expensePeriodStatement(const Dialect &dialect, const QString &period, const QDate &day)
{
    if (period == QStringLiteral("全部"))
        return Sql::selectAll(Table::expenses, readColumns);
    // Matches by containment, so a stored 时间 with further text around the day is listed too,
    // whereas expenseTotalsOn() asks for the exact day text and would not count it.
    if (period == QStringLiteral("当天"))
        return Sql::containsSearch(dialect, Table::expenses, QStringLiteral("时间"), dateText(day), readColumns);
    if (period == QStringLiteral("本月"))
        return Sql::containsSearch(dialect, Table::expenses, QStringLiteral("时间"), monthText(day), readColumns);
    return Statement::invalid(QStringLiteral("no period ") + period);
}

Statement expenseSearchStatement(const Dialect &dialect, const QString &searchColumn, const QString &text,
                                 const QString &category, const QString &kind)
{
    if (searchColumn != QStringLiteral("名称") && searchColumn != QStringLiteral("时间"))
        return Statement::invalid(QStringLiteral("no search column ") + searchColumn);
    // The three columns are the table's own; only the typed texts are values.
    return Sql::selectWhere(Table::expenses, readColumns,
                            {Sql::contains(dialect, searchColumn, text),
                             Sql::contains(dialect, QStringLiteral("分类"), category),
                             Sql::contains(dialect, QStringLiteral("类型"), kind)});
}

void addToTotals(ExpenseTotals &totals, const QString &kind, Money amount)
{
    if (kind == expenseKind)
        totals.spent += amount;
    else if (kind == incomeKind)
        totals.earned += amount;
}

RecordTableModel::RowFilter countingInto(ExpenseTotals &totals)
{
    // Both places are copied into the lambda and changed there, hence mutable. Once found they are
    // kept for later rows, so a filter serves one fill: a record set with another column order
    // would be read at the old places. The totals are held by reference and must outlive the
    // filter.
    int kind = -1;
    int amount = -1; // the columns' places, found on the first row
    return [&totals, kind, amount](const RecordSet &rs) mutable {
        if (kind < 0) {
            kind = rs.columnIndex(u"类型");
            amount = rs.columnIndex(u"金额");
        }
        addToTotals(totals, rs.readText(kind), Money::read(rs.readText(amount)));
        return true;
    };
}

std::optional<ExpenseList> readExpenses(DbConnection &db, const Statement &statement)
{
    RecordTableModel listed;
    listed.setColumns(expenseListColumns());
    ExpenseList list;
    // Amounts are added as stored, before the grid's rounding: two rows of 12.345 show 12.35 each
    // yet total 24.69. A fill that breaks off may already have counted some rows, so the whole
    // list is dropped.
    if (!listed.fillInSlices(db, statement, countingInto(list.totals)))
        return std::nullopt;
    listed.finishFill();
    // Asked once the fill is finished and before cells are copied, so that a list cut short by a
    // read error is not returned with partial totals.
    if (listed.readFailed())
        return std::nullopt;
    for (int r = 0; r < listed.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < listed.columnCount(); ++c)
            cells << listed.text(r, c);
        list.rows.push_back(cells);
    }
    return list;
}

std::optional<ExpenseTotals> expenseTotalsOn(DbConnection &db, const QDate &day)
{
    RecordSet rs(db);
    if (!rs.openQuery(Sql::exactMatch(Table::expenses, QStringLiteral("时间"), dateText(day),
                                      {QStringLiteral("类型"), QStringLiteral("金额")})))
        return std::nullopt;
    ExpenseTotals totals;
    for (; !rs.atEnd(); rs.moveNext())
        addToTotals(totals, rs.readText(0), Money::read(rs.readText(1)));
    // Leaving the loop does not prove that the rows were read to the end; failed() tells a broken
    // read from a finished one. A day without rows gives zero totals, not an empty result.
    if (rs.failed())
        return std::nullopt;
    return totals;
}

QString expenseEntryProblem(const Expense &e)
{
    if (e.name.isEmpty())
        return emptyEntryMessage;
    // Reports the first text that is too long, in this order. Column and caption are separate
    // because the limit belongs to 名称 while the message speaks of 开支名称. Date, kind and amount are
    // not checked here.
    for (const auto &[column, caption, text] :
         {std::tuple{QStringLiteral("名称"), QStringLiteral("开支名称"), e.name},
          std::tuple{QStringLiteral("分类"), QStringLiteral("分类"), e.category},
          std::tuple{QStringLiteral("备注"), QStringLiteral("备注"), e.note}}) {
        const QString problem = tooLongProblem(Table::expenses, column, caption, text);
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

QString expenseFormProblem(Expense &e, const QString &typedAmount)
{
    const QString typed = typedAmount.trimmed();
    // An empty amount has to be caught before parsing, so that it gives the same message as an
    // empty name and not the one about numbers.
    if (e.name.isEmpty() || typed.isEmpty())
        return emptyEntryMessage;
    const std::optional<MoneyText> amount = MoneyText::parse(typed);
    if (!amount)
        return QStringLiteral("金额必须是数字！");
    // Set before the length checks, so the entry holds the new amount even when a message about a
    // long text comes back. An unreadable amount leaves the old one in place.
    e.amount = *amount;
    return expenseEntryProblem(e);
}

bool addExpense(DbConnection &db, const Expense &entry, qint64 *newId)
{
    // A failed check and a failed write both give false; a caller that wants the message asks
    // expenseEntryProblem() itself.
    if (!expenseEntryProblem(entry).isEmpty())
        return false;
    return insertRow(db, Sql::insert(Table::expenses, columnValues(entry)), newId);
}

EditSave updateExpense(DbConnection &db, const Expense &shown, const Expense &entry)
{
    if (!expenseEntryProblem(entry).isEmpty())
        return EditSave::Failed;
    // The first list is what the row must still hold, the second what it gets. The shown entry
    // needs the stored amount, not the grid's rounded one: with 12.345 stored, 12.35 is a
    // different value.
    return updateShownRow(db, Table::expenses, shown.id,
                          shownValues(columnValues(shown), {{QStringLiteral("金额"), amountReading}}),
                          columnValues(entry));
}

bool deleteExpense(DbConnection &db, qint64 id)
{
    Transaction tx(db, Tx::Write);
    // An ID without a row makes the delete succeed with 0 rows affected, which counts as failure
    // here. These failures return before commit() is reached.
    if (!tx.started() || !db.execute(Sql::deleteById(Table::expenses, id)) || db.rowsAffected() != 1)
        return false;
    return tx.commit();
}

std::optional<MoneyText> storedExpenseAmount(DbConnection &db, qint64 id)
{
    const QVariant amount = db.scalar(Sql::selectById(Table::expenses, {QStringLiteral("金额")}, id));
    if (!amount.isValid())
        return std::nullopt;
    return MoneyText::read(amount.toString());
}

QStringList expenseCategories(DbConnection &db)
{
    QStringList names = lookupTexts(db, Table::expenseCategories, QStringLiteral("名称"));
    std::reverse(names.begin(), names.end());
    return names;
}

} // namespace shopdesk
