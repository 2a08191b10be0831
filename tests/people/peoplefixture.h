/*
 * Seeds customer, repair cost and sales rows for the customer tests. Customers go in through the
 * program's own addCustomer, while the other two kinds are plain inserts of fixed values. A write
 * that fails ends the whole run through qFatal, so a test never goes on with a row missing. Repair
 * costs name their customer by number and sales lines by name, so a test must pass the right one
 * of the two.
 */
#pragma once
// A logged-in session on a fresh test database standing on 1 May 2012, and
// quick ways to put customers, repair costs and sales lines into it.
#include "testsupport.h"

#include "common/clock.h"
#include "common/ui/photobox.h"
#include "db/sqlshapes.h"
#include "people/customers.h"
#include "users/session.h"


namespace shopdesk::test {

// Every right ends with a bar, the last one included. Being inline, the string is one object
// shared by all sources that include this header.
inline const QString allCustomerRights = QStringLiteral("客户管理|客户新增|客户修改|客户删除|客户查看|");

class PeopleFixture : public SessionFixture {
public:
    explicit PeopleFixture(const QString &rights = allCustomerRights)
        : SessionFixture(rights, QDateTime(QDate(2012, 5, 1), QTime(14, 7, 9)))
    {
        // No camera device is asked for: the machine's may be slow to list.
        PhotoBox::setCameraCheck([] { return false; });
    }
    // The check is static and so outlives the fixture. Left in place, it would go on answering for
    // tests that use PhotoBox without this class.
    ~PeopleFixture() { PhotoBox::setCameraCheck({}); }

    // A customer with every required field; returns its ID.
    qint64 addCustomer(const QString &name, const QString &number, const QString &added = QStringLiteral("2012年5月1日"),
                       const QString &income = QStringLiteral("1500-2000"))
    {
        Customer c;
        c.number = number;
        c.name = name;
        // Latin names are raised to capitals, "ab" to "AB". Chinese characters have no case, so
        // such a name serves as its own initials.
        c.initials = name.toUpper();
        c.sex = QStringLiteral("男");
        c.type = QStringLiteral("老客");
        c.income = income;
        // Both phones are built from the number: "001" gives 139001 and 0571-001. Customers with
        // different numbers therefore never share a phone.
        c.mobile = QStringLiteral("139") + number;
        c.phone = QStringLiteral("0571-") + number;
        c.address = QStringLiteral("杭州") + name;
        c.added = added;
        qint64 id = 0;
        // The namespace is needed: inside the class the plain name finds the member above, which
        // hides the free function.
        if (!shopdesk::addCustomer(db(), c, &id))
            qFatal("add customer: %s", qPrintable(db().errorText()));
        return id;
    }

    // One piece at 12.5, so the total is 12.5 too. Rows from several calls differ only in customer
    // and item.
    void addRepairCost(const QString &customerNumber, const QString &item)
    {
        if (!test::write(db(), Sql::insert(QStringLiteral("业务费用"),
                                      {{QStringLiteral("业务编号"), QStringLiteral("YW1")},
                                       {QStringLiteral("客户"), customerNumber},
                                       {QStringLiteral("名称"), item},
                                       {QStringLiteral("型号"), QStringLiteral("M1")},
                                       {QStringLiteral("数量"), QStringLiteral("1")},
                                       {QStringLiteral("单价"), QStringLiteral("12.5")},
                                       {QStringLiteral("合计"), QStringLiteral("12.5")},
                                       {QStringLiteral("日期"), QStringLiteral("2012年5月1日")},
                                       {QStringLiteral("单据"), QStringLiteral("D1")}})))
            qFatal("add repair cost: %s", qPrintable(db().errorText()));
    }

    // Two pieces at 100.1 make 200.2. The day is written as 20120501, not in the 2012年5月1日 form
    // that customers and repair costs use.
    void addSalesLine(const QString &customerName, const QString &item, const QString &day = QStringLiteral("20120501"))
    {
        if (!test::write(db(), Sql::insert(QStringLiteral("销售详细"),
                                      {{QStringLiteral("主单据"), QStringLiteral("XS1")},
                                       {QStringLiteral("单据"), QStringLiteral("7")},
                                       {QStringLiteral("客户"), customerName},
                                       {QStringLiteral("时间"), day},
                                       {QStringLiteral("名称"), item},
                                       {QStringLiteral("型号"), QStringLiteral("M2")},
                                       {QStringLiteral("单位"), QStringLiteral("台")},
                                       {QStringLiteral("数量"), QStringLiteral("2")},
                                       {QStringLiteral("单价"), QStringLiteral("100.1")},
                                       {QStringLiteral("合计"), QStringLiteral("200.2")}})))
            qFatal("add sales line: %s", qPrintable(db().errorText()));
    }

    QString customerText(qint64 id, const QString &column)
    {
        return database.storedText(QStringLiteral("客户"), id, column);
    }

    int count(const QString &table) { return database.count(table); }

};

} // namespace shopdesk::test
