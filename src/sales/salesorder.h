#pragma once
// Storing sales orders (销售 with its lines in 销售详细) and the stock they
// take (库存.数量), and the state changes of an order: review, dispatch and
// delete. Each is one write transaction. A new line takes its stock from
// the goods bearing its 单据, a stored line gives back to the goods it took
// from, and stock changes under a row lock, so two workstations selling the
// last pieces of an article at once cannot both have them.
#include "common/money.h"
#include "db/numbering.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace shopdesk {

class DbConnection;

// The states of 销售.工单 in their order.
namespace SalesState {
inline const QString awaitingReview = QStringLiteral("待审核");
inline const QString awaitingDispatch = QStringLiteral("待发货");
inline const QString dispatched = QStringLiteral("已发货");
inline const QString settled = QStringLiteral("结单");
} // namespace SalesState

// The goods number of an article that is not kept in stock.
inline const QString customGoodsNumber = QStringLiteral("*");

// One line of an order, as the entry window lists it.
struct SalesLine {
    qint64 id = 0;       // 销售详细.ID; 0 for a line not stored yet
    QString goodsNumber; // 单据 of the goods ("*": custom goods, no stock)
    QString name;
    QString model; // 型号 (规格)
    QString unit;
    Quantity quantity;
    MoneyText price; // as typed, or as stored
    MoneyText total; // 合计

    bool operator==(const SalesLine &) const = default;
};

// Price × quantity as typed, exact ("12.7" × "3" is "38.1"); empty when
// either is not a number or the product is out of range.
QString salesLineTotal(const QString &price, const QString &quantity);
// The exact sum of the lines' 合计 (0 for no line).
Money salesOrderTotal(const QList<SalesLine> &lines);
// The order date stored in 销售.时间 and 销售详细.时间: yyyyMMdd.
QString salesOrderDate();

// The header of an order as stored.
struct SalesOrderHeader {
    QString number;       // 单据
    QString date;         // 时间 (yyyyMMdd)
    QString customer;     // 客户: the customer's 编号, or the name as typed when no customer bears it
    QString customerName; // 销售详细.客户 of every line
    QString customerType; // 类型
    QString salesperson;  // 经手人: the employee's 编号, or the text when no employee bears it
    QString pickUp;       // 提货
    QString note;         // 备注
};

// The code of a name for 客户 or 员工 columns: the 编号 of the first row of
// that table whose 姓名 equals the name; the name itself when none does (so
// a walk-in customer's name is not lost).
QString codeOrName(DbConnection &db, const QString &table, const QString &name);

enum class SalesSaveStatus {
    Saved,
    NumberTaken,   // an order with this number exists
    ShortOfStock,  // article() names the goods
    Settled,       // the order was settled meanwhile (edit)
    Missing,       // the order is gone (edit)
    Changed,       // the order is no longer what the edit window showed
    Invalid,       // a quantity that is not more than 0, or a sum past every amount; error() says which line
    Failed,        // a statement failed; error() says why
};

struct SalesSaveResult {
    SalesSaveStatus status = SalesSaveStatus::Failed;
    QString article; // the goods short of stock
    QString error;
    qint64 orderId = 0;
    bool ok() const { return status == SalesSaveStatus::Saved; }
};

// Stores a new order in the state "待审核": header, lines and the stock
// each line takes, all or nothing. The total 金额 is the exact sum of the
// lines' 合计.
SalesSaveResult saveNewSalesOrder(DbConnection &db, const SalesOrderHeader &header, const QList<SalesLine> &lines);
// The same under a number issued by storeNumbered(): header.number is what
// the window shows, `proposal` the number it proposed.
SalesSaveResult storeNewSalesOrder(DbConnection &db, const Settings &settings, SalesOrderHeader header,
                                   const QList<SalesLine> &lines, const QString &proposal, NumberedSave *numbering);

// The order as the edit window showed it: the page's row (客户 and 经手人
// by the names the grid shows for their codes) and the lines read when the
// window opened.
struct SalesOrderShown {
    QString customer;
    QString salesperson;
    QString pickUp;
    QString note;
    Money total;
    QList<SalesLine> lines;
};

// The changes of an edit, applied together: the header's 客户, 经手人, 提货
// and 备注, the lines removed, the quantity and price of the stored lines,
// the lines added, the stock each difference takes or gives back, and 金额
// summed over the lines the order keeps. 单据, 时间, 工单 and 类型 stay.
struct SalesOrderEdit {
    qint64 orderId = 0;
    SalesOrderHeader header; // number and date are those of the stored order
    QList<qint64> removedLineIds;
    QList<SalesLine> lines; // every line the order keeps (id 0: added now)
    SalesOrderShown shown;  // what the edit writes over
};
// Nothing is saved (Changed) once the stored order's 客户, 经手人, 提货,
// 备注, 金额 or lines differ from what the window showed.
SalesSaveResult saveSalesOrderEdit(DbConnection &db, const SalesOrderEdit &edit);

// The stored lines of the order with that number, in table order (only
// that order's: "XS1" does not take the lines of "XS10"). False when they
// could not be read.
bool readSalesLines(DbConnection &db, const QString &orderNumber, QList<SalesLine> *lines);

enum class SalesStepStatus { Done, WrongState, SettledForbidden, Missing, Failed };

// Review ("待审核" → "待发货") and dispatch ("待发货" → "已发货"): the state
// is changed only when the stored order is still in the state before, so a
// stale list on another workstation cannot skip a step.
SalesStepStatus reviewSalesOrder(DbConnection &db, qint64 orderId, QString *newState = nullptr);
SalesStepStatus dispatchSalesOrder(DbConnection &db, qint64 orderId, QString *newState = nullptr);

// Deletes the order and its lines; unless it was settled, the stock of its
// lines is given back, each line's to the goods it took from (its number,
// name and model together). Goods that are gone get nothing back (an
// article since created under their number neither); *goodsGone names
// them. A settled order may be deleted by an administrator only
// (SettledForbidden otherwise). The state is read inside the transaction,
// not taken from a list.
SalesStepStatus deleteSalesOrder(DbConnection &db, qint64 orderId, bool administrator,
                                 QStringList *goodsGone = nullptr);

} // namespace shopdesk
