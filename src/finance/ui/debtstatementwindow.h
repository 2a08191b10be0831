#pragma once
// The statement window "欠款回款明细表" of one account: its debt lines in
// three display modes, the items of the selected line's document, export
// and print of the lines, and the repayment of one line.
#include "db/recordtablemodel.h"
#include "db/statement.h"

#include "finance/ui/repaymentwindow.h"

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLineEdit;
class QTreeView;

namespace shopdesk {

struct Session;

class DebtStatementWindow : public QDialog {
    Q_OBJECT
public:
    DebtStatementWindow(Session &session, const QString &account, QWidget *parent = nullptr);

    RecordTableModel *lines() const { return lines_; }
    RecordTableModel *items() const { return items_; }
    QTreeView *lineList() const { return lineList_; }
    RepaymentWindow *repaymentWindow() const { return repayment_; }
    int selectedLine() const;

public slots:
    void query();
    void showItems();
    void repaySelected();
    void exportLines();
    void printLines();

private:
    void buildControls();

    Session &session_;
    CodeMap customerNames_;
    RecordTableModel *lines_ = nullptr;
    RecordTableModel *items_ = nullptr;
    QTreeView *lineList_ = nullptr;
    QLineEdit *account_ = nullptr;
    QComboBox *mode_ = nullptr;
    QPointer<RepaymentWindow> repayment_;
};

} // namespace shopdesk
