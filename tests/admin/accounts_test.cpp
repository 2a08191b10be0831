/*
 * Drives the account, own-password and permission windows the way a user would: it fills named
 * child widgets, clicks buttons, and then checks both the recorded message and what the database
 * holds. Each test builds its own AdminFixture and adds its accounts and templates before it
 * creates the window, because the window is expected to show them without a reload. A
 * MessageRecorder stands ready before the window so that message boxes become entries to compare.
 * The last test skips the windows and calls the account functions directly.
 */
#include "adminfixture.h"
#include "testregistry.h"
#include "uitestsupport.h"

#include "admin/ui/accountswindow.h"
#include "admin/ui/passwordwindow.h"
#include "admin/ui/permissionswindow.h"
#include "common/passwordhash.h"
#include "db/recordtablemodel.h"
#include "users/accounts.h"
#include "users/login.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;
using test::child;

namespace {
// A permission text is a row of names, each closed by its own bar, so this one holds two
// permissions and no empty third.
const QString adminRights = u"库存新增|用户管理|"_s;

// click() does nothing on a disabled button, just as for a user, and returns after the connected
// slots have run, so results can be checked on the next line.
void click(QWidget *window, const QString &name) { child<QPushButton>(window, name)->click(); }
// setText replaces whatever the box held and emits textChanged but not textEdited; a slot
// connected only to the latter would not notice it.
void type(QWidget *window, const QString &name, const QString &text) { child<QLineEdit>(window, name)->setText(text); }

// Compares the whole name in column 1, so 张 does not find 张三. It reads the model as it is now:
// fetch the row again after accounts were added or deleted. -1 means that no row has the name.
int rowOf(AccountsWindow &w, const QString &name)
{
    for (int r = 0; r < w.accountModel()->rowCount(); ++r) {
        if (w.accountModel()->text(r, 1) == name)
            return r;
    }
    return -1;
}

// Every status other than Accepted becomes false, including the one for a right password on an
// account without permissions. A test that needs the reason calls checkLogin itself.
bool logsIn(DbConnection &db, const QString &name, const QString &password)
{
    return checkLogin(db, name, password).status == LoginStatus::Accepted;
}

// The captions come in list order, not in the order of ticking, so expected lists must follow the
// catalogue. Partially checked items do not count.
QStringList ticked(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            out << list->item(i)->text();
    }
    return out;
}
} // namespace

// Qt Test runs the private slots one by one; a slot ending in _data is no test but supplies the
// rows for the slot of the same name, which then runs once per row. No state is kept in the class,
// so the tests can run alone or in another order.
class AccountsTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithAccountsAndRoles();
    void addStoresHashAndTemplatePermissions();
    void addRefusals_data();
    void addRefusals();
    void changeSetsRolePermissionsAndPassword();
    void resetUsesTheInitialPasswordSetting_data();
    void resetUsesTheInitialPasswordSetting();
    void onlyAnAdministratorTouchesAdministrators_data();
    void onlyAnAdministratorTouchesAdministrators();
    void deleteChecks();
    void ownPasswordChange();
    void ownPasswordRefusals_data();
    void ownPasswordRefusals();
    void permissionsTickAndStore();
    void permissionsOfATemplate();
    void onlyAnAdministratorChangesAnAdministratorsPermissions();
    void lastWorkingAdministratorStays_data();
    void lastWorkingAdministratorStays();
};

// The added template has to appear behind the four existing roles in both role boxes, which gives
// 5 entries with 营业员 at index 4.
void AccountsTest::opensWithAccountsAndRoles()
{
    test::AdminFixture f;
    // A new database has the roles 管理员, 收银台, 经理 and 技术员.
    f.addRoleTemplate(u"营业员"_s, u"库存新增|"_s);
    // Created before the window, so that the check for no entries at the end also covers messages
    // raised while the window is being built.
    MessageRecorder rec;
    AccountsWindow w(f.session);
    QCOMPARE(w.accountModel()->rowCount(), 2);
    QCOMPARE(w.accountModel()->text(0, 0), u"1"_s);
    QCOMPARE(w.accountModel()->text(0, 1), u"admin"_s);
    QCOMPARE(w.accountModel()->text(0, 2), u"管理员"_s);
    QCOMPARE(w.accountModel()->text(1, 1), u"测试"_s);
    for (const QString &combo : {u"组合框_权限"_s, u"组合框2"_s}) {
        auto *box = child<QComboBox>(&w, combo);
        QCOMPARE(box->count(), 5);
        QCOMPARE(box->itemText(0), u"管理员"_s);
        QCOMPARE(box->itemText(1), u"收银台"_s);
        QCOMPARE(box->itemText(4), u"营业员"_s);
    }
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_密码"_s)->echoMode(), QLineEdit::Password);
    auto *tabs = child<QTabWidget>(&w, u"选择夹1"_s);
    // Joining the captions checks the texts and their order in a single comparison.
    QCOMPARE(tabs->tabText(0) + tabs->tabText(1) + tabs->tabText(2), u"增加修改删除"_s);
    // Selecting fills the deletion name; a double-click goes to page 1 with the role chosen.
    w.selectRow(1);
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_用户名删除"_s)->text(), u"测试"_s);
    w.editRow(0);
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(child<QLineEdit>(&w, u"编辑框4"_s)->text(), u"admin"_s);
    QCOMPARE(child<QComboBox>(&w, u"组合框2"_s)->currentText(), u"管理员"_s);
    QVERIFY(rec.entries.isEmpty());
    test::saveShot(&w, u"accounts"_s);
}

// A new account gets the role's name in jurisdiction and a copy of the role's template in 权限. Both
// additions use the same window, so the second also shows that the form can be used again without
// clearing it.
void AccountsTest::addStoresHashAndTemplatePermissions()
{
    test::AdminFixture f;
    f.addRoleTemplate(u"管理员"_s, adminRights);
    f.addRoleTemplate(u"营业员"_s, u"销售新增|"_s);
    f.addAccount(u"张三"_s, u"营业员"_s);
    MessageRecorder rec;
    AccountsWindow w(f.session);
    // A name contained in an existing one is a new name.
    type(&w, u"编辑框_用户名"_s, u"张"_s);
    // The quote and the percent sign have to reach the stored hash and the later login unchanged.
    type(&w, u"编辑框_密码"_s, u"it's 100%"_s);
    child<QComboBox>(&w, u"组合框_权限"_s)->setCurrentText(u"营业员"_s);
    click(&w, u"按钮_确定"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"用户添加成功！"_s, u" YES"_s, MsgIcon::None);
    // 张三 cannot satisfy this, as rowOf compares whole names. It also shows that the table was
    // refreshed after the addition.
    QVERIFY(rowOf(w, u"张"_s) >= 0);
    const QString stored = f.userText(u"张"_s, u"cipher"_s);
    // The column must have the form of a hash, and no part of the typed password may be readable
    // in it.
    QVERIFY(isPasswordHash(stored));
    QVERIFY(!stored.contains(u"100%"_s));
    QCOMPARE(f.userText(u"张"_s, u"jurisdiction"_s), u"营业员"_s);
    QCOMPARE(f.userText(u"张"_s, u"权限"_s), u"销售新增|"_s);
    QVERIFY(logsIn(f.db(), u"张"_s, u"it's 100%"_s));

    // A role without a template gives no permissions: that account cannot log in yet.
    type(&w, u"编辑框_用户名"_s, u"李四"_s);
    type(&w, u"编辑框_密码"_s, u"pw"_s);
    // 仓管 is not among the roles listed here. setCurrentText takes an unlisted text only in an
    // editable combo box; otherwise the earlier choice 营业员 would stay and its permissions would be
    // copied.
    child<QComboBox>(&w, u"组合框_权限"_s)->setCurrentText(u"仓管"_s);
    click(&w, u"按钮_确定"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"用户添加成功！"_s, u" YES"_s, MsgIcon::None);
    // A null QString equals an empty one, so this check does not tell an empty column from a null
    // one.
    QCOMPARE(f.userText(u"李四"_s, u"权限"_s), QString());
    QCOMPARE(checkLogin(f.db(), u"李四"_s, u"pw"_s).status, LoginStatus::NoPermissions);

    click(&w, u"按钮_清空"_s);
    QVERIFY(child<QLineEdit>(&w, u"编辑框_用户名"_s)->text().isEmpty());
    QVERIFY(child<QLineEdit>(&w, u"编辑框_密码"_s)->text().isEmpty());
}

// Titles are compared exactly, and they differ: "NO" for a name already taken, " NO" with a
// leading space for an empty field. The icon travels as an int and is cast back to MsgIcon in the
// test.
void AccountsTest::addRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");
    QTest::newRow("exact name exists") << u"测试"_s << u"pw"_s << u"用户名存在！"_s << u"NO"_s << int(MsgIcon::None);
    QTest::newRow("empty name") << QString() << u"pw"_s << u"用户名不能为空！"_s << u" NO"_s << int(MsgIcon::Warning);
    // 王五 is not taken, so that the empty password is the only possible reason for the refusal.
    QTest::newRow("empty password") << u"王五"_s << QString() << u"用户密码不能为空！"_s << u" NO"_s
                                    << int(MsgIcon::Warning);
}

// The count of 2 is that of the accounts present from the start: a refusal must leave no row
// behind, whatever message it shows.
void AccountsTest::addRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(int, icon);
    test::AdminFixture f;
    MessageRecorder rec;
    AccountsWindow w(f.session);
    type(&w, u"编辑框_用户名"_s, name);
    type(&w, u"编辑框_密码"_s, password);
    click(&w, u"按钮_确定"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, text, title, MsgIcon(icon));
    QCOMPARE(f.count(u"User1"_s), 2);
}

// One window and one account go through four stages that build on each other: role only, new
// password, a template without permissions, and no selection.
void AccountsTest::changeSetsRolePermissionsAndPassword()
{
    test::AdminFixture f;
    f.addRoleTemplate(u"管理员"_s, adminRights);
    f.addRoleTemplate(u"财务办"_s, u"开支新增|开支修改|"_s);
    // This template exists but its text is empty, which is a different case from a role that has
    // no template at all.
    f.addRoleTemplate(u"空权限"_s, QString());
    const qint64 id = f.addAccount(u"张三"_s, u"营业员"_s, u"old"_s);
    MessageRecorder rec;
    AccountsWindow w(f.session);
    // The account is chosen once. The later presses of 按钮_修改 act on it without a new choice, so
    // the choice has to outlive the refresh of the table after the first change.
    w.editRow(rowOf(w, u"张三"_s));
    child<QComboBox>(&w, u"组合框2"_s)->setCurrentText(u"财务办"_s);
    // An empty password box keeps the password.
    click(&w, u"按钮_修改"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"修改成功！"_s, u" YES"_s, MsgIcon::None);
    QCOMPARE(f.userText(u"张三"_s, u"jurisdiction"_s), u"财务办"_s);
    QCOMPARE(f.userText(u"张三"_s, u"权限"_s), u"开支新增|开支修改|"_s);
    // Column 2 is the role as shown; the stored row alone would not prove that the window's table
    // was refreshed.
    QCOMPARE(w.accountModel()->text(rowOf(w, u"张三"_s), 2), u"财务办"_s);
    QVERIFY(logsIn(f.db(), u"张三"_s, u"old"_s));

    type(&w, u"编辑框3"_s, u"new"_s);
    click(&w, u"按钮_修改"_s);
    QVERIFY(isPasswordHash(f.database.storedText(u"User1"_s, id, u"cipher"_s)));
    // The new password must work and the old one must stop working; either check alone would miss
    // half of a failed change.
    QVERIFY(logsIn(f.db(), u"张三"_s, u"new"_s));
    QVERIFY(!logsIn(f.db(), u"张三"_s, u"old"_s));

    // A template with empty permissions takes every permission away.
    child<QComboBox>(&w, u"组合框2"_s)->setCurrentText(u"空权限"_s);
    click(&w, u"按钮_修改"_s);
    QCOMPARE(f.userText(u"张三"_s, u"权限"_s), QString());

    // Nothing chosen: a failure.
    w.accountList()->clearSelection();
    click(&w, u"按钮_修改"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"修改失败！"_s, u" NO"_s, MsgIcon::None);
    click(&w, u"按钮_初始密码"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"密码初始失败！"_s, u" NO"_s, MsgIcon::None);
}

// A missing key and a key with a blank value are separate cases with the same outcome: both fall
// back to the default. Only a setting with text replaces it.
void AccountsTest::resetUsesTheInitialPasswordSetting_data()
{
    QTest::addColumn<bool>("writeKey");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("default file") << false << QString() << u"9047"_s;
    QTest::newRow("own setting") << true << u"abc123"_s << u"abc123"_s;
    QTest::newRow("blank setting") << true << QString() << u"9047"_s;
}

void AccountsTest::resetUsesTheInitialPasswordSetting()
{
    QFETCH(bool, writeKey);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    test::AdminFixture f;
    if (writeKey)
        QVERIFY(f.session.settings.write(u"User1"_s, u"初始密码"_s, value));
    const qint64 id = f.addAccount(u"张三"_s, u"营业员"_s, u"secret"_s);
    MessageRecorder rec;
    AccountsWindow w(f.session);
    // Selecting the row is enough for a reset; unlike the role change, it does not need editRow to
    // fill the form first.
    w.selectRow(rowOf(w, u"张三"_s));
    click(&w, u"按钮_初始密码"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"密码初始成功！初始密码为【"_s + expected + u"】"_s, u" YES"_s, MsgIcon::None);
    const QString stored = f.database.storedText(u"User1"_s, id, u"cipher"_s);
    QVERIFY(isPasswordHash(stored));
    // verifyPassword looks at the hash alone, while the login after it also depends on the
    // account's permissions.
    QVERIFY(verifyPassword(stored, expected));
    QVERIFY(logsIn(f.db(), u"张三"_s, expected));
}

// The rule concerns two roles, the one the target has and the one it would get. If either is 管理员,
// the actor must be 管理员 too. The column allowed is the outcome of the role change only; the test
// derives the outcomes of the reset and the addition from it.
void AccountsTest::onlyAnAdministratorTouchesAdministrators_data()
{
    QTest::addColumn<QString>("actorRole");
    QTest::addColumn<QString>("targetRole");
    QTest::addColumn<QString>("newRole");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("clerk changes clerk") << u"营业员"_s << u"营业员"_s << u"财务办"_s << true;
    QTest::newRow("clerk changes administrator") << u"营业员"_s << u"管理员"_s << u"管理员"_s << false;
    QTest::newRow("clerk grants administrator") << u"营业员"_s << u"营业员"_s << u"管理员"_s << false;
    QTest::newRow("administrator changes administrator") << u"管理员"_s << u"管理员"_s << u"营业员"_s << true;
    QTest::newRow("administrator grants administrator") << u"管理员"_s << u"营业员"_s << u"管理员"_s << true;
}

// Each row goes through three actions in one window: resetting the password, changing the role and
// adding an account with the new role.
void AccountsTest::onlyAnAdministratorTouchesAdministrators()
{
    QFETCH(QString, actorRole);
    QFETCH(QString, targetRole);
    QFETCH(QString, newRole);
    QFETCH(bool, allowed);
    const QString refusal = u"只有管理员才可以更改管理员账户或授予管理员角色！"_s;
    test::AdminFixture f;
    f.addRoleTemplate(newRole, u"库存新增|"_s);
    // The first argument is the user's name, although 经理 is also the name of a role. The role
    // under test is actorRole.
    f.logInAs(u"经理"_s, actorRole);
    // These permissions differ from the template's 库存新增| on purpose: if the text is still 销售新增|
    // after a refusal, the template was not copied.
    const qint64 id = f.addAccount(u"目标"_s, targetRole, u"before"_s, u"销售新增|"_s);
    MessageRecorder rec;
    AccountsWindow w(f.session);

    // The password reset.
    w.selectRow(rowOf(w, u"目标"_s));
    click(&w, u"按钮_初始密码"_s);
    // A reset grants no role, so only the target's present role matters. For "clerk grants
    // administrator" allowed is false but the target is 营业员, which gives true; for "clerk changes
    // administrator" both halves are false.
    const bool resetAllowed = allowed || targetRole != u"管理员"_s;
    if (resetAllowed) {
        // The title is enough here, since the text of a successful reset contains the initial
        // password, which has a test of its own.
        QCOMPARE(rec.last().title, u" YES"_s);
    } else {
        SHOPDESK_VERIFY_MESSAGE(rec, refusal, u"NO"_s, MsgIcon::Warning);
        // The refused reset must leave the earlier password in force.
        QVERIFY(verifyPassword(f.database.storedText(u"User1"_s, id, u"cipher"_s), u"before"_s));
    }

    // The role change.
    w.editRow(rowOf(w, u"目标"_s));
    child<QComboBox>(&w, u"组合框2"_s)->setCurrentText(newRole);
    type(&w, u"编辑框3"_s, u"changed"_s);
    click(&w, u"按钮_修改"_s);
    if (allowed) {
        SHOPDESK_VERIFY_MESSAGE(rec, u"修改成功！"_s, u" YES"_s, MsgIcon::None);
        QCOMPARE(f.database.storedText(u"User1"_s, id, u"jurisdiction"_s), newRole);
    } else {
        SHOPDESK_VERIFY_MESSAGE(rec, refusal, u"NO"_s, MsgIcon::Warning);
        QCOMPARE(f.database.storedText(u"User1"_s, id, u"jurisdiction"_s), targetRole);
        // In the row "clerk changes administrator" the old and the new role are both 管理员, so the
        // comparison of roles cannot reveal a write. The permission text can.
        QCOMPARE(f.database.storedText(u"User1"_s, id, u"权限"_s), u"销售新增|"_s);
    }

    // A new account with that role.
    type(&w, u"编辑框_用户名"_s, u"新人"_s);
    type(&w, u"编辑框_密码"_s, u"pw"_s);
    child<QComboBox>(&w, u"组合框_权限"_s)->setCurrentText(newRole);
    click(&w, u"按钮_确定"_s);
    // A new account has no earlier role, so only the granted one counts. Both refused rows grant
    // 管理员 and give false; "clerk changes clerk" grants 财务办 and gives true.
    const bool addAllowed = allowed || newRole != u"管理员"_s;
    QCOMPARE(f.accountId(u"新人"_s) > 0, addAllowed);
    if (!addAllowed)
        SHOPDESK_VERIFY_MESSAGE(rec, refusal, u"NO"_s, MsgIcon::Warning);
}

// The refusals are met in the order in which the window checks them: each step removes the reason
// for the previous refusal, so that the next check is reached.
void AccountsTest::deleteChecks()
{
    test::AdminFixture f;
    const qint64 id = f.addAccount(u"张三"_s, u"营业员"_s);
    MessageRecorder rec;
    AccountsWindow w(f.session);
    click(&w, u"按钮_确定删除"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"请先选中要删除的用户！"_s, Messages::defaultTitle, MsgIcon::None);

    // The gate "密码修改" first, then the role, then the account itself.
    w.selectRow(rowOf(w, u"张三"_s));
    // Only the permission text changes; the session's user and role stay as they were, which
    // leaves the gate as the sole reason for this refusal.
    f.session.permissionText = u"用户管理|"_s;
    click(&w, u"按钮_确定删除"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"您无权操作该功能"_s, u"NO"_s, MsgIcon::Warning);
    // This login must also bring back a permission text with 密码修改, or the gate would answer again
    // before the role is looked at.
    f.logInAs(u"测试"_s, u"收银台"_s);
    click(&w, u"按钮_确定删除"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"只有管理员才可以删除用户账户！"_s, u"ON"_s, MsgIcon::None);
    f.logInAs(u"admin"_s, u"管理员"_s);
    // The selected row is now the account of the logged-in user, which even an administrator may
    // not delete.
    w.selectRow(rowOf(w, u"admin"_s));
    click(&w, u"按钮_确定删除"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"不能删除当前自身账号"_s, u"NO"_s, MsgIcon::None);
    // Two accounts from the start plus 张三: none of the four refusals removed a row.
    QCOMPARE(f.count(u"User1"_s), 3);

    // Asked first, with Cancel as the default; a cancel keeps the account.
    w.selectRow(rowOf(w, u"张三"_s));
    // The list holds a single answer, used up by the first press. The second press gets the
    // recorder's own answer, which has to be a yes for the deletion to go through.
    rec.answers = {false};
    click(&w, u"按钮_确定删除"_s);
    // The last entry is the question itself, so a cancel is not followed by another message.
    QVERIFY(rec.last().question && rec.last().cancelIsDefault);
    QCOMPARE(f.count(u"User1"_s), 3);
    click(&w, u"按钮_确定删除"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"删除成功！"_s, u"OK"_s, MsgIcon::None);
    // Looked up by the id from before the deletion; an empty text here means that the row is gone.
    QCOMPARE(f.database.storedText(u"User1"_s, id, u"numbers"_s), QString());
    QCOMPARE(rowOf(w, u"张三"_s), -1);
    QCOMPARE(w.accountModel()->rowCount(), 2);
}

// The window takes the account from the session, so the login as 张三 comes before it is built. The
// hint label follows the typing, and only the button writes.
void AccountsTest::ownPasswordChange()
{
    test::AdminFixture f;
    f.addAccount(u"张三"_s, u"营业员"_s, u"old pw"_s);
    f.logInAs(u"张三"_s, u"营业员"_s);
    MessageRecorder rec;
    PasswordWindow w(f.session);
    QCOMPARE(child<QLineEdit>(&w, u"编辑框_新密码"_s)->echoMode(), QLineEdit::Password);
    auto *hint = child<QLabel>(&w, u"标签_提示"_s);
    type(&w, u"编辑框_原本密码"_s, u"old pw"_s);
    type(&w, u"编辑框_新密码"_s, u"新密码'1"_s);
    // The confirmation is still empty at this point, so the two texts differ and the hint already
    // says so.
    QCOMPARE(hint->text(), u" 两次密码输入不一样"_s);
    type(&w, u"编辑框_确认密码"_s, u"新密码'1"_s);
    QCOMPARE(hint->text(), u" 输入正确！"_s);
    click(&w, u"按钮_确定"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"修改成功！"_s, u" YES"_s, MsgIcon::None);
    // A successful change also ends the dialog; the caller can tell it from a cancel by this
    // result.
    QCOMPARE(w.result(), int(QDialog::Accepted));
    const QString stored = f.userText(u"张三"_s, u"cipher"_s);
    QVERIFY(isPasswordHash(stored));
    QVERIFY(!logsIn(f.db(), u"张三"_s, u"old pw"_s));
    QVERIFY(logsIn(f.db(), u"张三"_s, u"新密码'1"_s));
    test::saveShot(&w, u"own-password"_s);
}

// Each row breaks one condition only. "wrong old" has a matching new pair, "mismatch" has the
// right old password, and the empty new password equals its empty confirmation, so it cannot be
// caught as a mismatch.
void AccountsTest::ownPasswordRefusals_data()
{
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("hint");
    QTest::newRow("wrong old") << u"wrong"_s << u"a"_s << u"a"_s << u" 原本密码输入错误！"_s;
    QTest::newRow("mismatch") << u"old"_s << u"a"_s << u"b"_s << u" 两次密码输入不一样"_s;
    // The login refuses an empty password: it would lock the user out.
    QTest::newRow("empty new") << u"old"_s << QString() << QString() << u" 新密码不能为空！"_s;
}

// Unlike a success, a refusal is shown in the hint label and raises no message box, hence the
// check for no entries.
void AccountsTest::ownPasswordRefusals()
{
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirmation);
    QFETCH(QString, hint);
    test::AdminFixture f;
    f.addAccount(u"张三"_s, u"营业员"_s, u"old"_s);
    f.logInAs(u"张三"_s, u"营业员"_s);
    const QString before = f.userText(u"张三"_s, u"cipher"_s);
    MessageRecorder rec;
    PasswordWindow w(f.session);
    type(&w, u"编辑框_原本密码"_s, oldPassword);
    type(&w, u"编辑框_新密码"_s, newPassword);
    type(&w, u"编辑框_确认密码"_s, confirmation);
    // For "wrong old" the matching pair has already set the hint to the text for correct input, so
    // the press itself must replace it.
    click(&w, u"按钮_确定"_s);
    QCOMPARE(child<QLabel>(&w, u"标签_提示"_s)->text(), hint);
    QVERIFY(rec.entries.isEmpty());
    // The stored text is compared as a whole with the one from before the press, so that even a
    // partial write would show.
    QCOMPARE(f.userText(u"张三"_s, u"cipher"_s), before);
}

// The catalogue has one item for each row of the table 权限. Ticks show what the chosen account has,
// and storing builds a new text from the ticks instead of editing the old one.
void AccountsTest::permissionsTickAndStore()
{
    test::AdminFixture f;
    // The third name is not in the catalogue, so it has no item to tick and disappears when the
    // permissions are stored.
    const qint64 id = f.addAccount(u"张三"_s, u"营业员"_s, u"pw"_s, u"库存新增|权限管理|不存在的权限|"_s);
    MessageRecorder rec;
    PermissionsWindow w(f.session);
    QCOMPARE(w.catalogue()->count(), f.count(u"权限"_s));
    QCOMPARE(w.catalogue()->item(0)->text(), u"库存新增"_s);
    QVERIFY(ticked(w.catalogue()).isEmpty());
    // Nothing chosen yet.
    click(&w, u"按钮1"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"权限修改失败！"_s, u"NO"_s, MsgIcon::None);

    int row = -1;
    for (int r = 0; r < w.userModel()->rowCount(); ++r) {
        if (w.userModel()->text(r, 1) == u"张三"_s)
            row = r;
    }
    // chooseUser has to come before the ticks are changed, because it sets them from the account's
    // stored text.
    w.chooseUser(row);
    QCOMPARE(ticked(w.catalogue()), (QStringList{u"库存新增"_s, u"权限管理"_s}));
    w.catalogue()->item(0)->setCheckState(Qt::Unchecked);
    w.catalogue()->item(2)->setCheckState(Qt::Checked);
    click(&w, u"按钮1"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"权限修改成功！"_s, u"OK"_s, MsgIcon::None);
    // The text follows catalogue order: item 2 was ticked last but stands before 权限管理. 库存新增 was
    // unticked, and the unknown name is gone.
    QCOMPARE(f.database.storedText(u"User1"_s, id, u"权限"_s),
             w.catalogue()->item(2)->text() + u"|权限管理|"_s);
    test::saveShot(&w, u"permissions"_s);
}

// The same window and button store into the template instead of an account once a template was the
// last thing chosen.
void AccountsTest::permissionsOfATemplate()
{
    test::AdminFixture f;
    const qint64 id = f.addRoleTemplate(u"营业员"_s, u"销售新增|销售删除|"_s);
    MessageRecorder rec;
    PermissionsWindow w(f.session);
    QCOMPARE(w.templateModel()->rowCount(), 5); // the four of a new database first
    // Rows count from 0, so 4 is the template added above.
    w.chooseTemplate(4);
    QCOMPARE(ticked(w.catalogue()), (QStringList{u"销售新增"_s, u"销售删除"_s}));
    for (int i = 0; i < w.catalogue()->count(); ++i)
        w.catalogue()->item(i)->setCheckState(Qt::Unchecked);
    click(&w, u"按钮1"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"权限修改成功！"_s, u"OK"_s, MsgIcon::None);
    // The table and its column share one name. No ticks at all is a valid state and is stored as
    // an empty text, not refused.
    QCOMPARE(f.database.storedText(u"权限策略"_s, id, u"权限策略"_s), QString());
    // The accounts are untouched.
    QVERIFY(!f.userText(u"测试"_s, u"权限"_s).isEmpty());
    click(&w, u"按钮2"_s);
    QCOMPARE(w.result(), int(QDialog::Rejected));
}

namespace {
// Does for the permission window what rowOf does for the accounts window. A caller that passes the
// result straight to chooseUser relies on the name being present.
int rowOfUser(PermissionsWindow &w, const QString &name)
{
    for (int r = 0; r < w.userModel()->rowCount(); ++r) {
        if (w.userModel()->text(r, 1) == name)
            return r;
    }
    return -1;
}
} // namespace

// 测试 (role 收银台, with 权限管理 from the seed) unticks everything of admin:
// refused, and admin still logs in.
void AccountsTest::onlyAnAdministratorChangesAnAdministratorsPermissions()
{
    test::AdminFixture f;
    const qint64 admin = f.accountId(u"admin"_s);
    const QString before = f.database.storedText(u"User1"_s, admin, u"权限"_s);
    f.logInAs(u"测试"_s, u"收银台"_s);
    MessageRecorder rec;
    PermissionsWindow w(f.session);
    w.chooseUser(rowOfUser(w, u"admin"_s));
    // With nothing ticked, admin's text would be stored empty, and an account without permissions
    // cannot log in. The login at the end shows that it did not come to that.
    for (int i = 0; i < w.catalogue()->count(); ++i)
        w.catalogue()->item(i)->setCheckState(Qt::Unchecked);
    click(&w, u"按钮1"_s);
    SHOPDESK_VERIFY_MESSAGE(rec, u"只有管理员才可以更改管理员账户或授予管理员角色！"_s, u"NO"_s, MsgIcon::Warning);
    QCOMPARE(f.database.storedText(u"User1"_s, admin, u"权限"_s), before);
    QVERIFY(logsIn(f.db(), u"admin"_s, u"vobix"_s));
}

// Three changes, each with and without a second administrator, give six rows. In every row allowed
// equals secondAdministrator: the other administrator alone decides the outcome.
void AccountsTest::lastWorkingAdministratorStays_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("secondAdministrator");
    QTest::addColumn<bool>("allowed");
    for (const char *change : {"untick 用户管理", "role", "delete"}) {
        QTest::newRow(qPrintable(QString::fromUtf8(change) + u" of the only administrator"_s))
            << QString::fromUtf8(change) << false << false;
        QTest::newRow(qPrintable(QString::fromUtf8(change) + u" with another administrator"_s))
            << QString::fromUtf8(change) << true << true;
    }
}

// A fresh database has one administrator (admin) who can manage accounts:
// no change may take that away, whoever makes it.
void AccountsTest::lastWorkingAdministratorStays()
{
    QFETCH(QString, change);
    QFETCH(bool, secondAdministrator);
    QFETCH(bool, allowed);
    test::AdminFixture f;
    const qint64 admin = f.accountId(u"admin"_s);
    // 店长 has both the role 管理员 and the permission 用户管理, so someone can still manage accounts after
    // admin loses either or is deleted.
    if (secondAdministrator)
        f.addAccount(u"店长"_s, u"管理员"_s, u"pw"_s, u"用户管理|权限管理|"_s);
    // 测试 shares admin's role in this case, so that the account may be deleted.
    f.logInAs(u"测试"_s, u"管理员"_s);
    const QString permissions = f.database.storedText(u"User1"_s, admin, u"权限"_s);
    // The account functions are called without a window, so the rule must be kept by them and not
    // by the buttons that lead to them.
    AccountResult result;
    if (change == u"untick 用户管理"_s) {
        QString reduced = permissions;
        // The bar is removed together with the name, which keeps the rest a proper list. admin
        // keeps the other permissions; losing this one alone has to be refused.
        reduced.replace(u"用户管理|"_s, QString());
        result = setAccountPermissions(f.db(), f.session.role, {admin, u"admin"_s, permissions}, reduced);
    } else if (change == u"role"_s) {
        // The permissions are passed on unchanged, 用户管理 included, so here the loss of the role
        // alone has to count.
        result = changeAccount(f.db(), f.session.role, {admin, u"admin"_s, u"管理员"_s}, QString(), u"收银台"_s,
                               permissions);
    } else {
        // Takes no role of the caller, unlike the two functions above; the window checks that
        // before it gets here.
        result = deleteAccount(f.db(), admin);
    }
    if (allowed) {
        QCOMPARE(result, AccountResult::Done);
        return;
    }
    // The session's user holds the role 管理员 in these rows too, yet does not count as the second
    // administrator who would allow the change.
    QCOMPARE(result, AccountResult::LastAdministrator);
    QCOMPARE(f.database.storedText(u"User1"_s, admin, u"权限"_s), permissions);
    QCOMPARE(f.database.storedText(u"User1"_s, admin, u"jurisdiction"_s), u"管理员"_s);
    QVERIFY(logsIn(f.db(), u"admin"_s, u"vobix"_s));
    // The window shows this text to the user, so the refusal must not come without one.
    QVERIFY(!administratorRuleText(result).isEmpty());
}

// The class with Q_OBJECT is defined in this source file, so moc's output has to be included here,
// after the class.
SHOPDESK_TEST(AccountsTest)
#include "accounts_test.moc"
