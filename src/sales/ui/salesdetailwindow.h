#pragma once
// "销售详细/打印": the lines of an order, searchable across every order by
// order number, name, model, day, month or year, with their total and a
// printed list.
#include "db/statement.h"
#include "sales/saleslist.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPrinter;
class QTableView;

namespace shopdesk {

struct Session;
class RecordTableModel;

class SalesDetailWindow : public QDialog {
    Q_OBJECT
public:
    // Opens on the lines of that order.
    SalesDetailWindow(Session &session, const SalesOrderRow &order, QWidget *parent = nullptr);

    RecordTableModel *model() const { return model_; }
    // Prints the grid as the print button does, onto this printer.
    void printTo(QPrinter *printer) const;

public slots:
    void search();
    void print();
    // The order the window was opened for, as the sales-order form (a
    // settled order too: the settlement window no longer opens for it).
    void printOrderForm();

private:
    void entryChanged();
    void fillFrom(const Statement &statement);
    void updateTotal();

    Session &session_;
    SalesOrderRow order_;
    RecordTableModel *model_ = nullptr;
    QTableView *grid_ = nullptr;
    QComboBox *entry_ = nullptr;
    QLineEdit *text_ = nullptr;
    QDateEdit *day_ = nullptr;
    QLabel *total_ = nullptr;
    QLabel *count_ = nullptr;
};

} // namespace shopdesk
