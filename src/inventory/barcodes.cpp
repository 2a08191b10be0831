#include "inventory/barcodes.h"

#include "common/textinput.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"
#include "inventory/goods.h"

namespace shopdesk {

QString scannedCode(const QString &typed) { return removeBlanks(typed); }

Statement barcodeStatement(const QString &code, const QStringList &columns)
{
    // No stored code holds a control character; some engines refuse a NUL.
    if (code.isEmpty() || hasControlCharacters(code))
        return Sql::noRows(Table::goods, columns);
    return Sql::exactMatch(Table::goods, QStringLiteral("条码"), code, columns);
}

BarcodeMatch matchBarcode(DbConnection &db, const QString &code, const QStringList &columns, QStringList *values)
{
    const Statement statement = barcodeStatement(code, columns);
    // A code longer than the column is carried by no goods.
    if (!statement.isValid())
        return BarcodeMatch::Unknown;
    RecordSet rs(db);
    if (!rs.openQuery(statement))
        return BarcodeMatch::Failed;
    if (rs.atEnd())
        return rs.failed() ? BarcodeMatch::Failed : BarcodeMatch::Unknown;
    QStringList first;
    for (int c = 0; c < columns.size(); ++c)
        first << rs.readText(c);
    rs.moveNext();
    if (rs.failed())
        return BarcodeMatch::Failed;
    if (!rs.atEnd())
        return BarcodeMatch::Shared;
    if (values)
        *values = first;
    return BarcodeMatch::Found;
}

QString barcodeRefusalText(BarcodeMatch match, const QString &code)
{
    switch (match) {
    case BarcodeMatch::Found: return QString();
    case BarcodeMatch::Unknown: return QStringLiteral("没有条码为 %1 的货物").arg(code);
    case BarcodeMatch::Shared: return QStringLiteral("条码 %1 对应多个货物，请手动选择").arg(code);
    case BarcodeMatch::Failed: return QStringLiteral("条码 %1 查找失败，请重试").arg(code);
    }
    return QString();
}

} // namespace shopdesk
