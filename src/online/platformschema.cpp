#include "online/platformschema.h"

namespace shopdesk {

namespace {

// A platform table: its columns are text of at most 50 characters unless
// marked "name:255" (a longer text), "name:memo", "name:bin" or "name:int".
// The platform's own keys are text too, so unlike the shop's tables the
// first column is no autonumber; the builder orders its rows by it.
TableDef table(const QString &name, const char16_t *columns)
{
    TableDef t{name, {}, {}, {}, {}};
    for (const QString &entry : QString::fromUtf16(columns).split(u' '))
        t.columns.append(columnOfEntry(entry));
    return t;
}

// The platform's varchar(100) and varchar(200) columns are held to 255
// characters here, its varchar(10) and (20) ones to 50: the profile's own
// rules, checked before anything is written, are the narrower ones. Its
// varchar(2000) introduction is a memo.
QList<TableDef> buildDefinitions()
{
    return {
        table(PlatformTables::userName,
              u"Number Cipher Type name Sex Fontsize Companyname:255 Address:255 Capital Main:255 Mobile Telephone QQ "
              u"Ali email:255 Home:255 Introduction:memo Ban Registrationtime Head:bin Facade:bin License:bin "
              u"Identitycard:bin Grade:int Experience:int Cash:int Logintime IP"),
        table(PlatformTables::grade, u"ID:int name"),
        table(PlatformTables::mainclass, u"zid name:255"),
        table(PlatformTables::secondclass, u"ID name:255 ParentID"),
        table(PlatformTables::library, u"ID name:255 ParentID"),
    };
}

} // namespace

const QList<TableDef> &platformTableDefinitions()
{
    static const QList<TableDef> defs = buildDefinitions();
    return defs;
}

const TableDef &platformAccounts() { return platformTableDefinitions()[0]; }
const TableDef &platformGrades() { return platformTableDefinitions()[1]; }
const TableDef &platformMainCategories() { return platformTableDefinitions()[2]; }
const TableDef &platformSubCategories() { return platformTableDefinitions()[3]; }
const TableDef &platformGoods() { return platformTableDefinitions()[4]; }

} // namespace shopdesk
