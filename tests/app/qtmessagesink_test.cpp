/*
 * Opens real Qt message boxes and file dialogs through QtMessageSink and checks their texts,
 * icons, buttons and answers. Such a call blocks in a modal event loop, so the test first queues a
 * zero-delay timer, which runs inside that loop, copies what the dialog shows and clicks a button.
 * The comparisons follow once the call has returned and work on the copies, not on the dialog.
 * Tests that need Chinese labels install a translator for the whole application and take it out
 * again.
 */
#include "testregistry.h"

#include "uitestsupport.h"

#include "common/programlocale.h"
#include "common/ui/qtmessagesink.h"
#include "common/ui/qttranslation.h"

#include <QAbstractItemDelegate>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <memory>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {
// Plain copies, so they can still be read after the box has closed. cancelText stays empty for a
// box without a Cancel button.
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
    // Must be called before the blocking sink call. The lambda writes through seen later, so the
    // caller's object has to live until the box is answered.
    QTimer::singleShot(0, [seen, button] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // If the timer fires before a message box is active, it queues itself again and waits for
        // the next turn of the loop.
        if (!box)
            return answerNextBox(seen, button);
        // Null for a plain message, which has only OK. The OK button is used unchecked, so a box
        // answered here must have one.
        QAbstractButton *cancel = box->button(QMessageBox::Cancel);
        *seen = {box->text(), box->windowTitle(), box->icon(), int(box->buttons().size()),
                 box->button(QMessageBox::Ok)->text(), cancel ? cancel->text() : QString(),
                 box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton};
        // Comes last because the click ends the modal loop.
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
    void fileDialogInChinese_data();
    void fileDialogInChinese();
};

void QtMessageSinkTest::filters_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    // A description that only repeats its pattern is dropped, so the pattern stands alone.
    QTest::newRow("backup") << u"(*.bak)|*.bak"_s << u"*.bak"_s;
    // Descriptions and patterns alternate between the bars. Here that makes two pairs, which Qt
    // wants joined by two semicolons.
    QTest::newRow("pairs") << u"*.xls|*.xls|*.*|*.*"_s << u"*.xls;;*.*"_s;
    QTest::newRow("described") << u"表格文件|*.egd|所有文件|*.*"_s << u"表格文件 (*.egd);;所有文件 (*.*)"_s;
    // Semicolons between patterns become spaces, the separator Qt expects inside the brackets.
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
    // The CR LF of the message text arrives in the box as a single line feed.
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
    // seen can be used again because answerNextBox overwrites the whole struct.
    answerNextBox(&seen, QMessageBox::Cancel);
    QVERIFY(!sink.ask(nullptr, u"你确定要注销该账户！"_s, u"请选择"_s, MsgIcon::Question));
    QCOMPARE(seen.title, u"请选择"_s);
    // The plain question has OK as its default; questionBeforeLossDefaultsToCancel checks the
    // opposite for askCancelDefault.
    QCOMPARE(seen.defaultButton, QMessageBox::Ok);
}

void QtMessageSinkTest::questionBeforeLossDefaultsToCancel()
{
    QtMessageSink sink;
    SeenBox seen;
    answerNextBox(&seen, QMessageBox::Ok);
    QVERIFY(sink.askCancelDefault(nullptr, u"你确定要删除该数据"_s, u"信息："_s, MsgIcon::Warning));
    QCOMPARE(seen.buttons, 2);
    QCOMPARE(seen.icon, QMessageBox::Warning);
    // Cancel as the default means that a hasty Return does not confirm the deletion. The helper
    // clicks OK explicitly, so the answer is still true.
    QCOMPARE(seen.defaultButton, QMessageBox::Cancel);
    answerNextBox(&seen, QMessageBox::Cancel);
    QVERIFY(!sink.askCancelDefault(nullptr, u"你确定要删除该数据"_s, u"信息："_s, MsgIcon::Warning));
}

void QtMessageSinkTest::buttonsInChinese()
{
    // Installed before the box is built, so its buttons get their Chinese labels.
    QTranslator *translator = installQtChineseTranslation();
    QVERIFY2(translator, "Qt's Chinese translation (qtbase_zh_CN) is not installed");
    QtMessageSink sink;
    SeenBox seen;
    answerNextBox(&seen, QMessageBox::Cancel);
    sink.ask(nullptr, u"是否要退出系统"_s, u"提示！"_s, MsgIcon::None);
    QCOMPARE(seen.okText, u"确定"_s);
    QCOMPARE(seen.cancelText, u"取消"_s);
    answerNextBox(&seen, QMessageBox::Ok);
    sink.show(nullptr, u"备份成功！"_s, u"OK"_s, MsgIcon::None);
    QCOMPARE(seen.okText, u"确定"_s);
    // The translator serves the whole application, so it is taken out before it is deleted and
    // later tests do not see its texts.
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

void QtMessageSinkTest::fileDialogInChinese_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("acceptText");
    // The letter behind & is the shortcut and belongs to the translated label, so it is compared
    // too.
    QTest::newRow("open") << false << u"打开(&O)"_s;
    QTest::newRow("save") << true << u"保存(&S)"_s;
}

// Qt's file dialog, as 数据恢复 and the exports open it: its buttons and
// labels in Chinese, a backup's time in the Chinese short form and whole,
// a folder called 文件夹.
void QtMessageSinkTest::fileDialogInChinese()
{
    QFETCH(bool, save);
    QFETCH(QString, acceptText);
    // The date format comes from the locale and the labels from the translator, so both are in
    // place before the dialog opens.
    useProgramLocale();
    QTranslator *translator = installQtChineseTranslation();
    QVERIFY2(translator, "Qt's Chinese translation (qtbase_zh_CN) is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(u"databak"_s));
    // The name ends in 2135 while the file time set below is 22:21:35, so the expected 22:21 can
    // only come from the file time.
    const QString backup = dir.filePath(u"2027-1-4-2135.bak"_s);
    {
        QFile file(backup);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Six bytes, which the size column must show as 6 字节.
        file.write("backup");
        // Flushed before the time is set; data written out afterwards would move the modification
        // time to the present.
        QVERIFY(file.flush());
        QVERIFY(file.setFileTime(QDateTime(QDate(2027, 1, 4), QTime(22, 21, 35)),
                                 QFileDevice::FileModificationTime));
    }
    struct Seen {
        QString dateText;
        int dateWidth = 0;
        int dateNeeds = 0;
        QString folderType;
        QString sizeText;
        QStringList buttons;
        QString fileNameLabel;
        bool nativeOff = false;
    } seen;
    // A failed QVERIFY in the lambda leaves only the lambda. This flag is set after the look is
    // complete, so the test itself can tell whether it got that far.
    bool looked = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // Closed whatever the look finds.
        const std::unique_ptr<QFileDialog, void (*)(QFileDialog *)> closing(dialog, [](QFileDialog *d) {
            if (d->isVisible())
                d->reject();
        });
        auto *list = dialog->findChild<QTreeView *>(u"treeView"_s);
        QVERIFY(list);
        dialog->setViewMode(QFileDialog::Detail);
        QAbstractItemModel *rows = list->model();
        // The view shows a proxy model; the file system model beneath it is the one that signals a
        // loaded folder.
        auto *files = qobject_cast<QFileSystemModel *>(dialog->proxyModel()->sourceModel());
        QVERIFY(files);
        QSignalSpy loaded(files, &QFileSystemModel::directoryLoaded);
        // Searches afresh on each call, because loading and sorting move the rows, and gives an
        // invalid index while the name is not there yet.
        const auto rowOf = [&](const QString &name) {
            for (int r = 0; r < rows->rowCount(list->rootIndex()); ++r) {
                if (rows->index(r, 0, list->rootIndex()).data().toString() == name)
                    return rows->index(r, 0, list->rootIndex());
            }
            return QModelIndex();
        };
        // The folder is read on Qt's own thread.
        while (!rowOf(u"2027-1-4-2135.bak"_s).isValid() || !rowOf(u"databak"_s).isValid())
            QVERIFY(loaded.wait());
        // Lets pending layout work finish before the column width is read.
        QCoreApplication::processEvents();
        // Columns are name 0, size 1, type 2 and modification date 3.
        const QModelIndex date = rowOf(u"2027-1-4-2135.bak"_s).siblingAtColumn(3);
        seen.dateText = date.data().toString();
        seen.dateWidth = list->header()->sectionSize(3);
        // Asks the delegate how wide the date cell wants to be. The column must be at least that
        // wide, or the time would be cut short.
        QStyleOptionViewItem option;
        option.initFrom(list);
        seen.dateNeeds = list->itemDelegateForIndex(date)->sizeHint(option, date).width();
        seen.folderType = rowOf(u"databak"_s).siblingAtColumn(2).data().toString();
        seen.sizeText = date.siblingAtColumn(1).data().toString();
        for (QAbstractButton *b : dialog->findChild<QDialogButtonBox *>()->buttons())
            seen.buttons << b->text();
        seen.fileNameLabel = dialog->findChild<QLabel *>(u"fileNameLabel"_s)->text();
        seen.nativeOff = dialog->testOption(QFileDialog::DontUseNativeDialog);
        test::saveShot(dialog, u"filedialog-"_s + QString::fromLatin1(QTest::currentDataTag()));
        looked = true;
        // A click on the file and on 打开 (保存 the proposed name) picks it
        // through the dialog's own models.
        if (!save)
            list->selectionModel()->setCurrentIndex(rowOf(u"2027-1-4-2135.bak"_s),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        buttons->button(save ? QDialogButtonBox::Save : QDialogButtonBox::Open)->click();
    });
    QtMessageSink sink;
    const QString picked = save ? sink.saveFileName(nullptr, u"备份"_s, dir.filePath(u"新备份.bak"_s), u"(*.bak)|*.bak"_s)
                                : sink.openFileName(nullptr, u"数据恢复"_s, dir.path(), u"(*.bak)|*.bak"_s);
    // Taken out before the checks, so a failing comparison cannot leave the translator installed.
    QCoreApplication::removeTranslator(translator);
    delete translator;
    QVERIFY(looked);
    QCOMPARE(picked, save ? dir.filePath(u"新备份.bak"_s) : backup);
    // The widgets looked up by name above exist only in Qt's own dialog, not in the platform's.
    QVERIFY(seen.nativeOff);
    QCOMPARE(seen.dateText, u"2027/1/4 22:21"_s);
    QVERIFY2(seen.dateWidth >= seen.dateNeeds, qPrintable(u"%1 < %2"_s.arg(seen.dateWidth).arg(seen.dateNeeds)));
    QCOMPARE(seen.folderType, u"文件夹"_s);
    QCOMPARE(seen.sizeText, u"6 字节"_s);
    QVERIFY2(seen.buttons.contains(acceptText), qPrintable(seen.buttons.join(u'|')));
    QVERIFY2(seen.buttons.contains(u"取消"_s), qPrintable(seen.buttons.join(u'|')));
    QCOMPARE(seen.fileNameLabel, u"文件名称(&N)："_s);
}

SHOPDESK_TEST(QtMessageSinkTest)
#include "qtmessagesink_test.moc"
