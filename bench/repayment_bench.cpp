// Group "repay": debt accounts and their lines (--rows sets the debt lines;
// accounts are a tenth, earlier repayments half as many).
//  - booking one repayment (the line read with its lock, the account found
//    by its number and read with its lock, the line and account updates and
//    the repayment insert, in one write transaction) against those bare
//    statements in one transaction.
#include "benchdata.h"
#include "measure.h"

#include "common/datetext.h"
#include "db/dbconnection.h"
#include "db/schema.h"
#include "finance/repayments.h"

#include <QDate>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTime>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace shopdesk::bench {

using namespace Qt::StringLiterals;

namespace {

// Pads the index to six digits, so 42 gives QK2012000042. The generated rows and both measured
// sides build account numbers here, which keeps them matching.
QString accountNumber(int i) { return u"QK2012%1"_s.arg(i, 6, 10, QChar(u'0')); }

bool generate(DbConnection &db, int lines, int accounts)
{
    Transaction tx(db, Tx::Write);
    const bool ok =
        insertGeneratedRows(db, u"欠款"_s, {u"账号"_s, u"开户日期"_s, u"类型"_s, u"名称"_s, u"信用度"_s, u"欠款余额"_s, u"属性"_s},
                   accounts,
                   [](int i) {
                       return QVariantList{accountNumber(i), u"2012年1月1日"_s, u"个人"_s,
                                           u"客户"_s + QString::number(i), u"0"_s, u"100000000"_s, u"可欠款"_s};
                   })
        && insertGeneratedRows(db, u"欠款详细"_s,
                      {u"单据"_s, u"账号"_s, u"客户"_s, u"经手人"_s, u"分类"_s, u"合计"_s, u"还欠"_s, u"日期"_s, u"状态"_s},
                      lines,
                      [accounts](int i) {
                          return QVariantList{u"XS%1"_s.arg(i), accountNumber(i % accounts), u"KH1"_s, u"admin"_s,
                                              u"销售"_s, u"100000"_s, u"100000"_s, u"2012年1月2日"_s, u"欠"_s};
                      })
        && insertGeneratedRows(db, u"回款记录"_s, {u"账号"_s, u"单号"_s, u"付款方式"_s, u"日期"_s, u"付款金额"_s, u"经手人"_s},
                      lines / 2, [accounts](int i) {
                          return QVariantList{accountNumber(i % accounts), u"XS%1"_s.arg(i), u"现金"_s,
                                              u"2012年1月3日"_s, u"1"_s, u"admin"_s};
                      });
    return ok && tx.commit();
}

// The statements a repayment needs, run bare in one transaction.
void bareRepayment(DbConnection &db, qint64 lineId, const QString &account, const QString &document)
{
    // A new query for every statement keeps the results of earlier ones readable: acc is still
    // read after the line update has run.
    const auto run = [&db](const QString &sql, const QVariantList &values) {
        QSqlQuery q(db.database());
        runStatement(q, sql, values);
        return q;
    };
    db.begin(Tx::Write);
    // The line is read before the account, and the columns are read by position, so value(3) is
    // 还欠. The caller must pass a line and an account that exist, because the results of next() are
    // not checked.
    QSqlQuery line = run(db.dialect().lockingSelect(u"单据,账号,合计,还欠"_s, u"欠款详细"_s), {lineId});
    line.next();
    const double owed = line.value(3).toString().toDouble();
    // The account is known here by its number, while the locking read takes an ID, hence two
    // reads. If a number occurred twice, the lowest ID would be used.
    QSqlQuery id = run(u"select ID from 欠款 where 账号=? order by ID"_s, {account});
    id.next();
    const qint64 accountId = id.value(0).toLongLong();
    QSqlQuery acc = run(db.dialect().lockingSelect(u"信用度,欠款余额"_s, u"欠款"_s), {accountId});
    acc.next();
    const double balance = acc.value(1).toString().toDouble();
    run(u"update 欠款详细 set 还欠=? where ID=?"_s, {QString::number(owed - 0.01), lineId});
    run(u"update 欠款 set 信用度=?,欠款余额=? where ID=?"_s,
        {acc.value(0).toString(), QString::number(balance - 0.01), accountId});
    run(u"insert into 回款记录(账号,单号,付款方式,日期,付款金额,经手人,备注) values (?,?,?,?,?,?,?)"_s,
        {account, document, u"现金"_s, u"2012年5月1日"_s, u"0.01"_s, u"admin"_s, u"14点5分3秒执行回款操作 "_s});
    db.commit();
}

} // namespace

int runRepaymentBench(int rows)
{
    const int lines = rows;
    const int accounts = std::max(1, rows / 10);
    // Declared before db, so that db is destroyed first and the folder with its file afterwards.
    QTemporaryDir dir;
    DbConnection db;
    QElapsedTimer t;
    t.start();
    if (!db.openSqlite(dir.filePath(u"bench.db"_s)) || !createSchemaWithSeed(db) || !generate(db, lines, accounts)) {
        qWarning("repay: cannot build the data: %s", qPrintable(db.errorText()));
        return 1;
    }
    std::printf("repay-data (sqlite): %d accounts, %d debt lines, %d repayments in %.1f s\n", accounts, lines,
                lines / 2, t.elapsed() / 1000.0);
    std::fflush(stdout);

    // The fixed seed repeats the same picks on every run. Both sides draw from this one sequence,
    // so they work on different lines of the same data.
    QRandomGenerator random(20120501);
    // The autonumbers of the generated lines run from 1.
    const auto pick = [&] { return int(random.bounded(lines)); };
    int failures = 0;
    const auto [booked, bare] = pairedMedianCpuMs(
        21,
        [&] {
            // Each turn books 20 repayments, so that the times are measurable.
            for (int k = 0; k < 20; ++k) {
                const int i = pick();
                Repayment r;
                // ID, account and document must describe the same generated row. With 100
                // accounts, i = 142 gives ID 143, account QK2012000042 and document XS142.
                r.lineId = i + 1;
                r.account = accountNumber(i % accounts);
                r.document = u"XS%1"_s.arg(i);
                r.method = u"现金"_s;
                r.date = QDate(2012, 5, 1);
                r.amount = Money::fromUnits(100);
                r.handler = u"admin"_s;
                r.note = repaymentStamp(QTime(14, 5, 3));
                // A refused booking does not stop the measurement. It is counted, and the group
                // returns 1 after the times are reported, since a refusal may cost less than a
                // booking.
                if (!bookRepayment(db, r).booked)
                    ++failures;
            }
        },
        [&] {
            for (int k = 0; k < 20; ++k) {
                const int i = pick();
                bareRepayment(db, i + 1, accountNumber(i % accounts), u"XS%1"_s.arg(i));
            }
        });
    report(u"repay-book-20-repayments (process time)"_s, booked, bare);
    if (failures > 0) {
        std::printf("repay: %d repayments failed\n", failures);
        return 1;
    }
    return 0;
}

} // namespace shopdesk::bench
