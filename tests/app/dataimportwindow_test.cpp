#include "testregistry.h"
#include "shellfixture.h"

#include "common/messages.h"

#include <QFile>
#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

// 导入旧数据 in the window: the file is read by the program's reading
// process and copied on a worker; a file that crashes the reader ends in a
// message, the database as it was and the window still there.
class DataImportWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void importsTheFile();
    void readerCrashIsAMessage();
    void cancelChangesNothing();
};

namespace {

QString writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Presses 取消 of the import's progress window as soon as it shows.
class CancelAtShow : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!pressed && event->type() == QEvent::Show && watched->objectName() == u"导入进度"_s) {
            if (auto *button = watched->findChild<QPushButton *>(u"按钮_取消"_s)) {
                pressed = true;
                button->click();
            }
        }
        return false;
    }
    bool pressed = false;
};

int expenses(test::Shell &s) { return s.session().db.scalar(u"select count(*) from 开支"_s).toInt(); }

} // namespace

void DataImportWindowTest::init()
{
    if (!QFileInfo::exists(test::testDataPath(u"jet/DateTestDatabase.mdb"_s)))
        SHOPDESK_SKIP_MISSING(u"the Jet sample is not beside the repository"_s);
}

void DataImportWindowTest::importsTheFile()
{
    test::Shell s;
    QVERIFY(s.start());
    s.rec.fileNames = {writeFile(s.file(u"旧数据.mdb"_s), test::jetSampleHoldingExpenses())};
    s.window->triggerMenu(2, 6); // 导入旧数据
    QVERIFY(!s.rec.entries.isEmpty());
    const MessageRecorder::Entry last = s.rec.entries.last();
    QVERIFY2(last.text.startsWith(u"导入完成：\n开支："_s), qPrintable(last.text));
    QCOMPARE(last.title, u"导入旧数据"_s);
    QVERIFY(expenses(s) > 0);
}

void DataImportWindowTest::readerCrashIsAMessage()
{
    test::Shell s;
    QVERIFY(s.start());
    QByteArray damaged = test::jetSampleHoldingExpenses();
    // Byte 55 of the table definition of MSysObjects (page 2): libmdb
    // crashes on it.
    constexpr qsizetype at = 2 * 4096 + 55;
    damaged[at] = char(uchar(damaged.at(at)) ^ 0xff);
    s.rec.fileNames = {writeFile(s.file(u"旧数据.mdb"_s), damaged)};
    s.window->triggerMenu(2, 6);
    QVERIFY(!s.rec.entries.isEmpty());
    const MessageRecorder::Entry last = s.rec.entries.last();
    QVERIFY2(last.text.startsWith(u"导入失败：文件已损坏，无法导入（读取程序异常终止"_s), qPrintable(last.text));
    QCOMPARE(last.icon, MsgIcon::Warning);
    QCOMPARE(expenses(s), 0);
    QVERIFY(s.session().db.isOpen());
}

void DataImportWindowTest::cancelChangesNothing()
{
    test::Shell s;
    QVERIFY(s.start());
    s.rec.fileNames = {writeFile(s.file(u"旧数据.mdb"_s), test::jetSampleHoldingExpenses())};
    CancelAtShow cancel;
    qApp->installEventFilter(&cancel);
    s.window->triggerMenu(2, 6);
    qApp->removeEventFilter(&cancel);
    QVERIFY(cancel.pressed);
    SHOPDESK_VERIFY_MESSAGE(s.rec, u"导入失败：已取消"_s, u"导入旧数据"_s, MsgIcon::Warning);
    QCOMPARE(expenses(s), 0);
}

SHOPDESK_TEST(DataImportWindowTest)
#include "dataimportwindow_test.moc"
