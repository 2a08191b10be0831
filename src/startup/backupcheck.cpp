#include "startup/backupcheck.h"

#include "db/dbconnection.h"
#include "db/schema.h"
#include "db/searchindex.h"
#include "db/tablenames.h"
#include "users/accounts.h"
#include "users/permissions.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace shopdesk {

using namespace Qt::StringLiterals;

namespace {

struct SchemaObject {
    QString type;
    QString name;
    QString table;
    QString sql; // normalised
};

// The text SQLite keeps of a definition, with the differences that do not
// change it (letter case, spacing) taken out.
QString normalisedSql(const QString &sql)
{
    static const QRegularExpression spaceAroundPunctuation(u"\\s*([(),;=])\\s*"_s);
    return sql.simplified().replace(spaceAroundPunctuation, u"\\1"_s).toLower();
}

QString keyOf(const QString &type, const QString &name) { return type + u'/' + name.toLower(); }

// The objects of a schema in the order SQLite lists them, found by type and name.
struct Schema {
    QList<SchemaObject> objects;
    QHash<QString, qsizetype> byKey;
    const SchemaObject *find(const QString &key) const
    {
        const auto at = byKey.constFind(key);
        return at == byKey.cend() ? nullptr : &objects[*at];
    }
};

// False when the schema cannot be read.
bool readSchema(QSqlDatabase &db, Schema *schema)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(u"select type, name, tbl_name, sql from sqlite_master order by rowid"_s))
        return false;
    while (q.next()) {
        const SchemaObject o{q.value(0).toString(), q.value(1).toString(), q.value(2).toString().toLower(),
                             normalisedSql(q.value(3).toString())};
        schema->byKey.insert(keyOf(o.type, o.name), schema->objects.size());
        schema->objects.append(o);
    }
    return !q.lastError().isValid();
}

// The schema of a first start, made once in memory by the code that makes
// every new database.
const Schema &freshSchema()
{
    static const Schema schema = [] {
        Schema out;
        DbConnection db;
        if (db.openSqlite(u":memory:"_s) && createSchemaWithSeed(db)) {
            QSqlDatabase handle = db.database();
            readSchema(handle, &out);
        }
        return out;
    }();
    return schema;
}

// What an older version's database may lack: each of our indexes (the
// start adds them), and a table's whole search index (the login builds it),
// keyed by the searched table.
QSet<QString> optionalIndexes()
{
    QSet<QString> out;
    for (const TableDef &t : tableDefinitions()) {
        for (const QString &c : t.indexedColumns)
            out.insert(keyOf(u"index"_s, plainIndexName(t.name, c)));
        for (const QString &c : t.uniqueColumns)
            out.insert(keyOf(u"index"_s, uniqueIndexName(t.name, c)));
    }
    return out;
}

QHash<QString, QString> searchIndexGroups()
{
    QHash<QString, QString> out;
    for (const SearchedTable &t : searchedTables()) {
        const QString fts = searchTableName(t.table);
        for (const SearchObject &o : sqliteSearchObjects()) {
            if (o.name == fts || o.name.startsWith(fts + u'_'))
                out.insert(keyOf(o.type, o.name), t.table);
        }
    }
    return out;
}

QString kindText(const QString &type)
{
    if (type == u"table"_s)
        return u"数据表"_s;
    if (type == u"index"_s)
        return u"索引"_s;
    if (type == u"trigger"_s)
        return u"触发器"_s;
    if (type == u"view"_s)
        return u"视图"_s;
    return type;
}

QString schemaProblem(QSqlDatabase &check)
{
    const Schema &fresh = freshSchema();
    Schema present;
    if (fresh.objects.isEmpty() || !readSchema(check, &present))
        return u"不是数据库文件，或文件已损坏"_s;
    for (const SchemaObject &o : std::as_const(present.objects)) {
        const SchemaObject *ours = fresh.find(keyOf(o.type, o.name));
        if (!ours)
            return u"含有本系统不建立的%1“%2”"_s.arg(kindText(o.type), o.name);
        if (ours->table != o.table || ours->sql != o.sql)
            return u"%1“%2”的定义与本系统不同"_s.arg(kindText(o.type), o.name);
    }
    static const QSet<QString> optional = optionalIndexes();
    static const QHash<QString, QString> searchGroups = searchIndexGroups();
    QHash<QString, int> searchMissing;
    for (const SchemaObject &o : std::as_const(fresh.objects)) {
        const QString key = keyOf(o.type, o.name);
        if (present.find(key) || optional.contains(key))
            continue;
        const auto group = searchGroups.constFind(key);
        if (group == searchGroups.cend())
            return u"缺少%1“%2”"_s.arg(kindText(o.type), o.name);
        ++searchMissing[*group];
    }
    // A search index is added whole or not at all: one with a part missing
    // would never be mended.
    for (const SearchedTable &t : searchedTables()) {
        const int missing = searchMissing.value(t.table);
        if (missing > 0 && missing != searchGroups.keys(t.table).size())
            return u"表“%1”的搜索索引不完整"_s.arg(t.table);
    }
    return {};
}

bool passesIntegrityCheck(QSqlDatabase &check)
{
    QSqlQuery q(check);
    q.setForwardOnly(true);
    return q.exec(u"pragma integrity_check"_s) && q.next() && q.value(0).toString() == u"ok"_s && !q.next();
}

bool holdsWorkingAdministrator(QSqlDatabase &check)
{
    QSqlQuery q(check);
    q.setForwardOnly(true);
    q.prepare(u"select numbers, jurisdiction, cipher, 权限 from %1 where jurisdiction = ?"_s.arg(Table::users));
    q.addBindValue(administratorRoleName());
    if (!q.exec())
        return false;
    while (q.next()) {
        if (!q.value(0).toString().isEmpty()
            && isWorkingAdministrator(q.value(1).toString(), q.value(2).toString(), q.value(3).toString()))
            return true;
    }
    return false;
}

} // namespace

QString restoreProblem(QSqlDatabase &check)
{
    if (const QString problem = schemaProblem(check); !problem.isEmpty())
        return problem;
    if (!passesIntegrityCheck(check))
        return u"文件已损坏（完整性检查未通过）"_s;
    if (!holdsWorkingAdministrator(check))
        return u"其中没有能登录并管理用户和权限的管理员账户，恢复后将无法登录"_s;
    return {};
}

} // namespace shopdesk
