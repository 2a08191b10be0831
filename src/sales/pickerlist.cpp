/*
 * Builds the statements that find goods for the item picker and fills the model that lists them.
 * The goods statements read one shared set of columns, with both prices in it, so the result of a
 * search, a category or a scan fits the same list. The customer type plays no part in the
 * statement: fillGoods picks the price column to show, and goodsAt later hands on the price from
 * that column. The stock value is not read from the database but worked out from the row's
 * quantity and price.
 */
#include "sales/pickerlist.h"

#include "common/money.h"
#include "common/textinput.h"
#include "db/dbconnection.h"
#include "db/recordset.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"
#include "inventory/barcodes.h"

namespace shopdesk {

namespace {
// The list never reads the long texts or the picture of a goods row.
const QStringList readColumns =
    QString::fromUtf16(u"ID 单据 名称 型号 单位 数量 批价 出价").split(u' ');

constexpr Qt::Alignment numberAlignment = Qt::AlignRight | Qt::AlignVCenter;

// The order must match PickerColumn, because goodsAt and cell address cells by its values. Only
// the source of 单价 changes with the customer type. 合计 has an empty source, as its text is
// computed, and ID has width 0.
QList<ListColumn> columnsFor(const QString &priceColumn)
{
    return {{QStringLiteral("单据"), 90, QStringLiteral("单据")},
            {QStringLiteral("名称"), 175, QStringLiteral("名称")},
            {QStringLiteral("规格"), 90, QStringLiteral("型号")},
            {QStringLiteral("单位"), 37, QStringLiteral("单位")},
            {QStringLiteral("数量"), 50, QStringLiteral("数量"), nullptr, numberAlignment},
            {QStringLiteral("单价"), 50, priceColumn, nullptr, numberAlignment},
            {QStringLiteral("合计"), 66, QString(), nullptr, numberAlignment},
            {QStringLiteral("ID"), 0, QStringLiteral("ID")}};
}
} // namespace

// The comparison is exact, and an empty type falls to 出价, which the constructor relies on.
QString priceColumnFor(const QString &customerType)
{
    return customerType == u"同行" ? QStringLiteral("批价") : QStringLiteral("出价");
}

const QList<SearchEntry> &pickerSearchEntries()
{
    // 首拼, 条码 and 适用 can be searched although the list does not read them.
    static const QList<SearchEntry> entries{
        {QStringLiteral("单据"), QStringLiteral("单据")}, {QStringLiteral("名称"), QStringLiteral("名称")},
        {QStringLiteral("首拼"), QStringLiteral("首拼")}, {QStringLiteral("规格"), QStringLiteral("型号")},
        {QStringLiteral("条码"), QStringLiteral("条码")}, {QStringLiteral("适用"), QStringLiteral("适用")}};
    return entries;
}

QStringList pickerSearchCaptions() { return searchCaptions(pickerSearchEntries()); }

Statement pickerSearchStatement(const Dialect &dialect, const QString &entry, const QString &text)
{
    // This must come before the look-up, which would treat an empty entry as unknown. The text is
    // ignored here.
    if (entry.isEmpty())
        return pickerAllStatement();
    const SearchEntry *e = findSearchEntry(pickerSearchEntries(), entry);
    if (!e)
        return Statement::invalid(QStringLiteral("no search entry ") + entry);
    // No goods text holds a control character; some engines refuse a NUL.
    if (hasControlCharacters(text))
        return Sql::noRows(Table::goods, readColumns);
    return Sql::containsSearch(dialect, Table::goods, e->column, text, readColumns);
}

Statement pickerAllStatement() { return Sql::selectAll(Table::goods, readColumns); }

Statement pickerCategoryStatement(const QString &category)
{
    return Sql::exactMatch(Table::goods, QStringLiteral("分类"), category, readColumns);
}

Statement pickerBarcodeStatement(const QString &code) { return barcodeStatement(code, readColumns); }

QString stockValueText(const QString &quantity, const QString &price)
{
    // Rounding comes after the multiplication: 3 × 1.234 is 3.702 and gives "3.7", not 3 × 1.23.
    // When times() yields no value the text is empty.
    const std::optional<Money> value = Money::read(price).times(Quantity::read(quantity));
    return value ? value->rounded(2).text() : QString();
}

PickerListModel::PickerListModel(QObject *parent) : RecordTableModel(parent)
{
    setColumns(columnsFor(priceColumnFor(QString())));
}

bool PickerListModel::fillGoods(DbConnection &db, const Statement &statement, const QString &customerType)
{
    // The columns are set before the rows are filled, so that 单价 takes its text from the price
    // column of this customer type.
    setColumns(columnsFor(priceColumnFor(customerType)));
    return fillInSlices(db, statement);
}

PickedGoods PickerListModel::goodsAt(int row) const
{
    PickedGoods g;
    if (row < 0 || row >= rowCount())
        return g;
    g.id = text(row, PickerGoodsId).toLongLong();
    g.number = text(row, PickerNumber);
    g.name = text(row, PickerName);
    g.model = text(row, PickerModel);
    g.unit = text(row, PickerUnit);
    g.stock = Quantity::read(text(row, PickerQuantity));
    g.price = MoneyText::read(text(row, PickerPrice));
    return g;
}

QString PickerListModel::cell(int row, int column) const
{
    if (column == PickerTotal)
        return stockValueText(text(row, PickerQuantity), text(row, PickerPrice));
    return text(row, column);
}

QVariant PickerListModel::data(const QModelIndex &index, int role) const
{
    // The base class has no source for 合计, so the text roles are answered here, computed anew on
    // each call. Other roles, such as the alignment, are left to the base class.
    if (index.isValid() && index.column() == PickerTotal
        && (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole))
        return cell(index.row(), PickerTotal);
    return RecordTableModel::data(index, role);
}

} // namespace shopdesk
