/*
 * Repeats one write while the database connection is told to fail at a chosen statement or at the
 * commit, and checks that nothing was left changed. tryUnderFaults() first counts the statements
 * of a run without a fault, then takes a copy of the database contents and of version.ini and
 * compares both after each failed attempt. The fixture supplies the database and the rows the
 * cases start from. Problems in preparing or reading data end the run through qFatal, while a
 * broken promise of the write is an ordinary test failure.
 */
#include "faulttable.h"

#include "common/ui/photobox.h"
#include "db/recordset.h"
#include "db/schema.h"
#include "db/tablenames.h"

#include <QFile>

namespace shopdesk::test {

using namespace Qt::StringLiterals;

namespace {
// Each name is followed by a bar, the last one too: two names a and b give "a|b|".
QString everyRight()
{
    QString text;
    for (const auto &[id, name] : seedPermissions())
        text += name + u'|';
    return text;
}

// A file that cannot be opened gives empty bytes, so one that is absent both before and after
// counts as unchanged. The whole file is compared, so a change to any setting in it fails the
// trial, not only a change to a counter.
QByteArray settingsBytes(const QString &runDirectory)
{
    QFile file(runDirectory + u"/version.ini"_s);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const char *faultName(DbConnection::Fault fault)
{
    switch (fault) {
    case DbConnection::Fault::DiskFull: return "a full disk";
    case DbConnection::Fault::ConnectionLost: return "a lost connection";
    case DbConnection::Fault::LockWait: return "a lock wait";
    }
    // Reached only by a value outside the three cases; the switch has no default, so a compiler
    // can warn when a new kind of fault is not named here.
    return "?";
}

QString stepName(int step, int statements)
{
    // The commit is marked by a special value instead of a statement number, so it is tested
    // first. Step 2 of 5 reads "statement 2 of 5".
    return step == DbConnection::faultAtCommit ? u"the commit"_s : u"statement %1 of %2"_s.arg(step).arg(statements);
}

// Every table of the schema's definitions, each row with every column as
// text (binary columns as hex), in ID order: what "the database holds".
using Contents = QMap<QString, QList<QStringList>>;
Contents databaseContents(DbConnection &db)
{
    Contents contents;
    for (const TableDef &def : tableDefinitions()) {
        RecordSet rs(db);
        if (!rs.openTable(def.name))
            qFatal("cannot read %s: %s", qPrintable(def.name), qPrintable(rs.errorText()));
        // Indexing creates the entry, so a table without rows is present with an empty list.
        QList<QStringList> &rows = contents[def.name];
        for (; !rs.atEnd(); rs.moveNext()) {
            QStringList row;
            for (int c = 0; c < def.columns.size(); ++c) {
                const ColumnDef &column = def.columns[c];
                // Text is read by position and binary data by name, so the opened table must
                // deliver its columns in the order of the definition. Hex keeps every byte
                // comparable, where a conversion to text could lose some.
                row << (column.type == ColumnType::Binary ? QString::fromLatin1(rs.readBinary(column.name).toHex())
                                                          : rs.readText(c));
            }
            rows << row;
        }
        // Checked after the loop, so that a read that broke off is not taken for a table with
        // fewer rows.
        if (rs.failed())
            qFatal("cannot read %s: %s", qPrintable(def.name), qPrintable(rs.errorText()));
    }
    return contents;
}

// The first difference between two contents, empty when they are equal.
QString contentsDifference(const Contents &before, const Contents &after)
{
    for (const TableDef &def : tableDefinitions()) {
        const QList<QStringList> &was = before[def.name];
        const QList<QStringList> &is = after[def.name];
        // Running to the longer list catches added and removed rows. With two rows before and
        // three after, the third is reported as "(no row)" against its new values.
        for (qsizetype r = 0; r < qMax(was.size(), is.size()); ++r) {
            if (r < was.size() && r < is.size() && was[r] == is[r])
                continue;
            const QStringList columns = def.columnNames();
            const auto labelled = [&](const QList<QStringList> &rows) {
                if (r >= rows.size())
                    return u"(no row)"_s;
                QStringList cells;
                // Cells are cut to 40 characters for the message only; the comparison above uses
                // the full text, so two rows may look alike here and still differ.
                for (qsizetype c = 0; c < columns.size(); ++c)
                    cells << columns[c] + u'=' + rows[r][c].left(40);
                return cells.join(u", "_s);
            };
            // Both row texts go into one arg() call, so a percent sign with a digit inside the
            // data is not taken for a placeholder.
            return u"table %1 row %2 was [%3], is [%4]"_s.arg(def.name).arg(r + 1).arg(labelled(was), labelled(is));
        }
    }
    return {};
}
} // namespace

// The clock is fixed, so dates and document numbers do not depend on the day the test runs.
FaultFixture::FaultFixture() : SessionFixture(everyRight(), QDateTime(QDate(2012, 5, 1), QTime(14, 7, 9)))
{
    // No camera device is asked for: the machine's may be slow to list.
    PhotoBox::setCameraCheck([] { return false; });
}

// The check is set on the class, not on an object, so it has to be taken back here. Two fixtures
// alive at once would disturb each other: the first to go removes the check for both.
FaultFixture::~FaultFixture() { PhotoBox::setCameraCheck({}); }

qint64 FaultFixture::insert(const QString &table, const ColumnValues &values)
{
    const Statement s = Sql::insert(table, values);
    // Two error texts are printed because the statement carries its own, apart from the
    // connection's.
    if (!test::write(db(), s))
        qFatal("insert into %s: %s %s", qPrintable(table), qPrintable(db().errorText()), qPrintable(s.error));
    return db().lastInsertId();
}

qint64 FaultFixture::idOf(const QString &table, const QString &column, const QString &value)
{
    // With no match the scalar is empty and converts to 0, which callers can tell from a real ID.
    return db().scalar(Sql::exactMatch(table, column, value, {u"ID"_s})).toLongLong();
}

qint64 FaultFixture::addGoods(const QString &name, const QString &quantity)
{
    // Document and model are derived from the name, so goods with different names differ in these
    // too: 电视 gives "LK-电视" and "M-电视".
    return insert(Table::goods, {{u"单据"_s, u"LK-"_s + name},
                                 {u"名称"_s, name},
                                 {u"首拼"_s, u"DS"_s},
                                 {u"型号"_s, u"M-"_s + name},
                                 {u"进价"_s, u"80"_s},
                                 {u"批价"_s, u"90"_s},
                                 {u"出价"_s, u"100"_s},
                                 {u"数量"_s, quantity},
                                 {u"单位"_s, u"台"_s},
                                 {u"分类"_s, u"电视机"_s},
                                 {u"货商"_s, u"1"_s}});
}

qint64 FaultFixture::addCustomer(const QString &name, const QString &number)
{
    // The number is also the tail of both telephone numbers: 7 gives "1397" and "0571-7".
    return insert(Table::customers, {{u"编号"_s, number},
                                     {u"姓名"_s, name},
                                     {u"首拼"_s, u"WW"_s},
                                     {u"性别"_s, u"男"_s},
                                     {u"类型"_s, u"老客"_s},
                                     {u"手机"_s, u"139"_s + number},
                                     {u"电话"_s, u"0571-"_s + number},
                                     {u"地址"_s, u"杭州"_s + name},
                                     {u"时间"_s, u"2012年5月1日"_s}});
}

qint64 FaultFixture::addEmployee(const QString &name, const QString &number)
{
    return insert(Table::employees, {{u"编号"_s, number}, {u"姓名"_s, name}});
}

qint64 FaultFixture::addDebtAccount(const QString &number, const QString &balance, const QString &property)
{
    return insert(Table::debtAccounts, {{u"账号"_s, number},
                                        {u"开户日期"_s, u"2012年4月1日"_s},
                                        {u"类型"_s, u"个人"_s},
                                        {u"名称"_s, u"王五"_s},
                                        {u"信用度"_s, u"2"_s},
                                        {u"欠款余额"_s, balance},
                                        {u"首拼"_s, u"WW"_s},
                                        {u"编号"_s, u"KH7"_s},
                                        {u"属性"_s, property}});
}

// The QVERIFY2 checks return from this function when they fail, so the first broken promise ends
// the trial for this write, and later steps do not run on a fixture that is no longer as made.
void tryUnderFaults(const FaultCase &makeWrite)
{
    int statements = 0;
    {
        // The inner block destroys this fixture before the next one is built.
        FaultFixture clean;
        const FaultWrite write = makeWrite(clean);
        QVERIFY2(write(), qPrintable(u"the write fails without a fault: "_s + clean.db().errorText()));
        statements = clean.db().statementsOfLastWrite();
        // With a count of 0 only the commit would be left to fail, and the trial would say little
        // about the write.
        QVERIFY2(statements > 0, "the write ran no statement in a write transaction");
    }
    QList<int> steps;
    for (int n = 1; n <= statements; ++n)
        steps << n;
    // A write of three statements gives the steps 1, 2, 3 and the commit: four attempts for each
    // kind of fault, twelve in all.
    steps << DbConnection::faultAtCommit;
    for (const DbConnection::Fault fault :
         {DbConnection::Fault::DiskFull, DbConnection::Fault::ConnectionLost, DbConnection::Fault::LockWait}) {
        // A fresh fixture for each kind of fault, every step in turn on it:
        // each failure must leave it exactly as made, so the next step starts
        // from the fixture as made (and a failure that does not ends the trial).
        FaultFixture f;
        const FaultWrite write = makeWrite(f);
        DbConnection &db = f.db();
        // Taken after makeWrite, so the rows the case prepared belong to the state that must be
        // kept.
        const Contents before = databaseContents(db);
        const QByteArray settingsBefore = settingsBytes(f.session.runDirectory());
        for (const int step : steps) {
            const QString at = u"%1 at %2"_s.arg(QLatin1String(faultName(fault)), stepName(step, statements));
            // Set anew before every attempt, as it applies to the next write only. The last write
            // below runs without it.
            db.failNextWriteForTesting(fault, step);
            const bool reported = write();
            QVERIFY2(!reported, qPrintable(at + u": the write reported success"_s));
            // The fault hit what it was meant for: the write got that far.
            const int ran = db.statementsOfLastWrite();
            // For a fault at statement 2 at least two must have run, and more are allowed; for a
            // fault at the commit the count must be exact. Without this check a write refused
            // early for another reason would look like a well-handled fault.
            QVERIFY2(step == DbConnection::faultAtCommit ? ran == statements : ran >= step,
                     qPrintable(at + u": the write stopped after %1 statements"_s.arg(ran)));
            // Comes before the contents are read: inside an open transaction the same connection
            // would see its own uncommitted changes.
            QVERIFY2(!db.inTransaction(), qPrintable(at + u": a transaction was left open"_s));
            const QString changed = contentsDifference(before, databaseContents(db));
            QVERIFY2(changed.isEmpty(), qPrintable(at + u": the database changed: "_s + changed));
            QVERIFY2(settingsBytes(f.session.runDirectory()) == settingsBefore,
                     qPrintable(at + u": version.ini changed (a counter moved past an unstored number)"_s));
        }
        // And the next save works.
        QVERIFY2(write(), qPrintable(u"after %1: the write fails without a fault: %2"_s.arg(
                                         QLatin1String(faultName(fault)), db.errorText())));
        // The same count as on the first fixture shows that the failed attempts did not send the
        // write down another path.
        QCOMPARE(db.statementsOfLastWrite(), statements);
    }
}

} // namespace shopdesk::test
