#include "transfer/shopdata.h"

#include "db/dbconnection.h"
#include "db/schema.h"
#include "transfer/tablecontent.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace shopdesk {

using namespace Qt::StringLiterals;

namespace {

// The content of each seed row of every table, by ID.
using SeedContents = QHash<QString, QHash<qint64, QByteArray>>;

SeedContents seedContents()
{
    SeedContents out;
    for (const SeedTable &t : seedTables()) {
        const TableDef *def = findTable(t.table);
        QHash<qint64, QByteArray> &rows = out[def->name];
        for (const QVariantList &r : t.rows)
            rows.insert(r.value(0).toLongLong(), rowContent(*def, r));
    }
    return out;
}

// Whether the table holds a row that is none of its seed rows, reading no
// more rows than it has seed rows and one; *failed on a failed read.
bool holdsOtherRows(DbConnection &db, const TableDef &def, const QHash<qint64, QByteArray> &seeded, bool *failed)
{
    const QStringList columns = def.columnNames();
    QSqlQuery q(db.database());
    q.setForwardOnly(true);
    const QString select = u"select %1 from %2 order by %3"_s.arg(columns.join(u','), def.name, columns.first());
    if (!q.exec(db.dialect().limitOffset(select, int(seeded.size()) + 1, 0))) {
        db.noteError(q.lastError());
        *failed = true;
        return true;
    }
    QVariantList row;
    while (q.next()) {
        row.clear();
        for (int i = 0; i < columns.size(); ++i)
            row << q.value(i);
        const auto seed = seeded.constFind(row.value(0).toLongLong());
        if (seed == seeded.cend() || *seed != rowContent(def, row))
            return true;
    }
    if (q.lastError().isValid()) {
        db.noteError(q.lastError());
        *failed = true;
        return true;
    }
    return false;
}

} // namespace

QString tableWithShopData(DbConnection &db, bool *failed)
{
    static const SeedContents seeds = seedContents();
    bool readFailed = false;
    QString found;
    for (const TableDef &t : tableDefinitions()) {
        if (holdsOtherRows(db, t, seeds.value(t.name), &readFailed)) {
            found = t.name;
            break;
        }
    }
    if (failed)
        *failed = readFailed;
    return found;
}

} // namespace shopdesk
