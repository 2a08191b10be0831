#include "inventory/stockchanges.h"

#include "db/dbconnection.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"

#include <QList>
#include <utility>

namespace shopdesk {

namespace {
const QString stockTable = QStringLiteral("库存");
const QString quantityColumn = QStringLiteral("数量");

StockChangeResult outcome(StockChangeStatus status, const QString &error = {}, const QString &article = {})
{
    return {status, article, error};
}

void merge(StockChange &into, const QString &article, qint64 scaled)
{
    into.taken = Quantity::fromScaled(into.taken.scaled() + scaled);
    if (into.article.isEmpty())
        into.article = article;
}
} // namespace

void addStockChange(StockChangesByNumber &changes, const QString &goodsNumber, const QString &article, qint64 scaled)
{
    if (goodsNumber.isEmpty() || goodsNumber == QStringLiteral("*"))
        return;
    merge(changes[goodsNumber], article, scaled);
}

void addStockChange(StockChangesByRow &changes, qint64 rowId, const QString &article, qint64 scaled)
{
    merge(changes[rowId], article, scaled);
}

bool stockRowsOfNumbers(DbConnection &db, const StockChangesByNumber &changes, StockChangesByRow *rows,
                        QString *error)
{
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        if (it.value().taken == Quantity(0))
            continue;
        RecordSet found(db);
        if (!found.openQuery(Sql::exactMatch(stockTable, QStringLiteral("单据"), it.key(), {QStringLiteral("ID")}))) {
            *error = found.errorText();
            return false;
        }
        if (!found.atEnd())
            addStockChange(*rows, found.value(0).toLongLong(), it.value().article, it.value().taken.scaled());
    }
    return true;
}

StockChangeResult applyStockChanges(DbConnection &db, const StockChangesByRow &changes)
{
    // QMap walks the rows in ID order: the locking order.
    QList<std::pair<qint64, QString>> updates;
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        const StockChange &change = it.value();
        if (change.taken == Quantity(0))
            continue;
        RecordSet locked(db);
        if (!locked.openQuery(db.dialect().lockingSelect(quantityColumn, stockTable), {it.key()}))
            return outcome(StockChangeStatus::Failed, locked.errorText());
        if (locked.atEnd())
            continue;
        const qint64 stock = Quantity::read(locked.readText(0)).scaled();
        const qint64 after = stock - change.taken.scaled();
        if (change.taken > Quantity(0) && after < 0)
            return outcome(StockChangeStatus::Short, {}, change.article);
        updates.append({it.key(), Quantity::fromScaled(after).text()});
    }
    for (const auto &[id, text] : updates) {
        if (!db.execute(Sql::updateById(stockTable, {{quantityColumn, text}}, id)))
            return outcome(StockChangeStatus::Failed, db.errorText());
    }
    return outcome(StockChangeStatus::Done);
}

StockChangeResult applyStockChanges(DbConnection &db, const StockChangesByNumber &changes)
{
    StockChangesByRow rows;
    QString error;
    if (!stockRowsOfNumbers(db, changes, &rows, &error))
        return outcome(StockChangeStatus::Failed, error);
    return applyStockChanges(db, rows);
}

} // namespace shopdesk
