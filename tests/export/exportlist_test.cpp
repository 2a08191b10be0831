/*
 * Tests the export of a list to a tab-separated text file in GBK, and the small window that shows
 * its progress. Models go through `exportListToText` into a temporary folder, and the bytes
 * written are compared exactly, including the tab that ends each line. Failures are provoked with
 * paths that can't be opened or written, and must produce one error message. The progress window
 * deletes itself some time after the export has returned, so tests hold it through a `QPointer`
 * and wait with the event loop running.
 */
#include "testregistry.h"
#include "testsupport.h"

#include "exportfixture.h"

#include "common/gbk.h"
#include "common/messages.h"
#include "common/ui/exportlist.h"
#include "common/ui/exportprogresswindow.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <limits>

using namespace shopdesk;

namespace {

// "编号 名称 单价" / "1 鼠标 89.50" / "2 键盘 (empty)" in GBK.
const QByteArray stockBytes = QByteArray("\xb1\xe0\xba\xc5\t\xc3\xfb\xb3\xc6\t\xb5\xa5\xbc\xdb\t\r\n"
                                         "1\t\xca\xf3\xb1\xea\t89.50\t\r\n"
                                         "2\t\xbc\xfc\xc5\xcc\t\t\r\n");

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Finds the window by its object name among the top-level widgets. A widget of that name but
// another type gives null, just as no match does.
ExportProgressWindow *findProgressWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("导出进度"))
            return qobject_cast<ExportProgressWindow *>(w);
    return nullptr;
}

} // namespace

class ExportListTest : public QObject {
    Q_OBJECT
private slots:
    // Closing is delayed, so this waits with events running instead of checking once.
    void cleanup()
    {
        // A window left over would be found by the next test.
        QTRY_VERIFY(!findProgressWindow());
    }

    void writesGbkTabbedLines()
    {
        test::TempRunDir dir;
        MessageRecorder rec;
        const auto model = test::stockModel();
        const QString path = dir.file(QStringLiteral("库存.XLS"));
        // The last argument turns the progress window off, which is why none may be found
        // afterwards. The file is plain text despite its .XLS ending.
        QVERIFY(exportListToText(*model, path, false));
        QCOMPARE(readAll(path), stockBytes);
        QVERIFY(rec.entries.isEmpty());
        QVERIFY(!findProgressWindow());
    }

    void cellsStayOnOneLineInGbk_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QByteArray>("written");
        // A tab or line break inside a cell would be read as a new column or row, so each becomes
        // one space. CR LF counts as a single break, while two line feeds give two spaces.
        QTest::newRow("tab") << QStringLiteral("HP\t1020") << QByteArray("HP 1020");
        QTest::newRow("line feed") << QStringLiteral("鼠标\n键盘") << QByteArray("\xca\xf3\xb1\xea \xbc\xfc\xc5\xcc");
        QTest::newRow("CR LF is one break") << QStringLiteral("a\r\nb") << QByteArray("a b");
        QTest::newRow("CR") << QStringLiteral("a\rb") << QByteArray("a b");
        QTest::newRow("two breaks") << QStringLiteral("a\n\nb\t") << QByteArray("a  b ");
        QTest::newRow("line separator") << QStringLiteral("a\u2028b") << QByteArray("a b");
        QTest::newRow("outside GBK") << QStringLiteral("☃x") << QByteArray("?x");
        // Each of these characters takes two UTF-16 units but must give one question mark, not
        // two.
        QTest::newRow("supplementary plane") << QStringLiteral("𠀀😀") << QByteArray("??");
        QTest::newRow("GBK symbols") << QStringLiteral("Ωé") << QByteArray("\xa6\xb8\xa8\xa6");
    }
    void cellsStayOnOneLineInGbk()
    {
        QFETCH(QString, cell);
        QFETCH(QByteArray, written);
        test::TempRunDir dir;
        MessageRecorder rec;
        const auto model = test::makeModel({QStringLiteral("名称"), QStringLiteral("数量")}, {{cell, QStringLiteral("3")}});
        const QString path = dir.file(QStringLiteral("list.xls"));
        QVERIFY(exportListToText(*model, path, false));
        QCOMPARE(readAll(path), QByteArray("\xc3\xfb\xb3\xc6\t\xca\xfd\xc1\xbf\t\r\n") + written + "\t3\t\r\n");
        QVERIFY(rec.entries.isEmpty());
    }

    void emptiesAnExistingFile()
    {
        test::TempRunDir dir;
        MessageRecorder rec;
        const QString path = dir.file(QStringLiteral("old.xls"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The old content is longer than the export, so a file opened without being emptied
            // would keep a tail of x characters.
            f.write(QByteArray(4096, 'x'));
        }
        const auto model = test::stockModel();
        QVERIFY(exportListToText(*model, path, false));
        QCOMPARE(readAll(path), stockBytes);
    }

    void modelWithoutRowsGivesHeaderOnly()
    {
        test::TempRunDir dir;
        MessageRecorder rec;
        const auto model = test::makeModel({QStringLiteral("编号"), QStringLiteral("名称")}, {});
        const QString path = dir.file(QStringLiteral("empty.xls"));
        // Progress is switched on although there are no rows, so the export has to cope with a row
        // count of zero.
        QVERIFY(exportListToText(*model, path, true));
        QCOMPARE(readAll(path), QByteArray("\xb1\xe0\xba\xc5\t\xc3\xfb\xb3\xc6\t\r\n"));
    }

    void unopenableFile_data()
    {
        QTest::addColumn<QString>("relative");
        // An empty relative path stands for the temporary folder itself, which can't be opened as
        // a file for writing.
        QTest::newRow("directory") << QString();
        QTest::newRow("missing folder") << QStringLiteral("没有/list.xls");
    }
    void unopenableFile()
    {
        QFETCH(QString, relative);
        test::TempRunDir dir;
        MessageRecorder rec;
        const QString path = relative.isEmpty() ? dir.path() : dir.file(relative);
        const auto model = test::stockModel();
        QVERIFY(!exportListToText(*model, path, true));
        QCOMPARE(rec.entries.size(), 1);
        QCOMPARE(rec.last().text, QStringLiteral("不能打开 ") + path + QStringLiteral("\r\n可能此文件已被其它程序打开..."));
        QCOMPARE(rec.last().title, QStringLiteral("错误..."));
        QCOMPARE(rec.last().icon, MsgIcon::Critical);
        QVERIFY(!findProgressWindow());
    }

    void unwritableFile()
    {
        // This Linux device can be opened, but writes to it fail as on a full disk. That reaches
        // the write error, which has a different message from the one for a file that won't open.
        const QString path = QStringLiteral("/dev/full");
        if (!QFile::exists(path))
            SHOPDESK_SKIP_MISSING("no /dev/full here");
        MessageRecorder rec;
        const auto model = test::stockModel();
        QVERIFY(!exportListToText(*model, path, true));
        QCOMPARE(rec.entries.size(), 1);
        QCOMPARE(rec.last().text, QStringLiteral("不能将数据写入  /dev/full"));
        QCOMPARE(rec.last().title, QStringLiteral("错误..."));
        QCOMPARE(rec.last().icon, MsgIcon::Critical);
    }

    void progressFinishesAndCloses()
    {
        test::TempRunDir dir;
        MessageRecorder rec;
        QWidget owner;
        owner.resize(600, 400);
        owner.show();
        const auto model = test::stockModel();
        QVERIFY(exportListToText(*model, dir.file(QStringLiteral("a.xls")), true, &owner));

        // The pointer turns null once the window is deleted, so it can be watched safely after the
        // export has returned.
        QPointer<ExportProgressWindow> window = owner.findChild<ExportProgressWindow *>(QStringLiteral("导出进度"));
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
        auto *bar = window->findChild<QLabel *>(QStringLiteral("标签_进度"));
        QVERIFY(bar);
        QCOMPARE(bar->text(), QStringLiteral("已完成"));
        QTest::qWait(50);
        QVERIFY(window); // still showing "done" for a moment
        QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 2000);
        QCOMPARE(readAll(dir.file(QStringLiteral("a.xls"))), stockBytes);
    }

    void percentBeforeRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("percent");
        // The percentage is that of the rows finished before the given one, rounded down: row 2 of
        // 3 gives 66, and row 999 of 1000 gives 99, not yet 100.
        QTest::newRow("first") << 0 << 7 << 0;
        QTest::newRow("third") << 1 << 3 << 33;
        QTest::newRow("two thirds") << 2 << 3 << 66;
        QTest::newRow("last of 1000") << 999 << 1000 << 99;
        // Floating point rounding gives one less than exact integer maths here.
        QTest::newRow("194 half") << 97 << 194 << 49;
        QTest::newRow("195") << 117 << 195 << 59;
    }
    void percentBeforeRow()
    {
        QFETCH(int, row);
        QFETCH(int, rows);
        QFETCH(int, percent);
        QCOMPARE(exportPercent(row, rows), percent);
    }

    void progressBar_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << QStringLiteral("0%");
        QTest::newRow("33") << 33 << QStringLiteral("33%");
        QTest::newRow("99") << 99 << QStringLiteral("99%");
        QTest::newRow("100") << 100 << QStringLiteral("已完成");
        QTest::newRow("over") << 120 << QStringLiteral("已完成");
    }
    void progressBar()
    {
        QFETCH(int, percent);
        QFETCH(QString, text);
        // The window is created with new and not deleted here, since it deletes itself on closing.
        // The wait at the end confirms that.
        QPointer<ExportProgressWindow> window = new ExportProgressWindow;
        window->show();
        auto *panel = window->findChild<QFrame *>(QStringLiteral("外形框_进度"));
        auto *bar = window->findChild<QLabel *>(QStringLiteral("标签_进度"));
        QVERIFY(panel && bar);
        QCOMPARE(bar->parentWidget(), panel);
        window->setPercent(percent);
        QCOMPARE(bar->text(), text);
        // Below 100 the window stays open and the test has to close it. From 100 on it closes by
        // itself, and the bar shows the finished text instead of a percentage.
        if (percent < 100) {
            // The panel's width less 3 is what the bar can fill. With a panel 303 wide, 33 percent
            // is 300 × 33 / 100 = 99.
            QCOMPARE(bar->width(), (panel->width() - 3) * percent / 100);
            window->close();
        }
        QTRY_VERIFY(window.isNull());
    }

    void centredOnParent()
    {
        QWidget owner;
        owner.setGeometry(100, 100, 800, 600);
        owner.show();
        QPointer<ExportProgressWindow> window = new ExportProgressWindow(&owner);
        window->show();
        const QPoint ownerCentre = owner.mapToGlobal(owner.rect().center());
        // Centres are whole pixels, so halving an odd width or height can shift them slightly. A
        // total of two pixels across both directions is accepted.
        QVERIFY((window->geometry().center() - ownerCentre).manhattanLength() <= 2);
        window->close();
    }
};

SHOPDESK_TEST(ExportListTest)
#include "exportlist_test.moc"
