/*
 * Works the service order window as a clerk would, in its new, edit and view modes, and compares
 * controls, database rows and counters afterwards. Controls are found by object name, so renaming
 * one in the form breaks these tests. prepare plants the customers, the worker and the number
 * counter; fillNewOrder then fills the form from the two tables of control, text and column, and
 * the first test reads the same tables back from the database. The remaining tests cover refusals,
 * the printed repair sheet, the question on Escape and the placement on screen.
 */
#include "servicefixture.h"
#include "testregistry.h"
#include "printcapture.h"
#include "uitestsupport.h"

#include "common/messages.h"
#include "common/ui/dialogplacement.h"
#include "common/ui/formprint.h"
#include "common/ui/photobox.h"
#include "db/ui/editsave.h"
#include "service/ui/serviceorderwindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;
using test::child;

namespace {
// Control → text typed into it, and the column it ends up in.
struct Typed {
    // Object name of the control in the form.
    const char16_t *control;
    const char16_t *text;
    // Column of 业务 that must hold the text once the order is stored.
    const char16_t *column;
};
const Typed typedFields[] = {
    {u"编辑框_故障", u"不开机", u"故障"},     {u"编辑框_型号", u"XQB50", u"型号"},
    {u"编辑框_现象", u"指示灯不亮", u"现象"}, {u"编辑框_机芯", u"JX-1", u"机芯"},
    {u"编辑框_机号", u"SN001", u"机号"},      {u"编辑框_服务内容", u"上门维修", u"服务内容"},
    {u"编辑框_附件", u"遥控器", u"附件"},     {u"编辑框_记录", u"O'Brien 记", u"记录"},
};
// Combo → entry chosen, and its column.
const Typed chosenEntries[] = {
    {u"组合框_业务状态", u"已坏待修", u"业务"}, {u"组合框_工单状态", u"待修", u"工单"},
    {u"组合框_品牌", u"海尔洗衣机", u"品牌"},
};

void choose(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    // An unknown text gives -1, and setting that index would silently clear the combo. Stopping
    // here names the entry and the combo instead of letting a later check fail for no visible
    // reason.
    if (index < 0)
        qFatal("no entry %s in %s", qPrintable(text), qPrintable(combo->objectName()));
    combo->setCurrentIndex(index);
}

// Year, month and day of 1 May 2012 run together without leading zeros, as order numbers use them:
// 2012, 5, 1 gives 201251. Employee numbers pad the month and day, these do not.
QString dayDigitsToday() { return u"201251"_s; }

// A new order for 张三 (KH1) by 李四 (YG1), every control filled.
void fillNewOrder(ServiceOrderWindow &w, bool staff = true)
{
    // The customer combo is empty until initials are typed, so this must come before the customer
    // is chosen, or choose finds no entry and stops the run.
    child<QLineEdit>(&w, u"编辑框_业务首拼"_s)->setText(u"z"_s);
    choose(child<QComboBox>(&w, u"组合框_客户"_s), u"张三"_s);
    for (const Typed &t : typedFields)
        child<QLineEdit>(&w, QString::fromUtf16(t.control))->setText(QString::fromUtf16(t.text));
    for (const Typed &t : chosenEntries)
        choose(child<QComboBox>(&w, QString::fromUtf16(t.control)), QString::fromUtf16(t.text));
    // Whatever stands first is taken; the test that checks the stored row reads the expected text
    // from the same entry.
    child<QComboBox>(&w, u"组合框_服务类型"_s)->setCurrentIndex(0);
    child<QComboBox>(&w, u"组合框_机器"_s)->setCurrentIndex(0);
    // Without staff the worker combo has no 李四 to choose.
    if (staff)
        choose(child<QComboBox>(&w, u"组合框_工作人员"_s), u"李四"_s);
    child<QDateEdit>(&w, u"日期框_预计时间"_s)->setDate(QDate(2012, 5, 4));
    child<QPlainTextEdit>(&w, u"编辑框_备注"_s)->setPlainText(u"加急"_s);
}

void prepare(test::ServiceFixture &f, bool staff = true)
{
    f.addCustomer(u"张三"_s, u"KH1"_s, u"ZS"_s);
    // ZS and ZL both contain z and WW does not, so a search for z must offer two of the three
    // customers.
    f.addCustomer(u"赵六"_s, u"KH2"_s, u"ZL"_s);
    f.addCustomer(u"王五"_s, u"KH3"_s, u"WW"_s);
    if (staff)
        f.addEmployee(u"李四"_s, u"YG1"_s);
    // With today's digits stored and the tail at 4, the next order number is YW + 201251 + 5 =
    // YW2012515.
    f.session.settings.write(u"业务管理"_s, u"业务单据日期"_s, dayDigitsToday());
    f.session.settings.write(u"业务管理"_s, u"业务尾号"_s, u"4"_s);
}

void click(QWidget *w, const char16_t *button) { child<QPushButton>(w, QString::fromUtf16(button))->click(); }
} // namespace

class ServiceOrderWindowTest : public QObject {
    Q_OBJECT
private slots:
    void newOrderStoresEveryControl();
    void emptyCustomerOrWorker_data();
    void emptyCustomerOrWorker();
    void storedNumberIsSkipped();
    void tooLongNoteIsRefused();
    void editKeepsWhatItDoesNotChange();
    void viewShowsAClosedOrder();
    void clearKeepsNumberDatesRecordAndPicture();
    void repairSheetListsOnlyItsOwnCosts();
    void repairSheetNeedsSomething();
    void escAsksBeforeLosingTheOrder_data();
    void escAsksBeforeLosingTheOrder();
    void opensCentredOverItsWindow_data();
    void opensCentredOverItsWindow();
};

void ServiceOrderWindowTest::newOrderStoresEveryControl()
{
    test::ServiceFixture f;
    prepare(f);
    MessageRecorder rec;
    ServiceOrderWindow w(f.session, ServiceOrderWindow::NewMode);
    // The window lives on the stack. Deleting itself on close would free memory it does not own,
    // so the attribute is turned off here and in the other tests that do the same.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    // The spy has to be connected before the order is stored, or the signal is lost.
    QSignalSpy stored(&w, &ServiceOrderWindow::stored);
    QCOMPARE(w.windowTitle(), u"业务管理"_s);
    // The number is shown as soon as the form opens, but the counter moves to 5 only with the
    // stored order, as the end of this test checks.
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_业务编号"_s)->text(), u"YW2012515"_s);
    // There is no stored order to print yet; a form opened on an existing order has this button
    // enabled.
    QVERIFY(!child<QPushButton>(&w, u"按钮_派单打印"_s)->isEnabled());
    QCOMPARE(child<QComboBox>(&w, u"组合框_客户"_s)->count(), 0);
    QCOMPARE(child<QComboBox>(&w, u"组合框_工单状态"_s)->itemText(0), u"在修"_s);
    QCOMPARE(child<QComboBox>(&w, u"组合框_工作人员"_s)->itemText(0), u"李四"_s);

    // The initials search offers the customers whose initials contain the text.
    child<QLineEdit>(&w, u"编辑框_业务首拼"_s)->setText(u"z"_s);
    QComboBox *customer = child<QComboBox>(&w, u"组合框_客户"_s);
    QCOMPARE(customer->count(), 2);
    QCOMPARE(customer->itemText(1), u"赵六"_s);
    fillNewOrder(w);
    // Choosing the customer fills in phone numbers and address from the customer's record; the
    // test typed none of them.
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_客户手机"_s)->text(), u"139KH1"_s);
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_客户电话"_s)->text(), u"0571-KH1"_s);
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_地址"_s)->text(), u"杭州张三"_s);
    // Once a customer is chosen the initials box has done its work and hides; clearing the form
    // brings it back.
    QVERIFY(child<QLineEdit>(&w, u"编辑框_业务首拼"_s)->isHidden());
    const QByteArray picture = test::pngBytes(Qt::blue);
    w.photoBox()->setPicture(picture);
    test::saveShot(&w, u"service-new"_s);

    click(&w, u"按钮_新增业务");
    SHOPDESK_VERIFY_MESSAGE(rec, u"添加成功"_s, u"OK"_s, MsgIcon::None);
    QCOMPARE(stored.count(), 1);
    // The button goes off after storing, so a second click cannot add the same order again.
    QVERIFY(!child<QPushButton>(&w, u"按钮_新增业务"_s)->isEnabled());
    QCOMPARE(f.count(u"业务"_s), 1);
    const qint64 id = f.db().scalar(u"select ID from 业务"_s).toLongLong();
    // These are the values the form derives, and the columns a new order must leave empty:
    // completion, follow-up and both amounts. The typed and chosen ones are appended from the
    // tables.
    QList<QPair<QString, QString>> expected{
        {u"编号"_s, u"YW2012515"_s},   {u"受理"_s, u"2012年5月1日"_s}, {u"预计"_s, u"2012年5月4日"_s},
        {u"客户"_s, u"KH1"_s},         {u"手机"_s, u"139KH1"_s},       {u"电话"_s, u"0571-KH1"_s},
        {u"工作员"_s, u"YG1"_s},       {u"地址"_s, u"杭州张三"_s},     {u"备注"_s, u"加急"_s},
        {u"服务类型"_s, child<QComboBox>(&w, u"组合框_服务类型"_s)->itemText(0)},
        {u"机器"_s, child<QComboBox>(&w, u"组合框_机器"_s)->itemText(0)},
        {u"完成"_s, QString()},        {u"回访"_s, QString()},         {u"合计"_s, QString()},
        {u"业绩"_s, QString()}};
    for (const Typed &t : typedFields)
        expected.append({QString::fromUtf16(t.column), QString::fromUtf16(t.text)});
    for (const Typed &t : chosenEntries)
        expected.append({QString::fromUtf16(t.column), QString::fromUtf16(t.text)});
    // The text columns and the two amounts.
    QCOMPARE(expected.size(), int(serviceTextColumns().size()) + 2);
    // The whole row is compared column by column, and the message names the column and what it
    // holds.
    for (const auto &[col, text] : expected)
        QVERIFY2(f.orderText(id, col) == text, qPrintable(col + u": "_s + f.orderText(id, col)));
    // The picture is stored byte for byte, not encoded anew.
    QCOMPARE(f.db().scalar(u"select img from 业务 where ID=?"_s, {id}).toByteArray(), picture);
    QCOMPARE(f.setting(u"业务管理"_s, u"业务尾号"_s), u"5"_s);
    QCOMPARE(f.setting(u"业务管理"_s, u"业务单据日期"_s), dayDigitsToday());
}

void ServiceOrderWindowTest::emptyCustomerOrWorker_data()
{
    QTest::addColumn<QStringList>("emptied");
    QTest::addColumn<bool>("staff");
    QTest::addColumn<QString>("message");
    QTest::newRow("worker") << QStringList{u"组合框_工作人员"_s} << true << u"内容不能为空！\r\n请填写：工作人员"_s;
    QTest::newRow("customer") << QStringList{u"组合框_客户"_s} << true << u"内容不能为空！\r\n请填写：业务客户"_s;
    // The names are joined in one message, the customer first, whatever else is empty.
    QTest::newRow("both") << QStringList{u"组合框_客户"_s, u"组合框_工作人员"_s} << true
                          << u"内容不能为空！\r\n请填写：业务客户、工作人员"_s;
    // A fresh install: the message says where the first technician comes from.
    QTest::newRow("no staff yet") << QStringList{u"组合框_工作人员"_s} << false
                                  << u"内容不能为空！\r\n请填写：工作人员\r\n请先在员工管理中添加员工"_s;
}

void ServiceOrderWindowTest::emptyCustomerOrWorker()
{
    QFETCH(QStringList, emptied);
    QFETCH(bool, staff);
    QFETCH(QString, message);
    test::ServiceFixture f;
    prepare(f, staff);
    MessageRecorder rec;
    ServiceOrderWindow w(f.session, ServiceOrderWindow::NewMode);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    fillNewOrder(w, staff);
    // The form is filled completely first and then loses only the boxes under test, so nothing
    // else can cause the refusal.
    for (const QString &box : emptied)
        child<QComboBox>(&w, box)->setCurrentIndex(-1);
    click(&w, u"按钮_新增业务");
    SHOPDESK_VERIFY_MESSAGE(rec, message, u"NO"_s, MsgIcon::None);
    // The focus goes to the first empty box named in the message; with both empty that is the
    // customer.
    QCOMPARE(w.focusWidget(), child<QWidget>(&w, emptied.first()));
    test::saveShot(&w, u"service-order-required"_s);
    QCOMPARE(f.count(u"业务"_s), 0);
    // A refused order uses up no number: the counter is still at 4 and the next try gets
    // YW2012515.
    QCOMPARE(f.setting(u"业务管理"_s, u"业务尾号"_s), u"4"_s);
    // What was typed stays for another try.
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_故障"_s)->text(), u"不开机"_s);
    QVERIFY(child<QPushButton>(&w, u"按钮_新增业务"_s)->isEnabled());
}

// Another workstation stored the number this one counts next: the order
// takes the next free one and the counter follows it.
void ServiceOrderWindowTest::storedNumberIsSkipped()
{
    test::ServiceFixture f;
    prepare(f);
    // The row is put in without touching the counter, which stays at 4 and so still leads to this
    // very number.
    f.addOrder(u"YW2012515"_s); // the number the counter gives next
    MessageRecorder rec;
    ServiceOrderWindow w(f.session, ServiceOrderWindow::NewMode);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    fillNewOrder(w);
    w.photoBox()->setPicture(test::pngBytes(Qt::red));
    click(&w, u"按钮_新增业务");
    SHOPDESK_VERIFY_MESSAGE(rec, u"添加成功"_s, u"OK"_s, MsgIcon::None);
    QCOMPARE(f.count(u"业务"_s), 2);
    // YW2012515 is taken, so the order is stored under the next number. The box shows the number
    // really used, and the counter jumps from 4 to 6 to match it.
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_业务编号"_s)->text(), u"YW2012516"_s);
    QCOMPARE(f.setting(u"业务管理"_s, u"业务尾号"_s), u"6"_s);
}

void ServiceOrderWindowTest::tooLongNoteIsRefused()
{
    test::ServiceFixture f;
    prepare(f);
    MessageRecorder rec;
    ServiceOrderWindow w(f.session, ServiceOrderWindow::NewMode);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    fillNewOrder(w);
    // The note box accepts text of any length, so its limit of 50 is checked when storing. The
    // order is refused rather than the note cut short.
    child<QPlainTextEdit>(&w, u"编辑框_备注"_s)->setPlainText(QString(10000, u'x'));
    // One-line boxes take no more than their column holds.
    child<QLineEdit>(&w, u"编辑框_故障"_s)->setText(QString(10000, u'y'));
    // The line edit stops at its own limit: of 10000 characters 50 remain, so this box cannot
    // cause the refusal below.
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_故障"_s)->text().size(), 50);
    click(&w, u"按钮_新增业务");
    SHOPDESK_VERIFY_MESSAGE(rec, u"备注最多50个字！"_s, u"NO"_s, MsgIcon::None);
    QCOMPARE(f.count(u"业务"_s), 0);
    QCOMPARE(f.setting(u"业务管理"_s, u"业务尾号"_s), u"4"_s);
}

void ServiceOrderWindowTest::editKeepsWhatItDoesNotChange()
{
    test::ServiceFixture f;
    prepare(f);
    const QByteArray picture = test::pngBytes(Qt::green);
    // Several values here are unknown to the combos. The form has to show them as they are stored,
    // otherwise saving any other change would blank or replace them.
    const qint64 id = f.addOrder(u"YW2012421"_s, {{u"受理"_s, u"2012年4月2日"_s},
                                                  {u"预计"_s, u"2012年4月5日"_s},
                                                  {u"客户"_s, u"KH1"_s},
                                                  {u"工单"_s, u"返厂维修"_s},     // not among the entries
                                                  {u"业务"_s, u"老状态"_s},       // nor this
                                                  {u"服务类型"_s, u"旧类型"_s},
                                                  {u"工作员"_s, u"YG9"_s},        // an employee deleted since
                                                  {u"型号"_s, u"M1"_s}});
    // addOrder was given texts only, so the picture is written afterwards, bound as a parameter
    // because it is binary data.
    test::write(f.db(), u"update 业务 set img=? where ID=?"_s, {picture, id});
    MessageRecorder rec;
    ServiceOrderWindow w(f.session, ServiceOrderWindow::EditMode, id);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(w.windowTitle(), u"业务信息修改"_s);
    // Editing uses the same button as a new order, with another caption, which is why the clicks
    // below still name 按钮_新增业务.
    QCOMPARE(child<QPushButton>(&w, u"按钮_新增业务"_s)->text(), u"修改信息"_s);
    QVERIFY(!child<QPushButton>(&w, u"按钮_清空内容"_s)->isEnabled());
    // Customer and date of receipt belong to the order for good: they are shown but cannot be
    // changed in this mode.
    QVERIFY(!child<QComboBox>(&w, u"组合框_客户"_s)->isEnabled());
    QVERIFY(!child<QDateEdit>(&w, u"日期框_受理时间"_s)->isEnabled());
    QVERIFY(child<QLineEdit>(&w, u"编辑框_业务首拼"_s)->isHidden());
    QCOMPARE(child<QComboBox>(&w, u"组合框_客户"_s)->currentText(), u"张三"_s);
    QCOMPARE(child<QComboBox>(&w, u"组合框_工单状态"_s)->currentText(), u"返厂维修"_s);
    QCOMPARE(child<QComboBox>(&w, u"组合框_业务状态"_s)->currentText(), u"老状态"_s);
    // No employee has the number YG9, so there is no name to show and the number itself stands in
    // the box. Saving must write it back unchanged.
    QCOMPARE(child<QComboBox>(&w, u"组合框_工作人员"_s)->currentText(), u"YG9"_s);
    QCOMPARE(child<QDateEdit>(&w, u"日期框_预计时间"_s)->date(), QDate(2012, 4, 5));
    QCOMPARE(w.photoBox()->picture(), picture);
    // The only change made. Each other column, and the picture, must come out of the update as it
    // went in.
    child<QLineEdit>(&w, u"编辑框_型号"_s)->setText(u"M2"_s);
    click(&w, u"按钮_新增业务");
    SHOPDESK_VERIFY_MESSAGE(rec, u"修改成功"_s, u"OK"_s, MsgIcon::None);
    const QList<QPair<QString, QString>> expected{
        {u"编号"_s, u"YW2012421"_s}, {u"受理"_s, u"2012年4月2日"_s}, {u"预计"_s, u"2012年4月5日"_s},
        {u"客户"_s, u"KH1"_s},       {u"工单"_s, u"返厂维修"_s},     {u"业务"_s, u"老状态"_s},
        {u"服务类型"_s, u"旧类型"_s}, {u"工作员"_s, u"YG9"_s},        {u"型号"_s, u"M2"_s}};
    for (const auto &[col, text] : expected)
        QVERIFY2(f.orderText(id, col) == text, qPrintable(col + u": "_s + f.orderText(id, col)));
    QCOMPARE(f.db().scalar(u"select img from 业务 where ID=?"_s, {id}).toByteArray(), picture);

    // The row went away meanwhile: nothing is stored, and the clerk is told why.
    test::write(f.db(), u"delete from 业务"_s);
    click(&w, u"按钮_新增业务");
    SHOPDESK_VERIFY_MESSAGE(rec, changedMeanwhileText(), u"NO"_s, MsgIcon::Warning);
    // The save must not bring the deleted order back as a new row.
    QCOMPARE(f.count(u"业务"_s), 0);
}

void ServiceOrderWindowTest::viewShowsAClosedOrder()
{
    test::ServiceFixture f;
    prepare(f);
    // The amount has one decimal and the worker is stored by number, so the view has to format the
    // one and look up the other.
    const qint64 id = f.addOrder(u"YW2012421"_s, {{u"受理"_s, u"2012年4月2日"_s}, {u"完成"_s, u"2012年4月9日"_s},
                                                  {u"客户"_s, u"KH1"_s},         {u"工单"_s, u"结单"_s},
                                                  {u"工作员"_s, u"YG1"_s},        {u"合计"_s, u"120.3"_s},
                                                  {u"品牌"_s, u"海尔洗衣机"_s}});
    ServiceOrderWindow w(f.session, ServiceOrderWindow::ViewMode, id);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(w.windowTitle(), u"业务信息查看"_s);
    QVERIFY(child<QPushButton>(&w, u"按钮_新增业务"_s)->isHidden());
    QVERIFY(child<QPushButton>(&w, u"按钮_清空内容"_s)->isHidden());
    // In this mode date boxes and combos give way to read-only line edits with names of their own,
    // which hold the same values as text.
    QVERIFY(child<QDateEdit>(&w, u"日期框_受理时间"_s)->isHidden());
    QVERIFY(child<QComboBox>(&w, u"组合框_工单状态"_s)->isHidden());
    QVERIFY(!child<QLineEdit>(&w, u"编辑框_金额"_s)->isHidden());
    QVERIFY(!child<QLabel>(&w, u"标签_金额"_s)->isHidden());
    QVERIFY(child<QLineEdit>(&w, u"编辑框_故障"_s)->isReadOnly());
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_工单状态"_s)->text(), u"结单"_s);
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_完成时间"_s)->text(), u"2012年4月9日"_s);
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_受理时间"_s)->text(), u"2012年4月2日"_s);
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_工作人员"_s)->text(), u"李四"_s);
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_品牌"_s)->text(), u"海尔洗衣机"_s);
    // Stored as 120.3, shown with two decimals.
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_金额"_s)->text(), u"120.30"_s);
    QCOMPARE(child<QComboBox>(&w, u"组合框_客户"_s)->currentText(), u"张三"_s);
    // Every box shown takes no typing and looks it, the note's too.
    QList<QWidget *> boxes;
    // findChildren goes through all levels, so it also returns the editors inside date boxes and
    // combos; the visibility test below leaves out those whose owner is hidden.
    for (QLineEdit *box : w.findChildren<QLineEdit *>())
        boxes << box;
    boxes << child<QPlainTextEdit>(&w, u"编辑框_备注"_s);
    for (QWidget *box : boxes) {
        // The window itself is never shown here, so isVisible would be false for each box and the
        // loop would check nothing. isVisibleTo asks whether the box would appear together with
        // the window.
        if (!box->isVisibleTo(&w))
            continue;
        // The list holds line edits and the one note box. The cast gives null for the note, which
        // is then the only case left for the static_cast.
        const auto *line = qobject_cast<QLineEdit *>(box);
        QVERIFY2(line ? line->isReadOnly() : static_cast<QPlainTextEdit *>(box)->isReadOnly(),
                 qPrintable(box->objectName()));
        // The box is painted in the window's background colour, the sign to the clerk that it
        // takes no input.
        QVERIFY2(box->palette().color(QPalette::Base) == w.palette().color(QPalette::Window),
                 qPrintable(box->objectName()));
    }
    test::saveShot(&w, u"service-view"_s);
}

void ServiceOrderWindowTest::clearKeepsNumberDatesRecordAndPicture()
{
    test::ServiceFixture f;
    prepare(f);
    ServiceOrderWindow w(f.session, ServiceOrderWindow::NewMode);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    fillNewOrder(w);
    const QByteArray picture = test::pngBytes(Qt::blue);
    w.photoBox()->setPicture(picture);
    click(&w, u"按钮_清空内容");
    // All seven combos end without a chosen text, including those that started on their first
    // entry.
    for (const char16_t *combo : {u"组合框_客户", u"组合框_业务状态", u"组合框_工单状态", u"组合框_品牌",
                                  u"组合框_服务类型", u"组合框_机器", u"组合框_工作人员"})
        QVERIFY2(child<QComboBox>(&w, QString::fromUtf16(combo))->currentText().isEmpty(),
                 qPrintable(QString::fromUtf16(combo)));
    for (const char16_t *box : {u"编辑框_客户手机", u"编辑框_客户电话", u"编辑框_故障", u"编辑框_地址", u"编辑框_附件"})
        QVERIFY(child<QLineEdit>(&w, QString::fromUtf16(box))->text().isEmpty());
    QVERIFY(child<QPlainTextEdit>(&w, u"编辑框_备注"_s)->toPlainText().isEmpty());
    // The record text survives the clearing while the note does not, and so do the number, the
    // expected date and the picture below.
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_记录"_s)->text(), u"O'Brien 记"_s);
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_业务编号"_s)->text(), u"YW2012515"_s);
    QCOMPARE(child<QDateEdit>(&w, u"日期框_预计时间"_s)->date(), QDate(2012, 5, 4));
    QCOMPARE(w.photoBox()->picture(), picture);
    // With the customer cleared, the initials box is needed again to find another one.
    QVERIFY(!child<QLineEdit>(&w, u"编辑框_业务首拼"_s)->isHidden());
}

void ServiceOrderWindowTest::repairSheetListsOnlyItsOwnCosts()
{
    test::ServiceFixture f;
    prepare(f);
    const qint64 id = f.addOrder(u"YW20124301"_s, {{u"受理"_s, u"2012年4月30日"_s}, {u"预计"_s, u"2012年5月3日"_s},
                                                   {u"客户"_s, u"KH1"_s},          {u"工作员"_s, u"YG1"_s},
                                                   {u"工单"_s, u"在修"_s},          {u"地址"_s, u"杭州文三路"_s},
                                                   {u"故障"_s, u"不制冷"_s}});
    f.addCost(u"YW20124301"_s, u"压缩机"_s, u"320.5"_s);
    // It is added between the two real lines and with a large amount, so it would disturb both the
    // rows and the total.
    f.addCost(u"YW201243011"_s, u"别人的"_s, u"999"_s); // another order whose number contains this one
    f.addCost(u"YW20124301"_s, u"冷媒"_s, u"80"_s);
    ServiceOrderWindow w(f.session, ServiceOrderWindow::EditMode, id);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(child<QPushButton>(&w, u"按钮_派单打印"_s)->isEnabled());
    // The printout is built as a table of texts that can be checked without a printer. Rows and
    // columns count from 1.
    const PrintedForm form = w.repairSheetPrintout();
    QCOMPARE(form.columnWidths, (QList<int>{220, 525, 195, 300, 195, 220, 260}));
    QCOMPARE(form.textAt(2, 1), u"维  修  单"_s);
    QCOMPARE(form.textAt(3, 2), u"YW20124301"_s);
    QCOMPARE(form.textAt(3, 6), u"2012年4月30日"_s);
    QCOMPARE(form.textAt(4, 2), u"张三"_s);
    QCOMPARE(form.textAt(5, 4), u"在修"_s);
    QCOMPARE(form.textAt(7, 2), u"杭州文三路"_s);
    QCOMPARE(form.textAt(7, 4), u"李四"_s);
    // A cell inside a merged range answers with the text of the range.
    QCOMPARE(form.textAt(8, 3), u"不制冷"_s); // columns 2–4 merged
    QCOMPARE(form.textAt(11, 3), u"名称"_s);
    QCOMPARE(form.textAt(12, 2), u"压缩机"_s);
    QCOMPARE(form.textAt(12, 7), u"320.50"_s);
    QCOMPARE(form.textAt(13, 2), u"冷媒"_s);
    QCOMPARE(form.textAt(14, 2), QString()); // the third item row stays blank
    QCOMPARE(form.textAt(15, 1), u"合计"_s);
    // 320.5 + 80 = 400.5, without the 999 of the other order.
    QCOMPARE(form.textAt(15, 7), u"￥400.50"_s);
    QCOMPARE(form.textAt(16, 2), Money::read(u"400.5"_s).chineseCapital());
    // The expected words come from the same Money function, so this checks that the right amount
    // is spelled out, not the spelling itself.
    QCOMPARE(form.textAt(17, 4), u"制单人：admin"_s);
    QCOMPARE(form.textAt(17, 6), u"打印日期：2012-5-1 14:07"_s);
    // 11 rows above the items, at least 3 item rows and 3 rows below them make 17.
    QCOMPARE(form.rowCount(), 17);
    for (int r = 1; r <= form.rowCount(); ++r) {
        for (int c = 1; c <= 7; ++c)
            QVERIFY2(!form.textAt(r, c).contains(u"别人的"_s), "another order's cost printed");
    }
    // Five lines make five item rows.
    for (int k = 0; k < 3; ++k)
        f.addCost(u"YW20124301"_s, u"件"_s + QString::number(k), u"1"_s);
    // 2 lines from before and 3 new ones make 5, so the sheet has 11 + 5 + 3 = 19 rows. The costs
    // are read anew for each printout, as the window was open before they were added.
    QCOMPARE(w.repairSheetPrintout().rowCount(), 19);

    // Printed through the preview, long texts come out whole.
    const QString address = u"浙江省杭州市西湖区文三路新时代大厦A座5层501室"_s;
    // The new texts are typed but not stored. The sheet prints what the controls hold at the
    // moment of the click.
    child<QLineEdit>(&w, u"编辑框_地址"_s)->setText(address);
    child<QLineEdit>(&w, u"编辑框_客户电话"_s)->setText(u"0571-12345678-8001"_s);
    test::TempRunDir out;
    // The capture must be in place before the click, since the preview opens and is printed to the
    // file from within it.
    test::PreviewCapture capture(out.file(u"repair.pdf"_s), u"repair-sheet"_s);
    click(&w, u"按钮_派单打印");
    QVERIFY(capture.printed());
    const QString text = capture.text();
    // Without the tool there is no text to compare, so the rest is skipped and not failed. The
    // table checks above have run by then.
    if (text.isEmpty())
        SHOPDESK_SKIP_MISSING("pdftotext is not installed");
    // The address wraps in its cell beside its caption: read back from its words.
    QCOMPARE(test::joinedText(test::piecesOf(capture.words(), address)), address);
    // A phone number too long for its cell is set smaller, never broken.
    for (const QString &whole : {u"0571-12345678-8001"_s, u"打印日期：2012-5-1"_s, u"14:07"_s})
        QVERIFY2(test::onOneLine(text, whole), qPrintable(whole + u" not on one line in:\n"_s + text));
    // An ellipsis would mean that a text was cut to fit its cell.
    QVERIFY2(!text.contains(u'…'), qPrintable(text));
}

void ServiceOrderWindowTest::repairSheetNeedsSomething()
{
    test::ServiceFixture f;
    prepare(f);
    // The order has a number and nothing else, so the customer box stays empty and printing is
    // refused.
    const qint64 id = f.addOrder(u"YW1"_s);
    MessageRecorder rec;
    ServiceOrderWindow w(f.session, ServiceOrderWindow::EditMode, id);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(child<QComboBox>(&w, u"组合框_客户"_s)->currentText(), QString());
    click(&w, u"按钮_派单打印");
    SHOPDESK_VERIFY_MESSAGE(rec, u"业务内容不能为空"_s, u"ON"_s, MsgIcon::None);
    // No lines: three blank item rows and a zero total.
    const PrintedForm form = w.repairSheetPrintout();
    QCOMPARE(form.rowCount(), 17);
    QCOMPARE(form.textAt(15, 7), u"￥0.00"_s);
}

void ServiceOrderWindowTest::escAsksBeforeLosingTheOrder_data()
{
    test::addDiscardQuestionRows();
}

void ServiceOrderWindowTest::escAsksBeforeLosingTheOrder()
{
    QFETCH(bool, typed);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, stillOpen);
    test::ServiceFixture f;
    prepare(f);
    MessageRecorder rec;
    // The answers must be queued before Escape is pressed, because the question is answered during
    // the key press.
    rec.answers = answers;
    ServiceOrderWindow w(f.session, ServiceOrderWindow::NewMode);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    if (typed)
        fillNewOrder(w);
    QTest::keyClick(&w, Qt::Key_Escape);
    QCOMPARE(w.isVisible(), stillOpen);
    // With nothing typed there is nothing to lose, so the form closes without a question.
    if (!typed) {
        QVERIFY(rec.entries.isEmpty());
        return;
    }
    // The helper returns an empty text when the question was asked as expected, otherwise a
    // description of the difference.
    const QString asked = test::discardQuestionDifference(rec);
    QVERIFY2(asked.isEmpty(), qPrintable(asked));
    if (stillOpen) {
        // What was typed is still there, and once stored nothing is lost.
        QCOMPARE(child<QComboBox>(&w, u"组合框_客户"_s)->currentText(), u"张三"_s);
        click(&w, u"按钮_新增业务");
        QCOMPARE(f.count(u"业务"_s), 1);
        // Storing left its own message in the recorder. It is cleared so that the last check
        // speaks only of what Escape asked.
        rec.clear();
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QVERIFY(rec.entries.isEmpty());
    }
}

void ServiceOrderWindowTest::opensCentredOverItsWindow_data()
{
    QTest::addColumn<QSize>("parentSize");
    QTest::newRow("default") << QSize(932, 676);
    QTest::newRow("1366x768") << QSize(1366, 768);
}

// Wherever the main window is and however wide, the form opens over its
// middle, as far as the screen lets it.
void ServiceOrderWindowTest::opensCentredOverItsWindow()
{
    QFETCH(QSize, parentSize);
    test::ServiceFixture f;
    prepare(f);
    DialogPlacement placement;
    QWidget main;
    // The available area leaves out taskbars and the like, so the form is measured against the
    // space it can really use.
    const QRect room = main.screen()->availableGeometry();
    main.setGeometry(QRect(room.topLeft(), parentSize));
    main.show();
    // Here the form is made with new and keeps its own behaviour on close. After done() the
    // pointer may be dead and is not used again.
    auto *w = new ServiceOrderWindow(f.session, ServiceOrderWindow::NewMode, 0, &main);
    w->open();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QRect opened = w->frameGeometry();
    const QPoint middle = main.frameGeometry().center();
    // The form's centre should be the main window's centre, moved only as far as needed to keep
    // the form on the screen. With a room 1920 wide from 0, a form 1000 wide and a main window 932
    // wide, the middle is about 465, but the centre cannot lie left of 500, so 500 is expected.
    const int expected = qBound(room.left() + opened.width() / 2, middle.x(), room.right() - opened.width() / 2);
    // Halving whole pixels can round either way, hence the tolerance of one.
    QVERIFY2(qAbs(opened.center().x() - expected) <= 1, qPrintable(QString::number(opened.center().x())));
    QVERIFY(room.contains(opened.topLeft()));
    // A smaller main window in the screen's middle has the form in its middle.
    w->done(QDialog::Rejected);
    // Half the room in each direction, moved so that its own middle meets the room's: the corner
    // lies a quarter of the width and height before the centre.
    main.setGeometry(QRect(QPoint(0, 0), QSize(room.width() / 2, room.height() / 2)).translated(room.center() - QPoint(room.width() / 4, room.height() / 4)));
    auto *again = new ServiceOrderWindow(f.session, ServiceOrderWindow::NewMode, 0, &main);
    again->open();
    QVERIFY(QTest::qWaitForWindowExposed(again));
    // A form as wide as the room has no freedom left to be centred, so it passes by its width
    // alone.
    QVERIFY(qAbs(again->frameGeometry().center().x() - main.frameGeometry().center().x()) <= 1
            || again->frameGeometry().width() >= room.width() - 1);
    test::saveShot(again, u"serviceorder-placed-%1"_s.arg(parentSize.width()));
    again->done(QDialog::Rejected);
}

SHOPDESK_TEST(ServiceOrderWindowTest)
#include "serviceorderwindow_test.moc"
