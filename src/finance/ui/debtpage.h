#pragma once
// The debt page "欠款管理": the account list with its search, the toolbar
// that adds, edits, deletes and exports accounts and opens an account's
// statement for repayments.
#include "common/ui/shellpage.h"
#include "db/statement.h"
#include "finance/ui/debtaccountwindow.h"
#include "finance/ui/debtstatementwindow.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QFrame;
class QLineEdit;
class QProgressBar;
class QTreeView;

namespace shopdesk {

struct Session;
class RecordTableModel;

class DebtPage : public QWidget, public ShellPage {
    Q_OBJECT
public:
    explicit DebtPage(Session &session, QWidget *parent = nullptr);

    RecordTableModel *model() const { return model_; }
    QTreeView *list() const { return list_; }
    int selectedRow() const;
    // The windows this page opened, while they are open.
    DebtAccountWindow *accountWindow() const { return accountWindow_; }
    DebtStatementWindow *statementWindow() const { return statementWindow_; }

public slots:
    void activatePage() override { listAll(); }
    void showRecord(qint64 id, const QString &key) override
    {
        Q_UNUSED(id);
        listAllShowing(key);
    }
    void listAll();
    void search();
    void addAccount();
    void editAccount();
    void deleteAccount();
    void openStatement();
    void exportList();
    // Reads the list again as it is shown (search and selection kept).
    void refresh();

private:
    void buildControls();
    void fill(const Statement &statement);
    // The whole table, with the account of that number selected.
    void listAllShowing(const QString &accountNumber);

    Session &session_;
    RecordTableModel *model_ = nullptr;
    QTreeView *list_ = nullptr;
    QComboBox *searchColumn_ = nullptr;
    QLineEdit *searchText_ = nullptr;
    QFrame *progressPanel_ = nullptr;
    QProgressBar *progress_ = nullptr;
    Statement shown_;
    QPointer<DebtAccountWindow> accountWindow_;
    QPointer<DebtStatementWindow> statementWindow_;
};

} // namespace shopdesk
