/*
 * Defines the goods list and the low-stock list: their columns, the statements that select their
 * rows, and the captions and page arithmetic around them. A fill ends the previous one, loads the
 * supplier names by code, then reads the rows in slices. The models keep the texts as read, and
 * data() puts supplier names and totals in their place only when a cell is asked for. Code that
 * reads cells relies on column positions, so a change to a column list must be matched there.
 */
#include "inventory/inventorylist.h"

#include "common/money.h"
#include "common/numbertext.h"
#include "db/dbconnection.h"
#include "db/dialect.h"
#include "db/sqlshapes.h"
#include "db/tablenames.h"
#include "inventory/goods.h"

namespace shopdesk {

namespace {

// A null source leaves the source name empty, for a column that no stored field fills. 合计 is such
// a column; GoodsListModel::cell() computes it.
ListColumn column(const char16_t *header, int width, const char16_t *source)
{
    ListColumn c;
    c.header = QString::fromUtf16(header);
    c.width = width;
    c.source = source ? QString::fromUtf16(source) : QString();
    return c;
}

// Numbers line up on their last digit.
ListColumn number(const char16_t *header, int width, const char16_t *source)
{
    ListColumn c = column(header, width, source);
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

QString supplierName(const CodeMap &suppliers, const QString &code)
{
    return suppliers.value(code);
}

} // namespace

// The order must match GoodsColumn, because cell(), goodsRow() and data() address the cells
// through that enum.
QList<ListColumn> goodsListColumns()
{
    return {number(u"编号", 50, u"ID"),      column(u"单据", 105, u"单据"),   column(u"名称", 130, u"名称"),
            column(u"规格", 80, u"型号"),    number(u"进价", 60, u"进价"),    number(u"批价", 60, u"批价"),
            number(u"出价", 60, u"出价"),    number(u"数量", 80, u"数量"),    column(u"单位", 50, u"单位"),
            column(u"类别", 130, u"分类"),   column(u"进货商", 150, u"货商"), number(u"合计", 80, nullptr),
            column(u"条形码", 120, u"条码"), column(u"适用", 120, u"适用"),   column(u"介绍", 160, u"介绍")};
}

// 进货商 stands at index 8, and LowStockModel::data() tests for that number; moving the column means
// changing it there too.
QList<ListColumn> lowStockColumns()
{
    return {number(u"编号", 60, u"ID"),   column(u"名称", 130, u"名称"), column(u"型号", 80, u"型号"),
            number(u"进价", 60, u"进价"), number(u"批价", 60, u"批价"),  number(u"出价", 60, u"出价"),
            number(u"数量", 80, u"数量"), column(u"单位", 50, u"单位"),  column(u"进货商", 150, u"货商"),
            column(u"介绍", 160, u"介绍")};
}

int goodsPageSize(const QString &setting)
{
    // The range is checked while the value is still 64 bits wide, so the cast to int cannot cut it
    // off. A setting of 50 stays 50; 0, -5 and 2000000 all give 20.
    const qint64 size = wholeNumber(parseNumber(setting));
    return size <= 0 || size > 1000000 ? 20 : int(size);
}

int goodsPageCount(qint64 total, int pageSize)
{
    if (total <= 0 || pageSize <= 0)
        return 0;
    // Rounds up so that a part-filled last page counts: 41 rows at 20 a page give (41 + 19) / 20 =
    // 3, and 40 rows give 59 / 20 = 2.
    return int((total + pageSize - 1) / pageSize);
}

QString pagingCaption(int pages, int page)
{
    // The page shown never exceeds the page count: page 5 of 3 is shown as 3.
    return QStringLiteral("总页数：%1  当前页：%2").arg(pages).arg(qMin(page, pages));
}

Statement goodsPageStatement(const Dialect &dialect, int pageSize, int page)
{
    // Pages count from 1, so a page of 0 or below asks for the first one.
    return Sql::pageOfRows(dialect, Table::goods, pageSize, qMax(page, 1));
}

Statement allGoodsStatement()
{
    return Sql::selectAll(Table::goods);
}

Statement goodsOfCategoryStatement(const QString &category)
{
    return Sql::exactMatch(Table::goods, QStringLiteral("分类"), category);
}

Statement goodsRowStatement(qint64 id)
{
    return Sql::selectWhere(Table::goods, {}, {Sql::equals(QStringLiteral("ID"), id)});
}

const QList<SearchEntry> &goodsSearchEntries()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers that hold on to it.
    static const QList<SearchEntry> entries{
        {QStringLiteral("编号"), QStringLiteral("ID")},
        {QStringLiteral("首拼"), QStringLiteral("首拼")},
        {QStringLiteral("名称"), QStringLiteral("名称")},
        {QStringLiteral("规格"), QStringLiteral("型号")},
        // 货商 holds the supplier's code; a clerk types the supplier's name.
        {QStringLiteral("进货商"), QStringLiteral("货商"), Table::suppliers, QStringLiteral("数值"),
         QStringLiteral("货商名称")},
        {QStringLiteral("条形码"), QStringLiteral("条码")},
        {QStringLiteral("介绍"), QStringLiteral("介绍")},
        {QStringLiteral("适用"), QStringLiteral("适用")}};
    return entries;
}

Statement goodsSearchStatement(const Dialect &dialect, const QString &entry, const QString &text)
{
    const SearchEntry *e = findSearchEntry(goodsSearchEntries(), entry);
    if (!e)
        return {};
    // An entry without a code table searches its own column only. 进货商 is the one entry with a code
    // table, so its text is also matched against the names there.
    if (e->codeTable.isEmpty())
        return Sql::containsSearch(dialect, Table::goods, e->column, text);
    return Sql::containsSearchOrNamed(dialect, Table::goods, e->column, e->codeTable, e->codeColumn, e->nameColumn,
                                      text);
}

QString searchResultCaption(int found)
{
    return found > 0 ? QStringLiteral("查找结果：%1 条").arg(found) : QStringLiteral("没有找到符合条件的货品");
}

int lowStockThreshold(const QString &setting) { return int(wholeNumber(parseNumber(setting))); }

QString lowStockCaption(const QString &setting)
{
    return QStringLiteral(" 货存数量不足（") + setting + QStringLiteral("）时以下提示↓");
}

Statement lowStockStatement(const Dialect &dialect, int threshold)
{
    // The names are the source names of lowStockColumns(), so each shown column finds its field.
    // The small addition only absorbs rounding: with a threshold of 5, a quantity of 5 is listed
    // and 5.01 is not.
    return Sql::selectWhere(Table::goods, QString::fromUtf16(u"ID 名称 型号 进价 批价 出价 数量 单位 货商 介绍").split(u' '),
                            {Sql::numberAtMost(dialect, QStringLiteral("数量"), threshold + 1e-7)});
}

QString goodsRowTotal(const QString &price, const QString &quantity)
{
    return optionalMoneyText(goodsAmount(Money::read(price), Quantity::read(quantity)));
}

GoodsListModel::GoodsListModel(QObject *parent) : RecordTableModel(parent) { setColumns(goodsListColumns()); }

bool GoodsListModel::fillGoods(DbConnection &db, const Statement &statement)
{
    // The last list reads no further: where results stream, the look-up
    // below would otherwise have it read to its end first.
    abandonFill();
    // Names are looked up in this map whenever a cell is asked for and are not stored with the
    // rows, so the map has to match the list being filled.
    suppliers_ = loadCodeMap(db, Table::suppliers, QStringLiteral("数值"), QStringLiteral("货商名称"));
    return fillInSlices(db, statement);
}

QString GoodsListModel::cell(int row, int column) const
{
    if (column == GoodsSupplier)
        return supplierName(suppliers_, text(row, column));
    // Worked out from the stored price and quantity on each call, since the column has no source
    // field.
    if (column == GoodsTotal)
        return goodsRowTotal(text(row, GoodsPurchasePrice), text(row, GoodsQuantity));
    return text(row, column);
}

GoodsRow GoodsListModel::goodsRow(int row) const
{
    GoodsRow g;
    if (row < 0 || row >= rowCount())
        return g;
    g.id = text(row, GoodsId).toLongLong();
    g.number = text(row, GoodsNumber);
    g.name = text(row, GoodsName);
    g.model = text(row, GoodsModel);
    g.purchasePrice = MoneyText::read(text(row, GoodsPurchasePrice));
    g.wholesalePrice = readOptionalMoney(text(row, GoodsWholesalePrice));
    g.retailPrice = readOptionalMoney(text(row, GoodsRetailPrice));
    g.quantity = Quantity::read(text(row, GoodsQuantity));
    g.unit = text(row, GoodsUnit);
    g.category = text(row, GoodsCategory);
    // The same column read twice: cell() gives the supplier's name, text() the stored code.
    g.supplierName = cell(row, GoodsSupplier);
    g.supplierCode = text(row, GoodsSupplier);
    // The same calculation as the 合计 cell, but kept as an optional amount, so out of range stays
    // distinct from zero.
    g.total = goodsAmount(g.purchasePrice, g.quantity);
    g.barcode = text(row, GoodsBarcode);
    g.fits = text(row, GoodsFits);
    g.description = text(row, GoodsDescription);
    return g;
}

int GoodsListModel::rowOfId(qint64 id) const
{
    // The ID becomes text once and the loop compares strings, which relies on the ID cells holding
    // plain decimal digits.
    const QString wanted = QString::number(id);
    for (int r = 0; r < rowCount(); ++r) {
        if (text(r, GoodsId) == wanted)
            return r;
    }
    return -1;
}

QVariant GoodsListModel::data(const QModelIndex &index, int role) const
{
    // Only the roles that carry a cell's text are answered here; others, such as alignment, go to
    // the base class even for these two columns.
    if (index.isValid() && (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole)
        && (index.column() == GoodsSupplier || index.column() == GoodsTotal))
        return cell(index.row(), index.column());
    return RecordTableModel::data(index, role);
}

LowStockModel::LowStockModel(QObject *parent) : RecordTableModel(parent) { setColumns(lowStockColumns()); }

bool LowStockModel::fillLowStock(DbConnection &db, int threshold)
{
    // As the goods list: the last fill reads no further before the look-up.
    abandonFill();
    suppliers_ = loadCodeMap(db, Table::suppliers, QStringLiteral("数值"), QStringLiteral("货商名称"));
    return fillInSlices(db, lowStockStatement(db.dialect(), threshold));
}

QVariant LowStockModel::data(const QModelIndex &index, int role) const
{
    // Column 8 is 进货商. The edit role is not listed, so unlike in the goods list it goes to the
    // base class.
    if (index.isValid() && index.column() == 8 && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
        return supplierName(suppliers_, text(index.row(), 8));
    return RecordTableModel::data(index, role);
}

} // namespace shopdesk
