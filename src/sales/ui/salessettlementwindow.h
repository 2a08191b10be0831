#pragma once
// "销售结单操作": settling the order selected on the sales page, paid
// ("普通结单") or on a debt account ("欠款结单") found by its pinyin
// initials, and printing the order with a note (printing does not settle).
#include "sales/saleslist.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace shopdesk {

struct Session;
struct OrderPrintout;

class SalesSettlementWindow : public QDialog {
    Q_OBJECT
public:
    SalesSettlementWindow(Session &session, const SalesOrderRow &order, QWidget *parent = nullptr);

    // The printed order as the print button builds it; *linesRead false
    // when the order's lines could not be read.
    OrderPrintout printout(bool *linesRead = nullptr) const;

signals:
    // The order was settled (the sales page lists the orders again).
    void settled();

public slots:
    void kindChosen();
    void searchAccounts();
    void accountChosen(int index);
    void settle();
    void print();

private:
    void buildControls();
    bool onAccount() const;

    Session &session_;
    SalesOrderRow order_;
    QComboBox *kind_ = nullptr;
    QLineEdit *initials_ = nullptr;
    QComboBox *account_ = nullptr;
    QLabel *credit_ = nullptr;
    QDateEdit *date_ = nullptr;
    QLineEdit *note_ = nullptr;
    QLabel *total_ = nullptr;
    QPushButton *printButton_ = nullptr;
    QPushButton *settleButton_ = nullptr;
    QPushButton *closeButton_ = nullptr;
};

} // namespace shopdesk
