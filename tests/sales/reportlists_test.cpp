/*
 * Checks which database the sales list, the goods list and the business figures take their values
 * from. Each test first writes a record to both databases, then changes or adds records on the
 * primary alone, and only then opens or fills the page. The apart flag from the shared data rows
 * picks the expected values: the older state when it is true, the primary's when it is false. An
 * edit or a review on the page follows, and its result must show the primary's values in both
 * cases.
 */
#include "behindfixture.h"
#include "testregistry.h"

#include "common/datetext.h"
#include "finance/businessfigures.h"
#include "finance/ui/businessfigurespage.h"
#include "inventory/ui/goodswindow.h"
#include "inventory/ui/inventorypage.h"
#include "sales/saleslist.h"
#include "sales/salesorder.h"
#include "sales/ui/salesentrywindow.h"
#include "sales/ui/salespage.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {

// salesOrder() spells this day out as 20120520, so a change here has to be made there as well.
const QDate day(2012, 5, 20);
const QString rights = u"销售管理|销售修改|库存管理|库存修改|营业数据|营业日审|"_s;

QStringList column(const QAbstractItemModel *model, int c)
{
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->index(r, c).data().toString();
    return out;
}

ColumnValues salesOrder(const QString &number, const QString &note)
{
    return {{u"单据"_s, number},
            {u"时间"_s, u"20120520"_s},
            {u"工单"_s, SalesState::awaitingReview},
            {u"金额"_s, u"100"_s},
            {u"备注"_s, note}};
}

ColumnValues goods(const QString &number, const QString &name)
{
    return {{u"单据"_s, number}, {u"名称"_s, name}, {u"型号"_s, u"X1"_s}, {u"数量"_s, u"5"_s}, {u"进价"_s, u"10"_s}};
}

ColumnValues income(const QString &amount)
{
    return {{u"时间"_s, dateText(day)}, {u"名称"_s, u"回收"_s}, {u"类型"_s, u"收入"_s}, {u"金额"_s, amount}};
}

} // namespace

// The long lists and the day's figures read where Session::reports() points
// (a standby with ReportServer=standby), while a step that writes takes its
// row from the primary, and the page's own review shows at once.
class ReportListsTest : public QObject {
    Q_OBJECT
private slots:
    void salesListBehindEditFromPrimary_data() { test::addReportConnectionRows(); }
    void salesListBehindEditFromPrimary();
    void goodsListBehindEditFromPrimary_data() { test::addReportConnectionRows(); }
    void goodsListBehindEditFromPrimary();
    void figuresBehindUntilOwnReview_data() { test::addReportConnectionRows(); }
    void figuresBehindUntilOwnReview();
};

void ReportListsTest::salesListBehindEditFromPrimary()
{
    QFETCH(bool, apart);
    test::BehindFixture b(apart, rights, QDateTime(day, QTime(18, 0)));
    // After these three writes both databases hold the first order, but only the primary has its
    // new note and the second order.
    const qint64 id = b.insertInBoth(u"销售"_s, salesOrder(u"XS2012520-1"_s, u"旧备注"_s));
    b.updateOnPrimary(u"销售"_s, {{u"备注"_s, u"新备注"_s}}, id);
    b.insertOnPrimary(u"销售"_s, salesOrder(u"XS2012520-2"_s, u"刚保存"_s));

    SalesPage page(b.f.session);
    page.openPage();
    // The list is compared as a whole next, so the model must have finished filling.
    QVERIFY(!page.orderModel()->filling());
    const QStringList listed = apart ? QStringList{u"XS2012520-1"_s} : QStringList{u"XS2012520-1"_s, u"XS2012520-2"_s};
    QCOMPARE(column(page.orderModel(), SalesOrderNumber), listed);
    QCOMPARE(page.orderModel()->text(0, SalesOrderNote), apart ? u"旧备注"_s : u"新备注"_s);

    QVERIFY(page.selectOrder(id));
    test::child<QAction>(&page, u"动作_修改"_s)->trigger();
    QVERIFY(page.entryWindow());
    QCOMPARE(test::child<QLineEdit>(page.entryWindow(), u"编辑框_备注"_s)->text(), u"新备注"_s);
    // Starting the edit also brings the listed row up to date: with apart it still showed 旧备注
    // before the action.
    QCOMPARE(page.orderModel()->text(0, SalesOrderNote), u"新备注"_s);
    page.entryWindow()->close();
}

void ReportListsTest::goodsListBehindEditFromPrimary()
{
    QFETCH(bool, apart);
    test::BehindFixture b(apart, rights, QDateTime(day, QTime(18, 0)));
    const qint64 id = b.insertInBoth(u"库存"_s, goods(u"LK1"_s, u"电视机"_s));
    b.updateOnPrimary(u"库存"_s, {{u"名称"_s, u"彩电"_s}}, id);
    b.insertOnPrimary(u"库存"_s, goods(u"LK2"_s, u"冰箱"_s));

    InventoryPage page(b.f.session);
    page.openPage();
    QVERIFY(!page.goodsModel()->filling());
    QCOMPARE(page.goodsModel()->rowCount(), apart ? 1 : 2);
    QCOMPARE(page.goodsModel()->goodsRow(0).name, apart ? u"电视机"_s : u"彩电"_s);

    // Row 0 is LK1 in both cases: the only row when apart, the first of two otherwise.
    page.goodsList()->selectionModel()->select(page.goodsModel()->index(0, 0),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    test::child<QAction>(&page, u"动作_编辑"_s)->trigger();
    QVERIFY(page.goodsWindow());
    // Only the primary ever held 彩电, so with apart this text shows where the window got its row.
    QCOMPARE(test::child<QLineEdit>(page.goodsWindow(), u"编辑框_名称"_s)->text(), u"彩电"_s);
    page.goodsWindow()->close();
}

void ReportListsTest::figuresBehindUntilOwnReview()
{
    QFETCH(bool, apart);
    test::BehindFixture b(apart, rights, QDateTime(day, QTime(18, 0)));
    b.insertInBoth(u"开支"_s, income(u"10"_s));
    b.insertOnPrimary(u"开支"_s, income(u"5"_s));

    BusinessFiguresPage page(b.f.session);
    page.setChosenDate(day);
    page.generate();
    QTableWidget *list = test::child<QTableWidget>(&page, u"超级列表框_营业数据"_s);
    // Column 0 is the chosen day: 10 stands in both databases and 5 on the primary alone, so the
    // sum is 10 when apart and 15 otherwise.
    QCOMPARE(list->item(FigureIncome, 0)->text(), apart ? u"10"_s : u"15"_s);

    // The review stores the primary's figures; the month's sum then shows
    // them although the copy behind has no reviewed day yet.
    test::child<QPushButton>(&page, u"按钮_日审"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(b.messages, u"日审成功！"_s, u"OK"_s, MsgIcon::Information);
    QCOMPARE(b.behind.count(u"数据"_s), 0);
    // Column 1 is the month: 10 + 5 = 15, also where the day's column read 10 before the review.
    QCOMPARE(list->item(FigureIncome, 1)->text(), u"15"_s);
}

SHOPDESK_TEST(ReportListsTest)
#include "reportlists_test.moc"
