/*
 * Sets up administration writes as fault cases and hands each one to test::tryUnderFaults. A case
 * works in two stages: the outer function puts rows into the fixture and reads what a window would
 * show, and the function it returns does the write and turns its result into true or false. The
 * first stage runs once per fixture, the second many times on it, so values read in the first must
 * still match the database after every failed attempt.
 */
#include "faulttable.h"
#include "testregistry.h"

#include "admin/initialization.h"
#include "admin/lookuptables.h"
#include "common/passwordhash.h"
#include "db/recordset.h"
#include "db/tablenames.h"
#include "users/accounts.h"
#include "users/login.h"

#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {

const QString administrator = u"管理员"_s;

// Inserts the account directly, without addAccount, so the cipher is stored exactly as given:
// cashier() passes a hash, the login case a password in clear.
qint64 addAccountRow(test::FaultFixture &f, const QString &name, const QString &role, const QString &cipher)
{
    return f.insert(Table::users, {{u"numbers"_s, name},
                                   {u"cipher"_s, cipher},
                                   {u"jurisdiction"_s, role},
                                   {u"权限"_s, u"库存新增|"_s}});
}

qint64 cashier(test::FaultFixture &f) { return addAccountRow(f, u"小李"_s, u"收银台"_s, hashPassword(u"pw"_s)); }

// The account as the accounts window lists it.
AccountRow listedAccount(DbConnection &db, qint64 id)
{
    // The whole list is searched because the write must be given the row as listAccounts builds
    // it. A missing ID ends the run, so no caller goes on with an empty row.
    for (const AccountRow &a : listAccounts(db)) {
        if (a.id == id)
            return a;
    }
    qFatal("account %lld is not listed", id);
}

// The account as the permissions window shows it when it is chosen.
AccountPermissions chosenAccount(DbConnection &db, qint64 id)
{
    const AccountRow a = listedAccount(db, id);
    // The permissions are looked up by the account's name, the other two values come from the
    // listed row.
    return {a.id, a.name, accountPermissions(db, a.name)};
}

// The role template as the permissions window shows it when it is chosen.
RoleTemplate chosenTemplate(DbConnection &db, qint64 id)
{
    for (const RoleTemplate &t : listRoleTemplates(db)) {
        if (t.id == id)
            return t;
    }
    qFatal("role template %lld is not listed", id);
}

// An account write on the cashier's account, over the account as the
// window read it (`read`) when it opened.
template <typename Read, typename Change> test::FaultCase onCashier(Read read, Change change)
{
    return [read, change](test::FaultFixture &f) -> test::FaultWrite {
        const auto shown = read(f.db(), cashier(f));
        // The shown account is copied into the function while the fixture is held by reference, so
        // the fixture must outlive the write. Any result other than Done counts as a reported
        // failure.
        return [&f, shown, change] { return change(f.db(), shown) == AccountResult::Done; };
    };
}

// The row of the page as its list shows it.
LookupText listedLookupRow(DbConnection &db, const LookupPage &page, qint64 id)
{
    RecordSet rs(db);
    // The row must exist: a failed query and an empty result both end the run here, before any
    // fault is set.
    if (!rs.openQuery(Sql::selectById(page.table, listedLookupColumns(page), id)) || rs.atEnd())
        qFatal("cannot read row %lld of %s: %s", id, qPrintable(page.table), qPrintable(rs.errorText()));
    return {rs.readText(page.nameColumn), page.noteColumn.isEmpty() ? QString() : rs.readText(page.noteColumn)};
}

// The lookup window's add, or its change of the page's first row.
test::FaultCase lookup(const QString &table, bool adding)
{
    return [table, adding](test::FaultFixture &f) -> test::FaultWrite {
        // The returned function refers to the page object itself, so what findLookupPage points to
        // must outlive it. The table has to be one that findLookupPage knows.
        const LookupPage &page = *findLookupPage(table);
        // On an empty table min(ID) is null, which toLongLong turns into 0, and a row is then
        // inserted to be changed. Otherwise the row with the lowest ID is used as it stands.
        qint64 first = f.db().scalar(u"select min(ID) from %1"_s.arg(table)).toLongLong();
        if (first == 0)
            first = f.insert(table, {{page.nameColumn, u"旧名称"_s}, {page.noteColumn, u"1"_s}});
        const LookupText shown = listedLookupRow(f.db(), page, first);
        return [&f, &page, first, shown, adding] {
            const QString name = u"新名称"_s;
            // Suppliers have an add and a change of their own, which take no page; the other
            // tables share addLookupRow and changeLookupRow. Adds already answer with true or
            // false, changes are compared with EditSave::Saved.
            if (page.table == supplierTable)
                return adding ? addSupplier(f.db(), name, u"备注"_s)
                              : changeSupplier(f.db(), first, shown, {name, u"备注"_s}) == EditSave::Saved;
            // The category page gets a number as its note, the others get text.
            const QString note = page.table == categoryTable ? u"9"_s : u"备注"_s;
            return adding ? addLookupRow(f.db(), page, name, note)
                          : changeLookupRow(f.db(), page, first, shown, {name, note}) == EditSave::Saved;
        };
    };
}

} // namespace

// The lookup tables, the initialization, accounts, permissions and the login.
class AdminFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void writes_data();
    void writes();
};

void AdminFaultsTest::writes_data()
{
    QTest::addColumn<test::FaultCase>("write");
    // One page of each kind: with a note, with a number, without a note, the suppliers.
    for (const QString &table : {Table::units, categoryTable, Table::customerTypes, supplierTable}) {
        QTest::addRow("lookup add: %s", qPrintable(table)) << lookup(table, true);
        QTest::addRow("lookup change: %s", qPrintable(table)) << lookup(table, false);
    }
    QTest::newRow("initialization of a table") << test::FaultCase([](test::FaultFixture &f) -> test::FaultWrite {
        // The table starts with rows in it, so a deletion that is not undone after a fault shows
        // up as a difference in the contents.
        f.addGoods(u"电视"_s, u"5"_s);
        f.addGoods(u"冰箱"_s, u"3"_s);
        return [&f] { return emptyTable(f.db(), Table::goods); };
    });
    QTest::newRow("new account") << test::FaultCase([](test::FaultFixture &f) -> test::FaultWrite {
        return [&f] {
            return addAccount(f.db(), administrator, u"小王"_s, u"pw"_s, u"收银台"_s, u"销售新增|"_s)
                == AccountResult::Done;
        };
    });
    QTest::newRow("account change") << onCashier(listedAccount, [](DbConnection &db, const AccountRow &shown) {
        return changeAccount(db, administrator, shown, u"new"_s, u"经理"_s, u"销售新增|"_s);
    });
    QTest::newRow("password reset") << onCashier(listedAccount, [](DbConnection &db, const AccountRow &shown) {
        return resetPassword(db, administrator, shown, u"9047"_s);
    });
    QTest::newRow("account delete") << onCashier(listedAccount, [](DbConnection &db, const AccountRow &shown) {
        return deleteAccount(db, shown.id);
    });
    QTest::newRow("account permissions")
        << onCashier(chosenAccount, [](DbConnection &db, const AccountPermissions &shown) {
               return setAccountPermissions(db, administrator, shown, u"销售新增|销售删除|"_s);
           });
    QTest::newRow("role template permissions") << test::FaultCase([](test::FaultFixture &f) -> test::FaultWrite {
        // The template is looked up, not inserted, so the fixture's database must already hold it.
        // If it does not, idOf gives 0 and chosenTemplate ends the run.
        const RoleTemplate shown = chosenTemplate(f.db(), f.idOf(Table::permissionTemplates, u"名称"_s, u"收银台"_s));
        return [&f, shown] { return setTemplatePermissions(f.db(), shown, u"销售新增|"_s) == EditSave::Saved; };
    });
    QTest::newRow("own password") << test::FaultCase([](test::FaultFixture &f) -> test::FaultWrite {
        // The account's ID is not needed, as changeOwnPassword is given the name. The old password
        // passed below has to be the one cashier() hashed, and the new one is passed twice.
        cashier(f);
        return [&f] {
            return changeOwnPassword(f.db(), u"小李"_s, u"pw"_s, u"new"_s, u"new"_s) == OwnPasswordResult::Changed;
        };
    });
    // A password stored in clear is hashed at the login; the login goes on
    // when that fails, so the write is the hash being stored.
    QTest::newRow("password hashed at login") << test::FaultCase([](test::FaultFixture &f) -> test::FaultWrite {
        const qint64 id = addAccountRow(f, u"小李"_s, u"收银台"_s, u"pw"_s);
        return [&f, id] {
            // Under a fault two things must hold at once: the login is accepted, and the stored
            // value is still the clear password, so that the function returns false. In the run
            // without a fault the stored value must be a hash, which gives true.
            const bool accepted = checkLogin(f.db(), u"小李"_s, u"pw"_s).status == LoginStatus::Accepted;
            const QString stored = f.db().scalar(Sql::selectById(Table::users, {u"cipher"_s}, id)).toString();
            // A refused login is reported on its own, because the false returned below would
            // otherwise pass for the failure that a fault is expected to cause.
            if (!accepted)
                QTest::qFail("the login was refused", __FILE__, __LINE__);
            return isPasswordHash(stored);
        };
    });
}

void AdminFaultsTest::writes()
{
    QFETCH(test::FaultCase, write);
    test::tryUnderFaults(write);
}

SHOPDESK_TEST(AdminFaultsTest)
#include "adminfaults_test.moc"
