/*
 * Copies the shop's data between two open databases and reports success only when both sides agree
 * table by table. exportToStandaloneFile wraps migrateDatabase with a temporary file that takes
 * the final name after the comparison, and keepStandaloneCopy chooses between that and a plain
 * snapshot by the engine in use. MigrationOutcome carries the result up through these layers, with
 * its comparison there for comparisonText even when the sides differ.
 */
#include "startup/migration.h"

#include "db/dbconnection.h"
#include "db/schema.h"
#include "startup/backup.h"
#include "startup/sqlitefiles.h"
#include "transfer/dbtablesource.h"

#include <QFile>

namespace shopdesk {

using namespace Qt::StringLiterals;

MigrationOutcome migrateDatabase(DbConnection &source, DbConnection &target)
{
    MigrationOutcome outcome;
    // The tables must exist before the check for shop data can read them. The seed rows written
    // here must not count as such data, or a new target would be refused.
    if (!hasSchema(target) && !createSchemaWithSeed(target)) {
        outcome.error = u"无法在目标数据库中建立数据表：%1"_s.arg(target.errorText());
        return outcome;
    }
    bool failed = false;
    if (holdsShopData(target, &failed)) {
        outcome.error = failed ? u"无法读取目标数据库：%1"_s.arg(target.errorText())
                               : u"目标数据库中已有业务数据，迁移只写入空数据库。"_s;
        return outcome;
    }
    DbTableSource from(source);
    const CopyOutcome copied = copyIntoDatabase(from, target);
    if (!copied.ok) {
        outcome.error = copied.error;
        return outcome;
    }
    QString error;
    if (!compareDatabases(source, target, &outcome.comparison, &error)) {
        outcome.error = u"核对失败：%1"_s.arg(error);
        return outcome;
    }
    // The copied rows are already in the target at this point; leaving ok false is what makes
    // exportToStandaloneFile discard its file.
    for (const TableComparison &c : outcome.comparison) {
        if (!c.equal()) {
            outcome.error = u"迁移后核对不一致：\n"_s + comparisonText(outcome.comparison);
            return outcome;
        }
    }
    outcome.ok = true;
    return outcome;
}

MigrationOutcome exportToStandaloneFile(DbConnection &source, const QString &file)
{
    MigrationOutcome outcome;
    const QString part = file + u".part"_s;
    removeSqliteFiles(part);
    {
        DbConnection target;
        if (!target.openSqlite(part)) {
            outcome.error = u"无法建立文件 %1：%2"_s.arg(file, target.errorText());
            removeSqliteFiles(part);
            return outcome;
        }
        outcome = migrateDatabase(source, target);
        // Closed before the rename: SQLite folds its write-ahead log into the file on the last
        // close, so the one renamed file is complete.
        target.close();
    }
    if (!outcome.ok) {
        removeSqliteFiles(part);
        return outcome;
    }
    if (!replaceFile(part, file)) {
        removeSqliteFiles(part);
        outcome.ok = false;
        outcome.error = u"无法写入文件 %1（磁盘已满或文件只读）"_s.arg(file);
    }
    return outcome;
}

bool keepStandaloneCopy(DbConnection &db, const QString &file)
{
    const bool kept = db.dialect().engine() == Engine::Sqlite ? snapshotDatabase(db, file)
                                                              : exportToStandaloneFile(db, file).ok;
    // A copy that was written still has to pass the check for a usable backup.
    if (kept && isUsableBackup(file))
        return true;
    QFile::remove(file);
    return false;
}

QString comparisonText(const QList<TableComparison> &tables)
{
    QStringList lines;
    bool allEqual = true;
    for (const TableComparison &c : tables)
        allEqual = allEqual && c.equal();
    // With 5, 0 and 2 rows and no differences, two lines come out. If one table differs, only that
    // table is listed, even when its source has 0 rows.
    for (const TableComparison &c : tables) {
        if (!allEqual && c.equal())
            continue;
        if (allEqual && c.sourceRows == 0)
            continue;
        lines << (c.equal() ? u"%1：%2 行，金额合计 %3"_s.arg(c.table).arg(c.sourceRows).arg(c.sourceMoney)
                            : u"%1：原 %2 行（金额 %3），新 %4 行（金额 %5）"_s.arg(c.table)
                                  .arg(c.sourceRows)
                                  .arg(c.sourceMoney)
                                  .arg(c.targetRows)
                                  .arg(c.targetMoney));
    }
    return lines.join(u'\n');
}

} // namespace shopdesk
