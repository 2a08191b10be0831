/*
 * Supplies the finance tests with ledger rows, one helper for each kind of entry, all ending in
 * insert(), which stops the run if a write fails. Helpers take amounts as text, so tests can also
 * store values that are not plain numbers. fillKnownDay() and knownFigures() belong together: a
 * changed amount in one needs the matching change in the other. The document numbers come from one
 * shared counter, so repeated calls do not collide.
 */
#pragma once
// A logged-in session on a fresh test database, with helpers that write the
// rows the day's figures read, and a fixed clock.
#include "testsupport.h"

#include "common/clock.h"
#include "common/datetext.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"
#include "users/session.h"

#include <QDateTime>

namespace shopdesk::test {

class FiguresFixture : public SessionFixture {
public:
    // The clock stands at 18:00 on 20 May 2012 by default, later than the known day of 1 May, so
    // that day may be reviewed. The permission text covers viewing the figures as well as
    // reviewing them; tests can narrow it through the session.
    explicit FiguresFixture(const QDate &today = QDate(2012, 5, 20))
        : SessionFixture(QStringLiteral("营业数据|营业日审|"), QDateTime(today, QTime(18, 0)))
    {
    }

    void insert(const QString &table, const ColumnValues &values)
    {
        // qFatal() aborts the whole test program. A row lost silently would otherwise surface much
        // later as a wrong sum.
        if (!test::write(db(), Sql::insert(table, values)))
            qFatal("insert into %s: %s", qPrintable(table), qPrintable(db().errorText()));
    }

    // Only quantity and unit price are stored, so the day's figure has to multiply them: 3 at 10.5
    // gives 31.5.
    void stockIn(const QDate &day, const QString &quantity, const QString &price)
    {
        insert(QStringLiteral("进货日志"), {{QStringLiteral("名称"), QStringLiteral("硬盘")},
                                          {QStringLiteral("数量"), quantity},
                                          {QStringLiteral("进价"), price},
                                          {QStringLiteral("时间"), dateText(day)}});
    }
    void serviceOrder(const QDate &finished, const QString &total)
    {
        insert(QStringLiteral("业务"), {{QStringLiteral("编号"), QStringLiteral("YW%1").arg(++serial_)},
                                      {QStringLiteral("完成"), dateText(finished)},
                                      {QStringLiteral("合计"), total}});
    }
    // The model decides whether the line counts: in the known day the 15 without a model is in the
    // figure, the 99 with model X1 is not.
    void material(const QDate &day, const QString &model, const QString &total)
    {
        insert(QStringLiteral("业务费用"), {{QStringLiteral("名称"), QStringLiteral("焊锡")},
                                          {QStringLiteral("型号"), model},
                                          {QStringLiteral("合计"), total},
                                          {QStringLiteral("日期"), dateText(day)}});
    }
    // A sale is dated by its settlement and counts only in state 结单; the known day also holds one
    // that is still 待审核.
    void sale(const QDate &settled, const QString &state, const QString &amount)
    {
        insert(QStringLiteral("销售"), {{QStringLiteral("单据"), QStringLiteral("XS%1").arg(++serial_)},
                                      {QStringLiteral("结单时间"), dateText(settled)},
                                      {QStringLiteral("工单"), state},
                                      {QStringLiteral("金额"), amount}});
    }
    void dayBook(const QDate &day, const QString &kind, const QString &amount)
    {
        insert(QStringLiteral("开支"), {{QStringLiteral("时间"), dateText(day)},
                                      {QStringLiteral("名称"), QStringLiteral("杂费")},
                                      {QStringLiteral("类型"), kind},
                                      {QStringLiteral("金额"), amount}});
    }
    // The same total goes into 合计 and 还欠, so the debt starts out wholly unpaid. The clerk matters
    // to the detail page, which filters debts by operator.
    void debtLine(const QDate &day, const QString &total, const QString &clerk = QStringLiteral("admin"))
    {
        insert(QStringLiteral("欠款详细"), {{QStringLiteral("单据"), QStringLiteral("QK%1").arg(++serial_)},
                                          {QStringLiteral("账号"), QStringLiteral("ZH1")},
                                          {QStringLiteral("客户"), QStringLiteral("张三")},
                                          {QStringLiteral("经手人"), clerk},
                                          {QStringLiteral("分类"), QStringLiteral("销售")},
                                          {QStringLiteral("合计"), total},
                                          {QStringLiteral("还欠"), total},
                                          {QStringLiteral("日期"), dateText(day)},
                                          {QStringLiteral("备注"), QStringLiteral("赊账")}});
    }
    void repayment(const QDate &day, const QString &amount)
    {
        insert(QStringLiteral("回款记录"), {{QStringLiteral("账号"), QStringLiteral("ZH1")},
                                          {QStringLiteral("单号"), QStringLiteral("HK%1").arg(++serial_)},
                                          {QStringLiteral("付款方式"), QStringLiteral("现金")},
                                          {QStringLiteral("日期"), dateText(day)},
                                          {QStringLiteral("付款金额"), amount},
                                          {QStringLiteral("备注"), QStringLiteral("还款")}});
    }
    // A reviewed day as stored in 数据: the nine figures in order, 最终盘点 last.
    void storedDay(const QString &day, const QStringList &figures)
    {
        // Figures are matched to these columns by position, so reordering the names would shift
        // the values of each caller.
        static const QStringList names{
            QStringLiteral("入库总额"), QStringLiteral("业务总额"), QStringLiteral("业务杂项"),
            QStringLiteral("员工工资"), QStringLiteral("销售总额"), QStringLiteral("开支收入"),
            QStringLiteral("开支支出"), QStringLiteral("欠款总额"), QStringLiteral("回款金额"),
            QStringLiteral("最终盘点")};
        ColumnValues values{{QStringLiteral("统计时间"), day}};
        // value() pads a short list with 0 and does not read past its end: a list holding only 100
        // sets 入库总额 to 100 and the other nine columns to 0.
        for (int i = 0; i < names.size(); ++i)
            values.append({names[i], figures.value(i, QStringLiteral("0"))});
        insert(QStringLiteral("数据"), values);
    }

    // The known day of the checks: 2012年5月1日 with rows on other days around it.
    static QDate knownDay() { return QDate(2012, 5, 1); }
    void fillKnownDay()
    {
        const QDate d = knownDay();
        // The neighbouring day gets conspicuous amounts such as 999 or 888, so a wrong date filter
        // changes the expected figures visibly.
        const QDate other = d.addDays(1);
        stockIn(d, QStringLiteral("3"), QStringLiteral("10.5"));
        stockIn(other, QStringLiteral("1"), QStringLiteral("999"));
        serviceOrder(d, QStringLiteral("120"));
        serviceOrder(other, QStringLiteral("888"));
        material(d, QString(), QStringLiteral("15"));
        material(d, QStringLiteral("X1"), QStringLiteral("99"));
        sale(d, QStringLiteral("结单"), QStringLiteral("200"));
        sale(d, QStringLiteral("结单"), QStringLiteral("50"));
        sale(d, QStringLiteral("待审核"), QStringLiteral("777"));
        sale(other, QStringLiteral("结单"), QStringLiteral("666"));
        dayBook(d, QStringLiteral("收入"), QStringLiteral("30"));
        dayBook(d, QStringLiteral("支出"), QStringLiteral("20"));
        dayBook(other, QStringLiteral("收入"), QStringLiteral("555"));
        debtLine(d, QStringLiteral("50"));
        debtLine(other, QStringLiteral("444"));
        repayment(d, QStringLiteral("40"));
        repayment(other, QStringLiteral("333"));
    }
    // The texts of the known day's ten figures.
    static QStringList knownFigures()
    {
        // In order: 3 × 10.5 = 31.5 for stock, one service order of 120, materials 15, no wages,
        // and settled sales of 200 + 50. The final figure works out as 120 + 250 + 30 + 40 - 31.5
        // - 20 - 50 = 338.5, without the 15 for materials.
        return {QStringLiteral("31.5"), QStringLiteral("120"), QStringLiteral("15"), QStringLiteral("0"),
                QStringLiteral("250"),  QStringLiteral("30"),  QStringLiteral("20"), QStringLiteral("50"),
                QStringLiteral("40"),   QStringLiteral("338.5")};
    }

    // Public so that tests can queue answers and read the recorded messages; it lives as long as
    // the fixture.
    MessageRecorder messages;

private:
    // Raised before use, so numbering starts at 1, and shared by all prefixes: in the known day
    // the service orders are YW1 and YW2 and the first sale is XS3.
    int serial_ = 0;
};

} // namespace shopdesk::test
