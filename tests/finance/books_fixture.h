/*
 * Gives the finance tests a starting point and the means to seed it. The helpers write rows
 * straight into the tables, past the finance functions under test, so a test can set up states
 * those functions would refuse or alter. The seeding helpers end in insert(), which hands back the
 * new row's id; tests keep that id and read single columns back through text(). Rows are tied
 * together by account number and document text, which the caller must keep matching.
 */
#pragma once
// A logged-in session on a fresh test database standing on 1 May 2012, with
// quick ways to put expenses, debt accounts, debt lines and repayments in.
#include "testsupport.h"

#include "common/clock.h"
#include "db/sqlshapes.h"
#include "finance/businessday.h"
#include "users/session.h"

namespace shopdesk::test {

// Each right is closed by a bar, the last one too. A test that needs a narrower user passes its
// own list in the same form.
inline const QString allBookRights =
    QStringLiteral("开支管理|开支新增|开支修改|开支删除|欠款管理|欠款新增|欠款修改|欠款删除|欠款回款|");

class BooksFixture : public SessionFixture {
public:
    // The time of day matters as well as the date: the repayment test reads 14:05:03 back as part
    // of a stamp.
    explicit BooksFixture(const QString &rights = allBookRights)
        : SessionFixture(rights, QDateTime(QDate(2012, 5, 1), QTime(14, 5, 3)))
    {
    }
    // The business day source is set through a free function and so is not tied to one fixture; an
    // empty one is put back to keep a test's source from reaching the next test.
    ~BooksFixture() { setBusinessDaySource({}); }

    // A failed seed row ends the whole run at once, since checks made on half-filled tables would
    // mislead. The id is read right after the write, before another insert can replace it.
    qint64 insert(const QString &table, const ColumnValues &values)
    {
        if (!test::write(db(), Sql::insert(table, values)))
            qFatal("insert into %s: %s", qPrintable(table), qPrintable(db().errorText()));
        return db().lastInsertId();
    }

    qint64 addExpense(const QString &date, const QString &name, const QString &kind, const QString &amount,
                      const QString &category = QStringLiteral("水电"))
    {
        return insert(QStringLiteral("开支"), {{QStringLiteral("时间"), date},
                                               {QStringLiteral("名称"), name},
                                               {QStringLiteral("类型"), kind},
                                               {QStringLiteral("分类"), category},
                                               {QStringLiteral("金额"), amount},
                                               {QStringLiteral("备注"), QStringLiteral("n")}});
    }

    // The initials stay WW and the customer number KH1 whatever name is passed, so two accounts
    // with different names still share both. The contact follows the name.
    qint64 addAccount(const QString &number, const QString &balance = QStringLiteral("100"),
                      const QString &credit = QStringLiteral("0"), const QString &name = QStringLiteral("王五"))
    {
        return insert(QStringLiteral("欠款"), {{QStringLiteral("账号"), number},
                                               {QStringLiteral("开户日期"), QStringLiteral("2012年4月1日")},
                                               {QStringLiteral("类型"), QStringLiteral("个人")},
                                               {QStringLiteral("名称"), name},
                                               {QStringLiteral("信用度"), credit},
                                               {QStringLiteral("欠款余额"), balance},
                                               {QStringLiteral("电话"), QStringLiteral("0571-1")},
                                               {QStringLiteral("联系人"), name},
                                               {QStringLiteral("首拼"), QStringLiteral("WW")},
                                               {QStringLiteral("编号"), QStringLiteral("KH1")},
                                               {QStringLiteral("属性"), QStringLiteral("可欠款")}});
    }

    // Writes only the line. The account's balance is not adjusted, and the state is not worked out
    // from the amount owed: a settled line needs both 0 and 已付 from the caller.
    qint64 addLine(const QString &account, const QString &document, const QString &total, const QString &owed,
                   const QString &state = QStringLiteral("欠"), const QString &category = QStringLiteral("销售"))
    {
        return insert(QStringLiteral("欠款详细"), {{QStringLiteral("单据"), document},
                                                   {QStringLiteral("账号"), account},
                                                   {QStringLiteral("客户"), QStringLiteral("KH1")},
                                                   {QStringLiteral("经手人"), QStringLiteral("admin")},
                                                   {QStringLiteral("分类"), category},
                                                   {QStringLiteral("合计"), total},
                                                   {QStringLiteral("还欠"), owed},
                                                   {QStringLiteral("日期"), QStringLiteral("2012年4月2日")},
                                                   {QStringLiteral("状态"), state},
                                                   {QStringLiteral("备注"), QString()}});
    }

    // Leaves the amounts on the debt line and the account as they are; it is there to be counted,
    // listed or deleted.
    qint64 addRepaymentRecord(const QString &account, const QString &document)
    {
        return insert(QStringLiteral("回款记录"), {{QStringLiteral("账号"), account},
                                                   {QStringLiteral("单号"), document},
                                                   {QStringLiteral("付款方式"), QStringLiteral("现金")},
                                                   {QStringLiteral("日期"), QStringLiteral("2012年4月3日")},
                                                   {QStringLiteral("付款金额"), QStringLiteral("1")},
                                                   {QStringLiteral("经手人"), QStringLiteral("admin")},
                                                   {QStringLiteral("备注"), QString()}});
    }

    QString text(const QString &table, qint64 id, const QString &column)
    {
        return database.storedText(table, id, column);
    }
    int count(const QString &table) { return database.count(table); }

};

} // namespace shopdesk::test
