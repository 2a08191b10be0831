#include "startup/migration.h"

#include "db/dbconnection.h"
#include "db/readsnapshot.h"
#include "db/schema.h"
#include "db/searchindex.h"
#include "startup/backup.h"
#include "startup/sqlitefiles.h"
#include "transfer/dbtablesource.h"
#include "transfer/shopdata.h"

#include <QDir>
#include <QFile>

namespace shopdesk {

using namespace Qt::StringLiterals;

namespace {

// Inside the target's write transaction: what makes the copy, and its check.
MigrationOutcome copyAndCheck(DbConnection &source, DbConnection &target, const CopyProgress &progress)
{
    MigrationOutcome outcome;
    // It finds the tables already there itself, under the schema lock; a
    // failed look is a failure, never "no tables yet".
    if (!createSchemaWithSeed(target)) {
        outcome.error = u"无法在目标数据库中建立数据表：%1"_s.arg(target.errorText());
        return outcome;
    }
    bool failed = false;
    const QString holding = tableWithShopData(target, &failed);
    if (!holding.isEmpty()) {
        outcome.error = failed ? u"无法读取目标数据库：%1"_s.arg(target.errorText())
                               : u"目标数据库中已有本店的数据（表 %1），迁移只写入空数据库。"_s.arg(holding);
        return outcome;
    }
    // The copy's tables, then the check's: one progress over both.
    const auto step = [&progress](int offset) -> CopyProgress {
        return [&progress, offset](int done, int total) {
            return !progress || progress(offset * total + done, 2 * total);
        };
    };
    DbTableSource from(source);
    const CopyOutcome copied = copyIntoDatabase(from, target, {false, step(0)});
    if (!copied.ok) {
        outcome.error = copied.error;
        return outcome;
    }
    DbTableSource copy(target);
    QString error;
    if (!compareTables(from, copy, &outcome.comparison, &error, step(1))) {
        outcome.error = u"核对失败：%1"_s.arg(error);
        return outcome;
    }
    for (const TableComparison &c : outcome.comparison) {
        if (!c.equal()) {
            outcome.error = u"迁移后核对不一致，目标数据库保持原样：\n"_s + comparisonText(outcome.comparison);
            return outcome;
        }
    }
    outcome.ok = true;
    return outcome;
}

} // namespace

MigrationOutcome migrateDatabase(DbConnection &source, DbConnection &target, const CopyProgress &progress)
{
    MigrationOutcome outcome;
    // Every read of the copy and of its check sees the source at one moment,
    // however many workstations save meanwhile.
    const ReadSnapshot snapshot(source);
    if (!snapshot.started()) {
        outcome.error = u"无法读取本系统的数据库：%1"_s.arg(source.errorText());
        return outcome;
    }
    const bool hadSchema = hasSchema(target);
    {
        Transaction tx(target, Tx::Write);
        if (!tx.started()) {
            outcome.error = target.failureText(u"无法开始写入目标数据库：%1"_s.arg(target.errorText()));
            return outcome;
        }
        outcome = copyAndCheck(source, target, progress);
        if (!outcome.ok)
            return outcome;
        if (!tx.commit()) {
            outcome.ok = false;
            outcome.error = u"提交失败，目标数据库保持原样：%1"_s.arg(target.errorText());
            return outcome;
        }
    }
    // As after a first start: a server's search index comes once the tables
    // are committed, and a refusal of it leaves the plain search.
    if (!hadSchema && target.dialect().engine() != Engine::Sqlite)
        addSearchIndexes(target);
    return outcome;
}

MigrationOutcome exportToStandaloneFile(DbConnection &source, const QString &file, const CopyProgress &progress)
{
    MigrationOutcome outcome;
    const QString part = file + u".part"_s;
    removeSqliteFiles(part);
    {
        DbConnection target;
        if (!target.openSqlite(part)) {
            outcome.error = u"无法建立文件 %1：%2"_s.arg(QDir::toNativeSeparators(file), target.errorText());
            removeSqliteFiles(part);
            return outcome;
        }
        outcome = migrateDatabase(source, target, progress);
        target.close();
    }
    if (!outcome.ok) {
        removeSqliteFiles(part);
        return outcome;
    }
    if (!replaceFile(part, file)) {
        removeSqliteFiles(part);
        outcome.ok = false;
        outcome.error = u"无法写入文件 %1（磁盘已满或文件只读）"_s.arg(QDir::toNativeSeparators(file));
    }
    return outcome;
}

bool keepStandaloneCopy(DbConnection &db, const QString &file, QString *why, const CopyProgress &progress)
{
    QString error;
    if (db.dialect().engine() == Engine::Sqlite) {
        // One step the copy cannot stop in: a cancel counts before it only.
        if (progress && !progress(0, 1))
            error = u"已取消"_s;
        else if (!snapshotDatabase(db, file))
            error = u"无法写入文件 %1（磁盘已满或文件只读）"_s.arg(QDir::toNativeSeparators(file));
    } else {
        error = exportToStandaloneFile(db, file, progress).error;
    }
    QString problem;
    if (error.isEmpty() && !isUsableBackup(file, &problem)) {
        error = u"复制出的文件未通过检查：%1"_s.arg(problem);
        QFile::remove(file);
    }
    if (error.isEmpty())
        return true;
    // A copy that failed or was cancelled never got to the file's name: an
    // earlier file there is left as it was.
    if (why)
        *why = error;
    return false;
}

QString comparisonText(const QList<TableComparison> &tables)
{
    QStringList lines;
    bool allEqual = true;
    for (const TableComparison &c : tables)
        allEqual = allEqual && c.equal();
    for (const TableComparison &c : tables) {
        if (!allEqual && c.equal())
            continue;
        if (allEqual && c.sourceRows == 0)
            continue;
        if (c.equal()) {
            lines << u"%1：%2 行，金额合计 %3"_s.arg(c.table).arg(c.sourceRows).arg(c.sourceMoney);
            continue;
        }
        QString line = u"%1：原 %2 行（金额 %3），新 %4 行（金额 %5）"_s.arg(c.table)
                           .arg(c.sourceRows)
                           .arg(c.sourceMoney)
                           .arg(c.targetRows)
                           .arg(c.targetMoney);
        if (c.sourceRows == c.targetRows && c.sourceMoney == c.targetMoney)
            line += u"，内容不同"_s;
        lines << line;
    }
    return lines.join(u'\n');
}

} // namespace shopdesk
