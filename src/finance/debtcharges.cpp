/*
 * Puts a settled document's total on a debt account and offers the lookups around that step.
 * chargeToDebtAccount locks the account row, checks it, raises its balance and writes the debt
 * line, all in one write transaction and with the same rounded amount. settlementStatusOf
 * translates its outcome for the order being settled, while the two lookups find the customer for
 * the line and the accounts to choose from.
 */
#include "finance/debtcharges.h"

#include "db/dbconnection.h"
#include "db/lockedupdate.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"

namespace shopdesk {

namespace {
// Carries the status alone: a refused charge reports no account number and no balance, even if the
// row had been read.
DebtChargeResult result(DebtChargeStatus status)
{
    DebtChargeResult r;
    r.status = status;
    return r;
}
} // namespace

Money owedAmount(const Money &total) { return total.rounded(2); }

DebtChargeResult chargeToDebtAccount(DbConnection &db, const DebtCharge &charge)
{
    // Refused before any transaction is opened. Zero passes and writes a line of 0.
    if (charge.amount.isNegative())
        return result(DebtChargeStatus::Invalid);
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return result(DebtChargeStatus::Failed);
    // The account is locked from here to the end of the transaction, so its
    // property and number cannot change between the check and the charge.
    RecordSet account(db);
    if (!account.openQuery(db.dialect().lockingSelect(QStringLiteral("账号,属性"), Table::debtAccounts),
                           {charge.accountId})) {
        db.setError(account.errorText());
        return result(DebtChargeStatus::Failed);
    }
    if (account.atEnd())
        return result(DebtChargeStatus::NoAccount);
    DebtChargeResult out;
    // The number comes from the locked row, not from the caller, so the line bears the number the
    // account has at this moment.
    out.accountNumber = account.readText(0);
    const QString property = account.readText(1);
    account.close();
    if (property == noDebtProperty)
        return result(DebtChargeStatus::NoDebtAllowed);
    const Money owed = owedAmount(charge.amount);
    // Raised before the line is written; if the insert then fails, the function returns without a
    // commit and reports Failed.
    if (!addMoneyToColumn(db, Table::debtAccounts, QStringLiteral("欠款余额"), charge.accountId, owed, &out.balance))
        return result(DebtChargeStatus::Failed);
    const QString amount = owed.text();
    if (!db.execute(Sql::insert(Table::debtLines, {{QStringLiteral("单据"), charge.document},
                                                   {QStringLiteral("账号"), out.accountNumber},
                                                   {QStringLiteral("客户"), charge.customer},
                                                   {QStringLiteral("经手人"), charge.handledBy},
                                                   {QStringLiteral("分类"), charge.category},
                                                   {QStringLiteral("合计"), amount},
                                                   {QStringLiteral("还欠"), amount},
                                                   {QStringLiteral("日期"), charge.date},
                                                   {QStringLiteral("状态"), owedState},
                                                   {QStringLiteral("备注"), charge.note}})))
        return result(DebtChargeStatus::Failed);
    if (!tx.commit())
        return result(DebtChargeStatus::Failed);
    out.status = DebtChargeStatus::Charged;
    return out;
}

SettlementStatus settlementStatusOf(DebtChargeStatus status)
{
    // There is no default, so a compiler can warn when a new status is not handled. Failed shares
    // the return below with any value outside the enum.
    switch (status) {
    case DebtChargeStatus::Charged: return SettlementStatus::Settled;
    case DebtChargeStatus::NoAccount: return SettlementStatus::NoAccount;
    case DebtChargeStatus::NoDebtAllowed: return SettlementStatus::NoDebtAllowed;
    case DebtChargeStatus::Invalid: return SettlementStatus::Invalid;
    case DebtChargeStatus::Failed: break;
    }
    return SettlementStatus::Failed;
}

std::optional<QString> debtLineCustomer(DbConnection &db, const QString &orderCustomer)
{
    if (orderCustomer.isEmpty())
        return QString();
    RecordSet rs(db);
    if (!rs.openQuery(Sql::exactMatch(Table::customers, QStringLiteral("编号"), orderCustomer, {QStringLiteral("ID")})))
        return std::nullopt;
    // The number is tried before the name, so a text that is one customer's 编号 and another's 姓名
    // means the first.
    if (!rs.atEnd())
        return orderCustomer;
    if (!rs.openQuery(Sql::exactMatch(Table::customers, QStringLiteral("姓名"), orderCustomer, {QStringLiteral("编号")})))
        return std::nullopt;
    return rs.atEnd() ? QString() : rs.readText(0);
}

QList<DebtAccountChoice> debtAccountsWithInitials(DbConnection &db, const QString &typed, bool *ok)
{
    QList<DebtAccountChoice> out;
    if (ok)
        *ok = true;
    // An empty text is contained in every 首拼 and would list every account, so it is answered
    // without a query and with *ok true.
    if (typed.isEmpty())
        return out;
    RecordSet rs(db);
    const bool opened = rs.openQuery(Sql::containsSearch(
        db.dialect(), Table::debtAccounts, QStringLiteral("首拼"), typed,
        {QStringLiteral("ID"), QStringLiteral("账号"), QStringLiteral("名称"), QStringLiteral("信用度"),
         QStringLiteral("属性")}));
    // The selected columns follow the field order of DebtAccountChoice, which is filled by
    // position.
    for (; opened && !rs.atEnd(); rs.moveNext())
        out.append({rs.value(0).toLongLong(), rs.readText(1), rs.readText(2), rs.readText(3), rs.readText(4)});
    // Rows read before a failure are dropped, so a shortened list cannot pass for the full one.
    if (!opened || rs.failed()) {
        out.clear();
        if (ok)
            *ok = false;
    }
    return out;
}

} // namespace shopdesk
