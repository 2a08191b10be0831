#pragma once
// Helpers of the test executables that drive windows.
#include <QAbstractItemModel>
#include <QString>
#include <QTableView>
#include <QTest>
#include <QWidget>

#include <memory>

namespace shopdesk::test {

// With SHOPDESK_SCREENSHOTS naming a folder, the widget as shown is saved
// there as name.png, to be looked at by a person.
inline void saveShot(QWidget *widget, const QString &name)
{
    if (!qEnvironmentVariableIsSet("SHOPDESK_SCREENSHOTS"))
        return;
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget));
    widget->grab().save(qEnvironmentVariable("SHOPDESK_SCREENSHOTS") + u'/' + name + QStringLiteral(".png"));
}

// A grid on the model, shown as a page shows its list and kept at its last
// row as a clerk scrolling down does: the view fetches the rest of a list
// that fills in slices the way views do.
inline std::unique_ptr<QTableView> gridAtTheEnd(QAbstractItemModel *model)
{
    auto grid = std::make_unique<QTableView>();
    grid->setModel(model);
    grid->resize(400, 200);
    const auto toTheEnd = [view = grid.get()] { view->scrollToBottom(); };
    QObject::connect(model, &QAbstractItemModel::rowsInserted, grid.get(), toTheEnd);
    QObject::connect(model, &QAbstractItemModel::modelReset, grid.get(), toTheEnd);
    grid->show();
    return grid;
}

} // namespace shopdesk::test
