/*
 * Drives the expense page through its widgets and checks the grid, the labels, the messages and
 * the stored rows. BooksFixture supplies the database and session, and MessageRecorder stands in
 * for the user at message boxes, noting what was shown and giving the queued answers. A test
 * builds the page, activates it to load the list, then clicks and types as a user would. Saving,
 * modifying and deleting reload the grid, so checks after them see what the database holds.
 */
#include "books_fixture.h"
#include "testregistry.h"
#include "uitestsupport.h"

#include "db/recordtablemodel.h"
#include "db/ui/editsave.h"
#include "finance/expenses.h"
#include "finance/ui/expensepage.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace shopdesk;
using namespace shopdesk::test;
using namespace Qt::StringLiterals;

namespace {
// findText gives -1 for an unknown item, which leaves the box with nothing selected. Choosing the
// item that is already current sends no change signal, so the page does not react to it.
void choose(QWidget *page, const QString &combo, const QString &item)
{
    auto *c = child<QComboBox>(page, combo);
    c->setCurrentIndex(c->findText(item));
}

// A disabled button ignores click(), so a step that relies on this also relies on the button being
// enabled.
void click(QWidget *page, const QString &button) { child<QPushButton>(page, button)->click(); }

// Selecting alone does not open a row for editing; the double click does that, and it is sent as a
// signal because no real mouse is involved.
void selectRow(ExpensePage &page, int row)
{
    page.grid()->selectRow(row);
    emit page.grid()->doubleClicked(page.model()->index(row, 1));
}
} // namespace

// The fixture is declared before the page in each test, so the page is destroyed first, while the
// session it was given still exists.
class ExpensePageTest : public QObject {
    Q_OBJECT
private slots:
    void addSavesAndSumsExactly();
    void emptyFieldsRefused();
    void editShowsRowAndModifyStoresNumber();
    void untouchedAmountKeepsItsStoredValue();
    void doubleClickWithoutRightDoesNothing();
    void deleteAsksAndReloads();
    void periodFollowsBusinessDay();
    void entryBoxesShareTheWidth_data();
    void entryBoxesShareTheWidth();
    void longListSumsWhenWhole();
};

void ExpensePageTest::addSavesAndSumsExactly()
{
    BooksFixture f;
    MessageRecorder rec;
    ExpensePage page(f.session);
    // Before activatePage the label holds its initial "0"; the formatted "￥0.00" appears once the
    // list is loaded.
    QCOMPARE(child<QLabel>(&page, u"标签_收入"_s)->text(), u"0"_s);
    // The page opens on the whole table, before any period is chosen, and a
    // saved entry shows at once, selected.
    page.activatePage();
    QCOMPARE(child<QLabel>(&page, u"标签_收入"_s)->text(), u"￥0.00"_s);
    QVERIFY(!child<QLineEdit>(&page, u"编辑框_开支名称"_s)->isEnabled());
    for (const QString &amount : {u"0.1"_s, u"0.2"_s, u"0.4"_s}) {
        // 增加 has to be clicked again for each entry, because a save disables the fields and the
        // save button.
        click(&page, u"按钮_日常开支增加"_s);
        QVERIFY(child<QPushButton>(&page, u"按钮_日常开支保存"_s)->isEnabled());
        choose(&page, u"组合框_开支类型"_s, u"收入"_s);
        child<QLineEdit>(&page, u"编辑框_开支名称"_s)->setText(u"废品"_s);
        child<QLineEdit>(&page, u"编辑框_支出金额"_s)->setText(amount);
        click(&page, u"按钮_日常开支保存"_s);
    }
    QVERIFY(rec.entries.isEmpty());
    QCOMPARE(page.model()->rowCount(), 3);
    // Rows count from 0, so the third entry saved is row 2.
    QCOMPARE(page.selectedRow(), 2);
    QCOMPARE(page.model()->text(0, ExpenseAmountColumn), u"0.10"_s);
    QCOMPARE(child<QLabel>(&page, u"标签_收入"_s)->text(), u"￥0.70"_s);
    QCOMPARE(child<QLabel>(&page, u"标签_支出"_s)->text(), u"￥0.00"_s);
    QVERIFY(!child<QPushButton>(&page, u"按钮_日常开支保存"_s)->isEnabled());
    QVERIFY(!child<QLineEdit>(&page, u"编辑框_开支名称"_s)->isEnabled());
    const qint64 id = page.model()->text(2, ExpenseIdColumn).toLongLong();
    QCOMPARE(f.text(u"开支"_s, id, u"金额"_s), u"0.4"_s);
    // The test never sets the date box; this is the day the page filled in by itself.
    QCOMPARE(f.text(u"开支"_s, id, u"时间"_s), u"2012年5月1日"_s);
    saveShot(&page, u"expense_page"_s);
}

void ExpensePageTest::emptyFieldsRefused()
{
    BooksFixture f;
    MessageRecorder rec;
    ExpensePage page(f.session);
    page.activatePage();
    click(&page, u"按钮_日常开支增加"_s);
    child<QLineEdit>(&page, u"编辑框_开支名称"_s)->setText(u"电费"_s);
    // The name is filled in but the amount is not, so the missing amount alone brings up the
    // message.
    click(&page, u"按钮_日常开支保存"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"内容不能为空！"_s, u"ON"_s, MsgIcon::None);
    child<QLineEdit>(&page, u"编辑框_支出金额"_s)->setText(u"abc"_s);
    click(&page, u"按钮_日常开支保存"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"金额必须是数字！"_s, u"ON"_s, MsgIcon::None);
    QCOMPARE(f.count(u"开支"_s), 0);
    // After a refusal the form stays open, so the user can correct the entry without starting
    // again.
    QVERIFY(child<QLineEdit>(&page, u"编辑框_开支名称"_s)->isEnabled());
}

void ExpensePageTest::editShowsRowAndModifyStoresNumber()
{
    BooksFixture f;
    MessageRecorder rec;
    // The list follows the order of insertion: 早饭 becomes row 0 and 房租 row 1.
    f.addExpense(u"2012年4月3日"_s, u"早饭"_s, u"支出"_s, u"5"_s);
    const qint64 id = f.addExpense(u"2012年4月30日"_s, u"房租"_s, u"支出"_s, u"1250"_s);
    ExpensePage page(f.session);
    page.activatePage();
    choose(&page, u"组合框_开支显示"_s, u"全部"_s);
    click(&page, u"按钮_日常开支增加"_s); // an earlier add leaves 保存 enabled
    selectRow(page, 1);
    QCOMPARE(child<QLineEdit>(&page, u"编辑框_支出金额"_s)->text(), u"1,250.00"_s);
    QCOMPARE(child<QLineEdit>(&page, u"编辑框_开支名称"_s)->text(), u"房租"_s);
    QCOMPARE(child<QDateEdit>(&page, u"日期框_开支时间"_s)->date(), QDate(2012, 4, 30));
    QCOMPARE(child<QComboBox>(&page, u"组合框_开支类型"_s)->currentText(), u"支出"_s);
    QVERIFY(child<QPushButton>(&page, u"按钮_日常开支修改"_s)->isEnabled());
    // The double click switches the form from adding to modifying. If 保存 stayed enabled, it could
    // store the edited row a second time as a new one.
    QVERIFY(!child<QPushButton>(&page, u"按钮_日常开支保存"_s)->isEnabled());
    child<QLineEdit>(&page, u"编辑框_开支名称"_s)->setText(u"四月房租"_s);
    click(&page, u"按钮_日常开支修改"_s);
    QVERIFY(rec.entries.isEmpty());
    QCOMPARE(f.text(u"开支"_s, id, u"金额"_s), u"1250"_s);
    QCOMPARE(f.text(u"开支"_s, id, u"名称"_s), u"四月房租"_s);
    // Still two rows: the edit replaced the old row and added none.
    QCOMPARE(f.count(u"开支"_s), 2);
    QCOMPARE(page.model()->text(1, ExpenseNameColumn), u"四月房租"_s);
    // The grid was reloaded after the edit, and the changed row is selected again.
    QCOMPARE(page.selectedRow(), 1);
    QVERIFY(!child<QPushButton>(&page, u"按钮_日常开支修改"_s)->isEnabled());
    // 5 + 1250, the total of the whole table.
    QCOMPARE(child<QLabel>(&page, u"标签_支出"_s)->text(), u"￥1,255.00"_s);

    // The row went away on another workstation meanwhile.
    selectRow(page, 1);
    // The row is deleted behind the page's back, after its values were loaded into the form. The
    // update then finds nothing to change and must warn instead of bringing the row back.
    test::write(f.db(), Sql::deleteById(u"开支"_s, id));
    click(&page, u"按钮_日常开支修改"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, changedMeanwhileText(), u"NO"_s, MsgIcon::Warning);
    QCOMPARE(f.count(u"开支"_s), 1);
}

// The grid shows 12.345 as "12.35": a modify that leaves the amount alone
// stores 12.345 again, a typed amount is stored as typed.
void ExpensePageTest::untouchedAmountKeepsItsStoredValue()
{
    BooksFixture f;
    MessageRecorder rec;
    const qint64 id = f.addExpense(u"2012年4月30日"_s, u"邮费"_s, u"支出"_s, u"12.345"_s);
    ExpensePage page(f.session);
    page.activatePage();
    choose(&page, u"组合框_开支显示"_s, u"全部"_s);
    selectRow(page, 0);
    QCOMPARE(child<QLineEdit>(&page, u"编辑框_支出金额"_s)->text(), u"12.35"_s);
    child<QLineEdit>(&page, u"编辑框_开支名称"_s)->setText(u"快递费"_s);
    click(&page, u"按钮_日常开支修改"_s);
    QVERIFY(rec.entries.isEmpty());
    QCOMPARE(f.text(u"开支"_s, id, u"金额"_s), u"12.345"_s);
    QCOMPARE(f.text(u"开支"_s, id, u"名称"_s), u"快递费"_s);

    // The row is opened afresh, because the modify above closed the form.
    selectRow(page, 0);
    // 12.350 equals the 12.35 on display as a number but not as text. It still counts as an edit,
    // and the typed zero is kept.
    child<QLineEdit>(&page, u"编辑框_支出金额"_s)->setText(u"12.350"_s);
    click(&page, u"按钮_日常开支修改"_s);
    QCOMPARE(f.text(u"开支"_s, id, u"金额"_s), u"12.350"_s);
}

void ExpensePageTest::doubleClickWithoutRightDoesNothing()
{
    // These permissions cover the page and adding, with none for modifying. The double click must
    // then leave the form closed without showing a message.
    BooksFixture f(u"开支管理|开支新增|"_s);
    MessageRecorder rec;
    f.addExpense(u"2012年4月3日"_s, u"早饭"_s, u"支出"_s, u"5"_s);
    ExpensePage page(f.session);
    page.activatePage();
    choose(&page, u"组合框_开支显示"_s, u"全部"_s);
    selectRow(page, 0);
    QVERIFY(rec.entries.isEmpty());
    QVERIFY(!child<QLineEdit>(&page, u"编辑框_开支名称"_s)->isEnabled());
    QVERIFY(!child<QPushButton>(&page, u"按钮_日常开支修改"_s)->isEnabled());
}

void ExpensePageTest::deleteAsksAndReloads()
{
    BooksFixture f;
    MessageRecorder rec;
    f.addExpense(u"2012年5月1日"_s, u"早饭"_s, u"支出"_s, u"5"_s);
    f.addExpense(u"2012年5月1日"_s, u"午饭"_s, u"支出"_s, u"10.5"_s);
    ExpensePage page(f.session);
    page.activatePage();
    // The fixture's rows carry the day the page works with, so 当天 lists both.
    choose(&page, u"组合框_开支显示"_s, u"当天"_s);
    click(&page, u"按钮_日常开支删除"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"请选中需要删除的数据！"_s, u"提示！"_s, MsgIcon::None);
    page.grid()->selectRow(0);
    // Queues one refusal. The next delete uses it up, and the one after that, with no answer
    // queued, goes through as confirmed.
    rec.answers = {false};
    click(&page, u"按钮_日常开支删除"_s);
    // Cancel is the default button, so pressing Enter by reflex deletes nothing.
    QVERIFY(rec.last().question && rec.last().cancelIsDefault);
    QCOMPARE(f.count(u"开支"_s), 2);
    // No row is selected again here: refusing the question leaves the selection in place.
    click(&page, u"按钮_日常开支删除"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"删除数据成功！"_s, u"OK"_s, MsgIcon::None);
    QCOMPARE(f.count(u"开支"_s), 1);
    QCOMPARE(page.model()->rowCount(), 1);
    QCOMPARE(page.model()->text(0, ExpenseNameColumn), u"午饭"_s);
    QCOMPARE(child<QLabel>(&page, u"标签_支出"_s)->text(), u"￥10.50"_s);
}

void ExpensePageTest::periodFollowsBusinessDay()
{
    BooksFixture f;
    MessageRecorder rec;
    f.addExpense(u"2012年4月30日"_s, u"四月底"_s, u"支出"_s, u"1"_s);
    f.addExpense(u"2012年4月3日"_s, u"四月初"_s, u"支出"_s, u"2"_s);
    f.addExpense(u"2012年5月1日"_s, u"今天"_s, u"支出"_s, u"4"_s);
    // Replaces the page's idea of today with 30 April, ahead of building the page. Both 当天 and 本月
    // count from this day and not from the computer's date.
    setBusinessDaySource([] { return QDate(2012, 4, 30); });
    ExpensePage page(f.session);
    page.activatePage();
    choose(&page, u"组合框_开支显示"_s, u"当天"_s);
    QCOMPARE(page.model()->rowCount(), 1);
    QCOMPARE(page.model()->text(0, ExpenseNameColumn), u"四月底"_s);
    choose(&page, u"组合框_开支显示"_s, u"本月"_s);
    QCOMPARE(page.model()->rowCount(), 2);
    // 1 + 2 for the two April rows; the 4 of 1 May stays out.
    QCOMPARE(child<QLabel>(&page, u"标签_支出"_s)->text(), u"￥3.00"_s);
    // The search narrows by name and kind.
    choose(&page, u"组合框_开支查询列表"_s, u"名称"_s);
    // Typing is enough to run the search. It finds 今天, a row of 1 May, although the period still
    // says 本月 for April, so the search is not limited by the period.
    child<QLineEdit>(&page, u"编辑框_开支查询"_s)->setText(u"今"_s);
    QCOMPARE(page.model()->rowCount(), 1);
    // 今天 is a 支出, so asking for 收入 as well leaves no row.
    choose(&page, u"组合框_开支类型查找"_s, u"收入"_s);
    QCOMPARE(page.model()->rowCount(), 0);
    QVERIFY(rec.entries.isEmpty());
}

void ExpensePageTest::entryBoxesShareTheWidth_data()
{
    QTest::addColumn<int>("width");
    // The page's room in the main window at 932x676 and at 1366x768.
    QTest::newRow("default") << 790;
    QTest::newRow("1366x768") << 1224;
}

// No box of the entry form takes the width from the others: the date stays
// a date box, 分类 as wide as it.
void ExpensePageTest::entryBoxesShareTheWidth()
{
    QFETCH(int, width);
    BooksFixture f;
    ExpensePage page(f.session);
    page.resize(width, 600);
    page.show();
    // Widths are final only after the window is shown and laid out; measured earlier, they would
    // be those of an unfinished layout.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const auto *date = child<QDateEdit>(&page, u"日期框_开支时间"_s);
    const auto *kind = child<QComboBox>(&page, u"组合框_开支类型"_s);
    const auto *category = child<QComboBox>(&page, u"组合框_开支分类"_s);
    // Two pixels are allowed for the remainder when the layout divides the width.
    QVERIFY2(qAbs(date->width() - category->width()) <= 2,
             qPrintable(u"%1 %2"_s.arg(date->width()).arg(category->width())));
    QVERIFY2(qAbs(kind->width() - category->width()) <= 2,
             qPrintable(u"%1 %2"_s.arg(kind->width()).arg(category->width())));
    // Equal boxes could still all be too narrow, so a minimum applies too: 790 / 5 = 158 and 1224
    // / 5 = 244 in whole pixels.
    QVERIFY(category->width() >= width / 5);
    test::saveShot(&page, u"expense-entry-%1"_s.arg(width));
}

// A long day book shows its first screen at once; the totals, exact, once
// every row is read; a saved entry is selected when its row comes.
void ExpensePageTest::longListSumsWhenWhole()
{
    BooksFixture f;
    MessageRecorder rec;
    {
        // One transaction for the 250 inserts spares a commit per row. The block ends before the
        // page is built, so the transaction is closed by the time the page reads.
        Transaction tx(f.db(), Tx::Write);
        for (int i = 0; i < 250; ++i)
            f.addExpense(u"2012年4月3日"_s, u"早饭%1"_s.arg(i), u"支出"_s, u"0.1"_s);
        QVERIFY(tx.commit());
    }
    ExpensePage page(f.session);
    page.activatePage();
    // The event loop has not run since activatePage, so just the first slice is in the model.
    // QTRY_COMPARE below runs the loop and lets the rest arrive.
    QCOMPARE(page.model()->rowCount(), int(RecordTableModel::firstSliceRows));
    QTRY_COMPARE(page.model()->rowCount(), 250);
    // 250 × 0.1 comes to exactly 25.
    QCOMPARE(child<QLabel>(&page, u"标签_支出"_s)->text(), u"￥25.00"_s);
    QCOMPARE(page.model()->text(249, ExpenseNameColumn), u"早饭249"_s);
    QCOMPARE(page.model()->text(249, ExpenseAmountColumn), u"0.10"_s);
    click(&page, u"按钮_日常开支增加"_s);
    choose(&page, u"组合框_开支类型"_s, u"支出"_s);
    child<QLineEdit>(&page, u"编辑框_开支名称"_s)->setText(u"午饭"_s);
    child<QLineEdit>(&page, u"编辑框_支出金额"_s)->setText(u"12.5"_s);
    click(&page, u"按钮_日常开支保存"_s);
    // The save restarts the gradual loading. The new row is the last, index 250, so it can be
    // selected only when the loading gets that far.
    QVERIFY(page.model()->filling());
    QTRY_COMPARE(page.selectedRow(), 250);
    QCOMPARE(page.model()->text(250, ExpenseNameColumn), u"午饭"_s);
    // 25 + 12.5. The label is polled because the sum waits for the complete list.
    QTRY_COMPARE(child<QLabel>(&page, u"标签_支出"_s)->text(), u"￥37.50"_s);
    QVERIFY(rec.entries.isEmpty());
}

SHOPDESK_TEST(ExpensePageTest)
#include "expensepage_test.moc"
