#include "inventory/storebarcodes.h"

#include "common/barcodesymbol.h"
#include "db/dbconnection.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"

#include <QSet>

namespace shopdesk {

namespace {
constexpr qint64 runningLimit = 100000000000LL; // eleven digits
} // namespace

QString storeBarcode(qint64 running)
{
    const QString twelve = QStringLiteral("2") + QStringLiteral("%1").arg(running, 11, 10, QLatin1Char('0'));
    return twelve + QString::number(ean13CheckDigit(twelve));
}

qint64 storeBarcodeNumber(const QString &code)
{
    if (!code.startsWith(u'2') || !isEan13(code))
        return -1;
    return code.mid(1, 11).toLongLong();
}

bool giveStoreBarcodes(DbConnection &db, const QList<qint64> &ids, QMap<qint64, QString> *given)
{
    Transaction tx(db, Tx::Write);
    if (!tx.started() || !db.lockExclusively(Table::goods))
        return false;
    // Every code of the shop's range now stored: the highest gives the next
    // number, and none of them is handed out again.
    RecordSet stored(db);
    if (!stored.openQuery(QStringLiteral("select 条码 from 库存 where 条码 >= ? and 条码 < ?"),
                          {QStringLiteral("2"), QStringLiteral("3")}))
        return false;
    qint64 highest = 0;
    QSet<QString> taken;
    for (; !stored.atEnd(); stored.moveNext()) {
        const QString code = stored.readText(0);
        taken.insert(code);
        highest = qMax(highest, storeBarcodeNumber(code));
    }
    if (stored.failed())
        return false;
    QMap<qint64, QString> codes;
    for (qint64 id : ids) {
        RecordSet row(db);
        if (!row.openQuery(Sql::exactMatch(Table::goods, QStringLiteral("ID"), id, {QStringLiteral("条码")})))
            return false;
        if (row.atEnd() || !row.readText(0).trimmed().isEmpty() || codes.contains(id))
            continue;
        QString code;
        do {
            if (++highest >= runningLimit)
                return false;
            code = storeBarcode(highest);
        } while (taken.contains(code));
        taken.insert(code);
        if (!db.execute(Sql::updateById(Table::goods, {{QStringLiteral("条码"), code}}, id)))
            return false;
        codes.insert(id, code);
    }
    if (!tx.commit())
        return false;
    if (given)
        *given = codes;
    return true;
}

} // namespace shopdesk
