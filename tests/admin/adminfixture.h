/*
 * Gives the administration tests a session and direct access to the tables behind it. The helpers
 * write rows straight through SQL, past the rules of the account functions, so a test can set up
 * states the windows would refuse. A failed insert or emptying ends the test program through
 * qFatal.
 */
#pragma once
// A logged-in administrator on a fresh test database with a default
// version.ini, and quick ways to put accounts and role templates into it.
#include "testsupport.h"

#include "common/passwordhash.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"
#include "users/session.h"

namespace shopdesk::test {

class AdminFixture : public SessionFixture {
public:
    AdminFixture() : SessionFixture(QString())
    {
        logInAs(QStringLiteral("admin"), QStringLiteral("管理员"));
    }

    // Changes only the session in memory; no account is looked up, so the name need not exist. The
    // permission text is the same for every role, and a test that needs a missing permission must
    // overwrite it afterwards.
    void logInAs(const QString &name, const QString &role)
    {
        session.userName = name;
        session.role = role;
        session.permissionText = QStringLiteral("用户管理|权限管理|密码修改|综合分类|基本设置|");
    }

    qint64 addRoleTemplate(const QString &name, const QString &permissions)
    {
        if (!test::write(db(), Sql::insert(QStringLiteral("权限策略"),
                                      {{QStringLiteral("名称"), name}, {QStringLiteral("权限策略"), permissions}})))
            qFatal("add template: %s", qPrintable(db().errorText()));
        return db().lastInsertId();
    }

    // An account whose password is stored hashed.
    qint64 addAccount(const QString &name, const QString &role, const QString &password = QStringLiteral("pw"),
                      const QString &permissions = QStringLiteral("库存新增|"))
    {
        if (!test::write(db(), Sql::insert(QStringLiteral("User1"), {{QStringLiteral("numbers"), name},
                                                                {QStringLiteral("cipher"), hashPassword(password)},
                                                                {QStringLiteral("jurisdiction"), role},
                                                                {QStringLiteral("权限"), permissions}})))
            qFatal("add account: %s", qPrintable(db().errorText()));
        return db().lastInsertId();
    }

    // A failed query and an unknown name both give 0.
    qint64 accountId(const QString &name)
    {
        RecordSet rs(db());
        if (!rs.openQuery(Sql::exactMatch(QStringLiteral("User1"), QStringLiteral("numbers"), name)) || rs.atEnd())
            return 0;
        return rs.readText(u"id").toLongLong();
    }

    // An unknown name is passed on as id 0, so use accountId first to tell a missing account from
    // an empty column.
    QString userText(const QString &name, const QString &column)
    {
        return database.storedText(QStringLiteral("User1"), accountId(name), column);
    }

    void emptyTable(const QString &table)
    {
        if (!test::write(db(), Sql::deleteAll(table)))
            qFatal("empty %s: %s", qPrintable(table), qPrintable(db().errorText()));
    }

    int count(const QString &table) { return database.count(table); }

};

} // namespace shopdesk::test
