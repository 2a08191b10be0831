#pragma once
// Employees (员工): the row the employee window stores, the employee
// number, the employee grid and its searches, and an employee's performance
// (the settled service orders the employee worked on).
#include "common/money.h"
#include "db/numbering.h"
#include "db/recordtablemodel.h"
#include "db/rowwrites.h"
#include "db/statement.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace shopdesk {

class DbConnection;
class Dialect;
class Settings;

struct Employee {
    qint64 id = 0;       // ID (read only)
    QString number;      // 编号
    QString name;        // 姓名
    QString age;         // 年龄
    QString sex;         // 性别
    QString position;    // 职位
    QString idCard;      // 身份证
    QString mobile;      // 手机
    QString phone;       // 电话
    QString address;     // 地址
    QString basePay;     // 底薪
    QString allowance;   // 津贴
    QString insurance;   // 保险
    QString hired;       // 上岗时间
    QString payDay;      // 发放时间
    QString note;        // 备注
};

// 姓名, 年龄, 性别, 职位, 身份证, 手机, 底薪, 上岗时间 and 发放时间 are non-empty.
bool hasRequiredFields(const Employee &employee);
inline const QString employeeRequiredMessage = QStringLiteral("各项内容不能为空！");

// Inserts the fifteen columns the window writes (not 工资 or 领取时间).
bool addEmployee(DbConnection &db, const Employee &employee, qint64 *newId = nullptr);
// The same under a number issued by storeNumbered() (the window only shows it).
NumberedSave addNumberedEmployee(DbConnection &db, const Settings &settings, Employee employee);
// Changes every written column but 编号 and 姓名 of the row shown.id, while
// they still hold what `shown` (the row as the window showed it) holds.
EditSave updateEmployee(DbConnection &db, const Employee &shown, const Employee &employee);
bool deleteEmployee(DbConnection &db, qint64 id);

// The proposal the window shows: prefix + yyyyMMdd + (员工尾号 + 1), never
// reset by the date.
ProposedNumber proposeEmployeeNumber(const Settings &settings);
// The date text proposed as hiring date and pay day: yyyyMMdd.
QString employeeDateText(const QDate &day);

// Number and name of every employee, in table order (the worker combos).
struct EmployeeChoice {
    QString number;
    QString name;
};
QList<EmployeeChoice> employeeChoices(DbConnection &db);

// Grid columns the page reads the selected row by.
enum EmployeeGridColumn {
    EmployeeId = 0,
    EmployeeNumber = 1,
    EmployeeName = 2,
    EmployeeAge = 3,
    EmployeeSex = 4,
    EmployeePosition = 5,
    EmployeeIdCard = 6,
    EmployeeMobile = 7,
    EmployeePhone = 8,
    EmployeeAddress = 9,
    EmployeeBasePay = 10,
    EmployeeAllowance = 11,
    EmployeeInsurance = 12,
    EmployeeHired = 14,
    EmployeePayDay = 15,
    EmployeeNote = 17,
    EmployeeGridColumnCount = 18
};
QList<ListColumn> employeeGridColumns();
Statement allEmployeesStatement();
QStringList employeeSearchEntries();
// The employees whose column of the entry contains the typed text
// literally; invalid for an unknown entry.
Statement employeeSearchStatement(const Dialect &dialect, const QString &entry, const QString &typed);

// Performance grid.
enum PerformanceColumn { PerformanceTotal = 10, PerformanceValue = 11 };
QList<ListColumn> performanceColumns(const CodeMap *customers);
enum class PerformancePeriod { ThisMonth, Today, All };
QStringList performancePeriodEntries(); // 本月, 本日, 全部
// The settled orders (工单 结单) of exactly that employee number, settled
// (完成) this month, today or at any time.
Statement performanceStatement(const Dialect &dialect, const QString &employeeNumber, PerformancePeriod period,
                               const QDate &today);

// Turns the customer numbers of the performance rows into names (the first
// customer of each number; an unknown number stays), reading only those
// customers.
void nameCustomersOfPerformance(DbConnection &db, RecordTableModel &rows);

struct PerformanceTotals {
    Money business;    // sum of 合计
    Money performance; // sum of 业绩
};
PerformanceTotals performanceTotals(const RecordTableModel &rows);
// " 客户维修表↓     业务总额：150.5 元    业绩总额：15 元"
QString performanceLabel(const PerformanceTotals &totals);

} // namespace shopdesk
