#pragma once
// The business-data page "营业数据": the ten figures of the chosen day with
// the month, year and previous-year sums of reviewed days, the day's income
// and outlay line, the daily review, the year chart and the way to the
// day's detail and the overall report.
#include "common/ui/shellpage.h"
#include "finance/ui/overallreportwindow.h"
#include "finance/businessfigures.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;

namespace shopdesk {

struct Session;
class BusinessFiguresChart;

class BusinessFiguresPage : public QWidget, public ShellPage {
    Q_OBJECT
public:
    explicit BusinessFiguresPage(Session &session, QWidget *parent = nullptr);

    // The day of the date box; other pages filter "当天" / "本月" by it.
    QDate chosenDate() const;
    void setChosenDate(const QDate &day);

    QTableWidget *figureList() const { return list_; }
    BusinessFiguresChart *chart() const { return chart_; }
    OverallReportWindow *reportWindow() const { return reportWindow_; }

signals:
    // The date box changed.
    void chosenDateChanged(const QDate &day);
    // "明细表": the main window shows the detail page for that day.
    void detailRequested(const QDate &day);

public slots:
    void activatePage() override { generate(); }
    // "生成日数据".
    void generate();
    // "日审".
    void review();
    // "整体报表".
    void openOverallReport();
    // "明细表".
    void showDetail() { emit detailRequested(chosenDate()); }

private:
    void buildControls();
    void setCell(int row, int column, const QString &text);
    // The sums of reviewed days and the year chart, read on `db`: the report
    // connection, or the primary right after this page's own review.
    void fillStoredColumns(DbConnection &db);
    void drawChart(DbConnection &db);
    void followReviewState();

    Session &session_;
    QTableWidget *list_ = nullptr;
    QLabel *dayLine_ = nullptr;
    QDateEdit *date_ = nullptr;
    QPushButton *review_ = nullptr;
    BusinessFiguresChart *chart_ = nullptr;
    QPointer<OverallReportWindow> reportWindow_;
};

} // namespace shopdesk
