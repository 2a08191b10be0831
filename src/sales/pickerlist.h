#pragma once
// What the item picker lists: goods in stock with the price of the chosen
// customer type and their stock value, found by a search, a category or
// listed whole.
#include "common/money.h"
#include "common/searchentry.h"
#include "db/recordtablemodel.h"
#include "db/statement.h"

#include <QString>
#include <QStringList>

namespace shopdesk {

class Dialect;
class DbConnection;

// Columns of the picker's list, in their order. PickerGoodsId is kept for
// the picture preview and never shown.
enum PickerColumn {
    PickerNumber = 0,   // 单据
    PickerName = 1,     // 名称
    PickerModel = 2,    // 型号, shown as 规格
    PickerUnit = 3,     // 单位
    PickerQuantity = 4, // 数量 in stock
    PickerPrice = 5,    // the price of the customer type
    PickerTotal = 6,    // stock value: 数量 × price
    PickerGoodsId = 7,  // ID of the goods row
    PickerColumnCount = 8
};

// The price column a customer type lists: 批价 for the trade buyer "同行",
// 出价 for every other type (the regular and the walk-in customer, and any
// type a shop added).
QString priceColumnFor(const QString &customerType);

// The entries of the 查找 combo, in their order.
const QList<SearchEntry> &pickerSearchEntries();
QStringList pickerSearchCaptions();

// The goods whose column of that entry contains the text literally
// (wildcards and quotes match themselves; a text with control characters
// finds nothing); every goods row for an empty
// entry; invalid (nothing to list) for an unknown entry. An empty text is
// the caller's: it empties the list without asking the database.
Statement pickerSearchStatement(const Dialect &dialect, const QString &entry, const QString &text);
// Every goods row.
Statement pickerAllStatement();
// The goods of one category (分类 equals the name).
Statement pickerCategoryStatement(const QString &category);
// The goods whose 条码 equals the scanned code (barcodeStatement).
Statement pickerBarcodeStatement(const QString &code);

// 数量 × price, exact, rounded once to two decimals, as plain number text
// (5 × 12.5 gives "62.5"); texts that are not numbers count 0.
QString stockValueText(const QString &quantity, const QString &price);

// One listed goods row as the picker hands it on.
struct PickedGoods {
    qint64 id = 0;
    QString number;   // 单据
    QString name;     // 名称
    QString model;    // 型号
    QString unit;     // 单位
    Quantity stock;   // 数量 in stock, as listed
    MoneyText price;  // the price of the listed customer type, as stored
};

class PickerListModel : public RecordTableModel {
    Q_OBJECT
public:
    explicit PickerListModel(QObject *parent = nullptr);

    // Fills in slices (fillInSlices) with the statement's goods priced for
    // the customer type.
    bool fillGoods(DbConnection &db, const Statement &statement, const QString &customerType);
    // The row as listed; a default PickedGoods (ID 0) outside the list.
    PickedGoods goodsAt(int row) const;
    QString cell(int row, int column) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

} // namespace shopdesk
