#pragma once
// The report connection on a standby that is behind, for the pages' tests.
#include "testsupport.h"

#include "db/sqlshapes.h"
#include "users/session.h"

#include <QTest>

namespace shopdesk::test {

// A workstation whose reports read on a copy of the shop's database that is
// a moment behind (as a standby that has not replayed the last saves yet),
// or, without the report connection, on the primary alone.
struct BehindFixture {
    BehindFixture(bool apart, const QString &rights, const QDateTime &now) : f(rights, now)
    {
        if (apart) {
            if (!behind.openAnother(f.session.reportConnection))
                qFatal("cannot open the copy behind");
            f.session.reportsApart = true;
        }
    }
    // The row goes into both: the copy had replayed it.
    qint64 insertInBoth(const QString &table, const ColumnValues &values)
    {
        const qint64 id = insertOnPrimary(table, values);
        if (!write(behind.db(), Sql::insert(table, values)) || behind.db().lastInsertId() != id)
            qFatal("insert into the copy of %s: %s", qPrintable(table), qPrintable(behind.db().errorText()));
        return id;
    }
    qint64 insertOnPrimary(const QString &table, const ColumnValues &values)
    {
        if (!write(f.db(), Sql::insert(table, values)))
            qFatal("insert into %s: %s", qPrintable(table), qPrintable(f.db().errorText()));
        return f.db().lastInsertId();
    }
    void updateOnPrimary(const QString &table, const ColumnValues &values, qint64 id)
    {
        if (!write(f.db(), Sql::updateById(table, values, id)))
            qFatal("update of %s: %s", qPrintable(table), qPrintable(f.db().errorText()));
    }

    TestDatabase behind; // closed after the session's connection to it
    SessionFixture f;
    MessageRecorder messages;
};

// The rows of a test's _data: the report connection behind, and no report
// connection (every read on the primary, as without ReportServer).
inline void addReportConnectionRows()
{
    QTest::addColumn<bool>("apart");
    QTest::newRow("report connection behind") << true;
    QTest::newRow("one connection") << false;
}

} // namespace shopdesk::test
