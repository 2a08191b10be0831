#pragma once
// The repayment window "回款操作": books one repayment against one debt
// line, with its method, date, person, note and optional credit verdict,
// and lists the line's earlier repayments.
#include "common/money.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace shopdesk {

struct Session;
class RecordTableModel;

// The debt line as the statement lists it.
struct RepaymentLine {
    qint64 id = 0;
    QString document;    // 单据
    QString account;     // 账号
    MoneyText total;       // 合计, as stored
    MoneyText outstanding; // 还欠, as stored
};

class RepaymentWindow : public QDialog {
    Q_OBJECT
public:
    RepaymentWindow(Session &session, const RepaymentLine &line, QWidget *parent = nullptr);

    RecordTableModel *repayments() const { return repayments_; }
    QString stamp() const { return stamp_; }

signals:
    void booked();

public slots:
    void book();

private:
    void buildControls();
    void amountChanged(const QString &text);
    void listRepayments();

    Session &session_;
    RepaymentLine line_;
    QString stamp_;
    QLineEdit *document_ = nullptr;
    QLineEdit *account_ = nullptr;
    QComboBox *method_ = nullptr;
    QDateEdit *date_ = nullptr;
    QLineEdit *handler_ = nullptr;
    QLineEdit *amount_ = nullptr;
    QPlainTextEdit *note_ = nullptr;
    QRadioButton *good_ = nullptr;
    QRadioButton *bad_ = nullptr;
    QRadioButton *veryBad_ = nullptr;
    QLabel *left_ = nullptr;
    QPushButton *book_ = nullptr;
    RecordTableModel *repayments_ = nullptr;
};

} // namespace shopdesk
