/*
 * Builds item models from plain string lists, so a test can export a grid without a view or a
 * database.
 */
#pragma once
// A small stock list with Chinese text shared by the export tests.
#include <QStandardItemModel>
#include <QStringList>

#include <memory>

namespace shopdesk::test {

// The headers set the number of columns, and cells missing from a short row get no item. The model
// owns its items.
inline std::unique_ptr<QStandardItemModel> makeModel(const QStringList &headers, const QList<QStringList> &rows)
{
    auto model = std::make_unique<QStandardItemModel>(int(rows.size()), int(headers.size()));
    model->setHorizontalHeaderLabels(headers);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c)
            model->setItem(r, c, new QStandardItem(rows.at(r).at(c)));
    return model;
}

// The second price is empty on purpose but still gets an item.
inline std::unique_ptr<QStandardItemModel> stockModel()
{
    return makeModel({QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("单价")},
                     {{QStringLiteral("1"), QStringLiteral("鼠标"), QStringLiteral("89.50")},
                      {QStringLiteral("2"), QStringLiteral("键盘"), QString()}});
}

} // namespace shopdesk::test
