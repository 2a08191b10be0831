#pragma once
// What the inventory page lists: the goods list and the low-stock list,
// their paging, searches and the low-stock rule.
#include "common/money.h"
#include "common/searchentry.h"
#include "db/recordtablemodel.h"
#include "db/statement.h"

#include <QString>
#include <QStringList>

namespace shopdesk {

class Dialect;
class DbConnection;
class RecordSet;

// One row of the goods list as shown: what the goods and stock-in windows
// take from the selected row.
struct GoodsRow {
    qint64 id = 0;          // ID
    QString number;         // 单据
    QString name;           // 名称
    QString model;          // 型号 (shown as 规格)
    MoneyText purchasePrice;                 // 进价, as stored
    std::optional<MoneyText> wholesalePrice; // 批价 (blank: none)
    std::optional<MoneyText> retailPrice;    // 出价 (blank: none)
    Quantity quantity;                       // 数量
    QString unit;                            // 单位
    QString category;                        // 分类
    QString supplierName;                    // the name of the supplier whose code 货商 holds; "" when unknown
    QString supplierCode;                    // 货商 as stored
    std::optional<Money> total;              // 合计: 进价 × 数量, one decimal; none when out of range
    QString barcode;                         // 条码
    QString fits;                            // 适用
    QString description;                     // 介绍
};

// Columns of the goods list in their order.
enum GoodsColumn {
    GoodsId = 0,
    GoodsNumber = 1,
    GoodsName = 2,
    GoodsModel = 3,
    GoodsPurchasePrice = 4,
    GoodsWholesalePrice = 5,
    GoodsRetailPrice = 6,
    GoodsQuantity = 7,
    GoodsUnit = 8,
    GoodsCategory = 9,
    GoodsSupplier = 10,
    GoodsTotal = 11,
    GoodsBarcode = 12,
    GoodsFits = 13,
    GoodsDescription = 14,
    GoodsColumnCount = 15
};

QList<ListColumn> goodsListColumns();
QList<ListColumn> lowStockColumns();

// The page size of the [库存不足] 业显示 setting: 20 when it is empty, not a
// number, 0 or negative.
int goodsPageSize(const QString &setting);
// Pages needed for total rows (0 for an empty table).
int goodsPageCount(qint64 total, int pageSize);
// An empty table has no page to be on: "总页数：0  当前页：0".
QString pagingCaption(int pages, int page);

// Statements listing goods rows (every column but the picture).
Statement goodsPageStatement(const Dialect &dialect, int pageSize, int page);
Statement allGoodsStatement();
Statement goodsOfCategoryStatement(const QString &category);
// The goods row of that ID.
Statement goodsRowStatement(qint64 id);
// The entries of the page's 查找 combo, in their order.
const QList<SearchEntry> &goodsSearchEntries();
// The search of an entry of the 查找 combo; invalid for an unknown entry.
// 进货商 finds goods whose supplier code or supplier name holds the text.
Statement goodsSearchStatement(const Dialect &dialect, const QString &entry, const QString &text);
// The paging caption's text after a search or a category filter.
QString searchResultCaption(int found);

// Low stock: the quantity (the number its text starts with, 0 when none,
// see Dialect::leadingNumber) minus the threshold is at most 1e-7.
int lowStockThreshold(const QString &setting);
QString lowStockCaption(const QString &setting);
// The goods with low stock, in ID order, with the columns of the low-stock
// list: the database finds them.
Statement lowStockStatement(const Dialect &dialect, int threshold);

// 进价 × 数量, exact, rounded once to one decimal; empty when out of range.
QString goodsRowTotal(const QString &price, const QString &quantity);

// The goods list: supplier codes are shown as names (empty when the code
// is unknown) and 合计 is computed from the row.
class GoodsListModel : public RecordTableModel {
    Q_OBJECT
public:
    explicit GoodsListModel(QObject *parent = nullptr);

    // Fills in slices (fillInSlices) with the rows of the statement, with one
    // supplier look-up per fill, read before the rows.
    bool fillGoods(DbConnection &db, const Statement &statement);
    // The row as shown; a default GoodsRow (ID 0) outside the list.
    GoodsRow goodsRow(int row) const;
    // The list row of the goods with that ID, or -1.
    int rowOfId(qint64 id) const;
    QString cell(int row, int column) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    CodeMap suppliers_;
};

// The low-stock list: the rows of lowStockStatement, in slices
// (fillInSlices), supplier codes shown as names.
class LowStockModel : public RecordTableModel {
    Q_OBJECT
public:
    explicit LowStockModel(QObject *parent = nullptr);
    // As fillInSlices, with one supplier look-up per fill.
    bool fillLowStock(DbConnection &db, int threshold);
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    CodeMap suppliers_;
};

} // namespace shopdesk
