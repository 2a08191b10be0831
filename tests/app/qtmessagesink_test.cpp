/*
 * Checks the message sink that shows real QMessageBox windows, and the conversion of file filters
 * to Qt's form. show() and the ask functions block until the box is answered, so each test first
 * arms answerNextBox(), which records the box in a SeenBox and clicks a button from inside the
 * modal event loop. The test then compares the recorded text, icon, buttons and default with what
 * the sink was asked for.
 */
#include "testregistry.h"

#include "common/ui/qtmessagesink.h"
#include "common/ui/qttranslation.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
// A copy of what the box showed, to be checked after it has closed. answerNextBox() fills it by
// position, so the order of these fields must match the list there.
struct SeenBox {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    QString okText;
    QString cancelText;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Answers the next message box with the given button once it is up.
void answerNextBox(SeenBox *seen, QMessageBox::StandardButton button)
{
    // Must be armed before the blocking call; the timer fires once the box runs its own event
    // loop. If no message box is active yet, it arms itself again. One call answers one box, and
    // seen must live until then.
    QTimer::singleShot(0, [seen, button] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return answerNextBox(seen, button);
        // Null for a box with only an OK button, which is recorded as an empty cancelText.
        QAbstractButton *cancel = box->button(QMessageBox::Cancel);
        *seen = {box->text(), box->windowTitle(), box->icon(), int(box->buttons().size()),
                 box->button(QMessageBox::Ok)->text(), cancel ? cancel->text() : QString(),
                 box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton};
        // Clicked last, since the click closes the box that the values are read from.
        box->button(button)->click();
    });
}
} // namespace

class QtMessageSinkTest : public QObject {
    Q_OBJECT
private slots:
    void filters_data();
    void filters();
    void messageBox_data();
    void messageBox();
    void question();
    void buttonsInChinese();
    void questionBeforeLossDefaultsToCancel();
};

void QtMessageSinkTest::filters_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    // A description that only repeats the pattern, with or without brackets, is dropped.
    QTest::newRow("backup") << u"(*.bak)|*.bak"_s << u"*.bak"_s;
    // Description and pattern alternate between the bars, so four parts give two filters, joined
    // by ";;".
    QTest::newRow("pairs") << u"*.xls|*.xls|*.*|*.*"_s << u"*.xls;;*.*"_s;
    QTest::newRow("described") << u"表格文件|*.egd|所有文件|*.*"_s << u"表格文件 (*.egd);;所有文件 (*.*)"_s;
    // Semicolons between patterns become the spaces that Qt expects.
    QTest::newRow("several patterns") << u"图片|*.bmp;*.jpg"_s << u"图片 (*.bmp *.jpg)"_s;
    // Text without a bar passes through unchanged.
    QTest::newRow("already Qt") << u"Images (*.png)"_s << u"Images (*.png)"_s;
}

void QtMessageSinkTest::filters()
{
    QFETCH(QString, given);
    QFETCH(QString, expected);
    QCOMPARE(qtFileFilter(given), expected);
}

void QtMessageSinkTest::messageBox_data()
{
    QTest::addColumn<MsgIcon>("icon");
    QTest::addColumn<QMessageBox::Icon>("expected");
    QTest::newRow("none") << MsgIcon::None << QMessageBox::NoIcon;
    QTest::newRow("information") << MsgIcon::Information << QMessageBox::Information;
    QTest::newRow("warning") << MsgIcon::Warning << QMessageBox::Warning;
    QTest::newRow("critical") << MsgIcon::Critical << QMessageBox::Critical;
    QTest::newRow("question") << MsgIcon::Question << QMessageBox::Question;
}

void QtMessageSinkTest::messageBox()
{
    QFETCH(MsgIcon, icon);
    QFETCH(QMessageBox::Icon, expected);
    QtMessageSink sink;
    SeenBox seen;
    answerNextBox(&seen, QMessageBox::Ok);
    sink.show(nullptr, u"第一行\r\n第二行"_s, u"NO"_s, icon);
    // The Windows line break \r\n arrives in the box as a plain \n.
    QCOMPARE(seen.text, u"第一行\n第二行"_s);
    QCOMPARE(seen.title, u"NO"_s);
    QCOMPARE(seen.icon, expected);
    QCOMPARE(seen.buttons, 1);
}

void QtMessageSinkTest::question()
{
    QtMessageSink sink;
    SeenBox seen;
    answerNextBox(&seen, QMessageBox::Ok);
    QVERIFY(sink.ask(nullptr, u"是否要退出系统"_s, u"提示！"_s, MsgIcon::None));
    QCOMPARE(seen.buttons, 2);
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    // Armed again because the first answer was used up. OK gives true and Cancel false.
    answerNextBox(&seen, QMessageBox::Cancel);
    QVERIFY(!sink.ask(nullptr, u"你确定要注销该账户！"_s, u"请选择"_s, MsgIcon::Question));
    QCOMPARE(seen.title, u"请选择"_s);
    QCOMPARE(seen.defaultButton, QMessageBox::Ok);
}

// Before a loss the preselected button is Cancel, so pressing Enter does not confirm. Icon, button
// count and return values otherwise work as in ask().
void QtMessageSinkTest::questionBeforeLossDefaultsToCancel()
{
    QtMessageSink sink;
    SeenBox seen;
    answerNextBox(&seen, QMessageBox::Ok);
    QVERIFY(sink.askCancelDefault(nullptr, u"你确定要删除该数据"_s, u"信息："_s, MsgIcon::Warning));
    QCOMPARE(seen.buttons, 2);
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QCOMPARE(seen.defaultButton, QMessageBox::Cancel);
    answerNextBox(&seen, QMessageBox::Cancel);
    QVERIFY(!sink.askCancelDefault(nullptr, u"你确定要删除该数据"_s, u"信息："_s, MsgIcon::Warning));
}

void QtMessageSinkTest::buttonsInChinese()
{
    QTranslator *translator = installQtChineseTranslation();
    // Without the installed Qt translation the captions could not change, so the test stops here
    // and names the cause.
    QVERIFY2(translator, "Qt's Chinese translation (qtbase_zh_CN) is not installed");
    QtMessageSink sink;
    SeenBox seen;
    answerNextBox(&seen, QMessageBox::Cancel);
    // The answer is of no interest; the call only brings up a box with both captions.
    sink.ask(nullptr, u"是否要退出系统"_s, u"提示！"_s, MsgIcon::None);
    QCOMPARE(seen.okText, u"确定"_s);
    QCOMPARE(seen.cancelText, u"取消"_s);
    answerNextBox(&seen, QMessageBox::Ok);
    sink.show(nullptr, u"备份成功！"_s, u"OK"_s, MsgIcon::None);
    QCOMPARE(seen.okText, u"确定"_s);
    // The translator acts on the whole application, so it is removed before later tests run. The
    // test owns it and deletes it.
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

SHOPDESK_TEST(QtMessageSinkTest)
#include "qtmessagesink_test.moc"
