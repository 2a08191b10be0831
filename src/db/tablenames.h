#pragma once
// The names of the shop database's tables, each spelled here once: the
// definitions of schema.cpp and every statement of the engine name a table
// through these. The names are those of the shop's old database and stay
// as they are (existing databases keep working).
#include <QString>

namespace shopdesk::Table {

// Accounts, permissions and role templates.
inline const QString users = QStringLiteral("User1");
inline const QString permissions = QStringLiteral("权限");
inline const QString permissionTemplates = QStringLiteral("权限策略");

// Goods and stock.
inline const QString goods = QStringLiteral("库存");
inline const QString stockLog = QStringLiteral("进货日志");
// The goods category tree, stored whole in one row (商品分类.项目).
inline const QString categoryTree = QStringLiteral("商品分类");

// Sales orders and their item lines.
inline const QString salesOrders = QStringLiteral("销售");
inline const QString salesLines = QStringLiteral("销售详细");

// Service orders, their material cost lines, follow-up visits and complaints.
inline const QString serviceOrders = QStringLiteral("业务");
inline const QString serviceCosts = QStringLiteral("业务费用");
inline const QString followUps = QStringLiteral("回访记录");
inline const QString complaints = QStringLiteral("投诉");

// People.
inline const QString customers = QStringLiteral("客户");
inline const QString employees = QStringLiteral("员工");

// Expenses, debt accounts and the reviewed days.
inline const QString expenses = QStringLiteral("开支");
inline const QString expenseCategories = QStringLiteral("开支分类");
inline const QString debtAccounts = QStringLiteral("欠款");
inline const QString debtLines = QStringLiteral("欠款详细");
inline const QString repayments = QStringLiteral("回款记录");
// One row per reviewed day (营业数据).
inline const QString businessFigures = QStringLiteral("数据");

// The knowledge base and the reminders (计划任务).
inline const QString knowledgeBase = QStringLiteral("知识库");
inline const QString reminders = QStringLiteral("计划");

// The lookup lists other screens offer in their combo boxes.
inline const QString units = QStringLiteral("单位");
// The goods categories of the lookup lists (产品分类), each with its number.
inline const QString categories = QStringLiteral("分类");
inline const QString jobStates = QStringLiteral("工单状态");
inline const QString businessStates = QStringLiteral("业务状态");
inline const QString brands = QStringLiteral("品牌");
inline const QString suppliers = QStringLiteral("货商");
inline const QString positions = QStringLiteral("职位");
inline const QString temperaments = QStringLiteral("性格");
inline const QString incomes = QStringLiteral("收入");
inline const QString habits = QStringLiteral("嗜好");
inline const QString religions = QStringLiteral("信仰");
// The ways a sale's goods leave the shop (提货方式).
inline const QString pickUps = QStringLiteral("提货");
inline const QString customerTypes = QStringLiteral("客户类型");
inline const QString educations = QStringLiteral("学历");
inline const QString serviceTypes = QStringLiteral("服务类型");
inline const QString machineTypes = QStringLiteral("机器类型");

} // namespace shopdesk::Table
