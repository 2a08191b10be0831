/*
 * Holds the SQL that Dialect produces for three engines against a table of expected texts. Each
 * data row names a method and gives one expected string per engine; textOf calls that method with
 * fixed arguments and flattens the result to a string, so lists, booleans and plain text share the
 * same columns. A new Dialect method needs both a branch in textOf and a row in methodText_data.
 */
#include "testregistry.h"

#include "db/dialect.h"

#include <QTest>

using namespace shopdesk;
using namespace Qt::StringLiterals;

namespace {

// One text per Dialect method, so that every engine difference is held
// against its expected form here.
QString textOf(const Dialect &d, const QString &method)
{
    // Booleans become words so that they fit the text columns of the table.
    const auto yesNo = [](bool b) { return b ? u"yes"_s : u"no"_s; };
    if (method == u"columnType")
        return QStringList{d.columnType(ColumnType::AutoId),  d.columnType(ColumnType::Text50),
                           d.columnType(ColumnType::Text255), d.columnType(ColumnType::Memo),
                           d.columnType(ColumnType::Binary),  d.columnType(ColumnType::DateTime)}
            .join(u" | ");
    // Two different numbers are passed, so a swap of limit and offset would show. SQL Server's
    // form names the offset first: 40 rows skipped, then 20 fetched.
    if (method == u"limitOffset")
        return d.limitOffset(u"select * from T order by ID"_s, 20, 40);
    if (method == u"likeClause")
        return d.likeClause(u"名称"_s);
    if (method == u"likeClauseOnAny")
        return d.likeClauseOnAny(u"ID"_s);
    // The C++ literal stands for 5%_a\b[c], which holds both wildcards, the escape character
    // itself and a bracket.
    if (method == u"escapeLike")
        return d.escapeLike(u"5%_a\\b[c]"_s);
    if (method == u"containsPattern")
        return d.containsPattern(u"[x%"_s);
    if (method == u"lockingSelect")
        return d.lockingSelect(u"数量"_s, u"库存"_s);
    if (method == u"lockingSelectWhere")
        return d.lockingSelect(u"ID,数量"_s, u"库存"_s, u"单据 in (?,?)"_s);
    if (method == u"beforeExplicitIds")
        return d.beforeExplicitIds(u"单位"_s).join(u" | ");
    if (method == u"afterExplicitIds")
        return d.afterExplicitIds(u"单位"_s).join(u" | ");
    if (method == u"insertReturningId")
        return d.insertReturningId(u"insert into 单位(单位名称) values (?)"_s);
    if (method == u"insertReturnsId")
        return yesNo(d.insertReturnsId());
    if (method == u"insertedIdQuery")
        return d.insertedIdQuery();
    // Both modes share one string, so an engine that needs no statement for either leaves just the
    // separator.
    if (method == u"beginStatement")
        return d.beginStatement(Tx::Read) + u" | "_s + d.beginStatement(Tx::Write);
    if (method == u"schemaLockStatements")
        return d.schemaLockStatements().join(u" | ");
    if (method == u"tableExistsQuery")
        return d.tableExistsQuery();
    if (method == u"sessionSetup")
        return d.sessionSetup().join(u" | ");
    if (method == u"sqliteConnectOptions")
        return d.sqliteConnectOptions();
    if (method == u"bufferedResults")
        return yesNo(d.bufferedResults());
    if (method == u"clonesConnection")
        return yesNo(d.clonesConnection());
    // A row whose name matches no branch ends here and fails its comparison, instead of passing
    // unnoticed.
    return u"unknown method"_s;
}

} // namespace

class DialectTest : public QObject {
    Q_OBJECT
private slots:
    void methodText_data();
    void methodText();
};

// Qt Test pairs this function with methodText by its _data suffix and runs methodText once per
// row. The text given to newRow is just the label in the output; the method is picked by the first
// column.
void DialectTest::methodText_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QString>("postgres");
    QTest::addColumn<QString>("sqlserver");

    QTest::newRow("columnType")
        << u"columnType"_s
        << u"INTEGER PRIMARY KEY AUTOINCREMENT | VARCHAR(50) | VARCHAR(255) | TEXT | BLOB | DATETIME"_s
        << u"SERIAL PRIMARY KEY | VARCHAR(50) | VARCHAR(255) | TEXT | BYTEA | TIMESTAMP"_s
        << u"INT IDENTITY(1,1) PRIMARY KEY | NVARCHAR(50) | NVARCHAR(255) | NVARCHAR(MAX) | VARBINARY(MAX) | DATETIME"_s;
    QTest::newRow("limitOffset") << u"limitOffset"_s << u"select * from T order by ID limit 20 offset 40"_s
                                 << u"select * from T order by ID limit 20 offset 40"_s
                                 << u"select * from T order by ID offset 40 rows fetch next 20 rows only"_s;
    // PostgreSQL's like minds letter case, so ilike is used there. The escape clause names the
    // backslash that escapeLike puts before wildcards, so the two must agree.
    QTest::newRow("likeClause") << u"likeClause"_s << u"名称 like ? escape '\\'"_s << u"名称 ilike ? escape '\\'"_s
                                << u"名称 like ? escape '\\'"_s;
    // PostgreSQL has no like for integer columns, hence the cast to text before the match.
    QTest::newRow("likeClauseOnAny") << u"likeClauseOnAny"_s << u"ID like ? escape '\\'"_s
                                     << u"cast(ID as text) ilike ? escape '\\'"_s
                                     << u"cast(ID as nvarchar(max)) like ? escape '\\'"_s;
    // SQL Server also reads [ as the start of a character set, so there the bracket is escaped
    // too: [c] becomes \[c]. The other engines take it literally.
    QTest::newRow("escapeLike") << u"escapeLike"_s << u"5\\%\\_a\\\\b[c]"_s << u"5\\%\\_a\\\\b[c]"_s
                                << u"5\\%\\_a\\\\b\\[c]"_s;
    // The search text is escaped first and wrapped afterwards. For [x% the inner % becomes \% and
    // matches itself, while the outer two stay wildcards.
    QTest::newRow("containsPattern") << u"containsPattern"_s << u"%[x\\%%"_s << u"%[x\\%%"_s << u"%\\[x\\%%"_s;
    // SQLite has no row locks, so its select stays plain. PostgreSQL puts the lock clause at the
    // end and SQL Server puts a hint right after the table name.
    QTest::newRow("lockingSelect") << u"lockingSelect"_s << u"select 数量 from 库存 where ID=?"_s
                                   << u"select 数量 from 库存 where ID=? for update"_s
                                   << u"select 数量 from 库存 with (updlock, rowlock) where ID=?"_s;
    // The form with a condition also sorts by ID, since it can match several rows. PostgreSQL
    // wants for update after the order by.
    QTest::newRow("lockingSelectWhere")
        << u"lockingSelectWhere"_s << u"select ID,数量 from 库存 where 单据 in (?,?) order by ID"_s
        << u"select ID,数量 from 库存 where 单据 in (?,?) order by ID for update"_s
        << u"select ID,数量 from 库存 with (updlock, rowlock) where 单据 in (?,?) order by ID"_s;
    // SQL Server refuses explicit values for an identity column until this is switched on. An
    // empty expected text means that the engine gets no statement.
    QTest::newRow("beforeExplicitIds") << u"beforeExplicitIds"_s << QString() << QString()
                                       << u"set identity_insert 单位 on"_s;
    // Rows inserted with their own IDs don't move a PostgreSQL sequence. If the highest ID is 7,
    // setval makes the next generated one 8; without it a later insert could collide with an
    // imported row. The column is written as 'id' because this function does not fold its case,
    // while the unquoted ID in the table was folded to lower case.
    QTest::newRow("afterExplicitIds")
        << u"afterExplicitIds"_s << QString()
        << u"select setval(pg_get_serial_sequence('单位', 'id'), (select max(ID) from 单位))"_s
        << u"set identity_insert 单位 off"_s;
    QTest::newRow("insertReturningId") << u"insertReturningId"_s << u"insert into 单位(单位名称) values (?)"_s
                                       << u"insert into 单位(单位名称) values (?) returning ID"_s
                                       << u"insert into 单位(单位名称) values (?)"_s;
    QTest::newRow("insertReturnsId") << u"insertReturnsId"_s << u"no"_s << u"yes"_s << u"no"_s;
    QTest::newRow("insertedIdQuery") << u"insertedIdQuery"_s << QString() << QString() << u"select @@IDENTITY"_s;
    // The SQLite write form takes the write lock at the start, so a transaction that reads first
    // can't find later that another writer got in between.
    QTest::newRow("beginStatement") << u"beginStatement"_s << u" | begin immediate"_s << u" | "_s << u" | "_s;
    // Both locks belong to the transaction and go when it ends, so the statements must run inside
    // one.
    QTest::newRow("schemaLockStatements")
        << u"schemaLockStatements"_s << QString() << u"select pg_advisory_xact_lock(74657201)"_s
        << u"exec sp_getapplock @Resource = 'shopdesk-schema', @LockMode = 'Exclusive', @LockOwner = 'Transaction', "
           u"@LockTimeout = 10000"_s;
    // SQLite and PostgreSQL compare the name without regard to case; for SQL Server the database's
    // collation decides.
    QTest::newRow("tableExistsQuery")
        << u"tableExistsQuery"_s << u"select count(*) from sqlite_master where type = 'table' and name = ? collate nocase"_s
        << u"select count(*) from information_schema.tables where table_schema = current_schema() and "
           u"lower(table_name) = lower(?)"_s
        << u"select count(*) from information_schema.tables where table_schema = schema_name() and table_name = ?"_s;
    // The lock timeouts are in milliseconds: a statement waits ten seconds for a lock and then
    // fails.
    QTest::newRow("sessionSetup") << u"sessionSetup"_s << QString()
                                  << u"set client_min_messages to warning | set lock_timeout = 10000"_s
                                  << u"set lock_timeout 10000"_s;
    // The same options come back for all three engines, so this text does not depend on the
    // Dialect's engine.
    QTest::newRow("sqliteConnectOptions") << u"sqliteConnectOptions"_s << u"QSQLITE_BUSY_TIMEOUT=10000"_s
                                          << u"QSQLITE_BUSY_TIMEOUT=10000"_s << u"QSQLITE_BUSY_TIMEOUT=10000"_s;
    QTest::newRow("bufferedResults") << u"bufferedResults"_s << u"no"_s << u"yes"_s << u"no"_s;
    QTest::newRow("clonesConnection") << u"clonesConnection"_s << u"no"_s << u"yes"_s << u"yes"_s;
}

void DialectTest::methodText()
{
    QFETCH(QString, method);
    QFETCH(QString, sqlite);
    QFETCH(QString, postgres);
    QFETCH(QString, sqlserver);
    // QCOMPARE leaves the function at the first mismatch, so a failing row reports one engine even
    // if the later ones differ too.
    QCOMPARE(textOf(Dialect(Engine::Sqlite), method), sqlite);
    QCOMPARE(textOf(Dialect(Engine::Postgres), method), postgres);
    QCOMPARE(textOf(Dialect(Engine::SqlServer), method), sqlserver);
}

SHOPDESK_TEST(DialectTest)
#include "dialect_test.moc"
