#pragma once
// The detail page "明细表": one operator's debt lines of a day and every
// repayment of that day ("综合明细"), or the day's sales, stock-ins or
// finished service orders; printed or exported from the grid.
#include "common/ui/shellpage.h"

#include <QDate>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QListWidget;
class QStandardItemModel;
class QTableView;

namespace shopdesk {

struct Session;

class BusinessFiguresDetailPage : public QWidget, public ShellPage {
    Q_OBJECT
public:
    explicit BusinessFiguresDetailPage(Session &session, QWidget *parent = nullptr);

    void setDay(const QDate &day);
    QStandardItemModel *model() const { return model_; }

public slots:
    // Coming to the page: the operators are read again and the chosen
    // one's detail shown at once.
    void activatePage() override
    {
        fillOperators();
        showDetail();
    }
    void fillOperators();
    // "查询明细" and choosing an operator.
    void showDetail();
    // "打印明细".
    void printDetail();
    // "导出明细".
    void exportDetail();

private:
    void appendHeader(const QStringList &captions);

    Session &session_;
    QListWidget *kinds_ = nullptr;
    QDateEdit *date_ = nullptr;
    QComboBox *operator_ = nullptr;
    QTableView *grid_ = nullptr;
    QStandardItemModel *model_ = nullptr;
};

} // namespace shopdesk
