/*
 * Fills two models from a DeviceHistory, one row per repair and one per sale, and shows them as
 * read-only lists, one above the other. All of this happens in the constructor: each model is
 * filled first and then handed to listOf, which sets up the view around it. Nothing is reloaded
 * afterwards, so the window keeps showing the history it was given.
 */
#include "service/ui/devicehistorywindow.h"

#include "common/ui/formkit.h"
#include "common/ui/reportlist.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace shopdesk {
namespace {

// The model has to be set before the widths, because a header without sections ignores a width
// given to it. widths[c] belongs to column c.
QTreeView *listOf(const QString &objectName, QStandardItemModel *model, const QList<int> &widths, QWidget *parent)
{
    auto *view = named<QTreeView>(objectName, parent);
    view->setModel(model);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setAlternatingRowColors(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int c = 0; c < widths.size(); ++c)
        view->setColumnWidth(c, widths[c]);
    widenDateColumns(view, view->header());
    return view;
}

// The items are created without an owner; appendRow hands them to the model. With the default of
// -1 no column matches and the whole row keeps the normal alignment.
QList<QStandardItem *> cells(const QStringList &texts, int rightAligned = -1)
{
    QList<QStandardItem *> row;
    for (int c = 0; c < texts.size(); ++c) {
        auto *item = new QStandardItem(texts[c]);
        if (c == rightAligned)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row << item;
    }
    return row;
}

} // namespace

DeviceHistoryWindow::DeviceHistoryWindow(const QString &serial, const DeviceHistory &history, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("设备记录"));
    setWindowTitle(QStringLiteral("设备记录 - 机号 %1").arg(serial.trimmed()));
    resize(800, 420);

    repairs_ = new QStandardItemModel(0, 7, this);
    repairs_->setHorizontalHeaderLabels(
        QString::fromUtf16(u"业务编号 受理时间 完成时间 工单状态 故障 服务内容 合计").split(u' '));
    // A repair without a total gets an empty cell, not a zero. Index 6 is that seventh column.
    for (const DeviceRepair &r : history.repairs)
        repairs_->appendRow(cells({r.number, r.accepted, r.finished, r.job, r.fault, r.work, r.total ? r.total->fixedText(2) : QString()}, 6));
    sales_ = new QStandardItemModel(0, 4, this);
    sales_->setHorizontalHeaderLabels(QString::fromUtf16(u"销售单据 销售时间 名称 型号").split(u' '));
    for (const DeviceSale &s : history.sales)
        sales_->appendRow(cells({s.order, s.date, s.name, s.model}));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(history.repairs.isEmpty() ? QStringLiteral("维修记录：没有")
                                                           : QStringLiteral("维修记录（新的在前）："),
                                 this));
    layout->addWidget(
        listOf(QStringLiteral("超级列表框_设备维修"), repairs_, {120, 110, 110, 70, 140, 140, 70}, this), 2);
    layout->addWidget(new QLabel(history.sales.isEmpty() ? QStringLiteral("本店销售：没有")
                                                         : QStringLiteral("本店销售："),
                                 this));
    layout->addWidget(listOf(QStringLiteral("超级列表框_设备销售"), sales_, {110, 110, 220, 160}, this), 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("关闭"));
    layout->addWidget(buttons);
    // Close has the reject role, so the button box emits rejected for it.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

} // namespace shopdesk
