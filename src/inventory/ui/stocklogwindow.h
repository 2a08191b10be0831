#pragma once
// "进货日志查询": lists, searches, totals and prints the stock-in log.
#include "db/statement.h"

#include <QDialog>

class QComboBox;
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

public slots:
    void search();
    void print();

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
};

} // namespace shopdesk
