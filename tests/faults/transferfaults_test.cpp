#include "faulttable.h"
#include "testregistry.h"

#include "db/memorysource.h"
#include "db/schema.h"
#include "db/tablenames.h"
#include "startup/backup.h"
#include "startup/dataimport.h"
#include "startup/migration.h"

#include <QDir>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {

// A standalone file with a few rows of shop data; without the seed rows,
// which would only add more inserts of the same kind to every trial.
struct StandaloneSource {
    test::TempRunDir dir;
    DbConnection db;
    StandaloneSource()
    {
        const auto put = [this](const QString &table, const ColumnValues &values) {
            if (!test::write(db, Sql::insert(table, values)))
                qFatal("source %s: %s", qPrintable(table), qPrintable(db.errorText()));
        };
        if (!db.openSqlite(dir.file(u"source.db"_s)))
            qFatal("source: %s", qPrintable(db.errorText()));
        for (const TableDef &t : tableDefinitions()) {
            for (const QString &sql : createStatements(db.dialect(), t)) {
                if (!test::write(db, sql))
                    qFatal("source schema: %s", qPrintable(db.errorText()));
            }
        }
        put(Table::goods,
            {{u"单据"_s, u"LK1"_s}, {u"名称"_s, u"电视"_s}, {u"数量"_s, u"5"_s}, {u"img"_s, test::pngBytes(Qt::red)}});
        put(Table::customers, {{u"编号"_s, u"KH7"_s}, {u"姓名"_s, u"王五"_s}});
        put(Table::expenses, {{u"名称"_s, u"房租"_s}, {u"金额"_s, u"2000"_s}});
        put(Table::debtAccounts, {{u"账号"_s, u"QK1"_s}, {u"欠款余额"_s, u"100.1"_s}});
    }
};

// The target of each is the fixture's database as a fresh one holds it (the
// seed rows, no shop data), through the session's connection.
test::FaultCase migration()
{
    return [](test::FaultFixture &f) -> test::FaultWrite {
        auto source = std::make_shared<StandaloneSource>();
        return [&f, source] { return migrateDatabase(source->db, f.db()).ok; };
    };
}

// The old installation's tables, a password in clear among them.
test::FaultCase import()
{
    return [](test::FaultFixture &f) -> test::FaultWrite {
        auto source = std::make_shared<test::MemorySource>();
        source->data.insert(u"客户"_s, {{u"ID"_s, u"编号"_s, u"姓名"_s, u"时间"_s},
                                        {{7, u"KH7"_s, u"王五"_s, QDateTime(QDate(2008, 3, 9), QTime(0, 0))},
                                         {9, u"KH9"_s, u"赵六"_s, QVariant()}}});
        source->data.insert(u"开支"_s, {{u"ID"_s, u"名称"_s, u"金额"_s}, {{1, u"水电"_s, 120.5}, {2, u"网费"_s, u"99"_s}}});
        source->data.insert(u"user1"_s, {{u"id"_s, u"numbers"_s, u"cipher"_s, u"jurisdiction"_s, u"权限"_s},
                                         {{1, u"admin"_s, u"vobix"_s, u"管理员"_s, u"用户管理|权限管理|"_s}}});
        return [&f, source] { return importTables(*source, f.db(), {}).ok; };
    };
}

// A backup of the day before, restored over a database that has moved on.
test::FaultCase restore()
{
    return [](test::FaultFixture &f) -> test::FaultWrite {
        f.addGoods(u"电视"_s, u"5"_s);
        const QString backup = f.session.runDirectory() + u"/databak/昨天.bak"_s;
        QDir().mkpath(f.session.runDirectory() + u"/databak"_s);
        if (!snapshotDatabase(f.db(), backup) || !f.session.databaseLock.share(f.session.databasePath()))
            qFatal("backup: %s", qPrintable(f.db().errorText()));
        f.addGoods(u"冰箱"_s, u"3"_s);
        return [&f, backup] {
            const QString keep = f.session.runDirectory() + u"/databak/恢复前.bak"_s;
            return restoreDatabase(f.db(), f.session.databaseLock, backup, keep) == RestoreResult::Restored;
        };
    };
}

} // namespace

// Restore, import and migration: the faults go on the target connection,
// and what must stay as it was is the target database.
class TransferFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void writes_data();
    void writes();
};

void TransferFaultsTest::writes_data()
{
    QTest::addColumn<test::FaultCase>("write");
    QTest::addColumn<bool>("standaloneOnly");
    QTest::newRow("migration") << migration() << false;
    QTest::newRow("import") << import() << false;
    QTest::newRow("restore") << restore() << true;
}

void TransferFaultsTest::writes()
{
    QFETCH(test::FaultCase, write);
    QFETCH(bool, standaloneOnly);
    if (standaloneOnly && test::testingOnPostgres())
        QSKIP("a restore replaces the standalone file");
    test::tryUnderFaults(write);
}

SHOPDESK_TEST(TransferFaultsTest)
#include "transferfaults_test.moc"
