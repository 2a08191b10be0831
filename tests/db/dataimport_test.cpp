#include "testregistry.h"
#include "testsupport.h"

#include "db/dbconnection.h"
#include "db/schema.h"
#include "memorysource.h"
#include "startup/backup.h"
#include "startup/dataimport.h"

#include <QFile>
#include <QTest>
#include <QTextStream>

using namespace shopdesk;
using namespace Qt::StringLiterals;

// Bringing in the Windows installation's data file: a file without our
// tables and data already here are refused; a replace keeps a copy first.
class DataImportTest : public QObject {
    Q_OBJECT
private slots:
    void fileWithoutOurTables();
    void notADataFile();
    void replacingKeepsACopyFirst();
    void setUpRowsAreShopData_data();
    void setUpRowsAreShopData();
    void commandReports();
};

namespace {

QString samplePath() { return test::testDataPath(u"jet/DateTestDatabase.mdb"_s); }

int expenses(DbConnection &db) { return db.scalar(u"select count(*) from 开支"_s).toInt(); }

} // namespace

void DataImportTest::fileWithoutOurTables()
{
    if (!QFile::exists(samplePath()))
        SHOPDESK_SKIP_MISSING("the Jet sample is not beside the repository");
    test::TestDatabase database;
    const ImportOutcome outcome = importDataFile(samplePath(), database.db(), {});
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.error, u"文件中没有本系统的数据表"_s);
}

void DataImportTest::notADataFile()
{
    test::TestDatabase database;
    const QString text = database.runDirectory() + u"/data.db.txt"_s;
    QFile f(text);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("这不是数据文件\r\n");
    f.close();
    const ImportOutcome outcome = importDataFile(text, database.db(), {});
    QVERIFY(!outcome.ok);
    // Looks for a phrase within the message, so the text around it may change without breaking
    // this case.
    QVERIFY2(outcome.error.contains(u"不是 Access 数据文件"_s), qPrintable(outcome.error));
}

void DataImportTest::replacingKeepsACopyFirst()
{
    test::TestDatabase database;
    DbConnection &db = database.db();
    QVERIFY(test::write(db, u"insert into 开支(名称, 金额) values (?, ?)"_s, {u"房租"_s, u"3000"_s}));
    test::MemorySource source;
    source.data.insert(u"开支"_s, {{u"ID"_s, u"名称"_s, u"金额"_s}, {{1, u"水电"_s, u"120.5"_s}, {2, u"网费"_s, u"99"_s}}});

    ImportOutcome outcome = importTables(source, db, {});
    QVERIFY(!outcome.ok);
    QVERIFY(outcome.holdsData);
    QCOMPARE(outcome.error, u"当前数据库中已有本店的数据（表 开支）。"_s);
    QCOMPARE(test::storedRows(db, u"开支"_s, {u"名称"_s}), (QList<QStringList>{{u"房租"_s}}));

    const QString keep = database.runDirectory() + u"/databak/导入前.bak"_s;
    outcome = importTables(source, db, keep);
    QVERIFY2(outcome.ok, qPrintable(outcome.error));
    QCOMPARE(importReportText(outcome.copy).section(u'\n', 0, 0), u"开支：2 行"_s);
    QCOMPARE(test::storedRows(db, u"开支"_s, {u"名称"_s, u"金额"_s}),
             (QList<QStringList>{{u"水电"_s, u"120.5"_s}, {u"网费"_s, u"99"_s}}));
    // The data that was there waits in the copy, a file the restore takes.
    QVERIFY(isUsableBackup(keep));
    DbConnection kept;
    QVERIFY(kept.openSqlite(keep));
    QCOMPARE(expenses(kept), 1);
    QCOMPARE(kept.scalar(u"select 名称 from 开支"_s).toString(), u"房租"_s);
}

// The shop's own accounts, suppliers, reminders and rights are its data as
// much as its orders: refused without a copy, kept before they are
// replaced. Only the rows of a first start are no data of the shop's.
void DataImportTest::setUpRowsAreShopData_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("table");
    QTest::newRow("nothing but a first start") << QString() << QVariantList{} << QString();
    QTest::newRow("an account") << u"insert into User1(numbers, cipher, jurisdiction, 权限) values (?, ?, ?, ?)"_s
                                << QVariantList{u"小王"_s, seedPasswordHash(10), u"收银台"_s, u"销售新增|"_s}
                                << u"User1"_s;
    QTest::newRow("a supplier") << u"insert into 货商(货商名称) values (?)"_s << QVariantList{u"华强电子"_s}
                                << u"货商"_s;
    QTest::newRow("a reminder changed") << u"update 计划 set 备注 = ? where ID = 4"_s << QVariantList{u"盘点"_s}
                                        << u"计划"_s;
    QTest::newRow("a role's rights") << u"update 权限策略 set 权限策略 = ? where ID = 2"_s
                                     << QVariantList{u"销售新增|"_s} << u"权限策略"_s;
}

void DataImportTest::setUpRowsAreShopData()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    QFETCH(QString, table);
    test::TestDatabase database;
    DbConnection &db = database.db();
    if (!sql.isEmpty())
        QVERIFY(test::write(db, sql, values));
    test::MemorySource source;
    source.data.insert(u"开支"_s, {{u"ID"_s, u"名称"_s, u"金额"_s}, {{1, u"水电"_s, u"120.5"_s}}});

    ImportOutcome outcome = importTables(source, db, {});
    if (table.isEmpty()) {
        QVERIFY2(outcome.ok, qPrintable(outcome.error));
        return;
    }
    QVERIFY(!outcome.ok);
    QVERIFY(outcome.holdsData);
    QCOMPARE(outcome.error, u"当前数据库中已有本店的数据（表 %1）。"_s.arg(table));
    QCOMPARE(expenses(db), 0);

    const QString keep = database.runDirectory() + u"/databak/导入前.bak"_s;
    outcome = importTables(source, db, keep);
    QVERIFY2(outcome.ok, qPrintable(outcome.error));
    QCOMPARE(expenses(db), 1);
    // The copy kept first holds the set-up row (as the database still does:
    // the import replaced 开支 alone), and no expense yet.
    QVERIFY(isUsableBackup(keep));
    DbConnection kept;
    QVERIFY(kept.openSqlite(keep));
    QCOMPARE(expenses(kept), 0);
    QCOMPARE(test::storedRows(kept, table, findTable(table)->columnNames()),
             test::storedRows(db, table, findTable(table)->columnNames()));
}

void DataImportTest::commandReports()
{
    if (test::testingOnPostgres())
        QSKIP("the command opens the run directory's standalone file");
    if (!QFile::exists(samplePath()))
        SHOPDESK_SKIP_MISSING("the Jet sample is not beside the repository");
    test::TempRunDir dir;
    QString text;
    QTextStream out(&text);
    QCOMPARE(runImportCommand(dir.path(), samplePath(), false, out), 1);
    QCOMPARE(text, u"导入失败：文件中没有本系统的数据表\n"_s);
    // The program's first start happened on the way: the database is there.
    QVERIFY(QFile::exists(dir.file(u"data/data.db"_s)));
}

SHOPDESK_TEST(DataImportTest)
#include "dataimport_test.moc"
