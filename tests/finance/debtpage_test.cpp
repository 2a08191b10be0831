/*
 * Works the debt page and the windows it opens as a clerk would: by triggering actions, filling
 * boxes and clicking buttons, then comparing messages, lists and stored rows. The page leads to
 * the account window for adding and editing, and to the statement window, which in turn opens the
 * repayment window. Tests ask the parent for the window it has open and go on from there. The
 * message recorder is created before the page, so that it is in place for whatever the page
 * reports.
 */
#include "books_fixture.h"
#include "testregistry.h"
#include "uitestsupport.h"

#include "db/recordtablemodel.h"
#include "finance/debts.h"
#include "finance/repayments.h"
#include "finance/ui/debtaccountwindow.h"
#include "finance/ui/debtpage.h"
#include "finance/ui/debtstatementwindow.h"
#include "finance/ui/repaymentwindow.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QTest>

using namespace shopdesk;
using namespace shopdesk::test;
using namespace Qt::StringLiterals;

namespace {
// The action is found by its object name, a fixed prefix plus the caption. QAction::trigger does
// nothing on a disabled action, so a missing effect can also mean that the action was off.
void trigger(QWidget *page, const QString &caption) { child<QAction>(page, u"动作_"_s + caption)->trigger(); }
// QAbstractButton::click is ignored while the button is disabled, just as a mouse click would be.
void click(QWidget *w, const QString &button) { child<QPushButton>(w, button)->click(); }
void setText(QWidget *w, const QString &box, const QString &text) { child<QLineEdit>(w, box)->setText(text); }
// Makes the row current, which is what the page's edit, delete and repayment actions go by. A test
// that leaves this out gets the message asking for a selection.
void selectRow(DebtPage &page, int row) { page.list()->setCurrentIndex(page.model()->index(row, 0)); }
} // namespace

class DebtPageTest : public QObject {
    Q_OBJECT
private slots:
    void addThroughWindow();
    void customerPickUpFillsFields();
    void customerPickUpListsManyNames();
    void editShowsOtherForUnknownType();
    void searchNeedsText();
    void pastedControlCharactersDropped();
    void doubleClickPassesTheGate();
    void deleteAsksAndTakesEverything();
    void statementAndRepayment();
    void repaymentAmountBox();
};

void DebtPageTest::addThroughWindow()
{
    BooksFixture f;
    MessageRecorder rec;
    DebtPage page(f.session);
    page.activatePage();
    trigger(&page, u"增加"_s);
    DebtAccountWindow *w = page.accountWindow();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), u"欠款新增"_s);
    QCOMPARE(child<QLineEdit>(w, u"编辑框_账号"_s)->text(), u"QK2012511"_s);
    QCOMPARE(child<QLineEdit>(w, u"编辑框_信用度"_s)->text(), u"0"_s);
    // The name has not been typed yet either, but the message is about the contact, so that check
    // comes first. The window stays open, and the test goes on with the same pointer.
    click(w, u"按钮_新增"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"联系人不能为空！"_s, u"NO"_s, MsgIcon::None);
    setText(w, u"编辑框_联系人"_s, u"李四"_s);
    setText(w, u"编辑框_名称"_s, u"宏达"_s);
    // The initials follow the name while it is typed: 宏达 gives hd, the first letters of its two
    // syllables.
    QCOMPARE(child<QLineEdit>(w, u"编辑框_名称首拼"_s)->text(), u"hd"_s);
    child<QRadioButton>(w, u"单选框_可透支"_s)->setChecked(true);
    saveShot(w, u"debt_account_window"_s);
    click(w, u"按钮_新增"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"增加成功！"_s, u"OK"_s, MsgIcon::None);
    // The page has taken in the new account by itself; the test does not reload it.
    QCOMPARE(page.model()->rowCount(), 1);
    QCOMPARE(page.model()->text(0, DebtNumberColumn), u"QK2012511"_s);
    QCOMPARE(page.model()->text(0, DebtPropertyColumn), u"可欠款"_s);
    // No type was chosen in the window, so this is its default.
    QCOMPARE(page.model()->text(0, DebtTypeColumn), u"其他"_s);
    QCOMPARE(page.model()->text(0, DebtBalanceColumn), u"0"_s);
    trigger(&page, u"增加"_s);
    // The window is asked for again instead of going on with w, whose work ended with the
    // successful save. The number has moved from 1 to 2 because an account was stored.
    QCOMPARE(child<QLineEdit>(page.accountWindow(), u"编辑框_账号"_s)->text(), u"QK2012512"_s);
}

void DebtPageTest::customerPickUpFillsFields()
{
    BooksFixture f;
    MessageRecorder rec;
    f.insert(u"客户"_s, {{u"编号"_s, u"KH7"_s}, {u"姓名"_s, u"张三"_s}, {u"首拼"_s, u"ZS"_s},
                         {u"单位"_s, u"张记"_s}, {u"手机"_s, u"139"_s}, {u"电话"_s, QString()}});
    DebtPage page(f.session);
    trigger(&page, u"增加"_s);
    DebtAccountWindow *w = page.accountWindow();
    click(w, u"按钮3"_s);
    // isHidden looks at the frame's own flag. isVisible would also depend on the windows around it
    // being shown.
    QVERIFY(!child<QFrame>(w, u"外形框2"_s)->isHidden());
    setText(w, u"编辑框_首拼"_s, u"zs"_s);
    auto *names = child<QComboBox>(w, u"组合框_客户"_s);
    QCOMPARE(names->count(), 1);
    // QComboBox emits activated only when a user picks an entry, not when code sets the index, so
    // the test sends the signal itself.
    emit names->activated(0);
    QCOMPARE(child<QLineEdit>(w, u"编辑框_联系人"_s)->text(), u"张三"_s);
    QCOMPARE(child<QLineEdit>(w, u"编辑框_编号"_s)->text(), u"KH7"_s);
    QCOMPARE(child<QLineEdit>(w, u"编辑框_名称"_s)->text(), u"张记"_s);
    // The trailing space is the separator between the mobile number and the empty phone.
    QCOMPARE(child<QLineEdit>(w, u"编辑框_电话"_s)->text(), u"139 "_s);
    // Taking over a customer fills the name, and the initials follow as if it had been typed: 张记
    // gives zj.
    QCOMPARE(child<QLineEdit>(w, u"编辑框_名称首拼"_s)->text(), u"zj"_s);
    QVERIFY(child<QFrame>(w, u"外形框2"_s)->isHidden());
    // The search box is emptied along with hiding the frame, so the next pick-up starts fresh.
    QVERIFY(child<QLineEdit>(w, u"编辑框_首拼"_s)->text().isEmpty());

    // A customer without a company lends the account its own name; long
    // numbers show from their start.
    f.insert(u"客户"_s, {{u"编号"_s, u"KH8"_s}, {u"姓名"_s, u"李四"_s}, {u"首拼"_s, u"LS"_s}, {u"单位"_s, QString()},
                         {u"手机"_s, u"13912345678"_s}, {u"电话"_s, u"0571-12345678-8001"_s}});
    // The customer was inserted while the window was open and is still found, since the names are
    // looked up when the initials change.
    click(w, u"按钮3"_s);
    setText(w, u"编辑框_首拼"_s, u"ls"_s);
    emit names->activated(0);
    QCOMPARE(child<QLineEdit>(w, u"编辑框_名称"_s)->text(), u"李四"_s);
    QCOMPARE(child<QLineEdit>(w, u"编辑框_名称首拼"_s)->text(), u"ls"_s);
    QCOMPARE(child<QLineEdit>(w, u"编辑框_电话"_s)->text(), u"13912345678 0571-12345678-8001"_s);
    // QLineEdit leaves the cursor at the end after setText, which would scroll a long text to its
    // tail, so the window has to move it back to 0.
    QCOMPARE(child<QLineEdit>(w, u"编辑框_电话"_s)->cursorPosition(), 0);
}

void DebtPageTest::customerPickUpListsManyNames()
{
    // More names than one slice: the rest come from the event loop, and the
    // last one found can be taken as the first.
    BooksFixture f;
    MessageRecorder rec;
    constexpr int many = 1200;
    for (int i = 0; i < many; ++i)
        f.insert(u"客户"_s, {{u"编号"_s, u"KH%1"_s.arg(i)}, {u"姓名"_s, u"赵%1"_s.arg(i)}, {u"首拼"_s, u"ZZ"_s},
                             {u"单位"_s, u"赵记%1"_s.arg(i)}, {u"手机"_s, u"139"_s}, {u"电话"_s, QString()}});
    DebtPage page(f.session);
    trigger(&page, u"增加"_s);
    DebtAccountWindow *w = page.accountWindow();
    click(w, u"按钮3"_s);
    setText(w, u"编辑框_首拼"_s, u"zz"_s);
    auto *names = child<QComboBox>(w, u"组合框_客户"_s);
    // No entry may be current while the list fills, or the box would show a customer the clerk has
    // not picked.
    QCOMPARE(names->currentIndex(), -1);
    // Has to be checked before the event loop runs again: typing has returned with only part of
    // the 1200 names in the box.
    QVERIFY(names->count() < many);
    // QTRY_COMPARE keeps the event loop running until the count fits or its timeout ends, which
    // gives the remaining slices their turn.
    QTRY_COMPARE(names->count(), many);
    emit names->activated(many - 1);
    // The last index is 1199, so KH1199 and 赵记1199 are expected. An entry from a later slice has
    // to lead to its own customer.
    QCOMPARE(child<QLineEdit>(w, u"编辑框_编号"_s)->text(), u"KH%1"_s.arg(many - 1));
    QCOMPARE(child<QLineEdit>(w, u"编辑框_名称"_s)->text(), u"赵记%1"_s.arg(many - 1));
    QVERIFY(child<QFrame>(w, u"外形框2"_s)->isHidden());
    // A pick empties the list, ready for the next search.
    QCOMPARE(names->count(), 0);
    QVERIFY(rec.entries.isEmpty());
}

void DebtPageTest::editShowsOtherForUnknownType()
{
    BooksFixture f;
    MessageRecorder rec;
    const qint64 id = f.addAccount(u"QK1"_s, u"30"_s, u"2"_s);
    // Written straight to the table, since the point is a type that the window's list does not
    // offer.
    test::write(f.db(), Sql::updateById(u"欠款"_s, {{u"类型"_s, u"未知"_s}}, id));
    DebtPage page(f.session);
    page.activatePage();
    // Nothing is selected after the page opens, so the edit stops with a warning.
    trigger(&page, u"编辑"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"请选择需要修改的数据！"_s, u"NO"_s, MsgIcon::Warning);
    selectRow(page, 0);
    trigger(&page, u"编辑"_s);
    DebtAccountWindow *w = page.accountWindow();
    QCOMPARE(w->windowTitle(), u"欠款修改"_s);
    // Adding and editing share one window: the button keeps its object name and only its caption
    // changes.
    QCOMPARE(child<QPushButton>(w, u"按钮_新增"_s)->text(), u"修改"_s);
    QCOMPARE(child<QComboBox>(w, u"组合框_类型"_s)->currentText(), u"其他"_s);
    QCOMPARE(child<QLineEdit>(w, u"编辑框_账号"_s)->text(), u"QK1"_s);
    QVERIFY(child<QRadioButton>(w, u"单选框_可透支"_s)->isChecked());
    setText(w, u"编辑框_电话"_s, u"0571-9"_s);
    click(w, u"按钮_新增"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"数据修改成功！"_s, u"OK"_s, MsgIcon::None);
    // The clerk changed only the phone, yet the unknown type is replaced by what the box showed,
    // because the edit stores the type from the form.
    QCOMPARE(f.text(u"欠款"_s, id, u"类型"_s), u"其他"_s);
    QCOMPARE(f.text(u"欠款"_s, id, u"电话"_s), u"0571-9"_s);
    // Balance and credit are not the edit window's to change and keep the values 30 and 2.
    QCOMPARE(f.text(u"欠款"_s, id, u"欠款余额"_s), u"30"_s);
    QCOMPARE(f.text(u"欠款"_s, id, u"信用度"_s), u"2"_s);
    QCOMPARE(page.model()->text(0, DebtPhoneColumn), u"0571-9"_s);
    // The list was refreshed after the save, and the edited row is selected again.
    QCOMPARE(page.selectedRow(), 0);
}

// A paste brings no NUL, tab or line break into the search box: the search
// runs on what is left, on every engine (PostgreSQL refuses a NUL in text).
void DebtPageTest::pastedControlCharactersDropped()
{
    BooksFixture f;
    MessageRecorder rec;
    f.addAccount(u"QK1"_s);
    f.addAccount(u"QK2"_s, u"1"_s, u"0"_s, u"赵六"_s);
    DebtPage page(f.session);
    page.activatePage();
    auto *text = child<QLineEdit>(&page, u"编辑框_欠款查找条件"_s);
    // Six characters go in and two remain. The NUL sits between the two letters of the name, so
    // dropping only the ends would not be enough.
    text->insert(u"赵"_s + QChar(0) + u"六\t\r\n"_s);
    QCOMPARE(text->text(), u"赵六"_s);
    click(&page, u"按钮_欠款开始"_s);
    // Passes the recorded texts to the failure output, so an unexpected message can be read there.
    QVERIFY2(rec.entries.isEmpty(), qPrintable(rec.texts().join(u'|')));
    QCOMPARE(page.model()->rowCount(), 1);
    QCOMPARE(page.model()->text(0, DebtNumberColumn), u"QK2"_s);
}

void DebtPageTest::searchNeedsText()
{
    BooksFixture f;
    MessageRecorder rec;
    f.addAccount(u"QK1"_s);
    f.addAccount(u"QK2"_s, u"1"_s, u"0"_s, u"赵六"_s);
    DebtPage page(f.session);
    page.activatePage();
    click(&page, u"按钮_欠款开始"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"查询条件不能为空！"_s, u"NO"_s, MsgIcon::None);
    // The refused search leaves the list as it was, with both accounts.
    QCOMPARE(page.model()->rowCount(), 2);
    setText(&page, u"编辑框_欠款查找条件"_s, u"赵"_s);
    click(&page, u"按钮_欠款开始"_s);
    QCOMPARE(page.model()->rowCount(), 1);
    QCOMPARE(page.model()->text(0, DebtNumberColumn), u"QK2"_s);

    // An account added now shows at once, selected, though the search would
    // not find it; a deletion shows the whole table too.
    trigger(&page, u"增加"_s);
    DebtAccountWindow *w = page.accountWindow();
    setText(w, u"编辑框_联系人"_s, u"李四"_s);
    setText(w, u"编辑框_名称"_s, u"宏达"_s);
    click(w, u"按钮_新增"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"增加成功！"_s, u"OK"_s, MsgIcon::None);
    // The filtered list had one row; three means that the search was dropped and the new account
    // is included.
    QCOMPARE(page.model()->rowCount(), 3);
    // The row is taken from the selection and not assumed, so the check does not depend on how the
    // list is sorted.
    const int row = page.list()->currentIndex().row();
    QCOMPARE(page.model()->text(row, DebtNumberColumn), u"QK2012511"_s);
    setText(&page, u"编辑框_欠款查找条件"_s, u"赵"_s);
    click(&page, u"按钮_欠款开始"_s);
    selectRow(page, 0);
    // No answer was prepared, and the recorder then agrees to the question. The search had left
    // one row, so the two rows below are the whole table of three less the deleted account.
    trigger(&page, u"删除"_s);
    QCOMPARE(page.model()->rowCount(), 2);
}

void DebtPageTest::doubleClickPassesTheGate()
{
    // These rights cover the page but not the statement that a double click opens.
    BooksFixture f(u"欠款管理|"_s);
    MessageRecorder rec;
    f.addAccount(u"QK1"_s);
    DebtPage page(f.session);
    page.activatePage();
    // A double click beside the rows delivers an invalid index. It must end quietly, before the
    // rights are even asked about.
    emit page.list()->doubleClicked(QModelIndex());
    QVERIFY(rec.entries.isEmpty());
    selectRow(page, 0);
    emit page.list()->doubleClicked(page.model()->index(0, 0));
    SHOPDESK_VERIFY_MESSAGE(rec, u"您无权操作该功能"_s, u"NO"_s, MsgIcon::Warning);
    QVERIFY(!page.statementWindow());
    // The rights change while the page is open and count at the next double click, so the page has
    // to read them from the session at that moment and not keep a copy.
    f.session.permissionText = allBookRights;
    emit page.list()->doubleClicked(page.model()->index(0, 0));
    QVERIFY(page.statementWindow());
}

void DebtPageTest::deleteAsksAndTakesEverything()
{
    BooksFixture f;
    MessageRecorder rec;
    f.addAccount(u"QK1"_s);
    f.addAccount(u"QK2"_s);
    f.addLine(u"QK1"_s, u"XS1"_s, u"5"_s, u"5"_s);
    f.addLine(u"QK1"_s, u"XS2"_s, u"5"_s, u"5"_s);
    f.addRepaymentRecord(u"QK1"_s, u"XS1"_s);
    DebtPage page(f.session);
    page.activatePage();
    trigger(&page, u"删除"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"请选择需要删除的数据！"_s, u"NO"_s, MsgIcon::Warning);
    selectRow(page, 0);
    // The first question is answered with no and nothing may be removed. The second delete finds
    // no prepared answer and goes through.
    rec.answers = {false};
    trigger(&page, u"删除"_s);
    // Cancel has to be the default button, so that pressing Enter by habit does not delete an
    // account with its history.
    QVERIFY(rec.last().question && rec.last().cancelIsDefault);
    QCOMPARE(f.count(u"欠款详细"_s), 2);
    trigger(&page, u"删除"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"欠款账号成功删除！"_s, u"OK"_s, MsgIcon::None);
    QCOMPARE(f.count(u"欠款"_s), 1);
    QCOMPARE(f.count(u"欠款详细"_s), 0);
    QCOMPARE(f.count(u"回款记录"_s), 0);
    QCOMPARE(page.model()->rowCount(), 1);
    QCOMPARE(page.model()->text(0, DebtNumberColumn), u"QK2"_s);
    // The bar ends at 4, which agrees with the rows removed: two lines, one repayment and the
    // account itself.
    QCOMPARE(child<QProgressBar>(&page, u"进度条_删除欠款"_s)->value(), 4);
    QVERIFY(child<QFrame>(&page, u"外形框_删除欠款"_s)->isHidden());
}

void DebtPageTest::statementAndRepayment()
{
    BooksFixture f;
    MessageRecorder rec;
    f.insert(u"客户"_s, {{u"编号"_s, u"KH1"_s}, {u"姓名"_s, u"王五"_s}});
    const qint64 account = f.addAccount(u"QK1"_s, u"100"_s, u"0"_s);
    const qint64 line = f.addLine(u"QK1"_s, u"XS1"_s, u"100"_s, u"100"_s);
    // Paid in full with nothing outstanding, so it stays out of the statement's opening view and
    // turns up only after the display mode is changed.
    f.addLine(u"QK1"_s, u"XS0"_s, u"9"_s, u"0"_s, u"已付"_s);
    // The sale holds the customer's number, KH1. The statement has to find the name 王五 through the
    // customer table, which is why both rows are inserted.
    f.insert(u"销售详细"_s, {{u"主单据"_s, u"XS1"_s}, {u"客户"_s, u"KH1"_s}, {u"名称"_s, u"电视"_s},
                             {u"型号"_s, u"T1"_s}, {u"数量"_s, u"1"_s}, {u"单价"_s, u"100"_s},
                             {u"合计"_s, u"100"_s}, {u"时间"_s, u"20120402"_s}});
    DebtPage page(f.session);
    page.activatePage();
    selectRow(page, 0);
    trigger(&page, u"回款"_s);
    DebtStatementWindow *s = page.statementWindow();
    QVERIFY(s);
    QCOMPARE(child<QComboBox>(s, u"组合框_显示方式"_s)->currentText(), u"显示欠款"_s);
    QCOMPARE(s->lines()->rowCount(), 1);
    QCOMPARE(s->lines()->text(0, LineCustomerColumn), u"王五"_s);
    click(s, u"按钮_单项付款"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"选中要操作的单号！"_s, u"NO"_s, MsgIcon::Information);
    // Making a line current loads the sold items of its document into the second list.
    s->lineList()->setCurrentIndex(s->lines()->index(0, 0));
    QCOMPARE(s->items()->rowCount(), 1);
    QCOMPARE(s->items()->text(0, 1), u"王五"_s);
    QCOMPARE(s->items()->text(0, 7), u"20120402"_s);
    saveShot(s, u"debt_statement"_s);

    click(s, u"按钮_单项付款"_s);
    RepaymentWindow *r = s->repaymentWindow();
    QVERIFY(r);
    QCOMPARE(child<QLineEdit>(r, u"编辑框_单据"_s)->text(), u"XS1"_s);
    QCOMPARE(child<QLineEdit>(r, u"编辑框_经手人"_s)->text(), u"admin"_s);
    // Hour, minute and second are written without leading zeros, as in 14点5分3秒 for 14:05:03.
    QCOMPARE(r->stamp(), u"14点5分3秒执行回款操作 "_s);
    setText(r, u"编辑框_金额"_s, u"30"_s);
    // The remainder follows the typing, 100 - 30 = 70, before anything is stored.
    QCOMPARE(child<QLabel>(r, u"标签_合计"_s)->text(), u"70"_s);
    child<QRadioButton>(r, u"单选框_好评"_s)->setChecked(true);
    saveShot(r, u"repayment_window"_s);
    click(r, u"按钮_回款"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"回款成功！"_s, u"OK"_s, MsgIcon::None);
    // The repayment has to arrive in three places: the line's outstanding amount, the account's
    // balance and, through the good rating, the credit, which rises from 0 to 1.
    QCOMPARE(f.text(u"欠款详细"_s, line, u"还欠"_s), u"70"_s);
    QCOMPARE(f.text(u"欠款"_s, account, u"欠款余额"_s), u"70"_s);
    QCOMPARE(f.text(u"欠款"_s, account, u"信用度"_s), u"1"_s);
    // The open statement shows the new amount without being opened again.
    QCOMPARE(s->lines()->text(0, LineOutstandingColumn), u"70"_s);

    // The entry at index 2 lists the paid lines, so XS0 takes the place of XS1.
    child<QComboBox>(s, u"组合框_显示方式"_s)->setCurrentIndex(2);
    QCOMPARE(s->lines()->rowCount(), 1);
    QCOMPARE(s->lines()->text(0, LineDocumentColumn), u"XS0"_s);
    s->lineList()->setCurrentIndex(s->lines()->index(0, 0));
    click(s, u"按钮_单项付款"_s);
    // A line that owes nothing can be opened to look at, but both the amount and the button are
    // locked.
    QVERIFY(!child<QPushButton>(s->repaymentWindow(), u"按钮_回款"_s)->isEnabled());
    QVERIFY(!child<QLineEdit>(s->repaymentWindow(), u"编辑框_金额"_s)->isEnabled());
}

void DebtPageTest::repaymentAmountBox()
{
    BooksFixture f;
    MessageRecorder rec;
    f.addAccount(u"QK1"_s, u"33.3"_s, u"0"_s);
    const qint64 line = f.addLine(u"QK1"_s, u"XS1"_s, u"33.3"_s, u"33.3"_s);
    f.addRepaymentRecord(u"QK1"_s, u"XS1"_s);
    // Opened directly, without page or statement. Money::parse returns an optional, which is
    // dereferenced at once because the literal is a valid amount.
    RepaymentWindow w(f.session, {line, u"XS1"_s, u"QK1"_s, *Money::parse(u"33.3"), *Money::parse(u"33.3")});
    QCOMPARE(w.repayments()->rowCount(), 1);
    auto *amount = child<QLineEdit>(&w, u"编辑框_金额"_s);
    auto *left = child<QLabel>(&w, u"标签_合计"_s);
    QCOMPARE(left->text(), u"33.3"_s);
    // A lone minus is refused while typing, before any digit follows, and the box is emptied.
    amount->setText(u"-"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"严禁输入负数"_s, u"NO"_s, MsgIcon::Warning);
    QVERIFY(amount->text().isEmpty());
    // 100.5 is more than the 33.3 owed, so it is rejected at once. The remainder goes back to the
    // full debt together with the emptied box.
    amount->setText(u"100.5"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"金额不能大于欠款金额！"_s, u"NO"_s, MsgIcon::Warning);
    QVERIFY(amount->text().isEmpty());
    QCOMPARE(left->text(), u"33.3"_s);
    amount->setText(u"11.1"_s);
    QCOMPARE(left->text(), u"22.2"_s);
    // These inputs are judged when the button is pressed, and zero, text and an empty box have a
    // message each.
    for (const auto &[typed, message] : {std::pair{u"0"_s, u"回款金额必须大于零！"_s},
                                         std::pair{u"abc"_s, u"回款金额必须是数字！"_s},
                                         std::pair{QString(), u"回款金额不能为空！"_s}}) {
        amount->setText(typed);
        click(&w, u"按钮_回款"_s);
        SHOPDESK_VERIFY_MESSAGE(rec, message, u"NO"_s, MsgIcon::Warning);
    }
    // A valid amount is put back first, so the overlong remark is the only thing left to refuse.
    amount->setText(u"11.1"_s);
    child<QPlainTextEdit>(&w, u"编辑框_备注"_s)->setPlainText(QString(10000, u'x'));
    click(&w, u"按钮_回款"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"备注不能超过50个字！"_s, u"NO"_s, MsgIcon::Warning);
    // The one record is the one the fixture added at the start. None of the refused attempts
    // stored a repayment or touched the debt.
    QCOMPARE(f.count(u"回款记录"_s), 1);
    QCOMPARE(f.text(u"欠款详细"_s, line, u"还欠"_s), u"33.3"_s);
}

SHOPDESK_TEST(DebtPageTest)
#include "debtpage_test.moc"
