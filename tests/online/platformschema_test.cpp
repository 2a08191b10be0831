/*
 * Checks the statement builder against the supply platform's table definitions. A statement built
 * with a wrong name, an overlong text or no condition must carry its reason as an error, and the
 * write must fail with that same reason. The other tests pin the SQL and value order of an update
 * that adds to a column, and keep the platform's tables apart from the shop's own.
 */
#include "testregistry.h"
#include "testsupport.h"

#include "db/dbconnection.h"
#include "db/schema.h"
#include "db/sqlshapes.h"
#include "online/platformschema.h"

#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

// Needed for Statement to be a column of test data; it has to stand at global scope, before the
// first use.
Q_DECLARE_METATYPE(shopdesk::Statement)

class PlatformSchemaTest : public QObject {
    Q_OBJECT

private slots:
    void unknownPlatformNamesGiveInvalidStatements_data()
    {
        QTest::addColumn<Statement>("statement");
        QTest::addColumn<QString>("reason");
        const TableDef &accounts = platformAccounts();
        const Sql::Condition demo = Sql::equals(u"Number"_s, u"demo"_s);
        QTest::newRow("select: unknown column")
            << Sql::selectWhere(accounts, {u"Colour"_s}, {demo}) << u"no column Colour in table User_name"_s;
        QTest::newRow("count: unknown condition column")
            << Sql::countRows(accounts, {Sql::equals(u"Colour"_s, u"red"_s)}) << u"no column Colour in table User_name"_s;
        QTest::newRow("update: unknown column")
            << Sql::updateWhere(accounts, {{u"Colour"_s, u"red"_s}}, {demo}) << u"no column Colour in table User_name"_s;
        // The list of plain values is empty, so the error can only come from the column to be
        // added to.
        QTest::newRow("update: unknown step column")
            << Sql::updateWhere(accounts, {}, {demo}, {{u"Coins"_s, 5}}) << u"no column Coins in table User_name"_s;
        // Without a condition the update would reach every account, so it is refused.
        QTest::newRow("update: no condition")
            << Sql::updateWhere(accounts, {{u"Cash"_s, 0}}, {}) << u"no condition for the update of User_name"_s;
        // 51 characters against a limit of 50, the shortest text that must fail.
        QTest::newRow("update: text too long")
            << Sql::updateWhere(accounts, {{u"IP"_s, QString(51, u'1')}}, {demo})
            << u"value too long for User_name.IP: 51 characters, at most 50"_s;
        QTest::newRow("insert: unknown column")
            << Sql::insert(accounts, {{u"Number"_s, u"x"_s}, {u"Colour"_s, u"red"_s}})
            << u"no column Colour in table User_name"_s;
        // The missing column belongs to the child table, so the message names Secondclass and not
        // the main table.
        QTest::newRow("tree: unknown child column")
            << Sql::selectWithChildCount(platformMainCategories(), {u"name"_s}, {}, platformSubCategories(),
                                         u"Parent"_s, u"zid"_s)
            << u"no column Parent in table Secondclass"_s;
    }

    void unknownPlatformNamesGiveInvalidStatements()
    {
        QFETCH(Statement, statement);
        QFETCH(QString, reason);
        QVERIFY(!statement.isValid());
        QCOMPARE(statement.error, reason);
        // Refused with the reason before anything reaches a database.
        test::TestDatabase t;
        QVERIFY(!test::write(t.db(), statement));
        QCOMPARE(t.db().errorText(), reason);
    }

    void stepsAreAddedOnTheServer()
    {
        const Statement s = Sql::updateWhere(platformAccounts(), {{u"experience"_s, 0}},
                                             {Sql::equals(u"Number"_s, u"demo"_s)}, {{u"Grade"_s, 1}});
        // "experience" is found whatever its case and written as the table defines it. The step
        // becomes Grade=Grade+?, so the server adds to the value it holds at that moment.
        QCOMPARE(s.sql, u"update User_name set Experience=?,Grade=Grade+? where Number=?"_s);
        // The values follow the question marks: plain values, then steps, then conditions.
        QCOMPARE(s.values, (QVariantList{0, qint64(1), u"demo"_s}));
    }

    void platformTablesAreNotTheShops()
    {
        test::TestDatabase fresh;
        for (const TableDef &t : platformTableDefinitions()) {
            QVERIFY2(!findTable(t.name), qPrintable(t.name));
            // Names are compared without regard to case, because SQLite treats names differing
            // only in case as the same table.
            for (const TableDef &shop : tableDefinitions())
                QVERIFY2(shop.name.compare(t.name, Qt::CaseInsensitive) != 0, qPrintable(t.name));
            const QVariant found = fresh.db().scalar(fresh.db().dialect().tableExistsQuery(), {t.name});
            QVERIFY2(found.isValid(), qPrintable(fresh.db().errorText()));
            // The query gives a count, so a missing table is a valid 0, while an invalid value
            // means that the query failed.
            QCOMPARE(found.toInt(), 0);
        }
        QVERIFY(!findTable(PlatformTables::userName));
    }
};

SHOPDESK_TEST(PlatformSchemaTest)
#include "platformschema_test.moc"
