// Every edit window saves only over the record it showed: while it is open,
// another workstation changes, settles or deletes the record, and the save
// then changes nothing and tells the clerk why; a record left alone still
// saves, and so does one whose other columns (stock, balance) moved.
#include "testregistry.h"
#include "uitestsupport.h"
#include "windowdriver.h"

#include "admin/lookuptables.h"
#include "admin/ui/accountswindow.h"
#include "admin/ui/lookupwindow.h"
#include "admin/ui/permissionswindow.h"
#include "common/passwordhash.h"
#include "db/recordtablemodel.h"
#include "db/schema.h"
#include "db/sqlshapes.h"
#include "db/ui/editsave.h"
#include "finance/ui/debtaccountwindow.h"
#include "finance/ui/debtpage.h"
#include "finance/ui/expensepage.h"
#include "inventory/ui/goodswindow.h"
#include "inventory/ui/inventorypage.h"
#include "knowledge/reminders.h"
#include "knowledge/ui/knowledgepage.h"
#include "knowledge/ui/knowledgewindow.h"
#include "knowledge/ui/reminderwindow.h"
#include "people/ui/customerpage.h"
#include "people/ui/customerwindow.h"
#include "people/ui/employeepage.h"
#include "people/ui/employeewindow.h"
#include "sales/pickerrules.h"
#include "sales/salesorder.h"
#include "sales/salessettlement.h"
#include "sales/ui/salesentrywindow.h"
#include "sales/ui/salespage.h"
#include "service/servicesettlement.h"
#include "service/ui/followupwindow.h"
#include "service/ui/serviceorderwindow.h"
#include "service/ui/servicepage.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <memory>

using namespace shopdesk;
using namespace Qt::StringLiterals;
using test::child;
using test::click;
using test::trigger;

namespace {
// The names of the seeded permissions are joined into one text, each followed by a bar, so names A
// and B give "A|B|". With this text the clerk holds each seeded right, and a window that stays
// shut in a test is not shut for want of one.
QString everyRight()
{
    QString rights;
    for (const auto &[id, name] : seedPermissions())
        rights += name + u'|';
    return rights;
}

// The clerk's workstation, and another one on the same database.
struct Shop {
    // The fixture is handed 1 May 2012, the day on which the orders below are taken in and
    // settled.
    test::SessionFixture f{everyRight(), QDateTime(QDate(2012, 5, 1), QTime(14, 7, 9))};
    // It is opened from the fixture's database, so it stands after f and is destroyed before it.
    DbConnection other;
    Shop()
    {
        // A failure while the data is being prepared ends the whole run through qFatal, so no test
        // goes on with half-filled tables.
        if (!f.database.openAnother(other))
            qFatal("cannot open the database a second time");
        // KH1 is the customer named by the service orders, the debt account and the sales order,
        // and it is also the record the customer case edits. A new number here has to be carried
        // into all of them.
        add(u"客户"_s, {{u"编号"_s, u"KH1"_s}, {u"姓名"_s, u"张三"_s}, {u"首拼"_s, u"ZS"_s}, {u"性别"_s, u"男"_s},
                       {u"类型"_s, u"老客"_s}, {u"手机"_s, u"13900000001"_s}, {u"电话"_s, u"0571-1"_s},
                       {u"地址"_s, u"杭州"_s}, {u"时间"_s, u"2012年4月1日"_s}});
        // The service and sales orders name YG1, the employee case edits this row, and the
        // follow-up case picks it in a combo box by the name 李四.
        add(u"员工"_s, {{u"编号"_s, u"YG1"_s}, {u"姓名"_s, u"李四"_s}, {u"年龄"_s, u"30"_s}, {u"性别"_s, u"男"_s},
                       {u"职位"_s, u"技术员"_s}, {u"身份证"_s, u"330100"_s}, {u"手机"_s, u"13900000002"_s},
                       {u"底薪"_s, u"2000"_s}, {u"上岗时间"_s, u"20120101"_s}, {u"发放时间"_s, u"20120105"_s}});
    }
    // The picker memory is reached through a function and outlives the Shop. Putting back a
    // default one keeps what one test picked from showing up in the windows of the next.
    ~Shop() { pickerMemory() = PickerMemory(); }

    // Rows are inserted through the clerk's own connection before any window opens. The returned
    // ID belongs to this very insert, so a case that adds several rows must keep the ID of the one
    // it edits.
    qint64 add(const QString &table, const ColumnValues &values)
    {
        if (!test::write(f.db(), Sql::insert(table, values)))
            qFatal("insert into %s: %s", qPrintable(table), qPrintable(f.db().errorText()));
        return f.db().lastInsertId();
    }
    // For records known by a value instead of by an insert of the case itself. A result that is no
    // number converts to 0, which the test turns down with its check for an ID above zero.
    qint64 idOf(const QString &table, const QString &column, const QString &value)
    {
        return f.db().scalar(Sql::exactMatch(table, column, value, {u"ID"_s})).toLongLong();
    }
    // What another workstation writes.
    void elsewhere(const QString &table, qint64 id, const ColumnValues &values)
    {
        // The write goes through the second connection, so nothing passes through the clerk's
        // session and the open window can learn of it only from the database.
        if (!test::write(other, Sql::updateById(table, values, id)))
            qFatal("update of %s: %s", qPrintable(table), qPrintable(other.errorText()));
    }
    QString stored(const QString &table, qint64 id, const QString &column)
    {
        return f.database.storedText(table, id, column);
    }
    // Every row of the tables, every column as stored.
    QList<QStringList> everything(const QStringList &tables)
    {
        // Rows are appended table by table in the order of the list, with the column names taken
        // from the schema. Two snapshots made with the same list can therefore be compared as they
        // are, and a difference in any listed column shows.
        QList<QStringList> rows;
        for (const QString &t : tables)
            rows += test::labelledRows(f.db(), t, findTable(t)->columnNames());
        return rows;
    }
};

// Selects the row of the list whose first column holds the ID, as a click does.
void selectRecord(QAbstractItemView *view, qint64 id)
{
    QAbstractItemModel *m = view->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        const QModelIndex index = m->index(r, 0);
        // The ID is compared as text, because the cell's data is what the list displays. Column 0
        // has to hold the ID in each view passed in.
        if (index.data().toString() == QString::number(id)) {
            // Both calls are needed: the first sets the current index, the second replaces
            // whatever selection there was with the full row. A page may ask for either the
            // current or the selected row.
            view->setCurrentIndex(index);
            view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            return;
        }
    }
    qFatal("no row of ID %lld in %s", id, qPrintable(view->objectName()));
}

int rowOfId(const RecordTableModel *model, qint64 id)
{
    // The row found is a position in the model as it is now. Use it at once, since a reload or a
    // new order of the rows can put another record there.
    for (int r = 0; r < model->rowCount(); ++r) {
        if (model->text(r, 0).toLongLong() == id)
            return r;
    }
    // qFatal does not return, so the function needs no result for an ID that is not there.
    qFatal("no row of ID %lld", id);
}

// An edit window open on the record, with what holds it open (its page).
struct OpenEdit {
    // Keeps the page alive for as long as the window is in use. Where the edit window is the
    // outermost widget itself, owner and window are the same object.
    std::unique_ptr<QWidget> owner;
    // A QPointer turns null when the widget is destroyed, so a window that is gone is seen as
    // missing and not used through a stale address.
    QPointer<QWidget> window;
};

// Callers pass the window as they found it, null included, and fill its boxes only when it is
// there. The check for a window that did not open is made here once for all of them.
template <typename Page> OpenEdit onPage(std::unique_ptr<Page> page, QWidget *window)
{
    if (!window)
        qFatal("the page opened no window");
    // Moving the pointer does not move the page, so the window found inside it stays valid. The
    // page is later deleted as a QWidget, which works because that destructor is virtual.
    return {std::move(page), window};
}

// The text, title and icon a message box is expected to show; the test compares all three with
// what was recorded.
struct Message {
    QString text;
    QString title;
    MsgIcon icon = MsgIcon::None;
};

// One edit window: its record (and the tables its save writes), how the
// clerk opens it and types a change, how it saves, what it says then and
// whether the change is stored; what another workstation changes of the
// record, and how it settles it where records are settled.
struct EditCase {
    const char *name;
    // The first table must be the one that holds the edited record, because the deletion is made
    // there with the record's ID. The others are only compared before and after a refused save.
    QStringList tables;
    // Returns the ID of the record to edit, either by inserting it or by looking up one that is
    // already there.
    std::function<qint64(Shop &)> add;
    // Must leave the window with the clerk's change typed in but not saved, and must not raise a
    // message on the way: the test fails if one was recorded by then.
    std::function<OpenEdit(Shop &, qint64 id)> open;
    std::function<void(QWidget *window)> save;
    std::optional<Message> saved; // none: a save says nothing
    // Reads the database and not the window, so it holds only if the save really wrote.
    std::function<bool(Shop &, qint64 id)> stored;
    // Alters something the window's save has to notice. It may be the column the clerk edits,
    // another column of the record, or, for the sales order, a line that belongs to it.
    std::function<void(Shop &, qint64 id)> change;
    // When left empty, no "settled" test is made for the case.
    std::function<void(Shop &, qint64 id)> settle = {};
    // Must be set wherever settle is, because the test reads it without looking whether it is
    // there.
    std::optional<Message> settledMessage = {};
    std::optional<Message> deletedMessage = {}; // none: the message of a record changed meanwhile
    // A change of columns the window neither shows nor writes (none: no such case).
    std::function<void(Shop &, qint64 id)> unrelated = {};
};

Message okMessage(const QString &text) { return {text, u"OK"_s, MsgIcon::None}; }

qint64 addOrder(Shop &s, const QString &number, const QString &job)
{
    // The job text is the state of the order: the cases pass 待修, 在修 and 结单. Customer and employee
    // are the two records that Shop inserts.
    return s.add(u"业务"_s, {{u"编号"_s, number}, {u"受理"_s, u"2012年5月1日"_s}, {u"预计"_s, u"2012年5月3日"_s},
                            {u"客户"_s, u"KH1"_s}, {u"工作员"_s, u"YG1"_s}, {u"工单"_s, job},
                            {u"故障"_s, u"不开机"_s}, {u"品牌"_s, u"海尔洗衣机"_s}, {u"型号"_s, u"XQB-1"_s}});
}

// The follow-up window opened from the service page on the order.
OpenEdit followUpWindow(Shop &s, qint64 id, FollowUpWindow::Tab tab)
{
    auto page = std::make_unique<ServicePage>(s.f.session);
    page->openPage();
    // Settled orders are listed once the display says 全部.
    test::choose(page.get(), u"组合框_业务显示"_s, u"全部"_s);
    // The row can be found only after the display was widened above: the follow-up case works on
    // an order whose state is 结单.
    if (!page->selectRowWithId(id))
        qFatal("no order %lld listed", id);
    trigger(page.get(), u"投访"_s);
    // The window is looked up among the page's children, so it belongs to the page and goes with
    // it. The pointer is taken before the page is moved into the result.
    auto *w = page->findChild<FollowUpWindow *>();
    // The values of the Tab enumeration serve directly as tab positions, so their order has to
    // match the order of the tabs.
    if (w)
        w->tabs()->setCurrentIndex(tab);
    return onPage(std::move(page), w);
}

// The lookup window on the page of the table, its row double-clicked and
// renamed.
OpenEdit lookupRowRenamed(Shop &s, const QString &table, qint64 id, const QString &nameBox, const QString &name)
{
    auto w = std::make_unique<LookupWindow>(s.f.session);
    const LookupPage *page = findLookupPage(table);
    // The lookup tables are spread over two tab controls. The page description says which of them
    // holds this table, and the tab in it is then found by its caption.
    auto *tabs = child<QTabWidget>(w.get(), page->tabControl == 1 ? u"选择夹1"_s : u"选择夹2"_s);
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == page->tabText)
            tabs->setCurrentIndex(i);
    }
    QTreeView *list = w->list(table);
    // The signal is emitted directly in place of a mouse double-click, so the row need not be
    // scrolled into view. The row number comes from the table's record model and is used on the
    // list's own model, which must keep the same order.
    emit list->doubleClicked(list->model()->index(rowOfId(w->model(table), id), 1));
    child<QLineEdit>(w.get(), nameBox)->setText(name);
    // The plain pointer is taken before the move. The members of the result are initialised from
    // left to right, so calling w.get() in the second place would already give null.
    QWidget *window = w.get();
    return OpenEdit{std::move(w), window};
}

const QList<EditCase> &editCases()
{
    // Built on the first call and kept until the program ends, so references into the list stay
    // valid. Test rows carry a position in it, which means the data function and the test must see
    // the same list.
    static const QList<EditCase> cases{
        {"goods",
         {u"库存"_s},
         [](Shop &s) {
             // An empty 批价, a price written as 100.50 and a 货商 of -1 are stored on purpose side by
             // side. If the window's round trip altered how it compares one of them, the "left
             // alone" test would be refused.
             return s.add(u"库存"_s, {{u"单据"_s, u"LK1"_s}, {u"名称"_s, u"电视"_s}, {u"首拼"_s, u"DS"_s},
                                     {u"型号"_s, u"T1"_s}, {u"进价"_s, u"100.50"_s}, {u"批价"_s, u""_s},
                                     {u"出价"_s, u"150"_s}, {u"数量"_s, u"5"_s}, {u"单位"_s, u"台"_s},
                                     {u"分类"_s, u"电器"_s}, {u"货商"_s, u"-1"_s}});
         },
         [](Shop &s, qint64 id) {
             auto page = std::make_unique<InventoryPage>(s.f.session);
             page->openPage();
             // The edit action is given no ID, so the row has to be selected before it is
             // triggered.
             selectRecord(page->goodsList(), id);
             trigger(page.get(), u"编辑"_s);
             auto *w = page->goodsWindow();
             // Without a window the box is skipped, and onPage then ends the run with a clear
             // message.
             if (w)
                 child<QLineEdit>(w, u"编辑框_名称"_s)->setText(u"彩电"_s);
             return onPage(std::move(page), w);
         },
         [](QWidget *w) { click(w, u"按钮_保存"_s); },
         okMessage(u"货物修改成功！"_s),
         [](Shop &s, qint64 id) { return s.stored(u"库存"_s, id, u"名称"_s) == u"彩电"_s; },
         [](Shop &s, qint64 id) { s.elsewhere(u"库存"_s, id, {{u"型号"_s, u"T2"_s}}); },
         {},
         {},
         {},
         // A stock-in or a sale meanwhile: the edit never writes the quantity.
         [](Shop &s, qint64 id) { s.elsewhere(u"库存"_s, id, {{u"数量"_s, u"8"_s}}); }},
        {"customer",
         {u"客户"_s},
         [](Shop &s) { return s.idOf(u"客户"_s, u"编号"_s, u"KH1"_s); },
         [](Shop &s, qint64 id) {
             // The clerk types into 备注 while the other workstation changes 手机. The save has to be
             // refused although the two changes do not touch the same column.
             auto page = std::make_unique<CustomerPage>(s.f.session);
             page->openPage();
             selectRecord(page->grid(), id);
             trigger(page.get(), u"编辑"_s);
             auto *w = page->customerWindow();
             if (w)
                 child<QLineEdit>(w, u"编辑框_备注"_s)->setText(u"常客"_s);
             return onPage(std::move(page), w);
         },
         [](QWidget *w) { click(w, u"按钮1_新增"_s); },
         okMessage(u"修改成功"_s),
         [](Shop &s, qint64 id) { return s.stored(u"客户"_s, id, u"备注"_s) == u"常客"_s; },
         [](Shop &s, qint64 id) { s.elsewhere(u"客户"_s, id, {{u"手机"_s, u"13800000009"_s}}); }},
        {"employee",
         {u"员工"_s},
         [](Shop &s) { return s.idOf(u"员工"_s, u"编号"_s, u"YG1"_s); },
         [](Shop &s, qint64 id) {
             auto page = std::make_unique<EmployeePage>(s.f.session);
             page->openPage();
             selectRecord(page->grid(), id);
             trigger(page.get(), u"编辑"_s);
             auto *w = page->employeeWindow();
             // The remark is the clerk's change, the base pay 底薪 the other workstation's, so here
             // too the columns differ and the save must still be refused.
             if (w)
                 child<QLineEdit>(w, u"编辑框_备注"_s)->setText(u"组长"_s);
             return onPage(std::move(page), w);
         },
         [](QWidget *w) { click(w, u"按钮_新增"_s); },
         okMessage(u"修改员工成功！"_s),
         [](Shop &s, qint64 id) { return s.stored(u"员工"_s, id, u"备注"_s) == u"组长"_s; },
         [](Shop &s, qint64 id) { s.elsewhere(u"员工"_s, id, {{u"底薪"_s, u"2500"_s}}); }},
        {"service order",
         {u"业务"_s},
         [](Shop &s) { return addOrder(s, u"YW1"_s, u"待修"_s); },
         [](Shop &s, qint64 id) {
             auto page = std::make_unique<ServicePage>(s.f.session);
             page->openPage();
             // This page offers its own selection by ID and reports whether the order is listed,
             // so the general helper for views is not used.
             if (!page->selectRowWithId(id))
                 qFatal("no order %lld listed", id);
             trigger(page.get(), u"编辑"_s);
             auto *w = page->orderWindow();
             if (w)
                 child<QLineEdit>(w, u"编辑框_型号"_s)->setText(u"XQB-2"_s);
             return onPage(std::move(page), w);
         },
         [](QWidget *w) { click(w, u"按钮_新增业务"_s); },
         okMessage(u"修改成功"_s),
         [](Shop &s, qint64 id) { return s.stored(u"业务"_s, id, u"型号"_s) == u"XQB-2"_s; },
         [](Shop &s, qint64 id) { s.elsewhere(u"业务"_s, id, {{u"故障"_s, u"黑屏"_s}}); },
         [](Shop &s, qint64 id) {
             // The order is settled through the real settlement on the second connection, not by
             // writing the state column. The window must then give the message for settled orders
             // and not the one for changed records.
             ServiceSettlement paid;
             paid.orderId = id;
             paid.date = QDate(2012, 5, 1);
             paid.performance = u"5"_s;
             if (!settleServiceOrder(s.other, paid).ok())
                 qFatal("the settlement failed: %s", qPrintable(s.other.errorText()));
         },
         Message{u"该业务已经被结单！无法继续操作！"_s, u"NO"_s, MsgIcon::None}},
        {"follow-up",
         {u"业务"_s, u"回访记录"_s},
         [](Shop &s) { return addOrder(s, u"YW2"_s, u"结单"_s); },
         [](Shop &s, qint64 id) {
             // The follow-up is a new row in 回访记录, yet the record being guarded is the order it
             // belongs to. A change or deletion of the order must keep that row from being added,
             // which is why both tables are compared.
             OpenEdit open = followUpWindow(s, id, FollowUpWindow::FollowUpTab);
             if (open.window) {
                 // The list offers the employee by name, so this depends on the employee inserted
                 // by Shop.
                 test::choose(open.window, u"组合框_回访人"_s, u"李四"_s);
                 child<QLineEdit>(open.window, u"编辑框_运行情况"_s)->setText(u"运行正常"_s);
             }
             return open;
         },
         [](QWidget *w) { click(w, u"按钮1_回访保存"_s); },
         okMessage(u"添加成功"_s),
         [](Shop &s, qint64) { return s.f.database.count(u"回访记录"_s) == 1; },
         [](Shop &s, qint64 id) { s.elsewhere(u"业务"_s, id, {{u"型号"_s, u"XQB-9"_s}}); }},
        {"complaint",
         {u"业务"_s, u"投诉"_s},
         [](Shop &s) { return addOrder(s, u"YW3"_s, u"在修"_s); },
         [](Shop &s, qint64 id) {
             // Same window as the follow-up, opened on its other tab. The order is still in work
             // here, and what a save adds is a row in 投诉.
             OpenEdit open = followUpWindow(s, id, FollowUpWindow::ComplaintTab);
             if (open.window)
                 child<QLineEdit>(open.window, u"编辑框_投诉内容"_s)->setText(u"迟到两小时"_s);
             return open;
         },
         [](QWidget *w) { click(w, u"按钮1_投诉新增"_s); },
         okMessage(u"添加成功"_s),
         [](Shop &s, qint64) { return s.f.database.count(u"投诉"_s) == 1; },
         [](Shop &s, qint64 id) { s.elsewhere(u"业务"_s, id, {{u"品牌"_s, u"美的"_s}}); }},
        {"debt account",
         {u"欠款"_s},
         [](Shop &s) {
             // The balance starts at 100. The last function of this case lowers it to 40 on the
             // other workstation, and the clerk's new telephone number must still be saved.
             return s.add(u"欠款"_s, {{u"账号"_s, u"QK1"_s}, {u"开户日期"_s, u"2012年4月1日"_s},
                                     {u"类型"_s, u"个人"_s}, {u"名称"_s, u"王五"_s}, {u"信用度"_s, u"0"_s},
                                     {u"欠款余额"_s, u"100"_s}, {u"电话"_s, u"0571-1"_s}, {u"联系人"_s, u"王五"_s},
                                     {u"首拼"_s, u"WW"_s}, {u"编号"_s, u"KH1"_s}, {u"属性"_s, u"可欠款"_s}});
         },
         [](Shop &s, qint64 id) {
             auto page = std::make_unique<DebtPage>(s.f.session);
             page->activatePage();
             // As on the other pages, the selection comes first because the action works without
             // an ID.
             selectRecord(page->list(), id);
             trigger(page.get(), u"编辑"_s);
             auto *w = page->accountWindow();
             if (w)
                 child<QLineEdit>(w, u"编辑框_电话"_s)->setText(u"0571-2"_s);
             return onPage(std::move(page), w);
         },
         [](QWidget *w) { click(w, u"按钮_新增"_s); },
         okMessage(u"数据修改成功！"_s),
         [](Shop &s, qint64 id) { return s.stored(u"欠款"_s, id, u"电话"_s) == u"0571-2"_s; },
         [](Shop &s, qint64 id) { s.elsewhere(u"欠款"_s, id, {{u"联系人"_s, u"王六"_s}}); },
         {},
         {},
         {},
         // A repayment meanwhile: the window never writes the balance.
         [](Shop &s, qint64 id) { s.elsewhere(u"欠款"_s, id, {{u"欠款余额"_s, u"40"_s}}); }},
        {"knowledge",
         {u"知识库"_s},
         [](Shop &s) {
             return s.add(u"知识库"_s, {{u"故障"_s, u"不开机"_s}, {u"现象"_s, u"无反应"_s}, {u"解决"_s, u"换电源"_s}});
         },
         [](Shop &s, qint64 id) {
             auto page = std::make_unique<KnowledgePage>(s.f.session);
             page->openPage();
             // The page selects by position, so the ID is first turned into its row in the page's
             // model.
             page->selectRow(rowOfId(page->model(), id));
             trigger(page.get(), u"编辑"_s);
             auto *w = page->knowledgeWindow();
             if (w)
                 child<QPlainTextEdit>(w, u"编辑框_解决方式"_s)->setPlainText(u"换主板"_s);
             return onPage(std::move(page), w);
         },
         [](QWidget *w) { click(w, u"按钮_新增"_s); },
         okMessage(u"修改成功！"_s),
         [](Shop &s, qint64 id) { return s.stored(u"知识库"_s, id, u"解决"_s) == u"换主板"_s; },
         [](Shop &s, qint64 id) { s.elsewhere(u"知识库"_s, id, {{u"现象"_s, u"冒烟"_s}}); }},
        {"reminder",
         {u"计划"_s},
         [](Shop &s) {
             qint64 id = 0;
             // The reminder is added through the program's own function, which hands back the new
             // ID through its last argument. The fraction-free time 14:45:01 includes seconds, so
             // they too must survive the comparison.
             if (!addReminder(s.f.db(), {u"进货"_s, QDateTime(QDate(2012, 6, 3), QTime(14, 45, 1)), u"旧备注"_s}, &id))
                 qFatal("cannot add the reminder");
             return id;
         },
         [](Shop &s, qint64 id) {
             auto w = std::make_unique<ReminderWindow>(s.f.session);
             const int row = rowOfId(w->model(), id);
             // The row is activated and selected before the note is typed, so the text in the box
             // at the time of the save is the clerk's and belongs to this row.
             emit w->listView()->activated(w->model()->index(row, 0));
             w->selectRow(row);
             child<QPlainTextEdit>(w.get(), u"编辑框_备注"_s)->setPlainText(u"新备注"_s);
             // The reminder window has no page around it. It owns itself in the result, with the
             // plain pointer again taken before the move.
             QWidget *window = w.get();
             return OpenEdit{std::move(w), window};
         },
         [](QWidget *w) { click(w, u"按钮_修改"_s); },
         std::nullopt,
         [](Shop &s, qint64 id) { return s.stored(u"计划"_s, id, u"备注"_s) == u"新备注"_s; },
         [](Shop &s, qint64 id) { s.elsewhere(u"计划"_s, id, {{u"名称"_s, u"盘点"_s}}); }},
        {"expense",
         {u"开支"_s},
         [](Shop &s) {
             return s.add(u"开支"_s, {{u"时间"_s, u"2012年5月1日"_s}, {u"名称"_s, u"房租"_s}, {u"类型"_s, u"支出"_s},
                                     {u"分类"_s, u"水电"_s}, {u"金额"_s, u"1250.50"_s}, {u"备注"_s, u"n"_s}});
         },
         [](Shop &s, qint64 id) {
             auto page = std::make_unique<ExpensePage>(s.f.session);
             page->activatePage();
             const int row = rowOfId(page->model(), id);
             // Expenses are edited in boxes on the page itself. The double-click signal names the
             // row to edit, and the page is returned both as owner and as window.
             page->grid()->selectRow(row);
             emit page->grid()->doubleClicked(page->model()->index(row, 1));
             child<QLineEdit>(page.get(), u"编辑框_开支名称"_s)->setText(u"五月房租"_s);
             QWidget *window = page.get();
             return OpenEdit{std::move(page), window};
         },
         [](QWidget *w) { click(w, u"按钮_日常开支修改"_s); },
         std::nullopt,
         [](Shop &s, qint64 id) { return s.stored(u"开支"_s, id, u"名称"_s) == u"五月房租"_s; },
         [](Shop &s, qint64 id) { s.elsewhere(u"开支"_s, id, {{u"金额"_s, u"1300"_s}}); }},
        {"sales order",
         {u"销售"_s, u"销售详细"_s, u"库存"_s},
         [](Shop &s) {
             // Three rows hang together by their numbers: the order XS1, its line pointing to XS1
             // and LK1, and the goods LK1. The line's 2 pieces at 100 make 200, equal to the
             // order's amount, out of a stock of 5.
             s.add(u"库存"_s, {{u"单据"_s, u"LK1"_s}, {u"名称"_s, u"电视"_s}, {u"型号"_s, u"T1"_s},
                              {u"单位"_s, u"台"_s}, {u"数量"_s, u"5"_s}});
             const qint64 id = s.add(u"销售"_s, {{u"单据"_s, u"XS1"_s}, {u"时间"_s, u"20120501"_s},
                                                {u"工单"_s, SalesState::awaitingReview}, {u"客户"_s, u"KH1"_s},
                                                {u"经手人"_s, u"YG1"_s}, {u"金额"_s, u"200.00"_s},
                                                {u"提货"_s, u"自提"_s}, {u"备注"_s, u"旧"_s}});
             s.add(u"销售详细"_s, {{u"主单据"_s, u"XS1"_s}, {u"单据"_s, u"LK1"_s}, {u"客户"_s, u"张三"_s},
                                  {u"时间"_s, u"20120501"_s}, {u"名称"_s, u"电视"_s}, {u"型号"_s, u"T1"_s},
                                  {u"单位"_s, u"台"_s}, {u"数量"_s, u"2"_s}, {u"单价"_s, u"100"_s},
                                  {u"合计"_s, u"200"_s}});
             // The ID of the order and not of the line inserted last, because the window is opened
             // on the order.
             return id;
         },
         [](Shop &s, qint64 id) {
             auto page = std::make_unique<SalesPage>(s.f.session);
             page->openPage();
             selectRecord(page->grid(), id);
             trigger(page.get(), u"修改"_s);
             auto *w = page->entryWindow();
             // Only the remark is edited. The save still covers the order with its lines and the
             // stock, so all three tables must stay as they were when it is refused.
             if (w)
                 child<QLineEdit>(w, u"编辑框_备注"_s)->setText(u"改"_s);
             return onPage(std::move(page), w);
         },
         [](QWidget *w) { click(w, u"按钮_销售保存"_s); },
         std::nullopt,
         [](Shop &s, qint64 id) { return s.stored(u"销售"_s, id, u"备注"_s) == u"改"_s; },
         // Another edit of the order changed a line's quantity.
         [](Shop &s, qint64) {
             // Only the line is written: 3 pieces at 100 give 300, while the order's own row keeps
             // its amount of 200.00. A save that compared nothing but the order's row would miss
             // this and overwrite the line.
             s.elsewhere(u"销售详细"_s, s.idOf(u"销售详细"_s, u"主单据"_s, u"XS1"_s),
                         {{u"数量"_s, u"3"_s}, {u"合计"_s, u"300"_s}});
         },
         [](Shop &s, qint64 id) {
             // The real settlement runs on the second connection, so the snapshot that follows
             // holds everything it wrote to the three tables.
             SalesSettlement paid;
             paid.orderId = id;
             paid.date = QDate(2012, 5, 1);
             paid.user = u"admin"_s;
             if (!settleSalesOrder(s.other, paid).ok())
                 qFatal("the settlement failed: %s", qPrintable(s.other.errorText()));
         },
         Message{u"该记录已被结单，无法修改该记录！"_s, u"NO"_s, MsgIcon::Warning},
         Message{u"该销售单已被删除，无法保存！"_s, u"NO"_s, MsgIcon::Warning}},
        {"brand",
         {u"品牌"_s},
         [](Shop &s) { return s.idOf(u"品牌"_s, u"品牌"_s, u"海尔洗衣机"_s); },
         [](Shop &s, qint64 id) { return lookupRowRenamed(s, u"品牌"_s, id, u"编辑框_品牌名称"_s, u"海尔冰箱"_s); },
         [](QWidget *w) { click(w, u"按钮_品牌新增"_s); },
         okMessage(u"修改成功！"_s),
         [](Shop &s, qint64 id) { return s.stored(u"品牌"_s, id, u"品牌"_s) == u"海尔冰箱"_s; },
         [](Shop &s, qint64 id) { s.elsewhere(u"品牌"_s, id, {{u"备注"_s, u"白电"_s}}); }},
        {"supplier",
         {u"货商"_s},
         [](Shop &s) {
             // Inserted here and then renamed through the same helper as the brand, which shows
             // the rule on a second table of the lookup window.
             return s.add(u"货商"_s, {{u"货商名称"_s, u"澄枫电脑"_s}, {u"数值"_s, u"1"_s}, {u"备注"_s, u"n"_s}});
         },
         [](Shop &s, qint64 id) { return lookupRowRenamed(s, u"货商"_s, id, u"编辑框_货商名称"_s, u"澄枫科技"_s); },
         [](QWidget *w) { click(w, u"按钮_货商新增"_s); },
         okMessage(u"修改成功！"_s),
         [](Shop &s, qint64 id) { return s.stored(u"货商"_s, id, u"货商名称"_s) == u"澄枫科技"_s; },
         [](Shop &s, qint64 id) { s.elsewhere(u"货商"_s, id, {{u"备注"_s, u"老供应商"_s}}); }},
        {"user",
         {u"User1"_s},
         [](Shop &s) { return s.idOf(u"User1"_s, u"numbers"_s, u"测试"_s); },
         [](Shop &s, qint64 id) {
             auto w = std::make_unique<AccountsWindow>(s.f.session);
             w->editRow(rowOfId(w->accountModel(), id));
             // The clerk picks 经理 and the other workstation writes 技术员 into the same column. The
             // refused save must leave 技术员 in place.
             test::choose(w.get(), u"组合框2"_s, u"经理"_s);
             QWidget *window = w.get();
             return OpenEdit{std::move(w), window};
         },
         [](QWidget *w) { click(w, u"按钮_修改"_s); },
         Message{u"修改成功！"_s, u" YES"_s, MsgIcon::None},
         [](Shop &s, qint64 id) { return s.stored(u"User1"_s, id, u"jurisdiction"_s) == u"经理"_s; },
         [](Shop &s, qint64 id) { s.elsewhere(u"User1"_s, id, {{u"jurisdiction"_s, u"技术员"_s}}); }},
        {"user password reset",
         {u"User1"_s},
         [](Shop &s) { return s.idOf(u"User1"_s, u"numbers"_s, u"测试"_s); },
         [](Shop &s, qint64 id) {
             auto w = std::make_unique<AccountsWindow>(s.f.session);
             // Nothing is typed after the row is opened: the reset button is itself the change. A
             // role changed meanwhile must stop it too, although the reset concerns the password.
             w->editRow(rowOfId(w->accountModel(), id));
             QWidget *window = w.get();
             return OpenEdit{std::move(w), window};
         },
         [](QWidget *w) { click(w, u"按钮_初始密码"_s); },
         Message{u"密码初始成功！初始密码为【9047】"_s, u" YES"_s, MsgIcon::None},
         [](Shop &s, qint64 id) { return verifyPassword(s.stored(u"User1"_s, id, u"cipher"_s), u"9047"_s); },
         [](Shop &s, qint64 id) { s.elsewhere(u"User1"_s, id, {{u"jurisdiction"_s, u"技术员"_s}}); }},
        {"user permissions",
         {u"User1"_s},
         [](Shop &s) { return s.idOf(u"User1"_s, u"numbers"_s, u"测试"_s); },
         [](Shop &s, qint64 id) {
             auto w = std::make_unique<PermissionsWindow>(s.f.session);
             w->chooseUser(rowOfId(w->userModel(), id));
             // The first entry of the catalogue is 库存新增. Ticking it makes the saved text begin
             // with that name, which is what the check for the stored value looks for.
             w->catalogue()->item(0)->setCheckState(Qt::Checked);
             QWidget *window = w.get();
             return OpenEdit{std::move(w), window};
         },
         [](QWidget *w) { click(w, u"按钮1"_s); },
         okMessage(u"权限修改成功！"_s),
         [](Shop &s, qint64 id) { return s.stored(u"User1"_s, id, u"权限"_s).startsWith(u"库存新增|"_s); },
         [](Shop &s, qint64 id) { s.elsewhere(u"User1"_s, id, {{u"权限"_s, u"销售管理|"_s}}); }},
        {"role",
         {u"权限策略"_s},
         [](Shop &s) { return s.idOf(u"权限策略"_s, u"名称"_s, u"收银台"_s); },
         [](Shop &s, qint64 id) {
             auto w = std::make_unique<PermissionsWindow>(s.f.session);
             // The same window and the same save button serve users and roles. What was chosen in
             // the lists decides which table is written, here the role's and not a user's.
             w->chooseTemplate(rowOfId(w->templateModel(), id));
             w->catalogue()->item(0)->setCheckState(Qt::Checked);
             QWidget *window = w.get();
             return OpenEdit{std::move(w), window};
         },
         [](QWidget *w) { click(w, u"按钮1"_s); },
         okMessage(u"权限修改成功！"_s),
         [](Shop &s, qint64 id) { return s.stored(u"权限策略"_s, id, u"权限策略"_s).startsWith(u"库存新增|"_s); },
         [](Shop &s, qint64 id) { s.elsewhere(u"权限策略"_s, id, {{u"权限策略"_s, u"销售管理|"_s}}); }},
    };
    return cases;
}

// The wording comes from the function in the program, so a change of the text there needs no
// change here; title and icon are fixed.
Message changedMessage() { return {changedMeanwhileText(), u"NO"_s, MsgIcon::Warning}; }

// What another workstation does while the window is open.
enum class Meanwhile { Nothing, Unrelated, Change, Settle, Delete };
} // namespace

// Lets the enumeration travel in a QVariant, as test data columns need. The macro has to stand
// outside any namespace, and so after the unnamed one is closed.
Q_DECLARE_METATYPE(Meanwhile)

class StaleEditTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs the two slots by name: the one ending in _data runs first and fills the table,
    // then the other runs once for each row. Renaming one means renaming both.
    void savesOnlyOverWhatItShowed_data();
    void savesOnlyOverWhatItShowed();
};

void StaleEditTest::savesOnlyOverWhatItShowed_data()
{
    // A row carries the position of its case and not the case itself, since a structure of
    // functions is no type for a data column.
    QTest::addColumn<int>("window");
    QTest::addColumn<Meanwhile>("meanwhile");
    for (int i = 0; i < editCases().size(); ++i) {
        const EditCase &c = editCases()[i];
        const auto row = [&](const char *what, Meanwhile m) {
            // Gives names such as "goods, left alone", by which a single row can be run from the
            // command line.
            QTest::addRow("%s, %s", c.name, what) << i << m;
        };
        row("left alone", Meanwhile::Nothing);
        // An empty function counts as false, so goods get four rows: left alone, other columns
        // changed, changed and deleted. A customer gets three.
        if (c.unrelated)
            row("other columns changed", Meanwhile::Unrelated);
        row("changed", Meanwhile::Change);
        if (c.settle)
            row("settled", Meanwhile::Settle);
        row("deleted", Meanwhile::Delete);
    }
}

void StaleEditTest::savesOnlyOverWhatItShowed()
{
    QFETCH(int, window);
    QFETCH(Meanwhile, meanwhile);
    const EditCase &c = editCases()[window];
    // Built anew for each row, so no row sees records another one changed.
    Shop s;
    MessageRecorder rec;
    const qint64 id = c.add(s);
    QVERIFY(id > 0);
    // Declared after the shop and the recorder, so at the end the window is destroyed first, while
    // the session and the databases it uses still exist.
    OpenEdit open = c.open(s, id);
    QVERIFY(open.window);
    // Nothing may have been said so far, so the one message counted later can only come from the
    // save.
    QVERIFY2(rec.entries.isEmpty(), qPrintable(rec.texts().join(u'|')));

    switch (meanwhile) {
    case Meanwhile::Nothing: break;
    case Meanwhile::Unrelated: c.unrelated(s, id); break;
    case Meanwhile::Change: c.change(s, id); break;
    case Meanwhile::Settle: c.settle(s, id); break;
    // Deleted through the second connection like the other changes. With a record gone, the
    // window's save finds no row to compare with and has to refuse as well.
    case Meanwhile::Delete: QVERIFY(test::write(s.other, Sql::deleteById(c.tables.first(), id))); break;
    }
    // Taken after the other workstation has written and before the clerk saves. Taken any earlier,
    // the comparison at the end would fail on the other workstation's own change.
    const QList<QStringList> before = s.everything(c.tables);
    c.save(open.window);

    if (meanwhile == Meanwhile::Nothing || meanwhile == Meanwhile::Unrelated) {
        // Some windows confirm a save and some stay silent. For the silent ones a message of any
        // kind is a failure.
        if (c.saved) {
            QCOMPARE(rec.entries.size(), 1);
            SHOPDESK_VERIFY_MESSAGE(rec, c.saved->text, c.saved->title, c.saved->icon);
        } else {
            QVERIFY2(rec.entries.isEmpty(), qPrintable(rec.texts().join(u'|')));
        }
        QVERIFY(c.stored(s, id));
        return;
    }
    // A settlement always has its own message. A deletion has one only for the sales order, and
    // the other cases fall back on the text for a record changed meanwhile.
    const Message refusal = meanwhile == Meanwhile::Settle   ? *c.settledMessage
                            : meanwhile == Meanwhile::Delete ? c.deletedMessage.value_or(changedMessage())
                                                             : changedMessage();
    QCOMPARE(rec.entries.size(), 1);
    SHOPDESK_VERIFY_MESSAGE(rec, refusal.text, refusal.title, refusal.icon);
    // Compares every listed table in full, so it also catches a save that refuses in words but has
    // already added a row, moved stock or overwritten the other workstation's values.
    QCOMPARE(s.everything(c.tables), before);
}

SHOPDESK_TEST(StaleEditTest)

#include "staleedit_test.moc"
