/*
 * Checks the rules for following up a service order and for recording complaints, by what the
 * tables hold afterwards. A follow-up needs a settled order not yet visited; saving it adds a row
 * to 回访记录 and puts the mark on the order, while a refusal changes neither. followUpAllowed gives
 * the answer before the save and saveFollowUp decides again for itself, so the tests ask both and
 * expect the same status. Complaints have no such condition on the order's state. The last test
 * lets two connections save the same follow-up at once.
 */
#include "servicefixture.h"
#include "testregistry.h"

#include "db/recordset.h"
#include "service/followups.h"

#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
// The columns are read back in this order, which is also the order of the fields in visit(); the
// expected rows depend on the two agreeing.
const QStringList followUpColumns =
    QString::fromUtf16(u"业务编号 编号 回访日期 回访客户 品牌 型号 回访人 回访方式 客户评价 运行情况 客户建议").split(u' ');
const QStringList complaintColumns =
    QString::fromUtf16(u"业务编号 编号 时间 客户 品牌 型号 内容 投诉人 投诉方式 是否处理 处理结果").split(u' ');

// The space after 非常满意 is deliberate input: the stored row is expected to keep it, so a save that
// trimmed the texts would fail.
FollowUp visit(const QString &orderNumber)
{
    return {orderNumber,   u"HF201251-1"_s, u"2012年5月1日"_s, u"张三"_s, u"海尔洗衣机"_s, u"XQB-1"_s,
            u"李四"_s,     u"电话回访"_s,  u"非常满意 "_s,     u"运行正常"_s, u"上门早一点"_s};
}

// The order as a window takes it from the grid (an order of the fixture
// has no brand or model).
FollowUpOrder taken(qint64 id, const QString &number)
{
    FollowUpOrder order;
    order.id = id;
    order.number = number;
    return order;
}
} // namespace

class FollowUpTest : public QObject {
    Q_OBJECT
private slots:
    void settledOrderIsFollowedUpOnce();
    void refusedStoresNothing_data();
    void refusedStoresNothing();
    void tooLongTextStoresNothing();
    void complaintsOnAnyOrder();
    void listsInTableOrder();
    void twoWorkstationsFollowUpOnce();
};

void FollowUpTest::settledOrderIsFollowedUpOnce()
{
    test::ServiceFixture f;
    const qint64 order = f.addOrder(u"YW2012511"_s, {{u"工单"_s, u"结单"_s}});
    QCOMPARE(followUpAllowed(f.db(), order).status, FollowUpStatus::Allowed);
    const FollowUpResult r = saveFollowUp(f.db(), taken(order, u"YW2012511"_s), visit(u"YW2012511"_s));
    QVERIFY2(r.ok(), qPrintable(r.error));
    // The whole table is compared, so a second row would fail here as well as a wrong column.
    QCOMPARE(test::storedRows(f.db(), u"回访记录"_s, followUpColumns),
             (QList<QStringList>{{u"YW2012511"_s, u"HF201251-1"_s, u"2012年5月1日"_s, u"张三"_s, u"海尔洗衣机"_s,
                                  u"XQB-1"_s, u"李四"_s, u"电话回访"_s, u"非常满意 "_s, u"运行正常"_s,
                                  u"上门早一点"_s}}));
    QCOMPARE(f.orderText(order, u"回访"_s), followedUpMark);
    // The follow-up writes its mark and leaves the job state alone.
    QCOMPARE(f.orderText(order, u"工单"_s), u"结单"_s);

    // The second follow-up, from the check or straight at the save.
    QCOMPARE(followUpAllowed(f.db(), order).status, FollowUpStatus::AlreadyVisited);
    QCOMPARE(saveFollowUp(f.db(), taken(order, u"YW2012511"_s), visit(u"YW2012511"_s)).status,
             FollowUpStatus::AlreadyVisited);
    QCOMPARE(f.count(u"回访记录"_s), 1);
}

void FollowUpTest::refusedStoresNothing_data()
{
    QTest::addColumn<QString>("job");
    QTest::addColumn<QString>("visited");
    QTest::addColumn<bool>("gone");
    QTest::addColumn<FollowUpStatus>("status");
    QTest::newRow("open") << u"在修"_s << u""_s << false << FollowUpStatus::NotSettled;
    // An order without a job state counts as not settled.
    QTest::newRow("no job state") << u""_s << u""_s << false << FollowUpStatus::NotSettled;
    QTest::newRow("returned") << u"退返"_s << u""_s << false << FollowUpStatus::Returned;
    QTest::newRow("visited") << u"结单"_s << u"已回访"_s << false << FollowUpStatus::AlreadyVisited;
    // Two reasons apply to this order, and the earlier follow-up is the one to be reported.
    QTest::newRow("visited before returned") << u"退返"_s << u"已回访"_s << false << FollowUpStatus::AlreadyVisited;
    QTest::newRow("deleted") << u"结单"_s << u""_s << true << FollowUpStatus::Missing;
}

void FollowUpTest::refusedStoresNothing()
{
    QFETCH(QString, job);
    QFETCH(QString, visited);
    QFETCH(bool, gone);
    QFETCH(FollowUpStatus, status);
    test::ServiceFixture f;
    const qint64 order = f.addOrder(u"YW2012511"_s, {{u"工单"_s, job}, {u"回访"_s, visited}});
    // The order is deleted after its ID was taken, as when another workstation removes it while a
    // window still shows it.
    if (gone)
        QVERIFY(test::write(f.db(), Sql::deleteById(u"业务"_s, order)));
    QCOMPARE(followUpAllowed(f.db(), order).status, status);
    // The save is called although the check has already refused, so it must find the same reason
    // itself and store nothing.
    QCOMPARE(saveFollowUp(f.db(), taken(order, u"YW2012511"_s), visit(u"YW2012511"_s)).status, status);
    QCOMPARE(f.count(u"回访记录"_s), 0);
    // The mark must be just what it was before, empty or 已回访; a deleted order has no row left to
    // read.
    if (!gone)
        QCOMPARE(f.orderText(order, u"回访"_s), visited);
}

void FollowUpTest::tooLongTextStoresNothing()
{
    test::ServiceFixture f;
    const qint64 order = f.addOrder(u"YW2012511"_s, {{u"工单"_s, u"结单"_s}});
    FollowUp v = visit(u"YW2012511"_s);
    // Only this one text is too long. The order itself could be followed up, so Invalid can come
    // from nothing but the length.
    v.running = QString(10000, u'好');
    const FollowUpResult r = saveFollowUp(f.db(), taken(order, u"YW2012511"_s), v);
    QCOMPARE(r.status, FollowUpStatus::Invalid);
    QVERIFY(!r.error.isEmpty());
    QCOMPARE(f.count(u"回访记录"_s), 0);
    // The mark must not be set when the record is refused, or the order would count as visited
    // with no follow-up stored and could not be followed up any more.
    QCOMPARE(f.orderText(order, u"回访"_s), QString());
}

void FollowUpTest::complaintsOnAnyOrder()
{
    test::ServiceFixture f;
    // An order still in repair and one already visited would both be refused a follow-up, yet each
    // accepts a complaint.
    const FollowUpOrder open = taken(f.addOrder(u"YW2012511"_s, {{u"工单"_s, u"在修"_s}}), u"YW2012511"_s);
    const FollowUpOrder visited =
        taken(f.addOrder(u"YW2011111"_s, {{u"工单"_s, u"结单"_s}, {u"回访"_s, u"已回访"_s}}), u"YW2011111"_s);
    const Complaint first{u"YW2012511"_s, u"TS201251-1"_s, u"2012年5月1日"_s, u"张三"_s, u"海尔洗衣机"_s,
                          u"XQB-1"_s,     u"迟到两小时"_s, u"李四"_s,        u"电话投诉"_s, u"还未处理"_s,
                          u"待回电"_s};
    Complaint second = first;
    second.orderNumber = u"YW2011111"_s;
    second.number = u"TS201251-2"_s;
    // Quotes, % and _ have to come back from the table exactly as typed.
    second.content = u"O'Neil %_ \"引号\""_s;
    QVERIFY(addComplaint(f.db(), open, first).ok());
    QVERIFY(addComplaint(f.db(), visited, second).ok());
    QCOMPARE(test::storedRows(f.db(), u"投诉"_s, complaintColumns),
             (QList<QStringList>{{u"YW2012511"_s, u"TS201251-1"_s, u"2012年5月1日"_s, u"张三"_s, u"海尔洗衣机"_s,
                                  u"XQB-1"_s, u"迟到两小时"_s, u"李四"_s, u"电话投诉"_s, u"还未处理"_s, u"待回电"_s},
                                 {u"YW2011111"_s, u"TS201251-2"_s, u"2012年5月1日"_s, u"张三"_s, u"海尔洗衣机"_s,
                                  u"XQB-1"_s, u"O'Neil %_ \"引号\""_s, u"李四"_s, u"电话投诉"_s, u"还未处理"_s,
                                  u"待回电"_s}}));
    Complaint tooLong = first;
    // 51 characters are already too many for the result, and the count below stays at the two
    // complaints stored before.
    tooLong.result = QString(51, u'x');
    QCOMPARE(addComplaint(f.db(), open, tooLong).status, FollowUpStatus::Invalid);
    QCOMPARE(f.count(u"投诉"_s), 2);
}

void FollowUpTest::listsInTableOrder()
{
    test::ServiceFixture f;
    // YG2 is entered before YG1, so a list sorted by employee number would put 李四 first and fail;
    // the names are expected in the order they were entered.
    f.addEmployee(u"钱七"_s, u"YG2"_s);
    f.addEmployee(u"李四"_s, u"YG1"_s);
    f.insert(u"品牌"_s, {{u"品牌"_s, u"美的"_s}});
    QStringList brands;
    QStringList names;
    QVERIFY(readBrands(f.db(), &brands));
    QVERIFY(readEmployeeNames(f.db(), &names));
    // 海尔洗衣机 is not added in this test, so it comes with the fixture and stands before the brand
    // inserted here.
    QCOMPARE(brands, (QStringList{u"海尔洗衣机"_s, u"美的"_s}));
    QCOMPARE(names, (QStringList{u"钱七"_s, u"李四"_s}));
}

void FollowUpTest::twoWorkstationsFollowUpOnce()
{
    test::ServiceFixture f;
    const qint64 order = f.addOrder(u"YW2012511"_s, {{u"工单"_s, u"结单"_s}});
    test::RaceCounts counts;
    QVERIFY(test::race(f.database, 2,
                       [&](DbConnection &own, int) {
                           // Both sides try to save the same follow-up, each on its own
                           // connection. Only AlreadyVisited counts as a proper refusal; any other
                           // failure, such as a database error, is counted as Other.
                           const FollowUpResult r = saveFollowUp(own, taken(order, u"YW2012511"_s), visit(u"YW2012511"_s));
                           if (r.ok())
                               return test::RaceOutcome::Done;
                           return r.status == FollowUpStatus::AlreadyVisited ? test::RaceOutcome::Refused
                                                                             : test::RaceOutcome::Other;
                       }, &counts));
    // One save wins and the other learns that the order was visited. Together with a single stored
    // row, this shows that the check and the write cannot be split by the other connection.
    QCOMPARE(counts.other, 0);
    QCOMPARE(counts.done, 1);
    QCOMPARE(counts.refused, 1);
    QCOMPARE(f.count(u"回访记录"_s), 1);
    QCOMPARE(f.orderText(order, u"回访"_s), followedUpMark);
}

SHOPDESK_TEST(FollowUpTest)
#include "followup_test.moc"
