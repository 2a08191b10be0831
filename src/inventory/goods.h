#pragma once
// Goods rows (库存) as the goods window stores them, and the first line of
// the stock-in log that a new goods row brings along.
#include "common/money.h"
#include "db/numbering.h"
#include "db/rowwrites.h"
#include "db/sqlshapes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace shopdesk {

class DbConnection;

// One line of 进货日志, in the table's column order.
struct StockLogLine {
    QString code;     // 编号: "新增" for a goods creation, the goods ID for a stock-in
    QString number;   // 单据
    QString name;     // 名称
    QString model;    // 型号
    Quantity quantity; // 数量
    MoneyText price;   // 进价
    QString date;      // 时间 (DateText)
    QString supplier;  // 供应商 (name)
    QString handler;   // 经手人
    Money amount;      // 应付金额

    static QStringList columns();
    QVariantList values() const;
    // The line as named column values of an insert.
    ColumnValues columnValues() const;
};

// The stored columns of a goods row.
struct GoodsFields {
    QString number;        // 单据
    QString name;          // 名称 (blanks already removed)
    QString initials;      // 首拼 (creation only)
    QString model;         // 型号
    QString barcode;       // 条码 (blanks already removed)
    // As typed (or as stored when the window left them alone).
    MoneyText purchasePrice;                 // 进价
    std::optional<MoneyText> wholesalePrice; // 批价, blank when none is given
    std::optional<MoneyText> retailPrice;    // 出价, blank when none is given
    Quantity quantity;                       // 数量
    QString unit;
    QString category;
    QString supplierCode; // 货商.数值 of the supplier, "-1" for none
    QString fits;         // 适用
    QString description;  // 介绍
    QByteArray picture;   // img
};

// Every blank removed, the full-width blank (U+3000) and TAB of Chinese
// input methods included ("HP 1020" -> "HP1020").
QString removeBlanks(const QString &text);
// Purchase price × quantity, exact, rounded once to one decimal; nothing
// when the product is out of range.
std::optional<Money> goodsAmount(const Money &price, const Quantity &quantity);

// Inserts the goods row and its first log line in one transaction; nothing
// is stored when either fails. The new row's ID goes to *newId. Here and in
// updateGoods a value longer than its column is refused before anything
// runs, on every engine (the reason in db.errorText()).
bool createGoods(DbConnection &db, const GoodsFields &goods, const StockLogLine &log, qint64 *newId = nullptr);
// The same under a number issued by storeNumbered(): goods.number is what
// the window shows, `proposal` the number it proposed; the log line takes
// the goods' number.
NumberedSave createNumberedGoods(DbConnection &db, const Settings &settings, GoodsFields goods, StockLogLine log,
                                 const QString &proposal);
// Changes a goods row by ID while the columns it writes still hold what
// `shown` (the row as the window showed it) holds: Changed when it was
// changed or deleted meanwhile. 单据, 首拼 and 数量 stay as stored: the
// quantity changes only through stock-in and sales, so a stale list value
// never overwrites a booking made meanwhile.
EditSave updateGoods(DbConnection &db, qint64 id, const GoodsFields &shown, const GoodsFields &goods);
// Number of goods rows; -1 when it cannot be read.
qint64 countGoods(DbConnection &db);
// Deletes the goods row with that ID (its stock-in log lines stay).
bool deleteGoods(DbConnection &db, qint64 id);
// The picture of the goods row with that ID (empty when none).
QByteArray readGoodsPicture(DbConnection &db, qint64 id);

// One entry of a lookup combo: its text and the number it carries.
struct LookupEntry {
    QString text;
    QString number;
};
// textColumn (and numberColumn when given) of every row in ID order.
QList<LookupEntry> lookupEntries(DbConnection &db, const QString &table, const QString &textColumn,
                                 const QString &numberColumn = QString());

} // namespace shopdesk
