#include "testregistry.h"
#include "testsupport.h"

#include "common/clock.h"
#include "config/settings.h"
#include "db/numbering.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(shopdesk::DocumentKind)

class NumberingTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Clock::setFixed({}); }
    void goodsOverTwoDays();
    void firstNumberOfEachKind_data();
    void firstNumberOfEachKind();
    void ambiguousDayDigitsContinueTheSequence();
    void cancellingIssuesNothing();
    void missingKeys();
    void employeesNeverReset();
    void issuedNumbersFollowEachOther();
    void twoInstancesIssueDistinctNumbers();
};

namespace {
void standOn(int year, int month, int day) { Clock::setFixed(QDateTime(QDate(year, month, day), QTime(10, 0))); }
} // namespace

void NumberingTest::goodsOverTwoDays()
{
    test::TempRunDir dir;
    Settings s(dir.path());
    QVERIFY(s.writeDefaultFile());
    standOn(2012, 5, 1);
    ProposedNumber p = proposeNumber(s, DocumentKind::Goods);
    QCOMPARE(p.number, u"LK2012514"_s);
    commitNumber(s, DocumentKind::Goods, p);
    QCOMPARE(s.read(u"入库单据开头"_s, u"单据结尾"_s), u"4"_s);
    QCOMPARE(proposeNumber(s, DocumentKind::Goods).number, u"LK2012515"_s);
    standOn(2012, 5, 2);
    p = proposeNumber(s, DocumentKind::Goods);
    QCOMPARE(p.number, u"LK2012521"_s);
    commitNumber(s, DocumentKind::Goods, p);
    QCOMPARE(s.read(u"入库单据开头"_s, u"单据日期"_s), u"201252"_s);
    QCOMPARE(s.read(u"入库单据开头"_s, u"单据结尾"_s), u"1"_s);
}

void NumberingTest::firstNumberOfEachKind_data()
{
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
    test::TempRunDir dir;
    Settings s(dir.path());
    QVERIFY(s.writeDefaultFile());
    standOn(day.year(), day.month(), day.day());
    QCOMPARE(proposeNumber(s, kind).number, number);
}

void NumberingTest::ambiguousDayDigitsContinueTheSequence()
{
    test::TempRunDir dir;
    Settings s(dir.path());
    standOn(2012, 1, 11);
    ProposedNumber p = proposeNumber(s, DocumentKind::Goods);
    QCOMPARE(p.dayDigits, u"2012111"_s);
    commitNumber(s, DocumentKind::Goods, p);
    // 1 November gives the same digits, so its first number continues.
    standOn(2012, 11, 1);
    QCOMPARE(proposeNumber(s, DocumentKind::Goods).number, u"20121112"_s);
}

void NumberingTest::cancellingIssuesNothing()
{
    test::TempRunDir dir;
    Settings s(dir.path());
    QVERIFY(s.writeDefaultFile());
    standOn(2012, 5, 1);
    const QString first = proposeNumber(s, DocumentKind::Goods).number;
    QCOMPARE(proposeNumber(s, DocumentKind::Goods).number, first);
}

void NumberingTest::missingKeys()
{
    test::TempRunDir dir;
    Settings s(dir.path()); // no file at all
    standOn(2012, 5, 1);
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
    QCOMPARE(proposeNumber(s, DocumentKind::Employee).number, u"YG201301028"_s);
    QCOMPARE(s.read(u"员工管理"_s, u"员工单据日期"_s), u"201228"_s); // untouched
}

namespace {
// Set for the instances that twoInstancesIssueDistinctNumbers() starts.
const char *const kSharedRunDir = "SHOPDESK_NUMBERING_RUN_DIR";
constexpr int kNumbersPerInstance = 200;
} // namespace

// Run alone it checks one instance; started by twoInstancesIssueDistinctNumbers()
// it is one of two instances on the shared run directory and writes its numbers out.
void NumberingTest::issuedNumbersFollowEachOther()
{
    const QString shared = qEnvironmentVariable(kSharedRunDir);
    test::TempRunDir own;
    Settings s(shared.isEmpty() ? own.path() : shared);
    if (shared.isEmpty()) {
        QVERIFY(s.writeDefaultFile());
        standOn(2012, 5, 2);
    }
    QStringList numbers;
    for (int i = 0; i < kNumbersPerInstance; ++i) {
        NumberIssue issue(s, DocumentKind::Goods);
        QVERIFY(issue.held());
        QVERIFY(issue.commit());
        numbers << issue.number().number;
    }
    if (!shared.isEmpty()) {
        QFile out(QDir(shared).filePath(u"numbers-%1.txt"_s.arg(QCoreApplication::applicationPid())));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(numbers.join(u'\n').toUtf8());
        return;
    }
    QCOMPARE(numbers.first(), u"LK2012521"_s);
    QCOMPARE(numbers.last(), u"LK201252%1"_s.arg(kNumbersPerInstance));
    QCOMPARE(s.read(u"入库单据开头"_s, u"单据结尾"_s), QString::number(kNumbersPerInstance));
}

void NumberingTest::twoInstancesIssueDistinctNumbers()
{
    if (qEnvironmentVariableIsSet(kSharedRunDir))
        QSKIP("only the instances are run here");
    test::TempRunDir dir;
    Settings s(dir.path());
    QVERIFY(s.writeDefaultFile());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"SHOPDESK_TEST_CLASS"_s, u"NumberingTest"_s);
    env.insert(QString::fromLatin1(kSharedRunDir), dir.path());
    env.remove(u"SHOPDESK_TEST_ENGINE"_s);
    QProcess instances[2];
    for (QProcess &p : instances) {
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {u"issuedNumbersFollowEachOther"_s});
    }
    for (QProcess &p : instances) {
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
        all += QString::fromUtf8(in.readAll()).split(u'\n');
    }
    QCOMPARE(all.size(), 2 * kNumbersPerInstance);
    QCOMPARE(QSet<QString>(all.cbegin(), all.cend()).size(), 2 * kNumbersPerInstance);
    QCOMPARE(s.read(u"入库单据开头"_s, u"单据结尾"_s), QString::number(2 * kNumbersPerInstance));
}

SHOPDESK_TEST(NumberingTest)
#include "numbering_test.moc"
