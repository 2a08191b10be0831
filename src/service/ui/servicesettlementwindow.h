#pragma once
// "业务结单": settling the service order selected on the service page, paid
// or on a debt account found by its pinyin initials, after deleting cost
// lines that should not be charged (their goods go back to stock).
#include <QDialog>
#include <QString>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace shopdesk {

struct Session;
struct RepairSheet;
class RecordTableModel;

// The order as the service page's grid shows it.
struct ServiceSettlementOrder {
    qint64 id = 0;
    QString number;
    QString job;
    QString customer; // as the grid shows it
    QString worker;   // as the grid shows it
};

class ServiceSettlementWindow : public QDialog {
    Q_OBJECT
public:
    ServiceSettlementWindow(Session &session, const ServiceSettlementOrder &order, QWidget *parent = nullptr);

    RecordTableModel *linesModel() const { return lines_; }
    QTreeView *lineList() const { return list_; }
    // The repair sheet the print button previews; *read false when the
    // order could not be read.
    RepairSheet repairSheet(bool *read = nullptr) const;

signals:
    // The order or its cost lines changed (the page lists them again).
    void changed();

public slots:
    void searchAccounts();
    void accountChosen(int index);
    void deleteLine();
    void settle();
    void print();

private:
    void buildControls();
    void loadLines();
    void followAccount();
    // The message of a settled or returned order; true when it was shown.
    bool refusedByJob(const QString &job);

    Session &session_;
    ServiceSettlementOrder order_;
    RecordTableModel *lines_ = nullptr;
    QTreeView *list_ = nullptr;
    QLabel *total_ = nullptr;
    QLineEdit *performance_ = nullptr;
    QPushButton *deleteButton_ = nullptr;
    QDateEdit *date_ = nullptr;
    QComboBox *account_ = nullptr;
    QLineEdit *initials_ = nullptr;
    QLineEdit *note_ = nullptr;
    QPushButton *printButton_ = nullptr;
    QPushButton *settleButton_ = nullptr;
    QPushButton *closeButton_ = nullptr;
};

} // namespace shopdesk
