/*
 * Drives the employee page and its entry window through their widgets, found by object name, and
 * checks the outcome in the 员工 table, in the settings and in the page's models. Each test builds
 * its own ServiceFixture, so database rows and settings written in one test are set up there and
 * nowhere else. The usual path is to open the page, select a row, trigger an action by its
 * caption, work in the window the page hands out, and then compare the stored texts. Selecting a
 * row also feeds the performance list and the totals label, which the last test checks with sums.
 * A MessageRecorder is created before the page or window whose messages it is to catch.
 */
#include "service/servicefixture.h"
#include "testregistry.h"
#include "uitestsupport.h"

#include "common/messages.h"
#include "people/employees.h"
#include "people/ui/employeepage.h"
#include "people/ui/employeewindow.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;
using test::child;

namespace {
// Control → text typed into it, and the column it ends up in.
struct Typed {
    const char16_t *control;
    const char16_t *text;
    const char16_t *column;
};
// The number, the position and the two date boxes are left out, so tests that use this table see
// what the window itself put there. The apostrophe in the address has to be stored as plain text,
// which fails if the value is pasted into an SQL statement.
const Typed typedFields[] = {
    {u"编辑框_姓名", u"王五", u"姓名"},     {u"编辑框_年龄", u"30", u"年龄"},
    {u"编辑框_身份证", u"330100", u"身份证"}, {u"编辑框_手机", u"13900000001", u"手机"},
    {u"编辑框_电话", u"0571-888", u"电话"}, {u"编辑框_住址", u"杭州'文三路", u"地址"},
    {u"编辑框_底薪", u"2000", u"底薪"},     {u"编辑框_津贴", u"300", u"津贴"},
    {u"编辑框_保险", u"150", u"保险"},      {u"编辑框_备注", u"熟手", u"备注"},
};

// Fills the boxes of typedFields and picks index 1 of the gender box, which addStoresEveryControl
// reads back from the table as 女. Position and dates keep the window's own values.
void fillAll(EmployeeWindow &w)
{
    for (const Typed &t : typedFields)
        child<QLineEdit>(&w, QString::fromUtf16(t.control))->setText(QString::fromUtf16(t.text));
    child<QComboBox>(&w, u"组合框_性别"_s)->setCurrentIndex(1);
}

// Goes through the selection model, so no mouse position or visible row is needed. ClearAndSelect
// drops the previous row; without it two employees could be selected at once.
void selectRow(EmployeePage &page, int row)
{
    page.grid()->selectionModel()->select(page.employeeModel()->index(row, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void trigger(EmployeePage &page, const QString &caption) { child<QAction>(&page, u"动作_"_s + caption)->trigger(); }
} // namespace

class EmployeeTest : public QObject {
    Q_OBJECT
private slots:
    void addStoresEveryControl();
    void requiredFields_data();
    void requiredFields();
    void editKeepsNumberNameAndDates();
    void pageSearchAndDelete();
    void performanceOfTheSelectedEmployee();
};

void EmployeeTest::addStoresEveryControl()
{
    test::ServiceFixture f;
    // The proposed number is YG, the day 20120501 and the counter plus one: a stored 5 gives
    // YG20120501 followed by 6.
    f.session.settings.write(u"员工管理"_s, u"员工尾号"_s, u"5"_s);
    MessageRecorder rec;
    EmployeePage page(f.session);
    page.openPage();
    trigger(page, u"增加"_s);
    EmployeeWindow *w = page.employeeWindow();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), u"新增员工"_s);
    QCOMPARE(child<QLineEdit>(w, u"编辑框_编号"_s)->text(), u"YG201205016"_s);
    QCOMPARE(child<QLineEdit>(w, u"编辑框_上岗"_s)->text(), u"20120501"_s);
    QCOMPARE(child<QLineEdit>(w, u"编辑框_发放"_s)->text(), u"20120501"_s);
    QVERIFY(child<QComboBox>(w, u"组合框_职位"_s)->count() > 0);
    // Read from the box instead of being written out here, since the list of positions comes from
    // the fixture's data. The same text is expected in 职位 below.
    const QString position = child<QComboBox>(w, u"组合框_职位"_s)->itemText(0);
    fillAll(*w);
    test::saveShot(w, u"employee-add"_s);
    child<QPushButton>(w, u"按钮_新增"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"新增员工成功！"_s, u"OK"_s, MsgIcon::None);
    QVERIFY(w->isVisible());
    // The window stays open after the insert, so the disabled button is what keeps a second click
    // from storing the same employee twice.
    QVERIFY(!child<QPushButton>(w, u"按钮_新增"_s)->isEnabled());
    QCOMPARE(f.count(u"员工"_s), 1);
    const qint64 id = f.db().scalar(u"select ID from 员工"_s).toLongLong();
    // 工资 and 领取时间 have no value at entry and must be stored empty. The typed columns are appended
    // from typedFields, so an entry added to that table is checked without a change here.
    QList<QPair<QString, QString>> expected{{u"编号"_s, u"YG201205016"_s}, {u"性别"_s, u"女"_s},
                                            {u"职位"_s, position},         {u"上岗时间"_s, u"20120501"_s},
                                            {u"发放时间"_s, u"20120501"_s}, {u"工资"_s, QString()},
                                            {u"领取时间"_s, QString()}};
    for (const Typed &t : typedFields)
        expected.append({QString::fromUtf16(t.column), QString::fromUtf16(t.text)});
    for (const auto &[col, text] : expected)
        QVERIFY2(f.database.storedText(u"员工"_s, id, col) == text, qPrintable(col));
    // Storing moves the counter from 5 to 6, and the next proposal therefore ends in 7.
    QCOMPARE(f.setting(u"员工管理"_s, u"员工尾号"_s), u"6"_s);
    QCOMPARE(page.employeeModel()->rowCount(), 1);
    QCOMPARE(proposeEmployeeNumber(f.session.settings).number, u"YG201205017"_s);
    w->close();
}

void EmployeeTest::requiredFields_data()
{
    QTest::addColumn<QString>("control");
    // The row name is the control's name, so a failure report tells which box was left empty. 电话,
    // 住址, 津贴, 保险 and 备注 are not in this list.
    for (const char16_t *c : {u"编辑框_姓名", u"编辑框_年龄", u"组合框_性别", u"编辑框_身份证", u"编辑框_手机",
                              u"编辑框_底薪", u"编辑框_上岗", u"编辑框_发放"})
        QTest::newRow(QString::fromUtf16(c).toUtf8().constData()) << QString::fromUtf16(c);
}

void EmployeeTest::requiredFields()
{
    QFETCH(QString, control);
    test::ServiceFixture f;
    MessageRecorder rec;
    EmployeeWindow w(f.session, EmployeeWindow::AddMode);
    // The window lives on the stack. If closing it deleted it, the destructor would run a second
    // time at the end of the test.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    fillAll(w);
    // The control is either a line edit or a combo box. A null result from findChild picks the
    // second case, where index -1 means nothing is chosen.
    if (auto *box = w.findChild<QLineEdit *>(control))
        box->clear();
    else
        child<QComboBox>(&w, control)->setCurrentIndex(-1);
    child<QPushButton>(&w, u"按钮_新增"_s)->click();
    // The message is the form's own; the cursor is put in the empty box.
    SHOPDESK_VERIFY_MESSAGE(rec, u"各项内容不能为空！"_s, u"ON"_s, MsgIcon::None);
    QCOMPARE(w.focusWidget(), child<QWidget>(&w, control));
    QCOMPARE(f.count(u"员工"_s), 0);
    QCOMPARE(f.setting(u"员工管理"_s, u"员工尾号"_s), u"6"_s);
}

void EmployeeTest::editKeepsNumberNameAndDates()
{
    test::ServiceFixture f;
    // The row is written straight into the table with dates and a position unlike the ones a new
    // entry gets, so a window that filled in its defaults on opening would be noticed. 工资 is there
    // to show that saving leaves the stored 2300 alone.
    f.insert(u"员工"_s, {{u"编号"_s, u"YG1"_s},       {u"姓名"_s, u"王五"_s},      {u"年龄"_s, u"30"_s},
                         {u"性别"_s, u"女"_s},         {u"职位"_s, u"老职位"_s},    {u"身份证"_s, u"3301"_s},
                         {u"手机"_s, u"139"_s},        {u"底薪"_s, u"2000"_s},      {u"上岗时间"_s, u"20110101"_s},
                         {u"发放时间"_s, u"20110115"_s}, {u"工资"_s, u"2300"_s}});
    MessageRecorder rec;
    EmployeePage page(f.session);
    page.openPage();
    selectRow(page, 0);
    trigger(page, u"编辑"_s);
    EmployeeWindow *w = page.employeeWindow();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), u"员工修改"_s);
    QCOMPARE(child<QPushButton>(w, u"按钮_新增"_s)->text(), u"修改"_s);
    QCOMPARE(child<QComboBox>(w, u"组合框_性别"_s)->currentText(), u"女"_s);
    QCOMPARE(child<QComboBox>(w, u"组合框_职位"_s)->currentText(), u"老职位"_s);
    QCOMPARE(child<QLineEdit>(w, u"编辑框_上岗"_s)->text(), u"20110101"_s);
    QVERIFY(child<QLineEdit>(w, u"编辑框_姓名"_s)->isReadOnly());
    child<QLineEdit>(w, u"编辑框_年龄"_s)->setText(u"31"_s);
    child<QPushButton>(w, u"按钮_新增"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"修改员工成功！"_s, u"OK"_s, MsgIcon::None);
    const qint64 id = page.employeeModel()->text(0, EmployeeId).toLongLong();
    const QList<QPair<QString, QString>> expected{
        {u"编号"_s, u"YG1"_s}, {u"姓名"_s, u"王五"_s}, {u"年龄"_s, u"31"_s}, {u"职位"_s, u"老职位"_s},
        {u"上岗时间"_s, u"20110101"_s}, {u"发放时间"_s, u"20110115"_s}, {u"工资"_s, u"2300"_s}};
    for (const auto &[col, text] : expected)
        QVERIFY2(f.database.storedText(u"员工"_s, id, col) == text, qPrintable(col));
    // The test does not reopen the page, so the new age has to reach the list through the save
    // itself.
    QCOMPARE(page.employeeModel()->text(0, EmployeeAge), u"31"_s);
}

void EmployeeTest::pageSearchAndDelete()
{
    test::ServiceFixture f;
    f.addEmployee(u"王五"_s, u"YG1"_s);
    // This name holds both wildcards of an SQL LIKE pattern. A search for % has to find this one
    // row; taken as a wildcard it would match all three names.
    f.addEmployee(u"王%_"_s, u"YG2"_s);
    f.addEmployee(u"赵六"_s, u"YG3"_s);
    MessageRecorder rec;
    EmployeePage page(f.session);
    page.openPage();
    QCOMPARE(page.employeeModel()->rowCount(), 3);
    QComboBox *entry = child<QComboBox>(&page, u"组合框_员工查找"_s);
    entry->setCurrentIndex(entry->findText(u"姓名"_s));
    child<QLineEdit>(&page, u"编辑框_员工查找条件"_s)->setText(u"%"_s);
    child<QPushButton>(&page, u"按钮_员工开始"_s)->click();
    QCOMPARE(page.employeeModel()->rowCount(), 1);
    QCOMPARE(page.employeeModel()->text(0, EmployeeName), u"王%_"_s);

    trigger(page, u"删除"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"请选择需要删除的数据！"_s, u"NO"_s, MsgIcon::Warning);
    selectRow(page, 0);
    // The one prepared answer declines the first deletion, so three rows remain. The next trigger
    // has no prepared answer and is expected to go through.
    rec.answers = {false};
    trigger(page, u"删除"_s);
    // Cancel is the default button, so pressing Enter by habit does not delete the employee.
    QVERIFY(rec.last().cancelIsDefault);
    QCOMPARE(f.count(u"员工"_s), 3);
    trigger(page, u"删除"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"数据成功删除！"_s, u"OK"_s, MsgIcon::None);
    QCOMPARE(f.count(u"员工"_s), 2);
    // The search had narrowed the list to one row, and that row is now gone. Two rows mean that
    // the deletion lists the remaining employees again instead of repeating the search.
    QCOMPARE(page.employeeModel()->rowCount(), 2);
    // 记录 does nothing.
    rec.clear();
    trigger(page, u"记录"_s);
    QVERIFY(rec.entries.isEmpty());
}

void EmployeeTest::performanceOfTheSelectedEmployee()
{
    test::ServiceFixture f;
    f.addCustomer(u"张三"_s, u"KH1"_s, u"ZS"_s);
    f.addEmployee(u"王五"_s, u"YG1"_s);
    f.addEmployee(u"赵六"_s, u"YG2"_s);
    // Every order made here belongs to employee YG1 and customer KH1; number, state, finishing
    // date, total and performance value vary.
    const auto order = [&](const QString &number, const QString &job, const QString &done, const QString &total,
                           const QString &value) {
        f.addOrder(number, {{u"工作员"_s, u"YG1"_s}, {u"客户"_s, u"KH1"_s}, {u"工单"_s, job},
                            {u"完成"_s, done},       {u"合计"_s, total},    {u"业绩"_s, value}});
    };
    // YW1 and YW2 are finished in May 2012, YW3 is still in repair without a finishing date, and
    // YW4 was finished in April. The first view must therefore add up 100 + 50.5 = 150.5 and 10 +
    // 5 = 15.
    order(u"YW1"_s, u"结单"_s, u"2012年5月1日"_s, u"100"_s, u"10"_s);
    order(u"YW2"_s, u"结单"_s, u"2012年5月1日"_s, u"50.5"_s, u"5"_s);
    order(u"YW3"_s, u"在修"_s, u""_s, u"70"_s, u"7"_s);
    order(u"YW4"_s, u"结单"_s, u"2012年4月3日"_s, u"20"_s, u"2"_s);
    EmployeePage page(f.session);
    page.openPage();
    QCOMPARE(page.totalsLabel()->text(), u" 客户维修表↓     业务总额：0 元    业绩总额：0 元"_s);
    selectRow(page, 0);
    QCOMPARE(page.performanceModel()->rowCount(), 2);
    // The order stores the customer's number KH1, while the list shows the name that belongs to
    // it.
    QCOMPARE(page.performanceModel()->text(0, 4), u"张三"_s);
    QCOMPARE(page.totalsLabel()->text(), u" 客户维修表↓     业务总额：150.5 元    业绩总额：15 元"_s);
    test::saveShot(&page, u"employee-page"_s);
    // An employee without orders: zero, not the last one's totals.
    selectRow(page, 1);
    QCOMPARE(page.performanceModel()->rowCount(), 0);
    QCOMPARE(page.totalsLabel()->text(), u" 客户维修表↓     业务总额：0 元    业绩总额：0 元"_s);
    selectRow(page, 0);
    QComboBox *period = child<QComboBox>(&page, u"组合框_员工业绩"_s);
    period->setCurrentIndex(2);
    // QComboBox sends activated only for a choice made by the user, not for setCurrentIndex, so
    // the test sends it itself.
    emit period->activated(2);
    QCOMPARE(page.performanceModel()->rowCount(), 3);
    // The wider period adds YW4: 150.5 + 20 = 170.5 and 15 + 2 = 17. YW3 with its 70 stays out of
    // both sums because it is not finished.
    QCOMPARE(page.totalsLabel()->text(), u" 客户维修表↓     业务总额：170.5 元    业绩总额：17 元"_s);
}

// The moc include after this is needed because the class with Q_OBJECT is declared in a .cpp file.
SHOPDESK_TEST(EmployeeTest)
#include "employees_test.moc"
