#include "autofailover.h"
#include "testregistry.h"
#include "testsupport.h"

#include "common/clock.h"
#include "config/settings.h"
#include "db/dbconnection.h"
#include "db/numbering.h"
#include "db/schema.h"
#include "db/serverconnection.h"
#include "db/sqlshapes.h"
#include "sales/salesorder.h"
#include "service/serviceorders.h"
#include "startup/startup.h"
#include "users/session.h"

#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <memory>

using namespace shopdesk;
using namespace Qt::StringLiterals;
using test::Formation;

namespace {

NumberedSave storeDebtAccount(DbConnection &db, const Settings &s)
{
    return storeNumbered(db, s, DocumentKind::DebtAccount, {}, {}, [&](const QString &number) {
        return test::write(db, Sql::insert(u"欠款"_s, {{u"账号"_s, number}, {u"名称"_s, u"宏达公司"_s}}));
    });
}

// A workstation in network mode on both nodes, its connection opened as the
// program opens it at start.
struct Workstation {
    test::TempRunDir dir;
    Session session{dir.path()};
    QStringList changedTo; // the servers the connection was told it moved to
};

bool startWorkstation(Workstation &w, const ServerSettings &server, StartupFailure *failure)
{
    Settings &s = w.session.settings;
    if (!s.writeDefaultFile())
        return false;
    for (const auto &[key, value] : QList<QPair<QString, QString>>{{u"Server"_s, u"2"_s},
                                                                    {u"Driver"_s, server.driver},
                                                                    {u"ServerName"_s, server.host},
                                                                    {u"Port"_s, server.port},
                                                                    {u"DataBaseName"_s, server.database},
                                                                    {u"User"_s, server.user},
                                                                    {u"SslMode"_s, server.sslMode}}) {
        if (!s.write(u"系统配置"_s, key, value))
            return false;
    }
    w.session.db.setServerChangedHandler([&w](const QString &to) { w.changedTo << to; });
    return openShopDatabase(w.session, failure);
}

const QStringList goods{u"G1"_s, u"G2"_s, u"G3"_s};
constexpr int initialStock = 1000;

// One save through the core function a window calls: a sales order of two
// lines of stocked goods, or a service order. The marker in 备注 tells the
// attempts apart whether or not they were stored.
struct Attempt {
    QString marker;
    bool sales = true;
    bool done = false;
    QString number; // the number stored, when done
    QList<SalesLine> lines;
};

Attempt save(Workstation &w, bool sales, const QString &marker, int n)
{
    Attempt a;
    a.marker = marker;
    a.sales = sales;
    DbConnection &db = w.session.db;
    const Settings &s = w.session.settings;
    if (sales) {
        const QString first = goods.at(n % goods.size());
        const QString second = goods.at((n + 1) % goods.size());
        a.lines = {{0, first, u"商品"_s + first, u"X1"_s, u"台"_s, Quantity(1), test::money(u"99.5"_s),
                    test::money(u"99.5"_s)},
                   {0, second, u"商品"_s + second, u"X2"_s, u"台"_s, Quantity(2), test::money(u"12.25"_s),
                    test::money(u"24.5"_s)}};
        SalesOrderHeader h;
        h.number = proposeNumber(s, DocumentKind::SalesOrder).number;
        h.date = salesOrderDate();
        h.customer = u"散客"_s;
        h.note = marker;
        NumberedSave numbering;
        a.done = storeNewSalesOrder(db, s, h, a.lines, h.number, &numbering).ok();
        a.number = numbering.number;
    } else {
        ServiceOrder o;
        o.customer = u"KH1"_s;
        o.fault = u"不开机"_s;
        o.note = marker;
        const NumberedSave saved = addNumberedServiceOrder(db, s, o);
        a.done = saved.stored;
        a.number = saved.number;
    }
    if (!a.done)
        a.number.clear();
    return a;
}

// What one node holds of the attempts: each done one whole under its
// number, each failed one whole or not at all, nothing else, and the stock
// of every goods its initial stock less what the orders stored sold. An empty text
// when all of it holds; otherwise what does not.
QString checkStored(DbConnection &db, const QList<Attempt> &attempts)
{
    QList<QVariantList> orders;
    QList<QVariantList> lines;
    QList<QVariantList> services;
    QList<QVariantList> stock;
    if (!db.readRows(u"select 备注, 单据, 金额 from 销售"_s, {}, &orders)
        || !db.readRows(u"select 主单据, 单据, 数量, 合计 from 销售详细"_s, {}, &lines)
        || !db.readRows(u"select 备注, 编号, 故障 from 业务"_s, {}, &services)
        || !db.readRows(u"select 单据, 数量 from 库存"_s, {}, &stock))
        return db.errorText();
    QHash<QString, QVariantList> orderOf;
    QSet<QString> numbers;
    for (const QVariantList &o : std::as_const(orders)) {
        if (orderOf.contains(o.at(0).toString()) || numbers.contains(o.at(1).toString()))
            return u"two orders for %1"_s.arg(o.at(0).toString());
        orderOf.insert(o.at(0).toString(), o);
        numbers << o.at(1).toString();
    }
    const QSet<QString> orderNumbers = numbers;
    QHash<QString, QList<QVariantList>> linesOf;
    for (const QVariantList &l : std::as_const(lines))
        linesOf[l.at(0).toString()] << l;
    QHash<QString, QVariantList> serviceOf;
    for (const QVariantList &o : std::as_const(services)) {
        if (serviceOf.contains(o.at(0).toString()) || numbers.contains(o.at(1).toString()))
            return u"two service orders for %1"_s.arg(o.at(0).toString());
        serviceOf.insert(o.at(0).toString(), o);
        numbers << o.at(1).toString();
    }
    QHash<QString, qint64> taken;
    qsizetype present = 0;
    for (const Attempt &a : attempts) {
        const QHash<QString, QVariantList> &rows = a.sales ? orderOf : serviceOf;
        if (!rows.contains(a.marker)) {
            if (a.done)
                return u"%1 (%2) was saved and is missing"_s.arg(a.marker, a.number);
            continue;
        }
        ++present;
        const QVariantList &row = rows.value(a.marker);
        if (a.done && row.at(1).toString() != a.number)
            return u"%1 is stored as %2, saved as %3"_s.arg(a.marker, row.at(1).toString(), a.number);
        if (!a.sales) {
            if (row.at(2).toString() != u"不开机"_s)
                return u"%1 is not whole"_s.arg(a.marker);
            continue;
        }
        const QList<QVariantList> stored = linesOf.value(row.at(1).toString());
        if (stored.size() != a.lines.size() || row.at(2).toString() != salesOrderTotal(a.lines).text())
            return u"%1 is not whole: %2 lines, total %3"_s.arg(a.marker).arg(stored.size()).arg(row.at(2).toString());
        Money sum;
        for (const QVariantList &l : stored)
            sum = sum + test::money(l.at(3).toString());
        if (sum != salesOrderTotal(a.lines))
            return u"the lines of %1 do not add up to its total"_s.arg(a.marker);
        for (const SalesLine &l : a.lines)
            taken[l.goodsNumber] += l.quantity.text().toLongLong();
    }
    if (present != orders.size() + services.size())
        return u"%1 rows stored for %2 attempts found"_s.arg(orders.size() + services.size()).arg(present);
    for (auto it = linesOf.cbegin(); it != linesOf.cend(); ++it) {
        if (!orderNumbers.contains(it.key()))
            return u"lines of %1 without their order"_s.arg(it.key());
    }
    for (const QVariantList &g : std::as_const(stock)) {
        if (g.at(1).toString().toLongLong() != initialStock - taken.value(g.at(0).toString()))
            return u"stock of %1 is %2, %3 taken"_s.arg(g.at(0).toString(), g.at(1).toString())
                .arg(taken.value(g.at(0).toString()));
    }
    return {};
}

} // namespace

// A workstation on a primary and its standby (pg_auto_failover): when the
// primary goes, the save it cut off fails whole, and the next save from the
// same running program lands on the standby that took over. Two
// workstations keep saving on one formation (started once for the cases
// that share it) while its primary crashes, or while it switches over.
class FailoverTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init() { Clock::setFixed(QDateTime(QDate(2012, 5, 1), QTime(9, 0))); }
    void cleanup();
    void saveAfterFailoverWorks_data();
    void saveAfterFailoverWorks();
    void savesSurviveACrash_data();
    void savesSurviveACrash();
    void savesFollowASwitchoverAndBack();

private:
    bool saveEverywhere(const QString &round, int rounds);
    QString checkOnPrimary(int node);

    std::unique_ptr<Formation> formation_;
    Workstation stations_[2];
    QList<Attempt> attempts_; // every save tried on the shared formation
    int crashed_ = 0;         // a node whose keeper is held
};

void FailoverTest::initTestCase()
{
    if (!test::testingOnPostgres())
        QSKIP("a PostgreSQL case");
    if (!test::autoFailoverInstalled())
        SHOPDESK_SKIP_MISSING("pg_autoctl (postgresql-15-auto-failover) is not installed");
    formation_ = std::make_unique<Formation>();
    QVERIFY2(formation_->started(), qPrintable(formation_->failure()));
    for (Workstation &w : stations_) {
        StartupFailure failure;
        QVERIFY2(startWorkstation(w, formation_->settings(), &failure), qPrintable(failure.text));
    }
    // The first workstation made the tables; the second found them.
    for (const QString &g : goods) {
        QVERIFY(test::write(stations_[0].session.db,
                            Sql::insert(u"库存"_s, {{u"单据"_s, g}, {u"名称"_s, u"商品"_s + g},
                                                     {u"数量"_s, QString::number(initialStock)}, {u"单位"_s, u"台"_s}})));
    }
}

void FailoverTest::cleanupTestCase()
{
    for (Workstation &w : stations_)
        w.session.db.close();
    formation_.reset();
}

void FailoverTest::cleanup()
{
    Clock::setFixed({});
    // A case that failed half-way leaves the formation whole for the next.
    if (formation_ && crashed_ != 0) {
        QVERIFY2(formation_->rejoin(crashed_), qPrintable(formation_->failure()));
        crashed_ = 0;
    }
}

// Each workstation saves a sales order and a service order, `rounds` times;
// every save must work.
bool FailoverTest::saveEverywhere(const QString &round, int rounds)
{
    for (int r = 0; r < rounds; ++r) {
        for (int w = 0; w < 2; ++w) {
            for (bool sales : {true, false}) {
                const Attempt a = save(stations_[w], sales, u"%1-%2-%3-%4"_s.arg(round).arg(r).arg(w).arg(sales),
                                       int(attempts_.size()));
                attempts_ << a;
                if (!a.done) {
                    qWarning("%s failed: %s", qPrintable(a.marker), qPrintable(stations_[w].session.db.errorText()));
                    return false;
                }
            }
        }
    }
    return true;
}

// The saves on that node, checked from a connection of its own.
QString FailoverTest::checkOnPrimary(int node)
{
    DbConnection db;
    if (!openServer(db, formation_->nodeSettings(node)))
        return db.errorText();
    if (db.scalar(u"select pg_is_in_recovery()"_s).toBool())
        return u"node %1 is a standby"_s.arg(node);
    return checkStored(db, attempts_);
}

void FailoverTest::saveAfterFailoverWorks_data()
{
    QTest::addColumn<bool>("primaryKilled");
    QTest::newRow("failover on purpose") << false;
    QTest::newRow("primary killed") << true;
}

void FailoverTest::saveAfterFailoverWorks()
{
    QFETCH(bool, primaryKilled);
    // A formation of its own: the case starts from its first primary.
    Formation formation;
    QVERIFY2(formation.started(), qPrintable(formation.failure()));
    test::TempRunDir dir;
    Settings s(dir.path());
    QVERIFY(s.writeDefaultFile());
    DbConnection db;
    QStringList changedTo;
    db.setServerChangedHandler([&](const QString &server) { changedTo << server; });
    QVERIFY2(openServer(db, formation.settings()), qPrintable(db.errorText()));
    QCOMPARE(db.serverAddress(), u"127.0.0.1:%1"_s.arg(formation.port(1)));
    QVERIFY(createSchemaWithSeed(db));
    QVERIFY2(storeDebtAccount(db, s).stored, qPrintable(db.errorText()));

    {
        // A save under way when the primary goes.
        Transaction cut(db, Tx::Write);
        QVERIFY(cut.started());
        QVERIFY(test::write(db, Sql::insert(u"欠款"_s, {{u"账号"_s, u"QK-cut"_s}, {u"名称"_s, u"半途"_s}})));
        QVERIFY2(primaryKilled ? formation.killNode(1) : formation.performFailover(), qPrintable(formation.failure()));
        QVERIFY(!cut.commit());
    }
    QVERIFY(formation.primaryIs(2, !primaryKilled, 40));

    // The standby took over: the next save works without a restart.
    NumberedSave next = storeDebtAccount(db, s);
    QVERIFY2(next.stored, qPrintable(db.errorText()));
    QCOMPARE(next.number, u"QK2012512"_s);
    QCOMPARE(changedTo, QStringList{u"127.0.0.1:%1"_s.arg(formation.port(2))});
    QCOMPARE(db.scalar(u"select inet_server_port()"_s).toInt(), formation.port(2));
    QList<QVariantList> rows;
    QVERIFY(db.readRows(u"select 账号 from 欠款 order by 账号"_s, {}, &rows));
    QCOMPARE(rows, (QList<QVariantList>{{u"QK2012511"_s}, {u"QK2012512"_s}}));
}

void FailoverTest::savesSurviveACrash_data()
{
    QTest::addColumn<Formation::Crash>("crash");
    QTest::newRow("immediate stop") << Formation::Crash::ImmediateStop;
    QTest::newRow("postmaster killed") << Formation::Crash::KilledPostmaster;
}

// Both workstations go on saving while the primary's server is stopped hard
// in the middle of their saves, and its machine stays away.
void FailoverTest::savesSurviveACrash()
{
    QFETCH(Formation::Crash, crash);
    const int primary = formation_->settledPrimary(60);
    QVERIFY2(primary != 0, qPrintable(formation_->failure()));
    const int standby = 3 - primary;
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    QVERIFY(saveEverywhere(tag + u"-before"_s, 1));

    // The crash comes from a thread of its own while the saves go on; the
    // saves carry on until some have worked on the standby that took over.
    bool crashed = false;
    std::unique_ptr<QThread> crasher(QThread::create([&] { crashed = formation_->crashNode(primary, crash); }));
    // A check that fails below still lets the crash end first.
    const auto joinCrasher = qScopeGuard([&] { crasher->wait(); });
    const qsizetype first = attempts_.size();
    int doneAfter = 0;
    const QDeadlineTimer deadline(90000);
    for (int n = 0; doneAfter < 4 && !deadline.hasExpired(); ++n) {
        if (n == 3) {
            crashed_ = primary;
            crasher->start();
        }
        Workstation &w = stations_[n % 2];
        const Attempt a = save(w, (n / 2) % 2 == 0, u"%1-during-%2"_s.arg(tag).arg(n), int(attempts_.size()));
        attempts_ << a;
        if (crasher->isFinished() && a.done)
            ++doneAfter;
        if (!a.done)
            QThread::msleep(100);
    }
    QVERIFY(crasher->wait(QDeadlineTimer(30000)));
    QVERIFY2(crashed, qPrintable(formation_->failure()));
    QVERIFY2(doneAfter == 4, "no save worked after the crash");
    QVERIFY(formation_->primaryIs(standby, false, 40));
    // The saves went on while the server was away.
    QVERIFY(std::any_of(attempts_.cbegin() + first, attempts_.cend(), [](const Attempt &a) { return !a.done; }));

    // From now on every save works, from the same connections.
    QVERIFY(saveEverywhere(tag + u"-after"_s, 2));
    const QString now = u"127.0.0.1:%1"_s.arg(formation_->port(standby));
    for (Workstation &w : stations_) {
        QCOMPARE(w.session.db.scalar(u"select inet_server_port()"_s).toInt(), formation_->port(standby));
        QVERIFY(!w.changedTo.isEmpty());
        QCOMPARE(w.changedTo.last(), now);
    }
    const QString held = checkOnPrimary(standby);
    QVERIFY2(held.isEmpty(), qPrintable(held));

    // The crashed node comes back as the standby of the new primary.
    QVERIFY2(formation_->rejoin(primary), qPrintable(formation_->failure()));
    crashed_ = 0;
    QVERIFY(saveEverywhere(tag + u"-rejoined"_s, 1));
}

// A switchover on purpose and back: after each, the saves of both
// workstations land on the node that took over.
void FailoverTest::savesFollowASwitchoverAndBack()
{
    const int primary = formation_->settledPrimary(60);
    QVERIFY2(primary != 0, qPrintable(formation_->failure()));
    for (const int to : {3 - primary, primary}) {
        QVERIFY2(formation_->performSwitchover(), qPrintable(formation_->failure()));
        QVERIFY(formation_->primaryIs(to, true, 60));
        QVERIFY(saveEverywhere(u"switched-to-%1"_s.arg(to), 2));
        for (Workstation &w : stations_)
            QCOMPARE(w.session.db.scalar(u"select inet_server_port()"_s).toInt(), formation_->port(to));
        const QString held = checkOnPrimary(to);
        QVERIFY2(held.isEmpty(), qPrintable(held));
    }
}

SHOPDESK_TEST(FailoverTest)
#include "failover_test.moc"
