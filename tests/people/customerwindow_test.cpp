/*
 * Drives the customer window and the customer page through their own controls, which are found by
 * object name, and compares the outcome with the database, the settings, the grid and the recorded
 * messages. typedFields and chosenEntries pair each control with its column: fillAll enters their
 * texts, and the storing tests later read the same tables as expected values. MessageRecorder
 * keeps what the windows report and supplies the prepared answers to questions. Windows are either
 * built directly in a given mode or opened by an action of the page, which then also has to
 * refresh its grid.
 */
#include "peoplefixture.h"
#include "modelcheck.h"
#include "testregistry.h"
#include "uitestsupport.h"

#include "common/messages.h"
#include "common/ui/formkit.h"
#include "common/ui/photobox.h"
#include "db/recordtablemodel.h"
#include "people/customerlist.h"
#include "people/ui/customerpage.h"
#include "people/ui/customerwindow.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;
using test::child;

namespace {
// Fields go by their captions here: 座机 and 住址 are stored in the columns 电话 and 地址.
const QString requiredMessage = u"姓名,性别,类型,手机,座机,住址 属于必须输入，内容不能为空！"_s;

// Control → text typed into it, and the column it ends up in.
struct Typed {
    const char16_t *control;
    const char16_t *text;
    // Often the same word as in the control's name, but not for 编辑框_英文名 (英文), 编辑框_座机 (电话) and
    // 编辑框_住址 (地址).
    const char16_t *column;
};
// 姓名 is missing because fillAll takes it as an argument. A control added to the window needs an
// entry here or in chosenEntries, or the storing tests have no value to expect for its column.
const Typed typedFields[] = {
    {u"编辑框_英文名", u"Tom", u"英文"},     {u"编辑框_年龄", u"30", u"年龄"},
    {u"编辑框_单位", u"澄枫电脑", u"单位"},  {u"编辑框_职位", u"经理", u"职位"},
    {u"编辑框_手机", u"13900000001", u"手机"}, {u"编辑框_座机", u"0571-888", u"电话"},
    {u"编辑框_主页", u"http://a.cn", u"主页"}, {u"编辑框_邮箱", u"a@b.cn", u"邮箱"},
    {u"编辑框_身份证", u"330100", u"身份证"}, {u"编辑框_故乡", u"绍兴", u"故乡"},
    {u"编辑框_住址", u"杭州文三路", u"地址"}, {u"编辑框_备注", u"常客", u"备注"},
};
// Combo → entry chosen, and its column.
const Typed chosenEntries[] = {
    {u"组合框_性别", u"女", u"性别"},   {u"组合框_性格", u"客气", u"性格"},     {u"组合框_信仰", u"佛教", u"信仰"},
    {u"组合框_收入", u"学生", u"收入"}, {u"组合框_嗜好", u"红酒", u"嗜好"},
};

void typeInto(QLineEdit *edit, const QString &text)
{
    // Typed as a whole: textEdited and textChanged as from the keyboard.
    edit->setText(text);
}

void choose(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    // Stops the whole run. Index -1 would merely empty the combo, and the test would fail later
    // with a message that says nothing about the missing entry.
    if (index < 0)
        qFatal("no entry %s in %s", qPrintable(text), qPrintable(combo->objectName()));
    combo->setCurrentIndex(index);
}

// Fills every control of the window; the type is typed (a new database has
// no customer types).
void fillAll(CustomerWindow &w, const QString &name)
{
    // 首拼 is not filled here, since the window derives it from the name: 王五 gives ww. 学历 is left
    // alone too, so an edit has to keep its old value.
    typeInto(child<QLineEdit>(&w, u"编辑框_姓名"_s), name);
    for (const Typed &t : typedFields)
        typeInto(child<QLineEdit>(&w, QString::fromUtf16(t.control)), QString::fromUtf16(t.text));
    for (const Typed &t : chosenEntries)
        choose(child<QComboBox>(&w, QString::fromUtf16(t.control)), QString::fromUtf16(t.text));
    child<QComboBox>(&w, u"组合框_类型"_s)->setEditText(u"同行"_s);
}

// Replaces the selection with one whole row, as a click in the grid would. The history lists of
// the page follow this selection.
void selectRow(CustomerPage &page, int row)
{
    page.grid()->selectionModel()->select(page.customerModel()->index(row, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Looks a row up by its exact name, so that the tests don't depend on the order of the grid; -1
// means no such row.
int rowOf(CustomerPage &page, const QString &name)
{
    for (int r = 0; r < page.customerModel()->rowCount(); ++r) {
        if (page.customerModel()->text(r, CustomerName) == name)
            return r;
    }
    return -1;
}

void trigger(CustomerPage &page, const QString &caption)
{
    // Works on a page that isn't shown, but does nothing if the action is disabled.
    child<QAction>(&page, u"动作_"_s + caption)->trigger();
}

} // namespace

// The slots whose names begin with "page" are about the grid, toolbar, search and history lists of
// CustomerPage; the others are about the window in its add, edit and view modes.
class CustomerWindowTest : public QObject {
    Q_OBJECT
private slots:
    void addStoresEveryControl();
    void addRequiredFields_data();
    void addRequiredFields();
    void requiredCaptionsMarked();
    void failedSavesSayNo_data();
    void failedSavesSayNo();
    void oddTextIsCleanedOrRefused_data();
    void oddTextIsCleanedOrRefused();
    void editShowsAndStores();
    void storedValueOutsideTheEntriesStays();
    void viewIsReadOnly();
    void pageToolbarGates_data();
    void pageToolbarGates();
    void pageSearchAndInjection();
    void pageDeleteAsksFirst();
    void pageHistoryTabs();
    void pageDayFilter();
};

void CustomerWindowTest::addStoresEveryControl()
{
    test::PeopleFixture f;
    MessageRecorder rec;
    CustomerPage page(f.session);
    page.openPage();
    trigger(page, u"增加"_s);
    CustomerWindow *w = page.customerWindow();
    // QVERIFY leaves the test at once when it fails, so the lines below can use the pointer.
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), u"客户信息新增"_s);
    QCOMPARE(child<QPushButton>(w, u"按钮1_新增"_s)->text(), u"新增"_s);
    // KH, then the day 2012, 5, 1 without leading zeros, then 1 as the first ending of that day.
    QCOMPARE(child<QLineEdit>(w, u"编辑框_编号"_s)->text(), u"KH2012511"_s);
    QCOMPARE(child<QComboBox>(w, u"组合框_性别"_s)->count(), 2);
    QCOMPARE(child<QComboBox>(w, u"组合框_性格"_s)->itemText(0), u"和善"_s);
    fillAll(*w, u"O'Neil"_s);
    QCOMPARE(child<QLineEdit>(w, u"编辑框_首拼"_s)->text(), u"O'Neil"_s);
    const QByteArray photo = test::pngBytes(Qt::green);
    // The picture is handed straight to the box, so no file dialog or camera is involved.
    w->photoBox()->setPicture(photo);
    test::saveShot(w, u"customer-add"_s);
    child<QPushButton>(w, u"按钮1_新增"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"添加成功"_s, u"OK"_s, MsgIcon::None);
    // A successful save closes the window. The pointer can still be used here: delete-on-close
    // goes through deleteLater, which takes effect once control is back in the event loop.
    QVERIFY(!w->isVisible());

    QCOMPARE(f.count(u"客户"_s), 1);
    // Needs no condition, as the count above has shown that there is exactly one row.
    const qint64 id = f.db().scalar(u"select ID from 客户"_s).toLongLong();
    // These six values are in neither table: what the window sets itself, the name and type that
    // fillAll enters directly, and 学历, which nobody chose and which must therefore be stored
    // empty.
    QList<QPair<QString, QString>> expected{{u"编号"_s, u"KH2012511"_s}, {u"姓名"_s, u"O'Neil"_s},
                                            {u"首拼"_s, u"O'Neil"_s},    {u"类型"_s, u"同行"_s},
                                            {u"学历"_s, QString()},       {u"时间"_s, u"2012年5月1日"_s}};
    for (const Typed &t : typedFields)
        expected.append({QString::fromUtf16(t.column), QString::fromUtf16(t.text)});
    for (const Typed &t : chosenEntries)
        expected.append({QString::fromUtf16(t.column), QString::fromUtf16(t.text)});
    // Six values here, twelve typed and five chosen make 23. A text column added to the customer
    // breaks this line until the test also expects a value for it.
    QCOMPARE(expected.size(), int(customerTextColumns().size()));
    for (const auto &[col, text] : expected)
        QVERIFY2(f.customerText(id, col) == text, qPrintable(col + u": "_s + f.customerText(id, col)));
    QCOMPARE(f.db().scalar(u"select 头像 from 客户 where ID=?"_s, {id}).toByteArray(), photo);
    // The number is committed and the grid lists the new row.
    QCOMPARE(f.session.settings.read(u"客户管理"_s, u"单据结尾"_s), u"1"_s);
    QCOMPARE(f.session.settings.read(u"客户管理"_s, u"客户单据日期"_s), u"201251"_s);
    QCOMPARE(test::columnTexts(page.customerModel(), CustomerName), QStringList{u"O'Neil"_s});
}

void CustomerWindowTest::addRequiredFields_data()
{
    // A row names the controls to empty, the captions the message must list, joined by 、, and the
    // control that must end up with the cursor.
    QTest::addColumn<QStringList>("emptied");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("focused");
    for (const char16_t *c : {u"姓名", u"手机", u"座机", u"住址"}) {
        const QString role = QString::fromUtf16(c);
        QTest::newRow(role.toUtf8().constData()) << QStringList{u"编辑框_"_s + role} << role << u"编辑框_"_s + role;
    }
    QTest::newRow("性别") << QStringList{u"组合框_性别"_s} << u"性别"_s << u"组合框_性别"_s;
    QTest::newRow("类型") << QStringList{u"组合框_类型"_s} << u"类型"_s << u"组合框_类型"_s;
    // Named all at once as the grid reads, the cursor in the first of them.
    QTest::newRow("座机 and 性别") << QStringList{u"编辑框_座机"_s, u"组合框_性别"_s} << u"性别、座机"_s
                                   << u"组合框_性别"_s;
    // The controls are emptied from last to first, yet the message has to list them from first to
    // last. Its order comes from the form, not from the order of emptying.
    QTest::newRow("all six") << QStringList{u"编辑框_住址"_s, u"编辑框_座机"_s, u"编辑框_手机"_s, u"组合框_类型"_s,
                                            u"组合框_性别"_s, u"编辑框_姓名"_s}
                             << u"姓名、性别、类型、手机、座机、住址"_s << u"编辑框_姓名"_s;
}

void CustomerWindowTest::addRequiredFields()
{
    QFETCH(QStringList, emptied);
    QFETCH(QString, named);
    QFETCH(QString, focused);
    test::PeopleFixture f;
    MessageRecorder rec;
    CustomerWindow w(f.session, CustomerWindow::AddMode);
    // This window lives on the stack. With delete-on-close left on, closing it would delete an
    // object that was not created with new.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    fillAll(w, u"张三"_s);
    for (const QString &control : emptied) {
        // The lookup goes by type as well as name, so for a combo it gives null and the other
        // branch runs.
        if (auto *edit = w.findChild<QLineEdit *>(control))
            edit->clear();
        else {
            // Both calls are needed. Index -1 empties a combo with fixed entries; text typed into
            // 类型 may belong to no entry, and then the index is -1 already and only the second call
            // removes it. On a combo that can't be edited the second call does nothing.
            child<QComboBox>(&w, control)->setCurrentIndex(-1);
            child<QComboBox>(&w, control)->setEditText(QString());
        }
    }
    child<QPushButton>(&w, u"按钮1_新增"_s)->click();
    // The form's own message first, then every empty box by name.
    SHOPDESK_VERIFY_MESSAGE(rec, requiredMessage + u"\r\n请填写："_s + named, u"NO"_s, MsgIcon::None);
    QWidget *box = child<QWidget>(&w, focused);
    // An editable combo may pass the focus on to the line edit inside it, so a widget within the
    // expected box counts too.
    QVERIFY(w.focusWidget() == box || box->isAncestorOf(w.focusWidget()));
    QCOMPARE(f.count(u"客户"_s), 0);
    QCOMPARE(f.session.settings.read(u"客户管理"_s, u"单据结尾"_s), u"1"_s);
    test::saveShot(&w, u"customer-required"_s);
}

void CustomerWindowTest::requiredCaptionsMarked()
{
    test::PeopleFixture f;
    CustomerWindow w(f.session, CustomerWindow::AddMode);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    // The six required captions; the loop adds four optional ones to them.
    const QStringList required{u"姓名"_s, u"性别"_s, u"类型"_s, u"手机"_s, u"座机"_s, u"住址"_s};
    for (const char16_t *c : {u"姓名", u"性别", u"类型", u"手机", u"座机", u"住址", u"编号", u"英文名", u"性格",
                              u"备注"}) {
        const QString role = QString::fromUtf16(c);
        const QString caption = child<QLabel>(&w, u"标签_"_s + role)->text();
        QVERIFY2(caption.contains(role + u'：'), qPrintable(caption));
        // Comparing the two truth values checks both directions: a required caption without a star
        // fails, and so does an optional one with a star.
        QVERIFY2(caption.contains(u'*') == required.contains(role), qPrintable(caption));
    }
}

void CustomerWindowTest::failedSavesSayNo_data()
{
    QTest::addColumn<int>("mode");
    // The mode travels as an int, a type Qt Test can store in its table, and is turned back into
    // the enum in the test.
    QTest::newRow("add") << int(CustomerWindow::AddMode);
    QTest::newRow("edit") << int(CustomerWindow::EditMode);
}

void CustomerWindowTest::failedSavesSayNo()
{
    QFETCH(int, mode);
    test::PeopleFixture f;
    MessageRecorder rec;
    const qint64 id = f.addCustomer(u"张三"_s, u"KH1"_s);
    CustomerWindow w(f.session, CustomerWindow::Mode(mode), id);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    // Everything must be filled in before the table goes; otherwise the check for required fields
    // would stop the save before it reached the database.
    fillAll(w, u"李四"_s);
    // The row goes, and with it the table: neither an addition nor a change can be stored.
    QVERIFY(test::write(f.db(), u"drop table 客户"_s));
    child<QPushButton>(&w, u"按钮1_新增"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"添加失败"_s, u"NO"_s, MsgIcon::None);
    // After a failed save the window stays open and keeps what was entered.
    QVERIFY(w.isVisible());
    QCOMPARE(f.session.settings.read(u"客户管理"_s, u"单据结尾"_s), u"1"_s);
}

void CustomerWindowTest::oddTextIsCleanedOrRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("message");
    QTest::newRow("tab and line breaks") << u"a\tb\rc\nd"_s << u"abcd"_s << u"添加成功"_s;
    // The length 5 is given because fromUtf16 would otherwise stop at the NUL and yield just "nu".
    QTest::newRow("NUL") << QString::fromUtf16(u"nu\0ll", 5) << u"null"_s << u"添加成功"_s;
    QTest::newRow("quotes and wildcards") << u"O'Neil \"%_"_s << u"O'Neil \"%_"_s << u"添加成功"_s;
    // 300 characters exceed the limit of 50. The empty expected value marks this row as one that
    // must be refused.
    QTest::newRow("300 characters") << QString(300, u'张') << QString() << u"姓名不能超过50个字！"_s;
}

// As in every other window: control characters are dropped, a text longer
// than its column is refused with the field named.
void CustomerWindowTest::oddTextIsCleanedOrRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    test::PeopleFixture f;
    MessageRecorder rec;
    CustomerWindow w(f.session, CustomerWindow::AddMode);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    fillAll(w, name);
    // The window was not shown in this test; click() works on a hidden button as long as it is
    // enabled.
    child<QPushButton>(&w, u"按钮1_新增"_s)->click();
    QCOMPARE(rec.last().text, message);
    // For refused input the test ends here, after making sure that no row was written.
    if (stored.isEmpty()) {
        QCOMPARE(f.count(u"客户"_s), 0);
        return;
    }
    QCOMPARE(f.db().scalar(u"select 姓名 from 客户"_s).toString(), stored);
}

void CustomerWindowTest::editShowsAndStores()
{
    test::PeopleFixture f;
    MessageRecorder rec;
    // A second customer, there to show that the edit changes the selected row alone.
    const qint64 other = f.addCustomer(u"李四"_s, u"KH2"_s);
    Customer c;
    // "旧" and the column name make each old value recognisable, in the window as well as in the
    // row. 性别 and 性格 are then replaced by real entries of their combos.
    for (const CustomerTextColumn &col : customerTextColumns())
        c.*col.field = u"旧"_s + col.column;
    c.sex = u"女"_s;
    c.temperament = u"客气"_s;
    c.photo = test::pngBytes(Qt::red);
    qint64 id = 0;
    QVERIFY(addCustomer(f.db(), c, &id));

    CustomerPage page(f.session);
    page.openPage();
    selectRow(page, rowOf(page, u"旧姓名"_s));
    trigger(page, u"编辑"_s);
    CustomerWindow *w = page.customerWindow();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), u"客户信息修改"_s);
    QCOMPARE(child<QPushButton>(w, u"按钮1_新增"_s)->text(), u"编辑"_s);
    QCOMPARE(child<QLineEdit>(w, u"编辑框_编号"_s)->text(), u"旧编号"_s);
    QCOMPARE(child<QLineEdit>(w, u"编辑框_姓名"_s)->text(), u"旧姓名"_s);
    QCOMPARE(child<QLineEdit>(w, u"编辑框_首拼"_s)->text(), u"旧首拼"_s);
    QCOMPARE(child<QLineEdit>(w, u"编辑框_座机"_s)->text(), u"旧电话"_s);
    QCOMPARE(child<QComboBox>(w, u"组合框_性别"_s)->currentText(), u"女"_s);
    QCOMPARE(child<QComboBox>(w, u"组合框_性格"_s)->currentText(), u"客气"_s);
    QCOMPARE(w->photoBox()->picture(), c.photo);
    QCOMPARE(child<QLabel>(w, u"标签_加入时间"_s)->text(), u" 加入时间：旧时间"_s);

    test::saveShot(w, u"customer-edit"_s);
    // From here on every control that fillAll knows holds a new value; what it leaves alone must
    // survive the save.
    fillAll(*w, u"王五"_s);
    child<QPushButton>(w, u"按钮1_新增"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"修改成功"_s, u"OK"_s, MsgIcon::None);
    // The number, the day and 学历 keep their old values, while 首拼 follows the new name and becomes
    // ww.
    QList<QPair<QString, QString>> expected{{u"编号"_s, u"旧编号"_s}, {u"姓名"_s, u"王五"_s},
                                            {u"首拼"_s, u"ww"_s},       {u"类型"_s, u"同行"_s},
                                            {u"学历"_s, u"旧学历"_s},   {u"时间"_s, u"旧时间"_s}};
    for (const Typed &t : typedFields)
        expected.append({QString::fromUtf16(t.column), QString::fromUtf16(t.text)});
    for (const Typed &t : chosenEntries)
        expected.append({QString::fromUtf16(t.column), QString::fromUtf16(t.text)});
    QCOMPARE(expected.size(), int(customerTextColumns().size()));
    for (const auto &[col, text] : expected)
        QVERIFY2(f.customerText(id, col) == text, qPrintable(col + u": "_s + f.customerText(id, col)));
    // The picture was not touched in the window, so the stored bytes must be the same as before.
    QCOMPARE(f.db().scalar(u"select 头像 from 客户 where ID=?"_s, {id}).toByteArray(), c.photo);
    QCOMPARE(f.customerText(other, u"姓名"_s), u"李四"_s);
    QCOMPARE(page.customerModel()->rowCount(), 2);
}

void CustomerWindowTest::storedValueOutsideTheEntriesStays()
{
    test::PeopleFixture f;
    MessageRecorder rec;
    Customer c;
    // Name, sex, type, mobile, phone and address are all given, because saving is refused when one
    // of them is empty.
    c.name = u"张三"_s;
    c.sex = u"男"_s;
    c.type = u"批发商"_s;
    c.temperament = u"古怪"_s;  // not an entry of 性格
    c.income = u"学生"_s;       // an entry
    c.habits = QString();       // nothing stored
    c.mobile = u"1"_s;
    c.phone = u"2"_s;
    c.address = u"3"_s;
    qint64 id = 0;
    QVERIFY(addCustomer(f.db(), c, &id));
    CustomerWindow w(f.session, CustomerWindow::EditMode, id);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    auto *temperament = child<QComboBox>(&w, u"组合框_性格"_s);
    QCOMPARE(temperament->currentText(), u"古怪"_s);
    QCOMPARE(child<QComboBox>(&w, u"组合框_类型"_s)->currentText(), u"批发商"_s);
    QCOMPARE(child<QComboBox>(&w, u"组合框_收入"_s)->currentText(), u"学生"_s);
    QCOMPARE(child<QComboBox>(&w, u"组合框_嗜好"_s)->currentText(), QString());
    // Saves without changing anything. If the window had shown some entry in place of 古怪, this
    // click would overwrite the stored value with it.
    child<QPushButton>(&w, u"按钮1_新增"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"修改成功"_s, u"OK"_s, MsgIcon::None);
    QCOMPARE(f.customerText(id, u"性格"_s), u"古怪"_s);
    QCOMPARE(f.customerText(id, u"类型"_s), u"批发商"_s);
    QCOMPARE(f.customerText(id, u"嗜好"_s), QString());
    // The helper on its own: an entry, a value outside the entries, nothing.
    QComboBox box;
    box.addItems({u"a"_s, u"b"_s});
    showStoredValue(&box, u"a"_s);
    QCOMPARE(box.currentIndex(), 0);
    showStoredValue(&box, u"z"_s);
    QCOMPARE(box.currentText(), u"z"_s);
    // z was not among the entries a and b, so it was added as a third one and selected.
    QCOMPARE(box.count(), 3);
    // An empty value selects nothing, rather than leaving z or falling back to the first entry.
    showStoredValue(&box, QString());
    QCOMPARE(box.currentIndex(), -1);
}

void CustomerWindowTest::viewIsReadOnly()
{
    test::PeopleFixture f;
    MessageRecorder rec;
    const qint64 id = f.addCustomer(u"张三"_s, u"KH1"_s);
    CustomerPage page(f.session);
    page.openPage();
    // isVisible() is true only if the parents are shown too. On a page that is not shown, the
    // checks for hidden buttons could pass for the wrong reason.
    page.show();
    selectRow(page, 0);
    trigger(page, u"查看"_s);
    CustomerWindow *w = page.customerWindow();
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->windowTitle(), u"客户信息查看"_s);
    for (const char16_t *hidden : {u"按钮1_新增", u"按钮1_上传照片", u"按钮_摄像头", u"按钮_拍照"})
        QVERIFY2(!child<QPushButton>(w, QString::fromUtf16(hidden))->isVisible(),
                 qPrintable(QString::fromUtf16(hidden)));
    // When viewing, each combo gives way to a line edit of the same role, 组合框_性别 to 编辑框_性别 for
    // instance, which shows the stored text.
    for (const char16_t *role : {u"性别", u"性格", u"学历", u"信仰", u"类型", u"收入", u"嗜好"}) {
        QVERIFY(!child<QComboBox>(w, u"组合框_"_s + QString::fromUtf16(role))->isVisible());
        QVERIFY(child<QLineEdit>(w, u"编辑框_"_s + QString::fromUtf16(role))->isVisible());
    }
    QCOMPARE(child<QLineEdit>(w, u"编辑框_性别"_s)->text(), u"男"_s);
    QCOMPARE(child<QLineEdit>(w, u"编辑框_类型"_s)->text(), u"老客"_s);
    QCOMPARE(child<QLineEdit>(w, u"编辑框_收入"_s)->text(), u"1500-2000"_s);
    QVERIFY(child<QLabel>(w, u"标签_加入时间"_s)->isVisible());
    QCOMPARE(child<QLabel>(w, u"标签_加入时间"_s)->text(), u" 加入时间：2012年5月1日"_s);
    for (QLineEdit *e : w->findChildren<QLineEdit *>()) {
        // The prefix limits the check to the form's own boxes; Qt puts line edits of its own into
        // editable combos, and these have other names.
        if (e->objectName().startsWith(u"编辑框_"_s))
            QVERIFY2(e->isReadOnly(), qPrintable(e->objectName()));
    }
    QCOMPARE(child<QLineEdit>(w, u"编辑框_住址"_s)->text(), u"杭州张三"_s);
    test::saveShot(w, u"customer-view"_s);
    // Closing stores nothing.
    child<QPushButton>(w, u"按钮1_关闭"_s)->click();
    QCOMPARE(f.customerText(id, u"姓名"_s), u"张三"_s);
    QVERIFY(rec.entries.isEmpty());
}

void CustomerWindowTest::pageToolbarGates_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("permission");
    QTest::addColumn<QString>("noSelection");
    // Adding needs no selected row. The empty text tells the test to expect an open window instead
    // of a message.
    QTest::newRow("add") << u"增加"_s << u"客户新增"_s << QString();
    QTest::newRow("edit") << u"编辑"_s << u"客户修改"_s << u"请选择需要修改的数据！"_s;
    QTest::newRow("delete") << u"删除"_s << u"客户删除"_s << u"请选择需要删除的数据！"_s;
    QTest::newRow("view") << u"查看"_s << u"客户查看"_s << u"请选择需要查看的用户！"_s;
}

void CustomerWindowTest::pageToolbarGates()
{
    QFETCH(QString, caption);
    QFETCH(QString, permission);
    QFETCH(QString, noSelection);
    // Each right in this text ends with "|". 客户管理 by itself allows none of the four actions tried
    // here.
    test::PeopleFixture f(u"客户管理|"_s);
    f.addCustomer(u"张三"_s, u"KH1"_s);
    MessageRecorder rec;
    CustomerPage page(f.session);
    page.openPage();
    auto *action = child<QAction>(&page, u"动作_"_s + caption);
    action->trigger();
    SHOPDESK_VERIFY_MESSAGE(rec, u"您无权操作该功能"_s, u"NO"_s, MsgIcon::Warning);
    QVERIFY(!page.customerWindow());

    // The right is granted while the page is already open, so the action has to look at the
    // current text each time it is triggered.
    f.session.permissionText = permission + u'|';
    // Drops the refusal recorded above; otherwise the check for an empty record below would fail.
    rec.clear();
    action->trigger();
    if (noSelection.isEmpty()) {
        QVERIFY(page.customerWindow());
        QVERIFY(rec.entries.isEmpty());
    } else {
        SHOPDESK_VERIFY_MESSAGE(rec, noSelection, u"NO"_s, MsgIcon::Warning);
        QVERIFY(!page.customerWindow());
    }
    // Holds for the delete action as well: without a selected row nothing is removed.
    QCOMPARE(f.count(u"客户"_s), 1);
}

void CustomerWindowTest::pageSearchAndInjection()
{
    test::PeopleFixture f;
    MessageRecorder rec;
    f.addCustomer(u"张三"_s, u"KH1"_s);
    const qint64 oneil = f.addCustomer(u"O'Neil"_s, u"KH2"_s);
    // Gives the row initials with an apostrophe, which the search for "o'n" below has to find.
    QVERIFY(test::write(f.db(), u"update 客户 set 首拼=? where ID=?"_s, {u"O'NEIL"_s, oneil}));
    CustomerPage page(f.session);
    page.openPage();
    QCOMPARE(page.customerModel()->rowCount(), 2);
    QCOMPARE(page.customerModel()->columnCount(), 14);
    // Sections count from 0, so this is the thirteenth of the 14 columns.
    QCOMPARE(page.customerModel()->headerData(12, Qt::Horizontal).toString(), u"加入时间"_s);
    auto *entry = child<QComboBox>(&page, u"组合框_客户查找"_s);
    QCOMPARE(entry->itemText(0), u"客户编号"_s);
    auto *text = child<QLineEdit>(&page, u"编辑框_客户查找条件"_s);
    auto *go = child<QPushButton>(&page, u"按钮_客户开始"_s);

    // Makes one search through the controls, then returns the names the grid lists afterwards.
    const auto searchBy = [&](const QString &caption, const QString &typed) {
        entry->setCurrentIndex(entry->findText(caption));
        text->setText(typed);
        go->click();
        return test::columnTexts(page.customerModel(), CustomerName);
    };
    QCOMPARE(searchBy(u"姓名"_s, u"O'Neil"_s), QStringList{u"O'Neil"_s});
    QCOMPARE(searchBy(u"首拼"_s, u"o'n"_s), QStringList{u"O'Neil"_s});
    QCOMPARE(searchBy(u"姓名"_s, u"' OR '1'='1"_s), QStringList());
    QCOMPARE(searchBy(u"客户编号"_s, u"' OR '1'='1"_s), QStringList());
    // A paste brings no NUL, tab or line break into the box (PostgreSQL
    // would refuse the NUL): the search runs on what is left.
    entry->setCurrentIndex(entry->findText(u"姓名"_s));
    // insert() adds at the cursor, so the text of the previous search has to go first.
    text->clear();
    // Six characters go in: 张, NUL, 三, tab, carriage return and line feed. Two of them may remain.
    text->insert(u"张"_s + QChar(0) + u"三\t\r\n"_s);
    QCOMPARE(text->text(), u"张三"_s);
    go->click();
    QCOMPARE(test::columnTexts(page.customerModel(), CustomerName), QStringList{u"张三"_s});
    QCOMPARE(f.count(u"客户"_s), 2);
    QCOMPARE(f.customerText(oneil, u"姓名"_s), u"O'Neil"_s);
    QVERIFY(rec.entries.isEmpty());
}

void CustomerWindowTest::pageDeleteAsksFirst()
{
    test::PeopleFixture f;
    MessageRecorder rec;
    f.addCustomer(u"张三"_s, u"KH1"_s);
    f.addCustomer(u"李四"_s, u"KH2"_s);
    CustomerPage page(f.session);
    page.openPage();
    selectRow(page, rowOf(page, u"张三"_s));
    // Answers the coming question with no. The single recorded entry below is that question: a
    // declined deletion reports nothing more.
    rec.answers = {false};
    trigger(page, u"删除"_s);
    QCOMPARE(rec.entries.size(), 1);
    QVERIFY(rec.last().question);
    QVERIFY(rec.last().text.startsWith(u"你确定要删除该数据,删除之前请先查看"_s));
    QVERIFY(rec.last().text.endsWith(u"\r\n请谨慎操作"_s));
    QCOMPARE(rec.last().icon, MsgIcon::Warning);
    QCOMPARE(f.count(u"客户"_s), 2);

    // The row is still selected after the refusal, so the same action can be triggered again, now
    // answered with yes.
    rec.answers = {true};
    trigger(page, u"删除"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"数据成功删除！"_s, u"OK"_s, MsgIcon::None);
    QCOMPARE(f.count(u"客户"_s), 1);
    QCOMPARE(test::columnTexts(page.customerModel(), CustomerName), QStringList{u"李四"_s});
}

void CustomerWindowTest::pageHistoryTabs()
{
    test::PeopleFixture f;
    f.addCustomer(u"张三"_s, u"KH1"_s);
    f.addCustomer(u"张三丰"_s, u"KH12"_s);
    f.addRepairCost(u"KH1"_s, u"主板"_s);
    f.addRepairCost(u"KH12"_s, u"电源"_s);
    f.addSalesLine(u"张三"_s, u"电视"_s);
    f.addSalesLine(u"张三丰"_s, u"冰箱"_s);
    CustomerPage page(f.session);
    page.openPage();
    auto *tabs = child<QTabWidget>(&page, u"选择夹_客户"_s);
    QCOMPARE(tabs->tabText(0), u"费用记录"_s);
    QCOMPARE(tabs->tabText(1), u"购买记录"_s);
    // Selecting a customer loads the list of the tab in front. The repair costs appear, while the
    // purchases stay empty until their tab is opened.
    selectRow(page, rowOf(page, u"张三"_s));
    QCOMPARE(test::columnTexts(page.repairModel(), 1), QStringList{u"主板"_s});
    QCOMPARE(page.purchaseModel()->rowCount(), 0);
    // The purchase list is still empty, so changing to its tab loads it for the selected customer.
    tabs->setCurrentIndex(1);
    QCOMPARE(test::columnTexts(page.purchaseModel(), 3), QStringList{u"电视"_s});
    QCOMPARE(page.purchaseModel()->text(0, 1), u"XS1"_s);
    QCOMPARE(page.purchaseModel()->text(0, 2), u"20120501"_s);
    QCOMPARE(page.purchaseModel()->text(0, 8), u"200.2"_s);
    // Now the purchase tab is in front and its list alone follows the selection; the repair list
    // keeps the rows of 张三.
    selectRow(page, rowOf(page, u"张三丰"_s));
    QCOMPARE(test::columnTexts(page.purchaseModel(), 3), QStringList{u"冰箱"_s});
    tabs->setCurrentIndex(0);
    // The repair list was not empty: it still shows the earlier customer's rows
    // until the selection changes.
    QCOMPARE(test::columnTexts(page.repairModel(), 1), QStringList{u"主板"_s});
    // With the repair tab in front again, each change of the selection reloads that list, first
    // for KH1 and then for KH12.
    selectRow(page, rowOf(page, u"张三"_s));
    QCOMPARE(test::columnTexts(page.repairModel(), 1), QStringList{u"主板"_s});
    selectRow(page, rowOf(page, u"张三丰"_s));
    QCOMPARE(test::columnTexts(page.repairModel(), 1), QStringList{u"电源"_s});
    page.resize(760, 480);
    test::saveShot(&page, u"customer-page"_s);
}

void CustomerWindowTest::pageDayFilter()
{
    test::PeopleFixture f;
    f.addCustomer(u"张三"_s, u"KH1"_s, u"2012年5月1日"_s);
    f.addCustomer(u"李四"_s, u"KH2"_s, u"2012年5月11日"_s);
    // Both sales belong to 张三, with the days crossed against those of the customers. Filtering the
    // wrong list, or by the wrong day, would therefore give a different name.
    f.addSalesLine(u"张三"_s, u"电视"_s, u"20120511"_s);
    f.addSalesLine(u"张三"_s, u"冰箱"_s, u"20120501"_s);
    CustomerPage page(f.session);
    page.openPage();
    auto *day = child<QDateEdit>(&page, u"日期框_客户显示"_s);
    // Setting the date is enough to start the filter. The first tab is in front, so it applies to
    // the customers.
    day->setDate(QDate(2012, 5, 11));
    QCOMPARE(test::columnTexts(page.customerModel(), CustomerName), QStringList{u"李四"_s});
    child<QTabWidget>(&page, u"选择夹_客户"_s)->setCurrentIndex(1);
    day->setDate(QDate(2012, 5, 1));
    QCOMPARE(test::columnTexts(page.purchaseModel(), 3), QStringList{u"冰箱"_s});
    // With the purchase tab in front the date filtered the purchases, and the customer grid kept
    // its result for 11 May. 冰箱 is listed although its buyer 张三 is not in that grid, so the day
    // alone decides.
    QCOMPARE(test::columnTexts(page.customerModel(), CustomerName), QStringList{u"李四"_s});
}

SHOPDESK_TEST(CustomerWindowTest)
#include "customerwindow_test.moc"
