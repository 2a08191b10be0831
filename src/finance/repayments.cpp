/*
 * Builds the queries and column layouts for an account's debt lines, for the items behind a line
 * and for its earlier repayments, and books one repayment against one line. The lists come in
 * pairs: a statement selects columns by name and a ListColumn list names the same sources for
 * display, so both have to change together. Typed amounts are rounded to cents by repaymentAmount
 * and then checked as Money. bookRepayment runs that check again on the debt it reads inside its
 * transaction, then updates the line and the account and adds the repayment row.
 */
#include "finance/repayments.h"

#include "common/datetext.h"
#include "db/dbconnection.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"
#include "db/fieldlimits.h"
#include "db/tablenames.h"

#include <QTime>
#include <tuple>

namespace shopdesk {

namespace {
constexpr Qt::Alignment numberAlignment = Qt::AlignRight | Qt::AlignVCenter;

// Every display mode selects this list. Its order is that of the DebtLineColumn enum and of
// debtLineColumns, so a column added here needs its place in both.
const QStringList lineSources{QStringLiteral("ID"),   QStringLiteral("单据"), QStringLiteral("账号"),
                              QStringLiteral("客户"), QStringLiteral("经手人"), QStringLiteral("分类"),
                              QStringLiteral("合计"), QStringLiteral("还欠"), QStringLiteral("日期"),
                              QStringLiteral("状态"), QStringLiteral("备注")};

// Passes on only the pointer to the code map, so the map has to stay alive while the columns are
// in use. Without a map the source value has no name lookup.
ListColumn text(const QString &header, int width, const QString &source, const CodeMap *names = nullptr)
{
    return {header, width, source, names};
}
ListColumn number(const QString &header, int width, const QString &source)
{
    return {header, width, source, nullptr, numberAlignment};
}

// select ... from table where a=? and b=? order by ID, over the table's own columns.
Statement exactPair(const QString &table, const QString &first, const QVariant &firstValue, const QString &second,
                    const QVariant &secondValue, const QStringList &columns = {})
{
    return Sql::selectWhere(table, columns, {Sql::equals(first, firstValue), Sql::equals(second, secondValue)});
}
} // namespace

// debtLinesStatement compares against these same literals, so a caption changed here alone would
// make its mode invalid.
QStringList statementModes()
{
    return {QStringLiteral("显示全部"), QStringLiteral("显示欠款"), QStringLiteral("显示回款")};
}

Statement debtLinesStatement(const Dialect &dialect, const QString &mode, const QString &account)
{
    // Every text contains the empty text, so an empty account is refused before the contains
    // search could list the lines of all accounts.
    if (account.isEmpty())
        return Statement::invalid(QStringLiteral("no account"));
    if (mode == QStringLiteral("显示全部"))
        return Sql::containsSearch(dialect, Table::debtLines, QStringLiteral("账号"), account, lineSources);
    if (mode == QStringLiteral("显示欠款"))
        return exactPair(Table::debtLines, QStringLiteral("账号"), account, QStringLiteral("状态"), owingState,
                         lineSources);
    if (mode == QStringLiteral("显示回款"))
        return exactPair(Table::debtLines, QStringLiteral("账号"), account, QStringLiteral("状态"), paidState, lineSources);
    return Statement::invalid(QStringLiteral("no display mode ") + mode);
}

// Caption and source may differ: the heading 单号 shows the field 单据. The positions must stay those
// of DebtLineColumn.
QList<ListColumn> debtLineColumns(const CodeMap *customerNames)
{
    return {number(QStringLiteral("ID"), 45, QStringLiteral("ID")),
            text(QStringLiteral("单号"), 85, QStringLiteral("单据")),
            text(QStringLiteral("账号"), 85, QStringLiteral("账号")),
            text(QStringLiteral("客户"), 85, QStringLiteral("客户"), customerNames),
            text(QStringLiteral("经手人"), 70, QStringLiteral("经手人")),
            text(QStringLiteral("分类"), 45, QStringLiteral("分类")),
            number(QStringLiteral("合计"), 70, QStringLiteral("合计")),
            number(QStringLiteral("还欠"), 70, QStringLiteral("还欠")),
            text(QStringLiteral("日期"), 90, QStringLiteral("日期")),
            text(QStringLiteral("状态"), 50, QStringLiteral("状态")),
            text(QStringLiteral("备注"), 170, QStringLiteral("备注"))};
}

QList<ListColumn> documentItemColumns(const QString &category, const CodeMap *customerNames)
{
    // Sales lines keep their date in 时间, while any other category reads 日期. The source has to
    // match the last column that documentItemsStatement selects for the same category; the heading
    // stays 日期 in both cases.
    const QString dateSource = category == QStringLiteral("销售") ? QStringLiteral("时间") : QStringLiteral("日期");
    return {number(QStringLiteral("ID"), 45, QStringLiteral("ID")),
            text(QStringLiteral("客户"), 90, QStringLiteral("客户"), customerNames),
            text(QStringLiteral("名称"), 100, QStringLiteral("名称")),
            text(QStringLiteral("规格"), 90, QStringLiteral("型号")),
            number(QStringLiteral("数量"), 50, QStringLiteral("数量")),
            number(QStringLiteral("单价"), 70, QStringLiteral("单价")),
            number(QStringLiteral("合计"), 70, QStringLiteral("合计")),
            text(QStringLiteral("日期"), 90, dateSource)};
}

// The category picks the table and the field that holds the document number: 业务编号 for service
// costs, 主单据 for sales. Both selects return the same fields except for the last one, the date.
Statement documentItemsStatement(const Dialect &dialect, const QString &category, const QString &document)
{
    if (category == QStringLiteral("业务"))
        return Sql::containsSearch(dialect, Table::serviceCosts, QStringLiteral("业务编号"), document,
                                   {QStringLiteral("ID"), QStringLiteral("客户"), QStringLiteral("名称"),
                                    QStringLiteral("型号"), QStringLiteral("数量"), QStringLiteral("单价"),
                                    QStringLiteral("合计"), QStringLiteral("日期")});
    if (category == QStringLiteral("销售"))
        return Sql::containsSearch(dialect, Table::salesLines, QStringLiteral("主单据"), document,
                                   {QStringLiteral("ID"), QStringLiteral("客户"), QStringLiteral("名称"),
                                    QStringLiteral("型号"), QStringLiteral("数量"), QStringLiteral("单价"),
                                    QStringLiteral("合计"), QStringLiteral("时间")});
    return Statement::invalid(QStringLiteral("no category ") + category);
}

QList<ListColumn> repaymentColumns()
{
    return {number(QStringLiteral("ID"), 45, QStringLiteral("ID")),
            text(QStringLiteral("付款方式"), 70, QStringLiteral("付款方式")),
            number(QStringLiteral("回款金额"), 60, QStringLiteral("付款金额")),
            text(QStringLiteral("经手人"), 60, QStringLiteral("经手人")),
            text(QStringLiteral("日期"), 90, QStringLiteral("日期")),
            text(QStringLiteral("备注"), 125, QStringLiteral("备注"))};
}

// Matches the 账号 and 单号 that bookRepayment writes into each repayment row, so the two must keep
// using the same pair of values.
Statement repaymentsOfLineStatement(const QString &account, const QString &document)
{
    return exactPair(Table::repayments, QStringLiteral("账号"), account, QStringLiteral("单号"), document,
                     {QStringLiteral("ID"), QStringLiteral("付款方式"), QStringLiteral("付款金额"),
                      QStringLiteral("经手人"), QStringLiteral("日期"), QStringLiteral("备注")});
}

QStringList repaymentMethods()
{
    return {QStringLiteral("现金"), QStringLiteral("银联卡"), QStringLiteral("支票"), QStringLiteral("网银")};
}

// The parts are not padded with zeros, so 09:07:00 gives "9点7分0秒". The trailing space separates
// the stamp from a note put behind it. An invalid QTime would show -1 in all three places.
QString repaymentStamp(const QTime &moment)
{
    return QStringLiteral("%1点%2分%3秒执行回款操作 ").arg(moment.hour()).arg(moment.minute()).arg(moment.second());
}

// Text that does not parse gives nullopt. Otherwise finer digits are rounded, so "12.346" becomes
// 12.35, and that rounded amount is what gets compared and stored.
std::optional<MoneyText> repaymentAmount(const QString &typed)
{
    const std::optional<MoneyText> amount = MoneyText::parse(typed);
    if (!amount)
        return std::nullopt;
    return amount->rounded(2);
}

// Sorts out what only the text can tell (empty, not a number) and leaves the comparison to the
// Money overload. Text of blanks alone counts as empty.
AmountCheck checkRepaymentAmount(const QString &typed, const Money &outstanding)
{
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty())
        return AmountCheck::Empty;
    const std::optional<MoneyText> amount = repaymentAmount(trimmed);
    // Unparsable text that begins with a minus is reported as negative, so the user gets the
    // message about the sign instead of the one about digits.
    if (!amount)
        return trimmed.startsWith(u'-') ? AmountCheck::Negative : AmountCheck::NotNumber;
    return checkRepaymentAmount(*amount, outstanding);
}

// The sign is tested before zero and the upper limit last, so each refused amount gets one
// definite reason.
AmountCheck checkRepaymentAmount(const Money &amount, const Money &outstanding)
{
    if (amount.isNegative())
        return AmountCheck::Negative;
    if (amount.isZero())
        return AmountCheck::NotPositive;
    // The debt is rounded to cents like the amount. With 99.996 owed the limit is 100.00, and a
    // payment of 100.00 passes, though it exceeds the unrounded value.
    if (amount > outstanding.rounded(2))
        return AmountCheck::TooLarge;
    return AmountCheck::Ok;
}

// The switch has no default, and the return behind it covers a value outside the enum with an
// empty text.
QString amountCheckMessage(AmountCheck check)
{
    switch (check) {
    case AmountCheck::Ok: return {};
    case AmountCheck::Empty: return QStringLiteral("回款金额不能为空！");
    case AmountCheck::Negative: return QStringLiteral("严禁输入负数");
    case AmountCheck::NotPositive: return QStringLiteral("回款金额必须大于零！");
    case AmountCheck::NotNumber: return QStringLiteral("回款金额必须是数字！");
    case AmountCheck::TooLarge: return QStringLiteral("金额不能大于欠款金额！");
    }
    return {};
}

int creditChange(CreditVerdict verdict)
{
    switch (verdict) {
    case CreditVerdict::Good: return 1;
    case CreditVerdict::Bad: return -1;
    case CreditVerdict::VeryBad: return -2;
    case CreditVerdict::None: break;
    }
    return 0;
}

// Goes through the three free texts in the order method, handler, note and returns the first
// problem found. bookRepayment uses the same test, so a caller can ask beforehand and show the
// wording.
QString repaymentTextProblem(const Repayment &r)
{
    for (const auto &[column, caption, text] :
         {std::tuple{QStringLiteral("付款方式"), QStringLiteral("方式"), r.method},
          std::tuple{QStringLiteral("经手人"), QStringLiteral("经手人"), r.handler},
          std::tuple{QStringLiteral("备注"), QStringLiteral("备注"), r.note}}) {
        const QString problem = tooLongProblem(Table::repayments, column, caption, text);
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

// booked alone tells success. A check other than Ok means the amount was refused; booked false
// with check Ok means that something else stopped the booking. The outstanding, balance and credit
// fields are filled before the writes, so they hold stored values only when booked is true.
RepaymentResult bookRepayment(DbConnection &db, const Repayment &r)
{
    RepaymentResult result;
    // Tested before the transaction starts, so a text that is too long costs no lock.
    if (!repaymentTextProblem(r).isEmpty()) {
        db.setError(QStringLiteral("text too long"));
        return result;
    }
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return result;

    // The line as it stands now, locked: another workstation may have booked
    // against it since the statement was listed.
    RecordSet line(db);
    // A read that failed keeps its own reason (a lock wait is told as one).
    if (!line.openQuery(db.dialect().lockingSelect(QStringLiteral("单据,账号,合计,还欠"), Table::debtLines), {r.lineId}))
        return result;
    // The query itself worked but found no row, so the reason has to be set here.
    if (line.atEnd()) {
        db.setError(QStringLiteral("no debt line %1").arg(r.lineId));
        return result;
    }
    const QString document = line.readText(0);
    const QString account = line.readText(1);
    const Money total = Money::read(line.readText(2));
    const Money owed = Money::read(line.readText(3));
    line.close();
    // The ID alone does not prove that this is the line the user chose, so account and document
    // must also agree with what the caller passed in.
    if (account != r.account || document != r.document) {
        db.setError(QStringLiteral("the debt line belongs to another document"));
        return result;
    }
    // Repayments are in cents, as the amount box is checked.
    const MoneyText paid = r.amount.rounded(2);
    // The same amount seen as Money for the check and the arithmetic, while paid also supplies the
    // text stored in 付款金额.
    const Money &amount = paid;
    // An earlier check may have used an outdated 还欠; this one uses the value just read under the
    // lock.
    result.check = checkRepaymentAmount(amount, owed);
    if (result.check != AmountCheck::Ok)
        return result;

    // The account of exactly that number.
    const QVariant accountId = db.scalar(Sql::exactMatch(Table::debtAccounts, QStringLiteral("账号"), account,
                                                         {QStringLiteral("ID")}));
    // The locking read below goes by ID, so the account number is first resolved to one. Without
    // an account nothing is booked.
    if (!accountId.isValid())
        return result;
    RecordSet acc(db);
    if (!acc.openQuery(db.dialect().lockingSelect(QStringLiteral("信用度,欠款余额"), Table::debtAccounts),
                       {accountId.toLongLong()})
        || acc.atEnd())
        return result;
    // Integer division turns the scaled number into whole points and drops any fraction, so 12.5
    // counts as 12.
    qint64 credit = Quantity::read(acc.readText(0)).scaled() / Quantity::scale;
    const Money balance = Money::read(acc.readText(1));
    acc.close();
    // The verdict counts once per document: on its first repayment.
    if (total == owed)
        credit += creditChange(r.verdict);

    // What the line shows (in fen) is what is owed: paying that closes the
    // line, whatever finer digits an older row holds. The account loses
    // what the line loses, so that it keeps the sum of what its lines owe.
    const Money left = amount == owed.rounded(2) ? Money() : owed - amount;
    result.outstanding = left;
    // Subtracts what the line really loses, not the payment. With 100.004 owed, a balance of
    // 250.004 and 100.00 paid, left is 0 and the balance becomes 150.00; subtracting the payment
    // would leave 150.004. A part payment of 40.00 leaves 60.004 on the line and takes exactly
    // 40.00 off the balance.
    result.balance = balance - (owed - left);
    result.credit = QString::number(credit);

    // The state is written only when nothing is left, so a part payment keeps the line's present
    // state.
    ColumnValues lineValues{{QStringLiteral("还欠"), left.text()}};
    if (left.isZero())
        lineValues.append({QStringLiteral("状态"), paidState});
    // The || chain stops at the first write that fails and returns before the commit, with booked
    // still false.
    if (!db.execute(Sql::updateById(Table::debtLines, lineValues, r.lineId))
        || !db.execute(Sql::updateById(Table::debtAccounts,
                                       {{QStringLiteral("信用度"), result.credit},
                                        {QStringLiteral("欠款余额"), result.balance.text()}},
                                       accountId.toLongLong()))
        || !db.execute(Sql::insert(Table::repayments, {{QStringLiteral("账号"), account},
                                                       {QStringLiteral("单号"), document},
                                                       {QStringLiteral("付款方式"), r.method},
                                                       {QStringLiteral("日期"), dateText(r.date)},
                                                       {QStringLiteral("付款金额"), paid.text()},
                                                       {QStringLiteral("经手人"), r.handler},
                                                       {QStringLiteral("备注"), r.note}})))
        return result;
    result.booked = tx.commit();
    return result;
}

} // namespace shopdesk
