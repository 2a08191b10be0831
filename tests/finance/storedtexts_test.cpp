/*
 * Types amounts into the expense page and the repayment window and checks the text that reaches
 * the database. Both tests take rows of typed and stored text and work the widgets as a clerk
 * would, with a MessageRecorder catching the messages. What is stored is compared separately from
 * what the grid lists or what is left to pay, because those are written in formats of their own.
 */
#include "books_fixture.h"
#include "testregistry.h"

#include "db/recordtablemodel.h"
#include "finance/expenses.h"
#include "finance/repayments.h"
#include "finance/ui/debtpage.h"
#include "finance/ui/debtstatementwindow.h"
#include "finance/ui/expensepage.h"
#include "finance/ui/repaymentwindow.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeView>

using namespace shopdesk;
using namespace shopdesk::test;
using namespace Qt::StringLiterals;

namespace {
void click(QWidget *w, const QString &button) { child<QPushButton>(w, button)->click(); }
} // namespace

// An amount the clerk types is stored as typed once it is an amount
// ("1250.50" stays "1250.50"); text that is not plain digits is stored as
// the amount's own text.
class FinanceStoredTextsTest : public QObject {
    Q_OBJECT
private slots:
    void expenseAmountIsStoredAsTyped_data();
    void expenseAmountIsStoredAsTyped();
    void repaymentIsStoredAsTyped_data();
    void repaymentIsStoredAsTyped();
};

void FinanceStoredTextsTest::expenseAmountIsStoredAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("listed"); // the grid's own format
    QTest::newRow("1250.50") << u"1250.50"_s << u"1250.50"_s << u"1,250.50"_s;
    QTest::newRow("blanks around") << u" 12.50 "_s << u"12.50"_s << u"12.50"_s;
    QTest::newRow("whole") << u"300"_s << u"300"_s << u"300.00"_s;
    // Text with separators is an amount but not plain digits, so its own text is stored: 1250.5,
    // without the closing zero that plain typing would keep.
    QTest::newRow("separators") << u"1,250.50"_s << u"1250.5"_s << u"1,250.50"_s;
    QTest::newRow("yuan sign") << u"￥3.00"_s << u"3"_s << u"3.00"_s;
}

void FinanceStoredTextsTest::expenseAmountIsStoredAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, listed);
    BooksFixture f;
    MessageRecorder rec;
    ExpensePage page(f.session);
    page.activatePage();
    click(&page, u"按钮_日常开支增加"_s);
    child<QLineEdit>(&page, u"编辑框_开支名称"_s)->setText(u"房租"_s);
    child<QLineEdit>(&page, u"编辑框_支出金额"_s)->setText(typed);
    click(&page, u"按钮_日常开支保存"_s);
    QVERIFY2(rec.entries.isEmpty(), qPrintable(rec.texts().join(u'|')));
    QCOMPARE(page.model()->rowCount(), 1);
    // The id comes from the listed row, so the stored text can be read past the grid's formatting.
    const qint64 id = page.model()->text(0, ExpenseIdColumn).toLongLong();
    QCOMPARE(f.text(u"开支"_s, id, u"金额"_s), stored);
    QCOMPARE(page.model()->text(0, ExpenseAmountColumn), listed);

    // A modify that leaves the amount alone keeps it as stored.
    page.grid()->selectRow(0);
    // The signal is emitted directly, in place of a mouse event on the grid. It has to come before
    // the edits, since the modify below acts on the row opened here.
    emit page.grid()->doubleClicked(page.model()->index(0, 1));
    child<QLineEdit>(&page, u"编辑框_开支名称"_s)->setText(u"五月房租"_s);
    click(&page, u"按钮_日常开支修改"_s);
    QVERIFY2(rec.entries.isEmpty(), qPrintable(rec.texts().join(u'|')));
    QCOMPARE(f.text(u"开支"_s, id, u"名称"_s), u"五月房租"_s);
    // Writing back the listed text would have put 1,250.50 in place of 1250.50.
    QCOMPARE(f.text(u"开支"_s, id, u"金额"_s), stored);
}

void FinanceStoredTextsTest::repaymentIsStoredAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("left");
    QTest::newRow("11.10") << u"11.10"_s << u"11.10"_s << u"22.2"_s;
    QTest::newRow("11.1") << u"11.1"_s << u"11.1"_s << u"22.2"_s;
    // A third decimal can't stay as typed: 11.105 is rounded to 11.11, and 33.30 − 11.11 leaves
    // 22.19.
    QTest::newRow("finer than the fen") << u"11.105"_s << u"11.11"_s << u"22.19"_s;
    QTest::newRow("yuan sign") << u"￥11.10"_s << u"11.1"_s << u"22.2"_s;
}

// Goes the clerk's whole way: select the debt, open its statement, select the line, open the
// repayment window, type and confirm. Each window is reached through the one before, so the order
// can't change.
void FinanceStoredTextsTest::repaymentIsStoredAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, left);
    BooksFixture f;
    MessageRecorder rec;
    const qint64 account = f.addAccount(u"QK1"_s, u"33.30"_s, u"0"_s);
    const qint64 line = f.addLine(u"QK1"_s, u"XS1"_s, u"33.30"_s, u"33.30"_s);
    DebtPage page(f.session);
    page.activatePage();
    // The action works on the current row, so the row is chosen first.
    page.list()->setCurrentIndex(page.model()->index(0, 0));
    child<QAction>(&page, u"动作_回款"_s)->trigger();
    DebtStatementWindow *statement = page.statementWindow();
    QVERIFY(statement);
    statement->lineList()->setCurrentIndex(statement->lines()->index(0, 0));
    click(statement, u"按钮_单项付款"_s);
    RepaymentWindow *w = statement->repaymentWindow();
    QVERIFY(w);
    // What the line owes shows as the statement lists it.
    QCOMPARE(statement->lines()->text(0, LineOutstandingColumn), u"33.30"_s);
    QCOMPARE(child<QLabel>(w, u"标签_合计"_s)->text(), u"33.30"_s);
    child<QLineEdit>(w, u"编辑框_金额"_s)->setText(typed);
    click(w, u"按钮_回款"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"回款成功！"_s, u"OK"_s, MsgIcon::None);
    QCOMPARE(f.db().scalar(u"select 付款金额 from 回款记录"_s).toString(), stored);
    QCOMPARE(f.text(u"欠款详细"_s, line, u"还欠"_s), left);
    // Account and line both start at 33.30, so one payment must leave the same remainder on each.
    // That remainder is calculated and loses its closing zero: 22.2, even where 11.10 was stored
    // as typed.
    QCOMPARE(f.text(u"欠款"_s, account, u"欠款余额"_s), left);
}

SHOPDESK_TEST(FinanceStoredTextsTest)
#include "storedtexts_test.moc"
