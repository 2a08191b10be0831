#pragma once
// "进货日志查询": lists, searches, totals and prints the stock-in log.
#include "db/statement.h"

#include "inventory/goods.h"

#include <QDialog>
#include <QPointer>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPrinter;
class QTableView;
class QToolButton;

namespace shopdesk {

struct Session;
class RecordTableModel;

class StockLogWindow : public QDialog {
    Q_OBJECT
public:
    explicit StockLogWindow(Session &session, QWidget *parent = nullptr);

    RecordTableModel *model() const { return model_; }
    // Prints the grid as the print button does, onto this printer.
    void printTo(QPrinter *printer) const;
    // The log line of the grid's selected row; empty when none is selected.
    StockLogLine selectedLine() const;
    // The date picker while it is shown.
    QFrame *datePicker() const { return datePicker_; }

public slots:
    void search();
    void print();
    void pickDate();

private:
    void entryChanged();
    void fillFrom(const Statement &statement);
    void updateTotal();

    Session &session_;
    RecordTableModel *model_ = nullptr;
    QTableView *grid_ = nullptr;
    QComboBox *entry_ = nullptr;
    QLineEdit *text_ = nullptr;
    QToolButton *calendar_ = nullptr;
    QLabel *total_ = nullptr;
    QPointer<QFrame> datePicker_;
};

} // namespace shopdesk
