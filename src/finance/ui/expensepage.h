#pragma once
// The expense page "日常开支": the day book grid with its totals, the period,
// search and category filters, and the entry fields that add, change and
// delete an entry; print and export of the grid.
#include "common/money.h"
#include "common/ui/shellpage.h"
#include "db/statement.h"
#include "finance/expenses.h"

#include <QWidget>
#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace shopdesk {

struct Session;
class RecordTableModel;

class ExpensePage : public QWidget, public ShellPage {
    Q_OBJECT
public:
    explicit ExpensePage(Session &session, QWidget *parent = nullptr);

    RecordTableModel *model() const { return model_; }
    QTableView *grid() const { return grid_; }
    int selectedRow() const;
    // Prints the grid as the print button's preview does, onto this printer.
    void printTo(QPrinter *printer) const;

public slots:
    void activatePage() override;
    void applyPeriod();
    void search();
    void startAdding();
    void save();
    void editSelected();
    void modify();
    void removeSelected();
    void print();
    void exportGrid();

private:
    void buildControls();
    // Selects the row of that ID (0: the row selected before) once filled.
    void fill(const Statement &statement, qint64 showId = 0);
    // The period filter, with the row of that ID selected.
    void showPeriod(qint64 showId);
    void fillCategories();
    void setEntryOpen(bool open);
    void clearEntry();
    void searchColumnChosen();

    Session &session_;
    RecordTableModel *model_ = nullptr;
    QTableView *grid_ = nullptr;
    QDateEdit *date_ = nullptr;
    QComboBox *kind_ = nullptr;
    QComboBox *category_ = nullptr;
    QLineEdit *name_ = nullptr;
    QLineEdit *amount_ = nullptr;
    QPlainTextEdit *note_ = nullptr;
    QPushButton *add_ = nullptr;
    QPushButton *save_ = nullptr;
    QPushButton *modify_ = nullptr;
    QComboBox *period_ = nullptr;
    QComboBox *searchColumn_ = nullptr;
    QStackedWidget *searchInput_ = nullptr;
    QLineEdit *searchText_ = nullptr;
    QDateEdit *searchDate_ = nullptr;
    QComboBox *categoryFilter_ = nullptr;
    QComboBox *kindFilter_ = nullptr;
    QLabel *spent_ = nullptr;
    QLabel *earned_ = nullptr;
    qint64 editedId_ = 0;
    // The edited row's amount as the grid showed it and as it is stored: an
    // amount left as shown keeps the stored value (finer digits included).
    QString editedAmountShown_;
    std::optional<MoneyText> editedAmountStored_;
    Expense editedShown_; // the edited row as shown, which a save writes over
    Statement shown_; // what the grid lists now
    ExpenseTotals counted_; // of the rows listed so far
};

} // namespace shopdesk
