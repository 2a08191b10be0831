/*
 * Replaces the shop's rows with those of a data file, for a caller with an open database or for
 * the command line. runImportCommand() opens the database and picks the name of the keep copy,
 * importDataFile() opens the file as a TableSource, and importTables() does the work in a fixed
 * order: match the tables, look for data already here, keep a copy of it, then copy the rows in.
 * Each step that fails ends the import with its reason in ImportOutcome::error.
 */
#include "startup/dataimport.h"

#include "common/clock.h"
#include "common/privatefolder.h"
#include "db/dbconnection.h"
#include "db/schema.h"
#include "startup/backup.h"
#include "startup/migration.h"
#include "startup/startup.h"
#include "transfer/jetprocesssource.h"
#include "transfer/shopdata.h"
#include "users/session.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace shopdesk {

using namespace Qt::StringLiterals;


QString importKeepCopyPath(const QString &runDirectory)
{
    // Only picks a name that is free now; the folder is made, and the file written, when
    // importTables() finds data to keep.
    return unusedBackupPath(QDir(runDirectory).filePath(u"databak"_s), u"导入前-"_s + backupStamp(Clock::now()));
}

ImportOutcome importTables(TableSource &source, DbConnection &db, const QString &keepCopy,
                           const CopyProgress &progress)
{
    ImportOutcome outcome;
    QList<std::pair<const TableDef *, QString>> ours;
    // Matched before the keep copy is made, so a source that fails here leaves neither a backup
    // file nor a changed row behind.
    if (!matchOurTables(source, &ours, nullptr, &outcome.error))
        return outcome;
    bool failed = false;
    const QString holding = tableWithShopData(db, &failed);
    if (!holding.isEmpty()) {
        if (failed) {
            outcome.error = u"无法读取当前数据库：%1"_s.arg(db.errorText());
            return outcome;
        }
        if (keepCopy.isEmpty()) {
            // Tells this refusal from other errors, so that the caller can offer to run again with
            // a copy.
            outcome.holdsData = true;
            outcome.error = u"当前数据库中已有本店的数据（表 %1）。"_s.arg(holding);
            return outcome;
        }
        makePrivateFolder(QFileInfo(keepCopy).absolutePath());
        QString why;
        // Must succeed before copyIntoDatabase() runs, since that replaces the rows this copy
        // preserves.
        if (!keepStandaloneCopy(db, keepCopy, &why)) {
            outcome.error = u"无法先备份现有数据到 %1（%2），未导入。"_s.arg(QDir::toNativeSeparators(keepCopy), why);
            return outcome;
        }
    }
    CopyOptions options;
    options.progress = progress;
    outcome.copy = copyIntoDatabase(source, db, options);
    outcome.ok = outcome.copy.ok;
    if (!outcome.ok)
        outcome.error = outcome.copy.error;
    return outcome;
}

ImportOutcome importDataFile(const QString &file, DbConnection &db, const QString &keepCopy,
                             const CopyProgress &progress)
{
    // Read by a process of its own: a damaged file cannot bring this one down.
    JetProcessSource source;
    if (!source.open(file)) {
        ImportOutcome outcome;
        outcome.error = source.errorText();
        return outcome;
    }
    return importTables(source, db, keepCopy, progress);
}

QString importReportText(const CopyOutcome &copy)
{
    QStringList lines;
    // A table with 12 rows and the unknown columns a and b gives "name：12 行（未导入的列：a、b）".
    for (const TableCopyReport &t : copy.tables) {
        QString line = u"%1：%2 行"_s.arg(t.table).arg(t.rows);
        if (!t.unknownColumns.isEmpty())
            line += u"（未导入的列：%1）"_s.arg(t.unknownColumns.join(u"、"_s));
        lines << line;
    }
    if (!copy.missingTables.isEmpty())
        lines << u"文件中没有的表（保持原样）：%1"_s.arg(copy.missingTables.join(u"、"_s));
    return lines.join(u'\n');
}

// Returns 2 when the database cannot be opened, 1 when the import is refused or fails, and 0 when
// the rows are in.
int runImportCommand(const QString &runDirectory, const QString &file, bool replace, QTextStream &out)
{
    Session session(runDirectory);
    ensureSettingsFile(session);
    StartupFailure failure;
    if (!openShopDatabase(session, &failure)) {
        out << failure.text << Qt::endl;
        return 2;
    }
    // An empty path is what makes importTables() refuse a database that holds data.
    const QString keep = replace ? importKeepCopyPath(runDirectory) : QString();
    const ImportOutcome outcome = importDataFile(file, session.db, keep);
    if (!outcome.ok) {
        out << u"导入失败："_s << outcome.error << Qt::endl;
        if (outcome.holdsData)
            out << u"加上 --replace 可先把现有数据备份到 databak/ 再替换。"_s << Qt::endl;
        return 1;
    }
    out << u"导入完成："_s << Qt::endl << importReportText(outcome.copy) << Qt::endl;
    // With --replace the path is set even when there was no data to keep. It named no existing
    // file when it was picked, so a file there now is the copy this import made.
    if (!keep.isEmpty() && QFileInfo::exists(keep))
        out << u"原有数据已备份到 "_s << keep << Qt::endl;
    return 0;
}

} // namespace shopdesk
