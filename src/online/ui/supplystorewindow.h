#pragma once
// "供货仓库管理": the member's own goods on the platform. The platform has
// no service behind these buttons yet; the window says so.
#include <QWidget>

namespace shopdesk {

class SupplyStoreWindow : public QWidget {
    Q_OBJECT
public:
    explicit SupplyStoreWindow(QWidget *parent = nullptr);
};

} // namespace shopdesk
