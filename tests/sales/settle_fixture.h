/*
 * Inserts 欠款 rows for the settlement tests and fixes the column order in which they read back
 * accounts and debt lines, while the row id from addAccount lets a test find its account again.
 */
#pragma once
// Debt accounts and their lines beside the sales orders of the order fixture.
#include "salesorder_fixture.h"

namespace shopdesk::test {

// Tests fill this by position, number, name and balance first, so a new field belongs at the end.
struct AccountValues {
    QString number;
    QString name;
    QString balance;
    QString property = QStringLiteral("可欠款");
    QString credit = QStringLiteral("3");
    QString initials = QStringLiteral("ZS");
};

inline qint64 addAccount(SalesOrderFixture &f, const AccountValues &a)
{
    return f.insert(QStringLiteral("欠款"), {{QStringLiteral("账号"), a.number},
                                             {QStringLiteral("开户日期"), QStringLiteral("2012年3月27日")},
                                             {QStringLiteral("类型"), QStringLiteral("个人")},
                                             {QStringLiteral("名称"), a.name},
                                             {QStringLiteral("信用度"), a.credit},
                                             {QStringLiteral("欠款余额"), a.balance},
                                             {QStringLiteral("首拼"), a.initials},
                                             {QStringLiteral("属性"), a.property}});
}

inline const QStringList debtLineColumns =
    QString::fromUtf16(u"单据 账号 客户 经手人 分类 合计 还欠 日期 状态 备注").split(u' ');
// Tests index into this order: accounts[1][5] is the 欠款余额 of the second account.
inline const QStringList accountColumns =
    QString::fromUtf16(u"账号 开户日期 类型 名称 信用度 欠款余额 电话 联系人 首拼 编号 属性").split(u' ');

} // namespace shopdesk::test
