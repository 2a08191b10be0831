/*
 * Gives service tests their starting data with one call per row. All add functions go through
 * insert, which stops the program on a failed write, so a test never runs on half its data. Lesser
 * columns are made up from the name or number passed in, which lets a test foresee them. Rows
 * point to each other by number text, and nothing here checks that the other row exists.
 */
#pragma once
// A logged-in session on a fresh test database standing on 1 May 2012, and
// quick ways to put customers, employees, service orders and their cost,
// complaint and follow-up lines into it.
#include "testsupport.h"

#include "common/clock.h"
#include "common/ui/photobox.h"
#include "db/sqlshapes.h"
#include "people/customers.h"
#include "users/session.h"

namespace shopdesk::test {

// Each right ends with a bar, the last one included; a test with fewer rights passes a shorter
// string in the same form.
inline const QString allServiceRights =
    QStringLiteral("业务管理|业务新增|业务修改|业务删除|业务费用|业务投诉|业务结单|业务查看|员工管理|员工新增|员工修改|员工删除|");

// One order's columns by name; unnamed ones stay empty.
using OrderColumns = QList<std::pair<QString, QString>>;

class ServiceFixture : public SessionFixture {
public:
    explicit ServiceFixture(const QString &rights = allServiceRights)
        : SessionFixture(rights, QDateTime(QDate(2012, 5, 1), QTime(14, 7, 9)))
    {
        // The check is set on the PhotoBox class, not held by this object. It reports no camera
        // for the life of the fixture, and the destructor has to clear it again.
        PhotoBox::setCameraCheck([] { return false; });
    }
    ~ServiceFixture() { PhotoBox::setCameraCheck({}); }

    void insert(const QString &table, const ColumnValues &values)
    {
        const Statement s = Sql::insert(table, values);
        if (!test::write(db(), s))
            qFatal("insert into %s: %s %s", qPrintable(table), qPrintable(db().errorText()), qPrintable(s.error));
    }

    // 张三 with KH1 gets the mobile number 139KH1, the phone 0571-KH1 and the address 杭州张三.
    void addCustomer(const QString &name, const QString &number, const QString &initials)
    {
        insert(QStringLiteral("客户"), {{QStringLiteral("编号"), number},
                                        {QStringLiteral("姓名"), name},
                                        {QStringLiteral("首拼"), initials},
                                        {QStringLiteral("手机"), QStringLiteral("139") + number},
                                        {QStringLiteral("电话"), QStringLiteral("0571-") + number},
                                        {QStringLiteral("地址"), QStringLiteral("杭州") + name}});
    }

    void addEmployee(const QString &name, const QString &number)
    {
        insert(QStringLiteral("员工"), {{QStringLiteral("编号"), number}, {QStringLiteral("姓名"), name}});
    }

    // The ID is looked up by number, so a number used twice in a test may return the other order's
    // ID. 编号 is already set and must not be repeated in columns.
    qint64 addOrder(const QString &number, const OrderColumns &columns = {})
    {
        ColumnValues values{{QStringLiteral("编号"), number}};
        for (const auto &[column, text] : columns)
            values.append({column, text});
        insert(QStringLiteral("业务"), values);
        return db().scalar(QStringLiteral("select ID from 业务 where 编号=?"), {number}).toLongLong();
    }

    // One piece, so price and amount are the same. 电容 gets the model M-电容 and the document D-电容.
    void addCost(const QString &orderNumber, const QString &name, const QString &amount)
    {
        insert(QStringLiteral("业务费用"), {{QStringLiteral("业务编号"), orderNumber},
                                            {QStringLiteral("名称"), name},
                                            {QStringLiteral("型号"), QStringLiteral("M-") + name},
                                            {QStringLiteral("数量"), QStringLiteral("1")},
                                            {QStringLiteral("单价"), amount},
                                            {QStringLiteral("合计"), amount},
                                            {QStringLiteral("日期"), QStringLiteral("2012年5月1日")},
                                            {QStringLiteral("单据"), QStringLiteral("D-") + name}});
    }

    void addComplaint(const QString &orderNumber, const QString &content)
    {
        insert(QStringLiteral("投诉"), {{QStringLiteral("业务编号"), orderNumber}, {QStringLiteral("内容"), content}});
    }

    void addFollowUp(const QString &orderNumber, const QString &opinion)
    {
        insert(QStringLiteral("回访记录"),
               {{QStringLiteral("业务编号"), orderNumber}, {QStringLiteral("客户评价"), opinion}});
    }

    // Reads the stored row, so it shows what the code under test wrote.
    QString orderText(qint64 id, const QString &column) { return database.storedText(QStringLiteral("业务"), id, column); }
    int count(const QString &table) { return database.count(table); }
    QString setting(const QString &section, const QString &key) { return session.settings.read(section, key); }

};

} // namespace shopdesk::test
