/*
 * Exercises the exit window: leaving, backing up with or without exit, and restoring, each checked
 * by its messages, end codes and files on disk. Except for the stamp, network and cancellation
 * tests, a test starts a whole shell, prepares the next button press or dialog handler, and only
 * then opens the window through a menu, the toolbar or a close of the main window. The recorder in
 * the shell supplies file names and answers and keeps the messages shown. Backup names come from
 * the clock, which is fixed before every test, so the expected paths can be written out. A freshly
 * seeded database has 16 units, and tests add or delete units to tell one copy from another.
 */
#include "testregistry.h"
#include "shellfixture.h"

#include "startup/backup.h"
#include "db/databaselock.h"
#include "db/schema.h"
#include "common/clock.h"
#include "db/sqlshapes.h"
#include "db/serverconnection.h"
#include "app/exitwindow.h"
#include "users/session.h"
#include <QPushButton>
#include <QTreeWidget>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <QTimer>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {

// 14:07:09 on 1 May 2012 gives the stamp 2012-5-1-7-9, which the backup paths below spell out.
// Changing this moment means changing those literals too.
const QDateTime kMoment(QDate(2012, 5, 1), QTime(14, 7, 9));

// Reads a file through a connection of its own, apart from the shell's session. A file that cannot
// be opened gives -1, so it can't pass for a database with no units.
int unitsIn(const QString &file)
{
    DbConnection db;
    if (!db.openSqlite(file))
        return -1;
    return db.scalar(u"select count(*) from 单位"_s).toInt();
}

// Counts through the session's live connection, so a correct result also shows that the program
// can still read its data.
int units(test::Shell &s) { return s.session().db.scalar(u"select count(*) from 单位"_s).toInt(); }

// The clerk's own backups in databak/, without the program's automatic ones.
QStringList ownBackups(test::Shell &s)
{
    QStringList files = QDir(s.file(u"databak"_s)).entryList(QDir::Files, QDir::Name);
    // Starting a shell can put an automatic copy into the same folder at a moment the test does
    // not control, so those copies are taken out by their prefix before names are compared.
    files.removeIf([](const QString &f) { return f.startsWith(u"自动-"_s); });
    return files;
}

// Serves two ends: it makes the live data differ from a backup taken earlier, and after a refusal
// or a cancel it proves that the connection still accepts writes.
bool addUnit(test::Shell &s, const QString &name)
{
    return test::write(s.session().db, Sql::insert(u"单位"_s, {{u"单位名称"_s, name}}));
}

// What one opening of the exit window looked like. It is filled by position in windowAndCloseBox,
// so the order of the fields has to match the braces there.
struct ButtonState {
    bool restoreShown = false;
    bool backupStayShown = false;
    QString folder;
    QString title;
};

} // namespace

// Qt Test calls init and cleanup around every test function and every data row. Tests share no
// database: each one that needs data builds its own shell or session in its own directory.
class ExitWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Some tests move the clock further on, so the moment is set again here rather than once for
    // the whole class.
    void init() { Clock::setFixed(kMoment); }
    // Runs after a failed test as well, so a moment set in the middle of a test does not carry
    // over to the next one.
    void cleanup() { Clock::setFixed({}); }

    void stamp_data();
    void stamp();
    void windowAndCloseBox();
    void returnKeepsTheProgramOpen();
    void closeRequestEndsWithCompaction();
    void leaveWithoutBackup();
    void backupWithoutExit();
    void networkBackupIsAStandaloneFile();
    void cancelledBackupLeavesTheFileAsItWas_data();
    void cancelledBackupLeavesTheFileAsItWas();
    void sameMinuteAndSecondKeepsBoth();
    void backupFailures();
    void backupAndExit();
    void restoreRoundTrip();
    void restoreFromTheList();
    void restoreRefusesWhatIsNotOurDatabase_data();
    void restoreRefusesWhatIsNotOurDatabase();
    void restoreTakesAnOlderVersion();
    void restoreCancelled();
    void restoreRefusedWhileAnotherInstanceRuns();
};

// The stamp is year, month, day, minute and second without leading zeros. At 23:59:59 on the last
// day of 2012 it ends in 59-59, and at midnight in 0-0.
void ExitWindowTest::stamp_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("expected");
    QTest::newRow("afternoon") << kMoment << u"2012-5-1-7-9"_s;
    QTest::newRow("year end") << QDateTime(QDate(2012, 12, 31), QTime(23, 59, 59)) << u"2012-12-31-59-59"_s;
    QTest::newRow("midnight") << QDateTime(QDate(2013, 1, 2), QTime(0, 0, 0)) << u"2013-1-2-0-0"_s;
    // 9:07:09 and 14:07:09 on one day share a stamp because the hour is left out.
    // sameMinuteAndSecondKeepsBoth covers what a backup does with such a clash.
    QTest::newRow("other hour, same name") << QDateTime(QDate(2012, 5, 1), QTime(9, 7, 9)) << u"2012-5-1-7-9"_s;
}

void ExitWindowTest::stamp()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, expected);
    QCOMPARE(backupStamp(moment), expected);
}

void ExitWindowTest::windowAndCloseBox()
{
    test::Shell s;
    QVERIFY(s.start());
    QList<ButtonState> seen;
    // Called for each dialog that opens. It only looks and presses nothing, so all three openings
    // below end by the close box.
    s.onDialog = [&seen](QDialog &d) {
        // isHidden() tells whether a button was hidden explicitly. isVisible() would also depend
        // on the window itself being on screen.
        seen.append({!d.findChild<QPushButton *>(u"按钮_恢复数据"_s)->isHidden(),
                     !d.findChild<QPushButton *>(u"按钮_备份不退出"_s)->isHidden(),
                     d.findChild<QLabel *>(u"标签3"_s)->text(), d.windowTitle()});
        // QVERIFY inside a lambda returns from the lambda only. The failure is still recorded, but
        // the test function goes on.
        QVERIFY(d.findChild<QPushButton *>(u"按钮_返回主窗口"_s)->isDefault());
        QVERIFY(d.findChild<QPushButton *>(u"按钮_不备份推出"_s));
        QVERIFY(d.findChild<QPushButton *>(u"按钮_备份并退出"_s));
        // Nothing pressed: the window's close box.
    };
    s.window->triggerMenu(2, 1); // 数据备份
    // The way in sets the choice: the backup entry leaves 0 and the restore entry leaves 3. With 3
    // the window offers 恢复数据 in place of 备份不退出.
    QCOMPARE(s.window->exitChoice(), 0);
    s.window->triggerMenu(2, 2); // 数据恢复
    QCOMPARE(s.window->exitChoice(), 3);
    // This opening must come after the restore entry, since it is expected to show the same
    // buttons as the second one.
    s.window->triggerToolbar(8); // 退出系统: the restore button stays
    QCOMPARE(seen.size(), 3);
    const QString folder = QDir::fromNativeSeparators(s.dir.path()) + u"/databak/"_s;
    for (const ButtonState &b : seen) {
        QCOMPARE(b.title, u"系统退出温馨提示"_s);
        QCOMPARE(b.folder, folder);
    }
    QVERIFY(!seen.at(0).restoreShown && seen.at(0).backupStayShown);
    QVERIFY(seen.at(1).restoreShown && !seen.at(1).backupStayShown);
    QVERIFY(seen.at(2).restoreShown && !seen.at(2).backupStayShown);
    // Closing the window from these three places ends nothing: no end code, no message, and the
    // database stays open.
    QVERIFY(s.endCodes.isEmpty());
    QVERIFY(s.rec.entries.isEmpty());
    QVERIFY(s.session().db.isOpen());
}

void ExitWindowTest::returnKeepsTheProgramOpen()
{
    test::Shell s;
    QVERIFY(s.start());
    // The press has to be arranged before close(), because the exit window opens and is answered
    // inside that call.
    s.clickNext(u"按钮_返回主窗口"_s);
    QVERIFY(!s.window->close());
    // The choice 1 outlasts this window and decides the next close: with 1 the close box keeps the
    // program open, while with 0, as in closeRequestEndsWithCompaction, it ends the program.
    QCOMPARE(s.window->exitChoice(), 1);
    // Every later close ended with the close box is refused as well.
    s.onDialog = nullptr;
    QVERIFY(!s.window->close());
    QVERIFY(s.window->isVisible());
    QVERIFY(s.endCodes.isEmpty());
    QVERIFY(s.session().db.isOpen());
}

// Makes free pages in the database file, leaves by the close box, and reads the file again through
// a new connection to see that the pages are gone and the data are not.
void ExitWindowTest::closeRequestEndsWithCompaction()
{
    test::Shell s;
    QVERIFY(s.start());
    DbConnection &db = s.session().db;
    QVERIFY(test::write(db, u"create table 临时(x)"_s));
    // 200 rows of 2000 characters are about 400,000 bytes, or some 100 pages at SQLite's default
    // page size of 4096, well over the 50 asked for below.
    for (int i = 0; i < 200; ++i)
        QVERIFY(test::write(db, u"insert into 临时 values (?)"_s, {QString(2000, u'x')}));
    QVERIFY(test::write(db, u"drop table 临时"_s));
    // Dropping a table puts its pages on the free list and does not shrink the file. Without this
    // check, a count of 0 after the exit would prove nothing.
    QVERIFY(db.scalar(u"pragma freelist_count"_s).toInt() > 50);

    QVERIFY(s.window->close()); // the close box of the exit window, choice 0
    QCOMPARE(s.endCodes, QList<int>{0});
    QVERIFY(!db.isOpen());
    DbConnection check;
    QVERIFY(check.openSqlite(s.file(u"data/data.db"_s)));
    QCOMPARE(check.scalar(u"pragma freelist_count"_s).toInt(), 0);
    // Compaction rewrites the file, so the two accounts are counted to show that the contents came
    // through.
    QCOMPARE(check.scalar(u"select count(*) from User1"_s).toInt(), 2);
}

void ExitWindowTest::leaveWithoutBackup()
{
    test::Shell s;
    QVERIFY(s.start());
    s.clickNext(u"按钮_不备份推出"_s);
    s.window->triggerToolbar(8);
    QCOMPARE(s.endCodes, QList<int>{0});
    QVERIFY(!s.session().db.isOpen());
    // ownBackups leaves the automatic copies out, so this holds whether or not one was finished
    // before the program ended.
    QVERIFY(ownBackups(s).isEmpty());
}

void ExitWindowTest::backupWithoutExit()
{
    test::Shell s;
    QVERIFY(s.start());
    s.clickNext(u"按钮_备份不退出"_s);
    s.window->triggerMenu(2, 1);
    const QString backup = s.file(u"databak/2012-5-1-7-9.bak"_s);
    QVERIFY(QFileInfo::exists(backup));
    QVERIFY(isUsableBackup(backup));
    // The number of units in the seed data. The unit 箱 is added only after this copy was made.
    QCOMPARE(unitsIn(backup), 16);
    QCOMPARE(s.rec.entries.size(), 1);
    QCOMPARE(s.rec.last().text, u"备份成功！"_s);
    QCOMPARE(s.rec.last().title, u"OK"_s);
    // A successful backup without exit leaves the same choice as 返回主窗口, so the program stays open.
    QCOMPARE(s.window->exitChoice(), 1);
    QVERIFY(s.endCodes.isEmpty());
    QVERIFY(addUnit(s, u"箱"_s));
    // Nothing but the backup is left in the folder.
    QCOMPARE(ownBackups(s), QStringList{u"2012-5-1-7-9.bak"_s});
}

// In network mode 备份 keeps the server's data as a standalone file in
// databak/ that the restore accepts.
void ExitWindowTest::networkBackupIsAStandaloneFile()
{
    // A server of the test's own keeps the schema and the added unit away from other databases.
    // Where none can be started, the test is skipped with the reason.
    test::PrivateServer server;
    if (!server.started())
        SHOPDESK_SKIP_MISSING(server.failure());
    test::TempRunDir dir;
    Session session(dir.path());
    QVERIFY(session.settings.writeDefaultFile());
    QVERIFY(openServer(session.db, server.settings()));
    QVERIFY(createSchemaWithSeed(session.db));
    QVERIFY(test::write(session.db, u"insert into 单位(单位名称) values (?)"_s, {u"箱"_s}));
    MessageRecorder rec;
    int choice = 0;
    // There is no shell here: the window is built directly on a session whose connection was
    // opened to the server by hand.
    ExitWindow window(session, choice);
    // click() returns only once the backup has ended, so the message and the file can be checked
    // on the next lines.
    window.findChild<QPushButton *>(u"按钮_备份不退出"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"备份成功！"_s, u"OK"_s, MsgIcon::None);
    const QString backup = window.backupFile();
    QVERIFY(backup.startsWith(dir.path() + u"/databak/"_s));
    QVERIFY(isUsableBackup(backup));
    // 16 seeded units and 箱. unitsIn opens the file with openSqlite, so the count also shows that
    // the server's rows arrived in a SQLite file.
    QCOMPARE(unitsIn(backup), 17);
    QCOMPARE(window.outcome(), ExitOutcome::Stay);
}

void ExitWindowTest::cancelledBackupLeavesTheFileAsItWas_data()
{
    QTest::addColumn<bool>("earlier");
    QTest::newRow("no file of that name yet") << false;
    QTest::newRow("an earlier file of that name") << true;
}

// The copy runs on a worker (on a server: the whole database); 取消备份
// stops it and leaves databak/ as it was, and the next backup works.
void ExitWindowTest::cancelledBackupLeavesTheFileAsItWas()
{
    QFETCH(bool, earlier);
    test::TestDatabase database;
    test::TempRunDir dir;
    Session session(dir.path());
    QVERIFY(session.settings.writeDefaultFile());
    // The same test runs against a server or a local file, depending on how the test run was set
    // up. The backup is a file in databak/ in both cases.
    if (test::testingOnPostgres())
        QVERIFY(openServer(session.db, database.server()));
    else
        QVERIFY(session.db.openSqlite(database.db().filePath()));
    MessageRecorder rec;
    int choice = 0;
    ExitWindow window(session, choice);
    // Read before anything is copied, this is the name the backup would take. The row with an
    // earlier file occupies exactly that name.
    const QString backup = window.backupFile();
    QVERIFY(QDir().mkpath(dir.file(u"databak"_s)));
    if (earlier) {
        QFile f(backup);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("earlier") == 7);
    }
    bool busyShown = false;
    {
        // The copy waits for a thread until the cancel came.
        test::HeldWorkers held;
        // Queued before the click below, which does not return until the backup has ended. The
        // timer fires in the event loop that turns during that wait.
        QTimer::singleShot(0, &window, [&] {
            auto *cancel = window.findChild<QPushButton *>(u"按钮_取消备份"_s);
            // While the copy is pending, 取消备份 can be pressed and leaving without a backup cannot.
            // The result is kept in a flag and checked after the window is idle again.
            busyShown = !cancel->isHidden() && cancel->isEnabled()
                && !window.findChild<QPushButton *>(u"按钮_不备份推出"_s)->isEnabled();
            cancel->click();
            // The worker is let go only after the cancel, so the copy finds itself cancelled when
            // it gets its thread. Without the release the wait would not end.
            held.release();
        });
        window.findChild<QPushButton *>(u"按钮_备份不退出"_s)->click();
    }
    QVERIFY(busyShown);
    SHOPDESK_VERIFY_MESSAGE(rec, u"备份已取消，没有写入备份文件。"_s, u"NO"_s, MsgIcon::None);
    QCOMPARE(window.outcome(), ExitOutcome::Stay);
    QCOMPARE(choice, 0);
    // Hidden and system files are listed too, so a half-written part or a journal would show up in
    // the comparison.
    const QStringList files = QDir(dir.file(u"databak"_s)).entryList(QDir::Files | QDir::Hidden | QDir::System);
    QCOMPARE(files, earlier ? QStringList{QFileInfo(backup).fileName()} : QStringList{});
    if (earlier) {
        QFile f(backup);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The seven bytes are compared, not just the name: a cancelled copy must neither replace
        // nor shorten a file that was there before.
        QCOMPARE(f.readAll(), QByteArray("earlier"));
    }
    // After the cancel the window is back in its idle state, so the second backup can be started
    // from the same window.
    QVERIFY(window.findChild<QPushButton *>(u"按钮_不备份推出"_s)->isEnabled());
    QVERIFY(window.findChild<QPushButton *>(u"按钮_取消备份"_s)->isHidden());

    rec.clear();
    window.findChild<QPushButton *>(u"按钮_备份不退出"_s)->click();
    SHOPDESK_VERIFY_MESSAGE(rec, u"备份成功！"_s, u"OK"_s, MsgIcon::None);
    // The name is asked for again because it can differ from the first one: when the earlier file
    // holds the plain stamp, the new copy goes under another name.
    const QString made = window.backupFile();
    QVERIFY(isUsableBackup(made));
    QCOMPARE(unitsIn(made), 16);
    // The finished copy stands alone: no journal, log or part beside it
    // (and beside the earlier file, never over it).
    QStringList expected{QFileInfo(made).fileName()};
    if (earlier)
        expected.append(QFileInfo(backup).fileName());
    // Brings the expected names into the order that QDir::Name gives the listing.
    expected.sort();
    QCOMPARE(QDir(dir.file(u"databak"_s)).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), expected);
}

// The stamp has no hour: a backup an hour later at the same minute and
// second goes beside the clerk's first one, never over it.
void ExitWindowTest::sameMinuteAndSecondKeepsBoth()
{
    test::Shell s;
    QVERIFY(s.start());
    s.clickNext(u"按钮_备份不退出"_s);
    s.window->triggerMenu(2, 1);
    QVERIFY(addUnit(s, u"箱"_s));
    // One hour later with minute 7 and second 9 unchanged, so the stamp is again 2012-5-1-7-9 and
    // the second backup has to find a free name.
    Clock::setFixed(QDateTime(QDate(2012, 5, 1), QTime(15, 7, 9)));
    s.window->triggerMenu(2, 1);
    QVERIFY(addUnit(s, u"桶"_s));
    s.window->triggerMenu(2, 1);
    // The suffix counts up from 2. In name order "-" sorts before ".", which is why the first
    // backup, without a suffix, comes last.
    QCOMPARE(ownBackups(s), (QStringList{u"2012-5-1-7-9-2.bak"_s, u"2012-5-1-7-9-3.bak"_s, u"2012-5-1-7-9.bak"_s}));
    // One unit was added between the backups, so 16, 17 and 18 show that each file kept the state
    // of its own moment.
    QCOMPARE(unitsIn(s.file(u"databak/2012-5-1-7-9.bak"_s)), 16);
    QCOMPARE(unitsIn(s.file(u"databak/2012-5-1-7-9-2.bak"_s)), 17);
    QCOMPARE(unitsIn(s.file(u"databak/2012-5-1-7-9-3.bak"_s)), 18);
    QCOMPARE(s.rec.texts(), (QStringList{u"备份成功！"_s, u"备份成功！"_s, u"备份成功！"_s}));
}

void ExitWindowTest::backupFailures()
{
    test::Shell s;
    QVERIFY(s.start());
    // A configured folder that does not exist.
    QVERIFY(s.session().settings.write(u"数据库"_s, u"路径"_s, s.file(u"nowhere/"_s)));
    // Both backup buttons must fail in the same way. 备份并退出 in particular must not end the program
    // when there is no backup.
    for (const QString &button : {u"按钮_备份不退出"_s, u"按钮_备份并退出"_s}) {
        s.rec.clear();
        s.clickNext(button);
        s.window->triggerToolbar(8);
        QCOMPARE(s.rec.entries.size(), 1);
        // The reason follows, naming the file that could not be written.
        QCOMPARE(s.rec.last().text, u"备份失败！\n无法写入文件 %1（磁盘已满或文件只读）"_s.arg(
                                        s.file(u"nowhere/2012-5-1-7-9.bak"_s)));
        QCOMPARE(s.rec.last().title, u"NO"_s);
        QCOMPARE(s.rec.last().icon, MsgIcon::None);
    }
    // A failed backup leaves the choice at 0, whereas a successful 备份不退出 sets it to 1.
    QCOMPARE(s.window->exitChoice(), 0);
    QVERIFY(s.endCodes.isEmpty());
    // The program keeps working on its connection.
    QVERIFY(addUnit(s, u"箱"_s));
    QCOMPARE(units(s), 17);
    // The databak folder itself is still made.
    QVERIFY(QFileInfo(s.file(u"databak"_s)).isDir());
}

void ExitWindowTest::backupAndExit()
{
    test::Shell s;
    QVERIFY(s.start());
    QVERIFY(addUnit(s, u"箱"_s));
    s.clickNext(u"按钮_备份并退出"_s);
    s.window->triggerToolbar(8);
    QCOMPARE(s.endCodes, QList<int>{0});
    // Leaving after a successful backup shows no message, unlike 备份不退出, which reports 备份成功！.
    QVERIFY(s.rec.entries.isEmpty());
    QVERIFY(!s.session().db.isOpen());
    // 16 seeded units and 箱: the copy holds what was written just before the exit.
    QCOMPARE(unitsIn(s.file(u"databak/2012-5-1-7-9.bak"_s)), 17);
}

void ExitWindowTest::restoreRoundTrip()
{
    test::Shell s;
    QVERIFY(s.start());
    s.clickNext(u"按钮_备份不退出"_s);
    s.window->triggerMenu(2, 1);
    const QString backup = s.file(u"databak/2012-5-1-7-9.bak"_s);
    QVERIFY(addUnit(s, u"箱"_s));
    // One unit added and one deleted gives 16 again, the same count as in the backup. The checks
    // after the restore therefore look for 箱 and 包 by name.
    QVERIFY(test::write(s.session().db, u"delete from 单位 where 单位名称=?"_s, {u"包"_s}));
    QCOMPARE(units(s), 16);

    s.rec.clear();
    // Moves the clock so that the copy made before the restore gets a stamp of its own: 8:30:00 on
    // 2 May becomes 2012-5-2-30-0.
    Clock::setFixed(QDateTime(QDate(2012, 5, 2), QTime(8, 30, 0)));
    s.rec.fileNames = {backup};
    s.clickNext(u"按钮_恢复数据"_s);
    s.window->triggerMenu(2, 2);
    QCOMPARE(s.rec.dialogTitles, QStringList{u"数据库备份文件"_s});
    QCOMPARE(s.rec.lastFilter, u"(*.bak)|*.bak"_s);
    // The question and the result. No answer was prepared, and the recorder then takes the
    // question as confirmed.
    QCOMPARE(s.rec.entries.size(), 2);
    // The question names the copy that is to come back.
    QCOMPARE(s.rec.entries[0].text, u"恢复数据将替换现在数据库内的所有数据，确定要恢复吗？\n\n要恢复的备份："_s + backup);
    QVERIFY(s.rec.entries[0].question);
    QVERIFY(s.rec.entries[0].cancelIsDefault);
    QCOMPARE(s.rec.entries[0].icon, MsgIcon::Warning);
    QCOMPARE(s.rec.last().text, u"恢复成功！,必需 重新打开系统！"_s);
    QCOMPARE(s.rec.last().title, u"OK"_s);
    // A restore leaves the choice at 1 and still ends the program, because the open session
    // belongs to the data that were replaced.
    QCOMPARE(s.window->exitChoice(), 1);
    QCOMPARE(s.endCodes, QList<int>{0});
    QVERIFY(!s.session().db.isOpen());

    const QString data = s.file(u"data/data.db"_s);
    // SQLite could replay a write-ahead log left from the old database into the file that took its
    // place, so none may remain.
    QVERIFY(!QFileInfo::exists(data + u"-wal"_s));
    DbConnection check;
    QVERIFY(check.openSqlite(data));
    QCOMPARE(check.scalar(u"select count(*) from 单位 where 单位名称=?"_s, {u"包"_s}).toInt(), 1);
    QCOMPARE(check.scalar(u"select count(*) from 单位 where 单位名称=?"_s, {u"箱"_s}).toInt(), 0);
    check.close();
    // The database as it was before the restore is kept.
    const QString kept = s.file(u"databak/恢复前-2012-5-2-30-0.bak"_s);
    QVERIFY(isUsableBackup(kept));
    DbConnection before;
    QVERIFY(before.openSqlite(kept));
    // 箱 was added after the backup, so finding it here shows that the kept copy is the state just
    // before the restore and can undo it.
    QCOMPARE(before.scalar(u"select count(*) from 单位 where 单位名称=?"_s, {u"箱"_s}).toInt(), 1);
    // No work file is left in the data folder.
    QCOMPARE(QDir(s.file(u"data"_s)).entryList({u"*.restore*"_s}, QDir::Files), QStringList{});
}

// The restore lists the backups at hand with time and size, newest first;
// the one picked is restored without the file dialog.
void ExitWindowTest::restoreFromTheList()
{
    test::Shell s;
    QVERIFY(s.start());
    QDir().mkpath(s.file(u"databak"_s));
    const QString older = s.file(u"databak/早.bak"_s);
    const QString newer = s.file(u"databak/晚.bak"_s);
    // Written directly under chosen names, without the exit window, so the list has two files the
    // test can recognise.
    QVERIFY(snapshotDatabase(s.session().db, older));
    QVERIFY(addUnit(s, u"箱"_s));
    QVERIFY(snapshotDatabase(s.session().db, newer));
    // Both files are written within moments of each other, so their times are set by hand.
    // ReadWrite keeps the contents, which opening for writing alone would cut off.
    for (const auto &[file, day] : {std::pair{older, 3}, std::pair{newer, 4}}) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime(QDate(2012, 5, day), QTime(21, 5, 0)), QFileDevice::FileModificationTime));
    }
    QStringList listed;
    s.onDialog = [&](QDialog &d) {
        auto *list = d.findChild<QTreeWidget *>(u"列表_备份"_s);
        QVERIFY(list);
        // Nothing may be preselected: a press on 恢复数据 should not restore a copy the clerk did not
        // pick.
        QVERIFY(!list->currentItem() || !list->currentItem()->isSelected());
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = list->topLevelItem(i);
            // An automatic copy may be in the list as well, so only the two files made here are
            // compared, while the size column is checked for every row.
            if (item->text(0).endsWith(u"早.bak"_s) || item->text(0).endsWith(u"晚.bak"_s))
                listed << item->text(0) + u' ' + item->text(1);
            QVERIFY(item->text(2).endsWith(u" KB"_s) || item->text(2).endsWith(u" MB"_s));
        }
        // value(0) gives a null pointer when nothing matches, and the check below then stops the
        // handler before it is used.
        QTreeWidgetItem *pick = list->findItems(u"早.bak"_s, Qt::MatchExactly).value(0);
        QVERIFY(pick);
        list->setCurrentItem(pick);
        d.findChild<QPushButton *>(u"按钮_恢复数据"_s)->click();
    };
    s.window->triggerMenu(2, 2);
    QCOMPARE(listed, (QStringList{u"晚.bak 2012-05-04 21:05:00"_s, u"早.bak 2012-05-03 21:05:00"_s}));
    QVERIFY(s.rec.dialogTitles.isEmpty());
    QCOMPARE(s.rec.entries.size(), 2);
    SHOPDESK_VERIFY_MESSAGE(s.rec, u"恢复成功！,必需 重新打开系统！"_s, u"OK"_s, MsgIcon::None);
    QCOMPARE(s.rec.entries[0].text, u"恢复数据将替换现在数据库内的所有数据，确定要恢复吗？\n\n要恢复的备份："_s + older);
    QVERIFY(s.rec.entries[0].cancelIsDefault);
    DbConnection check;
    QVERIFY(check.openSqlite(s.file(u"data/data.db"_s)));
    // 箱 was added after the older copy, so a count of 0 shows that the picked file came back and
    // not the newest.
    QCOMPARE(check.scalar(u"select count(*) from 单位 where 单位名称=?"_s, {u"箱"_s}).toInt(), 0);
}

// Each row names a way to spoil the file and the reason the clerk must read. They run from files
// SQLite cannot read, through differences in tables, indexes, triggers and views, to a correct
// layout with nobody able to administer it.
void ExitWindowTest::restoreRefusesWhatIsNotOurDatabase_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QString>("reason");
    const QString unreadable = u"不是数据库文件，或文件已损坏"_s;
    QTest::newRow("text file") << QByteArray("text") << unreadable;
    QTest::newRow("other database") << QByteArray("sqlite") << u"数据表“User1”的定义与本系统不同"_s;
    QTest::newRow("damaged copy") << QByteArray("damaged") << unreadable;
    QTest::newRow("tables without their columns") << QByteArray("skeleton") << u"数据表“User1”的定义与本系统不同"_s;
    QTest::newRow("one column missing") << QByteArray("missing column") << u"数据表“库存”的定义与本系统不同"_s;
    QTest::newRow("a check of its own") << QByteArray("check") << u"数据表“单位”的定义与本系统不同"_s;
    QTest::newRow("a foreign key of its own") << QByteArray("foreign key") << u"数据表“销售详细”的定义与本系统不同"_s;
    QTest::newRow("an index of its own") << QByteArray("index") << u"含有本系统不建立的索引“名称”"_s;
    QTest::newRow("with a trigger") << QByteArray("trigger") << u"含有本系统不建立的触发器“清空”"_s;
    QTest::newRow("search trigger of another body") << QByteArray("search trigger")
                                                    << u"触发器“搜索_客户_删”的定义与本系统不同"_s;
    QTest::newRow("search index in part") << QByteArray("search part") << u"表“客户”的搜索索引不完整"_s;
    QTest::newRow("with a view") << QByteArray("view") << u"含有本系统不建立的视图“货”"_s;
    QTest::newRow("with a table of its own") << QByteArray("extra table") << u"含有本系统不建立的数据表“其他”"_s;
    const QString noAdministrator = u"其中没有能登录并管理用户和权限的管理员账户，恢复后将无法登录"_s;
    QTest::newRow("every table empty") << QByteArray("empty") << noAdministrator;
    QTest::newRow("no administrator") << QByteArray("no administrator") << noAdministrator;
    QTest::newRow("administrator without 用户管理") << QByteArray("powerless administrator") << noAdministrator;
}

// Builds the spoiled file, tries to restore it, and checks that the live data, both folders and
// the chosen file are left as they were. Except for the first kinds, the file starts as a good
// snapshot with one thing changed, so the reason can only come from that change.
void ExitWindowTest::restoreRefusesWhatIsNotOurDatabase()
{
    QFETCH(QByteArray, kind);
    QFETCH(QString, reason);
    test::Shell s;
    QVERIFY(s.start());
    QVERIFY(addUnit(s, u"箱"_s));
    const QString chosen = s.file(u"x.bak"_s);
    if (kind == "text") {
        QFile f(chosen);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("这不是数据库\r\n");
    } else if (kind == "sqlite") {
        DbConnection other;
        QVERIFY(other.openSqlite(chosen));
        // The table name is right but its columns are not, so the name alone does not make a
        // database acceptable.
        QVERIFY(test::write(other, u"create table User1(id)"_s));
    } else if (kind == "damaged") {
        QVERIFY(snapshotDatabase(s.session().db, chosen));
        QFile f(chosen);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const qint64 size = f.size();
        // Half a database still begins with a valid SQLite header, so looking at the start of the
        // file would not be enough to refuse it.
        QVERIFY(f.resize(size / 2));
    } else if (kind == "skeleton") {
        // Every table name of ours, each with one column of another name.
        DbConnection other;
        QVERIFY(other.openSqlite(chosen));
        for (const TableDef &t : tableDefinitions())
            QVERIFY(test::write(other, u"create table "_s + t.name + u"(x)"_s));
    } else {
        QVERIFY(snapshotDatabase(s.session().db, chosen));
        DbConnection other;
        QVERIFY(other.openSqlite(chosen));
        if (kind == "missing column") {
            QVERIFY(test::write(other, u"alter table 库存 drop column 出价"_s));
        } else if (kind == "check") {
            // Every later save of a longer unit would fail.
            QVERIFY(test::write(other, u"drop table 单位"_s));
            QVERIFY(test::write(other, u"create table 单位 (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                                       "单位名称 VARCHAR(50) check (length(单位名称) < 3), 备注 VARCHAR(50))"_s));
        } else if (kind == "foreign key") {
            QVERIFY(test::write(other, u"drop table 销售详细"_s));
            QStringList columns;
            // The table is rebuilt from the program's own column names and types, so the reference
            // added to the second column is the difference under test.
            for (const ColumnDef &c : findTable(u"销售详细"_s)->columns)
                columns << c.name + u' ' + other.dialect().columnType(c.type);
            columns[1] += u" references 销售(单据)"_s;
            QVERIFY(test::write(other, u"create table 销售详细 (%1)"_s.arg(columns.join(u", "_s))));
        } else if (kind == "index") {
            QVERIFY(test::write(other, u"create index 名称 on 库存 (名称)"_s));
        } else if (kind == "trigger") {
            QVERIFY(test::write(other, u"create trigger 清空 after insert on 进货日志 begin delete from 库存; end"_s));
        } else if (kind == "search trigger") {
            // The name is one the program uses but the body would empty 库存 whenever a customer is
            // deleted, so triggers have to be compared by their text.
            QVERIFY(test::write(other, u"drop trigger 搜索_客户_删"_s)
                    && test::write(other, u"CREATE TRIGGER 搜索_客户_删 AFTER DELETE ON 客户 BEGIN delete from 库存; END"_s));
        } else if (kind == "search part") {
            // Left so, the search would never see a changed customer.
            QVERIFY(test::write(other, u"drop trigger 搜索_客户_改"_s));
        } else if (kind == "view") {
            QVERIFY(test::write(other, u"create view 货 as select * from 库存"_s));
        } else if (kind == "extra table") {
            QVERIFY(test::write(other, u"create table 其他(a)"_s));
        } else if (kind == "empty") {
            for (const TableDef &t : tableDefinitions())
                QVERIFY(test::write(other, u"delete from "_s + t.name));
        } else if (kind == "no administrator") {
            // The accounts stay and only the role changes, so the refusal comes from having no
            // administrator and not from an empty table.
            QVERIFY(test::write(other, u"update User1 set jurisdiction = ? where jurisdiction = ?"_s,
                                {u"经理"_s, u"管理员"_s}));
        } else {
            // Here the role stays and the permission is cut out of the list in 权限: an
            // administrator who cannot manage users does not count.
            QVERIFY(test::write(other, u"update User1 set 权限 = replace(权限, ?, ?)"_s, {u"用户管理|"_s, QString()}));
        }
        // Closed before the bytes are read, so the picture taken next is the finished file and
        // nothing of this connection stands beside it.
        other.close();
    }
    const QByteArray chosenBefore = [&] {
        QFile f(chosen);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    s.rec.fileNames = {chosen};
    s.clickNext(u"按钮_恢复数据"_s);
    s.window->triggerMenu(2, 2);
    // The question comes first and then the refusal, so the clerk has already confirmed by the
    // time the reason is shown.
    QCOMPARE(s.rec.entries.size(), 2);
    QCOMPARE(s.rec.last().text, u"恢复失败！所选文件不能恢复：%1。现在的数据没有改变。"_s.arg(reason));
    QCOMPARE(s.rec.last().title, u"NO"_s);
    QVERIFY(s.endCodes.isEmpty());
    // The choice stays at 3, so the next opening of the window offers the restore again.
    QCOMPARE(s.window->exitChoice(), 3);
    // The data are intact and the program keeps working.
    QVERIFY(s.session().db.isOpen());
    QCOMPARE(units(s), 17);
    QVERIFY(addUnit(s, u"盘"_s));
    // Nothing was copied or kept for a file refused, and the file itself is
    // as it was, with nothing beside it.
    QCOMPARE(QDir(s.file(u"data"_s)).entryList({u"*.restore*"_s}, QDir::Files), QStringList{});
    QCOMPARE(QDir(s.file(u"databak"_s)).entryList({u"恢复前-*"_s}, QDir::Files), QStringList{});
    QFile after(chosen);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), chosenBefore);
    // The pattern also matches x.bak-wal, x.bak-shm and x.bak-journal, which SQLite can create
    // beside a file it opens.
    QCOMPARE(QDir(s.dir.path()).entryList({u"x.bak*"_s}, QDir::Files), QStringList{u"x.bak"_s});
}

// A backup of an older version (without some of the indexes and a table's
// search index) is taken and brought up to date.
void ExitWindowTest::restoreTakesAnOlderVersion()
{
    test::Shell s;
    QVERIFY(s.start());
    const QString chosen = s.file(u"old.bak"_s);
    QVERIFY(snapshotDatabase(s.session().db, chosen));
    {
        DbConnection old;
        QVERIFY(old.openSqlite(chosen));
        QVERIFY(test::write(old, u"drop index ix_库存_单据"_s));
        QVERIFY(test::write(old, u"drop index ux_销售_单据"_s));
        // The three triggers and the search table go together. A search index missing as a whole
        // is accepted as an older version, while one with a single trigger missing is refused, as
        // the "search part" kind shows.
        for (const QString &trigger : {u"搜索_客户_增"_s, u"搜索_客户_删"_s, u"搜索_客户_改"_s})
            QVERIFY(test::write(old, u"drop trigger "_s + trigger));
        QVERIFY(test::write(old, u"drop table 搜索_客户"_s));
        QVERIFY(test::write(old, u"insert into 单位(单位名称) values (?)"_s, {u"旧"_s}));
    }
    QString why;
    // The second argument receives the reason for a refusal, which is printed if the check fails.
    QVERIFY2(isUsableBackup(chosen, &why), qPrintable(why));
    s.rec.fileNames = {chosen};
    s.clickNext(u"按钮_恢复数据"_s);
    s.window->triggerMenu(2, 2);
    QCOMPARE(s.rec.last().text, u"恢复成功！,必需 重新打开系统！"_s);
    DbConnection check;
    QVERIFY(check.openSqlite(s.file(u"data/data.db"_s)));
    QCOMPARE(check.scalar(u"select count(*) from 单位 where 单位名称 = ?"_s, {u"旧"_s}).toInt(), 1);
    // Both indexes were dropped from the backup, so finding them in the restored file shows that
    // the restore added them.
    for (const QString &index : {u"ix_库存_单据"_s, u"ux_销售_单据"_s})
        QCOMPARE(check.scalar(check.dialect().indexExistsQuery(), {index}).toInt(), 1);
}

void ExitWindowTest::restoreCancelled()
{
    test::Shell s;
    QVERIFY(s.start());
    // No file name was prepared, so the file dialog opens and ends without a choice. The question
    // is then never asked.
    s.clickNext(u"按钮_恢复数据"_s);
    s.window->triggerMenu(2, 2);
    QCOMPARE(s.rec.dialogTitles, QStringList{u"数据库备份文件"_s});
    QVERIFY(s.rec.entries.isEmpty());
    QVERIFY(s.endCodes.isEmpty());
    QVERIFY(s.session().db.isOpen());
    QVERIFY(addUnit(s, u"箱"_s));

    // A file chosen, then the question answered with Cancel: nothing changes.
    QVERIFY(snapshotDatabase(s.session().db, s.file(u"y.bak"_s)));
    QVERIFY(addUnit(s, u"盘"_s));
    s.rec.fileNames = {s.file(u"y.bak"_s)};
    // One prepared answer of false stands for Cancel on the question.
    s.rec.answers = {false};
    s.clickNext(u"按钮_恢复数据"_s);
    s.window->triggerMenu(2, 2);
    QCOMPARE(s.rec.texts(),
             QStringList{u"恢复数据将替换现在数据库内的所有数据，确定要恢复吗？\n\n要恢复的备份："_s + s.file(u"y.bak"_s)});
    QVERIFY(s.rec.last().cancelIsDefault);
    QVERIFY(s.endCodes.isEmpty());
    QVERIFY(s.session().db.isOpen());
    // 16 seeded units with 箱 and 盘. The snapshot was taken before 盘, so a restore would have given
    // 17.
    QCOMPARE(units(s), 18);
}

void ExitWindowTest::restoreRefusedWhileAnotherInstanceRuns()
{
    test::Shell s;
    QVERIFY(s.start());
    s.clickNext(u"按钮_备份不退出"_s);
    s.window->triggerMenu(2, 1);
    const QString backup = s.file(u"databak/2012-5-1-7-9.bak"_s);
    QVERIFY(QFileInfo::exists(backup));
    QVERIFY(addUnit(s, u"箱"_s));

    // Another instance on the same run directory holds its share of the database.
    DatabaseLock other;
    // A second lock object in the same process stands in for the other instance: its share is
    // enough to keep the restore from replacing the file.
    QVERIFY(other.share(s.file(u"data/data.db"_s)));
    s.rec.clear();
    s.rec.fileNames = {backup};
    s.clickNext(u"按钮_恢复数据"_s);
    s.window->triggerMenu(2, 2);
    // The question before the loss of data, then the refusal.
    QCOMPARE(s.rec.entries.size(), 2);
    QVERIFY(s.rec.entries.first().question);
    QCOMPARE(s.rec.last().text,
             u"恢复失败！数据库正被本系统的另一个窗口使用，请先关闭其他正在运行的本系统，再恢复数据。"_s);
    QCOMPARE(s.rec.last().title, u"NO"_s);
    QVERIFY(s.endCodes.isEmpty());
    QVERIFY(s.session().db.isOpen());
    // 16 seeded units and 箱: the refused restore left the live data alone, and the write that
    // follows shows the connection still works.
    QCOMPARE(units(s), 17);
    QVERIFY(addUnit(s, u"盘"_s));

    // Once the other instance has ended, the restore goes through.
    other.release();
    s.rec.clear();
    s.rec.fileNames = {backup};
    s.clickNext(u"按钮_恢复数据"_s);
    s.window->triggerMenu(2, 2);
    QCOMPARE(s.rec.last().text, u"恢复成功！,必需 重新打开系统！"_s);
    // The backup was made before 箱 and 盘 were added, so 16 shows that it replaced the later data.
    QCOMPARE(unitsIn(s.file(u"data/data.db"_s)), 16);
}

// The class declares Q_OBJECT in a source file rather than a header, so the moc output has to be
// included here, after the class.
SHOPDESK_TEST(ExitWindowTest)
#include "exitwindow_test.moc"
