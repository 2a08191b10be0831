/*
 * Builds a window with a row of disabled buttons, an empty list and a note; no button is connected
 * to anything, and no goods are loaded.
 */
#include "online/ui/supplystorewindow.h"

#include "common/ui/formkit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace shopdesk {

// Qt::Window keeps it a window of its own even when it has a parent.
SupplyStoreWindow::SupplyStoreWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("供货仓库管理"));
    // Closing deletes the object, so it must be created with new, and no plain pointer to it may
    // be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *buttons = new QHBoxLayout;
    for (const QString &caption : {QStringLiteral("货物添加"), QStringLiteral("货物上架"), QStringLiteral("货物促销"),
                                   QStringLiteral("货物推荐"), QStringLiteral("销售管理"), QStringLiteral("评分管理")}) {
        auto *b = named<QPushButton>(QStringLiteral("按钮_") + caption, caption, this);
        b->setEnabled(false);
        b->setToolTip(QStringLiteral("平台尚未开放此功能"));
        buttons->addWidget(b);
    }
    auto *list = named<QListWidget>(QStringLiteral("列表框_仓库"), this);
    auto *note = new QLabel(QStringLiteral("供货仓库的功能将随平台开放。"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(list, 1);
    layout->addWidget(note);
    resize(560, 360);
}

} // namespace shopdesk
