/*
 * Drives the settings dialog through its controls and compares the result with the settings store
 * that the fixture's session holds. Opening a window copies stored values into the controls, and a
 * page's apply button writes them back and accepts the dialog. The field tables (systemFields,
 * documentGroups, printFields) supply control, section and key together, so the loops follow
 * whatever the tables list, while literal checks pin selected values. A test that needs a certain
 * stored value writes it before it builds the window, because the controls are filled at opening.
 */
#include "adminfixture.h"
#include "testregistry.h"
#include "uitestsupport.h"

#include "admin/basicsettings.h"
#include "admin/ui/basicsettingswindow.h"
#include "config/settings.h"
#include "common/clock.h"
#include "common/datetext.h"
#include "db/numbering.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;
using test::child;

namespace {
// Finds a line edit by object name, which comes from a field table or is written out in the test.
QLineEdit *edit(QWidget *w, const QString &name) { return child<QLineEdit>(w, name); }
} // namespace

// The slots share no members: each builds its own fixture and window, so they may run singly or in
// another order.
class BasicSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void loadsEveryField();
    void systemPageWritesAsTyped();
    void emptyBackupFolderBecomesTheDefault();
    void networkModeAndBack();
    void documentPageWritesItsKeys();
    void printPageWritesItsKeys();
    void closeWritesNothing_data();
    void closeWritesNothing();
};

// Compares the three field tables with the store first, then fixed texts, then the controls
// outside those tables, such as the mode choice and the driver list.
void BasicSettingsTest::loadsEveryField()
{
    test::AdminFixture f;
    MessageRecorder rec;
    BasicSettingsWindow w(f.session);
    const Settings &s = f.session.settings;
    // These loops compare the window with the store, so they would also pass if both sides were
    // empty. The literal values further down close that gap.
    for (const SettingField &field : systemFields())
        QCOMPARE(edit(&w, field.control)->text(), s.read(field.section, field.key));
    for (const DocumentGroup &g : documentGroups()) {
        for (const SettingField &field : g.fields)
            QCOMPARE(edit(&w, field.control)->text(), s.read(field.section, field.key));
    }
    for (const SettingField &field : printFields())
        QCOMPARE(edit(&w, field.control)->text(), s.read(field.section, field.key));
    QCOMPARE(edit(&w, u"编辑框_系统名称"_s)->text(), u"澄枫电脑科技"_s);
    QCOMPARE(edit(&w, u"编辑框_入库单据结尾"_s)->text(), u"3"_s);
    QCOMPARE(child<QComboBox>(&w, u"组合框_纸张类型"_s)->currentText(), u"A5纸(148x210毫米)"_s);
    // The box shows a caption, although the store keeps this choice as an index;
    // printPageWritesItsKeys checks the written form.
    QCOMPARE(child<QComboBox>(&w, u"组合框_页号位置"_s)->currentText(), u"下中页号"_s);
    QCOMPARE(child<QComboBox>(&w, u"组合框_纸张类型"_s)->count(), 17);
    // Standalone: the server fields are off.
    QVERIFY(child<QRadioButton>(&w, u"单选框_单机版"_s)->isChecked());
    // Disabled fields still show what is stored, so the server address and the user name can be
    // read in standalone mode too.
    QVERIFY(!edit(&w, u"编辑框_服务器IP"_s)->isEnabled());
    QVERIFY(!edit(&w, u"编辑框_数据库"_s)->isEnabled());
    QCOMPARE(edit(&w, u"编辑框_服务器IP"_s)->text(), u"."_s);
    QCOMPARE(child<QComboBox>(&w, u"组合框_驱动"_s)->currentText(), u"sqlserver"_s);
    QCOMPARE(edit(&w, u"编辑框_用户"_s)->text(), u"sa"_s);
    QCOMPARE(edit(&w, passwordControl)->echoMode(), QLineEdit::Password);
    // Loading must not raise a message, whatever the mode.
    QVERIFY(rec.entries.isEmpty());
    test::saveShot(&w, u"basic-settings"_s);
}

// Fills each system field with its own text, applies once, and reads the texts back by section and
// key.
void BasicSettingsTest::systemPageWritesAsTyped()
{
    test::AdminFixture f;
    MessageRecorder rec;
    BasicSettingsWindow w(f.session);
    int i = 0;
    QList<QPair<SettingField, QString>> typed;
    for (const SettingField &field : systemFields()) {
        // The counter makes each text different (值1 'x', 值2 'x' and so on), so two fields that
        // swapped their keys would be noticed. The quotes must come back unchanged.
        const QString text = u"值%1 'x'"_s.arg(++i);
        edit(&w, field.control)->setText(text);
        typed.append({field, text});
    }
    edit(&w, u"编辑框_库存不足"_s)->setText(u"abc"_s); // not checked: written as typed
    // Index 2 relies on the low-stock field being the third entry of systemFields(). If that table
    // is reordered, this index has to move with it.
    typed[2].second = u"abc"_s;
    child<QPushButton>(&w, u"按钮_应用"_s)->click();
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // Read back after the single click, so one press must have written the whole page.
    for (const auto &[field, text] : typed)
        QCOMPARE(f.session.settings.read(field.section, field.key), text);
    // The mode choice was not touched, so applying the page leaves it at standalone, stored as 1.
    QCOMPARE(f.session.settings.read(u"系统配置"_s, u"Server"_s), u"1"_s);
    QVERIFY(rec.entries.isEmpty());
}

// Follows the default folder through three steps: shown for an empty stored path, put back by the
// button beside the box, and stored on apply.
void BasicSettingsTest::emptyBackupFolderBecomesTheDefault()
{
    test::AdminFixture f;
    // Must come before the window is built, since the path is read at opening.
    QVERIFY(f.session.settings.write(u"数据库"_s, u"路径"_s, QString()));
    BasicSettingsWindow w(f.session);
    const QString expected = defaultBackupFolder(f.session.runDirectory());
    QVERIFY(expected.endsWith(u"/databak/"_s));
    QCOMPARE(edit(&w, u"编辑框_备份路径"_s)->text(), expected);
    // A different path has to stand in the box first, or the next click would prove nothing.
    edit(&w, u"编辑框_备份路径"_s)->setText(u"/elsewhere/"_s);
    child<QPushButton>(&w, u"按钮2"_s)->click();
    QCOMPARE(edit(&w, u"编辑框_备份路径"_s)->text(), expected);
    child<QPushButton>(&w, u"按钮_应用"_s)->click();
    // The store held an empty path at the start, so this shows that the default itself is written
    // and not just displayed.
    QCOMPARE(f.session.settings.read(u"数据库"_s, u"路径"_s), expected);
}

// Opens three windows in turn on the same settings: one switches to network mode, one switches
// back, and one meets an unknown mode. Each later window sees what the earlier one stored.
void BasicSettingsTest::networkModeAndBack()
{
    test::AdminFixture f;
    {
        // The inner block destroys this window before the next one opens, so the values seen there
        // come from the store and not from leftover controls.
        BasicSettingsWindow w(f.session);
        child<QRadioButton>(&w, u"单选框_网络版"_s)->click();
        QVERIFY(!child<QRadioButton>(&w, u"单选框_单机版"_s)->isChecked());
        QVERIFY(edit(&w, u"编辑框_服务器IP"_s)->isEnabled());
        edit(&w, u"编辑框_服务器IP"_s)->setText(u"192.168.1.9"_s);
        edit(&w, u"编辑框_数据库"_s)->setText(u"db_Shop"_s);
        child<QComboBox>(&w, u"组合框_驱动"_s)->setCurrentText(u"postgresql"_s);
        edit(&w, u"编辑框_端口"_s)->setText(u"5433"_s);
        edit(&w, u"编辑框_用户"_s)->setText(u"shopdesk"_s);
        edit(&w, passwordControl)->setText(u"s3cr'et"_s);
        child<QPushButton>(&w, u"按钮_应用"_s)->click();
    }
    const Settings &s = f.session.settings;
    // Server stands first on purpose: the check after switching back skips it with mid(1) and
    // expects the other six values unchanged.
    const QList<QPair<QString, QString>> network{{u"Server"_s, u"2"_s},         {u"ServerName"_s, u"192.168.1.9"_s},
                                                 {u"DataBaseName"_s, u"db_Shop"_s}, {u"Driver"_s, u"postgresql"_s},
                                                 {u"Port"_s, u"5433"_s},          {u"User"_s, u"shopdesk"_s},
                                                 {u"Password"_s, u"s3cr'et"_s}};
    for (const auto &[key, value] : network)
        QCOMPARE(s.read(u"系统配置"_s, key), value);
    {
        BasicSettingsWindow w(f.session);
        QVERIFY(child<QRadioButton>(&w, u"单选框_网络版"_s)->isChecked());
        QCOMPARE(edit(&w, passwordControl)->text(), u"s3cr'et"_s);
        child<QRadioButton>(&w, u"单选框_单机版"_s)->click();
        QVERIFY(!edit(&w, u"编辑框_数据库"_s)->isEnabled());
        // setText works on a disabled field, so the box now differs from the store. Applying in
        // standalone mode must not write it.
        edit(&w, u"编辑框_数据库"_s)->setText(u"ignored"_s);
        child<QPushButton>(&w, u"按钮_应用"_s)->click();
    }
    QCOMPARE(s.read(u"系统配置"_s, u"Server"_s), u"1"_s);
    // Going back to standalone keeps the server details, so db_Shop is still stored and not
    // "ignored".
    for (const auto &[key, value] : network.mid(1))
        QCOMPARE(s.read(u"系统配置"_s, key), value);
    // Any other mode leaves both choices unchecked.
    QVERIFY(s.write(u"系统配置"_s, u"Server"_s, u"7"_s));
    BasicSettingsWindow w(f.session);
    QVERIFY(!child<QRadioButton>(&w, u"单选框_单机版"_s)->isChecked());
    QVERIFY(!child<QRadioButton>(&w, u"单选框_网络版"_s)->isChecked());
    // With neither choice checked there is no mode to write, so the stored 7 has to survive the
    // apply.
    child<QPushButton>(&w, u"按钮_应用"_s)->click();
    QCOMPARE(s.read(u"系统配置"_s, u"Server"_s), u"7"_s);
}

// Fills all document fields, applies, and then checks that the stored stock-in values feed the
// document numbering.
void BasicSettingsTest::documentPageWritesItsKeys()
{
    test::AdminFixture f;
    BasicSettingsWindow w(f.session);
    for (const DocumentGroup &g : documentGroups()) {
        // The added mark makes the text differ from the bare key. It is no usable number, which is
        // why the stock-in fields are set again below.
        for (const SettingField &field : g.fields)
            edit(&w, field.control)->setText(field.key + u"!"_s);
    }
    edit(&w, u"编辑框_入库单据开头"_s)->setText(u"RK"_s);
    edit(&w, u"编辑框_入库单据结尾"_s)->setText(u"41"_s);
    // The same day digits appear in the number expected at the end.
    edit(&w, u"编辑框_入库单据日期"_s)->setText(dayDigits(Clock::today()));
    child<QPushButton>(&w, u"按钮_应用单据"_s)->click();
    QCOMPARE(w.result(), int(QDialog::Accepted));
    for (const DocumentGroup &g : documentGroups()) {
        // Compares with the boxes and not with the typed texts, because three of them were
        // overwritten after the loop.
        for (const SettingField &field : g.fields)
            QCOMPARE(f.session.settings.read(field.section, field.key), edit(&w, field.control)->text());
    }
    // The section itself is called 入库单据开头 and the counter is the key 单据结尾 in it.
    QCOMPARE(f.session.settings.read(u"入库单据开头"_s, u"单据结尾"_s), u"41"_s);
    // The stock-in counter drives the next number.
    const ProposedNumber next = proposeNumber(f.session.settings, DocumentKind::Goods);
    // Prefix, day and counter are joined, with the counter one higher than the stored one: RK,
    // today's digits, then 41 + 1 = 42.
    QCOMPARE(next.number, u"RK"_s + dayDigits(Clock::today()) + u"42"_s);
}

// Print values are stored as the text in the box, with no number check or conversion: abc and
// 1e308 both come back letter for letter.
void BasicSettingsTest::printPageWritesItsKeys()
{
    test::AdminFixture f;
    BasicSettingsWindow w(f.session);
    edit(&w, u"编辑框_上边距"_s)->setText(u"abc"_s);
    edit(&w, u"编辑框_打印份数"_s)->setText(u"2"_s);
    edit(&w, u"编辑框_表格高度"_s)->setText(u"1e308"_s);
    child<QComboBox>(&w, u"组合框_纸张类型"_s)->setCurrentText(u"A4纸(210x297毫米)"_s);
    // Paper type is stored by caption but page position by index, so index 3 must come back as
    // "3".
    child<QComboBox>(&w, u"组合框_页号位置"_s)->setCurrentIndex(3);
    child<QPushButton>(&w, u"按钮_应用打印"_s)->click();
    const Settings &s = f.session.settings;
    QCOMPARE(s.read(printSection, u"上边距"_s), u"abc"_s);
    QCOMPARE(s.read(printSection, u"打印份数"_s), u"2"_s);
    QCOMPARE(s.read(printSection, u"表格高度"_s), u"1e308"_s);
    QCOMPARE(s.read(printSection, u"纸张类型"_s), u"A4纸(210x297毫米)"_s);
    QCOMPARE(s.read(printSection, u"页号位置"_s), u"3"_s);
    // This field was not edited, so it keeps the value it was loaded with.
    QCOMPARE(s.read(printSection, u"字体大小"_s), u"29"_s);
}

// One row for each of the three close buttons, so that each of them is pressed in a run of its
// own.
void BasicSettingsTest::closeWritesNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("system") << u"按钮_关闭"_s;
    QTest::newRow("documents") << u"按钮_关闭2"_s;
    QTest::newRow("printing") << u"按钮_关闭3"_s;
}

// Compares the bytes of the settings file before and after, so even a rewrite with equal values
// but another layout would show.
void BasicSettingsTest::closeWritesNothing()
{
    QFETCH(QString, button);
    test::AdminFixture f;
    QFile file(f.session.settings.filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    // The same QFile is opened again below, which fails while it is still open.
    file.close();
    BasicSettingsWindow w(f.session);
    // One edit each among the system, print and document fields, so unsaved changes are waiting on
    // other pages too, whichever close button is pressed.
    edit(&w, u"编辑框_系统名称"_s)->setText(u"改过"_s);
    edit(&w, u"编辑框_上边距"_s)->setText(u"9"_s);
    edit(&w, u"编辑框_员工单据开头"_s)->setText(u"Q"_s);
    child<QPushButton>(&w, button)->click();
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

SHOPDESK_TEST(BasicSettingsTest)
#include "basicsettings_test.moc"
