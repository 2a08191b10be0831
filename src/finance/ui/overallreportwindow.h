#pragma once
// The window "营业数据整体报表": reviewed days of a day, month, year or all
// time with their sums, optionally beside the same period a year earlier,
// exported to a workbook or printed.
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QStandardItemModel;
class QTableView;

namespace shopdesk {

struct Session;

class OverallReportWindow : public QWidget {
    Q_OBJECT
public:
    explicit OverallReportWindow(Session &session, QWidget *parent = nullptr);

    QStandardItemModel *model() const { return model_; }
    QTableView *grid() const { return grid_; }

public slots:
    // "显示数据".
    void showReport();
    // "导出数据".
    void exportReport();
    // "打印报表".
    void printReport();

private:
    void buildHeader(bool comparison);

    Session &session_;
    QFrame *tools_ = nullptr;
    QDateEdit *date_ = nullptr;
    QComboBox *period_ = nullptr;
    QCheckBox *compare_ = nullptr;
    QTableView *grid_ = nullptr;
    QStandardItemModel *model_ = nullptr;
};

} // namespace shopdesk
