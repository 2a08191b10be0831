#pragma once
// The day book of small expenses and incomes (开支): its rows, the period,
// search and category filters of the expense page, the exact totals of a
// list and the one-row writes.
#include "common/money.h"
#include "db/recordtablemodel.h"
#include "db/rowwrites.h"
#include "db/statement.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace shopdesk {

class DbConnection;
class Dialect;

inline const QString expenseKind = QStringLiteral("支出");
inline const QString incomeKind = QStringLiteral("收入");

struct Expense {
    qint64 id = 0;    // ID (read only)
    QString date;     // 时间, DateText
    QString name;     // 名称
    QString kind;     // 类型: "支出", "收入" (other texts count in neither total)
    QString category; // 分类
    MoneyText amount; // 金额, as typed or as stored
    QString note;     // 备注
};

// The grid's columns, in order.
enum ExpenseGridColumn {
    ExpenseIdColumn = 0,
    ExpenseDateColumn,
    ExpenseNameColumn,
    ExpenseKindColumn,
    ExpenseCategoryColumn,
    ExpenseAmountColumn,
    ExpenseNoteColumn,
    ExpenseGridColumnCount
};
QStringList expenseGridHeaders();
QList<int> expenseGridWidths();
// The grid's columns as the page lists its rows (in slices): the stored
// fields, the amount shown grouped as "1,250.00".
QList<ListColumn> expenseListColumns();

// Exact sums of the listed rows by kind.
struct ExpenseTotals {
    Money spent;  // 支出
    Money earned; // 收入
};

// A filled list: the grid's cells (amount as "1,250.00") and the totals.
struct ExpenseList {
    std::vector<QStringList> rows;
    ExpenseTotals totals;
};

// The period filter: "全部", "当天" (rows dated the day), "本月" (rows of the
// day's month); invalid for any other text.
QStringList expensePeriods();
Statement expensePeriodStatement(const Dialect &dialect, const QString &period, const QDate &day);
// The search: rows whose 名称 (searchColumn "名称") or 时间 ("时间") contains
// the text, whose 分类 contains the category and whose 类型 contains the kind,
// each matched literally; an empty text or filter matches every row.
// Invalid for another search column.
Statement expenseSearchStatement(const Dialect &dialect, const QString &searchColumn, const QString &text,
                                 const QString &category, const QString &kind);

// What a fill of expenseListColumns() keeps: every row, each counted into
// the totals (by its kind) as it is read.
RecordTableModel::RowFilter countingInto(ExpenseTotals &totals);
// Reads the rows of the statement as the page lists them; nothing when it
// cannot be read whole.
std::optional<ExpenseList> readExpenses(DbConnection &db, const Statement &statement);
// The totals of the rows dated that day (the day's figures read them).
std::optional<ExpenseTotals> expenseTotalsOn(DbConnection &db, const QDate &day);
// Adds the row's amount to the totals its kind counts in.
void addToTotals(ExpenseTotals &totals, const QString &kind, Money amount);

// Why an entry cannot be stored (the page's message), empty when it can.
QString expenseEntryProblem(const Expense &entry);
// The same for the entry fields with the amount as typed or shown
// ("1,250.00", " 12.5"): the amount read into the entry when it is one
// (kept as typed when plain digits: "1250.50").
QString expenseFormProblem(Expense &entry, const QString &typedAmount);

// One write transaction each. remove fails when no row has that ID; update
// writes over the row shown.id only while it still holds what `shown` (the
// row as the page showed it, its stored amount) holds: Changed otherwise.
bool addExpense(DbConnection &db, const Expense &entry, qint64 *newId = nullptr);
EditSave updateExpense(DbConnection &db, const Expense &shown, const Expense &entry);
bool deleteExpense(DbConnection &db, qint64 id);
// The amount as stored in the row (12.345, where the grid shows "12.35"),
// with its stored text; nothing when the row is gone or could not be read.
std::optional<MoneyText> storedExpenseAmount(DbConnection &db, qint64 id);

// The categories of 开支分类 in reverse table order, as the combos list them.
QStringList expenseCategories(DbConnection &db);

} // namespace shopdesk
