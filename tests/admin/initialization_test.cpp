/*
 * Covers emptying chosen tables: the list of ticks, the function that empties one table, and the
 * window that runs through the ticked ones. The window tests set pauseMs and the ticks first and
 * then press 按钮_系统初始化; the whole run happens inside that click, so counts, captions, progress and
 * message can be checked directly after it. A window serves a single run, so each test creates its
 * own.
 */
#include "knowledge/knowledgefixture.h"
#include "testregistry.h"
#include "uitestsupport.h"

#include "admin/initialization.h"
#include "admin/ui/initializationwindow.h"
#include "app/shellfixture.h"
#include "db/schema.h"

#include <QCheckBox>
#include <QLabel>
#include <QMap>
#include <QSet>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

using namespace shopdesk;
using namespace Qt::StringLiterals;
using test::child;

namespace {
// Object names leave out the spaces of the caption: 知 识 库 is found as 选择框_知识库. remove() changes
// the string in place, hence the copy. The lookup still works after a run has replaced the visible
// text.
QCheckBox *tick(InitializationWindow &w, const QString &caption)
{
    return child<QCheckBox>(&w, u"选择框_"_s + QString(caption).remove(u' '));
}

QColor captionColour(QCheckBox *box) { return box->palette().color(QPalette::WindowText); }

// Rows of the tables a run must leave alone.
QMap<QString, int> untouchedCounts(test::KnowledgeFixture &f)
{
    // 单位 has a tick of its own, so these counts may be compared only in tests that leave it off.
    // They show lost or added rows, not changed contents.
    QMap<QString, int> out;
    for (const QString &table : {u"User1"_s, u"权限"_s, u"商品分类"_s, u"计划"_s, u"工单状态"_s, u"单位"_s, u"职位"_s})
        out.insert(table, f.count(table));
    return out;
}
} // namespace

class InitializationTest : public QObject {
    Q_OBJECT
private slots:
    void ticksInProcessingOrder();
    void onlyTheKindsCanBeEmptied();
    void emptiesOnlyTheTickedTables();
    void failedTablesAreNamed();
    void nothingTicked();
    void runCannotBeInterrupted();
    void navigationOpensTheWindow();
};

// The order of the list is the order of processing, so fixed positions are checked. Caption and
// table may differ, as with 进货日记 and 进货日志.
void InitializationTest::ticksInProcessingOrder()
{
    const QList<InitializationTick> &ticks = initializationTicks();
    QCOMPARE(ticks.size(), 31);
    QCOMPARE(ticks.first().objectName, u"选择框_单位分类"_s);
    QCOMPARE(ticks.first().table, u"单位"_s);
    QCOMPARE(ticks.at(6).caption, u"进货日记"_s);
    QCOMPARE(ticks.at(6).table, u"进货日志"_s);
    QCOMPARE(ticks.at(27).table, u"回款记录"_s);
    QCOMPARE(ticks.at(28).caption, u"知 识 库"_s);
    QCOMPARE(ticks.at(28).objectName, u"选择框_知识库"_s);
    QCOMPARE(ticks.last().table, u"开支分类"_s);
    QSet<QString> tables;
    for (const InitializationTick &t : ticks) {
        // Each entry must name a table of the schema; the set's size of 31 then proves that no
        // table is listed twice.
        QVERIFY2(findTable(t.table), qPrintable(t.table));
        tables.insert(t.table);
    }
    QCOMPARE(tables.size(), 31);
    for (const QString &kept : {u"User1"_s, u"权限"_s, u"商品分类"_s, u"计划"_s, u"工单状态"_s})
        QVERIFY(!tables.contains(kept));

    test::KnowledgeFixture f;
    InitializationWindow w(f.session);
    QCOMPARE(w.windowTitle(), u"系统初始化"_s);
    QCOMPARE(tick(w, u"知 识 库"_s)->text(), u"知 识 库"_s);
    // In a dialog, Enter presses an auto-default button. Without this setting a stray Enter could
    // start a run that cannot be undone.
    QVERIFY(!child<QPushButton>(&w, u"按钮_系统初始化"_s)->autoDefault());
    test::saveShot(&w, u"initialization"_s);
}

// emptyTable accepts a name only if it belongs to one of the kinds. 计划 is a real table and is
// still refused, and a text with a second statement behind a valid name is refused as a whole.
void InitializationTest::onlyTheKindsCanBeEmptied()
{
    test::KnowledgeFixture f;
    QVERIFY(!emptyTable(f.db(), u"User1"_s));
    QVERIFY(!emptyTable(f.db(), u"计划"_s));
    QVERIFY(!emptyTable(f.db(), u"单位; drop table 库存"_s));
    QCOMPARE(f.count(u"User1"_s), 2);
    QCOMPARE(f.count(u"计划"_s), 1);
    QVERIFY(emptyTable(f.db(), u"单位"_s));
    QCOMPARE(f.count(u"单位"_s), 0);
}

void InitializationTest::emptiesOnlyTheTickedTables()
{
    test::KnowledgeFixture f;
    MessageRecorder rec;
    f.insert(u"数据"_s, {{u"统计时间"_s, u"2012年5月1日"_s}, {u"销售总额"_s, u"100"_s}});
    f.insert(u"数据"_s, {{u"统计时间"_s, u"2012年5月2日"_s}});
    f.insert(u"开支分类"_s, {{u"名称"_s, u"房租"_s}});
    // The later of two insertions, so its number is the highest given out so far.
    const qint64 oldMax = f.insert(u"开支分类"_s, {{u"名称"_s, u"水电"_s}});
    f.insert(u"开支"_s, {{u"名称"_s, u"电费"_s}, {u"金额"_s, u"12.5"_s}});
    const QMap<QString, int> before = untouchedCounts(f);

    InitializationWindow w(f.session);
    w.pauseMs = 0;
    tick(w, u"营业数据"_s)->setChecked(true);
    tick(w, u"开支分类"_s)->setChecked(true);
    child<QPushButton>(&w, u"按钮_系统初始化"_s)->click();

    QCOMPARE(f.count(u"数据"_s), 0);
    QCOMPARE(f.count(u"开支分类"_s), 0);
    // The expense stays although the expense categories were emptied: no other table is drawn in.
    QCOMPARE(f.count(u"开支"_s), 1);
    QCOMPARE(untouchedCounts(f), before);
    for (const QString &caption : {u"营业数据"_s, u"开支分类"_s}) {
        QCOMPARE(tick(w, caption)->text(), u"执行成功"_s);
        QCOMPARE(captionColour(tick(w, caption)), QColor(0x00, 0x80, 0x00));
    }
    QCOMPARE(tick(w, u"日用开支"_s)->text(), u"日用开支"_s);
    auto *progress = child<QProgressBar>(&w, u"进度条_进度"_s);
    // The bar counts the ticked tables, here 2, and not all 31.
    QCOMPARE(progress->maximum(), 2);
    QCOMPARE(progress->value(), 2);
    QVERIFY(!child<QPushButton>(&w, u"按钮_系统初始化"_s)->isEnabled());
    QVERIFY(child<QPushButton>(&w, u"按钮_关闭"_s)->isEnabled());
    QCOMPARE(rec.entries.size(), 1);
    SHOPDESK_VERIFY_MESSAGE(rec, u"系统数据初始化成功！"_s, u"OK"_s, MsgIcon::None);
    // A second press does nothing: the window serves one run.
    child<QPushButton>(&w, u"按钮_系统初始化"_s)->click();
    QCOMPARE(rec.entries.size(), 1);

    // Autonumbers go on from where they were.
    const qint64 next = f.insert(u"开支分类"_s, {{u"名称"_s, u"新分类"_s}});
    // The table is empty at this point. If numbering started again at 1, the new row would get a
    // number already used before the run.
    QVERIFY2(next > oldMax, qPrintable(u"%1 <= %2"_s.arg(next).arg(oldMax)));
}

void InitializationTest::failedTablesAreNamed()
{
    test::KnowledgeFixture f;
    MessageRecorder rec;
    // A database that lacks two of the tables (older databases had no 提货).
    QVERIFY(test::write(f.db(), u"drop table 提货"_s));
    // With the tables gone, emptying them fails while the window still offers their ticks.
    QVERIFY(test::write(f.db(), u"drop table 机器类型"_s));
    InitializationWindow w(f.session);
    w.pauseMs = 0;
    for (const QString &caption : {u"单位分类"_s, u"机器类型"_s, u"提货类型"_s, u"知 识 库"_s})
        tick(w, caption)->setChecked(true);
    // Gives 知识库 a row, so that the count of 0 below means that it was emptied.
    f.addEntry(u"不开机"_s);
    child<QPushButton>(&w, u"按钮_系统初始化"_s)->click();

    QCOMPARE(tick(w, u"单位分类"_s)->text(), u"执行成功"_s);
    QCOMPARE(tick(w, u"知 识 库"_s)->text(), u"执行成功"_s);
    for (const QString &caption : {u"机器类型"_s, u"提货类型"_s}) {
        QCOMPARE(tick(w, caption)->text(), u"执行失败"_s);
        QCOMPARE(captionColour(tick(w, caption)), QColor(0xd0, 0x00, 0x00));
    }
    QCOMPARE(f.count(u"单位"_s), 0);
    QCOMPARE(f.count(u"知识库"_s), 0);
    auto *progress = child<QProgressBar>(&w, u"进度条_进度"_s);
    QCOMPARE(progress->maximum(), 4);
    // Only tables that were emptied move the bar: four ticked, two failed, so it stops at 2. One
    // failure does not end the run, as 知 识 库 comes after both failed ones.
    QCOMPARE(progress->value(), 2);
    QCOMPARE(rec.entries.size(), 1);
    // All failures are collected into one message at the end, by caption and in processing order.
    SHOPDESK_VERIFY_MESSAGE(rec, u"以下类别初始化失败，其数据未被删除：\r\n机器类型、提货类型"_s, u"NO"_s,
                            MsgIcon::Warning);
    QVERIFY(child<QPushButton>(&w, u"按钮_关闭"_s)->isEnabled());
}

// A run without ticks still reports success and uses up the window's one run, so the button is
// disabled afterwards.
void InitializationTest::nothingTicked()
{
    test::KnowledgeFixture f;
    MessageRecorder rec;
    const QMap<QString, int> before = untouchedCounts(f);
    InitializationWindow w(f.session);
    child<QPushButton>(&w, u"按钮_系统初始化"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"系统数据初始化成功！"_s, u"OK"_s, MsgIcon::None);
    QCOMPARE(child<QProgressBar>(&w, u"进度条_进度"_s)->value(), 0);
    QCOMPARE(untouchedCounts(f), before);
    QVERIFY(!child<QPushButton>(&w, u"按钮_系统初始化"_s)->isEnabled());
}

void InitializationTest::runCannotBeInterrupted()
{
    test::KnowledgeFixture f;
    MessageRecorder rec;
    InitializationWindow w(f.session);
    // Each sentence of the warning ends with one full stop.
    QCOMPARE(child<QLabel>(&w, u"标签_警告"_s)->text(),
             u"系统初始化运行中是不可以被打断的。\r\n数据无价，请谨慎操作，执行成功无法找回。"_s);
    // The pause must be above 0 here: the timer below can fire only while the run waits and lets
    // events through.
    w.pauseMs = 30;
    tick(w, u"品牌类型"_s)->setChecked(true);
    tick(w, u"性格分类"_s)->setChecked(true);
    w.show();
    // Set inside the timer's function. If that ran only after the click, or not at all, the checks
    // on Esc and closing would prove nothing.
    bool sawRunning = false;
    // Esc and the close box arrive while the run waits between tables.
    QTimer::singleShot(0, &w, [&] {
        sawRunning = w.isRunning();
        QVERIFY(!child<QPushButton>(&w, u"按钮_关闭"_s)->isEnabled());
        QTest::keyClick(&w, Qt::Key_Escape);
        w.close();
    });
    child<QPushButton>(&w, u"按钮_系统初始化"_s)->click();
    QVERIFY(sawRunning);
    QVERIFY(w.isVisible());
    QCOMPARE(w.result(), 0);
    QCOMPARE(f.count(u"品牌"_s), 0);
    QCOMPARE(f.count(u"性格"_s), 0);
    QCOMPARE(tick(w, u"性格分类"_s)->text(), u"执行成功"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"系统数据初始化成功！"_s, u"OK"_s, MsgIcon::None);
    // After the run the window closes as usual.
    child<QPushButton>(&w, u"按钮_关闭"_s)->click();
    QVERIFY(!w.isVisible());
}

// triggerMenu comes back only after the dialog was handled, so everything done to the window sits
// in onDialog, which is set before the menu is used.
void InitializationTest::navigationOpensTheWindow()
{
    test::Shell s;
    QVERIFY(s.start());
    QStringList captions;
    s.onDialog = [&](QDialog &d) {
        // Other dialogs may pass through here as well; the cast leaves them alone.
        if (auto *w = qobject_cast<InitializationWindow *>(&d)) {
            w->pauseMs = 0;
            child<QCheckBox>(w, u"选择框_知识库"_s)->setChecked(true);
            child<QPushButton>(w, u"按钮_系统初始化"_s)->click();
            // The caption is copied while the dialog exists and compared after it has closed.
            captions << child<QCheckBox>(w, u"选择框_知识库"_s)->text();
        }
    };
    s.window->triggerMenu(2, 0);
    QCOMPARE(s.dialogTitles.last(), u"系统初始化"_s);
    QCOMPARE(captions, QStringList{u"执行成功"_s});
    QCOMPARE(s.rec.last().text, u"系统数据初始化成功！"_s);
}

SHOPDESK_TEST(InitializationTest)
#include "initialization_test.moc"
