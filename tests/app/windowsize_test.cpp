#include "testregistry.h"
#include "shellfixture.h"
#include "uitestsupport.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

// The main window keeps the size the clerk gave it: a notice in the status
// bar or the supply platform's pane never widens it.
class WindowSizeTest : public QObject {
    Q_OBJECT
private slots:
    void noticesAndPaneKeepTheSize_data();
    void noticesAndPaneKeepTheSize();
};

namespace {

void settle() { QCoreApplication::sendPostedEvents(); }

} // namespace

void WindowSizeTest::noticesAndPaneKeepTheSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("change");
    for (const QSize size : {QSize(932, 676), QSize(1366, 768)}) {
        const QString at = u"%1x%2 "_s.arg(size.width()).arg(size.height());
        QTest::newRow(qPrintable(at + u"server"_s)) << size << u"状态条1_连接"_s;
        QTest::newRow(qPrintable(at + u"backup"_s)) << size << u"状态条1_备份"_s;
        QTest::newRow(qPrintable(at + u"index"_s)) << size << u"状态条1_索引"_s;
        QTest::newRow(qPrintable(at + u"platform"_s)) << size << QString();
    }
}

void WindowSizeTest::noticesAndPaneKeepTheSize()
{
    QFETCH(QSize, size);
    QFETCH(QString, change);
    test::Shell s;
    QVERIFY(s.start());
    // The login's backup has said how it went: the notice shown here stays.
    s.window->waitForAutoBackup();
    s.window->resize(size);
    s.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
    settle();
    QCOMPARE(s.window->size(), size);
    if (change.isEmpty()) {
        s.window->togglePlatformView();
        settle();
        QCOMPARE(s.window->size(), size);
        test::saveShot(s.window.get(), u"size-platform-%1"_s.arg(size.width()));
        s.window->togglePlatformView();
        settle();
    } else {
        auto *notice = s.window->findChild<QLabel *>(change);
        QVERIFY(notice);
        // The longest notice the program shows: a backup failure and a wrong
        // date, each with its reason.
        if (change != u"状态条1_连接"_s)
            notice->setText(u" 自动备份失败：无法写入文件 /home/店员/.local/share/shopdesk/databak/自动-20270104-223015-12.bak"
                            u"（磁盘已满或文件只读）；电脑的日期可能不对：已有 2027-03-01 的自动备份，晚于今天（2027-01-04），"
                            u"请核对电脑的日期和时间 "_s);
        notice->show();
        settle();
        QCOMPARE(s.window->size(), size);
        // The notice is there to be read, as far as it fits.
        QVERIFY(notice->isVisible());
        QVERIFY(notice->width() > 0);
        test::saveShot(s.window.get(), u"size-%1-%2"_s.arg(change).arg(size.width()));
        notice->hide();
    }
    settle();
    QCOMPARE(s.window->size(), size);
}

SHOPDESK_TEST(WindowSizeTest)
#include "windowsize_test.moc"
