/*
 * Starts the whole shell for each case and triggers its menus and toolbar by position, then checks
 * which window came up. Dialogs are caught by the fixture's onDialog hook, which must be set
 * before the trigger. The lookup window is not modal and is searched for among the main window's
 * children instead.
 */
#include "app/shellfixture.h"
#include "testregistry.h"

#include "admin/ui/accountswindow.h"
#include "admin/ui/basicsettingswindow.h"
#include "admin/ui/lookupwindow.h"
#include "admin/ui/passwordwindow.h"
#include "admin/ui/permissionswindow.h"
#include "app/navigation.h"

#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

class AdminNavigationTest : public QObject {
    Q_OBJECT
private slots:
    void entriesOpenTheirWindows_data();
    void entriesOpenTheirWindows();
    void lookupWindowIsOneAndNotModal();
};

// Group and index are positions, so moving a menu or toolbar entry means changing the rows here.
void AdminNavigationTest::entriesOpenTheirWindows_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("title");
    QTest::newRow("基本设置") << 1 << 0 << u"基本设置"_s;
    QTest::newRow("权限管理") << 2 << 3 << u"权限操作"_s;
    QTest::newRow("用户管理") << 2 << 4 << u"管理员操作"_s;
    QTest::newRow("密码修改") << int(NavEntry::Toolbar) << 3 << u"用户密码修改"_s;
}

void AdminNavigationTest::entriesOpenTheirWindows()
{
    QFETCH(int, group);
    QFETCH(int, index);
    QFETCH(QString, title);
    test::Shell s;
    QVERIFY(s.start());
    // Drops whatever the start recorded, so the final check covers only the opening of the window.
    s.rec.clear();
    QString kind;
    // Goes by the class of the dialog, not its title. An unexpected dialog leaves kind empty and
    // fails the comparison.
    s.onDialog = [&kind](QDialog &d) {
        if (qobject_cast<BasicSettingsWindow *>(&d))
            kind = u"基本设置"_s;
        else if (qobject_cast<PermissionsWindow *>(&d))
            kind = u"权限操作"_s;
        else if (qobject_cast<AccountsWindow *>(&d))
            kind = u"管理员操作"_s;
        else if (qobject_cast<PasswordWindow *>(&d))
            kind = u"用户密码修改"_s;
    };
    if (group == NavEntry::Toolbar)
        s.window->triggerToolbar(index);
    else
        s.window->triggerMenu(group, index);
    QCOMPARE(kind, title);
    QCOMPARE(s.dialogTitles.constLast(), title);
    QVERIFY(s.rec.entries.isEmpty());
}

void AdminNavigationTest::lookupWindowIsOneAndNotModal()
{
    test::Shell s;
    QVERIFY(s.start());
    s.window->triggerMenu(1, 2);
    auto *first = s.window->findChild<LookupWindow *>();
    QVERIFY(first);
    QVERIFY(!first->isModal());
    QVERIFY(first->isVisible());
    // The second trigger must reuse the open window, so the count stays at 1.
    s.window->triggerMenu(1, 2);
    QCOMPARE(s.window->findChildren<LookupWindow *>().size(), 1);
    first->close();
}

SHOPDESK_TEST(AdminNavigationTest)
#include "adminnavigation_test.moc"
