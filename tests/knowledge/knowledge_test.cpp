/*
 * Tests the knowledge page and its entry window by working their named widgets as a user would,
 * then checks the list, the recorded messages and the database. The page shows one of two
 * collections: the knowledge entries, which can be changed, or the service orders, which can be
 * viewed but not edited or deleted. Most tests follow one path: fill the fixture, open the page,
 * select a row, trigger a toolbar action, and work the window the page then holds. A selection has
 * to come before edit, view or delete, as those actions refuse to run without one.
 */
#include "knowledgefixture.h"
#include "modelcheck.h"
#include "testregistry.h"
#include "uitestsupport.h"

#include "app/pageregistry.h"
#include "db/recordtablemodel.h"
#include "db/ui/editsave.h"
#include "knowledge/knowledgebase.h"
#include "knowledge/ui/knowledgepage.h"
#include "knowledge/ui/knowledgewindow.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>

#include <memory>

using namespace shopdesk;
using namespace Qt::StringLiterals;
using test::child;

namespace {
// Toolbar actions are found by name, a fixed prefix followed by the caption, so a renamed caption
// breaks the lookup here.
void trigger(KnowledgePage &page, const QString &caption) { child<QAction>(&page, u"动作_"_s + caption)->trigger(); }

// Picks the collection as a user would. A failed QVERIFY in here leaves this helper but not the
// calling test, which then goes on with the old category.
void chooseCategory(KnowledgePage &page, const QString &caption)
{
    auto *combo = child<QComboBox>(&page, u"组合框_知识库大类"_s);
    const int index = combo->findText(caption);
    QVERIFY(index >= 0);
    combo->setCurrentIndex(index);
    // Qt emits activated for a choice made by the user, not for setCurrentIndex, so the signal is
    // sent by hand.
    emit combo->activated(index);
}

// On a combo that cannot be edited, setCurrentText changes nothing when no item matches, so a
// misspelt field would search the one chosen before.
void searchFor(KnowledgePage &page, const QString &field, const QString &typed)
{
    child<QComboBox>(&page, u"组合框_知识库查找"_s)->setCurrentText(field);
    child<QLineEdit>(&page, u"编辑框_知识库查找条件"_s)->setText(typed);
    child<QPushButton>(&page, u"按钮_知识库开始"_s)->click();
}

// Gives -1 when the entry is not listed. The IDs are compared as text because that is what the
// model hands out.
int rowOfId(const KnowledgePage &page, qint64 id)
{
    return int(test::columnTexts(page.model(), KnowledgeId).indexOf(QString::number(id)));
}

// Replaces all three texts but saves nothing; the caller clicks the button.
void fillBoxes(KnowledgeWindow &w, const KnowledgeEntry &e)
{
    child<QPlainTextEdit>(&w, u"编辑框_故障问题"_s)->setPlainText(e.fault);
    child<QPlainTextEdit>(&w, u"编辑框_故障现象"_s)->setPlainText(e.symptom);
    child<QPlainTextEdit>(&w, u"编辑框_解决方式"_s)->setPlainText(e.solution);
}

// The order is fault, symptom, solution, the same as in the expected lists.
QStringList boxTexts(KnowledgeWindow &w)
{
    return {child<QPlainTextEdit>(&w, u"编辑框_故障问题"_s)->toPlainText(),
            child<QPlainTextEdit>(&w, u"编辑框_故障现象"_s)->toPlainText(),
            child<QPlainTextEdit>(&w, u"编辑框_解决方式"_s)->toPlainText()};
}

// Two entries, one without a fault; two service orders, one without a fault.
struct Knowledge {
    // IDs of the added records. The entry blank and the order fridge have no fault, so the page
    // lists neither of them.
    qint64 screen, power, blank, tv, fridge;
};
// The order of adding matters: tests expect screen in row 0 and power in row 1. The function
// shares its name with the one that stores a single entry, and the arguments tell them apart.
Knowledge addKnowledge(test::KnowledgeFixture &f)
{
    Knowledge k;
    k.screen = f.addEntry(u"屏幕不亮"_s, u"开机黑屏"_s, u"更换背光灯管"_s);
    // The percent sign and the quotes are there for the search tests, which look for them as plain
    // characters.
    k.power = f.addEntry(u"不开机 50%"_s, u"指示灯不亮"_s, u"更换电源'保险'"_s);
    k.blank = f.addEntry(QString(), u"无故障"_s, u"无"_s);
    k.tv = f.addServiceOrder(u"YW1"_s, u"电视"_s, u"TCL-42"_s, u"无声音"_s, u"有图像无声"_s, u"更换功放块"_s);
    k.fridge = f.addServiceOrder(u"YW2"_s, u"冰箱"_s, u"海尔BCD"_s, QString(), u"-"_s, u"上门安装"_s);
    return k;
}
} // namespace

// Every test makes its own fixture and page, so nothing carries over from one to the next. Slots
// ending in _data supply the rows for the test of the same name.
class KnowledgeTest : public QObject {
    Q_OBJECT
private slots:
    void pageListsEntriesWithAFault();
    void serviceOrdersAsKnowledge();
    void search_data();
    void search();
    void emptySearchEmptiesTheList();
    void addStoresEveryBox();
    void entriesThatCannotBeStored_data();
    void entriesThatCannotBeStored();
    void editKeepsSearchAndSelection();
    void editOfAVanishedEntryFails();
    void deleteAsksFirst();
    void missingSelection_data();
    void missingSelection();
    void serviceOrdersAreReadOnly();
    void addWhileServiceOrdersShown();
    void toolbarGates();
    void exportWritesTheList();
    void registeredAsPageNine();
};

void KnowledgeTest::pageListsEntriesWithAFault()
{
    test::KnowledgeFixture f;
    MessageRecorder rec;
    const Knowledge k = addKnowledge(f);
    KnowledgePage page(f.session);
    page.openPage();
    QCOMPARE(child<QComboBox>(&page, u"组合框_知识库大类"_s)->currentText(), u"维修知识库"_s);
    QCOMPARE(page.model()->rowCount(), 2);
    QCOMPARE(page.model()->columnCount(), 6);
    const QStringList headers{u"ID"_s, u"机器"_s, u"型号"_s, u"故障"_s, u"现象"_s, u"解决"_s};
    // Widths in pixels, in the order of the headers above.
    const int widths[] = {45, 80, 130, 200, 200, 250};
    for (int c = 0; c < 6; ++c) {
        QCOMPARE(page.model()->headerData(c, Qt::Horizontal).toString(), headers.at(c));
        QCOMPARE(page.listView()->columnWidth(c), widths[c]);
    }
    QCOMPARE(page.model()->text(0, KnowledgeId), QString::number(k.screen));
    // Both collections share the six columns; an entry has no machine or model and leaves those
    // two empty.
    QCOMPARE(page.model()->text(1, KnowledgeMachine), QString());
    QCOMPARE(page.model()->text(1, KnowledgeModel), QString());
    QCOMPARE(page.model()->text(1, KnowledgeFault), u"不开机 50%"_s);
    QCOMPARE(page.model()->text(1, KnowledgeSymptom), u"指示灯不亮"_s);
    QCOMPARE(page.model()->text(1, KnowledgeSolution), u"更换电源'保险'"_s);
    QVERIFY(!test::columnTexts(page.model(), KnowledgeId).contains(QString::number(k.blank)));
    QCOMPARE(child<QLabel>(&page, u"透明标签_知识库结果"_s)->text(), u"共 2 条"_s);
    QVERIFY(rec.entries.isEmpty());
}

void KnowledgeTest::serviceOrdersAsKnowledge()
{
    test::KnowledgeFixture f;
    const Knowledge k = addKnowledge(f);
    KnowledgePage page(f.session);
    page.openPage();
    chooseCategory(page, u"业务知识库"_s);
    QCOMPARE(page.listedCollection(), KnowledgeCollection::ServiceOrders);
    // Of the two orders just the television has a fault.
    QCOMPARE(page.model()->rowCount(), 1);
    const QStringList expected{QString::number(k.tv), u"电视"_s, u"TCL-42"_s, u"无声音"_s, u"有图像无声"_s,
                               u"更换功放块"_s};
    for (int c = 0; c < 6; ++c)
        QCOMPARE(page.model()->text(0, c), expected.at(c));
    // Going back must reload the entries, not leave the order in the list.
    chooseCategory(page, u"维修知识库"_s);
    QCOMPARE(page.model()->rowCount(), 2);
}

void KnowledgeTest::search_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    // The faults identify the rows expected in the list, in list order.
    QTest::addColumn<QStringList>("faults");
    QTest::newRow("entry fault") << u"维修知识库"_s << u"故障"_s << u"屏幕"_s << QStringList{u"屏幕不亮"_s};
    // The other entry has the same words in its fault, 屏幕不亮, so this row also shows that the
    // search keeps to the chosen column.
    QTest::newRow("entry symptom") << u"维修知识库"_s << u"现象"_s << u"不亮"_s << QStringList{u"不开机 50%"_s};
    QTest::newRow("entry solution") << u"维修知识库"_s << u"解决"_s << u"更换"_s
                                    << QStringList{u"屏幕不亮"_s, u"不开机 50%"_s};
    // As a LIKE wildcard the percent sign would match both listed entries; taken literally it is
    // found in 不开机 50% alone.
    QTest::newRow("percent is literal") << u"维修知识库"_s << u"故障"_s << u"%"_s << QStringList{u"不开机 50%"_s};
    // As a wildcard the underscore would stand for any one character and match both faults.
    QTest::newRow("underscore is literal") << u"维修知识库"_s << u"故障"_s << u"_"_s << QStringList{};
    QTest::newRow("quote") << u"维修知识库"_s << u"解决"_s << u"'保险'"_s << QStringList{u"不开机 50%"_s};
    // The text is searched for as it stands. If its quote ended the SQL string, the condition
    // would hold for all entries.
    QTest::newRow("injection") << u"维修知识库"_s << u"故障"_s << u"' or 1=1 --"_s << QStringList{};
    // The entries have no machine or model: nothing has one.
    QTest::newRow("entry model") << u"维修知识库"_s << u"型号"_s << u"TCL"_s << QStringList{};
    QTest::newRow("entry machine") << u"维修知识库"_s << u"机器"_s << u"电"_s << QStringList{};
    QTest::newRow("order machine") << u"业务知识库"_s << u"机器"_s << u"电视"_s << QStringList{u"无声音"_s};
    // Lower case finds TCL-42, so letter case does not matter.
    QTest::newRow("order model") << u"业务知识库"_s << u"型号"_s << u"tcl"_s << QStringList{u"无声音"_s};
    // The solution of a service order is its service content.
    QTest::newRow("order solution") << u"业务知识库"_s << u"解决"_s << u"功放"_s << QStringList{u"无声音"_s};
    // An order without a fault is not listed, whatever it matches.
    QTest::newRow("order without fault") << u"业务知识库"_s << u"解决"_s << u"上门"_s << QStringList{};
    QTest::newRow("long text") << u"维修知识库"_s << u"故障"_s << QString(255, u'x') << QStringList{};
}

void KnowledgeTest::search()
{
    QFETCH(QString, category);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QStringList, faults);
    test::KnowledgeFixture f;
    MessageRecorder rec;
    addKnowledge(f);
    KnowledgePage page(f.session);
    page.openPage();
    chooseCategory(page, category);
    searchFor(page, field, typed);
    QCOMPARE(test::columnTexts(page.model(), KnowledgeFault), faults);
    // An empty result is told by the label below, not by a message box.
    QVERIFY(rec.entries.isEmpty());
    QCOMPARE(child<QLabel>(&page, u"透明标签_知识库结果"_s)->text(),
             faults.isEmpty() ? u"没有找到符合条件的数据"_s : u"共 %1 条"_s.arg(faults.size()));
}

void KnowledgeTest::emptySearchEmptiesTheList()
{
    test::KnowledgeFixture f;
    addKnowledge(f);
    KnowledgePage page(f.session);
    page.openPage();
    // An empty condition does not mean everything: the two rows listed by openPage go away and the
    // label asks for a condition.
    searchFor(page, u"故障"_s, QString());
    QCOMPARE(page.model()->rowCount(), 0);
    QCOMPARE(child<QLabel>(&page, u"透明标签_知识库结果"_s)->text(), u"请输入查找条件"_s);
    // Control characters never reach the search.
    searchFor(page, u"故障"_s, u"屏\u0000幕"_s);
    // With the NUL dropped the condition is 屏幕, which the first entry's fault contains.
    QCOMPARE(test::columnTexts(page.model(), KnowledgeFault), QStringList{u"屏幕不亮"_s});
}

void KnowledgeTest::addStoresEveryBox()
{
    test::KnowledgeFixture f;
    MessageRecorder rec;
    addKnowledge(f);
    KnowledgePage page(f.session);
    page.openPage();
    trigger(page, u"增加"_s);
    KnowledgeWindow *w = page.knowledgeWindow();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), u"知识库新增"_s);
    QCOMPARE(child<QPushButton>(w, u"按钮_新增"_s)->text(), u"新增"_s);
    QCOMPARE(boxTexts(*w), (QStringList{QString(), QString(), QString()}));
    // Line breaks and tabs are accepted here, unlike the control characters refused in
    // entriesThatCannotBeStored. The quote and the semicolon must come back unchanged too.
    const KnowledgeEntry typed{u"O'Neil 的电脑\n蓝屏"_s, u"开机 10 分钟后\t蓝屏"_s, u"重装系统; drop table 知识库"_s};
    fillBoxes(*w, typed);
    test::saveShot(w, u"knowledge-window"_s);
    const int before = f.count(u"知识库"_s);
    child<QPushButton>(w, u"按钮_新增"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"新增成功！"_s, u"OK"_s, MsgIcon::None);
    QCOMPARE(f.count(u"知识库"_s), before + 1);
    // The page selects the entry it has just stored, which is how the test learns the new ID.
    const qint64 id = page.model()->text(page.selectedRow(), KnowledgeId).toLongLong();
    const QList<std::pair<QString, QString>> stored{
        {u"故障"_s, typed.fault}, {u"现象"_s, typed.symptom}, {u"解决"_s, typed.solution}};
    for (const auto &[col, value] : stored)
        QCOMPARE(f.text(u"知识库"_s, id, col), value);
    // The window stays open, empty, for the next entry.
    QVERIFY(w->isVisible());
    QCOMPARE(boxTexts(*w), (QStringList{QString(), QString(), QString()}));
    // The two entries listed before and the new one; the entry without a fault is stored but still
    // not shown.
    QCOMPARE(page.model()->rowCount(), 3);

    // A long text goes in whole.
    const QString longText(10000, u'长');
    fillBoxes(*w, {longText, longText, longText});
    child<QPushButton>(w, u"按钮_新增"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"新增成功！"_s, u"OK"_s, MsgIcon::None);
    const qint64 longId = page.model()->text(page.selectedRow(), KnowledgeId).toLongLong();
    // A larger ID proves that the selection moved on to the second entry and did not stay on the
    // first.
    QVERIFY(longId > id);
    QCOMPARE(f.text(u"知识库"_s, longId, u"解决"_s), longText);
    child<QPushButton>(w, u"按钮_关闭"_s)->click();
    QVERIFY(!w->isVisible());
}

void KnowledgeTest::entriesThatCannotBeStored_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("symptom");
    QTest::addColumn<QString>("message");
    QTest::newRow("no fault") << QString() << u"现象"_s << u"故障问题不能为空！"_s;
    // Spaces and line breaks alone count as no fault.
    QTest::newRow("blank fault") << u"  \n "_s << u"现象"_s << u"故障问题不能为空！"_s;
    QTest::newRow("NUL") << u"故障"_s << u"现\u0000象"_s << u"故障现象中含有不可见的控制字符，请删除后再保存！"_s;
    // The symptom is empty here, and the message is still about the fault: the first box is the
    // one that must be filled.
    QTest::newRow("escape") << u"故\u001b障"_s << QString() << u"故障问题中含有不可见的控制字符，请删除后再保存！"_s;
    // One character over the limit is the shortest text that is too long.
    QTest::newRow("too long") << u"故障"_s << QString(knowledgeTextLimit + 1, u'x')
                              << u"故障现象最多可输入65535个字符！"_s;
}

void KnowledgeTest::entriesThatCannotBeStored()
{
    QFETCH(QString, fault);
    QFETCH(QString, symptom);
    QFETCH(QString, message);
    test::KnowledgeFixture f;
    MessageRecorder rec;
    const qint64 id = f.addEntry(u"旧故障"_s, u"旧现象"_s, u"旧解决"_s);
    const KnowledgeEntry entry{fault, symptom, u"解决"_s};
    // The same rule is checked at each level: the check itself, the two storing functions, and
    // then the window in both its modes.
    QCOMPARE(knowledgeEntryProblem(entry), message);
    QVERIFY(!addKnowledge(f.db(), entry));
    // The old texts passed match the stored ones, so the failure comes from the new entry and not
    // from a change made elsewhere.
    QCOMPARE(updateKnowledge(f.db(), id, {u"旧故障"_s, u"旧现象"_s, u"旧解决"_s}, entry), EditSave::Failed);

    KnowledgePage page(f.session);
    page.openPage();
    trigger(page, u"增加"_s);
    fillBoxes(*page.knowledgeWindow(), entry);
    child<QPushButton>(page.knowledgeWindow(), u"按钮_新增"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, message, u"NO"_s, MsgIcon::Warning);
    QCOMPARE(f.count(u"知识库"_s), 1);
    // The refused text stays in its box, so the user can correct it without typing it again.
    QCOMPARE(boxTexts(*page.knowledgeWindow()).at(1), symptom);

    page.selectRow(0);
    trigger(page, u"编辑"_s);
    fillBoxes(*page.knowledgeWindow(), entry);
    // The button keeps its object name in edit mode, though its caption changes.
    child<QPushButton>(page.knowledgeWindow(), u"按钮_新增"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, message, u"NO"_s, MsgIcon::Warning);
    QCOMPARE(f.text(u"知识库"_s, id, u"故障"_s), u"旧故障"_s);
    QCOMPARE(f.text(u"知识库"_s, id, u"现象"_s), u"旧现象"_s);
}

void KnowledgeTest::editKeepsSearchAndSelection()
{
    test::KnowledgeFixture f;
    MessageRecorder rec;
    const Knowledge k = addKnowledge(f);
    KnowledgePage page(f.session);
    page.openPage();
    // Both listed entries have 更换 in their solution. The new solution typed below has it too,
    // otherwise the edited entry would drop out of the search.
    searchFor(page, u"解决"_s, u"更换"_s);
    page.selectRow(rowOfId(page, k.power));
    trigger(page, u"编辑"_s);
    KnowledgeWindow *w = page.knowledgeWindow();
    QCOMPARE(w->windowTitle(), u"知识库修改"_s);
    QCOMPARE(child<QPushButton>(w, u"按钮_新增"_s)->text(), u"修改"_s);
    QCOMPARE(boxTexts(*w), (QStringList{u"不开机 50%"_s, u"指示灯不亮"_s, u"更换电源'保险'"_s}));
    fillBoxes(*w, {u"不开机"_s, u"指示灯闪烁"_s, u"更换电源板"_s});
    child<QPushButton>(w, u"按钮_新增"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"修改成功！"_s, u"OK"_s, MsgIcon::None);
    QVERIFY(!w->isVisible());
    QCOMPARE(f.text(u"知识库"_s, k.power, u"故障"_s), u"不开机"_s);
    QCOMPARE(f.text(u"知识库"_s, k.power, u"现象"_s), u"指示灯闪烁"_s);
    QCOMPARE(f.text(u"知识库"_s, k.power, u"解决"_s), u"更换电源板"_s);
    QCOMPARE(f.text(u"知识库"_s, k.screen, u"故障"_s), u"屏幕不亮"_s);
    // The search stays, and so does the selection.
    QCOMPARE(test::columnTexts(page.model(), KnowledgeFault), (QStringList{u"屏幕不亮"_s, u"不开机"_s}));
    // The row is looked up by ID because the list is loaded anew after the save.
    QCOMPARE(page.selectedRow(), rowOfId(page, k.power));
}

void KnowledgeTest::editOfAVanishedEntryFails()
{
    test::KnowledgeFixture f;
    MessageRecorder rec;
    const Knowledge k = addKnowledge(f);
    KnowledgePage page(f.session);
    page.openPage();
    page.selectRow(rowOfId(page, k.screen));
    trigger(page, u"编辑"_s);
    // Another workstation deletes the entry meanwhile.
    QVERIFY(deleteKnowledge(f.database.db(), k.screen));
    // The boxes are saved unaltered, yet this must not pass for a success: the record to update is
    // gone.
    child<QPushButton>(page.knowledgeWindow(), u"按钮_新增"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, changedMeanwhileText(), u"NO"_s, MsgIcon::Warning);
    // The window stays open, so the texts in it are not lost.
    QVERIFY(page.knowledgeWindow()->isVisible());
    QCOMPARE(f.count(u"知识库"_s), 2);
}

void KnowledgeTest::deleteAsksFirst()
{
    test::KnowledgeFixture f;
    MessageRecorder rec;
    const Knowledge k = addKnowledge(f);
    KnowledgePage page(f.session);
    page.openPage();
    page.selectRow(rowOfId(page, k.screen));
    // The one queued answer declines the first question. The second delete finds none queued and
    // goes through.
    rec.answers = {false};
    trigger(page, u"删除"_s);
    QCOMPARE(rec.entries.size(), 1);
    QVERIFY(rec.last().question);
    // Pressing Enter without reading must not delete anything.
    QVERIFY(rec.last().cancelIsDefault);
    SHOPDESK_VERIFY_MESSAGE(rec, u"你确定要删除该知识库,删除后无法找回！\r\n请谨慎操作"_s, Messages::defaultTitle,
                            MsgIcon::Warning);
    QCOMPARE(f.count(u"知识库"_s), 3);

    trigger(page, u"删除"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"知识库成功删除！"_s, u"OK"_s, MsgIcon::None);
    QCOMPARE(f.count(u"知识库"_s), 2);
    QVERIFY(f.text(u"知识库"_s, k.screen, u"故障"_s).isEmpty());
    QCOMPARE(test::columnTexts(page.model(), KnowledgeFault), QStringList{u"不开机 50%"_s});
    // The line that took the deleted one's place is selected.
    QCOMPARE(page.selectedRow(), 0);
}

void KnowledgeTest::missingSelection_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");
    QTest::newRow("edit") << u"编辑"_s << u"请选择需要修改的数据！"_s;
    QTest::newRow("delete") << u"删除"_s << u"请选择需要删除的知识库！"_s;
    QTest::newRow("view") << u"查看"_s << u"请选择需要查看的数据！"_s;
}

void KnowledgeTest::missingSelection()
{
    QFETCH(QString, action);
    QFETCH(QString, message);
    test::KnowledgeFixture f;
    MessageRecorder rec;
    addKnowledge(f);
    KnowledgePage page(f.session);
    page.openPage();
    // Opening the page selects nothing, so the action runs without a selection.
    trigger(page, action);
    SHOPDESK_VERIFY_MESSAGE(rec, message, u"NO"_s, MsgIcon::Warning);
    QVERIFY(!page.knowledgeWindow());
    QCOMPARE(f.count(u"知识库"_s), 3);
}

void KnowledgeTest::serviceOrdersAreReadOnly()
{
    test::KnowledgeFixture f;
    MessageRecorder rec;
    const Knowledge k = addKnowledge(f);
    KnowledgePage page(f.session);
    page.openPage();
    chooseCategory(page, u"业务知识库"_s);
    // With a row selected, the refusals below come from the collection shown and not from a
    // missing selection.
    page.selectRow(0);
    trigger(page, u"编辑"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"业务员知识库不可以被修改！"_s, u"NO"_s, MsgIcon::None);
    QVERIFY(!page.knowledgeWindow());
    trigger(page, u"删除"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"业务员知识库不可以被删除！"_s, u"NO"_s, MsgIcon::None);
    QCOMPARE(f.count(u"业务"_s), 2);

    // Viewing is allowed: the fault, symptom and service content, read only.
    rec.clear();
    trigger(page, u"查看"_s);
    KnowledgeWindow *w = page.knowledgeWindow();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), u"知识库查看"_s);
    QVERIFY(child<QPushButton>(w, u"按钮_新增"_s)->isHidden());
    QCOMPARE(boxTexts(*w), (QStringList{u"无声音"_s, u"有图像无声"_s, u"更换功放块"_s}));
    for (const QString &box : {u"编辑框_故障问题"_s, u"编辑框_故障现象"_s, u"编辑框_解决方式"_s})
        QVERIFY(child<QPlainTextEdit>(w, box)->isReadOnly());
    // The button is hidden, so store is called directly: in a view window it must do nothing, not
    // even show a message.
    w->store();
    QVERIFY(rec.entries.isEmpty());
    QCOMPARE(f.text(u"业务"_s, k.tv, u"服务内容"_s), u"更换功放块"_s);
    test::saveShot(w, u"knowledge-view"_s);
}

void KnowledgeTest::addWhileServiceOrdersShown()
{
    test::KnowledgeFixture f;
    MessageRecorder rec;
    addKnowledge(f);
    KnowledgePage page(f.session);
    page.openPage();
    chooseCategory(page, u"业务知识库"_s);
    trigger(page, u"增加"_s);
    fillBoxes(*page.knowledgeWindow(), {u"显示器花屏"_s, u"条纹"_s, u"更换显卡"_s});
    child<QPushButton>(page.knowledgeWindow(), u"按钮_新增"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"新增成功！"_s, u"OK"_s, MsgIcon::None);
    // The list shows the entries, and the category combo says so.
    QCOMPARE(page.listedCollection(), KnowledgeCollection::Entries);
    QCOMPARE(child<QComboBox>(&page, u"组合框_知识库大类"_s)->currentText(), u"维修知识库"_s);
    QCOMPARE(test::columnTexts(page.model(), KnowledgeFault), (QStringList{u"屏幕不亮"_s, u"不开机 50%"_s, u"显示器花屏"_s}));
    // The new entry has the highest ID and comes last, after rows 0 and 1.
    QCOMPARE(page.selectedRow(), 2);
    // So the new entry can be edited at once.
    rec.clear();
    trigger(page, u"编辑"_s);
    QVERIFY(rec.entries.isEmpty());
    QCOMPARE(page.knowledgeWindow()->windowTitle(), u"知识库修改"_s);
}

void KnowledgeTest::toolbarGates()
{
    // The rights are names closed by a bar. This user may open the page and view entries, but has
    // no right to add, edit or delete.
    test::KnowledgeFixture f(u"知识库|知识库查看|"_s);
    MessageRecorder rec;
    addKnowledge(f);
    KnowledgePage page(f.session);
    page.openPage();
    // A selected row rules out the message about a missing selection, leaving the missing right as
    // the reason for a refusal.
    page.selectRow(0);
    const QStringList tips{u"增加新的知识数据"_s, u"编辑已有的数据"_s, u"删除已有的数据"_s, u"查看知识库"_s,
                           u"导出Excel"_s};
    const QStringList captions{u"增加"_s, u"编辑"_s, u"删除"_s, u"查看"_s, u"导出"_s};
    for (int i = 0; i < captions.size(); ++i)
        QCOMPARE(child<QAction>(&page, u"动作_"_s + captions.at(i))->toolTip(), tips.at(i));
    for (const QString &refused : {u"增加"_s, u"编辑"_s, u"删除"_s}) {
        // Clearing first ties the message checked below to this action and not to the one before.
        rec.clear();
        trigger(page, refused);
        SHOPDESK_VERIFY_MESSAGE(rec, u"您无权操作该功能"_s, u"NO"_s, MsgIcon::Warning);
        QVERIFY(!page.knowledgeWindow());
    }
    QCOMPARE(f.count(u"知识库"_s), 3);
    rec.clear();
    trigger(page, u"查看"_s);
    QVERIFY(rec.entries.isEmpty());
    QVERIFY(page.knowledgeWindow());
}

void KnowledgeTest::exportWritesTheList()
{
    test::KnowledgeFixture f;
    MessageRecorder rec;
    addKnowledge(f);
    KnowledgePage page(f.session);
    page.openPage();
    const QString path = f.database.runDirectory() + u"/知识"_s;
    // The name is given without an extension; the page adds .XLS itself. This is the one name
    // queued, so the second export further down gets none, which counts as cancelling.
    rec.fileNames = {path};
    trigger(page, u"导出"_s);
    QCOMPARE(rec.dialogTitles, QStringList{u"导出路径XLS"_s});
    QFile file(path + u".XLS"_s);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.size(), 4); // header, two entries, the end
    // The export is plain text with tabs between the columns, starting with the headers.
    QVERIFY(lines.at(0).startsWith("ID\t"));
    // Cancelling the dialog writes nothing.
    trigger(page, u"导出"_s);
    // The second title shows that the dialog did come up again.
    QCOMPARE(rec.dialogTitles.size(), 2);
}

void KnowledgeTest::registeredAsPageNine()
{
    test::KnowledgeFixture f;
    addKnowledge(f);
    const PageEntry *entry = findPageEntry(9);
    // Both pointers are checked before use: the page may be unknown or have no factory.
    QVERIFY(entry && entry->factory);
    QCOMPARE(entry->menuCaption, u"知 识 库"_s);
    QCOMPARE(entry->permission, u"知识库"_s);
    // The factory's widget has no other owner here, so the smart pointer deletes it at the end of
    // the test.
    std::unique_ptr<QWidget> made(entry->factory(f.session));
    auto *page = qobject_cast<KnowledgePage *>(made.get());
    QVERIFY(page);
    QCOMPARE(page->objectName(), u"知识库"_s);
    page->resize(900, 400);
    // The navigation shows the page: it loads itself.
    dynamic_cast<ShellPage *>(page)->activatePage();
    // openPage is not called in this test; the two rows come from activatePage.
    QCOMPARE(page->model()->rowCount(), 2);
    test::saveShot(page, u"knowledge-page"_s);
}

SHOPDESK_TEST(KnowledgeTest)
#include "knowledge_test.moc"
