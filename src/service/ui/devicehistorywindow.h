#pragma once
// "设备记录": the earlier repairs of one device and the sales that name it.
#include "service/devicehistory.h"

#include <QDialog>

class QStandardItemModel;

namespace shopdesk {

class DeviceHistoryWindow : public QDialog {
    Q_OBJECT
public:
    DeviceHistoryWindow(const QString &serial, const DeviceHistory &history, QWidget *parent = nullptr);

    QStandardItemModel *repairs() const { return repairs_; }
    QStandardItemModel *sales() const { return sales_; }

private:
    QStandardItemModel *repairs_ = nullptr;
    QStandardItemModel *sales_ = nullptr;
};

} // namespace shopdesk
