/*
 * Answers the TableSource calls from a map that a test fills, so that an import can run on chosen
 * rows without a data file. Table names come out in the map's sorted order, and an unknown table
 * gives no columns and no rows but still succeeds.
 */
#pragma once
// Tables of rows held in memory, handed out as a data file's reader does.
#include "transfer/tablesource.h"

#include <QMap>

namespace shopdesk::test {

struct MemorySource : TableSource {
    struct Table {
        QStringList columns;
        QList<QVariantList> rows;
    };
    QMap<QString, Table> data;
    bool tables(QStringList *names) override
    {
        *names = data.keys();
        return true;
    }
    bool columns(const QString &table, QStringList *names) override
    {
        *names = data.value(table).columns;
        return true;
    }
    bool readRows(const QString &table, const std::function<bool(const QVariantList &)> &row) override
    {
        for (const QVariantList &r : data.value(table).rows) {
            // A callback that declines a row ends the read as a failure, though errorText stays
            // empty.
            if (!row(r))
                return false;
        }
        return true;
    }
    QString errorText() const override { return {}; }
};

} // namespace shopdesk::test
