// Group "ui": the real main window, offscreen, on a generated shop of rows
// goods (100,000 at full size, --scale 4 for four times), rows / 2
// customers, 2 × rows sales orders of 3 lines and 2 × rows service orders,
// rows / 2 expenses, rows / 20 debt accounts and 500 employees: the login,
// every page opened, a search typed on each and in the toolbar's search box,
// one document of each kind opened and saved, the overdue alerts, the
// reports, and the exit. Each step is one line of the stall meter
// (stallmeter.h): the longest time the window did not answer, and how long
// the step took. The login and exit steps hold the automatic snapshots of
// the data file taken then.
#include "benchdata.h"
#include "stallmeter.h"

#include "shelldriver.h"
#include "windowdriver.h"

#include "app/mainwindow.h"
#include "app/pageregistry.h"
#include "common/clock.h"
#include "common/messages.h"
#include "common/pinyin.h"
#include "db/dbconnection.h"
#include "db/recordtablemodel.h"
#include "finance/ui/businessfigurespage.h"
#include "finance/ui/debtaccountwindow.h"
#include "finance/ui/debtpage.h"
#include "finance/ui/overallreportwindow.h"
#include "inventory/ui/goodswindow.h"
#include "inventory/ui/inventorypage.h"
#include "knowledge/ui/knowledgepage.h"
#include "knowledge/ui/knowledgewindow.h"
#include "people/ui/customerpage.h"
#include "people/ui/customerwindow.h"
#include "people/ui/employeepage.h"
#include "people/ui/employeewindow.h"
#include "sales/ui/itempicker.h"
#include "sales/ui/salesentrywindow.h"
#include "sales/ui/salespage.h"
#include "search/ui/searchindexbuilder.h"
#include "search/ui/universalsearchbox.h"
#include "service/ui/serviceorderwindow.h"
#include "service/ui/servicepage.h"
#include "startup/autobackuprunner.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>

#include <cstdio>

namespace shopdesk::bench {

using namespace Qt::StringLiterals;
using test::child;
using test::choose;
using test::click;
using test::trigger;

namespace {

DataSize shopOfSize(int rows)
{
    DataSize size;
    size.goods = rows;
    size.suppliers = std::max(10, rows / 100);
    size.customers = std::max(10, rows / 2);
    size.sales = rows * 2;
    size.linesPerSale = 3;
    size.serviceOrders = rows * 2;
    size.expenses = std::max(10, rows / 2);
    size.employees = 500;
    size.debtAccounts = std::max(10, rows / 20);
    size.reviewedDays = 900;
    return size;
}

// Keys as a clerk types them into the box, then Enter when asked.
void typeInto(QWidget *box, const QString &text, bool enter = true)
{
    box->setFocus();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QApplication::sendEvent(box, &release);
    }
    if (enter) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
    }
}

// A window that a save did not close already.
void closeIfOpen(QWidget *window)
{
    if (window)
        window->close();
}

void selectFirstRow(QAbstractItemView *view)
{
    view->selectionModel()->select(view->model()->index(0, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

class UiRun {
public:
    UiRun(MainWindow &window, MessageRecorder &recorder) : w_(window), rec_(recorder) {}

    // The window is done when no list under it is still being read and no
    // background work of the window runs.
    bool idle() const
    {
        const auto models = w_.findChildren<RecordTableModel *>();
        for (const RecordTableModel *m : models) {
            if (m->filling())
                return false;
        }
        const auto *backup = w_.findChild<AutoBackupRunner *>();
        return !(backup && backup->running()) && !w_.searchIndexBuilder()->running();
    }

    void step(const QString &name, const std::function<void()> &work, const std::function<bool()> &done = {})
    {
        meter_.measure(name, work, [&] { return idle() && (!done || done()); });
    }

    // A step that saves: its messages are checked (the success message, or
    // none where the window says nothing), since a refused save would be
    // timed as a fast one.
    void save(const QString &name, const QString &success, const std::function<void()> &work)
    {
        rec_.clear();
        step(name, work);
        if (rec_.texts() != (success.isEmpty() ? QStringList() : QStringList{success}))
            std::fprintf(stderr, "ui: %s did not save: %s\n", qPrintable(name), qPrintable(rec_.texts().join(u" | ")));
    }

    template <typename Page> Page *open(int tab)
    {
        const PageEntry *entry = findPageEntry(tab);
        step(u"open "_s + entry->tabCaption, [&] { w_.showPage(tab); });
        return dynamic_cast<Page *>(w_.pageContent(tab));
    }

    void search(const QString &page, QWidget *content, const QString &entryCombo, const QString &entry,
                const QString &box, const QString &text)
    {
        if (!entryCombo.isEmpty() && !choose(content, entryCombo, entry))
            std::fprintf(stderr, "ui: no search entry %s on %s\n", qPrintable(entry), qPrintable(page));
        step(u"search %1 (%2 %3)"_s.arg(page, entry, text),
             [&] { typeInto(child<QLineEdit>(content, box), text); });
    }

    MainWindow &w_;
    MessageRecorder &rec_;
    StallMeter meter_;
};

void inventorySteps(UiRun &run)
{
    auto *page = run.open<InventoryPage>(1);
    run.search(u"库存管理"_s, page, u"组合框_库存查找"_s, u"名称"_s, u"编辑框_库存查找条件"_s, u"电视"_s);
    run.step(u"new goods: open the window"_s, [&] { trigger(page, u"增加"_s); });
    const QPointer<GoodsWindow> goods = page->goodsWindow();
    run.save(u"new goods: save"_s, u"货物添加成功！"_s, [&] {
        child<QLineEdit>(goods, u"编辑框_名称"_s)->setText(u"海尔 冰箱"_s);
        child<QLineEdit>(goods, u"编辑框_型号"_s)->setText(u"BCD-470"_s);
        child<QLineEdit>(goods, u"编辑框_进价"_s)->setText(u"2300"_s);
        child<QLineEdit>(goods, u"编辑框_批价"_s)->setText(u"2500"_s);
        child<QLineEdit>(goods, u"编辑框_出价"_s)->setText(u"2799"_s);
        child<QLineEdit>(goods, u"编辑框_数量"_s)->setText(u"2"_s);
        choose(goods, u"组合框_单位"_s, u"台"_s);
        child<QComboBox>(goods, u"组合框_类别"_s)->setEditText(u"冰箱"_s);
        click(goods, u"按钮_保存"_s);
    });
    closeIfOpen(goods);
}

void salesSteps(UiRun &run)
{
    auto *page = run.open<SalesPage>(2);
    run.search(u"进销管理"_s, page, u"组合框_销售查找"_s, u"销售单据"_s, u"编辑框_销售列查找条件"_s, u"XS1999"_s);
    run.step(u"new sales order: open the window"_s, [&] { trigger(page, u"增加"_s); });
    const QPointer<SalesEntryWindow> entry = page->entryWindow();
    run.step(u"new sales order: pick goods"_s, [&] {
        child<QComboBox>(entry, u"组合框_客户"_s)->setEditText(personName(5));
        click(entry, u"按钮_选择商品"_s);
        ItemPicker *picker = entry->picker();
        child<QComboBox>(picker, u"组合框1"_s)->setCurrentText(u"名称"_s);
        typeInto(child<QLineEdit>(picker, u"编辑框_查询"_s), u"冰箱"_s, false);
        picker->search();
    });
    run.save(u"new sales order: save"_s, QString(), [&] {
        ItemPicker *picker = entry->picker();
        selectFirstRow(picker->goodsList());
        child<QLineEdit>(picker, u"编辑框_数量"_s)->setText(u"1"_s);
        click(picker, u"按钮_插入"_s);
        picker->close();
        click(entry, u"按钮_销售保存"_s);
    });
    closeIfOpen(entry);
}

void expenseSteps(UiRun &run)
{
    QWidget *page = run.open<QWidget>(3);
    run.search(u"日常开支"_s, page, u"组合框_开支查询列表"_s, u"名称"_s, u"编辑框_开支查询"_s, u"水电"_s);
    run.save(u"new expense: save"_s, QString(), [&] {
        click(page, u"按钮_日常开支增加"_s);
        choose(page, u"组合框_开支类型"_s, u"支出"_s);
        child<QComboBox>(page, u"组合框_开支分类"_s)->setCurrentIndex(0);
        child<QLineEdit>(page, u"编辑框_开支名称"_s)->setText(u"店面电费"_s);
        child<QLineEdit>(page, u"编辑框_支出金额"_s)->setText(u"120"_s);
        click(page, u"按钮_日常开支保存"_s);
    });
}

void customerSteps(UiRun &run)
{
    auto *page = run.open<CustomerPage>(4);
    run.search(u"客户管理"_s, page, u"组合框_客户查找"_s, u"姓名"_s, u"编辑框_客户查找条件"_s, personName(7));
    run.step(u"new customer: open the window"_s, [&] { trigger(page, u"增加"_s); });
    const QPointer<CustomerWindow> customer = page->customerWindow();
    run.save(u"new customer: save"_s, u"添加成功"_s, [&] {
        child<QLineEdit>(customer, u"编辑框_姓名"_s)->setText(u"赵新客"_s);
        choose(customer, u"组合框_性别"_s, u"男"_s);
        child<QComboBox>(customer, u"组合框_类型"_s)->setEditText(u"散客"_s);
        child<QLineEdit>(customer, u"编辑框_手机"_s)->setText(u"13912345678"_s);
        child<QLineEdit>(customer, u"编辑框_座机"_s)->setText(u"0571-12345678"_s);
        child<QLineEdit>(customer, u"编辑框_住址"_s)->setText(u"人民路8号"_s);
        click(customer, u"按钮1_新增"_s);
    });
    closeIfOpen(customer);
}

void serviceSteps(UiRun &run)
{
    auto *page = run.open<ServicePage>(5);
    run.search(u"业务管理"_s, page, u"组合框_业务查找"_s, u"电话"_s, u"编辑框_业务查找条件"_s, u"0571-77"_s);
    run.step(u"service: overdue alerts"_s, [&] {
        child<QTabWidget>(page, u"选择夹_业务"_s)->setCurrentIndex(ServicePage::OverdueTab);
    });
    run.step(u"new service order: open the window"_s, [&] { trigger(page, u"增加"_s); });
    const QPointer<ServiceOrderWindow> order = page->orderWindow();
    run.save(u"new service order: save"_s, u"添加成功"_s, [&] {
        const QString customer = personName(5);
        typeInto(child<QLineEdit>(order, u"编辑框_业务首拼"_s), pinyinInitials(customer), false);
        choose(order, u"组合框_客户"_s, customer);
        choose(order, u"组合框_工作人员"_s, personName(7));
        choose(order, u"组合框_工单状态"_s, u"在修"_s);
        child<QLineEdit>(order, u"编辑框_型号"_s)->setText(u"55E3"_s);
        child<QLineEdit>(order, u"编辑框_故障"_s)->setText(u"开机无图像"_s);
        click(order, u"按钮_新增业务"_s);
    });
    closeIfOpen(order);
}

void employeeSteps(UiRun &run)
{
    auto *page = run.open<EmployeePage>(6);
    run.search(u"员工管理"_s, page, u"组合框_员工查找"_s, u"姓名"_s, u"编辑框_员工查找条件"_s, personName(14));
    run.step(u"new employee: open the window"_s, [&] { trigger(page, u"增加"_s); });
    const QPointer<EmployeeWindow> employee = page->employeeWindow();
    run.save(u"new employee: save"_s, u"新增员工成功！"_s, [&] {
        for (const auto &[box, text] : {std::pair{u"编辑框_姓名"_s, u"钱新员"_s}, std::pair{u"编辑框_年龄"_s, u"26"_s},
                                        std::pair{u"编辑框_身份证"_s, u"330100199801010011"_s},
                                        std::pair{u"编辑框_手机"_s, u"13900001111"_s},
                                        std::pair{u"编辑框_底薪"_s, u"3000"_s},
                                        std::pair{u"编辑框_上岗"_s, u"2012年6月1日"_s},
                                        std::pair{u"编辑框_发放"_s, u"15"_s}})
            child<QLineEdit>(employee, box)->setText(text);
        choose(employee, u"组合框_性别"_s, u"男"_s);
        child<QComboBox>(employee, u"组合框_职位"_s)->setCurrentIndex(0);
        click(employee, u"按钮_新增"_s);
    });
    closeIfOpen(employee);
}

void debtSteps(UiRun &run)
{
    auto *page = run.open<DebtPage>(7);
    run.search(u"欠款管理"_s, page, u"组合框_欠款查找"_s, u"名称"_s, u"编辑框_欠款查找条件"_s, personName(3));
    run.step(u"new debt account: open the window"_s, [&] { trigger(page, u"增加"_s); });
    const QPointer<DebtAccountWindow> account = page->accountWindow();
    run.save(u"new debt account: save"_s, u"增加成功！"_s, [&] {
        const QString customer = personName(9);
        click(account, u"按钮3"_s);
        typeInto(child<QLineEdit>(account, u"编辑框_首拼"_s), pinyinInitials(customer), false);
        choose(account, u"组合框_客户"_s, customer);
        click(account, u"按钮_新增"_s);
    });
    closeIfOpen(account);
}

void figuresSteps(UiRun &run)
{
    auto *page = run.open<BusinessFiguresPage>(8);
    run.step(u"report: the day's figures"_s, [&] { click(page, u"按钮_生成日数据"_s); });
    run.step(u"report: the overall report, open"_s, [&] { click(page, u"按钮_整体报表"_s); });
    if (OverallReportWindow *report = page->reportWindow()) {
        run.step(u"report: the overall report of the year with the last"_s, [&] {
            choose(report, u"组合框1"_s, u"年"_s);
            child<QCheckBox>(report, u"选择框_晚年比较"_s)->setChecked(true);
            click(report, u"按钮1"_s);
        });
        report->close();
    }
    run.step(u"open 明细表"_s, [&] { click(page, u"按钮_日审明细表"_s); });
}

void knowledgeSteps(UiRun &run)
{
    auto *page = run.open<KnowledgePage>(9);
    run.search(u"知识库"_s, page, u"组合框_知识库查找"_s, u"故障"_s, u"编辑框_知识库查找条件"_s, u"不开机"_s);
    run.step(u"new knowledge entry: open the window"_s, [&] { trigger(page, u"增加"_s); });
    const QPointer<KnowledgeWindow> entry = page->knowledgeWindow();
    run.save(u"new knowledge entry: save"_s, u"新增成功！"_s, [&] {
        const QStringList texts{u"不开机"_s, u"指示灯不亮"_s, u"更换电源板"_s};
        const auto boxes = entry->findChildren<QPlainTextEdit *>();
        for (qsizetype i = 0; i < boxes.size() && i < texts.size(); ++i)
            boxes[i]->setPlainText(texts[i]);
        click(entry, u"按钮_新增"_s);
    });
}

void searchBoxStep(UiRun &run)
{
    UniversalSearchBox *box = run.w_.searchBox();
    bool shown = false;
    const QMetaObject::Connection c = QObject::connect(box, &UniversalSearchBox::resultsShown, [&] { shown = true; });
    run.step(u"search box (1380000077)"_s, [&] { typeInto(box->edit(), u"1380000077"_s, false); },
             [&] { return shown; });
    QObject::disconnect(c);
}

} // namespace

int runUiBench(int rows)
{
    QTemporaryDir dir;
    const DataSize size = shopOfSize(rows);
    {
        // The shop's data file where a standalone start finds it.
        QElapsedTimer built;
        built.start();
        DbConnection db;
        if (!QDir(dir.path()).mkpath(u"data"_s) || !openGeneratedShop(db, dir.filePath(u"data/data.db"_s), size, "ui"))
            return 1;
        std::printf("ui: %d goods, %d customers, %d sales orders, %d service orders, %d expenses (built in %.1f s)\n",
                    size.goods, size.customers, size.sales, size.serviceOrders, size.expenses,
                    built.elapsed() / 1000.0);
        std::fflush(stdout);
    }
    // The last day of the data: its figures and overdue orders are there.
    Clock::setFixed(QDateTime(QDate(2012, 6, 18), QTime(10, 0)));
    MessageRecorder recorder;
    test::ShellDriver driver;
    MainWindow window(dir.path());
    driver.drive(window);
    UiRun run(window, recorder);

    run.step(u"login (with the login snapshot)"_s, [&] { window.startUp(); });
    inventorySteps(run);
    salesSteps(run);
    expenseSteps(run);
    customerSteps(run);
    serviceSteps(run);
    employeeSteps(run);
    debtSteps(run);
    figuresSteps(run);
    knowledgeSteps(run);
    searchBoxStep(run);

    driver.clickNext(u"按钮_不备份推出"_s);
    run.step(u"exit (with the exit snapshot)"_s, [&] { window.close(); }, [&] { return window.hasEnded(); });
    Clock::setFixed(QDateTime());
    return driver.endCodes == QList<int>{0} ? 0 : 1;
}

} // namespace shopdesk::bench
