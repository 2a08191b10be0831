#include "testregistry.h"
#include "shellfixture.h"

#include "common/clock.h"
#include "common/messages.h"
#include "common/ui/photobox.h"
#include "config/settings.h"
#include "db/databaselock.h"
#include "genprint/egdfile.h"
#include "genprint/ui/genprintwindow.h"
#include "startup/backup.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace shopdesk;
using namespace Qt::StringLiterals;

// A FIFO where the program expects a file it did not write itself is
// refused with its reason, and never opened: opening a FIFO would wait for a
// writer for ever. Each test::Fifo notices an open and lets it go, so a fault
// fails here instead of hanging. (version.ini and the start page's picture:
// StartupTest; the check itself: RegularFileTest.)
class NonRegularFilesTest : public QObject {
    Q_OBJECT
private slots:
    void init() { Clock::setFixed(QDateTime(QDate(2012, 5, 1), QTime(14, 7, 9))); }
    void cleanup() { Clock::setFixed({}); }
    void jetFileToImport();
    void restoreFile();
    void databakEntries();
    void tableFileOfGeneralPrinting();
    void chosenPicture();
};

namespace {
QString fifoReason(const QString &path)
{
    return u"%1 是命名管道（FIFO），不是普通文件，不能打开。"_s.arg(QDir::toNativeSeparators(path));
}
} // namespace

void NonRegularFilesTest::jetFileToImport()
{
    test::Shell s;
    QVERIFY(s.start());
    const test::Fifo fifo(s.file(u"旧数据.mdb"_s));
    QVERIFY(fifo.made());
    s.rec.fileNames = {fifo.path()};
    s.window->triggerMenu(2, 6); // 导入旧数据
    QVERIFY(!fifo.readerCame());
    QCOMPARE(s.rec.dialogTitles, QStringList{u"选择旧版数据文件"_s});
    SHOPDESK_VERIFY_MESSAGE(s.rec, u"导入失败："_s + fifoReason(fifo.path()), u"导入旧数据"_s, MsgIcon::Warning);
    QVERIFY(s.session().db.isOpen());
}

// Chosen in the file dialog: refused before the question, with the
// database never held alone.
void NonRegularFilesTest::restoreFile()
{
    test::Shell s;
    QVERIFY(s.start());
    const test::Fifo fifo(s.file(u"备份.bak"_s));
    QVERIFY(fifo.made());
    s.rec.fileNames = {fifo.path()};
    s.clickNext(u"按钮_恢复数据"_s);
    s.window->triggerMenu(2, 2); // 数据恢复
    QVERIFY(!fifo.readerCame());
    QCOMPARE(s.rec.entries.size(), 1);
    SHOPDESK_VERIFY_MESSAGE(s.rec, u"恢复失败！"_s + fifoReason(fifo.path()), u"NO"_s, MsgIcon::None);
    QVERIFY(s.endCodes.isEmpty());
    QVERIFY(s.session().db.isOpen());
    DatabaseLock another;
    QVERIFY(another.share(s.session().databasePath()));
    // Whoever else asks for it: the restore itself, and its check.
    QCOMPARE(restoreDatabase(s.session().db, s.session().databaseLock, fifo.path(), s.file(u"keep.bak"_s)),
             RestoreResult::NotOurDatabase);
    QVERIFY(!isUsableBackup(fifo.path()));
    QVERIFY(!fifo.readerCame());
    QVERIFY(!QFile::exists(s.file(u"keep.bak"_s)));
}

// A FIFO in databak/, and a link to one, are not offered for a restore; the
// automatic snapshot beside them goes on.
void NonRegularFilesTest::databakEntries()
{
    test::Shell s;
    const QString databak = s.file(u"databak"_s);
    QVERIFY(QDir().mkpath(databak));
    const test::Fifo fifo(databak + u"/管道.bak"_s);
    const test::Fifo linked(s.file(u"别处"_s));
    QVERIFY(fifo.made() && linked.made());
    QVERIFY(QFile::link(linked.path(), databak + u"/链接.bak"_s));
    QVERIFY(s.start());
    s.window->waitForAutoBackup();
    QVERIFY(s.window->autoBackupFailure().isEmpty());
    QVERIFY(snapshotDatabase(s.session().db, databak + u"/好.bak"_s));
    QStringList listed;
    s.onDialog = [&listed](QDialog &d) {
        const auto *list = test::child<QTreeWidget>(&d, u"列表_备份"_s);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            listed << list->topLevelItem(i)->text(0);
        d.reject();
    };
    s.window->triggerMenu(2, 2);
    listed.sort();
    QCOMPARE(listed, (QStringList{u"好.bak"_s, u"自动-20120501-140709-1.bak"_s}));
    QVERIFY(!fifo.readerCame() && !linked.readerCame());
}

void NonRegularFilesTest::tableFileOfGeneralPrinting()
{
    test::TempRunDir dir;
    Settings settings(dir.path());
    QVERIFY(settings.writeDefaultFile());
    QVERIFY(EgdFile::makeFolder(dir.path()));
    const QString folder = EgdFile::folder(dir.path());
    QVERIFY(EgdFile::save(SheetTable(), folder + u"/价目表.egd"_s));
    const test::Fifo fifo(folder + u"/管道.egd"_s);
    QVERIFY(fifo.made());
    MessageRecorder rec;
    GenPrintWindow window(settings);
    const auto *files = test::child<QListWidget>(&window, u"文件框1"_s);
    QCOMPARE(files->count(), 1);
    QCOMPARE(files->item(0)->text(), u"价目表.egd"_s);
    QVERIFY(!EgdFile::load(fifo.path()).has_value());
    QVERIFY(!fifo.readerCame());
}

void NonRegularFilesTest::chosenPicture()
{
    test::TempRunDir dir;
    MessageRecorder rec;
    PhotoBox box;
    const QByteArray before = test::pngBytes(Qt::red);
    box.setPicture(before);
    const test::Fifo fifo(dir.file(u"照片.png"_s));
    QVERIFY(fifo.made());
    rec.fileNames << fifo.path();
    box.uploadButton()->click();
    QVERIFY(!fifo.readerCame());
    SHOPDESK_VERIFY_MESSAGE(rec, fifoReason(fifo.path()) + u"请选择图片文件！"_s, u"NO"_s, MsgIcon::Warning);
    QCOMPARE(box.picture(), before);
}

SHOPDESK_TEST(NonRegularFilesTest)
#include "nonregularfiles_test.moc"
