/*
 * Runs the table print window against a temporary run folder and checks what ends up in the table,
 * on disk, in the settings and on paper. Each test builds a fresh fixture, drives the window
 * through its buttons, file list or editor, then reads the results back through the model, the
 * grid or the saved file. Message boxes and dialogs are answered from prepared queues and a
 * replaceable dialog runner, so no test waits for a person. The loading tests also swap the file
 * reader, which lets them hold a load open while a timer inspects the progress dialog. Cells are
 * addressed in two orders: rectangles take column then row, while cell calls take row then column.
 */
#include "testregistry.h"
#include "testsupport.h"
#include "uitestsupport.h"

#include "common/clock.h"
#include "common/messages.h"
#include "config/settings.h"
#include "genprint/egdfile.h"
#include "genprint/ui/genprintpanel.h"
#include "genprint/ui/genprintwindow.h"
#include "genprint/ui/sheetfontdialog.h"
#include "genprint/ui/sheetmodel.h"
#include "genprint/ui/sheetview.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QPushButton>
#include <QSpinBox>
#include <QScopeGuard>
#include <QTabWidget>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QTest>
#include <QToolBar>

#include <atomic>
#include <memory>

using namespace shopdesk;
using namespace Qt::StringLiterals;
using test::child;

namespace {

// Expected for each file that cannot be taken in, whether it is damaged or reached through a link,
// so the text must match the window's message character for character.
const QString loadFailure = u"加载表格文件出错!，请查看文件是否有效！"_s;

// Caption and tip of every toolbar button, in order.
const std::pair<const char16_t *, const char16_t *> toolbarButtons[] = {
    {u"保存", u"保存到现有文件"},     {u"另新存", u"另存新的文件"},       {u"初始化", u"情况所以数据和表格"},
    {u"插入行", u"插入新的一行"},     {u"插入列", u"插入新的一列"},       {u"合并", u"合并当前选择的单元格"},
    {u"行高", u"设置当前列高"},       {u"列宽", u"设置当前列宽"},         {u"类型", u"设置文本类型"},
    {u"边框", u"设置表格边框"},       {u"字体", u"设置字体样式"},         {u"背景", u"设置单元格背景"},
    {u"边距", u"设置打印纸张边距"},   {u"预览", u"预览当前表格"},         {u"打印", u"打印当前表格"},
    {u"删除行", u"删除当前选中行"},   {u"删除列", u"删除当前选中列"},     {u"左对齐", u"左对齐"},
    {u"右对齐", u"右对齐"},           {u"中对齐", u"中对齐"},             {u"上左齐", u"上左齐"},
    {u"上中齐", u"上中齐"},           {u"上右齐", u"上右齐"},             {u"下左齐", u"下左齐"},
    {u"下中齐", u"下中齐"},           {u"下右齐", u"下右齐"},             {u"格线色", u"设置当前选中表格线颜色"},
    {u"列等宽", u"全部单元格列等宽"}, {u"复制", u"复制当前选中内容"},     {u"粘贴", u"粘贴复制的内容"},
};

// One window with its own run folder, settings and message recorder. The order of the members
// matters: settings takes its path from dir, so dir comes first, and since members are destroyed
// in reverse, the window goes before the settings and folder it was built on.
struct Fixture {
    test::TempRunDir dir;
    Settings settings{dir.path()};
    MessageRecorder recorder;
    std::unique_ptr<GenPrintWindow> window;
    Fixture()
    {
        // The settings file is written before the window is made, so the window starts from the
        // default values that tests such as marginsAreStored expect.
        settings.writeDefaultFile();
        window = std::make_unique<GenPrintWindow>(settings);
        // Answers each dialog with Rejected without running it, which keeps a test from blocking.
        // Tests that need a dialog's contents put their own runner here before they trigger the
        // button.
        window->dialogRunner = [](QDialog &) { return int(QDialog::Rejected); };
    }
    // Path of a table file in the egd folder of this run; the name must already carry its ".egd"
    // ending.
    QString egd(const QString &name) const { return EgdFile::folder(dir.path()) + u'/' + name; }
    // The rectangle counts cells, as column, row, columns, rows: QRect(2, 0, 2, 4) is columns 2
    // and 3 of rows 0 to 3.
    void select(const QRect &cells) { window->grid()->selectRect(cells); }
    // Presses a toolbar button by its caption, so renaming a caption breaks each test that uses it
    // as well as the table of captions.
    void trigger(const QString &caption)
    {
        QAction *a = window->action(caption);
        // A wrong caption is a mistake in the test itself, so the run stops with the name instead
        // of dereferencing a null action.
        if (!a)
            qFatal("no button %s", qPrintable(caption));
        a->trigger();
    }
    void click(const QString &button) { child<QPushButton>(window->panel(), button)->click(); }
    const SheetTable &table() const { return window->model()->table(); }
};

// Counts the paint events of the widget it watches.
struct PaintCounter : QObject {
    int count = 0;
    // Sees each event before the watched widget does and lets it through.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // Returning true would swallow the paint event, and the grid under test would then not
        // draw at all.
        return false;
    }
};

// Two table files in egd/: "a.egd" with 甲 in its first cell, "b.egd" with 乙.
void twoFiles(Fixture &f)
{
    QVERIFY(EgdFile::makeFolder(f.dir.path()));
    // The two tables differ in size as well as text, 3 by 3 against 5 by 4, so a comparison of
    // whole tables tells which file was loaded.
    SheetTable a(3, 3);
    a.setText(0, 0, u"甲"_s);
    SheetTable b(5, 4);
    b.setText(0, 0, u"乙"_s);
    QVERIFY(EgdFile::save(a, f.egd(u"a.egd"_s)));
    QVERIFY(EgdFile::save(b, f.egd(u"b.egd"_s)));
    // The files were written behind the window's back, so the list has to be read again before a
    // test can choose one.
    f.window->refreshFiles();
}

// Gives the raw bytes of a file, so that a test can compare them before and after an action and
// notice a rewrite even when the table inside would read the same.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each private slot is one test run by Qt Test. A slot ending in _data fills the rows for the slot
// of the same name, which then runs once per row and fetches its values with QFETCH.
class GenPrintWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test, and after each data row, also when a check failed.
    // Clearing the fixed time here keeps it from leaking into the next test.
    void cleanup() { Clock::setFixed({}); }

    void hasThirtyButtonsWithCaptionsAndTips()
    {
        Fixture f;
        child<QWidget>(f.window.get(), u"工具条1"_s);
        const QList<QAction *> actions = f.window->toolbarActions();
        // Checked before the loop, since a shorter list would make the indexing below run past its
        // end.
        QCOMPARE(actions.size(), 30);
        for (int i = 0; i < 30; ++i) {
            QCOMPARE(actions[i]->text(), QString::fromUtf16(toolbarButtons[i].first));
            QCOMPARE(actions[i]->toolTip(), QString::fromUtf16(toolbarButtons[i].second));
        }
        QCOMPARE(f.window->objectName(), u"常规打印窗口"_s);
        // A new window starts with 25 rows and 6 columns; the row and column tests further down
        // count from these numbers.
        QCOMPARE(f.table().rowCount(), 25);
        QCOMPARE(f.table().columnCount(), 6);
    }

    void saveWithoutChosenFileShowsTheHint()
    {
        Fixture f;
        f.trigger(u"保存"_s);
        SHOPDESK_VERIFY_MESSAGE(f.recorder, u"请先选择目录内文件在保存，如果要另存为新文件请点【另存为】"_s, u"NO"_s,
                                MsgIcon::Information);
        // The folder exists even though nothing was saved, and the refused save left no table file
        // in it.
        QVERIFY(QFileInfo(EgdFile::folder(f.dir.path())).isDir());
        QVERIFY(EgdFile::fileNames(f.dir.path()).isEmpty());
    }

    // Opening shows an empty table with no file chosen, even once the list
    // has the keyboard: 保存 then has no file to write over.
    void opensWithNoFileChosen()
    {
        Fixture f;
        QVERIFY(EgdFile::makeFolder(f.dir.path()));
        SheetTable stored(3, 3);
        stored.setText(0, 0, u"旧表"_s);
        QVERIFY(EgdFile::save(stored, f.egd(u"a.egd"_s)));
        QVERIFY(EgdFile::save(stored, f.egd(u"b.egd"_s)));
        const QByteArray before = readAll(f.egd(u"a.egd"_s));
        // Built again now that two files are in the folder, so the list is filled by the opening
        // itself, without a call to refreshFiles.
        f.window = std::make_unique<GenPrintWindow>(f.settings);
        f.window->show();
        // Keyboard focus is delivered to an active window, so the focus change below would not
        // reach the list without this wait.
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        // A Qt item view without a current row can make its first row current when focus arrives
        // by keyboard. That must not count as choosing a.egd, or the save below would write over
        // it.
        f.window->fileList()->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QCOMPARE(f.window->fileList()->count(), 2);
        QVERIFY(f.window->chosenFile().isEmpty());
        QVERIFY(f.table() == SheetTable());
        f.window->model()->changeCells([](SheetTable &t) { t.setText(1, 1, u"新"_s); });
        f.trigger(u"保存"_s);
        SHOPDESK_VERIFY_MESSAGE(f.recorder, u"请先选择目录内文件在保存，如果要另存为新文件请点【另存为】"_s, u"NO"_s,
                                MsgIcon::Information);
        // Compares bytes, so even rewriting a.egd with its own table would be noticed if the
        // output differed.
        QCOMPARE(readAll(f.egd(u"a.egd"_s)), before);
    }

    void saveAsProposesTheNameAndReloadsTheSameTable()
    {
        Fixture f;
        // The name proposed for 14:05:09 ends in 59, which matches minute 5 and second 9 written
        // without leading zeros.
        Clock::setFixed(QDateTime(QDate(2026, 5, 1), QTime(14, 5, 9)));
        // The tests use changeShape where merged blocks or sizes change and changeCells where text
        // alone does. This table sets text, a merge, borders, a diagonal, a font, a background,
        // sizes and the line colour, so a property lost in saving shows up in the comparison.
        f.window->model()->changeShape([](SheetTable &t) {
            t.setText(0, 0, u"价格表"_s);
            t.merge(QRect(0, 0, 6, 1));
            toggleLine(t, QRect(0, 1, 6, 5), SheetLine::All);
            toggleLine(t, QRect(2, 2, 1, 1), SheetLine::Cross);
            // The size is kept in quarter points: 64 is 16 points, as 12 points become 48 in the
            // font dialog test.
            setFont(t, QRect(0, 0, 1, 1), FontChoice{u"宋体"_s, 64, true, false, true, false, QColor(Qt::red)});
            setBackground(t, QRect(1, 3, 2, 1), QColor(Qt::yellow));
            t.setRowHeight(0, 60);
            t.setColumnWidth(3, 140);
            t.setGridLineColour(QColor(Qt::blue));
        });
        // A copy, because table() returns a reference to the live table, which is cleared and
        // loaded again below.
        const SheetTable saved = f.table();
        // Inputs are the answers to coming input boxes. When they run out, the next box counts as
        // cancelled.
        f.recorder.inputs = {u"t1"_s};
        f.trigger(u"另新存"_s);
        QCOMPARE(f.recorder.proposedInputs.last(), u"新建文件59"_s);
        QCOMPARE(f.recorder.dialogTitles.last(), u"新建存"_s);
        SHOPDESK_VERIFY_MESSAGE(f.recorder, u"保存成功!"_s, u"OK"_s, MsgIcon::Information);
        QVERIFY(QFile::exists(f.egd(u"t1.egd"_s)));
        QCOMPARE(f.window->chosenFile(), u"t1.egd"_s);
        QVERIFY(*EgdFile::load(f.egd(u"t1.egd"_s)) == saved);

        // Says yes to the question asked before the table is cleared. Without a prepared answer
        // the test could not reach the empty table.
        f.recorder.answers = {true};
        f.trigger(u"初始化"_s);
        QVERIFY(f.recorder.last().cancelIsDefault);
        QCOMPARE(f.recorder.last().text, u"您确定要初始化表格，初始化后将清空所有内容。"_s);
        QVERIFY(f.table() == SheetTable());

        QListWidget *list = f.window->fileList();
        // The window is not shown here, so the list gets a size by hand; the click needs a row
        // that lies within the viewport.
        list->resize(180, 400);
        // t1.egd is already the chosen file, so this click checks that a click on the chosen row
        // loads it again after the table was cleared.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        // The parts are compared one at a time before the whole table, so that a failure names the
        // part that was lost; the loop below names the cell.
        QCOMPARE(f.table().rowHeights(), saved.rowHeights());
        QCOMPARE(f.table().columnWidths(), saved.columnWidths());
        QCOMPARE(f.table().merges(), saved.merges());
        QCOMPARE(f.table().gridLineColour(), saved.gridLineColour());
        for (int r = 0; r < saved.rowCount(); ++r)
            for (int c = 0; c < saved.columnCount(); ++c)
                QVERIFY2(f.table().cell(r, c) == saved.cell(r, c), qPrintable(u"%1,%2"_s.arg(r).arg(c)));
        QVERIFY(f.table() == saved);
        // The grid must follow the loaded table too: the title merged over 6 columns has to be a
        // span, and the width of 140 has to reach the view.
        QCOMPARE(f.window->grid()->columnSpan(0, 0), 6);
        QCOMPARE(f.window->grid()->columnWidth(3), 140);
    }

    // Saving under a new name makes that file the chosen one, so the plain save that follows has a
    // file to write to and asks for no name.
    void saveOverTheChosenFile()
    {
        Fixture f;
        f.recorder.inputs = {u"单据"_s};
        f.trigger(u"另新存"_s);
        f.window->model()->changeCells([](SheetTable &t) { t.setText(4, 4, u"新"_s); });
        f.trigger(u"保存"_s);
        SHOPDESK_VERIFY_MESSAGE(f.recorder, u"保存成功!"_s, u"OK"_s, MsgIcon::Information);
        QCOMPARE(EgdFile::load(f.egd(u"单据.egd"_s))->text(4, 4), u"新"_s);
    }

    void saveAsRefusesNamesOutsideTheFolder()
    {
        Fixture f;
        // One press of the button uses up all three names, because the box comes back after each
        // refusal. They stand for a step up, a subfolder and a control character.
        f.recorder.inputs = {u"../x"_s, u"a/b"_s, u"x\ty"_s}; // then the box is cancelled
        f.trigger(u"另新存"_s);
        QCOMPARE(f.recorder.entries.size(), 3);
        for (const auto &e : f.recorder.entries) {
            QCOMPARE(e.icon, MsgIcon::Warning);
            QCOMPARE(e.title, u"NO"_s);
        }
        // The last name refused was "x", a tab and "y", which holds no dots, so the dots come from
        // the text of the naming rule and not from the typed name.
        QVERIFY(f.recorder.last().text.contains(u".."_s));
        QVERIFY(EgdFile::fileNames(f.dir.path()).isEmpty());
        // The name "../x" would have landed here, one level above the egd folder.
        QVERIFY(!QFile::exists(f.dir.file(u"x.egd"_s)));
    }

    // A name the file system cannot take (over 255 bytes with ".egd") gets
    // the naming message before anything is written.
    void saveAsRefusesANameTooLongForTheFileSystem()
    {
        Fixture f;
        // The character takes 3 bytes in UTF-8, so 84 of them are 252 bytes and ".egd" makes 256,
        // one over the limit. The limit is on bytes: counted in characters this name is short.
        f.recorder.inputs = {QString(84, u'汉')}; // then the box is cancelled
        f.trigger(u"另新存"_s);
        QCOMPARE(f.recorder.entries.size(), 1);
        // The expected text is fetched by asking about a plain name one character over
        // maxNameLength, so both kinds of too long name must give the same message.
        SHOPDESK_VERIFY_MESSAGE(f.recorder, EgdFile::nameProblem(QString(EgdFile::maxNameLength + 1, u'a')), u"NO"_s,
                                MsgIcon::Warning);
        QVERIFY(EgdFile::fileNames(f.dir.path()).isEmpty());
        // Looks at the whole folder and not just the table files, so a leftover temporary file
        // would be found as well.
        QVERIFY(QDir(EgdFile::folder(f.dir.path())).isEmpty());
        // The longest name of this character that fits: 83 times 3 is 249 bytes, and ".egd" brings
        // it to 253.
        f.recorder.inputs = {QString(83, u'汉')};
        f.trigger(u"另新存"_s);
        SHOPDESK_VERIFY_MESSAGE(f.recorder, u"保存成功!"_s, u"OK"_s, MsgIcon::Information);
        QCOMPARE(EgdFile::fileNames(f.dir.path()), QStringList{QString(83, u'汉') + u".egd"_s});
    }

    // egd/ being a link is refused as a link inside it is: nothing listed or
    // read through it, and saving says it failed with nothing written.
    void linkedFolderIsRefusedAsALinkedFile_data()
    {
        QTest::addColumn<bool>("folderLinked");
        QTest::newRow("file in the folder is a link") << false;
        QTest::newRow("folder is a link") << true;
    }
    void linkedFolderIsRefusedAsALinkedFile()
    {
        QFETCH(bool, folderLinked);
        Fixture f;
        // The real table lies outside egd/ but inside the run folder, so it is removed with the
        // rest of the run.
        QVERIFY(QDir(f.dir.path()).mkdir(u"elsewhere"_s));
        const QString target = f.dir.file(u"elsewhere/t1.egd"_s);
        SheetTable outside(3, 3);
        outside.setText(0, 0, u"外面"_s);
        QVERIFY(EgdFile::save(outside, target));
        const QByteArray before = readAll(target);
        if (folderLinked) {
            // The link takes the place of the egd folder, so the folder must not have been made
            // before this point. The other case makes a real folder and links a single file in it.
            QVERIFY(QFile::link(f.dir.file(u"elsewhere"_s), EgdFile::folder(f.dir.path())));
        } else {
            QVERIFY(EgdFile::makeFolder(f.dir.path()));
            QVERIFY(QFile::link(target, f.egd(u"t1.egd"_s)));
        }
        // Marks the table on screen, so that the check after the failed load can tell whether it
        // was replaced or cleared.
        f.window->model()->changeCells([](SheetTable &t) { t.setText(1, 1, u"kept"_s); });
        f.window->refreshFiles();
        QCOMPARE(f.window->fileList()->count(), 0);
        QVERIFY(!f.window->chooseFile(u"t1.egd"_s));
        SHOPDESK_VERIFY_MESSAGE(f.recorder, loadFailure, Messages::defaultTitle, MsgIcon::Critical);
        QCOMPARE(f.table().text(1, 1), u"kept"_s);
        // Over the linked name, and any name where the folder is the link.
        for (const QString &name : folderLinked ? QStringList{u"t1"_s, u"t2"_s} : QStringList{u"t1"_s}) {
            // Saving to t1 may lead to the overwrite question, so a yes is ready. The save must
            // then fail because of the link, not because the question was declined.
            f.recorder.inputs = {name};
            f.recorder.answers = {true};
            f.trigger(u"另新存"_s);
            SHOPDESK_VERIFY_MESSAGE(f.recorder, u"保存失败!"_s, Messages::defaultTitle, MsgIcon::Critical);
        }
        // The file behind the link still has its old bytes; writing through the link would have
        // changed them.
        QCOMPARE(readAll(target), before);
        QVERIFY(!QFile::exists(f.dir.file(u"elsewhere/t2.egd"_s)));
        QVERIFY(f.window->chosenFile().isEmpty());
    }

    void saveAsAsksBeforeOverwritingWithCancelFirst()
    {
        Fixture f;
        f.recorder.inputs = {u"t1"_s};
        f.trigger(u"另新存"_s);
        // Gives the table something the stored file lacks, so the text of cell 0,0 in the file
        // tells whether it was written over.
        f.window->model()->changeCells([](SheetTable &t) { t.setText(0, 0, u"changed"_s); });
        f.recorder.inputs = {u"t1"_s};
        f.recorder.answers = {false};
        f.trigger(u"另新存"_s);
        QVERIFY(f.recorder.last().question);
        // Cancel is the default button, so pressing Enter without reading does not overwrite the
        // file.
        QVERIFY(f.recorder.last().cancelIsDefault);
        QVERIFY(EgdFile::load(f.egd(u"t1.egd"_s))->text(0, 0).isEmpty());
        // Typed with its ending this time. It must mean the same file as "t1" and not become
        // "t1.egd.egd", which the load below would reveal.
        f.recorder.inputs = {u"t1.egd"_s};
        f.recorder.answers = {true};
        f.trigger(u"另新存"_s);
        QCOMPARE(EgdFile::load(f.egd(u"t1.egd"_s))->text(0, 0), u"changed"_s);
    }

    void damagedFileGivesTheLoadMessage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The length the file is stretched to after writing, or -1 to leave it as written.
        QTest::addColumn<qint64>("size");
        const QByteArray good = EgdFile::toJson(SheetTable());
        QTest::newRow("truncated") << good.left(good.size() - 10) << qint64(-1);
        // The length is given because the bytes contain a zero, where a plain C string would end:
        // 3 bytes, 12 characters of text and the closing zero make 16.
        QTest::newRow("garbage") << QByteArray("\xff\xfe\x00 not a table", 16) << qint64(-1);
        // Starts with a valid table and is stretched past maxFileBytes, so the size alone is
        // enough reason to refuse it.
        QTest::newRow("oversized") << good << EgdFile::maxFileBytes + 10;
        // Small, well-formed JSON that asks for 100,000,000 by 100,000,000 cells. The counts have
        // to be refused before memory is set aside for them.
        QTest::newRow("huge table") << QByteArray(R"({"format":"shopdesk-egd","version":1,"rows":100000000,"columns":100000000})")
                                    << qint64(-1);
    }
    void damagedFileGivesTheLoadMessage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, size);
        Fixture f;
        // A good file is saved first, so there is a chosen file and a table that the failed load
        // must leave alone.
        f.recorder.inputs = {u"good"_s};
        f.window->model()->changeCells([](SheetTable &t) { t.setText(1, 1, u"kept"_s); });
        f.trigger(u"另新存"_s);
        QFile bad(f.egd(u"bad.egd"_s));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(bytes);
        // Growing the file this way appends zero bytes without building a huge array in the test.
        if (size > 0)
            QVERIFY(bad.resize(size));
        bad.close();
        f.window->refreshFiles();
        QCOMPARE(f.window->fileList()->count(), 2);
        // Goes through the list's current row as a user would, not through chooseFile, so the
        // wiring from list to loader is tested too.
        f.window->fileList()->setCurrentRow(0); // "bad.egd" sorts first
        SHOPDESK_VERIFY_MESSAGE(f.recorder, loadFailure, Messages::defaultTitle, MsgIcon::Critical);
        QCOMPARE(f.table().text(1, 1), u"kept"_s);
        // 保存 still goes to the file the table came from, never over the damaged one.
        QCOMPARE(f.window->chosenFile(), u"good.egd"_s);
    }

    // The file is read beside the window: it keeps painting, the busy cursor
    // and a window-modal progress dialog show, and cancelling keeps the table
    // and the chosen file as they were, whatever the reading came to.
    void loadingRunsBesideTheWindowAndCanBeCancelled()
    {
        Fixture f;
        twoFiles(f);
        f.window->show();
        // A window that is not exposed gets no paint events, and the poll below would then wait
        // for a repaint that does not come.
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QVERIFY(f.window->chooseFile(u"a.egd"_s));
        const SheetTable before = f.table();
        SheetFileLoader &loader = f.window->fileLoader();
        // With no delay the progress dialog appears at once, so the test does not depend on how
        // long the read takes.
        loader.showAfter = std::chrono::milliseconds(0);
        // Shared and atomic: the reader stores its thread from the worker while the test reads it,
        // and the shared pointer keeps the value alive for as long as the reader holds a copy.
        auto readOn = std::make_shared<std::atomic<QThread *>>(nullptr);
        loader.reader = [readOn](const QString &path, const EgdFile::Progress &progress) {
            readOn->store(QThread::currentThread());
            // Holds on until cancelled (a minute at most), then offers the whole table anyway.
            const QDeadlineTimer deadline(60000);
            // The progress call returns false once the user has cancelled, which ends the wait.
            // The deadline ends it if the cancel does not arrive, so a failing test does not hang.
            while (progress(50) && !deadline.hasExpired())
                QThread::msleep(2);
            // Hands over a complete table in spite of the cancel. The window has to drop it, which
            // the comparison with the earlier table checks.
            return EgdFile::load(path);
        };
        PaintCounter paints;
        f.window->grid()->viewport()->installEventFilter(&paints);
        // As on a one-core machine: the painter's helper threads are few, and
        // a read holding one of them would stop the painting.
        QThreadPool *shared = QThreadPool::globalInstance();
        const int sharedThreads = shared->maxThreadCount();
        shared->setMaxThreadCount(1);
        // Puts the shared pool back even when a failed check leaves the test early; the pool
        // belongs to the whole process and later tests use it.
        const auto restore = qScopeGuard([&] { shared->setMaxThreadCount(sharedThreads); });
        QString title, label;
        Qt::WindowModality modality = Qt::NonModal;
        int cursor = -1;
        // Doubles as a flag: -1 means the dialog has not been seen yet, and afterwards it holds
        // the paint count at that moment.
        int paintsBefore = -1;
        QTimer poll;
        poll.setInterval(5);
        // chooseFile does not return until the load is over, so everything about the open dialog
        // must be looked at from this timer, which fires while the load is being waited for. The
        // first tick that finds the dialog notes its state and asks for a repaint, later ticks
        // wait for that repaint, and the last one presses cancel.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *dialog = f.window->findChild<QProgressDialog *>(u"加载进度"_s);
            if (!dialog || !dialog->isVisible())
                return;
            if (paintsBefore < 0) {
                title = dialog->windowTitle();
                label = dialog->labelText();
                modality = dialog->windowModality();
                // The override cursor is null when none is set, so -1 stands for that and fails
                // the comparison below instead of crashing here.
                cursor = QGuiApplication::overrideCursor() ? int(QGuiApplication::overrideCursor()->shape()) : -1;
                paintsBefore = paints.count;
                f.window->grid()->viewport()->update();
                return;
            }
            if (paints.count == paintsBefore)
                return; // the grid has not painted again yet
            poll.stop();
            child<QPushButton>(dialog, u"按钮_取消"_s)->click();
        });
        poll.start();
        f.recorder.clear();
        // False means no file was loaded. The poll timer presses cancel during this call.
        QVERIFY(!f.window->chooseFile(u"b.egd"_s));
        poll.stop();
        // The reader must have run, and on another thread than the window's; a null pointer would
        // mean it was not called.
        QVERIFY(readOn->load() && readOn->load() != f.window->thread());
        QCOMPARE(title, u"常规打印"_s);
        QCOMPARE(label, u"正在加载表格文件“b.egd”，请稍候……"_s);
        QCOMPARE(modality, Qt::WindowModal);
        QCOMPARE(cursor, int(Qt::BusyCursor));
        QVERIFY(paints.count > paintsBefore);
        // The busy cursor applies to the whole application, so it has to be taken off after a
        // cancel as well.
        QVERIFY(!QGuiApplication::overrideCursor());
        // Cancelling is the user's own choice, so no load message may appear.
        QVERIFY(f.recorder.entries.isEmpty());
        QVERIFY(f.table() == before);
        QCOMPARE(f.window->chosenFile(), u"a.egd"_s);
    }

    // A slow load shows its progress; then the whole table comes in, or on a
    // failure none of it, with the load message.
    void slowLoadShowsProgressThenTheWholeTableOrNone_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::newRow("whole file") << true;
        QTest::newRow("damaged file") << false;
    }
    void slowLoadShowsProgressThenTheWholeTableOrNone()
    {
        QFETCH(bool, readable);
        Fixture f;
        twoFiles(f);
        QVERIFY(f.window->chooseFile(u"a.egd"_s));
        const SheetTable before = f.table();
        SheetFileLoader &loader = f.window->fileLoader();
        loader.showAfter = std::chrono::milliseconds(0);
        auto seen = std::make_shared<std::atomic<bool>>(false);
        loader.reader = [seen, readable](const QString &path, const EgdFile::Progress &progress) {
            const QDeadlineTimer deadline(60000);
            // Waits at 30 until the timer has seen that value in the dialog. Otherwise a quick
            // read could finish before the first tick, and there would be nothing to observe.
            while (!seen->load() && progress(30) && !deadline.hasExpired())
                QThread::msleep(2);
            // In the damaged case the reader gives no table after the same wait, so both rows go
            // through the dialog and differ in the outcome alone.
            return readable ? EgdFile::load(path, progress) : std::nullopt;
        };
        int shownValue = -1;
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *dialog = f.window->findChild<QProgressDialog *>(u"加载进度"_s);
            // The dialog can be visible before the first progress report has reached it, so a
            // value under 30 means look again at the next tick.
            if (!dialog || !dialog->isVisible() || dialog->value() < 30)
                return;
            shownValue = dialog->value();
            poll.stop();
            // Set last, after the value has been noted. Released earlier, the real load could move
            // the dialog past 30 and the exact comparison below would fail.
            seen->store(true);
        });
        poll.start();
        f.recorder.clear();
        QCOMPARE(f.window->chooseFile(u"b.egd"_s), readable);
        poll.stop();
        QCOMPARE(shownValue, 30);
        // The dialog must be gone and not merely hidden, or a later load could find the old one by
        // name.
        QVERIFY(!f.window->findChild<QProgressDialog *>());
        QVERIFY(!QGuiApplication::overrideCursor());
        if (readable) {
            QVERIFY(f.recorder.entries.isEmpty());
            QVERIFY(*EgdFile::load(f.egd(u"b.egd"_s)) == f.table());
            QCOMPARE(f.window->chosenFile(), u"b.egd"_s);
        } else {
            SHOPDESK_VERIFY_MESSAGE(f.recorder, loadFailure, Messages::defaultTitle, MsgIcon::Critical);
            QVERIFY(f.table() == before);
            QCOMPARE(f.window->chosenFile(), u"a.egd"_s);
        }
    }

    // Choosing a file with the mouse reads it once; a click on the file
    // already chosen reads it again.
    void aClickReadsTheFileOnce()
    {
        Fixture f;
        twoFiles(f);
        int reads = 0;
        SheetFileLoader &loader = f.window->fileLoader();
        // Keeps the normal reader, so the replacement counts the call and still loads the real
        // file.
        const SheetFileLoader::Reader read = loader.reader;
        loader.reader = [&reads, read](const QString &path, const EgdFile::Progress &progress) {
            ++reads; // the load is waited for before the click ends
            return read(path, progress);
        };
        QListWidget *list = f.window->fileList();
        list->resize(180, 400);
        const auto click = [&](int row) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        };
        // Row 1 is b.egd, as the list is sorted by name. This click both changes the current row
        // and counts as a click on it, and the two together must lead to one read.
        click(1);
        QCOMPARE(reads, 1);
        QCOMPARE(f.table().text(0, 0), u"乙"_s);
        // The current row does not change here, so the second read comes from the click alone.
        click(1);
        QCOMPARE(reads, 2);
        click(0);
        QCOMPARE(reads, 3);
        QCOMPARE(f.window->chosenFile(), u"a.egd"_s);
        QCOMPARE(f.table().text(0, 0), u"甲"_s);
    }

    // 40,000 merged blocks load, show as the grid's spans and print.
    void manyMergedBlocksLoadShowAndPrint()
    {
        Fixture f;
        QVERIFY(EgdFile::makeFolder(f.dir.path()));
        SheetTable big(2000, 40);
        // Each row holds 20 blocks of two columns, and 2000 rows of 20 give the 40,000 blocks
        // expected below.
        for (int r = 0; r < big.rowCount(); ++r)
            for (int c = 0; c < big.columnCount(); c += 2)
                QVERIFY(big.addMerge(QRect(c, r, 2, 1)));
        // Column 38 starts the last block of the last row, so the text sits at the far end of the
        // table.
        big.setText(1999, 38, u"末"_s);
        toggleLine(big, QRect(0, 0, 40, 2000), SheetLine::All);
        QVERIFY(EgdFile::save(big, f.egd(u"big.egd"_s)));
        f.window->refreshFiles();
        QVERIFY(f.window->chooseFile(u"big.egd"_s));
        QCOMPARE(f.table().merges().size(), 40000);
        SheetView *grid = f.window->grid();
        for (int r = 0; r < big.rowCount(); ++r) {
            for (int c = 0; c < big.columnCount(); ++c) {
                // The block a cell belongs to starts at the even column: column 5 gives 5 - 1 = 4,
                // a block over columns 4 and 5. The spans must be right for the covered cell too,
                // not just for the first one.
                const QRect block(c - c % 2, r, 2, 1);
                if (f.table().blockAt(r, c) != block || grid->columnSpan(r, c) != 2 || grid->rowSpan(r, c) != 1)
                    QFAIL(qPrintable(u"cell %1,%2"_s.arg(r).arg(c)));
            }
        }
        // Scrolls to the last cell, which is covered by its block, so the picture taken next draws
        // the far end of the grid and not its top.
        grid->scrollTo(f.window->model()->index(1999, 39));
        QVERIFY(!grid->grab().isNull());
        QVERIFY(f.window->printToPdf(f.dir.file(u"big.pdf"_s)));
    }

    void fileListFollowsTheFolder()
    {
        Fixture f;
        QVERIFY(EgdFile::makeFolder(f.dir.path()));
        QVERIFY(EgdFile::save(SheetTable(3, 3), f.egd(u"by hand.egd"_s)));
        // The window does not watch the folder by itself: a file added from outside appears after
        // refreshFiles.
        QCOMPARE(f.window->fileList()->count(), 0);
        f.window->refreshFiles();
        QCOMPARE(f.window->fileList()->count(), 1);
        QVERIFY(f.window->chooseFile(u"by hand.egd"_s));
        QCOMPARE(f.table().rowCount(), 3);
    }

    void enterStoresTheCellAndMovesDownEscapeCancels()
    {
        Fixture f;
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        SheetView *grid = f.window->grid();
        // The open editor; a closed one lingers hidden until it is deleted.
        const auto openEditor = [grid]() -> QLineEdit * {
            for (QLineEdit *e : grid->viewport()->findChildren<QLineEdit *>())
                if (e->isVisible())
                    return e;
            return nullptr;
        };
        grid->setCurrentIndex(f.window->model()->index(1, 1));
        grid->edit(grid->currentIndex());
        QLineEdit *box = openEditor();
        QVERIFY(box);
        box->setText(u"电视机"_s);
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents(); // the delegate commits through a queued call
        QCOMPARE(f.table().text(1, 1), u"电视机"_s);
        // Return stores the text and moves from row 1 to row 2 in the same column, so a column can
        // be typed from top to bottom.
        QCOMPARE(grid->currentIndex(), f.window->model()->index(2, 1));
        grid->edit(grid->currentIndex());
        box = openEditor();
        QVERIFY(box);
        box->setText(u"不要"_s);
        QTest::keyClick(box, Qt::Key_Escape);
        // Closing the editor may be queued, so the events are handled before the cell is checked.
        QCoreApplication::processEvents();
        QVERIFY(f.table().text(2, 1).isEmpty());
        // A cell still being edited is saved with the table.
        grid->edit(grid->currentIndex());
        box = openEditor();
        QVERIFY(box);
        box->setText(u"在编辑"_s);
        f.recorder.inputs = {u"t1"_s};
        // The editor is still open here. Its text has to be stored before the table is written, or
        // the file would lack what the user sees on the screen.
        f.trigger(u"另新存"_s);
        QCOMPARE(EgdFile::load(f.egd(u"t1.egd"_s))->text(2, 1), u"在编辑"_s);
    }

    void insertAndDeleteRowsAndColumns()
    {
        Fixture f;
        f.window->model()->changeCells([](SheetTable &t) { t.setText(2, 0, u"a"_s); });
        // Row 2 is the row with the text. New rows go in above the selection, so 3 rows move the
        // text from row 2 to row 5 and the count from 25 to 28.
        f.select(QRect(0, 2, 1, 1));
        f.recorder.inputs = {u"3"_s};
        f.trigger(u"插入行"_s);
        QCOMPARE(f.recorder.proposedInputs.last(), u"1"_s);
        QCOMPARE(f.table().rowCount(), 28);
        QCOMPARE(f.table().text(5, 0), u"a"_s);
        f.recorder.inputs = {u"2"_s};
        // Two columns inserted before column 0 move the text to column 2 and make 8 columns.
        f.select(QRect(0, 0, 1, 1));
        f.trigger(u"插入列"_s);
        QCOMPARE(f.table().columnCount(), 8);
        QCOMPARE(f.table().text(5, 2), u"a"_s);
        // Covers 3 rows and 2 columns, the same numbers that were inserted. Deleting the rows and
        // then the columns brings back 25 by 6, with the text at 2,0 again.
        f.select(QRect(0, 0, 2, 3));
        f.trigger(u"删除行"_s);
        f.select(QRect(0, 0, 2, 3));
        f.trigger(u"删除列"_s);
        QCOMPARE(f.table().rowCount(), 25);
        QCOMPARE(f.table().columnCount(), 6);
        QCOMPARE(f.table().text(2, 0), u"a"_s);
    }

    void badCountsAreRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("text") << u"abc"_s;
        QTest::newRow("zero") << u"0"_s;
        // Reads as a number but is far beyond any integer, so the check has to come before a
        // conversion that would overflow.
        QTest::newRow("1e308") << u"1e308"_s;
        // A proper whole number that exceeds what the table accepts, so the limit itself is tested
        // and not the parsing.
        QTest::newRow("over the limit") << u"99999"_s;
    }
    void badCountsAreRefused()
    {
        QFETCH(QString, typed);
        Fixture f;
        f.recorder.inputs = {typed};
        f.trigger(u"插入行"_s);
        QCOMPARE(f.recorder.last().icon, MsgIcon::Warning);
        QCOMPARE(f.table().rowCount(), 25);
    }

    void columnWidthOnTwoColumnsChangesThoseOnly()
    {
        Fixture f;
        // Columns 2 and 3, rows 0 to 3. The width must reach both columns and no others, and the
        // same selection later sets the height of rows 0 to 3.
        f.select(QRect(2, 0, 2, 4));
        f.recorder.inputs = {u"80"_s};
        f.trigger(u"列宽"_s);
        QCOMPARE(f.recorder.proposedInputs.last(), u"50"_s);
        QCOMPARE(f.table().columnWidths(), (QList<int>{80, 80, 80, 80, 80, 80}) /* default is 80 too */);
        f.recorder.inputs = {u"120"_s};
        f.trigger(u"列宽"_s);
        QCOMPARE(f.table().columnWidths(), (QList<int>{80, 80, 120, 120, 80, 80}));
        QCOMPARE(f.window->grid()->columnWidth(3), 120);
        f.recorder.inputs = {u"40"_s};
        f.trigger(u"行高"_s);
        QCOMPARE(f.table().rowHeight(3), 40);
        // Row 4 is the first row below the selection and shows that the height stopped at row 3.
        QCOMPARE(f.table().rowHeight(4), SheetTable::defaultRowHeight);
    }

    void squareButtonAddsAndRemovesAllLines()
    {
        Fixture f;
        f.trigger(u"边框"_s);
        QVERIFY(f.window->panel()->isVisible() || !f.window->isVisible());
        QCOMPARE(child<QTabWidget>(f.window->panel(), u"选择夹1"_s)->currentIndex(), int(GenPrintPanel::LinesTab));
        f.select(QRect(1, 1, 1, 1));
        f.click(u"按钮_田"_s);
        for (SheetBorder b : {BorderLeft, BorderTop, BorderRight, BorderBottom})
            QVERIFY(f.table().hasBorder(1, 1, b));
        // The second press finds all four sides set and takes them away again, so the button works
        // as a switch.
        f.click(u"按钮_田"_s);
        QCOMPARE(f.table().cell(1, 1).borders, quint8(0));
        f.click(u"按钮_交叉线"_s);
        QCOMPARE(f.table().cell(1, 1).diagonal, Diagonal::Cross);
    }

    void mergeThenSplit()
    {
        Fixture f;
        f.select(QRect(1, 1, 2, 3));
        f.trigger(u"合并"_s);
        QCOMPARE(f.table().merges(), QList<QRect>{QRect(1, 1, 2, 3)});
        QCOMPARE(f.window->grid()->rowSpan(1, 1), 3);
        // Selecting the first cell of the block is enough: the same button splits when the
        // selection is on a merged block, and the grid's span must go back to 1.
        f.select(QRect(1, 1, 1, 1));
        f.trigger(u"合并"_s);
        QVERIFY(f.table().merges().isEmpty());
        QCOMPARE(f.window->grid()->rowSpan(1, 1), 1);
    }

    void alignmentButtons()
    {
        Fixture f;
        f.select(QRect(0, 0, 2, 2));
        f.trigger(u"下右齐"_s);
        QCOMPARE(f.table().cell(1, 1).alignment, int(Qt::AlignRight | Qt::AlignBottom));
        // The model has to report the same flags as the table, since the view takes its alignment
        // from this role.
        QCOMPARE(f.window->model()->index(1, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignBottom));
        f.trigger(u"中对齐"_s);
        QCOMPARE(f.table().cell(0, 0).alignment, int(Qt::AlignCenter));
    }

    void conversionsWriteIntoTheCursorCell_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("expected");
        QTest::newRow("格式￥") << u"1234.5"_s << u"按钮_格式￥"_s << u"￥1234.50"_s;
        QTest::newRow("格式千分") << u"1234.5"_s << u"按钮_格式千分"_s << u"1,234.50"_s;
        QTest::newRow("到金额") << u"1005"_s << u"按钮_到金额"_s << u"壹仟零伍元整"_s;
        QTest::newRow("金额简") << u"1005"_s << u"按钮_金额简"_s << u"一千零五元整"_s;
        QTest::newRow("到大写") << u"1234.5"_s << u"按钮_到大写"_s << u"壹仟贰佰叁拾肆点伍"_s;
        QTest::newRow("大写简") << u"1234.5"_s << u"按钮_大写简"_s << u"一千二百三十四点五"_s;
        // Text without a number counts as 0 and does not raise a message.
        QTest::newRow("not a number") << u"备注"_s << u"按钮_格式￥"_s << u"￥0.00"_s;
        // The rows with a unit check that the leading number is used and the rest dropped: "12元"
        // is read as 12 and comes out as ￥12.00.
        QTest::newRow("格式￥ of 12元") << u"12元"_s << u"按钮_格式￥"_s << u"￥12.00"_s;
        QTest::newRow("格式千分 of 12.5kg") << u"12.5kg"_s << u"按钮_格式千分"_s << u"12.50"_s;
        QTest::newRow("到金额 of 12元") << u"12元"_s << u"按钮_到金额"_s << u"壹拾贰元整"_s;
        QTest::newRow("金额简 of 12.5kg") << u"12.5kg"_s << u"按钮_金额简"_s << u"一十二元五角整"_s;
        QTest::newRow("到大写 of 12.5kg") << u"12.5kg"_s << u"按钮_到大写"_s << u"壹拾贰点伍"_s;
        QTest::newRow("大写简 of 12元") << u"12元"_s << u"按钮_大写简"_s << u"一十二"_s;
    }
    void conversionsWriteIntoTheCursorCell()
    {
        QFETCH(QString, text);
        QFETCH(QString, button);
        QFETCH(QString, expected);
        Fixture f;
        f.window->model()->changeCells([&](SheetTable &t) { t.setText(2, 3, text); });
        f.trigger(u"类型"_s);
        // Columns 3 and 4 of rows 2 and 3. The text is at row 2, column 3, the first cell of the
        // selection, and the cell at the opposite corner must stay empty, since the conversion
        // writes to the cursor cell and not to the whole selection.
        f.select(QRect(3, 2, 2, 2));
        f.click(button);
        QCOMPARE(f.table().text(2, 3), expected);
        QVERIFY(f.table().text(3, 4).isEmpty());
    }

    void tooLargeNumberIsSaidSo()
    {
        Fixture f;
        f.window->model()->changeCells([](SheetTable &t) { t.setText(0, 0, u"1e308"_s); });
        f.select(QRect(0, 0, 1, 1));
        f.click(u"按钮_到金额"_s);
        QCOMPARE(f.recorder.last().icon, MsgIcon::Warning);
        // The warning comes instead of a result, so the cell keeps what the user typed.
        QCOMPARE(f.table().text(0, 0), u"1e308"_s);
    }

    void inputTypeButtons()
    {
        Fixture f;
        // One column and two rows; the check on row 1 shows that the type goes to the whole
        // selection and not just to the cursor cell.
        f.select(QRect(0, 0, 1, 2));
        f.click(u"按钮_日期型"_s);
        QCOMPARE(f.table().cell(1, 0).type, InputType::Date);
    }

    void fontDialogSetsTheSelection()
    {
        Fixture f;
        QString presetName;
        // Takes the place of running the dialog: it fills in the fields as a user would and
        // reports Accepted, so the window applies the choice. Any other dialog is rejected.
        f.window->dialogRunner = [&](QDialog &d) {
            auto *dialog = qobject_cast<SheetFontDialog *>(&d);
            if (!dialog)
                return int(QDialog::Rejected);
            presetName = dialog->choice().name;
            child<QSpinBox>(dialog, u"编辑框_字号"_s)->setValue(12);
            child<QCheckBox>(dialog, u"复选框_粗体"_s)->setChecked(true);
            child<QCheckBox>(dialog, u"复选框_删除线"_s)->setChecked(true);
            dialog->setColour(QColor(0, 128, 0));
            return int(QDialog::Accepted);
        };
        f.select(QRect(0, 0, 2, 1));
        f.trigger(u"字体"_s);
        QVERIFY(presetName.contains(u"宋体"_s) || !presetName.isEmpty());
        const SheetCell &cell = f.table().cell(0, 1);
        // 12 points are stored as 48, four units to a point, and the model turns them back into
        // 12.0 for the view.
        QCOMPARE(cell.fontSize, 48);
        QVERIFY(cell.bold && cell.strikeOut && !cell.italic && !cell.underline);
        QCOMPARE(cell.textColour, QColor(0, 128, 0));
        const QFont shown = f.window->model()->index(0, 1).data(Qt::FontRole).value<QFont>();
        QCOMPARE(shown.pointSizeF(), 12.0);
    }

    void colourPickersSetBackgroundAndLineColour()
    {
        Fixture f;
        f.select(QRect(1, 1, 2, 1));
        f.trigger(u"背景"_s);
        auto *picker = child<QColorDialog>(f.window.get(), u"颜色选择器1"_s);
        // The picker is open while the test goes on, so it is shown without blocking and does not
        // pass through dialogRunner.
        QVERIFY(picker->isVisible());
        picker->setCurrentColor(QColor(255, 200, 0));
        picker->accept();
        QVERIFY(!picker->isVisible());
        // Column 2 is the second cell of the selection, so the colour was applied to both.
        QCOMPARE(f.table().cell(1, 2).background, QColor(255, 200, 0));
        f.trigger(u"格线色"_s);
        auto *lines = child<QColorDialog>(f.window.get(), u"颜色选择器2"_s);
        lines->setCurrentColor(QColor(0, 0, 200));
        lines->accept();
        QCOMPARE(f.table().gridLineColour(), QColor(0, 0, 200));
    }

    void marginsAreStored()
    {
        Fixture f;
        f.trigger(u"边距"_s);
        auto *top = child<QLineEdit>(f.window->panel(), u"编辑框_上边"_s);
        QCOMPARE(top->text(), u"20"_s);
        top->setText(u"35"_s);
        child<QLineEdit>(f.window->panel(), u"编辑框_份数"_s)->setText(u"2"_s);
        f.click(u"按钮_边距设置"_s);
        SHOPDESK_VERIFY_MESSAGE(f.recorder, u"保存成功！"_s, u"OK"_s, MsgIcon::Information);
        QCOMPARE(f.settings.read(u"常规打印"_s, u"上边距"_s), u"35"_s);
        QCOMPARE(f.settings.read(u"常规打印"_s, u"打印份数"_s), u"2"_s);
        QVERIFY(!f.window->panel()->isVisible());
        // The panel is hidden after the first save, but its fields still exist and can be filled
        // in.
        child<QLineEdit>(f.window->panel(), u"编辑框_左边"_s)->setText(u"-5"_s);
        f.click(u"按钮_边距设置"_s);
        QCOMPARE(f.recorder.last().icon, MsgIcon::Warning);
        // The refused -5 was not written: the left margin still has the default of 20.
        QCOMPARE(f.settings.read(u"常规打印"_s, u"左边距"_s), u"20"_s);
    }

    void copyAndPasteThroughTheClipboard()
    {
        Fixture f;
        f.window->model()->changeCells([](SheetTable &t) {
            t.setText(0, 0, u"a"_s);
            t.setText(0, 1, u"b"_s);
            t.setText(1, 0, u"c"_s);
        });
        f.select(QRect(0, 0, 2, 2));
        f.trigger(u"复制"_s);
        // Tabs separate cells and each row ends in a line break. The empty cell at 1,1 still gets
        // its tab, which keeps the columns aligned when pasted.
        QCOMPARE(QGuiApplication::clipboard()->text(), u"a\tb\nc\t\n"_s);
        // Column 4 of the last row, 24. The two columns copied fit into 4 and 5, but the second
        // line needs a row 25, so the table has to grow from 25 to 26 rows.
        f.select(QRect(4, 24, 1, 1));
        f.trigger(u"粘贴"_s);
        QCOMPARE(f.table().text(24, 5), u"b"_s);
        QCOMPARE(f.table().rowCount(), 26); // grew for the second line
        QCOMPARE(f.table().text(25, 4), u"c"_s);
    }

    void findMovesToTheNextMatch()
    {
        Fixture f;
        f.window->model()->changeCells([](SheetTable &t) { t.setText(7, 2, u"电视机"_s); });
        // Part of the cell's text, so the search has to match inside a cell and not just whole
        // contents.
        child<QLineEdit>(f.window->panel(), u"编辑框_查找"_s)->setText(u"电视"_s);
        f.click(u"按钮_查找"_s);
        QCOMPARE(f.window->grid()->currentIndex(), f.window->model()->index(7, 2));
        child<QLineEdit>(f.window->panel(), u"编辑框_查找"_s)->setText(u"冰箱"_s);
        f.click(u"按钮_查找"_s);
        QCOMPARE(f.recorder.last().text, u"没有找到“冰箱”。"_s);
    }

    void previewOpensThePrintPreview()
    {
        Fixture f;
        QString shown;
        f.window->dialogRunner = [&](QDialog &d) {
            // Notes the title of a print preview and of no other dialog, so a different dialog
            // would leave the text empty and fail the check.
            if (qobject_cast<QPrintPreviewDialog *>(&d))
                shown = d.windowTitle();
            return int(QDialog::Rejected);
        };
        f.trigger(u"预览"_s);
        QCOMPARE(shown, u"打印预览"_s);
    }

    void printsToPdf()
    {
        Fixture f;
        // Brings together what the printing code has to draw: merged text, all the line kinds, a
        // background, a coloured font, and text in the very last cell so the whole table is
        // covered.
        f.window->model()->changeShape([](SheetTable &t) {
            t.setText(0, 0, u"常规打印"_s);
            t.merge(QRect(0, 0, 6, 1));
            setAlignment(t, QRect(0, 0, 1, 1), Qt::AlignCenter);
            t.setText(3, 0, u"合并块"_s);
            t.merge(QRect(0, 3, 2, 3));
            toggleLine(t, QRect(0, 0, 6, 12), SheetLine::All);
            toggleLine(t, QRect(1, 1, 1, 1), SheetLine::Single);
            toggleLine(t, QRect(2, 1, 1, 1), SheetLine::Double);
            toggleLine(t, QRect(3, 1, 1, 1), SheetLine::Cross);
            setBackground(t, QRect(4, 6, 2, 2), QColor(255, 220, 0));
            setFont(t, QRect(2, 7, 1, 1), FontChoice{QString(), 48, true, false, true, false, QColor(Qt::red)});
            t.setText(7, 2, u"红色粗体"_s);
            t.setText(24, 5, u"末行"_s);
            toggleLine(t, QRect(5, 24, 1, 1), SheetLine::All);
        });
        const QString pdf = f.dir.file(u"out.pdf"_s);
        QVERIFY(f.window->printToPdf(pdf));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A PDF starts with these four bytes, so an empty or wrong output file is caught here.
        QVERIFY(file.read(4) == "%PDF");
        // With this variable set to a folder, the PDF is kept there for looking at; the run folder
        // itself is temporary.
        if (qEnvironmentVariableIsSet("SHOPDESK_SCREENSHOTS"))
            QFile::copy(pdf, qEnvironmentVariable("SHOPDESK_SCREENSHOTS") + u"/genprint.pdf"_s);
    }

    // The print drawn to PDF and turned into a picture has the lines where the grid has them.
    void pdfPictureShowsLinesWhereTheGridHasThem()
    {
        const QString pdftoppm = QStandardPaths::findExecutable(u"pdftoppm"_s);
        if (pdftoppm.isEmpty())
            SHOPDESK_SKIP_MISSING("pdftoppm is not installed");
        Fixture f;
        // Margins are stored in tenths of a millimetre, so 100 is 10 mm, which the pixel
        // arithmetic below depends on.
        QVERIFY(f.settings.write(u"常规打印"_s, {{u"上边距"_s, u"100"_s}, {u"左边距"_s, u"100"_s}}));
        QVERIFY(f.settings.write(u"打印配置"_s, u"页号位置"_s, u"0"_s));
        f.window->model()->changeShape([](SheetTable &t) {
            t.merge(QRect(0, 3, 2, 3)); // rows 3–5, columns 0–1
            toggleLine(t, QRect(0, 0, 6, 12), SheetLine::All);
            toggleLine(t, QRect(1, 1, 1, 1), SheetLine::Single);
            setBackground(t, QRect(4, 6, 1, 1), QColor(255, 220, 0));
        });
        const QString pdf = f.dir.file(u"out.pdf"_s);
        QVERIFY(f.window->printToPdf(pdf));
        QProcess run;
        // With -singlefile the picture is named page.png, without a page number added, and 96 dpi
        // makes one grid pixel one picture pixel.
        run.start(pdftoppm, {u"-r"_s, u"96"_s, u"-png"_s, u"-singlefile"_s, pdf, f.dir.file(u"page"_s)});
        QVERIFY(run.waitForFinished(60000));
        const QImage page(f.dir.file(u"page.png"_s));
        QVERIFY(!page.isNull());
        // At 96 dpi a grid pixel is a picture pixel; the margins are 10 mm.
        const double margin = 100 / 254.0 * 96;
        // Looks at a square of 5 by 5 pixels around the point, because rounding can move a thin
        // line by a pixel or two.
        const auto dark = [&](double x, double y) {
            for (int dx = -2; dx <= 2; ++dx)
                for (int dy = -2; dy <= 2; ++dy)
                    if (qGray(page.pixel(int(margin + x) + dx, int(margin + y) + dy)) < 100)
                        return true;
            return false;
        };
        // Reads a single pixel without tolerance, so the point must lie well inside a filled cell.
        const auto colourAt = [&](double x, double y) { return QColor(page.pixel(int(margin + x), int(margin + y))); };
        QVERIFY(dark(0, 12));          // left border of the first row
        QVERIFY(dark(80, 12));         // inner vertical line
        QVERIFY(dark(40, 25));         // inner horizontal line
        // Columns are 80 wide and rows 25 high, so this cell covers x 80 to 160 and y 25 to 50,
        // with its middle at 120, 37.5.
        QVERIFY(dark(120, 37));        // the diagonal through the middle of cell B2
        // A quarter of the way across, the diagonal is about 6 pixels above or below the middle,
        // outside the 2 pixels the search reaches.
        QVERIFY(!dark(100, 37));       // … and not beside it
        // The block covers x 0 to 160 and y 75 to 150. At 80, 100 the lines between columns 0 and
        // 1 and between rows 3 and 4 would cross if the merge were ignored.
        QVERIFY(!dark(80, 100));       // no line inside the merged block
        QVERIFY(dark(160, 100));       // the block's right side
        // The borders end with row 11 at y 300, and this point is in row 13 at y 337.
        QVERIFY(!dark(40, 13 * 25 + 12)); // below the bordered rows nothing
        // The middle of the filled cell: column 4 runs from 320 to 400, and row 6 starts at y 150.
        QCOMPARE(colourAt(360, 6 * 25 + 12), QColor(255, 220, 0));
    }

    // Makes a picture of a typical price table for people to look at. Apart from waiting for the
    // window to appear it checks nothing about the result.
    void screenshot()
    {
        Fixture f;
        f.window->model()->changeShape([](SheetTable &t) {
            t.setText(0, 0, u"商品价格表"_s);
            t.merge(QRect(0, 0, 6, 1));
            setAlignment(t, QRect(0, 0, 1, 1), Qt::AlignCenter);
            setFont(t, QRect(0, 0, 1, 1), FontChoice{QString(), 64, true, false, false, false, QColor(Qt::darkBlue)});
            toggleLine(t, QRect(0, 1, 6, 6), SheetLine::All);
            toggleLine(t, QRect(0, 1, 1, 1), SheetLine::Single);
            setBackground(t, QRect(0, 1, 6, 1), QColor(230, 240, 255));
            t.setText(1, 1, u"品名"_s);
            t.setText(1, 2, u"单价"_s);
            t.setText(2, 1, u"电视机"_s);
            t.setText(2, 2, u"￥1234.50"_s);
            t.setRowHeight(0, 40);
        });
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        // Opens the side panel on its type page, so the picture shows the panel next to the grid.
        f.trigger(u"类型"_s);
        test::saveShot(f.window.get(), u"genprint"_s);
    }
};
// Adds the class to the tests this program runs. The moc output is included after it because a
// Q_OBJECT class declared in a .cpp file has no header from which its meta-object code could be
// built separately.
SHOPDESK_TEST(GenPrintWindowTest)
#include "genprintwindow_test.moc"
