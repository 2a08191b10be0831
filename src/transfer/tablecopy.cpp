/*
 * Copies our tables from a source into the database and compares two sources table by table. Both
 * paths start with matchOurTables, which pairs our definitions with the source's own table names.
 * copyIntoDatabase then runs copyTable for each pair inside a single write transaction, whereas
 * compareTables reads each pair through readTableContent and only collects the figures of both
 * sides. Progress is reported in finished tables, and the same callback can cancel the work.
 */
#include "transfer/tablecopy.h"

#include "common/passwordhash.h"
#include "db/dbconnection.h"
#include "db/schema.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"
#include "transfer/tablecontent.h"
#include "transfer/tablesource.h"

#include <QHash>

namespace shopdesk {

using namespace Qt::StringLiterals;

namespace {

// Joins a position in the source's row to our column; the pointer leads into the table definition,
// which has to outlive the map.
struct ColumnMap {
    int sourceIndex;
    const ColumnDef *column;
};

// Replaces the whole content of one table. It opens no transaction itself, so a failure midway
// leaves it to the caller to see that the emptied table is not committed.
bool copyTable(TableSource &source, DbConnection &target, const TableDef &def, const QString &sourceName,
               const CopyOptions &options, const std::function<bool()> &proceed, TableCopyReport *report,
               QString *error)
{
    QStringList sourceColumns;
    if (!source.columns(sourceName, &sourceColumns)) {
        *error = u"读取表 %1 的列失败：%2"_s.arg(def.name, source.errorText());
        return false;
    }
    // Built once before the first row. Source columns we do not know are reported and skipped
    // rather than stopping the copy; columns of ours that the source lacks never reach the insert.
    QList<ColumnMap> mapped;
    for (int i = 0; i < sourceColumns.size(); ++i) {
        const ColumnDef *ours = nullptr;
        for (const ColumnDef &c : def.columns) {
            if (c.name.compare(sourceColumns[i], Qt::CaseInsensitive) == 0)
                ours = &c;
        }
        if (ours)
            mapped.append({i, ours});
        else
            report->unknownColumns << sourceColumns[i];
    }
    // The old rows go first, even when the source table turns out to be empty, so the result is
    // the source's rows and not a mixture.
    if (!target.execute(u"delete from %1"_s.arg(def.name))) {
        *error = u"清空表 %1 失败：%2"_s.arg(def.name, target.errorText());
        return false;
    }
    // The rows bring their own IDs, and the dialect may need statements around such inserts; their
    // counterparts follow the last row.
    for (const QString &sql : target.dialect().beforeExplicitIds(def.name)) {
        if (!target.execute(sql)) {
            *error = target.errorText();
            return false;
        }
    }
    const bool passwords = options.hashClearPasswords && def.name == Table::users;
    qint64 rowNumber = 0;
    const bool read = source.readRows(sourceName, [&](const QVariantList &row) {
        // Asked before the first row and then after every 256 rows, as rowNumber still counts the
        // rows already begun.
        if (rowNumber % 256 == 0 && !proceed()) {
            *error = u"已取消"_s;
            return false;
        }
        // Raised before the conversion, so that the messages below count rows from 1.
        ++rowNumber;
        ColumnValues values;
        for (const ColumnMap &m : mapped) {
            const std::optional<QVariant> v = storedValue(row.value(m.sourceIndex), m.column->type);
            if (!v) {
                const QVariant &bad = row.value(m.sourceIndex);
                *error = u"表 %1 第 %2 行的“%3”无法存入：%4"_s.arg(def.name).arg(rowNumber).arg(
                    m.column->name,
                    bad.metaType().id() == QMetaType::QByteArray ? u"二进制数据"_s : bad.toString().left(40));
                return false;
            }
            if (m.column->type == ColumnType::AutoId && v->isNull())
                continue; // the database numbers it
            QVariant stored = *v;
            // Only clear text is hashed: an empty password stays empty, and one that is already a
            // hash is kept, since hashing it again would lock the account's password out.
            if (passwords && m.column->name == u"cipher"_s && !stored.toString().isEmpty()
                && !isPasswordHash(stored.toString()))
                stored = hashPassword(stored.toString());
            values.append({m.column->name, stored});
        }
        const Statement insert = Sql::insert(def, values);
        if (!insert.isValid()) {
            *error = u"表 %1 第 %2 行无法存入：%3"_s.arg(def.name).arg(rowNumber).arg(insert.error);
            return false;
        }
        if (!target.execute(insert)) {
            *error = u"表 %1 第 %2 行写入失败：%3"_s.arg(def.name).arg(rowNumber).arg(target.errorText());
            return false;
        }
        ++report->rows;
        return true;
    });
    if (!read) {
        // The row callback has already written its own reason when it stopped the read; only an
        // empty text means that the source itself failed. This relies on the caller passing in an
        // empty error.
        if (error->isEmpty())
            *error = u"读取表 %1 失败：%2"_s.arg(def.name, source.errorText());
        return false;
    }
    for (const QString &sql : target.dialect().afterExplicitIds(def.name)) {
        if (!target.execute(sql)) {
            *error = target.errorText();
            return false;
        }
    }
    return true;
}

} // namespace

// The pairs follow the order of our definitions, not that of the source. Absent tables are listed
// only if the caller passes missing; finding none of ours at all is an error.
bool matchOurTables(TableSource &source, QList<std::pair<const TableDef *, QString>> *present, QStringList *missing,
                    QString *error)
{
    QStringList names;
    if (!source.tables(&names)) {
        *error = u"读取数据表失败：%1"_s.arg(source.errorText());
        return false;
    }
    // Lower-cased keys let the source spell a name in any case, while the value keeps its spelling
    // for later reads.
    QHash<QString, QString> byLowerName;
    for (const QString &n : names)
        byLowerName.insert(n.toLower(), n);
    present->clear();
    for (const TableDef &t : tableDefinitions()) {
        const auto found = byLowerName.constFind(t.name.toLower());
        if (found != byLowerName.cend())
            present->append({&t, *found});
        else if (missing)
            *missing << t.name;
    }
    if (present->isEmpty()) {
        *error = u"文件中没有本系统的数据表"_s;
        return false;
    }
    return true;
}

// Either every matched table is committed or ok stays false. Tables of ours that the source lacks
// are listed as missing and left untouched in the target.
CopyOutcome copyIntoDatabase(TableSource &source, DbConnection &target, const CopyOptions &options)
{
    CopyOutcome outcome;
    QList<std::pair<const TableDef *, QString>> present;
    if (!matchOurTables(source, &present, &outcome.missingTables, &outcome.error))
        return outcome;
    Transaction tx(target, Tx::Write);
    if (!tx.started()) {
        outcome.error = target.failureText(u"无法开始写入：%1"_s.arg(target.errorText()));
        return outcome;
    }
    const int total = int(present.size());
    int done = 0;
    // Without a progress callback nothing can cancel. While the third of five tables is being
    // copied, the callback receives 2 and 5.
    const auto proceed = [&] { return !options.progress || options.progress(done, total); };
    for (const auto &[def, sourceName] : present) {
        TableCopyReport report;
        report.table = def->name;
        if (!proceed()) {
            outcome.error = u"已取消"_s;
            outcome.tables.clear();
            return outcome;
        }
        if (!copyTable(source, target, *def, sourceName, options, proceed, &report, &outcome.error)) {
            // Reports of tables already copied are dropped, because without the commit none of
            // them counts as transferred.
            outcome.tables.clear();
            return outcome;
        }
        outcome.tables << report;
        ++done;
    }
    if (!tx.commit()) {
        outcome.error = u"提交失败：%1"_s.arg(target.errorText());
        outcome.tables.clear();
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

// True means that both sides could be read, not that they match; the caller judges that from the
// counts, hashes and sums. Tables only the target has are ignored, but one that only the source
// has ends the comparison.
bool compareTables(TableSource &source, TableSource &target, QList<TableComparison> *tables, QString *error,
                   const CopyProgress &progress)
{
    tables->clear();
    QList<std::pair<const TableDef *, QString>> sourceTables;
    QList<std::pair<const TableDef *, QString>> targetTables;
    if (!matchOurTables(source, &sourceTables, nullptr, error) || !matchOurTables(target, &targetTables, nullptr, error))
        return false;
    // Both lists point at the same definitions, so the definition's address serves as the key even
    // where the two sides spell the table name differently.
    QHash<const TableDef *, QString> targetNames;
    for (const auto &[def, name] : targetTables)
        targetNames.insert(def, name);
    const int total = int(sourceTables.size());
    int done = 0;
    const auto proceed = [&] { return !progress || progress(done, total); };
    for (const auto &[def, sourceName] : sourceTables) {
        if (!proceed()) {
            *error = u"已取消"_s;
            return false;
        }
        const auto there = targetNames.constFind(def);
        if (there == targetNames.cend()) {
            *error = u"目标数据库中没有表 %1"_s.arg(def->name);
            return false;
        }
        TableContent from;
        TableContent to;
        if (!readTableContent(source, *def, sourceName, &from, error, proceed)
            || !readTableContent(target, *def, *there, &to, error, proceed))
            return false;
        tables->append({def->name, from.rows, to.rows, from.hash, to.hash, from.money, to.money});
        ++done;
    }
    return true;
}

} // namespace shopdesk
