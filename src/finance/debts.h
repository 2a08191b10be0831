#pragma once
// Debt accounts (欠款): the account list with its search, the account
// window's writes with the account number drawn from the workstation's
// counters, the customer pick-up, and the removal of an account together
// with its debt lines (欠款详细) and repayments (回款记录).
#include "common/money.h"
#include "db/numbering.h"
#include "db/rowwrites.h"
#include "db/statement.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace shopdesk {

class DbConnection;
class Dialect;
class Settings;

inline const QString mayOweProperty = QStringLiteral("可欠款");
inline const QString mayNotOweProperty = QStringLiteral("不欠款");

struct DebtAccount {
    qint64 id = 0;          // ID (read only)
    QString number;         // 账号
    QString opened;         // 开户日期, DateText
    QString type;           // 类型
    QString name;           // 名称
    QString credit;         // 信用度
    Money balance;          // 欠款余额 (never written by the account window)
    QString phone;          // 电话
    QString contact;        // 联系人
    QString initials;       // 首拼
    QString customerNumber; // 编号
    QString property;       // 属性
};

// The account list's columns, in order.
enum DebtListColumn {
    DebtIdColumn = 0,
    DebtPropertyColumn,
    DebtNumberColumn,
    DebtOpenedColumn,
    DebtTypeColumn,
    DebtNameColumn,
    DebtCreditColumn,
    DebtBalanceColumn,
    DebtPhoneColumn,
    DebtContactColumn,
    DebtCustomerColumn,
    DebtListColumnCount
};
QStringList debtListHeaders();
QList<int> debtListWidths();
QStringList debtAccountTypes(); // 个人, 机关, 企业, 其他

Statement allDebtAccountsStatement();
// "名称", "账号" or "首拼" containing the typed text literally; invalid for
// another caption.
QStringList debtSearchCaptions();
Statement debtSearchStatement(const Dialect &dialect, const QString &caption, const QString &typed);
// The list's rows (balance as plain number text, "0" when empty); nothing
// when the rows cannot be read whole.
std::optional<std::vector<QStringList>> readDebtList(DbConnection &db, const Statement &statement);
// The row of a list as an account.
DebtAccount debtAccountFromListRow(const QStringList &row);

// Why the account cannot be stored (the window's message), with the field
// it is about; nothing when it can.
struct DebtAccountProblem {
    QString message;
    QString field; // column name: 类型, 联系人, 名称, ...
};
std::optional<DebtAccountProblem> debtAccountProblem(const DebtAccount &account);

// Stores a new account through storeNumbered(): the number the window
// proposed (or an empty one) is issued afresh, skipping numbers stored
// meanwhile; a number the user typed is stored as typed. The stored number
// goes to *storedNumber. Failed when the row was not stored (a duplicate
// 账号, a failed write).
enum class DebtAddResult { Added, AddedCounterNotWritten, Failed };
DebtAddResult addDebtAccount(DbConnection &db, const Settings &settings, DebtAccount account,
                             const QString &proposedNumber, QString *storedNumber = nullptr);
ProposedNumber proposeDebtAccountNumber(const Settings &settings);

// Changes 类型, 名称, 电话, 联系人, 首拼, 编号 and 属性 (never the number, the
// opening day, the credit score or the balance) of the account shown.id,
// while those it lists still hold what `shown` (the list's row) holds:
// Changed when it was changed or deleted meanwhile, Failed for an account
// with a problem.
EditSave updateDebtAccount(DbConnection &db, const DebtAccount &shown, const DebtAccount &account);

// Removes the account with that ID, every debt line and every repayment of
// its number, all in one write transaction; nothing is removed when any
// statement fails. The counts of removed lines and repayments go out.
struct DebtRemoval {
    int lines = 0;
    int repayments = 0;
};
std::optional<DebtRemoval> deleteDebtAccount(DbConnection &db, qint64 id);

// Customer pick-up: the statement for the names of customers whose 首拼
// contains the text (none for an empty text), and what an account takes
// over from the first customer of that name: contact 姓名, number 编号,
// name 单位, phone 手机 + " " + 电话.
Statement customerNamesByInitials(const Dialect &dialect, const QString &typed);
struct CustomerTakeover {
    QString contact;
    QString customerNumber;
    QString name;
    QString phone;
};
std::optional<CustomerTakeover> customerTakeover(DbConnection &db, const QString &customerName);

} // namespace shopdesk
