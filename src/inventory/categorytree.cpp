#include "inventory/categorytree.h"

#include "db/dbconnection.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"


namespace shopdesk {

QList<int> categoryParents(const QList<CategoryRecord> &records)
{
    QList<int> parents;
    parents.reserve(records.size());
    for (int i = 0; i < records.size(); ++i) {
        int parent = -1;
        if (records[i].depth > 1) {
            // Scanning backwards finds the nearest candidate: depths 1, 2, 3, 2 give the parents
            // -1, 0, 1, 0.
            for (int j = i - 1; j >= 0; --j) {
                if (records[j].depth == records[i].depth - 1) {
                    parent = j;
                    break;
                }
            }
        }
        parents.append(parent);
    }
    return parents;
}

QByteArray loadCategoryBytes(DbConnection &db)
{
    RecordSet rs(db);
    if (!rs.openQuery(Sql::selectAll(Table::categoryTree, {QStringLiteral("项目")})) || rs.atEnd())
        return QByteArray();
    return rs.readBinary(QStringLiteral("项目"));
}

bool saveCategoryBytes(DbConnection &db, const QByteArray &bytes)
{
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return false;
    if (!db.execute(Sql::deleteAll(Table::categoryTree)))
        return false;
    if (!db.execute(Sql::insert(Table::categoryTree,
                                {{QStringLiteral("项目"), bytes.isNull() ? QByteArray("") : bytes}})))
        return false;
    return tx.commit();
}

} // namespace shopdesk
