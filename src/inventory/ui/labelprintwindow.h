#pragma once
// "打印标签": price labels for the goods selected on the inventory page, a
// quantity for each (its stock by default), on the label stock chosen
// (kept in version.ini [标签打印] 版式); "生成条码" first gives the goods
// without a barcode an in-store one.
#include "inventory/inventorylist.h"

#include <QDialog>

class QComboBox;
class QTableWidget;

namespace shopdesk {

struct Session;
struct GoodsLabel;

class LabelPrintWindow : public QDialog {
    Q_OBJECT
public:
    LabelPrintWindow(Session &session, const QList<GoodsRow> &goods, QWidget *parent = nullptr);

    // The labels the preview prints: each goods with a barcode as many
    // times as its quantity says.
    QList<GoodsLabel> labels() const;

signals:
    // Barcodes were stored (the inventory page lists them).
    void barcodesGiven();

public slots:
    void giveBarcodes();
    void preview();

private:
    Session &session_;
    QList<GoodsRow> goods_;
    QTableWidget *table_ = nullptr;
    QComboBox *layout_ = nullptr;
};

} // namespace shopdesk
