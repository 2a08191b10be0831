/*
 * Checks how document numbers are proposed, stored and counted across a settings file and a
 * database. proposeNumber() reads the counter without moving it, commitNumber() writes a used
 * sequence back, and storeNumbered() joins the two with an insert and goes on to the next number
 * when one is taken. A number is made of prefix, day digits and sequence; except for employees,
 * the sequence restarts when the day digits differ from the stored ones. Cases get a fresh run
 * directory, so counters do not carry over between them. The last two cases are a pair: the second
 * starts this program twice to run the first on a shared directory.
 */
#include "testregistry.h"
#include "testsupport.h"

#include "common/clock.h"
#include "config/settings.h"
#include "db/dbconnection.h"
#include "db/numbering.h"
#include "db/schema.h"
#include "db/sqlshapes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

// The data columns carry DocumentKind through Qt's meta-type system. The macro has to stand at
// global scope, with the qualified name.
Q_DECLARE_METATYPE(shopdesk::DocumentKind)

class NumberingTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each case and data row, failed ones too, so a day set by standOn()
    // does not reach the next one.
    void cleanup() { Clock::setFixed({}); }
    void goodsOverTwoDays();
    void firstNumberOfEachKind_data();
    void firstNumberOfEachKind();
    void ambiguousDayDigitsContinueTheSequence();
    void numberForm_data();
    void numberForm();
    void cancellingIssuesNothing();
    void missingKeys();
    void employeesNeverReset();
    void counterNeverMovesBack();
    void takenNumbersAreSkipped_data();
    void takenNumbersAreSkipped();
    void counterLostAfterCommit();
    void typedNumberCountsTheProposal();
    void failedStoreCountsNothing();
    void staleLockFileIsCleared();
    void lockWaitSaysAnotherWorkstation();
    void issuedNumbersFollowEachOther();
    void twoInstancesIssueDistinctNumbers();
};

namespace {
void standOn(int year, int month, int day) { Clock::setFixed(QDateTime(QDate(year, month, day), QTime(10, 0))); }
} // namespace

// Follows the counter through a commit and a change of day. The settings hold the last sequence
// used, not the next one: committing 4 stores 4, and the next proposal is 5.
void NumberingTest::goodsOverTwoDays()
{
    test::TempRunDir dir;
    Settings s(dir.path());
    QVERIFY(s.writeDefaultFile());
    standOn(2012, 5, 1);
    ProposedNumber p = proposeNumber(s, DocumentKind::Goods);
    // Reads as LK, 2012 5 1, then 4: month and day are not padded.
    QCOMPARE(p.number, u"LK2012514"_s);
    commitNumber(s, DocumentKind::Goods, p);
    QCOMPARE(s.read(u"入库单据开头"_s, u"单据结尾"_s), u"4"_s);
    QCOMPARE(proposeNumber(s, DocumentKind::Goods).number, u"LK2012515"_s);
    standOn(2012, 5, 2);
    p = proposeNumber(s, DocumentKind::Goods);
    // The day digits 201252 differ from the stored 201251, so the sequence starts again at 1. The
    // commit then stores the new day together with the sequence.
    QCOMPARE(p.number, u"LK2012521"_s);
    commitNumber(s, DocumentKind::Goods, p);
    QCOMPARE(s.read(u"入库单据开头"_s, u"单据日期"_s), u"201252"_s);
    QCOMPARE(s.read(u"入库单据开头"_s, u"单据结尾"_s), u"1"_s);
}

void NumberingTest::firstNumberOfEachKind_data()
{
    // Sales, complaint and follow-up numbers have a dash before the sequence, as in 2012429-5; the
    // others run on, so KH20123152 is day 2012315 and sequence 2. Employees alone have a padded
    // day: 20120507, then 7.
    QTest::addColumn<DocumentKind>("kind");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("number");
    // The default counters continue on the day they were last written.
    QTest::newRow("sales same day") << DocumentKind::SalesOrder << QDate(2012, 4, 29) << u"XS2012429-5"_s;
    QTest::newRow("sales new day") << DocumentKind::SalesOrder << QDate(2012, 5, 1) << u"XS201251-1"_s;
    QTest::newRow("customer") << DocumentKind::Customer << QDate(2012, 3, 15) << u"KH20123152"_s;
    QTest::newRow("service") << DocumentKind::ServiceOrder << QDate(2012, 3, 27) << u"YW20123274"_s;
    QTest::newRow("complaint") << DocumentKind::Complaint << QDate(2012, 2, 13) << u"TS2012213-2"_s;
    QTest::newRow("follow-up") << DocumentKind::FollowUp << QDate(2012, 5, 1) << u"HF201251-1"_s;
    QTest::newRow("debt") << DocumentKind::DebtAccount << QDate(2012, 3, 27) << u"QK20123272"_s;
    QTest::newRow("employee") << DocumentKind::Employee << QDate(2012, 5, 7) << u"YG201205077"_s;
}

void NumberingTest::firstNumberOfEachKind()
{
    QFETCH(DocumentKind, kind);
    QFETCH(QDate, day);
    QFETCH(QString, number);
    // A new directory for each row, so the counters start from the default file.
    test::TempRunDir dir;
    Settings s(dir.path());
    QVERIFY(s.writeDefaultFile());
    standOn(day.year(), day.month(), day.day());
    QCOMPARE(proposeNumber(s, kind).number, number);
}

void NumberingTest::numberForm_data()
{
    QTest::addColumn<DocumentKind>("kind");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("valid");
    // The form is prefix, digits, and the dash where the kind has one. The day need not be today's
    // or the stored one, as the next row shows.
    QTest::newRow("sales as issued") << DocumentKind::SalesOrder << u"XS201251-5"_s << true;
    QTest::newRow("sales of another day") << DocumentKind::SalesOrder << u"XS2011231-12"_s << true;
    QTest::newRow("sales without sequence") << DocumentKind::SalesOrder << u"XS201251"_s << false;
    QTest::newRow("sales without day") << DocumentKind::SalesOrder << u"XS-5"_s << false;
    QTest::newRow("sales, letters") << DocumentKind::SalesOrder << u"XS-OWN"_s << false;
    QTest::newRow("sales, other prefix") << DocumentKind::SalesOrder << u"YW201251-5"_s << false;
    QTest::newRow("sales, lower case prefix") << DocumentKind::SalesOrder << u"xs201251-5"_s << false;
    QTest::newRow("sales, inner blank") << DocumentKind::SalesOrder << u"XS2012 51-5"_s << false;
    QTest::newRow("sales, two sequences") << DocumentKind::SalesOrder << u"XS201251-5-1"_s << false;
    // Full-width digits count as digits for QChar::isDigit(), so the check has to accept ASCII
    // digits alone.
    QTest::newRow("sales, wide digits") << DocumentKind::SalesOrder << u"XS２０１２５１-5"_s << false;
    QTest::newRow("sales, empty") << DocumentKind::SalesOrder << QString() << false;
    QTest::newRow("service as issued") << DocumentKind::ServiceOrder << u"YW20123274"_s << true;
    QTest::newRow("service with a dash") << DocumentKind::ServiceOrder << u"YW2012327-4"_s << false;
}

void NumberingTest::numberForm()
{
    QFETCH(DocumentKind, kind);
    QFETCH(QString, number);
    QFETCH(bool, valid);
    test::TempRunDir dir;
    Settings s(dir.path());
    QVERIFY(s.writeDefaultFile());
    QCOMPARE(hasNumberForm(s, kind, number), valid);
    // The proposal always has the form.
    QVERIFY(hasNumberForm(s, kind, proposeNumber(s, kind).number));
}

void NumberingTest::ambiguousDayDigitsContinueTheSequence()
{
    test::TempRunDir dir;
    Settings s(dir.path());
    // No default file is written, so the number has no prefix and the sequence begins at 1.
    standOn(2012, 1, 11);
    ProposedNumber p = proposeNumber(s, DocumentKind::Goods);
    QCOMPARE(p.dayDigits, u"2012111"_s);
    commitNumber(s, DocumentKind::Goods, p);
    // 1 November gives the same digits, so its first number continues.
    standOn(2012, 11, 1);
    // A restart would give 2012111 and 1 again, the number already issued on 11 January. Since the
    // stored digits are equal, the sequence goes on to 2.
    QCOMPARE(proposeNumber(s, DocumentKind::Goods).number, u"20121112"_s);
}

void NumberingTest::cancellingIssuesNothing()
{
    test::TempRunDir dir;
    Settings s(dir.path());
    QVERIFY(s.writeDefaultFile());
    standOn(2012, 5, 1);
    // Proposing twice without a commit gives the same number, so a window closed without saving
    // leaves no gap.
    const QString first = proposeNumber(s, DocumentKind::Goods).number;
    QCOMPARE(proposeNumber(s, DocumentKind::Goods).number, first);
}

void NumberingTest::missingKeys()
{
    test::TempRunDir dir;
    Settings s(dir.path()); // no file at all
    standOn(2012, 5, 1);
    // Without settings the prefix is empty and the counter counts as 0. The dash remains, as it
    // belongs to the kind and not to the file.
    QCOMPARE(proposeNumber(s, DocumentKind::SalesOrder).number, u"201251-1"_s);
    QCOMPARE(proposeNumber(s, DocumentKind::Employee).number, u"201205011"_s);
}

void NumberingTest::employeesNeverReset()
{
    test::TempRunDir dir;
    Settings s(dir.path());
    QVERIFY(s.writeDefaultFile());
    standOn(2012, 5, 7);
    ProposedNumber p = proposeNumber(s, DocumentKind::Employee);
    commitNumber(s, DocumentKind::Employee, p);
    standOn(2013, 1, 2);
    // The sequence goes from 7 to 8 across the new year, while the day part still follows the
    // clock: 20130102.
    QCOMPARE(proposeNumber(s, DocumentKind::Employee).number, u"YG201301028"_s);
    QCOMPARE(s.read(u"员工管理"_s, u"员工单据日期"_s), u"201228"_s); // untouched
}

void NumberingTest::counterNeverMovesBack()
{
    test::TempRunDir dir;
    Settings s(dir.path());
    QVERIFY(s.writeDefaultFile());
    standOn(2012, 5, 1);
    ProposedNumber p = proposeNumber(s, DocumentKind::Goods); // LK2012514
    // The sequence is set by hand to play two instances: one has reached 9 when the other reports
    // its older 5.
    p.sequence = 9;
    QVERIFY(commitNumber(s, DocumentKind::Goods, p));
    // Another instance on this run directory counted further meanwhile.
    p.sequence = 5;
    // A commit below the stored counter succeeds and leaves the 9. Writing 5 would have the
    // numbers 6 to 9 proposed a second time.
    QVERIFY(commitNumber(s, DocumentKind::Goods, p));
    QCOMPARE(s.read(u"入库单据开头"_s, u"单据结尾"_s), u"9"_s);
}

namespace {
// Stores a bare row of the kind's table under the number.
bool storeBare(DbConnection &db, DocumentKind kind, const QString &number)
{
    // Only the number column is filled. The result is false when the insert fails, as it does for
    // a number that is already in the table.
    return test::write(db, Sql::insert(numberTableOf(kind), {{numberColumnOf(kind), number}}));
}

// Reads the counter by section and key spelled out here, so the result does not pass through the
// numbering code under test. A kind missing from the map would silently read an empty section and
// key, so a new kind needs its entry.
QString storedCounter(const Settings &s, DocumentKind kind)
{
    static const QMap<DocumentKind, std::pair<QString, QString>> keys{
        {DocumentKind::Goods, {u"入库单据开头"_s, u"单据结尾"_s}},  {DocumentKind::SalesOrder, {u"销售管理"_s, u"销售尾号"_s}},
        {DocumentKind::Customer, {u"客户管理"_s, u"单据结尾"_s}},     {DocumentKind::ServiceOrder, {u"业务管理"_s, u"业务尾号"_s}},
        {DocumentKind::Complaint, {u"投诉管理"_s, u"投诉尾号"_s}},    {DocumentKind::FollowUp, {u"回访管理"_s, u"回访结尾"_s}},
        {DocumentKind::DebtAccount, {u"欠款管理"_s, u"欠款结尾"_s}}, {DocumentKind::Employee, {u"员工管理"_s, u"员工尾号"_s}}};
    return s.read(keys[kind].first, keys[kind].second);
}

// With shown and proposal left empty, storeNumbered() picks the number itself. The callback may
// run more than once in a save, each time with the next number to try.
NumberedSave storeNext(DbConnection &db, const Settings &s, DocumentKind kind, const QString &shown = {},
                       const QString &proposal = {})
{
    return storeNumbered(db, s, kind, shown, proposal,
                         [&](const QString &number) { return storeBare(db, kind, number); });
}
} // namespace

void NumberingTest::takenNumbersAreSkipped_data()
{
    // Every kind has its own table, number column and counter keys, so each runs through the same
    // steps.
    QTest::addColumn<DocumentKind>("kind");
    QTest::newRow("goods") << DocumentKind::Goods;
    QTest::newRow("sales") << DocumentKind::SalesOrder;
    QTest::newRow("customer") << DocumentKind::Customer;
    QTest::newRow("service") << DocumentKind::ServiceOrder;
    QTest::newRow("complaint") << DocumentKind::Complaint;
    QTest::newRow("follow-up") << DocumentKind::FollowUp;
    QTest::newRow("debt") << DocumentKind::DebtAccount;
    QTest::newRow("employee") << DocumentKind::Employee;
}

// Another workstation stored the next two numbers: the save takes the third
// and the counter follows it.
void NumberingTest::takenNumbersAreSkipped()
{
    QFETCH(DocumentKind, kind);
    test::TestDatabase t;
    Settings s(t.runDirectory());
    QVERIFY(s.writeDefaultFile());
    standOn(2012, 5, 1);
    const ProposedNumber p = proposeNumber(s, kind);
    // An employee's number holds the padded day, 20120501, and not the digits in p.dayDigits.
    const QString day = kind == DocumentKind::Employee ? u"20120501"_s : p.dayDigits;
    QVERIFY(storeBare(t.db(), kind, p.number));
    QVERIFY(storeBare(t.db(), kind, numberText(s, kind, day, p.sequence + 1)));
    // Shown and proposal are equal, meaning nobody typed over the number, so the save may replace
    // it. For sales, 1 and 2 are taken: the save gets XS201251-3, the counter becomes 3 and the
    // next proposal is 4.
    const NumberedSave saved = storeNext(t.db(), s, kind, p.number, p.number);
    QVERIFY(saved.stored);
    QVERIFY(saved.counted);
    QCOMPARE(saved.number, numberText(s, kind, day, p.sequence + 2));
    QCOMPARE(storedCounter(s, kind), QString::number(p.sequence + 2));
    QCOMPARE(proposeNumber(s, kind).number, numberText(s, kind, day, p.sequence + 3));
}

// The program ended between the commit and the counter's write: the next
// save still succeeds, with the next number.
void NumberingTest::counterLostAfterCommit()
{
    test::TestDatabase t;
    Settings s(t.runDirectory());
    QVERIFY(s.writeDefaultFile());
    standOn(2012, 5, 1);
    // The file's bytes from before the save; putting them back later undoes the counter's write
    // but not the stored row.
    const QByteArray before = [&] {
        QFile f(s.filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QCOMPARE(storeNext(t.db(), s, DocumentKind::SalesOrder).number, u"XS201251-1"_s);
    QFile f(s.filePath());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(before);
    // Closing writes out the buffered bytes, so the next save reads the old counter.
    f.close();
    // The first pass is offered 1 again, finds it in the table and takes 2. That save also repairs
    // the counter, so the second pass gets 3 directly.
    for (const QString &expected : {u"XS201251-2"_s, u"XS201251-3"_s}) {
        const NumberedSave saved = storeNext(t.db(), s, DocumentKind::SalesOrder);
        QVERIFY(saved.stored);
        QCOMPARE(saved.number, expected);
    }
    QCOMPARE(s.read(u"销售管理"_s, u"销售尾号"_s), u"3"_s);
}

// A number typed over the proposal is stored as typed; the proposal is
// counted, and a typed duplicate is the store's own refusal.
void NumberingTest::typedNumberCountsTheProposal()
{
    test::TestDatabase t;
    Settings s(t.runDirectory());
    QVERIFY(s.writeDefaultFile());
    standOn(2012, 5, 1);
    const ProposedNumber p = proposeNumber(s, DocumentKind::DebtAccount);
    // The shown text differs from the proposal, which marks it as typed: it is stored unchanged,
    // without the form that hasNumberForm() checks.
    NumberedSave saved = storeNext(t.db(), s, DocumentKind::DebtAccount, u"VIP-1"_s, p.number);
    QVERIFY(saved.stored);
    QCOMPARE(saved.number, u"VIP-1"_s);
    QCOMPARE(s.read(u"欠款管理"_s, u"欠款结尾"_s), QString::number(p.sequence));
    // A typed number is not replaced by a free one when it is taken. The save fails and the first
    // row stays the only one.
    saved = storeNext(t.db(), s, DocumentKind::DebtAccount, u"VIP-1"_s, p.number);
    QVERIFY(!saved.stored);
    QCOMPARE(t.count(u"欠款"_s), 1);
}

void NumberingTest::failedStoreCountsNothing()
{
    test::TestDatabase t;
    Settings s(t.runDirectory());
    QVERIFY(s.writeDefaultFile());
    standOn(2012, 5, 1);
    const QString counter = s.read(u"业务管理"_s, u"业务尾号"_s);
    const NumberedSave saved = storeNumbered(t.db(), s, DocumentKind::ServiceOrder, {}, {}, [&](const QString &n) {
        // Half a record, then a refusal: nothing may stay.
        return storeBare(t.db(), DocumentKind::ServiceOrder, n) && false;
    });
    QVERIFY(!saved.stored);
    QCOMPARE(t.count(u"业务"_s), 0);
    QCOMPARE(s.read(u"业务管理"_s, u"业务尾号"_s), counter);
}

// A lock file left empty (a crash, a full disk) no longer blocks the file
// for ever; a live holder that keeps it has its own message.
void NumberingTest::staleLockFileIsCleared()
{
    test::TempRunDir dir;
    Settings s(dir.path());
    QVERIFY(s.writeDefaultFile());
    QFile lock(s.filePath() + u".lock"_s);
    // Opening for writing creates the file, and closing it at once leaves it empty, with nothing
    // in it to tell who holds the lock.
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.close();
    QVERIFY(s.write(u"销售管理"_s, u"销售尾号"_s, u"7"_s));
    QCOMPARE(s.read(u"销售管理"_s, u"销售尾号"_s), u"7"_s);
    // The write has to remove the lock file as well, not just get past it.
    QVERIFY(!QFile::exists(lock.fileName()));
    QVERIFY(Settings::writeFailureText().contains(u"磁盘已满"_s));
}

// Another workstation holds the kind's lock past the lock timeout: the save
// fails, nothing is stored, and the window can say why.
void NumberingTest::lockWaitSaysAnotherWorkstation()
{
    test::TestDatabase t;
    Settings s(t.runDirectory());
    QVERIFY(s.writeDefaultFile());
    standOn(2012, 5, 1);
    DbConnection other;
    QVERIFY(t.openAnother(other));
    // Declared after its connection, so it is destroyed first and the transaction ends while the
    // connection is still there.
    Transaction holding(other, Tx::Write);
    QVERIFY(holding.started());
    // The lock is held for the whole save below. Both connections are used from this one thread,
    // so it cannot be released in the meantime and the save has to run into its timeout.
    QVERIFY(other.lockExclusively(numberTableOf(DocumentKind::DebtAccount)));
    const NumberedSave saved = storeNext(t.db(), s, DocumentKind::DebtAccount);
    QVERIFY(!saved.stored);
    QVERIFY2(t.db().lastFailureWasLockWait(), qPrintable(t.db().errorText()));
    // The caller's general text gives way to the one about the other workstation when the failure
    // was a lock wait.
    QCOMPARE(t.db().failureText(u"增加失败！"_s), u"另一台工作站正在使用这些数据，请稍后再试！"_s);
    QCOMPARE(s.read(u"欠款管理"_s, u"欠款结尾"_s), u"1"_s);
}

namespace {
// Set for the instances that twoInstancesIssueDistinctNumbers() starts.
const char *const kSharedRunDir = "SHOPDESK_NUMBERING_RUN_DIR";
// Both instances run this same program, so the parent can count on 2 * 100 numbers in its checks.
constexpr int kNumbersPerInstance = 100;
} // namespace

// Run alone it checks one instance; started by twoInstancesIssueDistinctNumbers()
// it is one of two instances on the shared run directory (one SQLite file,
// one version.ini) and writes its numbers out.
void NumberingTest::issuedNumbersFollowEachOther()
{
    const QString shared = qEnvironmentVariable(kSharedRunDir);
    // Filled only when the case runs alone. On a shared directory the database already exists, and
    // sharedDb just opens it.
    std::optional<test::TestDatabase> own;
    DbConnection sharedDb;
    if (shared.isEmpty()) {
        own.emplace();
    } else {
        QVERIFY2(sharedDb.openSqlite(QDir(shared).filePath(u"data/data.db"_s)), qPrintable(sharedDb.errorText()));
    }
    DbConnection &db = own ? own->db() : sharedDb;
    Settings s(shared.isEmpty() ? own->runDirectory() : shared);
    // On the shared directory the parent has written the defaults before starting the instances,
    // and the counter there belongs to both of them.
    if (shared.isEmpty())
        QVERIFY(s.writeDefaultFile());
    // One day after the default goods counter, so the sequence starts at 1 and the last one equals
    // the count of numbers issued.
    standOn(2012, 5, 2);
    QStringList numbers;
    for (int i = 0; i < kNumbersPerInstance; ++i) {
        const NumberedSave saved = storeNext(db, s, DocumentKind::Goods);
        QVERIFY2(saved.stored, qPrintable(db.errorText()));
        QVERIFY(saved.counted);
        numbers << saved.number;
    }
    if (!shared.isEmpty()) {
        // The process id keeps the two instances' files apart.
        QFile out(QDir(shared).filePath(u"numbers-%1.txt"_s.arg(QCoreApplication::applicationPid())));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(numbers.join(u'\n').toUtf8());
        // The checks below hold for a single instance only: with two, the numbers of one have gaps
        // where the other took its turn.
        return;
    }
    QCOMPARE(numbers.first(), u"LK2012521"_s);
    QCOMPARE(numbers.last(), u"LK201252%1"_s.arg(kNumbersPerInstance));
    QCOMPARE(s.read(u"入库单据开头"_s, u"单据结尾"_s), QString::number(kNumbersPerInstance));
}

void NumberingTest::twoInstancesIssueDistinctNumbers()
{
    // An instance has the variable set and must not start further instances in turn.
    if (qEnvironmentVariableIsSet(kSharedRunDir))
        QSKIP("only the instances are run here");
    if (test::testingOnPostgres())
        QSKIP("the instances share one SQLite file");
    test::TempRunDir dir;
    Settings s(dir.path());
    QVERIFY(s.writeDefaultFile());
    {
        QVERIFY(QDir(dir.path()).mkpath(u"data"_s));
        DbConnection db;
        QVERIFY(db.openSqlite(dir.file(u"data/data.db"_s)));
        // The schema is made once, here, and the connection closes with this block, so the
        // instances find a finished file and do not compete to create it.
        QVERIFY(createSchemaWithSeed(db));
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"SHOPDESK_TEST_CLASS"_s, u"NumberingTest"_s);
    env.insert(QString::fromLatin1(kSharedRunDir), dir.path());
    // The instances are meant for the SQLite file, so an engine chosen for this process is not
    // handed on.
    env.remove(u"SHOPDESK_TEST_ENGINE"_s);
    QProcess instances[2];
    // Both are started before either is waited for; waiting inside this loop would run them one
    // after the other and test no competition at all.
    for (QProcess &p : instances) {
        p.setProcessEnvironment(env);
        // Errors show at once, while standard output is kept for the failure message below.
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {u"issuedNumbersFollowEachOther"_s});
    }
    for (QProcess &p : instances) {
        // The limit is 600000 ms, ten minutes for each wait.
        QVERIFY(p.waitForFinished(600000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == 0, p.readAllStandardOutput().constData());
    }
    QStringList all;
    const QStringList files = QDir(dir.path()).entryList({u"numbers-*.txt"_s}, QDir::Files);
    QCOMPARE(files.size(), 2);
    for (const QString &name : files) {
        QFile in(dir.file(name));
        QVERIFY(in.open(QIODevice::ReadOnly));
        // The numbers were joined without a line break at the end, so the split gives no empty
        // last entry and the sizes below are exact.
        all += QString::fromUtf8(in.readAll()).split(u'\n');
    }
    QCOMPARE(all.size(), 2 * kNumbersPerInstance);
    // The set drops duplicates: 200 entries in the list and 200 in the set mean that no number was
    // issued twice.
    QCOMPARE(QSet<QString>(all.cbegin(), all.cend()).size(), 2 * kNumbersPerInstance);
    // With the sequence starting at 1, a counter of 200 after 200 distinct numbers shows that none
    // was skipped and no update was lost.
    QCOMPARE(s.read(u"入库单据开头"_s, u"单据结尾"_s), QString::number(2 * kNumbersPerInstance));
}

SHOPDESK_TEST(NumberingTest)
#include "numbering_test.moc"
