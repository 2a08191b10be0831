#pragma once
// Charging a settled document (a sale or a service order) to a customer's
// debt account: the account's 欠款余额 is raised by the document's total and
// one 欠款详细 line is written for the same account, for repayments to pay
// off later.
#include "common/money.h"

#include <QList>
#include <QString>
#include <optional>

namespace shopdesk {

class DbConnection;

// The 分类 of a debt line.
namespace DebtCategory {
inline const QString sale = QStringLiteral("销售");
inline const QString service = QStringLiteral("业务");
} // namespace DebtCategory

// 欠款.属性 of an account that may not run a debt.
inline const QString noDebtProperty = QStringLiteral("不欠款");
// 欠款详细.状态 of a line still owed.
inline const QString owedState = QStringLiteral("欠");

struct DebtCharge {
    qint64 accountId = 0; // 欠款.ID of the account the user chose
    QString document;     // 单据: the order number
    QString customer;     // 客户: the customer's 编号
    QString handledBy;    // 经手人
    QString category;     // 分类 (DebtCategory)
    Money amount;         // the document's total (owedAmount of it is charged)
    QString date;         // 日期 (DateText)
    QString note;         // 备注
};

enum class DebtChargeStatus {
    Charged,
    NoAccount,     // no account has that ID (deleted meanwhile)
    NoDebtAllowed, // the account's 属性 is "不欠款"
    Invalid,       // a negative amount
    Failed,        // a statement failed; db.errorText() says why
};

struct DebtChargeResult {
    DebtChargeStatus status = DebtChargeStatus::Failed;
    QString accountNumber; // 账号 of the account charged
    Money balance;         // its new 欠款余额
    bool ok() const { return status == DebtChargeStatus::Charged; }
};

// What a document of that total owes on account: the total to the fen, as
// repayments pay in fen, so that paying what a line shows closes it and
// takes off the account what it takes off the line.
Money owedAmount(const Money &total);

// Charges the document to the account inside the caller's write transaction
// (or one of its own when there is none): the account row is read with a
// lock, refused when its 属性 is "不欠款", its balance raised by the amount
// owed (owedAmount), and the debt line written for that amount (合计 and
// 还欠) with that account's 账号 and 状态 "欠". Nothing of it stays when the
// caller's transaction rolls back.
DebtChargeResult chargeToDebtAccount(DbConnection &db, const DebtCharge &charge);

// How an order is settled, and what came of it (sales and service orders).
enum class SettlementKind { Paid, OnAccount };

enum class SettlementStatus {
    Settled,
    AlreadySettled, // settled before (perhaps on another workstation)
    Returned,       // a service order that was returned (退返)
    Missing,        // the order is gone
    NoAccount,      // the chosen account is gone
    NoDebtAllowed,  // the account's 属性 is "不欠款"
    Invalid,        // a negative total, or a 业绩 that is not an amount
    Failed,         // a statement failed; error says why
};

struct SettlementResult {
    SettlementStatus status = SettlementStatus::Failed;
    QString error;
    MoneyText total;    // what the order was settled for, as stored
    Money balance;      // the account's new 欠款余额 (on account)
    bool ok() const { return status == SettlementStatus::Settled; }
};

// The settlement outcome of a charge that did not succeed.
SettlementStatus settlementStatusOf(DebtChargeStatus status);

// The 客户 a debt line of an order gets, from the order's own 客户 column:
// that text when a customer bears it as 编号, else the 编号 of the first
// customer of that name, else ""; nothing when a read failed (a guess
// would be charged to the wrong customer).
std::optional<QString> debtLineCustomer(DbConnection &db, const QString &orderCustomer);

// An account the settlement windows offer.
struct DebtAccountChoice {
    qint64 id = 0;
    QString number; // 账号
    QString name;   // 名称
    QString credit; // 信用度
    QString property; // 属性
};
// The accounts whose 首拼 contains the typed text (literally), in table
// order; none for empty text. *ok false when they could not be read.
QList<DebtAccountChoice> debtAccountsWithInitials(DbConnection &db, const QString &typed, bool *ok = nullptr);

} // namespace shopdesk
