/*
 * Writes test rows straight into the sales tables and reads them back as text, so a test can set
 * up a state without going through the saving code it checks. The add functions go through insert,
 * which stops the program on failure, so their results need no check. Orders are stored with fixed
 * customer and employee numbers, whether or not those rows exist. saleLine stands outside the
 * class and makes lines both for addOrder and for the code under test.
 */
#pragma once
// A logged-in session on a fresh test database standing on 1 May 2012, with
// quick ways to put goods, customers, employees and orders into it.
#include "shownsalesorder.h"
#include "testsupport.h"

#include "common/clock.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"
#include "sales/salesorder.h"
#include "users/session.h"

#include <QTest>

namespace shopdesk::test {

// Each name ends with "|", the last one too. Being inline, the list is one object however many
// test files include this header.
inline const QString allSalesRights =
    QStringLiteral("销售管理|销售新增|销售修改|销售删除|销售详细|财务审核|仓库发货|销售结单|");

class SalesOrderFixture : public SessionFixture {
public:
    // The session gets 14:07:09 on that day as its time, and addOrder's default date 20120501 is
    // the same day. Change both together.
    explicit SalesOrderFixture(const QString &rights = allSalesRights)
        : SessionFixture(rights, QDateTime(QDate(2012, 5, 1), QTime(14, 7, 9)))
    {
    }

    qint64 insert(const QString &table, const ColumnValues &values)
    {
        // qFatal ends the whole test run, so callers may use the returned ID unchecked. The ID has
        // to be read before another insert on this connection replaces it.
        if (!test::write(db(), Sql::insert(table, values)))
            qFatal("insert into %s: %s", qPrintable(table), qPrintable(db().errorText()));
        return db().lastInsertId();
    }

    // Goods with number, name, model, stock and retail price.
    qint64 addGoods(const QString &number, const QString &name, const QString &model, const QString &quantity,
                    const QString &price = QStringLiteral("100"))
    {
        // The name also fills 首拼, and the one price fills both 批价 and 出价, so a test can't tell
        // from the value which of the two columns was read.
        return insert(QStringLiteral("库存"), {{QStringLiteral("单据"), number},
                                               {QStringLiteral("名称"), name},
                                               {QStringLiteral("首拼"), name},
                                               {QStringLiteral("型号"), model},
                                               {QStringLiteral("单位"), QStringLiteral("台")},
                                               {QStringLiteral("批价"), price},
                                               {QStringLiteral("出价"), price},
                                               {QStringLiteral("数量"), quantity}});
    }

    // Numbers and names are not checked for duplicates here, so a test can store two customers of
    // the same name. The company is made from the name: 张三 gives 张三公司.
    qint64 addCustomer(const QString &number, const QString &name, const QString &initials = QString())
    {
        return insert(QStringLiteral("客户"), {{QStringLiteral("编号"), number},
                                               {QStringLiteral("姓名"), name},
                                               {QStringLiteral("首拼"), initials},
                                               {QStringLiteral("单位"), name + QStringLiteral("公司")},
                                               {QStringLiteral("地址"), QStringLiteral("人民路1号")},
                                               {QStringLiteral("手机"), QStringLiteral("13900000001")},
                                               {QStringLiteral("电话"), QStringLiteral("0571-1")}});
    }

    qint64 addEmployee(const QString &number, const QString &name)
    {
        return insert(QStringLiteral("员工"), {{QStringLiteral("编号"), number}, {QStringLiteral("姓名"), name}});
    }

    // The new row's ID is dropped.
    void addPickUp(const QString &name) { insert(QStringLiteral("提货"), {{QStringLiteral("提货名称"), name}}); }

    // A stored order with its lines (stock untouched); returns the order's ID.
    qint64 addOrder(const QString &number, const QString &state, const QList<SalesLine> &lines,
                    const QString &date = QStringLiteral("20120501"))
    {
        // The amount is worked out from the lines, so it agrees with them; no lines give "0". KH1
        // and YG1 are fixed, so a test that needs the customer or employee behind an order must
        // add them under these numbers. Columns not named here, such as 类型 and 备注, are left to the
        // table.
        const qint64 id = insert(QStringLiteral("销售"), {{QStringLiteral("单据"), number},
                                                        {QStringLiteral("时间"), date},
                                                        {QStringLiteral("工单"), state},
                                                        {QStringLiteral("客户"), QStringLiteral("KH1")},
                                                        {QStringLiteral("经手人"), QStringLiteral("YG1")},
                                                        {QStringLiteral("金额"), salesOrderTotal(lines).text()}});
        // Lines are tied to their order by its number, not by its ID, so two orders given the same
        // number would share their lines. The customer is stored here as a name, while the order
        // above holds a number.
        for (const SalesLine &l : lines)
            insert(QStringLiteral("销售详细"), {{QStringLiteral("主单据"), number},
                                                {QStringLiteral("单据"), l.goodsNumber},
                                                {QStringLiteral("客户"), QStringLiteral("张三")},
                                                {QStringLiteral("时间"), date},
                                                {QStringLiteral("名称"), l.name},
                                                {QStringLiteral("型号"), l.model},
                                                {QStringLiteral("单位"), l.unit},
                                                {QStringLiteral("数量"), l.quantity.text()},
                                                {QStringLiteral("单价"), l.price.text()},
                                                {QStringLiteral("合计"), l.total.text()}});
        return id;
    }

    QString text(const QString &table, qint64 id, const QString &column)
    {
        return database.storedText(table, id, column);
    }
    // Returns the stored text and not a number, so tests compare with "3" and the like.
    QString stock(qint64 goodsId) { return text(QStringLiteral("库存"), goodsId, QStringLiteral("数量")); }
    int count(const QString &table) { return database.count(table); }

    // Every row of a table as "column=value" lists, in ID order.
    QList<QStringList> rows(const QString &table, const QStringList &columns)
    {
        return labelledRows(db(), table, columns);
    }

    // The order as an edit window opened now shows it.
    SalesOrderShown shownOrder(qint64 orderId) { return shownSalesOrder(db(), orderId); }

};

// A line as the picker makes it of goods of that model.
inline SalesLine saleLine(const QString &goods, const QString &name, const QString &quantity, const QString &price,
                          const QString &model = QStringLiteral("X1"))
{
    SalesLine l;
    // The number "*" makes a custom line, which belongs to no goods row.
    l.goodsNumber = goods;
    l.name = name;
    l.model = model;
    l.unit = QStringLiteral("台");
    l.quantity = test::quantity(quantity);
    l.price = test::money(price);
    // lineTotal can come back empty, and the line then gets a default Money. A test that relies on
    // a very large total should check it first. A price of 0.15 and a quantity of 3 give 0.45.
    l.total = lineTotal(l.price, l.quantity).value_or(Money());
    return l;
}

} // namespace shopdesk::test
