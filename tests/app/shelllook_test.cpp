#include "testregistry.h"
#include "shellfixture.h"

#include "app/aboutwindow.h"
#include "app/exitwindow.h"
#include "app/programfont.h"

#include <QDir>
#include <QLabel>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {

// SHOPDESK_SCREENSHOT_DIR names a folder for pictures of the windows, to be
// looked at by a person; without it nothing is written.
void keepPicture(QWidget &w, const QString &name)
{
    const QString dir = qEnvironmentVariable("SHOPDESK_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        QVERIFY(w.grab().save(QDir(dir).filePath(name)));
}

QRect inWindow(QWidget *w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

bool showsWholeText(QWidget *w) { return w->isVisible() && w->width() >= w->sizeHint().width(); }

// A push button may be narrower than its style's preferred width; what
// matters is that its caption fits.
bool showsWholeCaption(QPushButton *b)
{
    const QString caption = QString(b->text()).remove(u'&');
    return b->isVisible() && b->width() >= b->fontMetrics().horizontalAdvance(caption) + 6;
}

} // namespace

class ShellLookTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { applyProgramFont(); }
    void mainWindowAtDefaultSize();
    void everyPageShowsAllItsButtons();
    void dialogsShowTheirTexts();
};

void ShellLookTest::mainWindowAtDefaultSize()
{
    test::Shell s;
    QVERIFY(s.start());
    MainWindow &w = *s.window;
    w.resize(932, 676);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();

    // Every toolbar button shows, none hides behind an extension arrow or the logo.
    auto *toolbar = w.findChild<QToolBar *>(u"工具条1"_s);
    auto *logo = w.findChild<QLabel *>(u"图片框_logo"_s);
    QCOMPARE(logo->geometry().right(), w.width() - 20 - 1);
    QCOMPARE(logo->y(), 3);
    for (QAction *a : toolbar->actions()) {
        QWidget *button = toolbar->widgetForAction(a);
        QVERIFY(button && button->isVisible());
        // The room kept free for the logo lies under it on purpose.
        if (button->objectName() == u"工具条1_标志"_s)
            continue;
        QVERIFY2(!inWindow(button).intersects(logo->geometry()), qPrintable(a->text() + button->objectName()));
    }
    // All eleven tabs fit without scrolling or eliding.
    auto *tabs = w.findChild<QTabWidget *>(u"选择夹1"_s);
    QVERIFY(tabs->tabBar()->tabRect(10).right() < tabs->width());
    // Menu entries and status parts show their whole captions.
    for (QToolButton *b : w.findChild<QToolBox *>(u"卷帘式菜单1"_s)->widget(0)->findChildren<QToolButton *>())
        QVERIFY2(showsWholeText(b), qPrintable(b->text()));
    for (int i = 0; i < 7; ++i) {
        auto *part = w.findChild<QLabel *>(u"状态条1_%1"_s.arg(i));
        QVERIFY2(showsWholeText(part), qPrintable(part->text()));
    }
    // The layout follows the window.
    const int tabsWidth = tabs->width();
    w.resize(1200, 800);
    QCoreApplication::processEvents();
    QCOMPARE(tabs->width(), tabsWidth + 1200 - 932);
    QCOMPARE(logo->geometry().right(), 1200 - 20 - 1);
    w.resize(932, 676);
    QCoreApplication::processEvents();
    keepPicture(w, u"shell.png"_s);
}

// At the default size no page hides a button behind a toolbar's "»" arrow,
// and no button or box of the page's header row is squeezed off the page.
void ShellLookTest::everyPageShowsAllItsButtons()
{
    test::Shell s;
    QVERIFY(s.start());
    MainWindow &w = *s.window;
    w.resize(932, 676);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *tabs = w.findChild<QTabWidget *>(u"选择夹1"_s);
    QStringList hidden;
    for (int page = 0; page < tabs->count(); ++page) {
        w.showPage(page);
        QCoreApplication::processEvents();
        QWidget *content = w.pageContent(page);
        if (!content)
            continue;
        const auto check = [&](bool shown, QWidget *what, const QString &caption) {
            if (!shown || inWindow(what).right() >= w.width())
                hidden << tabs->tabText(page) + u": "_s + caption;
        };
        for (QToolBar *toolbar : content->findChildren<QToolBar *>()) {
            if (!toolbar->isVisible())
                continue;
            for (QAction *a : toolbar->actions()) {
                if (a->isSeparator() || !a->isVisible())
                    continue;
                QWidget *button = toolbar->widgetForAction(a);
                check(button && button->isVisible(), button ? button : toolbar, a->text());
            }
        }
        for (QPushButton *b : content->findChildren<QPushButton *>()) {
            if (b->isVisible())
                check(showsWholeCaption(b), b, b->text());
        }
        keepPicture(w, u"page-%1.png"_s.arg(page));
    }
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(u", "_s)));
}

void ShellLookTest::dialogsShowTheirTexts()
{
    test::Shell s;
    QVERIFY(s.start());
    const auto checkButtons = [](QDialog &d) {
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        for (QPushButton *b : d.findChildren<QPushButton *>()) {
            if (!b->isHidden())
                QVERIFY2(showsWholeText(b), qPrintable(b->text()));
        }
    };
    for (int choice : {0, 3}) {
        ExitWindow exit(s.session(), choice, s.window.get());
        exit.show();
        keepPicture(exit, choice == 3 ? u"exit-restore.png"_s : u"exit.png"_s);
        checkButtons(exit);
        // Restoring also lists the backups at hand.
        const QSize most = choice == 3 ? QSize(560, 420) : QSize(420, 280);
        QVERIFY2(exit.width() <= most.width() && exit.height() <= most.height(),
                 qPrintable(u"%1x%2"_s.arg(exit.width()).arg(exit.height())));
    }
    AboutWindow about(s.window.get());
    about.show();
    checkButtons(about);
    keepPicture(about, u"about.png"_s);
    LoginWindow login(s.session(), s.window.get());
    login.show();
    checkButtons(login);
    keepPicture(login, u"login.png"_s);
}

SHOPDESK_TEST(ShellLookTest)
#include "shelllook_test.moc"
