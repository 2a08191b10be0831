/*
 * Starts the whole main window and checks that the business figures page and its detail page are
 * wired into it: each sits at its page number, and a button on the first opens the second on the
 * same day.
 */
#include "app/shellfixture.h"
#include "testregistry.h"
#include "uitestsupport.h"

#include "finance/ui/businessfiguresdetailpage.h"
#include "finance/ui/businessfigurespage.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

class FiguresShellTest : public QObject {
    Q_OBJECT
private slots:
    void pagesSitOnTheirTabs();
};

void FiguresShellTest::pagesSitOnTheirTabs()
{
    test::Shell shell;
    QVERIFY(shell.start());
    MainWindow &w = *shell.window;
    // qobject_cast gives null for a page of another class, so the checks below prove the type as
    // well as the place.
    auto *figures = qobject_cast<BusinessFiguresPage *>(w.pageContent(8));
    auto *detail = qobject_cast<BusinessFiguresDetailPage *>(w.pageContent(10));
    QVERIFY(figures);
    QVERIFY(detail);

    // Coming to the page generates the day's figures.
    w.showPage(8);
    QCOMPARE(test::child<QLabel>(figures, u"标签_本日合计"_s)->text(), u"今日收入：0 今日支出：0"_s);
    test::saveShot(&w, u"figures_in_main_window"_s);

    // "明细表" goes to the detail page on the page's day.
    const QDate day = QDate::currentDate().addDays(-3);
    figures->setChosenDate(day);
    test::child<QPushButton>(figures, u"按钮_日审明细表"_s)->click();
    QCOMPARE(w.currentPage(), 10);
    QCOMPARE(test::child<QDateEdit>(detail, u"日期框1"_s)->date(), day);
    QCOMPARE(test::child<QComboBox>(detail, u"组合框_明细操作员"_s)->itemText(0), u"admin"_s);
}

#include "figures_shell_test.moc"
SHOPDESK_TEST(FiguresShellTest)
