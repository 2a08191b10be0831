/*
 * Creates the platform's tables in a test database and fills them with a few linked rows. The
 * tables have to exist before the sample rows go in, so createPlatformTables() comes first. Each
 * function runs its whole list of statements inside one write transaction, stops at the first
 * statement that fails and reports true only when the commit succeeds too. The statements are the
 * same for each engine except for the type of the binary columns.
 */
#include "platformtables.h"

#include "testsupport.h"

#include "db/dbconnection.h"

#include <QSqlQuery>
#include <QStringList>

namespace shopdesk {

bool createPlatformTables(DbConnection &db)
{
    // The engines share no name for a binary column type, so the type is picked here; an engine
    // other than the two named gets blob.
    const QString bytes = db.dialect().engine() == Engine::Postgres ? QStringLiteral("bytea")
                          : db.dialect().engine() == Engine::SqlServer ? QStringLiteral("varbinary(max)")
                                                                         : QStringLiteral("blob");
    // One arg() call is enough, as it replaces each %1: Head, Facade, License and Identitycard all
    // get the type chosen above.
    QString account = QStringLiteral("create table User_name (Number varchar(50), Cipher varchar(50), Type varchar(20), "
                                     "name varchar(50), Sex varchar(10), Fontsize varchar(50), Companyname varchar(100), "
                                     "Address varchar(200), Capital varchar(50), Main varchar(200), Mobile varchar(50), "
                                     "Telephone varchar(50), QQ varchar(50), Ali varchar(50), email varchar(100), "
                                     "Home varchar(200), Introduction varchar(2000), Ban varchar(10), "
                                     "Registrationtime varchar(50), Head %1, Facade %1, License %1, Identitycard %1, "
                                     "Grade int default 0, Experience int default 0, Cash int default 0, "
                                     "Logintime varchar(50), IP varchar(50))")
                          .arg(bytes);
    // Plain creates without "if not exists", so a second run on the same database fails at the
    // first one. Grade has an int ID while the class and goods tables keep theirs as text, and the
    // sample rows bind their values accordingly.
    const QStringList statements{
        account,
        QStringLiteral("create table Grade (ID int, name varchar(50))"),
        QStringLiteral("create table Mainclass (zid varchar(50), name varchar(100))"),
        QStringLiteral("create table Secondclass (ID varchar(50), name varchar(100), ParentID varchar(50))"),
        QStringLiteral("create table Library (ID varchar(50), name varchar(200), ParentID varchar(50))"),
    };
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return false;
    for (const QString &sql : statements) {
        if (!test::write(db, sql))
            return false;
    }
    return tx.commit();
}

bool addPlatformSampleRows(DbConnection &db)
{
    // Values are bound by position, so their number and order must follow the question marks in
    // sql.
    struct Row {
        const char *sql;
        QVariantList values;
    };
    // The rows link through text IDs: goods 101 has ParentID 11, second class 11 has ParentID 1,
    // which is the zid of a main class. Second class 12 has no goods and main class 2 has no
    // second class, which gives the empty cases. Account demo has Grade 1, found in Grade; frozen
    // has Grade 0, which matches no row there, and its Logintime stays null.
    const QList<Row> rows{
        {"insert into Grade(ID,name) values (?,?)", {1, QStringLiteral("5")}},
        {"insert into Grade(ID,name) values (?,?)", {2, QStringLiteral("10")}},
        {"insert into Grade(ID,name) values (?,?)", {3, QStringLiteral("30")}},
        {"insert into Mainclass(zid,name) values (?,?)", {QStringLiteral("1"), QStringLiteral("电脑整机")}},
        {"insert into Mainclass(zid,name) values (?,?)", {QStringLiteral("2"), QStringLiteral("手机通讯")}},
        {"insert into Secondclass(ID,name,ParentID) values (?,?,?)",
         {QStringLiteral("11"), QStringLiteral("笔记本"), QStringLiteral("1")}},
        {"insert into Secondclass(ID,name,ParentID) values (?,?,?)",
         {QStringLiteral("12"), QStringLiteral("台式机"), QStringLiteral("1")}},
        {"insert into Library(ID,name,ParentID) values (?,?,?)",
         {QStringLiteral("101"), QStringLiteral("联想 小新14"), QStringLiteral("11")}},
        {"insert into Library(ID,name,ParentID) values (?,?,?)",
         {QStringLiteral("102"), QStringLiteral("华为 MateBook 14"), QStringLiteral("11")}},
        {"insert into Library(ID,name,ParentID) values (?,?,?)",
         {QStringLiteral("103"), QStringLiteral("戴尔 灵越14"), QStringLiteral("11")}},
        {"insert into User_name(Number,Cipher,Type,name,Ban,Grade,Experience,Cash,Logintime) "
         "values (?,?,?,?,?,?,?,?,?)",
         {QStringLiteral("demo"), QStringLiteral("demo123"), QStringLiteral("企业"), QStringLiteral("张三"),
          QStringLiteral("假"), 1, 3, 20, QStringLiteral("2012年4月29日9时0分0秒")}},
        {"insert into User_name(Number,Cipher,Type,name,Ban,Grade,Experience,Cash) values (?,?,?,?,?,?,?,?)",
         {QStringLiteral("frozen"), QStringLiteral("frozen123"), QStringLiteral("企业"), QStringLiteral("李四"),
          QStringLiteral("真"), 0, 0, 0}},
    };
    // The tables declare no keys, so running this twice adds the rows a second time instead of
    // failing.
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return false;
    for (const Row &row : rows) {
        QSqlQuery q(db.database());
        if (!runStatement(q, QString::fromUtf8(row.sql), row.values))
            return false;
    }
    return tx.commit();
}

} // namespace shopdesk
