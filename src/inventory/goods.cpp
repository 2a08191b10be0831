/*
 * Stores, edits, deletes and reads goods rows, and pairs a new row with its first stock-in log
 * line. createNumberedGoods puts the issued number into both records and hands them to
 * createGoods, which builds both inserts before it opens the write transaction. updateGoods gives
 * updateShownRow the row as shown and the row as edited; editedValues builds both, so they name
 * the same columns. The reads signal failure through their return value: -1, an empty picture or
 * an empty list.
 */
#include "inventory/goods.h"

#include "common/money.h"
#include "db/dbconnection.h"
#include "db/recordset.h"
#include "db/rowwrites.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"

namespace shopdesk {

QStringList StockLogLine::columns()
{
    return {QStringLiteral("编号"), QStringLiteral("单据"), QStringLiteral("名称"),   QStringLiteral("型号"),
            QStringLiteral("数量"), QStringLiteral("进价"), QStringLiteral("时间"),   QStringLiteral("供应商"),
            QStringLiteral("经手人"), QStringLiteral("应付金额")};
}

// The order must match columns(), because columnValues() pairs the two lists by position.
QVariantList StockLogLine::values() const
{
    return {code, number, name, model, quantity.text(), price.text(), date, supplier, handler, amount.text()};
}

ColumnValues StockLogLine::columnValues() const
{
    const QStringList names = columns();
    const QVariantList cells = values();
    ColumnValues out;
    // The loop is bounded by names alone, so a column added to columns() without a value in
    // values() would index past the end of cells.
    for (int i = 0; i < names.size(); ++i)
        out.append({names[i], cells[i]});
    return out;
}

QString removeBlanks(const QString &text)
{
    QString out = text;
    out.removeIf([](QChar c) { return c.isSpace(); });
    return out;
}

std::optional<Money> goodsAmount(const Money &price, const Quantity &quantity)
{
    // The rounding comes after the multiplication: 1.24 × 3 is 3.72 and gives 3.7, while a price
    // rounded first would give 1.2 × 3 = 3.6.
    const std::optional<Money> product = price.times(quantity);
    if (!product)
        return std::nullopt;
    return product->rounded(1);
}

namespace {
// A null array becomes an empty one that is not null, so goods without a picture hand img an empty
// value.
QByteArray pictureValue(const QByteArray &picture) { return picture.isNull() ? QByteArray("") : picture; }
} // namespace

bool createGoods(DbConnection &db, const GoodsFields &g, const StockLogLine &log, qint64 *newId)
{
    const Statement goods = Sql::insert(Table::goods, {{QStringLiteral("单据"), g.number},
                                                       {QStringLiteral("名称"), g.name},
                                                       {QStringLiteral("首拼"), g.initials},
                                                       {QStringLiteral("型号"), g.model},
                                                       {QStringLiteral("条码"), g.barcode},
                                                       {QStringLiteral("进价"), g.purchasePrice.text()},
                                                       {QStringLiteral("批价"), optionalMoneyText(g.wholesalePrice)},
                                                       {QStringLiteral("出价"), optionalMoneyText(g.retailPrice)},
                                                       {QStringLiteral("数量"), g.quantity.text()},
                                                       {QStringLiteral("单位"), g.unit},
                                                       {QStringLiteral("分类"), g.category},
                                                       {QStringLiteral("货商"), g.supplierCode},
                                                       {QStringLiteral("适用"), g.fits},
                                                       {QStringLiteral("介绍"), g.description},
                                                       {QStringLiteral("img"), pictureValue(g.picture)}});
    // Both statements exist before the transaction so that both can be judged first. If one is
    // invalid, that one goes to execute, the goods insert before the log line, and the caller gets
    // its result.
    const Statement logLine = Sql::insert(Table::stockLog, log.columnValues());
    // A value too long for its column is refused before anything runs.
    if (!goods.isValid() || !logLine.isValid())
        return db.execute(goods.isValid() ? logLine : goods);
    Transaction tx(db, Tx::Write);
    if (!tx.started())
        return false;
    if (!db.execute(goods))
        return false;
    // Read before the log line is inserted, since that insert can change what lastInsertId()
    // reports.
    const qint64 id = db.lastInsertId();
    if (!db.execute(logLine))
        return false;
    if (!tx.commit())
        return false;
    // Set only after the commit, so a failed save leaves the caller's variable untouched.
    if (newId)
        *newId = id;
    return true;
}

NumberedSave createNumberedGoods(DbConnection &db, const Settings &settings, GoodsFields goods, StockLogLine log,
                                 const QString &proposal)
{
    // goods and log are copies owned by this call. The callback overwrites the number in both
    // whenever it runs, so the row and its log line agree on whatever number it is given.
    return storeNumbered(db, settings, DocumentKind::Goods, goods.number, proposal, [&](const QString &number) {
        goods.number = number;
        log.number = number;
        return createGoods(db, goods, log);
    });
}

namespace {
// What an edit writes: not 单据, 首拼 or 数量.
ColumnValues editedValues(const GoodsFields &g)
{
    return {{QStringLiteral("名称"), g.name},
            {QStringLiteral("型号"), g.model},
            {QStringLiteral("条码"), g.barcode},
            {QStringLiteral("进价"), g.purchasePrice.text()},
            {QStringLiteral("批价"), optionalMoneyText(g.wholesalePrice)},
            {QStringLiteral("出价"), optionalMoneyText(g.retailPrice)},
            {QStringLiteral("单位"), g.unit},
            {QStringLiteral("分类"), g.category},
            {QStringLiteral("货商"), g.supplierCode},
            {QStringLiteral("适用"), g.fits},
            {QStringLiteral("介绍"), g.description},
            {QStringLiteral("img"), pictureValue(g.picture)}};
}
} // namespace

EditSave updateGoods(DbConnection &db, qint64 id, const GoodsFields &shown, const GoodsFields &g)
{
    // The prices get readings of their own for the comparison. 批价 and 出价 use the optional one
    // because they can be blank, while 进价 always holds a MoneyText.
    const ShownValues asShown = shownValues(editedValues(shown), {{QStringLiteral("进价"), amountReading},
                                                                  {QStringLiteral("批价"), optionalAmountReading},
                                                                  {QStringLiteral("出价"), optionalAmountReading}});
    return updateShownRow(db, Table::goods, id, asShown, editedValues(g));
}

qint64 countGoods(DbConnection &db)
{
    // An invalid value means the count could not be read; -1 keeps that apart from the 0 of an
    // empty table.
    const QVariant n = db.scalar(Sql::countRows(Table::goods));
    return n.isValid() ? n.toLongLong() : -1;
}

bool deleteGoods(DbConnection &db, qint64 id)
{
    Transaction tx(db, Tx::Write);
    // The chain stops at the first failure, so commit() is reached only after the delete has
    // succeeded.
    return tx.started() && db.execute(Sql::deleteById(Table::goods, id)) && tx.commit();
}

QByteArray readGoodsPicture(DbConnection &db, qint64 id)
{
    // A failed read and a row without a picture both end as an empty array, so the caller cannot
    // tell them apart.
    return db.scalar(Sql::selectById(Table::goods, {QStringLiteral("img")}, id)).toByteArray();
}

QList<LookupEntry> lookupEntries(DbConnection &db, const QString &table, const QString &textColumn,
                                 const QString &numberColumn)
{
    QList<LookupEntry> out;
    // The text column comes first and the optional number column second; the loop below reads them
    // by these positions, 0 and 1.
    QStringList columns{textColumn};
    if (!numberColumn.isEmpty())
        columns << numberColumn;
    RecordSet rs(db);
    if (!rs.openQuery(Sql::selectAll(table, columns)))
        return out;
    while (!rs.atEnd()) {
        out.append({rs.readText(0), numberColumn.isEmpty() ? QString() : rs.readText(1)});
        rs.moveNext();
    }
    return out;
}

} // namespace shopdesk
