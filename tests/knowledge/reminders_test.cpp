/*
 * Tests reminders from the functions that build and read a reminder's time, through the window
 * that adds, changes and deletes them, up to the start page and the running shell. The window
 * tests fill the boxes by object name, click a button and then compare the database, the list
 * model and the recorded messages. The fixture brings one seed reminder with id 4, so the table
 * counts start at 1 and one successful add makes 2. The small helpers at the top work on the live
 * widgets, and the tests share no fixture with one another.
 */
#include "knowledgefixture.h"
#include "modelcheck.h"
#include "testregistry.h"
#include "uitestsupport.h"

#include "app/navigation.h"
#include "app/shellfixture.h"
#include "db/recordtablemodel.h"
#include "db/ui/editsave.h"
#include "knowledge/reminders.h"
#include "knowledge/ui/reminderwindow.h"
#include "knowledge/ui/todayreminders.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>

using namespace shopdesk;
using namespace Qt::StringLiterals;
using test::child;

namespace {
// The day the tests without a FixedClock take as the current one: the date box must open on it and
// the start page must list its reminders.
const QDate today(2012, 5, 1);

// Fills all five boxes and clicks nothing. The combos get setEditText() rather than an index, so a
// test can enter text that is in neither list, such as "25" or nothing at all.
void typeReminder(ReminderWindow &w, const QString &title, const QDate &day, const QString &hour,
                  const QString &minute, const QString &note)
{
    child<QLineEdit>(&w, u"编辑框_标题"_s)->setText(title);
    child<QDateEdit>(&w, u"日期框1"_s)->setDate(day);
    child<QComboBox>(&w, u"组合框_时"_s)->setEditText(hour);
    child<QComboBox>(&w, u"组合框_分"_s)->setEditText(minute);
    child<QPlainTextEdit>(&w, u"编辑框_备注"_s)->setPlainText(note);
}

void click(QWidget &w, const QString &button) { child<QPushButton>(&w, button)->click(); }

// Compares the id as whole text, so 4 does not match 14. The result is -1 when the list does not
// hold the id.
int rowOfId(const ReminderWindow &w, qint64 id)
{
    return int(test::columnTexts(w.model(), ReminderId).indexOf(QString::number(id)));
}

// Emits the view's signal directly, which does not move the selection by itself. A test that goes
// on to change the row therefore calls selectRow() as well.
void activate(ReminderWindow &w, int row) { emit w.listView()->activated(w.model()->index(row, 0)); }

// The clock stands still for one test and runs again after it, failed or not.
struct FixedClock {
    // The fixed moment is global to the program, so it has to be set before the code that asks for
    // the date runs, and only one of these objects should live at a time.
    explicit FixedClock(const QDateTime &moment) { Clock::setFixed(moment); }
    ~FixedClock() { Clock::setFixed(QDateTime()); }
};

// isVisibleTo() tells whether the widget would show if the page did. isVisible() would be false
// throughout here, because the page tests never show the page.
bool shown(const QWidget *page, const QString &name) { return child<QWidget>(page, name)->isVisibleTo(page); }
} // namespace

// Qt Test runs a slot ending in _data first and then calls its partner once for each row. The
// class has no fields, so a slot can be run alone or in another order.
class RemindersTest : public QObject {
    Q_OBJECT
private slots:
    void timeFromTheCombos_data();
    void timeFromTheCombos();
    void storedTimesReadBack();
    void windowOpensWithEveryHourAndMinute();
    void addStoresEveryColumn();
    void invalidTimeIsRefused_data();
    void invalidTimeIsRefused();
    void textsThatCannotBeStored();
    void activatedLineFillsTheBoxes();
    void changeKeepsTheDayAndTime();
    void deleteAsksFirst();
    void missingSelection();
    void startPageStepsThroughToday();
    void startPageWithOneOrNone();
    void seedReminderOnlyOnItsDay();
    void shellShowsRemindersAtLoginAndStartPage();
    void navigationOpensOneWindow();
};

// An invalid QTime() as the expected value means that the input must be refused. The accepted rows
// carry second 1, so "9" and "30" become 09:30:01 and midnight becomes 00:00:01.
void RemindersTest::timeFromTheCombos_data()
{
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");
    QTest::addColumn<QTime>("expected");
    QTest::newRow("midnight") << u"0"_s << u"0"_s << QTime(0, 0, 1);
    QTest::newRow("9:30") << u"9"_s << u"30"_s << QTime(9, 30, 1);
    // Leading zeros and surrounding blanks are accepted: "09" and " 05 " give 09:05:01.
    QTest::newRow("padded") << u"09"_s << u" 05 "_s << QTime(9, 5, 1);
    QTest::newRow("last minute") << u"23"_s << u"59"_s << QTime(23, 59, 1);
    QTest::newRow("hour 24") << u"24"_s << u"0"_s << QTime();
    QTest::newRow("minute 60") << u"1"_s << u"60"_s << QTime();
    QTest::newRow("empty hour") << QString() << u"0"_s << QTime();
    QTest::newRow("empty minute") << u"8"_s << QString() << QTime();
    QTest::newRow("negative") << u"-1"_s << u"0"_s << QTime();
    QTest::newRow("letters") << u"abc"_s << u"0"_s << QTime();
    // A number far beyond the range of int must be refused like any other hour, and so must the
    // fraction in the next row.
    QTest::newRow("huge") << u"1e308"_s << u"0"_s << QTime();
    QTest::newRow("fraction") << u"9.5"_s << u"0"_s << QTime();
}

void RemindersTest::timeFromTheCombos()
{
    QFETCH(QString, hour);
    QFETCH(QString, minute);
    QFETCH(QTime, expected);
    const std::optional<QDateTime> time = reminderTime(QDate(2013, 1, 5), hour, minute);
    // Acceptance is compared first. QCOMPARE leaves the function on a mismatch, so the dereference
    // below is reached only when a time was both expected and returned.
    QCOMPARE(time.has_value(), expected.isValid());
    if (time)
        QCOMPARE(*time, QDateTime(QDate(2013, 1, 5), expected));
}

void RemindersTest::storedTimesReadBack()
{
    // The same moment is read from a real date-time value and from four text forms: ISO with and
    // without milliseconds, with a blank in place of the T, and the Chinese long form.
    const QDateTime t(QDate(2013, 1, 5), QTime(9, 30, 1));
    QCOMPARE(reminderTimeOf(QVariant(t)), t);
    QCOMPARE(reminderTimeOf(u"2013-01-05T09:30:01.000"_s), t);
    QCOMPARE(reminderTimeOf(u"2013-01-05T09:30:01"_s), t);
    QCOMPARE(reminderTimeOf(u"2013-01-05 09:30:01"_s), t);
    QCOMPARE(reminderTimeOf(u"2013年1月5日9时30分1秒"_s), t);
    // A date without a time reads as 00:00:00. The second is 0 here, unlike the 1 that a time from
    // the combos carries.
    QCOMPARE(reminderTimeOf(u"2013年1月5日"_s), QDateTime(QDate(2013, 1, 5), QTime(0, 0)));
    QVERIFY(!reminderTimeOf(QVariant()).isValid());
    QVERIFY(!reminderTimeOf(u"明天"_s).isValid());
    // The thirtieth of February has to come back invalid; it must not roll over into March.
    QVERIFY(!reminderTimeOf(u"2013年2月30日9时30分1秒"_s).isValid());

    // What goes in comes back, on every engine.
    test::KnowledgeFixture f;
    const qint64 id = f.addReminder(u"交货"_s, t, u"备注"_s);
    // Second 1 has to survive the round trip too, since the whole QDateTime is compared.
    QCOMPARE(f.reminderTime(id), t);
    QCOMPARE(f.reminderTime(4), QDateTime(QDate(2012, 7, 7), QTime(22, 1, 1)));
}

void RemindersTest::windowOpensWithEveryHourAndMinute()
{
    test::KnowledgeFixture f;
    ReminderWindow w(f.session);
    QCOMPARE(w.windowTitle(), u"计划任务"_s);
    QCOMPARE(w.isModal(), false);
    auto *hour = child<QComboBox>(&w, u"组合框_时"_s);
    auto *minute = child<QComboBox>(&w, u"组合框_分"_s);
    // The count and the last text together pin the range: 24 entries ending in "23" run from 0,
    // and 60 entries ending in "59" do the same for the minutes.
    QCOMPARE(hour->count(), 24);
    QCOMPARE(hour->itemText(23), u"23"_s);
    QCOMPARE(minute->count(), 60);
    QCOMPARE(minute->itemText(59), u"59"_s);
    QCOMPARE(hour->currentText(), u"0"_s);
    QCOMPARE(minute->currentText(), u"0"_s);
    QCOMPARE(child<QDateEdit>(&w, u"日期框1"_s)->date(), today);
    // The seed reminder, with its time as the database gives it.
    QCOMPARE(w.model()->rowCount(), 1);
    QCOMPARE(w.model()->text(0, ReminderId), u"4"_s);
    QCOMPARE(w.model()->text(0, ReminderTitle), u"方士大夫似的"_s);
    QCOMPARE(w.model()->text(0, ReminderTime), u"2012-07-07 22:01:01"_s);
    const QStringList headers{u"ID"_s, u"名称"_s, u"时间"_s, u"备注"_s};
    // The widths stand in the order of the headers above, and the loop uses one index for both and
    // for the model column. A new column needs an entry in each array and a higher loop limit.
    const int widths[] = {50, 130, 140, 170};
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(w.model()->headerData(c, Qt::Horizontal).toString(), headers.at(c));
        QCOMPARE(w.listView()->columnWidth(c), widths[c]);
    }
    test::saveShot(&w, u"reminder-window"_s);
}

void RemindersTest::addStoresEveryColumn()
{
    test::KnowledgeFixture f;
    MessageRecorder rec;
    ReminderWindow w(f.session);
    // The apostrophe in the title and the line break in the note must reach the table unchanged,
    // so a statement built by plain quoting would fail here.
    typeReminder(w, u"O'Neil 交货"_s, QDate(2013, 1, 5), u"9"_s, u"30"_s, u"带发票\n两份"_s);
    click(w, u"按钮_增加"_s);
    QVERIFY(rec.entries.isEmpty());
    QCOMPARE(f.count(u"计划"_s), 2);
    QCOMPARE(w.model()->rowCount(), 2);
    // The seed reminder holds row 0, so the new one is row 1, and the window must have selected
    // it.
    QCOMPARE(w.selectedRow(), 1);
    // The window does not hand out the new id, so it is read from the list and then used to look
    // up the stored row.
    const qint64 id = w.model()->text(1, ReminderId).toLongLong();
    QCOMPARE(f.text(u"计划"_s, id, u"名称"_s), u"O'Neil 交货"_s);
    QCOMPARE(f.reminderTime(id), QDateTime(QDate(2013, 1, 5), QTime(9, 30, 1)));
    QCOMPARE(f.text(u"计划"_s, id, u"备注"_s), u"带发票\n两份"_s);
    QCOMPARE(w.model()->text(1, ReminderTime), u"2013-01-05 09:30:01"_s);
}

void RemindersTest::invalidTimeIsRefused_data()
{
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");
    QTest::newRow("no hour") << QString() << u"0"_s;
    QTest::newRow("no minute") << u"9"_s << QString();
    QTest::newRow("hour 25") << u"25"_s << u"0"_s;
    QTest::newRow("minute 75") << u"9"_s << u"75"_s;
    QTest::newRow("words") << u"九"_s << u"三十"_s;
}

void RemindersTest::invalidTimeIsRefused()
{
    QFETCH(QString, hour);
    QFETCH(QString, minute);
    test::KnowledgeFixture f;
    MessageRecorder rec;
    ReminderWindow w(f.session);
    typeReminder(w, u"交货"_s, QDate(2013, 1, 5), hour, minute, QString());
    click(w, u"按钮_增加"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, invalidReminderTimeText(), u"NO"_s, MsgIcon::Warning);
    QCOMPARE(f.count(u"计划"_s), 1);
    // Here the window is passed by: the storing function itself must also refuse an invalid time
    // and leave the table as it was.
    QVERIFY(!addReminder(f.db(), {u"交货"_s, QDateTime(), QString()}));
    QCOMPARE(f.count(u"计划"_s), 1);

    // Nor does a change store it.
    w.selectRow(0);
    // The boxes are not typed again, so the change works with what the refused add left in them. A
    // row has to be selected first, otherwise the window would ask for a selection instead of
    // judging the time.
    click(w, u"按钮_修改"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, invalidReminderTimeText(), u"NO"_s, MsgIcon::Warning);
    QCOMPARE(f.reminderTime(4), QDateTime(QDate(2012, 7, 7), QTime(22, 1, 1)));
}

void RemindersTest::textsThatCannotBeStored()
{
    test::KnowledgeFixture f;
    MessageRecorder rec;
    const QDateTime t(today, QTime(9, 0, 1));
    // An empty result from reminderProblem() means the reminder can be stored. The title limit is
    // tried from both sides, 256 characters here and 255 in the last of these checks.
    QCOMPARE(reminderProblem({QString(256, u'x'), t, QString()}), u"名称最多可输入255个字符！"_s);
    // The _s literal keeps its full length, so the null character inside it reaches the check
    // instead of ending the string.
    QCOMPARE(reminderProblem({u"a\u0000b"_s, t, QString()}), u"名称中含有不可见的控制字符，请删除后再保存！"_s);
    QCOMPARE(reminderProblem({u"a"_s, t, u"x\u0007"_s}), u"备注中含有不可见的控制字符，请删除后再保存！"_s);
    QCOMPARE(reminderProblem({u"a"_s, t, QString(reminderNoteLimit + 1, u'x')}), u"备注最多可输入65535个字符！"_s);
    // The limit counts characters, not bytes: 255 Chinese characters pass although they take 765
    // bytes in UTF-8. Carriage return, line feed and tab are the control characters a note may
    // hold.
    QCOMPARE(reminderProblem({QString(255, u'长'), t, u"行\r\n\t"_s}), QString());

    ReminderWindow w(f.session);
    // QLineEdit cuts longer text to maxLength, so a title of 256 characters cannot be entered
    // through the box. That is why the length message is tested on the function above.
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_标题"_s)->maxLength(), 255);
    typeReminder(w, u"交货"_s, today, u"9"_s, u"0"_s, u"坏\u0000字"_s);
    click(w, u"按钮_增加"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"备注中含有不可见的控制字符，请删除后再保存！"_s, u"NO"_s, MsgIcon::Warning);
    QCOMPARE(f.count(u"计划"_s), 1);
    // An empty title is a reminder all the same.
    typeReminder(w, QString(), today, u"9"_s, u"0"_s, u"只有备注"_s);
    click(w, u"按钮_增加"_s);
    QCOMPARE(f.count(u"计划"_s), 2);
}

void RemindersTest::activatedLineFillsTheBoxes()
{
    test::KnowledgeFixture f;
    const qint64 id = f.addReminder(u"午夜"_s, QDateTime(QDate(2012, 12, 31), QTime(0, 0, 1)), u"跨年"_s);
    ReminderWindow w(f.session);
    // Other values go in first. The combos open on "0" and the reminder is at midnight, so without
    // this step the test would pass even if activating filled in nothing.
    typeReminder(w, u"别的"_s, today, u"5"_s, u"6"_s, u"别的"_s);
    activate(w, rowOfId(w, id));
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_标题"_s)->text(), u"午夜"_s);
    QCOMPARE(child<QDateEdit>(&w, u"日期框1"_s)->date(), QDate(2012, 12, 31));
    // The combos are editable, so the text could be right while the list entry is not. Checking
    // the index as well shows that the entry itself was chosen.
    QCOMPARE(child<QComboBox>(&w, u"组合框_时"_s)->currentIndex(), 0);
    QCOMPARE(child<QComboBox>(&w, u"组合框_时"_s)->currentText(), u"0"_s);
    QCOMPARE(child<QComboBox>(&w, u"组合框_分"_s)->currentText(), u"0"_s);
    QCOMPARE(child<QPlainTextEdit>(&w, u"编辑框_备注"_s)->toPlainText(), u"跨年"_s);
    activate(w, rowOfId(w, 4));
    QCOMPARE(child<QComboBox>(&w, u"组合框_时"_s)->currentText(), u"22"_s);
    // Minute 1 must appear as "1", the way the list spells it, and not as "01".
    QCOMPARE(child<QComboBox>(&w, u"组合框_分"_s)->currentText(), u"1"_s);
}

void RemindersTest::changeKeepsTheDayAndTime()
{
    test::KnowledgeFixture f;
    MessageRecorder rec;
    const qint64 id = f.addReminder(u"进货"_s, QDateTime(QDate(2012, 6, 3), QTime(14, 45, 1)), u"旧备注"_s);
    ReminderWindow w(f.session);
    const int row = rowOfId(w, id);
    activate(w, row);
    // Activating fills the boxes, while the selection decides which reminder the change applies
    // to. Both are needed for a change that alters the note alone.
    w.selectRow(row);
    child<QPlainTextEdit>(&w, u"编辑框_备注"_s)->setPlainText(u"新备注"_s);
    click(w, u"按钮_修改"_s);
    QVERIFY(rec.entries.isEmpty());
    QCOMPARE(f.text(u"计划"_s, id, u"名称"_s), u"进货"_s);
    // The time has gone from the database into the date box and the combos and back: 14:45:01
    // becomes "14" and "45", and the second 1 is added again on saving.
    QCOMPARE(f.reminderTime(id), QDateTime(QDate(2012, 6, 3), QTime(14, 45, 1)));
    QCOMPARE(f.text(u"计划"_s, id, u"备注"_s), u"新备注"_s);
    QCOMPARE(w.model()->text(row, ReminderNote), u"新备注"_s);
    QCOMPARE(w.selectedRow(), row);
    // The title and both combos are emptied for the next one.
    QVERIFY(child<QLineEdit>(&w, u"编辑框_标题"_s)->text().isEmpty());
    QVERIFY(child<QComboBox>(&w, u"组合框_时"_s)->currentText().isEmpty());
    QVERIFY(child<QComboBox>(&w, u"组合框_分"_s)->currentText().isEmpty());
    // An add right after is refused instead of storing a time that is none.
    click(w, u"按钮_增加"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, invalidReminderTimeText(), u"NO"_s, MsgIcon::Warning);
    QCOMPARE(f.count(u"计划"_s), 2);

    // A reminder deleted meanwhile elsewhere cannot be changed.
    QVERIFY(deleteReminder(f.database.db(), id));
    // The list still holds the deleted row. Activating it refills the combos emptied above;
    // otherwise the click would stop at the invalid time and never find out that the reminder is
    // gone.
    activate(w, row);
    click(w, u"按钮_修改"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, changedMeanwhileText(), u"NO"_s, MsgIcon::Warning);
    QCOMPARE(f.count(u"计划"_s), 1);
}

void RemindersTest::deleteAsksFirst()
{
    test::KnowledgeFixture f;
    MessageRecorder rec;
    const qint64 id = f.addReminder(u"进货"_s, QDateTime(today, QTime(8, 0, 1)));
    ReminderWindow w(f.session);
    w.selectRow(rowOfId(w, id));
    // One answer is laid ready, a refusal, and it serves the first click. The second click is
    // expected to delete, so it relies on the recorder agreeing when no answer is left.
    rec.answers = {false};
    click(w, u"按钮_删除"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"你确定要删除该计划吗？"_s, u"提示"_s, MsgIcon::Information);
    QVERIFY(rec.last().cancelIsDefault);
    QCOMPARE(f.count(u"计划"_s), 2);
    click(w, u"按钮_删除"_s);
    QCOMPARE(f.count(u"计划"_s), 1);
    QCOMPARE(test::columnTexts(w.model(), ReminderId), QStringList{u"4"_s});
    // Two entries mean one question for each click and no further message after the deletion.
    QCOMPARE(rec.entries.size(), 2);
}

void RemindersTest::missingSelection()
{
    test::KnowledgeFixture f;
    MessageRecorder rec;
    ReminderWindow w(f.session);
    // A newly opened window has no row selected. Both buttons must say so before they do anything
    // else, so the delete question does not appear either.
    click(w, u"按钮_修改"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"请选择需要修改的计划！"_s, u"NO"_s, MsgIcon::Warning);
    click(w, u"按钮_删除"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"请选择需要删除的计划！"_s, u"NO"_s, MsgIcon::Warning);
    QCOMPARE(f.count(u"计划"_s), 1);
}

void RemindersTest::startPageStepsThroughToday()
{
    test::KnowledgeFixture f;
    MessageRecorder rec;
    // The reminders sit close to the edges of the day: 00:00:01 today belongs to it, while
    // 00:00:01 tomorrow and 23:59:01 yesterday do not. Four are added and two may appear.
    const qint64 midnight = f.addReminder(u"盘点"_s, QDateTime(today, QTime(0, 0, 1)), u"全部仓库"_s);
    f.addReminder(u"明天"_s, QDateTime(today.addDays(1), QTime(0, 0, 1)));
    const qint64 morning = f.addReminder(u"开会"_s, QDateTime(today, QTime(9, 30, 1)), u"三楼"_s);
    f.addReminder(u"昨天"_s, QDateTime(today.addDays(-1), QTime(23, 59, 1)));
    TodayReminders page(f.session);
    page.reload();
    QCOMPARE(test::columnTexts(page.model(), ReminderId), (QStringList{QString::number(midnight), QString::number(morning)}));
    QCOMPARE(child<QLabel>(&page, u"透明标签_计划数目"_s)->text(), u"(1/2)"_s);
    QCOMPARE(child<QLabel>(&page, u"透明标签_计划标题"_s)->text(), u"盘点"_s);
    // The note label holds the time line, an empty line and then the note.
    QCOMPARE(child<QLabel>(&page, u"透明标签_计划备注"_s)->text(), u"提示时间：2012-05-01 00:00:01\n\n全部仓库"_s);
    for (const QString &name : {u"透明标签_温馨提示"_s, u"透明标签_计划数目"_s, u"按钮_计划上一个"_s,
                                u"按钮_计划下一个"_s, u"透明标签_计划标题"_s, u"透明标签_计划备注"_s})
        QVERIFY2(shown(&page, name), qPrintable(name));
    child<QPushButton>(&page, u"按钮_计划下一个"_s)->click();
    QCOMPARE(child<QLabel>(&page, u"透明标签_计划数目"_s)->text(), u"(2/2)"_s);
    QCOMPARE(child<QLabel>(&page, u"透明标签_计划标题"_s)->text(), u"开会"_s);
    QCOMPARE(child<QLabel>(&page, u"透明标签_计划备注"_s)->text(), u"提示时间：2012-05-01 09:30:01\n\n三楼"_s);
    // At the ends the buttons do nothing.
    child<QPushButton>(&page, u"按钮_计划下一个"_s)->click();
    // The position counts from 1, so 2 is the last of two and the extra click must not wrap round
    // to the first.
    QCOMPARE(page.position(), 2);
    // The first click goes from 2 to 1, and the second one must stay there.
    child<QPushButton>(&page, u"按钮_计划上一个"_s)->click();
    child<QPushButton>(&page, u"按钮_计划上一个"_s)->click();
    QCOMPARE(page.position(), 1);
    QCOMPARE(child<QLabel>(&page, u"透明标签_计划数目"_s)->text(), u"(1/2)"_s);
    QVERIFY(rec.entries.isEmpty());
    page.resize(700, 400);
    test::saveShot(&page, u"today-reminders"_s);
}

void RemindersTest::startPageWithOneOrNone()
{
    test::KnowledgeFixture f;
    TodayReminders page(f.session);
    page.reload();
    // Position 0 stands for an empty day. In that case the caption and the buttons are hidden
    // along with the text.
    QCOMPARE(page.position(), 0);
    for (const QString &name : {u"透明标签_温馨提示"_s, u"透明标签_计划数目"_s, u"按钮_计划上一个"_s,
                                u"按钮_计划下一个"_s, u"透明标签_计划标题"_s, u"透明标签_计划备注"_s})
        QVERIFY2(!shown(&page, name), qPrintable(name));

    // With one reminder there is nothing to step to, so the text and "(1/1)" show while both
    // buttons stay hidden. The same page object is reloaded, which also shows that hidden labels
    // come back.
    f.addReminder(u"唯一"_s, QDateTime(today, QTime(18, 5, 1)));
    page.reload();
    QCOMPARE(child<QLabel>(&page, u"透明标签_计划数目"_s)->text(), u"(1/1)"_s);
    QVERIFY(shown(&page, u"透明标签_计划标题"_s));
    QVERIFY(!shown(&page, u"按钮_计划上一个"_s));
    QVERIFY(!shown(&page, u"按钮_计划下一个"_s));
}

void RemindersTest::seedReminderOnlyOnItsDay()
{
    test::KnowledgeFixture f;
    RecordTableModel list;
    list.setColumns(reminderListColumns());
    // The reminder is stored at 22:01:01 and is found by its date alone.
    QVERIFY(fillRemindersOn(f.db(), QDate(2012, 7, 7), list));
    QCOMPARE(test::columnTexts(&list, ReminderId), QStringList{u"4"_s});
    // A day without reminders still returns true, because an empty list is no failure. The row
    // from the call before must be gone, so filling replaces the rows instead of adding to them.
    QVERIFY(fillRemindersOn(f.db(), QDate(2012, 7, 8), list));
    QCOMPARE(list.rowCount(), 0);
    // Same day and month one year later: a reminder does not repeat each year.
    QVERIFY(fillRemindersOn(f.db(), QDate(2013, 7, 7), list));
    QCOMPARE(list.rowCount(), 0);
}

void RemindersTest::shellShowsRemindersAtLoginAndStartPage()
{
    // Declared before the shell, so the clock is already fixed when the shell starts and is
    // released only after the shell has been destroyed.
    const FixedClock clock(QDateTime(QDate(2012, 7, 7), QTime(8, 0)));
    test::Shell s;
    QVERIFY(s.start());
    auto *start = qobject_cast<TodayReminders *>(s.window->pageContent(0));
    QVERIFY(start);
    QCOMPARE(start->parentWidget(), s.window->navigationPicture());
    // The seed reminder falls on this day.
    QCOMPARE(child<QLabel>(start, u"透明标签_计划数目"_s)->text(), u"(1/1)"_s);
    QCOMPARE(child<QLabel>(start, u"透明标签_计划标题"_s)->text(), u"方士大夫似的"_s);

    // A reminder added in the window reaches the start page when it is chosen.
    QVERIFY(addReminder(s.session().db, {u"送货"_s, QDateTime(QDate(2012, 7, 7), QTime(15, 0, 1)), u"王先生"_s}));
    // The reminder went straight into the database, so the start page still shows its old count.
    // It reads the table again when it is chosen, not when the table changes.
    QCOMPARE(child<QLabel>(start, u"透明标签_计划数目"_s)->text(), u"(1/1)"_s);
    // Leaves the start page first, so that choosing it from the menu is a real change of page.
    s.window->showPage(4);
    s.window->triggerMenu(0, 0); // 起始界面
    QCOMPARE(s.window->currentPage(), 0);
    QCOMPARE(child<QLabel>(start, u"透明标签_计划数目"_s)->text(), u"(1/2)"_s);
    QVERIFY(s.rec.entries.isEmpty());
    if (qEnvironmentVariableIsSet("SHOPDESK_SCREENSHOTS")) {
        child<QPushButton>(start, u"按钮_计划下一个"_s)->click();
        test::saveShot(s.window.get(), u"start-page-reminders"_s);
    }
}

void RemindersTest::navigationOpensOneWindow()
{
    test::Shell s;
    QVERIFY(s.start());
    // The same pair of numbers finds the entry here and triggers it below, so the caption and
    // permission checked are those of the item that opens the window.
    const NavEntry *entry = findNavEntry(1, 3);
    QVERIFY(entry);
    QCOMPARE(entry->caption, u"计划任务"_s);
    QCOMPARE(entry->permission, u"计划任务"_s);
    s.window->triggerMenu(1, 3);
    QList<ReminderWindow *> open = s.window->findChildren<ReminderWindow *>();
    QCOMPARE(open.size(), 1);
    QVERIFY(open.first()->isVisible());
    QVERIFY(!open.first()->isModal());
    // Chosen again, the open window comes to the front.
    s.window->triggerMenu(1, 3);
    // findChildren() also returns hidden children, so a second window would be counted even if it
    // never came to the front.
    QCOMPARE(s.window->findChildren<ReminderWindow *>().size(), 1);
    // The login is the only dialog recorded, which fits the reminder window not being modal.
    QCOMPARE(s.dialogTitles, QStringList{u"用户登录"_s});
    QVERIFY(s.rec.entries.isEmpty());
    open.first()->close();
}

// The class is declared in this source file, so its moc output has to be included below, after the
// declaration.
SHOPDESK_TEST(RemindersTest)
#include "reminders_test.moc"
