/*
 * Seeds a shop with one repaired but unsettled order and lets a test add stock and cost lines and
 * read the tables back as text. The constructor inserts the customer, worker, order and accounts
 * and keeps the IDs that later calls need. addGoods and addCost write plain rows without going
 * through the service code, so quantities and totals are exactly what the test passes in. rows()
 * labels each value with its column, so that a failed comparison names the field.
 */
#pragma once
// A service order with cost lines, the goods they took, a worker, a
// customer and debt accounts, for the settlement tests.
#include "servicefixture.h"

#include "db/recordset.h"

namespace shopdesk::test {

using namespace Qt::StringLiterals;

// The order of the names matters: rows() lists its values in this order, and the expected rows in
// the tests are written to match.
inline const QStringList serviceOrderColumns = QString::fromUtf16(
    u"编号 受理 预计 完成 客户 手机 电话 业务 工单 故障 品牌 型号 工作员 回访 备注 合计 业绩").split(u' ');
inline const QStringList serviceDebtLineColumns =
    QString::fromUtf16(u"单据 账号 客户 经手人 分类 合计 还欠 日期 状态 备注").split(u' ');

struct SettleShop {
    ServiceFixture f;
    qint64 order = 0;
    qint64 account = 0;
    qint64 otherAccount = 0;
    qint64 closedAccount = 0;

    SettleShop()
    {
        f.addCustomer(u"王五"_s, u"KH7"_s, u"WW"_s);
        f.addEmployee(u"赵师傅"_s, u"YG3"_s);
        order = f.addOrder(u"YW201251-1"_s, {{u"客户"_s, u"KH7"_s},
                                              {u"工作员"_s, u"YG3"_s},
                                              {u"工单"_s, u"修好"_s},
                                              {u"受理"_s, u"2012年4月28日"_s},
                                              {u"品牌"_s, u"海尔"_s},
                                              {u"业绩"_s, u"5"_s}});
        account = addAccount(u"QK20123271"_s, u"王五"_s, u"100.1"_s, u"可欠款"_s);
        // Same customer name as the account above, and a number that begins with that account's
        // whole number. A lookup by name or by the start of the number could charge the wrong one.
        otherAccount = addAccount(u"QK201232711"_s, u"王五"_s, u"7"_s, u"可欠款"_s);
        // The property 不欠款 is what makes a settlement on this account end in NoDebtAllowed.
        closedAccount = addAccount(u"QK20123273"_s, u"王伍"_s, u"0"_s, u"不欠款"_s);
    }

    qint64 addAccount(const QString &number, const QString &name, const QString &balance, const QString &property)
    {
        f.insert(u"欠款"_s, {{u"账号"_s, number},
                             {u"名称"_s, name},
                             {u"信用度"_s, u"2"_s},
                             {u"欠款余额"_s, balance},
                             {u"首拼"_s, u"WW"_s},
                             {u"属性"_s, property}});
        // Looked up by number, because two of the accounts share a name.
        return f.db().scalar(u"select ID from 欠款 where 账号=?"_s, {number}).toLongLong();
    }

    qint64 addGoods(const QString &number, const QString &name, const QString &quantity)
    {
        f.insert(u"库存"_s, {{u"单据"_s, number}, {u"名称"_s, name}, {u"型号"_s, u"M-"_s + name}, {u"数量"_s, quantity}});
        // The highest ID belongs to the row just inserted, as long as nothing else adds goods in
        // between.
        return f.db().scalar(u"select max(ID) from 库存"_s).toLongLong();
    }

    // A cost line of the order; returns its ID.
    qint64 addCost(const QString &goodsNumber, const QString &name, const QString &quantity, const QString &price,
                   const QString &total, const QString &orderNumber = u"YW201251-1"_s)
    {
        // 合计 is stored as given and not worked out from quantity and price, so the caller must
        // pass figures that agree.
        f.insert(u"业务费用"_s, {{u"业务编号"_s, orderNumber},
                                 {u"客户"_s, u"KH7"_s},
                                 {u"名称"_s, name},
                                 {u"型号"_s, u"M-"_s + name},
                                 {u"数量"_s, quantity},
                                 {u"单价"_s, price},
                                 {u"合计"_s, total},
                                 {u"日期"_s, u"2012年5月1日"_s},
                                 {u"单据"_s, goodsNumber}});
        return f.db().scalar(u"select max(ID) from 业务费用"_s).toLongLong();
    }

    QString text(const QString &table, qint64 id, const QString &column)
    {
        return f.database.storedText(table, id, column);
    }

    QList<QStringList> rows(const QString &table, const QStringList &columns)
    {
        QList<QStringList> out;
        RecordSet rs(f.db());
        // A failed read stops the whole run. An empty list would be worse, since a comparison of
        // before and after could then pass without having read anything.
        if (!rs.openQuery(Sql::selectAll(table, columns)))
            qFatal("read %s", qPrintable(table));
        for (; !rs.atEnd(); rs.moveNext()) {
            QStringList row;
            for (const QString &c : columns)
                row << c + u'=' + rs.readText(c);
            out << row;
        }
        return out;
    }
};

} // namespace shopdesk::test
