/*
 * Adds up stock changes and applies them to the goods rows. addStockChange sums the changes that
 * share a goods number or row ID; a positive amount leaves the stock and a negative one comes
 * back. applyStockChanges locks and reads the rows concerned, works out the new quantities and
 * then writes them with one statement, so a refusal for one row returns before anything is
 * written. Nothing here begins or commits a transaction: the caller must hold one around these
 * calls for the locks to last until its own writes are done.
 */
#include "inventory/stockchanges.h"

#include "db/dbconnection.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"

#include <QList>
#include <QSet>
#include <QtNumeric>
#include <limits>
#include <utility>

namespace shopdesk {

namespace {
const QString quantityColumn = QStringLiteral("数量");

// The parameters put the error before the article, while the result is initialized with the
// article first.
StockChangeResult outcome(StockChangeStatus status, const QString &error = {}, const QString &article = {})
{
    return {status, article, error};
}

void merge(StockChange &into, const QString &article, qint64 scaled)
{
    // An addition overflows only when both operands have the same sign, so the sign of scaled
    // tells which end of the range the sum is held at.
    qint64 sum = 0;
    // A sum past every quantity is refused where it is applied.
    if (qAddOverflow(into.taken.scaled(), scaled, &sum))
        sum = scaled < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    into.taken = Quantity::fromScaled(sum);
    // The first article name that is not empty is kept, so a message names one article even when
    // several lines share the key.
    if (into.article.isEmpty())
        into.article = article;
}
} // namespace

std::optional<Quantity> stockAfter(const QString &stored, Quantity taken)
{
    // Blank stock counts as 0, so bringing back 3 (taken is -3) gives 3. Any other text that does
    // not parse as a quantity gives no result.
    const QString trimmed = stored.trimmed();
    const std::optional<Quantity> old = trimmed.isEmpty() ? Quantity(0) : Quantity::parse(trimmed);
    qint64 rest = 0;
    if (!old || qSubOverflow(old->scaled(), taken.scaled(), &rest))
        return std::nullopt;
    // In range when its own text reads back.
    const Quantity after = Quantity::fromScaled(rest);
    // The difference can fit into 64 bits and still be more than a quantity may hold; once stored,
    // such a text could not be parsed by the next change.
    if (!Quantity::parse(after.text()))
        return std::nullopt;
    return after;
}

QString stockOutOfRangeText(const QString &article)
{
    return QStringLiteral("库存数量超出范围：%1，请检查该货物的库存数量！").arg(article);
}

void addStockChange(StockChangesByNumber &changes, const QString &goodsNumber, const QString &article, qint64 scaled)
{
    // A line without a goods number, or with the "*" that CustomGoodsLine starts with, has no
    // stock row to change.
    if (goodsNumber.isEmpty() || goodsNumber == QStringLiteral("*"))
        return;
    merge(changes[goodsNumber], article, scaled);
}

void addStockChange(StockChangesByRow &changes, qint64 rowId, const QString &article, qint64 scaled)
{
    merge(changes[rowId], article, scaled);
}

namespace {
QString marks(qsizetype n)
{
    // Needs n of at least 1, as 0 would ask for a length of -1. For n = 3 the text starts as five
    // commas, and positions 0, 2 and 4 become question marks: "?,?,?".
    QString out(n * 2 - 1, u',');
    for (qsizetype i = 0; i < n; ++i)
        out[i * 2] = u'?';
    return out;
}

// The changes applied to the locked rows (ID, 单据, 数量 each) in the order
// read; `changeOf` finds a row's change, null for none.
template <typename ChangeOf>
StockChangeResult applyToLockedRows(DbConnection &db, const QList<QVariantList> &rows, ChangeOf changeOf)
{
    QList<std::pair<qint64, QVariant>> updates;
    for (const QVariantList &row : rows) {
        const StockChange *change = changeOf(row);
        if (!change)
            continue;
        const std::optional<Quantity> after = stockAfter(row[2].toString(), change->taken);
        if (!after)
            return outcome(StockChangeStatus::OutOfRange, {}, change->article);
        // Only taking goods can run short. A return is accepted even if the stock stays negative:
        // -5 with 2 brought back becomes -3.
        if (change->taken > Quantity(0) && *after < Quantity(0))
            return outcome(StockChangeStatus::Short, {}, change->article);
        updates.append({row[0].toLongLong(), after->text()});
    }
    // A key that matched no stock row has no entry in rows, so it adds no update and the result
    // can still be Done.
    if (!updates.isEmpty() && !db.execute(Sql::updateColumnByIds(Table::goods, quantityColumn, updates)))
        return outcome(StockChangeStatus::Failed, db.errorText());
    return outcome(StockChangeStatus::Done);
}

// Locks and reads (ID, 单据, 数量) of the stock rows whose column is one of
// the keys, with one statement: a save is a handful of round trips, not a
// few per line.
template <typename Changes>
bool lockRows(DbConnection &db, const QString &column, const Changes &changes, QList<QVariantList> *rows)
{
    QVariantList keys;
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        // Changes that cancel out, such as 2 taken and 2 brought back, need no lock and no update.
        if (it.value().taken != Quantity(0))
            keys << it.key();
    }
    rows->clear();
    // Stops here because marks() needs at least one key.
    if (keys.isEmpty())
        return true;
    const QString sql = db.dialect().lockingSelect(QStringLiteral("ID,单据,数量"), Table::goods,
                                                   QStringLiteral("%1 in (%2)").arg(column, marks(keys.size())));
    return db.readRows(sql, keys, rows);
}
} // namespace

bool stockRowsOfNumbers(DbConnection &db, const StockChangesByNumber &changes, StockChangesByRow *rows,
                        QString *error)
{
    // Entries are added to *rows as they are found, so after a failure it may already hold those
    // of earlier numbers.
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        if (it.value().taken == Quantity(0))
            continue;
        RecordSet found(db);
        if (!found.openQuery(Sql::exactMatch(Table::goods, QStringLiteral("单据"), it.key(), {QStringLiteral("ID")}))) {
            *error = found.errorText();
            return false;
        }
        // A number without a stock row is passed over and is no error; of several rows the first
        // one read is used. The amount is added to whatever *rows already holds for that ID.
        if (!found.atEnd())
            addStockChange(*rows, found.value(0).toLongLong(), it.value().article, it.value().taken.scaled());
    }
    return true;
}

bool findGoodsOfLine(DbConnection &db, const QString &goodsNumber, const QString &name, const QString &model,
                     GoodsOfLine *found)
{
    QList<Sql::Condition> same{Sql::equals(QStringLiteral("名称"), name), Sql::sameText(QStringLiteral("型号"), model)};
    // With a number, all three columns must match; without one, name and model alone decide.
    if (!goodsNumber.isEmpty())
        same.prepend(Sql::equals(QStringLiteral("单据"), goodsNumber));
    RecordSet rows(db);
    if (!rows.openQuery(Sql::selectWhere(Table::goods, {QStringLiteral("ID"), QStringLiteral("单据")}, same))) {
        // The record set has its own error text; it is copied to db, where the caller can read it
        // after a false result.
        db.setError(rows.errorText());
        return false;
    }
    *found = rows.atEnd() ? GoodsOfLine() : GoodsOfLine{rows.value(0).toLongLong(), rows.readText(1)};
    // Finding no such goods is also a success; *found is then a default GoodsOfLine.
    return true;
}

StockChangeResult applyStockChanges(DbConnection &db, const StockChangesByRow &changes)
{
    QList<QVariantList> rows;
    if (!lockRows(db, QStringLiteral("ID"), changes, &rows))
        return outcome(StockChangeStatus::Failed, db.errorText());
    return applyToLockedRows(db, rows, [&changes](const QVariantList &row) -> const StockChange * {
        const auto it = changes.constFind(row[0].toLongLong());
        return it == changes.cend() ? nullptr : &it.value();
    });
}

StockChangeResult applyStockChanges(DbConnection &db, const StockChangesByNumber &changes)
{
    QList<QVariantList> rows;
    if (!lockRows(db, QStringLiteral("单据"), changes, &rows))
        return outcome(StockChangeStatus::Failed, db.errorText());
    // Two stock rows of one goods number: the first one holds the stock.
    QSet<QString> seen;
    return applyToLockedRows(db, rows, [&changes, &seen](const QVariantList &row) -> const StockChange * {
        const QString number = row[1].toString();
        if (seen.contains(number))
            return nullptr;
        // Noted before the lookup, so a later row of the same number gets no change. Otherwise
        // taking 5 from a number with two rows would lower both by 5.
        seen.insert(number);
        const auto it = changes.constFind(number);
        return it == changes.cend() ? nullptr : &it.value();
    });
}

} // namespace shopdesk
