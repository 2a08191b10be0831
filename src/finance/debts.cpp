/*
 * Lists, searches, adds, edits and deletes debt accounts, and looks up the customers they are
 * opened for. The list and search statements select listSources, and the headers, the widths and
 * debtAccountFromListRow depend on that same column order. Adding and editing both pass
 * debtAccountProblem first; adding then takes its number through storeNumbered, while editing
 * hands over the values the list showed along with the new ones. Deleting also removes the
 * repayments and debt lines that bear the account's number.
 */
#include "finance/debts.h"

#include "config/settings.h"
#include "db/dbconnection.h"
#include "db/recordset.h"
#include "db/rowwrites.h"
#include "db/sqlshapes.h"
#include "db/fieldlimits.h"
#include "db/tablenames.h"

#include <utility>

namespace shopdesk {

namespace {
const QString numberColumn = QStringLiteral("账号");

// A column's position here is its position in every list row. Inserting or moving one means
// changing the headers, the widths and the Debt…Column indexes with it.
const QStringList listSources{QStringLiteral("ID"),   QStringLiteral("属性"),   QStringLiteral("账号"),
                              QStringLiteral("开户日期"), QStringLiteral("类型"), QStringLiteral("名称"),
                              QStringLiteral("信用度"), QStringLiteral("欠款余额"), QStringLiteral("电话"),
                              QStringLiteral("联系人"), QStringLiteral("编号")};

// The columns an edit may write. Number, opening date, credit and balance are missing, so an edit
// leaves them as stored.
ColumnValues editableValues(const DebtAccount &a)
{
    return {{QStringLiteral("类型"), a.type},     {QStringLiteral("名称"), a.name},
            {QStringLiteral("电话"), a.phone},    {QStringLiteral("联系人"), a.contact},
            {QStringLiteral("首拼"), a.initials}, {QStringLiteral("编号"), a.customerNumber},
            {QStringLiteral("属性"), a.property}};
}
} // namespace

QStringList debtListHeaders()
{
    return {QStringLiteral("ID"),   QStringLiteral("属性"),   QStringLiteral("账号"),   QStringLiteral("开户日期"),
            QStringLiteral("类型"), QStringLiteral("名称"),   QStringLiteral("信用度"), QStringLiteral("欠款余额"),
            QStringLiteral("电话"), QStringLiteral("联系人"), QStringLiteral("编号")};
}

// One width per column of listSources, matched by position: the third, 90, belongs to 账号.
QList<int> debtListWidths() { return {50, 55, 90, 105, 70, 180, 55, 70, 150, 90, 50}; }

QStringList debtAccountTypes()
{
    return {QStringLiteral("个人"), QStringLiteral("机关"), QStringLiteral("企业"), QStringLiteral("其他")};
}

Statement allDebtAccountsStatement() { return Sql::selectAll(Table::debtAccounts, listSources); }

QStringList debtSearchCaptions() { return {QStringLiteral("名称"), QStringLiteral("账号"), QStringLiteral("首拼")}; }

Statement debtSearchStatement(const Dialect &dialect, const QString &caption, const QString &typed)
{
    // The caption is used as a column name in the statement, so only the listed entries are let
    // through; any other gives an invalid statement instead of a query.
    if (!debtSearchCaptions().contains(caption))
        return Statement::invalid(QStringLiteral("no search entry ") + caption);
    return Sql::containsSearch(dialect, Table::debtAccounts, caption, typed, listSources);
}

std::optional<std::vector<QStringList>> readDebtList(DbConnection &db, const Statement &statement)
{
    RecordSet rs(db);
    if (!rs.openQuery(statement))
        return std::nullopt;
    std::vector<QStringList> rows;
    for (; !rs.atEnd(); rs.moveNext()) {
        QStringList row;
        for (int c = 0; c < listSources.size(); ++c)
            row << rs.readText(c);
        // The balance is brought to two decimals in the row itself, so a stored 10.005 is listed
        // as 10.01. debtAccountFromListRow reads this text back and thus gets the rounded value.
        row[DebtBalanceColumn] = Money::read(row[DebtBalanceColumn]).rounded(2).text();
        rows.push_back(row);
    }
    // A list cut short by a read error is discarded as a whole.
    if (rs.failed())
        return std::nullopt;
    return rows;
}

DebtAccount debtAccountFromListRow(const QStringList &row)
{
    DebtAccount a;
    // A row with too few cells gives a default account instead of reading past its end.
    if (row.size() < DebtListColumnCount)
        return a;
    a.id = row[DebtIdColumn].toLongLong();
    a.property = row[DebtPropertyColumn];
    a.number = row[DebtNumberColumn];
    a.opened = row[DebtOpenedColumn];
    a.type = row[DebtTypeColumn];
    a.name = row[DebtNameColumn];
    a.credit = row[DebtCreditColumn];
    a.balance = Money::read(row[DebtBalanceColumn]);
    a.phone = row[DebtPhoneColumn];
    a.contact = row[DebtContactColumn];
    a.customerNumber = row[DebtCustomerColumn];
    // The initials stay empty because the list does not select 首拼; updateDebtAccount allows for
    // that.
    return a;
}

// Reports the first problem only, in the order of the checks, together with the column it
// concerns.
std::optional<DebtAccountProblem> debtAccountProblem(const DebtAccount &a)
{
    if (a.type.isEmpty())
        return DebtAccountProblem{QStringLiteral("类型不能为空！"), QStringLiteral("类型")};
    if (a.contact.isEmpty())
        return DebtAccountProblem{QStringLiteral("联系人不能为空！"), QStringLiteral("联系人")};
    if (a.name.isEmpty())
        return DebtAccountProblem{QStringLiteral("名称不能为空！"), QStringLiteral("名称")};
    // A credit score is a whole number: repayments add to it.
    bool whole = false;
    a.credit.trimmed().toLongLong(&whole);
    // At most nine characters after trimming, sign included: 999999999 passes and 1000000000 does
    // not. This keeps the value within a 32-bit integer.
    if (!whole || a.credit.trimmed().size() > 9)
        return DebtAccountProblem{QStringLiteral("信用度必须是整数！"), QStringLiteral("信用度")};
    // Lengths are checked after the required fields, and the first text too long for its column
    // ends the loop.
    for (const auto &[column, text] :
         {std::pair{QStringLiteral("账号"), a.number}, std::pair{QStringLiteral("类型"), a.type},
          std::pair{QStringLiteral("名称"), a.name}, std::pair{QStringLiteral("电话"), a.phone},
          std::pair{QStringLiteral("联系人"), a.contact}, std::pair{QStringLiteral("首拼"), a.initials},
          std::pair{QStringLiteral("编号"), a.customerNumber}}) {
        const QString problem = tooLongProblem(Table::debtAccounts, column, column, text);
        if (!problem.isEmpty())
            return DebtAccountProblem{problem, column};
    }
    return std::nullopt;
}

ProposedNumber proposeDebtAccountNumber(const Settings &settings)
{
    return proposeNumber(settings, DocumentKind::DebtAccount);
}

namespace {
bool insertAccount(DbConnection &db, const DebtAccount &a)
{
    // The balance is not among the values, so the new row gets what the table itself supplies. The
    // credit is trimmed because the check accepted it in trimmed form.
    ColumnValues values{{QStringLiteral("账号"), a.number},     {QStringLiteral("开户日期"), a.opened},
                        {QStringLiteral("类型"), a.type},       {QStringLiteral("名称"), a.name},
                        {QStringLiteral("信用度"), a.credit.trimmed()}, {QStringLiteral("电话"), a.phone},
                        {QStringLiteral("联系人"), a.contact},  {QStringLiteral("首拼"), a.initials},
                        {QStringLiteral("编号"), a.customerNumber}, {QStringLiteral("属性"), a.property}};
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return false;
    // The unique index refuses a duplicate too; asking first gives the same
    // answer on every engine without a failed statement inside the transaction.
    if (db.scalar(Sql::exactMatch(Table::debtAccounts, numberColumn, a.number, {QStringLiteral("ID")})).isValid()) {
        // No statement has failed at this point, so the reason is set by hand for whoever reads
        // db.errorText().
        db.setError(QStringLiteral("account number exists"));
        return false;
    }
    // A check that could not be read is no answer.
    if (db.errorText() != QLatin1String("no row"))
        return false;
    // The commit is tried only when the insert succeeded; otherwise the transaction ends without
    // one.
    return db.execute(Sql::insert(Table::debtAccounts, values)) && tx.commit();
}
} // namespace

DebtAddResult addDebtAccount(DbConnection &db, const Settings &settings, DebtAccount account,
                             const QString &proposedNumber, QString *storedNumber)
{
    // The message is dropped here, so a caller that wants to show it has to ask debtAccountProblem
    // itself.
    if (debtAccountProblem(account))
        return DebtAddResult::Failed;
    const NumberedSave numbering = storeNumbered(db, settings, DocumentKind::DebtAccount, account.number,
                                                 proposedNumber, [&](const QString &number) {
                                                     // The row is stored under the number handed in,
                                                     // which need not be the one typed. `account` is a
                                                     // copy, so the caller learns the final number only
                                                     // through storedNumber.
                                                     account.number = number;
                                                     return insertAccount(db, account);
                                                 });
    if (!numbering.stored)
        return DebtAddResult::Failed;
    if (storedNumber)
        *storedNumber = numbering.number;
    // The account is stored in both cases; the second result says only that the number counter was
    // not written, so adding it again would be wrong.
    return numbering.counted ? DebtAddResult::Added : DebtAddResult::AddedCounterNotWritten;
}

EditSave updateDebtAccount(DbConnection &db, const DebtAccount &shown, const DebtAccount &account)
{
    if (debtAccountProblem(account))
        return EditSave::Failed;
    // The list has no 首拼: the window makes it afresh from the name.
    ShownValues listed = shownValues(editableValues(shown));
    // Removed from the shown values only; the new initials are still written. An account taken
    // from the list has none, and comparing that empty text with the stored one would look like
    // another user's change.
    listed.removeIf([](const ShownValue &v) { return v.column == QStringLiteral("首拼"); });
    return updateShownRow(db, Table::debtAccounts, shown.id, listed, editableValues(account));
}

std::optional<DebtRemoval> deleteDebtAccount(DbConnection &db, qint64 id)
{
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return std::nullopt;
    // The number is read from the row itself: the list may be older than
    // another workstation's change.
    const QVariant number = db.scalar(Sql::selectById(Table::debtAccounts, {numberColumn}, id));
    // Without a number the dependent rows cannot be found, so a missing account ends here before
    // anything is deleted.
    if (!number.isValid())
        return std::nullopt;
    const QString text = number.toString();
    DebtRemoval removed;
    // The count is taken straight after its own statement, because rowsAffected tells of the
    // latest one.
    const auto removeOf = [&](const QString &table, int *count) {
        if (!db.execute(Sql::deleteMatching(table, numberColumn, text)))
            return false;
        *count = db.rowsAffected();
        return true;
    };
    // Repayments and debt lines go before the account, since they are found by its number and not
    // by its ID. A failure in any step returns without a commit.
    if (!removeOf(Table::repayments, &removed.repayments) || !removeOf(Table::debtLines, &removed.lines))
        return std::nullopt;
    // Anything but exactly one deleted row counts as failure, so the deletions above are not
    // committed without the account's own.
    if (!db.execute(Sql::deleteById(Table::debtAccounts, id)) || db.rowsAffected() != 1)
        return std::nullopt;
    if (!tx.commit())
        return std::nullopt;
    return removed;
}

Statement customerNamesByInitials(const Dialect &dialect, const QString &typed)
{
    const QStringList names{QStringLiteral("姓名")};
    // Empty text would match every customer. The statement without rows names the same column, so
    // the result keeps its shape.
    if (typed.isEmpty())
        return Sql::noRows(Table::customers, names);
    return Sql::containsSearch(dialect, Table::customers, QStringLiteral("首拼"), typed, names);
}

std::optional<CustomerTakeover> customerTakeover(DbConnection &db, const QString &customerName)
{
    RecordSet rs(db);
    // Takes the first customer of that name when several share it. A name nobody has and a failed
    // read both give nothing, so the caller cannot tell them apart by the result.
    if (!rs.openQuery(Sql::exactMatch(Table::customers, QStringLiteral("姓名"), customerName,
                                      {QStringLiteral("姓名"), QStringLiteral("编号"), QStringLiteral("单位"),
                                       QStringLiteral("手机"), QStringLiteral("电话")}))
        || rs.atEnd())
        return std::nullopt;
    // The customer's two phone columns become one text, mobile first, because an account has a
    // single 电话.
    return CustomerTakeover{rs.readText(0), rs.readText(1), rs.readText(2),
                            rs.readText(3) + u' ' + rs.readText(4)};
}

} // namespace shopdesk
