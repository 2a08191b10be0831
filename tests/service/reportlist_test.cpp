/*
 * Drives the service page over two connections that may disagree. The fixture plants one order on
 * both sides, then closes it and adds a second on the primary only. The page first lists what its
 * reading side holds, and the edit action then has to decide from the primary. Each data row runs
 * the same steps. The flag apart says whether the two sides are separate databases, and so which
 * expectation holds for the list, while the refusal is the same in both cases.
 */
#include "behindfixture.h"
#include "modelcheck.h"
#include "testregistry.h"

#include "service/servicelist.h"
#include "service/ui/servicepage.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {

ColumnValues serviceOrder(const QString &number)
{
    return {{u"编号"_s, number}, {u"业务"_s, u"维修"_s}, {u"工单"_s, u"在修"_s}, {u"受理"_s, u"20120501"_s}};
}

} // namespace

// The service page lists where Session::reports() points (a standby with
// ReportServer=standby); a step decides from the order as the primary holds
// it, so an order closed meanwhile is refused although the list still shows
// it open.
class ServiceReportListTest : public QObject {
    Q_OBJECT
private slots:
    void listBehindStepFromPrimary_data() { test::addReportConnectionRows(); }
    void listBehindStepFromPrimary();
};

void ServiceReportListTest::listBehindStepFromPrimary()
{
    QFETCH(bool, apart);
    test::BehindFixture b(apart, u"业务管理|业务修改|"_s, QDateTime(QDate(2012, 5, 1), QTime(14, 0)));
    const qint64 id = b.insertInBoth(u"业务"_s, serviceOrder(u"YW20125011"_s));
    // Both of these writes go to the primary alone. With apart set, the listing side still has
    // YW20125011 as 在修 and knows nothing of YW20125012.
    b.updateOnPrimary(u"业务"_s, {{u"工单"_s, u"结单"_s}}, id);
    b.insertOnPrimary(u"业务"_s, serviceOrder(u"YW20125012"_s));

    ServicePage page(b.f.session);
    auto *display = test::child<QComboBox>(&page, u"组合框_业务显示"_s);
    display->setCurrentIndex(display->findText(u"全部"_s));
    // QComboBox emits activated only for a choice made by the user, so after setCurrentIndex the
    // signal is sent by hand to make the page list again.
    emit display->activated(display->currentIndex());
    QVERIFY(!page.orderModel()->filling());
    const QStringList listed = apart ? QStringList{u"YW20125011"_s} : QStringList{u"YW20125011"_s, u"YW20125012"_s};
    QCOMPARE(test::columnTexts(page.orderModel(), ServiceNumber), listed);
    QCOMPARE(page.orderModel()->text(0, ServiceJob), apart ? u"在修"_s : u"结单"_s);

    page.grid()->selectionModel()->select(page.orderModel()->index(0, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    test::child<QAction>(&page, u"动作_编辑"_s)->trigger();
    SHOPDESK_VERIFY_MESSAGE(b.messages, u"该业务已经被结单！无法继续操作！"_s, u"NO"_s, MsgIcon::None);
    // After the refusal the row reads 结单 in both cases. With apart set it read 在修 a moment ago, so
    // the refused step also has to bring the listed row up to date.
    QCOMPARE(page.orderModel()->text(0, ServiceJob), u"结单"_s);
}

SHOPDESK_TEST(ServiceReportListTest)
#include "reportlist_test.moc"
