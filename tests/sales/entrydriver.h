#pragma once
// Driving the sales entry window as a clerk does: goods through its item
// picker.
#include "testsupport.h"

#include "sales/ui/itempicker.h"
#include "sales/ui/salesentrywindow.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

namespace shopdesk::test {

// Through "添加商品(&W)": the item picker finds the goods by name and
// inserts the quantity with the price of the customer type chosen.
inline void pickGoods(SalesEntryWindow &w, const QString &name, const QString &quantity, const QString &type)
{
    child<QPushButton>(&w, QStringLiteral("按钮_选择商品"))->click();
    ItemPicker *p = w.picker();
    QVERIFY(p);
    child<QComboBox>(p, QStringLiteral("组合框_分类"))->setCurrentText(type);
    child<QComboBox>(p, QStringLiteral("组合框1"))->setCurrentText(QStringLiteral("名称"));
    child<QLineEdit>(p, QStringLiteral("编辑框_查询"))->setText(name);
    QVERIFY(p->goods()->rowCount() > 0);
    p->goodsList()->selectionModel()->select(p->goods()->index(0, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    child<QLineEdit>(p, QStringLiteral("编辑框_数量"))->setText(quantity);
    child<QPushButton>(p, QStringLiteral("按钮_插入"))->click();
    child<QPushButton>(p, QStringLiteral("按钮_关闭"))->click();
}

} // namespace shopdesk::test
