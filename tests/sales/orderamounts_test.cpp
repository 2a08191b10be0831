#include "entrydriver.h"
#include "settle_fixture.h"
#include "testregistry.h"

#include "common/messages.h"
#include "common/orderprintout.h"
#include "common/printedform.h"
#include "config/printsettings.h"
#include "finance/repayments.h"
#include "sales/pickerrules.h"
#include "sales/salesorderlines.h"
#include "sales/salesorderprint.h"
#include "sales/salessettlement.h"
#include "sales/saleslist.h"

#include <QLabel>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
using test::child;

// Every goods at a price finer than the fen, and an account of 张三 at 0.
struct Shop {
    test::SalesOrderFixture f;
    qint64 account = 0;
    Shop()
    {
        f.addGoods(u"LK-A"_s, u"甲"_s, u"A1"_s, u"10"_s, u"0.335"_s);
        f.addGoods(u"LK-B"_s, u"乙"_s, u"B1"_s, u"10"_s, u"0.335"_s);
        f.addGoods(u"LK-C"_s, u"丙"_s, u"C1"_s, u"10"_s, u"0.335"_s);
        f.addGoods(u"LK-D"_s, u"丁"_s, u"D1"_s, u"10"_s, u"12.345"_s);
        f.addCustomer(u"KH1"_s, u"张三"_s, u"ZS"_s);
        f.addEmployee(u"YG1"_s, u"李四"_s);
        account = test::addAccount(f, {u"QK1"_s, u"张三"_s, u"0"_s});
        pickerMemory() = PickerMemory();
    }
    ~Shop() { pickerMemory() = PickerMemory(); }
};

Repayment repayment(qint64 lineId, const QString &document, const QString &typed)
{
    Repayment r;
    r.lineId = lineId;
    r.account = u"QK1"_s;
    r.document = document;
    r.method = u"现金"_s;
    r.date = QDate(2012, 5, 1);
    r.amount = *repaymentAmount(typed);
    r.handler = u"admin"_s;
    return r;
}

SettlementResult settleOnAccount(Shop &s, qint64 order)
{
    SalesSettlement settlement;
    settlement.orderId = order;
    settlement.kind = SettlementKind::OnAccount;
    settlement.date = QDate(2012, 5, 1);
    settlement.accountId = s.account;
    settlement.user = u"admin"_s;
    return settleSalesOrder(s.f.db(), settlement);
}

qint64 onlyDebtLine(Shop &s) { return s.f.db().scalar(u"select ID from 欠款详细"_s).toLongLong(); }
} // namespace

class OrderAmountsTest : public QObject {
    Q_OBJECT
private slots:
    void pickedOrderAgreesToTheFen();
    void olderOrderFinerThanTheFenIsOwedInFen();
};

// Lines placed by the picker hold price × quantity rounded once to the fen,
// like every other line: what the list, the order, the printout, the debt
// and the repayment show is one figure.
void OrderAmountsTest::pickedOrderAgreesToTheFen()
{
    Shop s;
    MessageRecorder rec;
    SalesEntryWindow w(s.f.session, SalesEntryWindow::NewOrder);
    child<QComboBox>(&w, u"组合框_客户"_s)->setEditText(u"张三"_s);
    child<QComboBox>(&w, u"组合框_经手人"_s)->setCurrentText(u"李四"_s);
    test::pickGoods(w, u"甲"_s, u"1"_s, u"老客"_s);
    test::pickGoods(w, u"乙"_s, u"1"_s, u"老客"_s);
    test::pickGoods(w, u"丙"_s, u"1"_s, u"老客"_s);
    test::pickGoods(w, u"丁"_s, u"1"_s, u"老客"_s);
    test::pickGoods(w, u"甲"_s, u"2"_s, u"老客"_s); // merged: 3 × 0.335
    QVERIFY2(rec.entries.isEmpty(), qPrintable(rec.texts().join(u'|')));

    const QList<QStringList> shown{{u"丁"_s, u"1"_s, u"12.345"_s, u"12.35"_s},
                                   {u"丙"_s, u"1"_s, u"0.335"_s, u"0.34"_s},
                                   {u"乙"_s, u"1"_s, u"0.335"_s, u"0.34"_s},
                                   {u"甲"_s, u"3"_s, u"0.335"_s, u"1.01"_s}};
    SalesOrderLinesModel *lines = w.linesModel();
    QCOMPARE(lines->rowCount(), shown.size());
    for (int r = 0; r < lines->rowCount(); ++r) {
        const auto cell = [&](int c) { return lines->data(lines->index(r, c)).toString(); };
        QCOMPARE((QStringList{cell(EntryName), cell(EntryQuantity), cell(EntryPrice), cell(EntryTotal)}), shown[r]);
    }
    QCOMPARE(child<QLabel>(&w, u"标签_合计"_s)->text(), u"14.04"_s);

    // The printed form: each line's amount and a total that is their sum;
    // its prices with two decimals, or with the finer digits a price has.
    const QStringList printedPrices{u"12.345"_s, u"0.335"_s, u"0.335"_s, u"0.335"_s};
    const PrintedForm form = salesOrderForm(w.printout(), documentPrintSettings(s.f.session.settings));
    for (int k = 0; k < shown.size(); ++k) {
        QCOMPARE(form.textAt(9 + k, 6), printedPrices[k]);
        QCOMPARE(form.textAt(9 + k, 7), shown[k][3]);
    }
    const int totalRow = 9 + orderItemRowCount(int(shown.size()));
    QCOMPARE(form.textAt(totalRow, 7), u"￥14.04"_s);
    QCOMPARE(form.textAt(totalRow + 1, 2), u"壹拾肆元零肆分"_s);

    child<QPushButton>(&w, u"按钮_销售保存"_s)->click();
    QCOMPARE(s.f.count(u"销售"_s), 1);
    QCOMPARE(s.f.rows(u"销售"_s, {u"金额"_s}), (QList<QStringList>{{u"金额=14.04"_s}}));
    QCOMPARE(s.f.rows(u"销售详细"_s, {u"名称"_s, u"单价"_s, u"合计"_s}),
             (QList<QStringList>{{u"名称=丁"_s, u"单价=12.345"_s, u"合计=12.35"_s},
                                 {u"名称=丙"_s, u"单价=0.335"_s, u"合计=0.34"_s},
                                 {u"名称=乙"_s, u"单价=0.335"_s, u"合计=0.34"_s},
                                 {u"名称=甲"_s, u"单价=0.335"_s, u"合计=1.01"_s}}));

    const qint64 order = s.f.db().scalar(u"select ID from 销售"_s).toLongLong();
    const SettlementResult settled = settleOnAccount(s, order);
    QVERIFY2(settled.ok(), qPrintable(settled.error));
    QCOMPARE(settled.balance.text(), u"14.04"_s);
    QCOMPARE(s.f.rows(u"欠款详细"_s, {u"合计"_s, u"还欠"_s}), (QList<QStringList>{{u"合计=14.04"_s, u"还欠=14.04"_s}}));
    QCOMPARE(s.f.text(u"欠款"_s, s.account, u"欠款余额"_s), u"14.04"_s);

    // The stored order prints what the window printed.
    SalesOrderRow row;
    row.number = s.f.text(u"销售"_s, order, u"单据"_s);
    const OrderPrintout stored = storedOrderPrintout(s.f.db(), row, QString(), u"admin"_s);
    QCOMPARE(stored.total.yuanText(), u"￥14.04"_s);
    QCOMPARE(stored.lines.size(), shown.size());
    for (int k = 0; k < shown.size(); ++k)
        QCOMPARE(stored.lines[k].amount.fixedText(2), shown[k][3]);

    // Two repayments pay it off to the fen: the line and the account agree.
    const qint64 debt = onlyDebtLine(s);
    RepaymentResult paid = bookRepayment(s.f.db(), repayment(debt, row.number, u"10.10"_s));
    QVERIFY(paid.booked);
    QCOMPARE(paid.outstanding.text(), u"3.94"_s);
    QCOMPARE(paid.balance.text(), u"3.94"_s);
    paid = bookRepayment(s.f.db(), repayment(debt, row.number, u"3.94"_s));
    QVERIFY(paid.booked);
    QCOMPARE(s.f.rows(u"欠款详细"_s, {u"还欠"_s, u"状态"_s}), (QList<QStringList>{{u"还欠=0"_s, u"状态=已付"_s}}));
    QCOMPARE(s.f.text(u"欠款"_s, s.account, u"欠款余额"_s), u"0"_s);
}

// An order stored by an older version with a total finer than the fen is
// owed in fen: the debt line and the account take the same amount, and
// paying what the line shows leaves nothing on either.
void OrderAmountsTest::olderOrderFinerThanTheFenIsOwedInFen()
{
    Shop s;
    const qint64 order = s.f.insert(u"销售"_s, {{u"单据"_s, u"XS1"_s},
                                               {u"时间"_s, u"20120501"_s},
                                               {u"工单"_s, SalesState::dispatched},
                                               {u"客户"_s, u"KH1"_s},
                                               {u"金额"_s, u"4.975"_s}});
    const SettlementResult settled = settleOnAccount(s, order);
    QVERIFY2(settled.ok(), qPrintable(settled.error));
    QCOMPARE(s.f.rows(u"欠款详细"_s, {u"合计"_s, u"还欠"_s}), (QList<QStringList>{{u"合计=4.98"_s, u"还欠=4.98"_s}}));
    QCOMPARE(s.f.text(u"欠款"_s, s.account, u"欠款余额"_s), u"4.98"_s);
    QVERIFY(bookRepayment(s.f.db(), repayment(onlyDebtLine(s), u"XS1"_s, u"4.98"_s)).booked);
    QCOMPARE(s.f.rows(u"欠款详细"_s, {u"还欠"_s, u"状态"_s}), (QList<QStringList>{{u"还欠=0"_s, u"状态=已付"_s}}));
    QCOMPARE(s.f.text(u"欠款"_s, s.account, u"欠款余额"_s), u"0"_s);
}

SHOPDESK_TEST(OrderAmountsTest)
#include "orderamounts_test.moc"
