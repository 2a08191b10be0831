#include "entrydriver.h"
#include "salesorder_fixture.h"
#include "testregistry.h"
#include "uitestsupport.h"

#include "common/messages.h"
#include "common/orderprintout.h"
#include "common/printedform.h"
#include "config/printsettings.h"
#include "inventory/ui/customgoodswindow.h"
#include "sales/pickerrules.h"
#include "sales/saleslist.h"
#include "sales/salesorderlines.h"
#include "sales/ui/salespage.h"
#include "sales/ui/salessettlementwindow.h"

#include <QLabel>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
using test::child;

struct Shop {
    test::SalesOrderFixture f;
    Shop()
    {
        f.addGoods(u"LK1"_s, u"电视机"_s, u"X1"_s, u"5"_s, u"12.50"_s);
        f.addGoods(u"LK2"_s, u"冰箱"_s, u"B2"_s, u"5"_s, u"100"_s);
        f.addCustomer(u"KH1"_s, u"张三"_s, u"ZS"_s);
        f.addEmployee(u"YG1"_s, u"李四"_s);
        pickerMemory() = PickerMemory();
    }
    ~Shop() { pickerMemory() = PickerMemory(); }
};

QStringList cells(SalesOrderLinesModel *lines, int column)
{
    QStringList out;
    for (int r = 0; r < lines->rowCount(); ++r)
        out << lines->data(lines->index(r, column)).toString();
    return out;
}
} // namespace

// A price is stored as the clerk typed it (once it is a price) or as the
// goods hold it, and a stored amount shows and prints as stored.
class SalesStoredTextsTest : public QObject {
    Q_OBJECT
private slots:
    void pricesAreStoredAsTypedOrAsTheGoodsHoldThem();
    void anEditKeepsTheStoredTextsOfLinesItLeavesAlone();
};

void SalesStoredTextsTest::pricesAreStoredAsTypedOrAsTheGoodsHoldThem()
{
    Shop s;
    MessageRecorder rec;
    SalesEntryWindow w(s.f.session, SalesEntryWindow::NewOrder);
    child<QComboBox>(&w, u"组合框_客户"_s)->setEditText(u"张三"_s);
    // The goods' stored price.
    test::pickGoods(w, u"电视机"_s, u"2"_s, u"老客"_s);
    // A price typed in the entry list's price editor.
    test::pickGoods(w, u"冰箱"_s, u"1"_s, u"老客"_s);
    rec.inputs << u"30.00"_s;
    w.changeLine(w.linesModel()->index(0, EntryPrice));
    // A price typed in the custom-goods window.
    child<QPushButton>(&w, u"按钮_自定义商品"_s)->click();
    auto *custom = w.findChild<CustomGoodsWindow *>();
    QVERIFY(custom);
    child<QLineEdit>(custom, u"编辑框_名称"_s)->setText(u"安装费"_s);
    child<QLineEdit>(custom, u"编辑框_数量"_s)->setText(u"2"_s);
    child<QLineEdit>(custom, u"编辑框_单价"_s)->setText(u"8.50"_s);
    child<QPushButton>(custom, u"按钮_自定义商品确定"_s)->click();
    QVERIFY2(rec.entries.isEmpty(), qPrintable(rec.texts().join(u'|')));
    QCOMPARE(rec.proposedInputs, QStringList{u"100"_s});

    const QStringList prices{u"8.50"_s, u"30.00"_s, u"12.50"_s};
    const QStringList totals{u"17"_s, u"30"_s, u"25"_s};
    QCOMPARE(cells(w.linesModel(), EntryPrice), prices);
    QCOMPARE(cells(w.linesModel(), EntryTotal), totals);
    test::saveShot(&w, u"salesentry-typed-prices"_s);
    const PrintedForm form = salesOrderForm(w.printout(), documentPrintSettings(s.f.session.settings));
    for (int k = 0; k < prices.size(); ++k)
        QCOMPARE(form.textAt(9 + k, 6), prices[k]);

    child<QPushButton>(&w, u"按钮_销售保存"_s)->click();
    QCOMPARE(s.f.rows(u"销售详细"_s, {u"名称"_s, u"单价"_s, u"合计"_s}),
             (QList<QStringList>{{u"名称=安装费"_s, u"单价=8.50"_s, u"合计=17"_s},
                                 {u"名称=冰箱"_s, u"单价=30.00"_s, u"合计=30"_s},
                                 {u"名称=电视机"_s, u"单价=12.50"_s, u"合计=25"_s}}));
    QCOMPARE(s.f.rows(u"销售"_s, {u"金额"_s}), (QList<QStringList>{{u"金额=72"_s}}));
}

// An order an older version stored with texts such as "25.00": an edit of
// its other line writes that line only, and the settlement window shows
// the order's 金额 as the list does.
void SalesStoredTextsTest::anEditKeepsTheStoredTextsOfLinesItLeavesAlone()
{
    Shop s;
    MessageRecorder rec;
    const qint64 order = s.f.insert(u"销售"_s, {{u"单据"_s, u"XS1"_s},
                                               {u"时间"_s, u"20120501"_s},
                                               {u"工单"_s, SalesState::dispatched},
                                               {u"客户"_s, u"KH1"_s},
                                               {u"金额"_s, u"125.00"_s}});
    const auto addLine = [&](const QString &goods, const QString &name, const QString &model,
                             const QString &quantity, const QString &price, const QString &total) {
        return s.f.insert(u"销售详细"_s, {{u"主单据"_s, u"XS1"_s}, {u"单据"_s, goods},     {u"时间"_s, u"20120501"_s},
                                         {u"名称"_s, name},      {u"型号"_s, model},     {u"单位"_s, u"台"_s},
                                         {u"数量"_s, quantity},  {u"单价"_s, price},     {u"合计"_s, total}});
    };
    const qint64 tvLine = addLine(u"LK1"_s, u"电视机"_s, u"X1"_s, u"2.0"_s, u"12.50"_s, u"25.00"_s);
    addLine(u"LK2"_s, u"冰箱"_s, u"B2"_s, u"1"_s, u"100"_s, u"100"_s);

    SalesPage page(s.f.session);
    page.openPage();
    QVERIFY(page.selectOrder(order));
    page.settleOrder();
    auto *settlement = page.findChild<SalesSettlementWindow *>();
    QVERIFY(settlement);
    QCOMPARE(child<QLabel>(settlement, u"标签_合计"_s)->text(), u"125.00"_s);
    settlement->close();

    SalesOrderRow row = salesOrderRowAt(*page.orderModel(), 0);
    SalesEntryWindow w(s.f.session, SalesEntryWindow::EditOrder, row);
    QCOMPARE(cells(w.linesModel(), EntryPrice), (QStringList{u"12.50"_s, u"100"_s}));
    QCOMPARE(cells(w.linesModel(), EntryTotal), (QStringList{u"25.00"_s, u"100"_s}));
    QVERIFY(w.linesModel()->setQuantity(1, u"2"_s));
    child<QPushButton>(&w, u"按钮_销售保存"_s)->click();
    QVERIFY2(rec.entries.isEmpty(), qPrintable(rec.texts().join(u'|')));
    QCOMPARE(s.f.text(u"销售详细"_s, tvLine, u"数量"_s), u"2.0"_s);
    QCOMPARE(s.f.text(u"销售详细"_s, tvLine, u"单价"_s), u"12.50"_s);
    QCOMPARE(s.f.text(u"销售详细"_s, tvLine, u"合计"_s), u"25.00"_s);
    QCOMPARE(s.f.rows(u"销售详细"_s, {u"名称"_s, u"合计"_s}),
             (QList<QStringList>{{u"名称=电视机"_s, u"合计=25.00"_s}, {u"名称=冰箱"_s, u"合计=200"_s}}));
    QCOMPARE(s.f.text(u"销售"_s, order, u"金额"_s), u"225"_s);
}

SHOPDESK_TEST(SalesStoredTextsTest)
#include "storedtexts_test.moc"
