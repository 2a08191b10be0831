#pragma once
// A stand-in of the supply platform in the test database (an SQLite file, or
// a fresh schema on the PostgreSQL test server) with a few rows to work on.
#include "testsupport.h"

#include "db/dbconnection.h"
#include "platformtables.h"

#include <QSqlQuery>
#include <QVariant>

namespace shopdesk::test {

struct PlatformFixture {
    TestDatabase base;
    DbConnection &db() { return base.db(); }

    bool start() { return createPlatformTables(db()) && addPlatformSampleRows(db()); }

    bool run(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(db().database());
        return runStatement(q, sql, values);
    }

    // One column of an account's row as text ("" when there is no such row).
    QString account(const QString &number, const QString &column)
    {
        QSqlQuery q(db().database());
        if (!runStatement(q, QStringLiteral("select %1 from User_name where Number=?").arg(column), {number})
            || !q.next())
            return {};
        return q.value(0).toString();
    }
    QByteArray accountBytes(const QString &number, const QString &column)
    {
        QSqlQuery q(db().database());
        if (!runStatement(q, QStringLiteral("select %1 from User_name where Number=?").arg(column), {number})
            || !q.next())
            return {};
        return q.value(0).toByteArray();
    }
    int accounts(const QString &number)
    {
        QSqlQuery q(db().database());
        if (!runStatement(q, QStringLiteral("select count(*) from User_name where Number=?"), {number}) || !q.next())
            return -1;
        return q.value(0).toInt();
    }
};

} // namespace shopdesk::test
