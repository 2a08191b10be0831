/*
 * Follows an amount typed by the clerk through the user interface to the places where it is stored
 * and shown. The first test enters a price in the material cost window, saves it, and then reads
 * it from the database, the service page, the settlement window and the printed form. The second
 * types a performance text, settles the order and reads the order back. Both are table-driven,
 * with the typed text next to the texts expected further on.
 */
#include "settle_servicefixture.h"
#include "modelcheck.h"
#include "testregistry.h"
#include "uitestsupport.h"

#include "common/messages.h"
#include "common/printedform.h"
#include "common/repairprintout.h"
#include "config/printsettings.h"
#include "db/recordtablemodel.h"
#include "service/ui/materialcostwindow.h"
#include "service/ui/servicepage.h"
#include "service/ui/servicesettlementwindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
using test::child;
using test::SettleShop;

} // namespace

// An amount typed into a cost line or the settlement is stored as typed
// once it is an amount, and one stored amount is shown as stored on the
// service page, in the settlement window and on the repair sheet.
class ServiceStoredTextsTest : public QObject {
    Q_OBJECT
private slots:
    void typedPriceIsStoredAndShownAsTyped_data();
    void typedPriceIsStoredAndShownAsTyped();
    void performanceIsStoredAsTyped_data();
    void performanceIsStoredAsTyped();
};

void ServiceStoredTextsTest::typedPriceIsStoredAndShownAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("total");
    // The repair sheet prints every amount with two decimals.
    QTest::addColumn<QString>("printed");
    // The quantity is 2 in every row, so the total is 2 × 12.50 = 25. The price keeps its typed
    // zeros, while the computed total is written without them.
    QTest::newRow("12.50") << u"12.50"_s << u"12.50"_s << u"25"_s << u"12.50"_s;
    QTest::newRow("blanks around") << u" 8.00 "_s << u"8.00"_s << u"16"_s << u"8.00"_s;
    QTest::newRow("whole") << u"8"_s << u"8"_s << u"16"_s << u"8.00"_s;
    // Not plain digits: the amount's own text.
    QTest::newRow("yuan sign") << u"￥12.50"_s << u"12.5"_s << u"25"_s << u"12.50"_s;
    // The separator makes this more than plain digits, so 1,250.50 is stored as 1250.5. Doubled it
    // gives 2501, and the print adds the second decimal again.
    QTest::newRow("separators") << u"1,250.50"_s << u"1250.5"_s << u"2501"_s << u"1250.50"_s;
}

void ServiceStoredTextsTest::typedPriceIsStoredAndShownAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, total);
    QFETCH(QString, printed);
    SettleShop s;
    MessageRecorder rec;
    ServicePage page(s.f.session);
    page.openPage();
    QVERIFY(page.selectRowWithId(s.order));
    child<QAction>(&page, u"动作_费用"_s)->trigger();
    // The window may be destroyed once it has saved, and a QPointer turns null then instead of
    // dangling.
    QPointer<MaterialCostWindow> costs = page.findChild<MaterialCostWindow *>();
    QVERIFY(costs);
    child<QLineEdit>(costs, u"编辑框_名称"_s)->setText(u"工时费"_s);
    child<QLineEdit>(costs, u"编辑框_数量"_s)->setText(u"2"_s);
    child<QLineEdit>(costs, u"编辑框_单价"_s)->setText(typed);
    child<QPushButton>(costs, u"按钮_插入"_s)->click();
    // The price already has its stored form when the line is inserted, before anything is saved.
    QCOMPARE(costs->lineModel()->index(0, MaterialCostWindow::PriceColumn).data().toString(), stored);
    child<QPushButton>(costs, u"按钮_保存"_s)->click();
    QVERIFY2(rec.entries.isEmpty(), qPrintable(rec.texts().join(u'|')));
    // Objects released with deleteLater wait for the event loop, which does not run here. Sending
    // these events now removes the closed cost window before the page is used further.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(s.rows(u"业务费用"_s, {u"单价"_s, u"合计"_s}),
             (QList<QStringList>{{u"单价="_s + stored, u"合计="_s + total}}));
    QCOMPARE(test::columnTexts(page.costModel(), 4), QStringList{stored});

    // The order selected at the start must still be selected after the costs were saved, because
    // settling works on the selection.
    page.settle();
    auto *settlement = page.findChild<ServiceSettlementWindow *>();
    QVERIFY(settlement);
    QCOMPARE(test::columnTexts(settlement->linesModel(), 4), QStringList{stored});
    QCOMPARE(test::columnTexts(settlement->linesModel(), 5), QStringList{total});
    test::saveShot(settlement, u"settle-service-typed-price"_s);

    bool read = false;
    const RepairSheet sheet = settlement->repairSheet(&read);
    QVERIFY(read);
    QCOMPARE(sheet.lines.size(), 1);
    // Row 12 is the first item row; column 6 its 单价.
    const PrintedForm form = repairSheetForm(sheet, documentPrintSettings(s.f.session.settings));
    // The print alone changes the look of the price: a stored 8 appears as 8.00 here but as 8 in
    // both lists above.
    QCOMPARE(form.textAt(12, 6), printed);
    QCOMPARE(form.textAt(12, 2), u"工时费"_s);
}

void ServiceStoredTextsTest::performanceIsStoredAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("5.50") << u"5.50"_s << u"5.50"_s;
    QTest::newRow("whole") << u"50"_s << u"50"_s;
    // 业绩 is the clerk's note, any text: it stays as typed.
    QTest::newRow("separators") << u"1,000.00"_s << u"1,000.00"_s;
    QTest::newRow("with unit") << u"50元"_s << u"50元"_s;
}

void ServiceStoredTextsTest::performanceIsStoredAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    SettleShop s;
    s.addCost(QString(), u"上门费"_s, u"1"_s, u"30.00"_s, u"30.00"_s);
    MessageRecorder rec;
    ServicePage page(s.f.session);
    page.openPage();
    QVERIFY(page.selectRowWithId(s.order));
    page.settle();
    auto *w = page.findChild<ServiceSettlementWindow *>();
    QVERIFY(w);
    // A stored amount shows as stored.
    QCOMPARE(test::columnTexts(w->linesModel(), 4), QStringList{u"30.00"_s});
    child<QLineEdit>(w, u"编辑框_业绩"_s)->setText(typed);
    child<QPushButton>(w, u"按钮_结单"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"结单成功！"_s, u"OK"_s, MsgIcon::None);
    QCOMPARE(s.text(u"业务"_s, s.order, u"业绩"_s), stored);
    // The total is computed from the lines and not copied, so a line stored as 30.00 gives an
    // order total of 30.
    QCOMPARE(s.text(u"业务"_s, s.order, u"合计"_s), u"30"_s);
}

SHOPDESK_TEST(ServiceStoredTextsTest)
#include "storedtexts_test.moc"
