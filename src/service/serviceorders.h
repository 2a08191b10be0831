#pragma once
// Service orders (业务): the row the service-order form stores, its number,
// deletion with its cost lines, and the overdue rule of the alerts list.
#include "common/repairprintout.h"
#include "db/numbering.h"
#include "db/recordtablemodel.h"
#include "db/statement.h"
#include "db/rowwrites.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace shopdesk {

class DbConnection;
class Dialect;
class Settings;

struct ServiceOrder {
    qint64 id = 0;          // ID (read only)
    QString number;         // 编号
    QString accepted;       // 受理 (DateText)
    QString expected;       // 预计 (DateText)
    QString finished;       // 完成 (DateText, written by the settlement)
    QString customer;       // 客户: the customer's 编号
    QString mobile;         // 手机
    QString phone;          // 电话
    QString business;       // 业务
    QString job;            // 工单
    QString fault;          // 故障
    QString symptom;        // 现象
    QString brand;          // 品牌
    QString model;          // 型号
    QString chassis;        // 机芯
    QString serial;         // 机号
    QString serviceType;    // 服务类型
    QString serviceContent; // 服务内容
    QString record;         // 记录
    QString machine;        // 机器
    QString accessories;    // 附件
    QString worker;         // 工作员: the employee's 编号
    QString address;        // 地址
    QString followedUp;     // 回访
    QString note;           // 备注
    Money total;            // 合计
    Money performance;      // 业绩
    QByteArray picture;     // img
};

// A text column of 业务 and the field that holds it.
struct ServiceTextColumn {
    QString column;
    QString ServiceOrder::*field;
};
// Every text column, in table order (合计 and 业绩 hold amounts).
const QList<ServiceTextColumn> &serviceTextColumns();

// Inserts the columns the form writes (not 完成, 回访, 合计 or 业绩) and the
// picture, in one write transaction; false when the row could not be stored
// (a number already in use among them). The new row's ID goes to *newId.
bool addServiceOrder(DbConnection &db, const ServiceOrder &order, qint64 *newId = nullptr);
// The same under a number issued by storeNumbered() (the window only shows it).
NumberedSave addNumberedServiceOrder(DbConnection &db, const Settings &settings, ServiceOrder order);
// Changes what the edit form may change (not 编号, 受理 or 客户), the
// picture included, in one write transaction, of the order shown.id while
// those columns still hold what `shown` (the order as the window read it)
// holds: Closed once it is settled (结单), Changed when it was changed or
// deleted meanwhile.
EditSave updateServiceOrder(DbConnection &db, const ServiceOrder &shown, const ServiceOrder &order);
// Deletes the order and its cost lines (业务费用 whose 业务编号 equals its
// number) together: either both go or nothing does.
bool deleteServiceOrder(DbConnection &db, qint64 id);
// The row with that ID, picture included.
std::optional<ServiceOrder> readServiceOrder(DbConnection &db, qint64 id);

// The cost lines (业务费用) of exactly that order number, in ID order, for
// its repair sheet; *ok false when they could not be read whole.
QList<RepairSheetLine> readCostLines(DbConnection &db, const QString &orderNumber, bool *ok = nullptr);

// The customers the form's customer combo offers, the columns of their list.
enum CustomerChoiceColumn { ChoiceNumber = 0, ChoiceName, ChoiceMobile, ChoicePhone, ChoiceAddress };
QList<ListColumn> customerChoiceColumns();
// The customers whose 首拼 contains the typed text (literally), in table order.
Statement customersWithInitialsStatement(const Dialect &dialect, const QString &typed);
// The 姓名 of the row of 客户 or 员工 whose 编号 is code; "" when none is
// (*ok false when it could not be read).
QString nameOfCode(DbConnection &db, const QString &table, const QString &code, bool *ok = nullptr);

// The proposal the form shows when it opens.
ProposedNumber proposeServiceNumber(const Settings &settings);

// Hours past the expected day as the alerts count them: years of 365 days,
// months of 30 days, each difference with its sign; 0 when the DateText
// cannot be split at 年, 月 and 日.
qint64 overdueHours(const QString &expectedDateText, const QDate &today);
// [业务管理] 业务超时提醒; a missing or unreadable value counts as 0.
qint64 overdueThresholdHours(const Settings &settings);
// Open (neither 结单 nor 修好) and at least `threshold` hours past its day.
bool isOverdue(const QString &job, const QString &expectedDateText, const QDate &today, qint64 threshold);

} // namespace shopdesk
