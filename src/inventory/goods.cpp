#include "inventory/goods.h"

#include "common/numbertext.h"
#include "db/dbconnection.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"

namespace shopdesk {

QStringList StockLogLine::columns()
{
    return {QStringLiteral("编号"), QStringLiteral("单据"), QStringLiteral("名称"),   QStringLiteral("型号"),
            QStringLiteral("数量"), QStringLiteral("进价"), QStringLiteral("时间"),   QStringLiteral("供应商"),
            QStringLiteral("经手人"), QStringLiteral("应付金额")};
}

QVariantList StockLogLine::values() const
{
    return {code, number, name, model, quantity, price, date, supplier, handler, amount};
}

QString removeBlanks(const QString &text)
{
    QString out = text;
    out.removeIf([](QChar c) { return c.isSpace(); });
    return out;
}

QString goodsAmount(const QString &price, const QString &quantity)
{
    const float product = parseSingle(price) * parseSingle(quantity);
    return numberText(roundTo(double(product), 1));
}

bool createGoods(DbConnection &db, const GoodsFields &g, const StockLogLine &log, qint64 *newId)
{
    Transaction tx(db, true);
    if (!tx.started())
        return false;
    const Statement goods = Sql::insert(
        QStringLiteral("库存"),
        QString::fromUtf16(u"单据 名称 首拼 型号 条码 进价 批价 出价 数量 单位 分类 货商 适用 介绍 img").split(u' '),
        {g.number, g.name, g.initials, g.model, g.barcode, g.purchasePrice, g.wholesalePrice, g.retailPrice,
         g.quantity, g.unit, g.category, g.supplierCode, g.fits, g.description,
         g.picture.isNull() ? QByteArray("") : g.picture});
    if (!db.execute(goods))
        return false;
    const qint64 id = db.lastInsertId();
    if (!db.execute(Sql::insert(QStringLiteral("进货日志"), StockLogLine::columns(), log.values())))
        return false;
    if (!tx.commit())
        return false;
    if (newId)
        *newId = id;
    return true;
}

bool updateGoods(DbConnection &db, qint64 id, const GoodsFields &g)
{
    const Statement update = Sql::updateById(
        QStringLiteral("库存"),
        QString::fromUtf16(u"名称 型号 条码 进价 批价 出价 单位 分类 货商 适用 介绍 img").split(u' '),
        {g.name, g.model, g.barcode, g.purchasePrice, g.wholesalePrice, g.retailPrice, g.unit, g.category,
         g.supplierCode, g.fits, g.description, g.picture.isNull() ? QByteArray("") : g.picture},
        id);
    Transaction tx(db, true);
    if (!tx.started() || !db.execute(update))
        return false;
    // An update of a row deleted meanwhile changes nothing; that is a failure.
    if (db.scalar(QStringLiteral("select count(*) from 库存 where ID=?"), {id}).toInt() != 1)
        return false;
    return tx.commit();
}

QByteArray readGoodsPicture(DbConnection &db, qint64 id)
{
    return db.scalar(QStringLiteral("select img from 库存 where ID=?"), {id}).toByteArray();
}

QList<LookupEntry> lookupEntries(DbConnection &db, const QString &table, const QString &textColumn,
                                 const QString &numberColumn)
{
    QList<LookupEntry> out;
    if (!Sql::isPlainName(table) || !Sql::isPlainName(textColumn)
        || (!numberColumn.isEmpty() && !Sql::isPlainName(numberColumn)))
        return out;
    RecordSet rs(db);
    const QString columns = numberColumn.isEmpty() ? textColumn : textColumn + u',' + numberColumn;
    if (!rs.openQuery(QStringLiteral("select %1 from %2 order by ID").arg(columns, table)))
        return out;
    while (!rs.atEnd()) {
        out.append({rs.readText(0), numberColumn.isEmpty() ? QString() : rs.readText(1)});
        rs.moveNext();
    }
    return out;
}

qint64 countGoods(DbConnection &db)
{
    const QVariant count = db.scalar(QStringLiteral("select count(*) from 库存"));
    return count.isValid() ? count.toLongLong() : -1;
}

bool deleteGoods(DbConnection &db, qint64 id)
{
    Transaction tx(db, true);
    return tx.started() && db.execute(Sql::deleteById(QStringLiteral("库存"), id)) && tx.commit();
}

} // namespace shopdesk
