/*
 * Checks where the pieces of a sales order go when the order is deleted or one of its lines is
 * removed by an edit. They must return to the very article the line took them from, and to none if
 * that article is gone, even when another one now bears its number. A Since value selects what
 * happened to the goods, Shop builds the stock to match, and the tests compare the stock of both
 * articles afterwards. The last test does the same through the sales page and checks the message
 * shown.
 */
#include "salesorder_fixture.h"
#include "testregistry.h"
#include "uitestsupport.h"

#include "common/messages.h"
#include "inventory/goods.h"
#include "sales/saleslist.h"
#include "sales/ui/salespage.h"

#include <QAction>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
using test::child;
using test::saleLine;

// What becomes of the goods the order's TV line (LK1 电视机 X1, 2 pieces)
// took from, before the order is deleted.
enum class Since {
    Kept,              // still in stock
    Deleted,           // deleted, nothing under its number
    NumberReused,      // deleted, another article created under LK1
    SameNameReused,    // deleted, an article of the same name but another model under LK1
    SecondRowOfNumber, // kept, but another article bearing LK1 was stored before it
};

struct Shop {
    test::SalesOrderFixture f;
    qint64 tv = 0;
    qint64 other = 0; // the article under LK1 made since, if any

    explicit Shop(Since since)
    {
        // Has to be added before the TV, so that a lookup by number alone would meet this article
        // first.
        if (since == Since::SecondRowOfNumber)
            other = f.addGoods(u"LK1"_s, u"音箱"_s, u"S1"_s, u"10"_s);
        // The 5 pieces are what is left with the order's 2 already out. Giving them back makes 7.
        tv = f.addGoods(u"LK1"_s, u"电视机"_s, u"X1"_s, u"5"_s);
        if (since == Since::Kept || since == Since::SecondRowOfNumber)
            return;
        QVERIFY(deleteGoods(f.db(), tv));
        // 0 marks the TV as gone, and the tests then skip its stock check.
        tv = 0;
        if (since == Since::NumberReused)
            other = f.addGoods(u"LK1"_s, u"音箱"_s, u"S1"_s, u"10"_s);
        if (since == Since::SameNameReused)
            other = f.addGoods(u"LK1"_s, u"电视机"_s, u"X9"_s, u"10"_s);
    }

    qint64 addOrder()
    {
        // The line under * is a service without goods in stock. It must neither change a stock nor
        // be reported among the goods that are gone.
        return f.addOrder(u"XS201251-1"_s, SalesState::awaitingDispatch,
                          {saleLine(u"LK1"_s, u"电视机"_s, u"2"_s, u"100"_s), saleLine(u"*"_s, u"安装"_s, u"1"_s, u"50"_s)});
    }
};

QAction *action(SalesPage &page, const QString &caption) { return child<QAction>(&page, u"动作_"_s + caption); }
} // namespace

class StockReturnTest : public QObject {
    Q_OBJECT
private slots:
    void deletedOrderGivesBackToItsGoods_data();
    void deletedOrderGivesBackToItsGoods();
    void removedLineOfAnEditGivesBackToItsGoods_data();
    void removedLineOfAnEditGivesBackToItsGoods();
    void deletionSaysWhichGoodsAreGone();
};

void StockReturnTest::deletedOrderGivesBackToItsGoods_data()
{
    QTest::addColumn<int>("since");
    QTest::addColumn<QString>("tvStock");    // "" : the TV is gone
    QTest::addColumn<QString>("otherStock"); // "" : no other article
    QTest::addColumn<QStringList>("gone");
    QTest::newRow("goods kept") << int(Since::Kept) << u"7"_s << QString() << QStringList();
    QTest::newRow("goods deleted") << int(Since::Deleted) << QString() << QString() << QStringList{u"电视机"_s};
    QTest::newRow("number reused") << int(Since::NumberReused) << QString() << u"10"_s << QStringList{u"电视机"_s};
    // Number and name both match here and only the model differs, X9 against X1. That is enough to
    // make it another article: its stock stays at 10 and the TV is reported.
    QTest::newRow("number and name reused, other model")
        << int(Since::SameNameReused) << QString() << u"10"_s << QStringList{u"电视机"_s};
    QTest::newRow("another article stored first under the number")
        << int(Since::SecondRowOfNumber) << u"7"_s << u"10"_s << QStringList();
}

void StockReturnTest::deletedOrderGivesBackToItsGoods()
{
    QFETCH(int, since);
    QFETCH(QString, tvStock);
    QFETCH(QString, otherStock);
    QFETCH(QStringList, gone);
    Shop s{Since(since)};
    const qint64 order = s.addOrder();
    // Filled beforehand to show that deleteSalesOrder() replaces the list. If it only appended,
    // the old entry would still be there.
    QStringList goodsGone{u"left from before"_s};
    QCOMPARE(deleteSalesOrder(s.f.db(), order, false, &goodsGone), SalesStepStatus::Done);
    QCOMPARE(goodsGone, gone);
    if (s.tv)
        QCOMPARE(s.f.stock(s.tv), tvStock);
    if (s.other)
        QCOMPARE(s.f.stock(s.other), otherStock);
    QCOMPARE(s.f.count(u"销售"_s), 0);
    QCOMPARE(s.f.count(u"销售详细"_s), 0);
}

void StockReturnTest::removedLineOfAnEditGivesBackToItsGoods_data()
{
    QTest::addColumn<int>("since");
    QTest::addColumn<QString>("tvStock");
    QTest::addColumn<QString>("otherStock");
    QTest::newRow("goods kept") << int(Since::Kept) << u"7"_s << QString();
    QTest::newRow("number reused") << int(Since::NumberReused) << QString() << u"10"_s;
    QTest::newRow("another article stored first under the number")
        << int(Since::SecondRowOfNumber) << u"7"_s << u"10"_s;
}

void StockReturnTest::removedLineOfAnEditGivesBackToItsGoods()
{
    QFETCH(int, since);
    QFETCH(QString, tvStock);
    QFETCH(QString, otherStock);
    Shop s{Since(since)};
    const qint64 order = s.addOrder();
    SalesOrderEdit edit;
    edit.shown = s.f.shownOrder(order);
    // A reference into edit.shown, so the lines stay valid only as long as edit.shown is not
    // assigned again.
    const QList<SalesLine> &stored = edit.shown.lines;
    QCOMPARE(stored.size(), 2);
    edit.orderId = order;
    edit.header.number = u"XS201251-1"_s;
    // Relies on the lines being read in the order they were added, the TV first. Only the service
    // line is kept, which leaves the one row counted at the end.
    edit.removedLineIds = {stored[0].id};
    edit.lines = {stored[1]};
    const SalesSaveResult r = saveSalesOrderEdit(s.f.db(), edit);
    QVERIFY2(r.ok(), qPrintable(r.error));
    if (s.tv)
        QCOMPARE(s.f.stock(s.tv), tvStock);
    if (s.other)
        QCOMPARE(s.f.stock(s.other), otherStock);
    QCOMPARE(s.f.count(u"销售详细"_s), 1);
}

void StockReturnTest::deletionSaysWhichGoodsAreGone()
{
    Shop s(Since::NumberReused);
    s.addOrder();
    MessageRecorder rec;
    SalesPage page(s.f.session);
    page.openPage();
    QCOMPARE(page.orderModel()->rowCount(), 1);
    page.selectOrder(page.orderModel()->text(0, SalesOrderId).toLongLong());
    // Queued before the deletion is triggered, as the answer to its confirmation question.
    rec.answers << true;
    action(page, u"删除"_s)->trigger();
    SHOPDESK_VERIFY_MESSAGE(rec, u"数据成功删除！\r\n以下货物已不在库存中，数量没有退回：电视机"_s, u"OK"_s,
                            MsgIcon::None);
    // Still 10: the 2 pieces were not booked to the article that took over the number.
    QCOMPARE(s.f.stock(s.other), u"10"_s);
    QCOMPARE(s.f.count(u"销售"_s), 0);
}

SHOPDESK_TEST(StockReturnTest)
#include "stockreturn_test.moc"
