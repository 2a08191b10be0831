#include "testregistry.h"
#include "testsupport.h"

#include "common/clock.h"
#include "config/settings.h"
#include "db/numbering.h"
#include "finance/debts.h"
#include "people/customers.h"
#include "sales/salesorder.h"
#include "service/serviceorders.h"

#include <QSet>
#include <QTest>
#include <functional>

using namespace shopdesk;
using namespace Qt::StringLiterals;

// Two workstations (a run directory and a connection each) on one database
// store orders, customers, service orders and debt accounts.
class WorkstationsTest : public QObject {
    Q_OBJECT
private slots:
    // One fixed moment for the whole test: midnight passing during a run cannot put
    // countedNumber() on another day than the saves before it.
    void init() { Clock::setFixed(QDateTime(QDate(2012, 5, 1), QTime(9, 0))); }
    void cleanup() { Clock::setFixed({}); }
    void alternateSavesAllSucceed();
    void simultaneousSavesAllSucceed();
};

namespace {

const QList<DocumentKind> kinds{DocumentKind::SalesOrder, DocumentKind::Customer, DocumentKind::ServiceOrder,
                                DocumentKind::DebtAccount};

// One save of the kind through its core function, as its window makes it
// (the window's proposal shown unchanged); the number stored, or "" when
// the save failed.
QString saveOne(DbConnection &db, const Settings &s, DocumentKind kind)
{
    const QString proposal = proposeNumber(s, kind).number;
    switch (kind) {
    case DocumentKind::SalesOrder: {
        SalesOrderHeader h;
        h.number = proposal;
        h.date = salesOrderDate();
        h.customer = u"散客"_s;
        SalesLine line{0, u"*"_s, u"安装费"_s, {}, u"次"_s, Quantity(1), Money::fromYuan(50), Money::fromYuan(50)};
        NumberedSave numbering;
        return storeNewSalesOrder(db, s, h, {line}, proposal, &numbering).ok() ? numbering.number : QString();
    }
    case DocumentKind::Customer: {
        Customer c;
        c.number = proposal;
        c.name = u"张三"_s;
        const NumberedSave saved = addNumberedCustomer(db, s, c, proposal);
        return saved.stored ? saved.number : QString();
    }
    case DocumentKind::ServiceOrder: {
        ServiceOrder o;
        o.customer = u"KH1"_s;
        const NumberedSave saved = addNumberedServiceOrder(db, s, o);
        return saved.stored ? saved.number : QString();
    }
    case DocumentKind::DebtAccount: {
        DebtAccount a;
        a.number = proposal;
        a.name = u"宏达公司"_s;
        a.type = u"企业"_s;
        a.contact = u"李四"_s;
        a.credit = u"0"_s;
        QString stored;
        return addDebtAccount(db, s, a, proposal, &stored) == DebtAddResult::Added ? stored : QString();
    }
    default: return {};
    }
}

// The counter of the kind in version.ini, as the number it counts.
QString countedNumber(const Settings &s, DocumentKind kind)
{
    // The proposal is the next number to give out, so the last one counted is one lower: a
    // proposed sequence of 11 means 10 was counted.
    ProposedNumber p = proposeNumber(s, kind);
    return numberText(s, kind, p.dayDigits, p.sequence - 1);
}

// The settings are built from the path of dir, so dir has to stay declared before them.
struct Workstation {
    test::TempRunDir dir;
    Settings settings{dir.path()};
    QMap<DocumentKind, QString> last; // the last number stored, by kind
};

} // namespace

void WorkstationsTest::alternateSavesAllSucceed()
{
    test::TestDatabase database;
    DbConnection other;
    QVERIFY(database.openAnother(other));
    Workstation stations[2];
    DbConnection *connections[2] = {&database.db(), &other};
    for (Workstation &w : stations)
        QVERIFY(w.settings.writeDefaultFile());
    // One set for the four kinds together, so a number may not repeat across kinds either: 5
    // rounds x 4 kinds x 2 stations give 40 entries.
    QSet<QString> numbers;
    for (int round = 0; round < 5; ++round) {
        for (DocumentKind kind : kinds) {
            // The stations are the innermost loop, so the second one saves a kind right after the
            // first has used a number of that kind.
            for (int w = 0; w < 2; ++w) {
                const QString number = saveOne(*connections[w], stations[w].settings, kind);
                QVERIFY2(!number.isEmpty(), qPrintable(u"kind %1: "_s.arg(int(kind)) + connections[w]->errorText()));
                QVERIFY2(!numbers.contains(number), qPrintable(number));
                numbers.insert(number);
                stations[w].last[kind] = number;
            }
        }
    }
    // Each counter is held against its own station's last number, not against the highest in the
    // database.
    for (Workstation &w : stations) {
        for (DocumentKind kind : kinds)
            QCOMPARE(countedNumber(w.settings, kind), w.last[kind]);
    }
    // 5 rounds x 2 stations leave 10 rows in each table.
    QCOMPARE(database.count(u"销售"_s), 10);
    QCOMPARE(database.count(u"客户"_s), 10);
    QCOMPARE(database.count(u"业务"_s), 10);
    QCOMPARE(database.count(u"欠款"_s), 10);
}

void WorkstationsTest::simultaneousSavesAllSucceed()
{
    test::TestDatabase database;
    Workstation stations[2];
    for (Workstation &w : stations)
        QVERIFY(w.settings.writeDefaultFile());
    constexpr int rounds = 10;
    // Each run writes only to its own slot w here and in stations, so the two share no list or
    // map.
    QStringList stored[2];
    test::RaceCounts counts;
    QVERIFY(test::race(database, 2,
                       [&](DbConnection &own, int w) {
                           for (int round = 0; round < rounds; ++round) {
                               for (DocumentKind kind : kinds) {
                                   const QString number = saveOne(own, stations[w].settings, kind);
                                   // A failed save ends this run as Other, which shows below as
                                   // fewer than 2 done.
                                   if (number.isEmpty())
                                       return test::RaceOutcome::Other;
                                   stored[w] << number;
                                   stations[w].last[kind] = number;
                               }
                           }
                           return test::RaceOutcome::Done;
                       },
                       &counts));
    QCOMPARE(counts.done, 2);
    const QStringList all = stored[0] + stored[1];
    // 2 stations x 10 rounds x 4 kinds make 80 numbers; the set in the next check would be smaller
    // if two were equal.
    QCOMPARE(all.size(), 2 * rounds * int(kinds.size()));
    QCOMPARE(QSet<QString>(all.cbegin(), all.cend()).size(), all.size());
    for (Workstation &w : stations) {
        for (DocumentKind kind : kinds)
            QCOMPARE(countedNumber(w.settings, kind), w.last[kind]);
    }
}

SHOPDESK_TEST(WorkstationsTest)
#include "workstations_test.moc"
