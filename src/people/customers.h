#pragma once
// Customer rows (客户) as the customer window stores them, and the customer
// number drawn from the workstation's counters.
#include "db/numbering.h"
#include "db/rowwrites.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace shopdesk {

class DbConnection;
class Settings;

// The stored columns of a customer row.
struct Customer {
    qint64 id = 0;       // ID (read only)
    QString number;      // 编号
    QString name;        // 姓名
    QString initials;    // 首拼
    QString english;     // 英文
    QString age;         // 年龄
    QString sex;         // 性别
    QString temperament; // 性格
    QString education;   // 学历
    QString religion;    // 信仰
    QString type;        // 类型
    QString income;      // 收入
    QString habits;      // 嗜好
    QString company;     // 单位
    QString position;    // 职位
    QString mobile;      // 手机
    QString phone;       // 电话
    QString homepage;    // 主页
    QString email;       // 邮箱
    QString idCard;      // 身份证
    QString hometown;    // 故乡
    QString address;     // 地址
    QString note;        // 备注
    QByteArray photo;    // 头像
    QString added;       // 时间 (DateText of the day the row was added)
};

// A text column of 客户 and the field that holds it.
struct CustomerTextColumn {
    QString column;
    QString Customer::*field;
};
// Every text column, in table order (编号 first, 时间 last).
const QList<CustomerTextColumn> &customerTextColumns();

// 姓名, 性别, 类型, 手机, 电话 and 地址 are all non-empty.
bool hasRequiredFields(const Customer &customer);
// "<column>不能超过N个字！" for the first text longer than its column holds;
// empty when every text fits.
QString customerTextProblem(const Customer &customer);
inline const QString requiredFieldsMessage =
    QStringLiteral("姓名,性别,类型,手机,座机,住址 属于必须输入，内容不能为空！");

// Inserts the row with every column, photo included, in one write
// transaction. The new row's ID goes to *newId.
bool addCustomer(DbConnection &db, const Customer &customer, qint64 *newId = nullptr);
// Changes every column of the row shown.id except 编号 and 时间 (the photo
// included) in one write transaction, while those columns still hold what
// `shown` (the row as the window read it) holds: Changed when the row was
// changed or deleted meanwhile.
EditSave updateCustomer(DbConnection &db, const Customer &shown, const Customer &customer);
// Deletes the row with that ID. Sales, service orders and debts naming the
// customer stay as they are.
bool deleteCustomer(DbConnection &db, qint64 id);
// The row with that ID, photo included; nothing when there is none.
std::optional<Customer> readCustomer(DbConnection &db, qint64 id);

// The texts of one column of a lookup table, in table order (the profile
// combos of the customer window); empty when the table is missing.
QStringList lookupTexts(DbConnection &db, const QString &table, const QString &column);

// The next customer number (prefix + DayDigits + sequence, no separator).
ProposedNumber proposeCustomerNumber(const Settings &settings);
// Stores a new customer through storeNumbered(): customer.number is what the
// window shows, `proposal` the number it proposed.
NumberedSave addNumberedCustomer(DbConnection &db, const Settings &settings, Customer customer,
                                 const QString &proposal);

} // namespace shopdesk
