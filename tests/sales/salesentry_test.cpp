/*
 * Works the sales entry window through its widgets and line model, then reads tables, stock and
 * the number counter back to see what was written. Tests start from a fresh Shop, whose goods,
 * customers and counter the expected values are reckoned from. Message boxes go to a
 * MessageRecorder: answers, choices and inputs are queued before the step that asks for them, and
 * the recorded entries are checked after it. New orders are followed from header and lines to the
 * save and the next proposed number, while the edit test makes sure that changes stay in the
 * window until the save.
 */
#include "entrydriver.h"
#include "salesorder_fixture.h"
#include "testregistry.h"
#include "uitestsupport.h"

#include "common/messages.h"
#include "common/orderprintout.h"
#include "common/ui/dialogplacement.h"
#include "inventory/ui/customgoodswindow.h"
#include "sales/pickerlist.h"
#include "sales/pickerrules.h"
#include "sales/salesorderlines.h"
#include "sales/salesorderprint.h"
#include "sales/ui/itempicker.h"
#include "db/recordtablemodel.h"
#include "sales/ui/salesentrywindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QScreen>
#include <QItemSelectionModel>
#include <QTimer>
#include <QTreeView>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
using test::child;
using test::pickGoods;
using test::saleLine;

// rows() gives each record as "column=value" texts in the order asked for, so the expected lists
// in newOrderIsStoredAndCounted have to follow the order of these names.
const QStringList orderColumns = u"单据 时间 工单 客户 类型 经手人 金额 提货 备注"_s.split(u' ');
const QStringList lineColumns = u"主单据 单据 客户 时间 名称 型号 单位 数量 单价 合计"_s.split(u' ');

// The shop of the examples: 电视机 LK1 (5 in stock at 100), 张三 = KH1,
// 李四 = YG1, and four orders numbered today already.
struct Shop {
    test::SalesOrderFixture f;
    // Row ID of LK1, which stock() takes to read the quantity left.
    qint64 tv = 0;
    // pickerMemory() is shared by the whole program, so what one test's picker leaves there would
    // reach the next test. The destructor also runs when a failed QVERIFY returns early.
    ~Shop() { pickerMemory() = PickerMemory(); }
    Shop()
    {
        tv = f.addGoods(u"LK1"_s, u"电视机"_s, u"X1"_s, u"5"_s);
        // Tests count on these three: two share the initials ZS, so a search for them finds two,
        // and 300 added customers make 303.
        f.addCustomer(u"KH1"_s, u"张三"_s, u"ZS"_s);
        f.addCustomer(u"KH2"_s, u"赵四"_s, u"ZS"_s);
        f.addCustomer(u"KH3"_s, u"王五"_s, u"WW"_s);
        f.addEmployee(u"YG1"_s, u"李四"_s);
        f.addPickUp(u"自提"_s);
        f.addPickUp(u"送货"_s);
        // No picker has closed yet in this program.
        pickerMemory() = PickerMemory();
        // The counter holds the day's digits without padding, 201251 for 2012-05-01, and the last
        // number used. With 4 stored here, a new window proposes XS201251-5.
        f.session.settings.write(u"销售管理"_s, {{u"销售单据日期"_s, u"201251"_s}, {u"销售尾号"_s, u"4"_s}});
    }
};

// Fills in what a complete order needs besides its lines. The quotes in the note are deliberate:
// newOrderIsStoredAndCounted expects them back from the table exactly as typed.
void fillHeader(SalesEntryWindow &w)
{
    child<QComboBox>(&w, u"组合框_客户"_s)->setEditText(u"张三"_s);
    child<QComboBox>(&w, u"组合框_经手人"_s)->setCurrentText(u"李四"_s);
    child<QComboBox>(&w, u"组合框_提货"_s)->setCurrentText(u"送货"_s);
    child<QLineEdit>(&w, u"编辑框_备注"_s)->setText(u"下午送'到'"_s);
}

// QPushButton::click() does nothing on a disabled button, so a test that needs the save to run
// regardless has to call save() itself.
void click(QWidget *w, const QString &name) { child<QPushButton>(w, name)->click(); }

void selectLine(SalesEntryWindow &w, int row)
{
    w.lineList()->setCurrentIndex(w.linesModel()->index(row, 0));
}
} // namespace

class SalesEntryTest : public QObject {
    Q_OBJECT
private slots:
    void newOrderIsStoredAndCounted();
    void tradeCustomerGetsTheTradePrice();
    void customerLineNamesTheCustomer_data();
    void customerLineNamesTheCustomer();
    void contentChecks_data();
    void contentChecks();
    void shortOfStockStaysOpen();
    void numberTakenIsTold();
    void typedNumberIsChecked_data();
    void typedNumberIsChecked();
    void takenProposalIsSkippedAndPrinted();
    void customGoodsGoOnTop();
    void removeInNewMode();
    void priceAndQuantityChanges();
    void quickSearchByInitials();
    void longCustomerListComesWhileTheBoxStaysEmpty();
    void editModeAppliesOnSave();
    void printBeforeSave();
    void escAsksBeforeLosingTheOrder_data();
    void escAsksBeforeLosingTheOrder();
    void keepsItsSizeAndPlaceAfterASave_data();
    void keepsItsSizeAndPlaceAfterASave();
};

// The three rows are a customer with a 单位, one on file without it, and a name that has no customer
// record; the last two print the name itself.
void SalesEntryTest::customerLineNamesTheCustomer_data()
{
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("printed");
    QTest::newRow("with a 单位") << u"张三"_s << u"张三公司"_s;
    QTest::newRow("no 单位") << u"孙八"_s << u"孙八"_s;
    QTest::newRow("walk-in") << u"路人甲"_s << u"路人甲"_s;
}

// The 客户 line of the printed order is never blank for a named customer.
void SalesEntryTest::customerLineNamesTheCustomer()
{
    QFETCH(QString, customer);
    QFETCH(QString, printed);
    Shop s;
    // Inserted directly and not through addCustomer(), so that 单位 stays unset; 张三, added by the
    // helper, has 张三公司 there.
    s.f.insert(u"客户"_s, {{u"编号"_s, u"KH8"_s}, {u"姓名"_s, u"孙八"_s}});
    SalesPrintSource source;
    source.customerName = customer;
    QCOMPARE(salesOrderPrintout(s.f.db(), source).company, printed);
}

// The picker starts from the chosen customer's type: a 同行 customer's goods
// come at 批价 and the order is stored as 同行, with no type chosen by hand.
void SalesEntryTest::tradeCustomerGetsTheTradePrice()
{
    Shop s;
    s.f.insert(u"客户"_s, {{u"编号"_s, u"KH4"_s}, {u"姓名"_s, u"周七"_s}, {u"类型"_s, u"同行"_s}});
    // 批价 and 出价 differ, so the price on the order line tells which of the two the picker used.
    s.f.insert(u"库存"_s, {{u"单据"_s, u"LK2"_s}, {u"名称"_s, u"冰箱"_s}, {u"单位"_s, u"台"_s}, {u"批价"_s, u"80"_s},
                           {u"出价"_s, u"100"_s}, {u"数量"_s, u"5"_s}});
    MessageRecorder rec;
    SalesEntryWindow w(s.f.session, SalesEntryWindow::NewOrder);
    fillHeader(w);
    // Replaces the 张三 set by fillHeader(). It has to happen before the picker opens, because the
    // picker takes its type from the customer chosen at that moment.
    child<QComboBox>(&w, u"组合框_客户"_s)->setEditText(u"周七"_s);
    click(&w, u"按钮_选择商品"_s);
    ItemPicker *p = w.picker();
    QVERIFY(p);
    QCOMPARE(child<QComboBox>(p, u"组合框_分类"_s)->currentText(), u"同行"_s);
    child<QComboBox>(p, u"组合框1"_s)->setCurrentText(u"名称"_s);
    child<QLineEdit>(p, u"编辑框_查询"_s)->setText(u"冰箱"_s);
    // The search must leave one row, otherwise index(0, 0) below might select other goods than the
    // fridge.
    QCOMPARE(p->goods()->rowCount(), 1);
    p->goodsList()->selectionModel()->select(p->goods()->index(0, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    click(p, u"按钮_插入"_s);
    click(p, u"按钮_关闭"_s);
    QCOMPARE(w.linesModel()->line(0).price.text(), u"80"_s);
    click(&w, u"按钮_销售保存"_s);
    QVERIFY2(rec.entries.isEmpty(), qPrintable(rec.texts().join(u'|')));
    QCOMPARE(s.f.rows(u"销售"_s, {u"客户"_s, u"类型"_s, u"金额"_s}),
             (QList<QStringList>{{u"客户=KH4"_s, u"类型=同行"_s, u"金额=80"_s}}));
}

void SalesEntryTest::newOrderIsStoredAndCounted()
{
    Shop s;
    MessageRecorder rec;
    int stored = 0;
    SalesEntryWindow w(s.f.session, SalesEntryWindow::NewOrder);
    // Counts the signal, so that a save which announced itself twice would fail the test as well
    // as one that stayed silent.
    connect(&w, &SalesEntryWindow::stored, &w, [&stored] { ++stored; });
    QCOMPARE(w.windowTitle(), u"新增销售"_s);
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_单据"_s)->text(), u"XS201251-5"_s);
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_日期"_s)->text(), u"20120501"_s);
    QVERIFY(!child<QLineEdit>(&w, u"编辑框_日期"_s)->isEnabled());
    QCOMPARE(child<QPushButton>(&w, u"按钮_打印保存"_s)->text(), u"打印(&P)"_s);
    QCOMPARE(child<QComboBox>(&w, u"组合框_提货"_s)->count(), 2);
    fillHeader(w);
    pickGoods(w, u"电视"_s, u"1"_s, u"老客"_s);
    // The same goods again go into the same line.
    pickGoods(w, u"电视"_s, u"1"_s, u"老客"_s);
    // The second pick raises the quantity and adds no row: 1 + 1 = 2 at 100 makes the 200 in the
    // total label.
    QCOMPARE(w.linesModel()->rowCount(), 1);
    QCOMPARE(w.linesModel()->line(0), saleLine(u"LK1"_s, u"电视机"_s, u"2"_s, u"100"_s));
    QCOMPARE(child<QLabel>(&w, u"标签_合计"_s)->text(), u"200"_s);
    test::saveShot(&w, u"salesentry-new"_s);
    click(&w, u"按钮_销售保存"_s);

    QVERIFY2(rec.entries.isEmpty(), qPrintable(rec.texts().join(u'|')));
    QCOMPARE(stored, 1);
    QCOMPARE(s.f.rows(u"销售"_s, orderColumns),
             (QList<QStringList>{{u"单据=XS201251-5"_s, u"时间=20120501"_s, u"工单=待审核"_s, u"客户=KH1"_s,
                                  u"类型=老客"_s, u"经手人=YG1"_s, u"金额=200"_s, u"提货=送货"_s,
                                  u"备注=下午送'到'"_s}}));
    QCOMPARE(s.f.rows(u"销售详细"_s, lineColumns),
             (QList<QStringList>{{u"主单据=XS201251-5"_s, u"单据=LK1"_s, u"客户=张三"_s, u"时间=20120501"_s,
                                  u"名称=电视机"_s, u"型号=X1"_s, u"单位=台"_s, u"数量=2"_s, u"单价=100"_s,
                                  u"合计=200"_s}}));
    // 5 in stock less the 2 sold. The counter moves from 4 to the 5 just used, and the box already
    // shows 6 as the next proposal.
    QCOMPARE(s.f.stock(s.tv), u"3"_s);
    QCOMPARE(s.f.session.settings.read(u"销售管理"_s, u"销售尾号"_s), u"5"_s);
    QCOMPARE(s.f.session.settings.read(u"销售管理"_s, u"销售单据日期"_s), u"201251"_s);
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_单据"_s)->text(), u"XS201251-6"_s);
    QCOMPARE(child<QLabel>(&w, u"标签_保存结果"_s)->text(), u"已保存销售单 XS201251-5"_s);
    // One window stores one order.
    QVERIFY(!child<QPushButton>(&w, u"按钮_销售保存"_s)->isEnabled());
    // Called directly because the disabled button would swallow a click; save() itself must refuse
    // to store a second order.
    w.save();
    QCOMPARE(s.f.count(u"销售"_s), 1);
}

void SalesEntryTest::contentChecks_data()
{
    QTest::addColumn<QString>("customer");
    QTest::addColumn<bool>("withLine");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    // Each row lacks one thing: here a line exists but no customer, in the next a customer but no
    // line.
    QTest::newRow("nothing chosen") << QString() << true << u"销售内容不能为空"_s << u"ON"_s;
    QTest::newRow("no lines") << u"张三"_s << false << u"无出单记录，请先添加商品"_s << u"提示"_s;
}

void SalesEntryTest::contentChecks()
{
    QFETCH(QString, customer);
    QFETCH(bool, withLine);
    QFETCH(QString, message);
    QFETCH(QString, title);
    Shop s;
    MessageRecorder rec;
    SalesEntryWindow w(s.f.session, SalesEntryWindow::NewOrder);
    child<QComboBox>(&w, u"组合框_客户"_s)->setEditText(customer);
    if (withLine)
        w.linesModel()->addOrMerge(saleLine(u"LK1"_s, u"电视机"_s, u"1"_s, u"100"_s));
    // Printing is held to the same checks as saving. The recorder is cleared for each button, so
    // the first button's message cannot stand in for the second's.
    for (const QString &button : {u"按钮_销售保存"_s, u"按钮_打印保存"_s}) {
        rec.clear();
        click(&w, button);
        SHOPDESK_VERIFY_MESSAGE(rec, message, title, MsgIcon::None);
    }
    QCOMPARE(s.f.count(u"销售"_s), 0);
    // A refused order uses up no number: the counter stays at 4.
    QCOMPARE(s.f.session.settings.read(u"销售管理"_s, u"销售尾号"_s), u"4"_s);
}

void SalesEntryTest::shortOfStockStaysOpen()
{
    Shop s;
    MessageRecorder rec;
    SalesEntryWindow w(s.f.session, SalesEntryWindow::NewOrder);
    fillHeader(w);
    // A line numbered * is not goods in stock, so it must neither block the sale nor appear in the
    // message, which names 电视机 alone.
    w.linesModel()->addOrMerge(saleLine(u"*"_s, u"安装费"_s, u"1"_s, u"50"_s));
    // The line added last goes on top, so this is row 0 when its quantity is corrected further
    // down. Its 6 pieces exceed the 5 in stock.
    w.linesModel()->addOrMerge(saleLine(u"LK1"_s, u"电视机"_s, u"6"_s, u"100"_s));
    click(&w, u"按钮_销售保存"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"有货物库存不够！\r\n电视机"_s, u"ON"_s, MsgIcon::None);
    // One short line stops the whole order: neither table gets a record, not even for the 安装费
    // line, and stock and counter stay as they were.
    QCOMPARE(s.f.count(u"销售"_s), 0);
    QCOMPARE(s.f.count(u"销售详细"_s), 0);
    QCOMPARE(s.f.stock(s.tv), u"5"_s);
    QCOMPARE(s.f.session.settings.read(u"销售管理"_s, u"销售尾号"_s), u"4"_s);
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_单据"_s)->text(), u"XS201251-5"_s);
    // Corrected, the same window saves.
    w.linesModel()->setQuantity(0, u"5"_s);
    rec.clear();
    click(&w, u"按钮_销售保存"_s);
    QVERIFY(rec.entries.isEmpty());
    // 5 − 5 = 0: selling the last piece is allowed, only going below zero is refused.
    QCOMPARE(s.f.stock(s.tv), u"0"_s);
}

// A number typed by hand that is already taken is reported and left to the clerk. This differs
// from takenProposalIsSkippedAndPrinted, where the window's own proposal is taken and the next
// free number is used without a word.
void SalesEntryTest::numberTakenIsTold()
{
    Shop s;
    MessageRecorder rec;
    SalesEntryWindow w(s.f.session, SalesEntryWindow::NewOrder);
    fillHeader(w);
    s.f.addOrder(u"XS2012430-2"_s, SalesState::settled, {});
    child<QLineEdit>(&w, u"编辑框_单据"_s)->setText(u"XS2012430-2"_s);
    w.linesModel()->addOrMerge(saleLine(u"LK1"_s, u"电视机"_s, u"1"_s, u"100"_s));
    click(&w, u"按钮_销售保存"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"库中存在此单据！执行失败！"_s, u"NO"_s, MsgIcon::Warning);
    // The one order is the one the test added itself, so nothing came from the window.
    QCOMPARE(s.f.count(u"销售"_s), 1);
    QCOMPARE(s.f.stock(s.tv), u"5"_s);
    QVERIFY(child<QPushButton>(&w, u"按钮_销售保存"_s)->isEnabled());
    // The number is there to be typed again.
    QCOMPARE(w.focusWidget(), child<QLineEdit>(&w, u"编辑框_单据"_s));
}

void SalesEntryTest::typedNumberIsChecked_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("refusal");
    // Starts with the closing quote because each row puts the typed number in front of it: “XS-OWN
    // plus this text gives the full message.
    const QString form = u"”的格式不对！请按“XS201251-5”的样式填写：开头、日期数字、“-”和序号。"_s;
    // A null refusal marks an accepted number, and the test branches on isNull(). The day in the
    // number need not be the current one: 2012430 passes although the shop's day is 201251.
    QTest::newRow("a paper order's number") << u"XS2012430-7"_s << u"XS2012430-7"_s << QString();
    // Blanks around the number are cut off before it is stored, while a blank inside it, as in a
    // later row, is refused.
    QTest::newRow("blanks around it") << u" XS2012430-7 "_s << u"XS2012430-7"_s << QString();
    QTest::newRow("the proposal") << u"XS201251-5"_s << u"XS201251-5"_s << QString();
    QTest::newRow("letters") << u"XS-OWN"_s << QString() << u"销售单据“XS-OWN"_s + form;
    QTest::newRow("no sequence") << u"XS2012430"_s << QString() << u"销售单据“XS2012430"_s + form;
    QTest::newRow("another kind's prefix") << u"YW2012430-7"_s << QString() << u"销售单据“YW2012430-7"_s + form;
    QTest::newRow("an inner blank") << u"XS2012430 -7"_s << QString() << u"销售单据“XS2012430 -7"_s + form;
    QTest::newRow("emptied") << u"  "_s << QString() << u"销售单据不能为空！"_s;
}

// A number typed over the proposal (the order came on paper) is stored as
// typed when it has the form of the program's numbers, and refused with
// the form to follow otherwise; nothing is written, the box is selected.
void SalesEntryTest::typedNumberIsChecked()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, refusal);
    Shop s;
    MessageRecorder rec;
    SalesEntryWindow w(s.f.session, SalesEntryWindow::NewOrder);
    // The window has to be on screen for the typed keys and for the focus check after a refusal.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *number = child<QLineEdit>(&w, u"编辑框_单据"_s);
    // Typed by hand: the box takes typing while the order is new.
    QVERIFY(!number->isReadOnly());
    // The box already holds the proposal; with all of it selected, the first key replaces it.
    number->selectAll();
    QTest::keyClicks(number, typed);
    fillHeader(w);
    w.linesModel()->addOrMerge(saleLine(u"LK1"_s, u"电视机"_s, u"1"_s, u"100"_s));
    click(&w, u"按钮_销售保存"_s);
    if (!refusal.isNull()) {
        SHOPDESK_VERIFY_MESSAGE(rec, refusal, u"NO"_s, MsgIcon::Warning);
        QCOMPARE(s.f.count(u"销售"_s), 0);
        QCOMPARE(s.f.stock(s.tv), u"5"_s);
        QCOMPARE(s.f.session.settings.read(u"销售管理"_s, u"销售尾号"_s), u"4"_s);
        QVERIFY(child<QPushButton>(&w, u"按钮_销售保存"_s)->isEnabled());
        QCOMPARE(w.focusWidget(), number);
        QCOMPARE(number->selectedText(), number->text());
        // currentDataTag() is a plain char pointer, so comparing it with a literal would compare
        // addresses; QByteArrayView compares the characters.
        if (QTest::currentDataTag() == QByteArrayView("letters"))
            test::saveShot(&w, u"salesentry-number-refused"_s);
        return;
    }
    QVERIFY2(rec.entries.isEmpty(), qPrintable(rec.texts().join(u'|')));
    QCOMPARE(s.f.rows(u"销售"_s, {u"单据"_s}), (QList<QStringList>{{u"单据="_s + stored}}));
    QCOMPARE(s.f.rows(u"销售详细"_s, {u"主单据"_s}), (QList<QStringList>{{u"主单据="_s + stored}}));
    // The next proposal is only shown: this window stores no other order.
    QCOMPARE(number->text(), u"XS201251-6"_s);
    QVERIFY(number->isReadOnly());
}

// The shown proposal was stored by another workstation meanwhile: the order
// takes the next free number, the counter follows it, and a print after the
// save shows the stored order's number, not the next proposal.
void SalesEntryTest::takenProposalIsSkippedAndPrinted()
{
    Shop s;
    MessageRecorder rec;
    SalesEntryWindow w(s.f.session, SalesEntryWindow::NewOrder);
    fillHeader(w);
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_单据"_s)->text(), u"XS201251-5"_s);
    // Added after the window has read its proposal, so the window goes into the save still showing
    // a number that is now in use.
    s.f.addOrder(u"XS201251-5"_s, SalesState::settled, {});
    w.linesModel()->addOrMerge(saleLine(u"LK1"_s, u"电视机"_s, u"1"_s, u"100"_s));
    click(&w, u"按钮_销售保存"_s);
    QVERIFY(rec.entries.isEmpty());
    QCOMPARE(s.f.count(u"销售"_s), 2);
    // With 5 taken the order is stored as 6, the counter follows to 6 and the box moves on to 7.
    // The printout has to keep 6, the number in the table.
    QCOMPARE(s.f.session.settings.read(u"销售管理"_s, u"销售尾号"_s), u"6"_s);
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_单据"_s)->text(), u"XS201251-7"_s);
    QCOMPARE(w.printout().number, u"XS201251-6"_s);
}

void SalesEntryTest::customGoodsGoOnTop()
{
    Shop s;
    MessageRecorder rec;
    SalesEntryWindow w(s.f.session, SalesEntryWindow::NewOrder);
    w.linesModel()->addOrMerge(saleLine(u"LK1"_s, u"电视机"_s, u"1"_s, u"10.5"_s));
    click(&w, u"按钮_自定义商品"_s);
    // The click returns with the custom goods window still open as a child of this one, so it can
    // be found and filled in like any other widget.
    auto *custom = w.findChild<CustomGoodsWindow *>();
    QVERIFY(custom);
    child<QLineEdit>(custom, u"编辑框_名称"_s)->setText(u"上门安装"_s);
    child<QLineEdit>(custom, u"编辑框_数量"_s)->setText(u"3"_s);
    child<QLineEdit>(custom, u"编辑框_单价"_s)->setText(u"0.75"_s);
    click(custom, u"按钮_自定义商品确定"_s);
    QCOMPARE(w.linesModel()->rowCount(), 2);
    const SalesLine top = w.linesModel()->line(0);
    QCOMPARE(top.goodsNumber, u"*"_s);
    QCOMPARE(top.name, u"上门安装"_s);
    // 3 × 0.75 = 2.25, and with the 10.5 of the line below the order comes to 12.75.
    QCOMPARE(top.total.text(), u"2.25"_s);
    QCOMPARE(child<QLabel>(&w, u"标签_合计"_s)->text(), u"12.75"_s);
}

void SalesEntryTest::removeInNewMode()
{
    Shop s;
    MessageRecorder rec;
    SalesEntryWindow w(s.f.session, SalesEntryWindow::NewOrder);
    w.linesModel()->addOrMerge(saleLine(u"LK1"_s, u"电视机"_s, u"3"_s, u"12.5"_s));
    selectLine(w, 0);
    // The queued numbers are the answers to the three-way question: -1 leaves the line alone, 1
    // takes one piece off, 0 removes the row. The quantity thus goes from 3 to 3, then to 2, and
    // then the row is gone.
    rec.chosen << -1; // Cancel, the default, changes nothing
    click(&w, u"按钮_删除"_s);
    QCOMPARE(rec.last().text, u"该货物有（3）件\r\n按全部删除则删除整行！\r\n按删除一件则数量减一，取消则不删除"_s);
    QCOMPARE(rec.last().title, u"询问"_s);
    QVERIFY(rec.last().cancelIsDefault);
    QCOMPARE(w.linesModel()->line(0).quantity.text(), u"3"_s);
    rec.chosen << 1;
    click(&w, u"按钮_删除"_s);
    QCOMPARE(w.linesModel()->line(0).quantity.text(), u"2"_s);
    // The line total follows the quantity: 2 × 12.5 = 25.
    QCOMPARE(w.linesModel()->line(0).total.text(), u"25"_s);
    QCOMPARE(child<QLabel>(&w, u"标签_合计"_s)->text(), u"25"_s);
    rec.chosen << 0;
    click(&w, u"按钮_删除"_s);
    QCOMPARE(w.linesModel()->rowCount(), 0);
    QCOMPARE(child<QLabel>(&w, u"标签_合计"_s)->text(), u"0"_s);
    // A single piece goes without a question.
    w.linesModel()->addOrMerge(saleLine(u"LK1"_s, u"电视机"_s, u"1"_s, u"12.5"_s));
    // The earlier selection went with the removed row, so the new line has to be selected before
    // the button can act on it.
    selectLine(w, 0);
    rec.clear();
    click(&w, u"按钮_删除"_s);
    QVERIFY(rec.entries.isEmpty());
    QCOMPARE(w.linesModel()->rowCount(), 0);
}

void SalesEntryTest::priceAndQuantityChanges()
{
    Shop s;
    MessageRecorder rec;
    SalesEntryWindow w(s.f.session, SalesEntryWindow::NewOrder);
    w.linesModel()->addOrMerge(saleLine(u"LK1"_s, u"电视机"_s, u"3"_s, u"100"_s));
    rec.inputs << u"12.7"_s;
    // The column decides what is asked: the name column asks for the price, as the price column
    // does, and the quantity column for the quantity. With 12.7 as the answer the line is 3 × 12.7
    // = 38.1.
    w.changeLine(w.linesModel()->index(0, EntryName));
    QCOMPARE(rec.dialogTitles.last(), u" 修改商品单价"_s);
    QCOMPARE(w.linesModel()->line(0).total.text(), u"38.1"_s);
    QCOMPARE(child<QLabel>(&w, u"标签_合计"_s)->text(), u"38.1"_s);
    // Hostile text is refused and changes nothing.
    for (const QString &bad : {u"abc"_s, u"1e308"_s, u"-1"_s, QString(10000, u'9')}) {
        // 1e308 would parse as a double and the 10000 nines are all digits, yet both must get the
        // same refusal as abc. Clearing first makes sure that the message belongs to this input.
        rec.clear();
        rec.inputs << bad;
        w.changeLine(w.linesModel()->index(0, EntryPrice));
        SHOPDESK_VERIFY_MESSAGE(rec, u"单价必须是不小于0的数字！"_s, u"NO"_s, MsgIcon::Warning);
    }
    QCOMPARE(w.linesModel()->line(0).price.text(), u"12.7"_s);
    // The quantity column asks for the quantity; in place (F2) works alike.
    rec.inputs << u"2"_s;
    w.changeLine(w.linesModel()->index(0, EntryQuantity));
    // 2 × 12.7 = 25.4 through the dialog, then 4 × 12.7 = 50.8 through setData(), which is the way
    // an in-place edit takes.
    QCOMPARE(w.linesModel()->line(0).total.text(), u"25.4"_s);
    QVERIFY(w.linesModel()->setData(w.linesModel()->index(0, EntryQuantity), u"4"_s));
    QCOMPARE(child<QLabel>(&w, u"标签_合计"_s)->text(), u"50.8"_s);
    rec.clear();
    QVERIFY(!w.linesModel()->setData(w.linesModel()->index(0, EntryQuantity), u"0"_s));
    SHOPDESK_VERIFY_MESSAGE(rec, u"数量必须是大于0的数字！"_s, u"NO"_s, MsgIcon::Warning);
    // The name cannot be edited in place, so the model turns the change down.
    QVERIFY(!w.linesModel()->setData(w.linesModel()->index(0, EntryName), u"别的"_s));
}

void SalesEntryTest::quickSearchByInitials()
{
    Shop s;
    MessageRecorder rec;
    SalesEntryWindow w(s.f.session, SalesEntryWindow::NewOrder);
    // isVisible() is false for any child of a hidden window, so without this the checks on the
    // initials box would mean nothing.
    w.show();
    auto *customer = child<QComboBox>(&w, u"组合框_客户"_s);
    auto *initials = child<QLineEdit>(&w, u"编辑框_客户"_s);
    QCOMPARE(customer->count(), 3);
    QVERIFY(initials->isVisible());
    // Typed in lower case against the stored ZS, so the search must ignore case.
    initials->setText(u"zs"_s);
    QCOMPARE(customer->count(), 2);
    QCOMPARE(customer->itemText(0), u"张三"_s);
    QCOMPARE(customer->itemText(1), u"赵四"_s);
    // The percent sign is searched for as an ordinary character; taken as a LIKE wildcard it would
    // list all three customers.
    initials->setText(u"%"_s);
    QCOMPARE(customer->count(), 0);
    customer->setEditText(u"王五"_s);
    // The initials box shows only while the customer box is empty, and comes back once that is
    // cleared.
    QVERIFY(!initials->isVisible());
    customer->setEditText(QString());
    QVERIFY(initials->isVisible());
}

// Years of customers: the window opens with their first names and gets the
// rest from the event loop; the box stays as the clerk leaves it.
void SalesEntryTest::longCustomerListComesWhileTheBoxStaysEmpty()
{
    Shop s;
    MessageRecorder rec;
    {
        // One transaction around the 300 inserts spares a commit for each. It ends with this
        // block, before the window reads the list.
        Transaction tx(s.f.db(), Tx::Write);
        for (int i = 0; i < 300; ++i)
            s.f.addCustomer(u"KH1%1"_s.arg(i), u"客户%1"_s.arg(i), u"KH"_s);
        QVERIFY(tx.commit());
    }
    SalesEntryWindow w(s.f.session, SalesEntryWindow::NewOrder);
    w.show();
    auto *customer = child<QComboBox>(&w, u"组合框_客户"_s);
    QCOMPARE(customer->count(), int(RecordTableModel::firstSliceRows));
    QCOMPARE(customer->currentText(), QString());
    customer->setEditText(u"张"_s);
    // No events have run since the window opened, so the list still has its first slice; typing in
    // the box must not change that.
    QCOMPARE(customer->count(), int(RecordTableModel::firstSliceRows));
    // QTRY_COMPARE keeps the event loop running, which lets the remaining rows arrive: 3 from Shop
    // and 300 added here.
    QTRY_COMPARE(customer->count(), 303);
    QCOMPARE(customer->itemText(302), u"客户299"_s);
    QCOMPARE(customer->currentText(), u"张"_s);
    child<QLineEdit>(&w, u"编辑框_客户"_s)->setText(u"ww"_s);
    // The search still works on the full list and narrows 303 names to the one with these
    // initials.
    QCOMPARE(customer->count(), 1);
    QCOMPARE(customer->itemText(0), u"王五"_s);
    QVERIFY(rec.entries.isEmpty());
}

void SalesEntryTest::editModeAppliesOnSave()
{
    Shop s;
    MessageRecorder rec;
    const qint64 fridge = s.f.addGoods(u"LK2"_s, u"冰箱"_s, u"B2"_s, u"5"_s);
    const qint64 id = s.f.addOrder(u"XS201251-1"_s, SalesState::awaitingDispatch,
                                   {saleLine(u"LK1"_s, u"电视机"_s, u"2"_s, u"100"_s),
                                    saleLine(u"LK2"_s, u"冰箱"_s, u"1"_s, u"900"_s, u"B2"_s)});
    // Written straight to the table, with a salesperson who has no employee record, so the combo
    // box cannot find the name among its own items.
    QVERIFY(test::write(s.f.db(), u"update 销售 set 经手人=?, 提货=?, 备注=? where ID=?"_s,
                        {u"已离职的人"_s, u"送货"_s, u"旧"_s, id}));
    // The order as the page lists it.
    SalesOrderRow row;
    row.id = id;
    row.number = u"XS201251-1"_s;
    row.date = u"20120501"_s;
    row.state = SalesState::awaitingDispatch;
    row.customer = u"张三"_s;
    row.salesperson = u"已离职的人"_s;
    // 2 × 100 + 1 × 900, the sum that the window must show when it opens.
    row.total = test::money(u"1100"_s);
    row.pickUp = u"送货"_s;
    row.note = u"旧"_s;
    SalesEntryWindow w(s.f.session, SalesEntryWindow::EditOrder, row);
    QCOMPARE(w.windowTitle(), u"销售修改"_s);
    QCOMPARE(child<QPushButton>(&w, u"按钮_打印保存"_s)->text(), u"刷新(&F)"_s);
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_单据"_s)->text(), u"XS201251-1"_s);
    QCOMPARE(child<QComboBox>(&w, u"组合框_提货"_s)->currentText(), u"送货"_s);
    // A salesperson no longer on file stays as stored.
    QCOMPARE(child<QComboBox>(&w, u"组合框_经手人"_s)->currentText(), u"已离职的人"_s);
    QCOMPARE(w.linesModel()->rowCount(), 2);
    QCOMPARE(w.linesModel()->columnCount(), 8);
    QVERIFY(w.lineList()->isColumnHidden(EntryLineId));
    QCOMPARE(child<QLabel>(&w, u"标签_合计"_s)->text(), u"1100"_s);

    selectLine(w, 1);
    // For a stored order the question is a plain yes or no about the row, asked even for a single
    // piece, unlike in removeInNewMode.
    rec.answers << true;
    click(&w, u"按钮_删除"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"你确定要删除该数据吗！"_s, u"提示"_s, MsgIcon::Warning);
    QVERIFY(rec.last().cancelIsDefault);
    QVERIFY(w.linesModel()->setQuantity(0, u"3"_s));
    // Nothing is written before the save.
    QCOMPARE(s.f.count(u"销售详细"_s), 2);
    QCOMPARE(s.f.stock(fridge), u"5"_s);
    QCOMPARE(s.f.stock(s.tv), u"5"_s);

    rec.clear();
    click(&w, u"按钮_销售保存"_s);
    QVERIFY2(rec.entries.isEmpty(), qPrintable(rec.texts().join(u'|')));
    // Only the difference from the stored order is booked: the removed fridge comes back, 5 + 1 =
    // 6, and the television goes from 2 to 3 pieces, 5 − 1 = 4. The new total is 3 × 100 = 300.
    QCOMPARE(s.f.stock(fridge), u"6"_s);
    QCOMPARE(s.f.stock(s.tv), u"4"_s);
    QCOMPARE(s.f.rows(u"销售"_s, {u"客户"_s, u"经手人"_s, u"金额"_s, u"工单"_s}),
             (QList<QStringList>{{u"客户=KH1"_s, u"经手人=已离职的人"_s, u"金额=300"_s, u"工单=待发货"_s}}));
    QCOMPARE(s.f.count(u"销售详细"_s), 1);
    QVERIFY(child<QPushButton>(&w, u"按钮_销售保存"_s)->isEnabled());
    // Saving again changes nothing more.
    click(&w, u"按钮_销售保存"_s);
    // The first save must become the new basis: compared with the quantities loaded at the start,
    // a second save would take 3 − 2 again and leave 3.
    QCOMPARE(s.f.stock(s.tv), u"4"_s);
    QCOMPARE(s.f.stock(fridge), u"6"_s);
}

void SalesEntryTest::printBeforeSave()
{
    Shop s;
    MessageRecorder rec;
    SalesEntryWindow w(s.f.session, SalesEntryWindow::NewOrder);
    fillHeader(w);
    w.linesModel()->addOrMerge(saleLine(u"LK1"_s, u"电视机"_s, u"2"_s, u"12.5"_s));
    // Taken from the window while nothing is stored yet, so the number is still the proposal.
    const OrderPrintout p = w.printout();
    QCOMPARE(p.number, u"XS201251-5"_s);
    QCOMPARE(p.dateText, u"20120501"_s);
    QCOMPARE(p.company, u"张三公司"_s);
    QCOMPARE(p.contact, u"张三"_s);
    QCOMPARE(p.mobile, u"13900000001"_s);
    QCOMPARE(p.salesperson, u"李四"_s);
    QCOMPARE(p.pickUp, u"送货"_s);
    QCOMPARE(p.preparedBy, u"admin"_s);
    QCOMPARE(p.lines.size(), 1);
    QCOMPARE(p.total.text(), u"25"_s);
    bool shown = false;
    // The preview is modal and the click does not return until it closes, so the timer has to be
    // queued first. It fires inside the preview's own event loop and rejects the dialog; if no
    // preview comes up, shown stays false.
    QTimer::singleShot(0, [&] {
        if (auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget())) {
            shown = true;
            preview->reject();
        }
    });
    click(&w, u"按钮_打印保存"_s);
    QVERIFY(shown);
    // Printing a new order does not store it.
    QCOMPARE(s.f.count(u"销售"_s), 0);
}

void SalesEntryTest::escAsksBeforeLosingTheOrder_data()
{
    test::addDiscardQuestionRows();
}

void SalesEntryTest::escAsksBeforeLosingTheOrder()
{
    QFETCH(bool, typed);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, stillOpen);
    Shop s;
    MessageRecorder rec;
    rec.answers = answers;
    SalesEntryWindow w(s.f.session, SalesEntryWindow::NewOrder);
    // The window lives on the stack and is asked for its visibility after closing, so closing must
    // not delete it.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    if (typed) {
        fillHeader(w);
        pickGoods(w, u"电视"_s, u"1"_s, u"老客"_s);
    }
    QTest::keyClick(&w, Qt::Key_Escape);
    QCOMPARE(w.isVisible(), stillOpen);
    // An untouched window closes at once, without a question.
    if (!typed) {
        QVERIFY(rec.entries.isEmpty());
        return;
    }
    const QString asked = test::discardQuestionDifference(rec);
    QVERIFY2(asked.isEmpty(), qPrintable(asked));
    if (stillOpen) {
        QCOMPARE(w.linesModel()->rowCount(), 1);
        // Once stored, nothing is lost: Esc closes without a question.
        click(&w, u"按钮_销售保存"_s);
        QCOMPARE(s.f.count(u"销售"_s), 1);
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        // The single entry is the question from the first Esc; neither the save nor the second Esc
        // has added another.
        QCOMPARE(rec.entries.size(), 1);
    }
}

void SalesEntryTest::keepsItsSizeAndPlaceAfterASave_data()
{
    QTest::addColumn<QSize>("parentSize");
    QTest::newRow("default") << QSize(932, 676);
    QTest::newRow("1366x768") << QSize(1366, 768);
}

// Opened centred over its window, the form stays where it is and as large
// as it was when a save writes its note.
void SalesEntryTest::keepsItsSizeAndPlaceAfterASave()
{
    QFETCH(QSize, parentSize);
    Shop s;
    MessageRecorder rec;
    DialogPlacement placement;
    QWidget main;
    main.setGeometry(QRect(QPoint(0, 0), parentSize));
    main.show();
    // On the heap with main as its parent, so it is freed with main at the latest and may also be
    // deleted on closing.
    auto *w = new SalesEntryWindow(s.f.session, SalesEntryWindow::NewOrder, {}, &main);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QRect opened = w->frameGeometry();
    const QRect room = main.screen()->availableGeometry();
    // Centred over the main window, as far as the screen lets it.
    const int middle = qMin(main.frameGeometry().center().x(), room.right() - opened.width() / 2);
    // The expected middle is the parent's, unless the right edge would leave the screen. With
    // room.right() at 1023 and a form 800 wide it is 1023 − 400 = 623, not the 682 of a 1366 wide
    // parent. One pixel is allowed for halved odd widths.
    QVERIFY2(qAbs(opened.center().x() - middle) <= 1, qPrintable(QString::number(opened.center().x())));
    QVERIFY(room.contains(opened.topLeft()));
    fillHeader(*w);
    pickGoods(*w, u"电视"_s, u"1"_s, u"老客"_s);
    click(w, u"按钮_销售保存"_s);
    QCOMPARE(s.f.count(u"销售"_s), 1);
    // A layout change caused by the save note arrives as a posted event. Without delivering it
    // here, the geometry would be compared before the note could have moved or enlarged the form.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(w->frameGeometry(), opened);
    test::saveShot(w, u"salesentry-saved-%1"_s.arg(parentSize.width()));
    w->done(QDialog::Accepted);
}

// The class has Q_OBJECT in a .cpp, so moc's output must be included in this same source, after
// the class.
SHOPDESK_TEST(SalesEntryTest)
#include "salesentry_test.moc"
