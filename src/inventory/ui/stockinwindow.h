#pragma once
// "库存进货": adds a quantity to the goods row chosen on the inventory page
// and writes a line to the stock-in log.
#include "inventory/inventorylist.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace shopdesk {

struct Session;
class ScanBox;

class StockInWindow : public QDialog {
    Q_OBJECT
public:
    // goods: the goods list row the stock arrives for.
    StockInWindow(Session &session, const GoodsRow &goods, QWidget *parent = nullptr);

    qint64 currentStock() const { return stock_; }
    // The goods the booking is for.
    const GoodsRow &goods() const { return goods_; }

signals:
    // The booking was stored; the inventory page refreshes.
    void booked();

public slots:
    void book();
    // A scan in 编辑框_扫码: the goods carrying the code become the ones booked.
    void takeScannedGoods(const QString &typed);

private:
    void showGoods();
    void updateAmount();
    bool numbersValid();

    Session &session_;
    GoodsRow goods_;
    qint64 stock_ = 0;
    QLineEdit *date_ = nullptr;
    QLineEdit *number_ = nullptr;
    QComboBox *supplier_ = nullptr;
    QLineEdit *model_ = nullptr;
    QLineEdit *price_ = nullptr;
    QLineEdit *handler_ = nullptr;
    QLineEdit *quantity_ = nullptr;
    QLabel *stockLabel_ = nullptr;
    QLabel *amount_ = nullptr;
    QGroupBox *group_ = nullptr;
    ScanBox *scan_ = nullptr;
};

} // namespace shopdesk
