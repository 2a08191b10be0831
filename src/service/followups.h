#pragma once
// Follow-up visits (回访记录) and complaints (投诉) of service orders. A
// follow-up is allowed once per order and only after its settlement; it is
// stored and the order marked "已回访" together, with the order's state
// checked under its row lock. Complaints may be added to any order.
#include "db/numbering.h"

#include <QString>
#include <QStringList>

namespace shopdesk {

class DbConnection;

// 业务.回访 once an order was followed up.
inline const QString followedUpMark = QStringLiteral("已回访");

// The order a follow-up or complaint is about, as the window took it from
// the selected row of the service-order grid.
struct FollowUpOrder {
    qint64 id = 0;
    QString number;
    QString customer; // the customer's name as the grid shows it
    QString worker;   // the worker's name as the grid shows it
    QString brand;
    QString model;
};

// A 回访记录 row.
struct FollowUp {
    QString orderNumber; // 业务编号
    QString number;      // 编号
    QString date;        // 回访日期 (DateText)
    QString customer;    // 回访客户: the customer's name
    QString brand;       // 品牌
    QString model;       // 型号
    QString visitor;     // 回访人: the employee's name
    QString method;      // 回访方式
    QString opinion;     // 客户评价
    QString running;     // 运行情况
    QString advice;      // 客户建议
};

// A 投诉 row.
struct Complaint {
    QString orderNumber; // 业务编号
    QString number;      // 编号
    QString date;        // 时间 (DateText)
    QString customer;    // 客户: the customer's name
    QString brand;       // 品牌
    QString model;       // 型号
    QString content;     // 内容
    QString accused;     // 投诉人: the employee complained about
    QString method;      // 投诉方式
    QString handling;    // 是否处理
    QString result;      // 处理结果
};

enum class FollowUpStatus {
    Allowed,        // (the check) / Saved (the save)
    AlreadyVisited, // 回访 is "已回访"
    Returned,       // 工单 "退返"
    NotSettled,     // 工单 is not "结单"
    Missing,        // no such order
    Changed,        // the order's 编号, 品牌 or 型号 differ from those the window took
    Invalid,        // a text too long for its column; the error says which
    Failed,         // a statement failed
};

struct FollowUpResult {
    FollowUpStatus status = FollowUpStatus::Failed;
    QString error;
    bool ok() const { return status == FollowUpStatus::Allowed; }
};

// Whether the stored order may be followed up now (refusals in the order a
// clerk is told them: already visited, returned, not settled).
FollowUpResult followUpAllowed(DbConnection &db, qint64 orderId);
// Stores the follow-up and sets the order's 回访 to "已回访" in one write
// transaction, re-checking the order under its row lock (its state, then
// that it is still the order the window took); Allowed when both are
// stored, nothing stored otherwise.
FollowUpResult saveFollowUp(DbConnection &db, const FollowUpOrder &order, const FollowUp &followUp);
// Stores the complaint while the order is still there as the window took
// it (Missing, Changed otherwise); Allowed when it is stored.
FollowUpResult addComplaint(DbConnection &db, const FollowUpOrder &order, const Complaint &complaint);
// Both under a number issued by storeNumbered() (the window only shows it);
// the number stored goes to *numbering.
FollowUpResult saveNumberedFollowUp(DbConnection &db, const Settings &settings, const FollowUpOrder &order,
                                    FollowUp followUp, NumberedSave *numbering);
FollowUpResult addNumberedComplaint(DbConnection &db, const Settings &settings, const FollowUpOrder &order,
                                    Complaint complaint, NumberedSave *numbering);

// The entries of the window's lists, in table order: every 品牌.品牌 and
// every 员工.姓名. False when a list could not be read.
bool readBrands(DbConnection &db, QStringList *brands);
bool readEmployeeNames(DbConnection &db, QStringList *names);

} // namespace shopdesk
