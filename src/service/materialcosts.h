#pragma once
// The material costs of a service order (业务费用): the lines the window
// "材料费用" collects and their one save, which stores every line and takes
// the goods out of 库存 together, or stores nothing at all.
#include "common/money.h"

#include <QList>
#include <QString>

namespace shopdesk {

class DbConnection;

// One line of the list, as shown: 单据 of the goods (empty for a line typed
// in), 名称, 规格, 数量, 单价, 合计.
struct MaterialCostLine {
    QString goodsNumber;
    QString name;
    QString model;
    Quantity quantity;
    MoneyText price; // as typed, or as the goods hold it
    MoneyText total;

    bool operator==(const MaterialCostLine &) const = default;
};

// Quantity × price as typed, exact; empty when either is not a number or the
// product is beyond any amount.
QString materialLineTotal(const QString &quantity, const QString &price);
// The exact sum of the lines' 合计 with two decimals ("0.00" for none).
QString materialCostsTotal(const QList<MaterialCostLine> &lines);

enum class MaterialCostStatus {
    Saved,
    ShortOfStock, // article() names the goods
    Settled,      // the order was settled meanwhile
    Returned,     // the order was returned meanwhile
    Missing,      // the order is gone
    Invalid,      // a line that cannot be stored; error() says which
    Failed,       // a statement failed; error() says why
};

struct MaterialCostResult {
    MaterialCostStatus status = MaterialCostStatus::Failed;
    QString article;
    QString error;
    bool ok() const { return status == MaterialCostStatus::Saved; }
};

// Stores the lines as 业务费用 rows of the order (业务编号 its 编号, 客户 its
// customer's 编号, 日期 today as DateText) and takes each line's quantity
// from stock: a line with a 单据 from the goods bearing it, a typed line
// from the first goods of the same 名称 and 型号 (none: goods not kept in
// stock, nothing taken). All in one write transaction: when the order is
// settled, returned or gone, a line is short of stock or a statement
// fails, nothing is stored and no stock changes.
MaterialCostResult saveMaterialCosts(DbConnection &db, qint64 orderId, const QList<MaterialCostLine> &lines);

} // namespace shopdesk
