/*
 * Walks the customer and employee pages through scripted steps while Qt's model tester watches
 * their lists for broken row signals and indexes. runModelSteps takes the main model of a page and
 * a list of steps, given as a name, an action and the row count expected afterwards. The side
 * lists get testers of their own, attached before the first step so that the page's opening is
 * watched too. Steps build on one another: a deletion in one changes the counts expected in the
 * later ones.
 */
#include "modelcheck.h"
#include "peoplefixture.h"
#include "service/servicefixture.h"
#include "testregistry.h"

#include "common/messages.h"
#include "db/recordtablemodel.h"
#include "people/ui/customerpage.h"
#include "people/ui/employeepage.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
using test::child;

// In this mode a broken model rule is reported as an ordinary test failure; the Fatal mode would
// abort the whole program.
constexpr QAbstractItemModelTester::FailureReportingMode failTheTest =
    QAbstractItemModelTester::FailureReportingMode::QtTest;

// Takes index (0, 0) from the grid's own model, so the list must already hold rows when this is
// called.
void selectFirstRow(QTableView *grid)
{
    grid->selectionModel()->select(grid->model()->index(0, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
} // namespace

// Qt's model checker over the people pages' lists: the customers (in
// slices) with a customer's history, and the employees with their
// performance.
class PeopleModelCheckTest : public QObject {
    Q_OBJECT
private slots:
    void customerPageLists();
    void employeePerformance();
};

void PeopleModelCheckTest::customerPageLists()
{
    test::PeopleFixture f;
    // 150 rows more than the first slice, so the whole list cannot arrive in one slice and
    // fetching further rows is checked as well.
    const int customers = RecordTableModel::firstSliceRows + 150;
    {
        // One transaction holds all the inserts, which spares a commit per customer. The block
        // ends it before the page starts to read.
        Transaction tx(f.db(), Tx::Write);
        for (int i = 1; i <= customers; ++i)
            f.addCustomer(u"客户%1"_s.arg(i), u"KH%1"_s.arg(i));
        QVERIFY(tx.commit());
    }
    // The repair is tied to the customer's number and the sale to the name, but both mean the
    // customer made with i = 1. Selecting the first row must therefore show one repair.
    f.addRepairCost(u"KH1"_s, u"主板"_s);
    f.addSalesLine(u"客户1"_s, u"电视"_s);
    MessageRecorder rec;
    CustomerPage page(f.session);
    page.show();
    QTableView *grid = child<QTableView>(&page, u"高级表格_客户表"_s);
    // Declared after the page, so the testers are destroyed before the models they watch.
    const QAbstractItemModelTester repairsTester(page.repairModel(), failTheTest);
    const QAbstractItemModelTester purchasesTester(page.purchaseModel(), failTheTest);
    const auto searchName = [&](const QString &text) {
        QComboBox *entry = child<QComboBox>(&page, u"组合框_客户查找"_s);
        entry->setCurrentIndex(entry->findText(u"姓名"_s));
        child<QLineEdit>(&page, u"编辑框_客户查找条件"_s)->setText(text);
        child<QPushButton>(&page, u"按钮_客户开始"_s)->click();
    };
    // The counts follow from one another: all customers, the same while a history is shown, one
    // less after the deletion, none for an unknown name. The last step expects customers - 1
    // again, so opening the page has to drop the search left by the step before.
    test::runModelSteps(*page.customerModel(),
                        {{u"the page opens"_s, [&] { page.openPage(); }, customers},
                         {u"a customer's history"_s,
                          [&] {
                              selectFirstRow(grid);
                              QCOMPARE(page.repairModel()->rowCount(), 1);
                          },
                          customers},
                         {u"a customer deleted"_s,
                          [&] {
                              selectFirstRow(grid);
                              // Confirms the question asked before deleting. The row is selected
                              // again first, so the step does not depend on what the step before
                              // left selected.
                              rec.answers = {true};
                              child<QAction>(&page, u"动作_删除"_s)->trigger();
                          },
                          customers - 1},
                         {u"a search that finds nothing"_s, [&] { searchName(u"无此人"_s); }, 0},
                         {u"the page opens again"_s, [&] { page.openPage(); }, customers - 1}});
}

void PeopleModelCheckTest::employeePerformance()
{
    test::ServiceFixture f;
    f.addCustomer(u"张三"_s, u"KH1"_s, u"ZS"_s);
    f.addEmployee(u"王五"_s, u"YG1"_s);
    f.addEmployee(u"赵六"_s, u"YG2"_s);
    // All three orders go to YG1, which leaves YG2 without any. The performance list thus runs
    // through 0, 3, 0 and 3 rows, and both filling and emptying it are watched.
    for (int i = 1; i <= 3; ++i)
        f.addOrder(u"YW%1"_s.arg(i), {{u"工作员"_s, u"YG1"_s}, {u"客户"_s, u"KH1"_s}, {u"工单"_s, u"结单"_s},
                                      {u"完成"_s, u"2012年5月1日"_s}, {u"合计"_s, u"100"_s}, {u"业绩"_s, u"10"_s}});
    MessageRecorder rec;
    EmployeePage page(f.session);
    page.show();
    QTableView *grid = child<QTableView>(&page, u"高级表格_员工表"_s);
    const QAbstractItemModelTester employeesTester(page.employeeModel(), failTheTest);
    const auto selectRow = [&](int row) {
        // A selection model accepts indexes of its own model only, so this relies on the grid
        // showing employeeModel() directly, without a proxy between them.
        grid->selectionModel()->select(page.employeeModel()->index(row, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    test::runModelSteps(*page.performanceModel(),
                        {{u"the page opens"_s, [&] { page.openPage(); }, 0},
                         {u"an employee's orders"_s,
                          [&] {
                              selectRow(0);
                              QCOMPARE(page.performanceModel()->text(0, 4), u"张三"_s);
                          },
                          3},
                         {u"an employee without orders"_s, [&] { selectRow(1); }, 0},
                         {u"the first employee again"_s, [&] { selectRow(0); }, 3}});
    QVERIFY(rec.entries.isEmpty());
}

SHOPDESK_TEST(PeopleModelCheckTest)
#include "peoplemodelcheck_test.moc"
