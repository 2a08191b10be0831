#pragma once
// Repayments: the statement of an account (its debt lines in three display
// modes and the items of a line's document), the check of a repayment
// amount, and the booking of one repayment against one debt line.
#include "common/money.h"
#include "db/recordtablemodel.h"
#include "db/statement.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace shopdesk {

class DbConnection;
class Dialect;

inline const QString owingState = QStringLiteral("欠");
inline const QString paidState = QStringLiteral("已付");

// The statement's display modes.
QStringList statementModes(); // 显示全部, 显示欠款, 显示回款
// "显示全部": every line whose 账号 contains the text; "显示欠款" / "显示回款":
// the lines of exactly that 账号 in state "欠" / "已付". Invalid for an
// empty account or another mode.
Statement debtLinesStatement(const Dialect &dialect, const QString &mode, const QString &account);

// The statement list's columns, in order.
enum DebtLineColumn {
    LineIdColumn = 0,
    LineDocumentColumn,
    LineAccountColumn,
    LineCustomerColumn,
    LineHandlerColumn,
    LineCategoryColumn,
    LineTotalColumn,
    LineOutstandingColumn,
    LineDateColumn,
    LineStateColumn,
    LineNoteColumn,
    DebtLineColumnCount
};
// Customer codes shown as the customer's name (the code when unknown).
QList<ListColumn> debtLineColumns(const CodeMap *customerNames);

// The item lines of a line's document: 业务费用 of a service order ("业务"),
// 销售详细 of a sale ("销售"); invalid for another category.
QList<ListColumn> documentItemColumns(const QString &category, const CodeMap *customerNames);
Statement documentItemsStatement(const Dialect &dialect, const QString &category, const QString &document);

// The earlier repayments of one line: its account and document exactly.
QList<ListColumn> repaymentColumns();
Statement repaymentsOfLineStatement(const QString &account, const QString &document);

// The methods offered, and the note's time stamp ("14点5分3秒执行回款操作 ").
QStringList repaymentMethods();
QString repaymentStamp(const QTime &moment);

// What the amount box holds, compared in cents with what the line owes.
enum class AmountCheck { Ok, Empty, Negative, NotPositive, NotNumber, TooLarge };
AmountCheck checkRepaymentAmount(const QString &typed, const Money &outstanding);
// The same for an amount in cents (Ok, Negative, NotPositive or TooLarge).
AmountCheck checkRepaymentAmount(const Money &amount, const Money &outstanding);
// The message of a refused amount (title "NO"); empty for Ok.
QString amountCheckMessage(AmountCheck check);
// The amount a valid text stands for, in whole cents, with the text stored
// for it (as typed when it stands for those cents: "11.10").
std::optional<MoneyText> repaymentAmount(const QString &typed);

enum class CreditVerdict { None, Good, Bad, VeryBad }; // +0, +1, -1, -2
int creditChange(CreditVerdict verdict);

struct Repayment {
    qint64 lineId = 0;  // 欠款详细.ID
    QString account;    // 账号 of the line
    QString document;   // 单据 of the line
    QString method;     // 付款方式
    QDate date;         // 日期
    MoneyText amount;   // 付款金额 as typed, in cents (finer digits are rounded)
    QString handler;    // 经手人
    QString note;       // 备注 as stored (stamp + the user's note)
    CreditVerdict verdict = CreditVerdict::None;
};

struct RepaymentResult {
    bool booked = false;
    AmountCheck check = AmountCheck::Ok; // why the amount was refused
    Money outstanding;                   // the line's 还欠 after the booking
    Money balance;                       // the account's 欠款余额 after
    QString credit;                      // the account's 信用度 after
};

// In one write transaction: re-reads the line (locked), checks the amount
// against what it owes now, lowers its 还欠 (state "已付" at 0), lowers the
// balance of the account of exactly that 账号, changes its credit score
// when this is the first repayment of the document, and records the
// repayment. Nothing is stored unless all of it is.
RepaymentResult bookRepayment(DbConnection &db, const Repayment &repayment);

// Why the repayment's texts cannot be stored (the note goes behind the
// stamp into a column of limited size); empty when they can.
QString repaymentTextProblem(const Repayment &repayment);

} // namespace shopdesk
