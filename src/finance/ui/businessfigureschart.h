#pragma once
// The year's line chart of the business-data page: income, outlay, debt and
// repayments of reviewed days by month, with whole-number value labels.
#include "finance/businessfigures.h"

#include <QChartView>

class QChart;
class QValueAxis;

namespace shopdesk {

class BusinessFiguresChart : public QChartView {
    Q_OBJECT
public:
    explicit BusinessFiguresChart(QWidget *parent = nullptr);

    void showYear(int year, const YearCurves &curves);
    // The value axis' range, for tests.
    QValueAxis *valueAxis() const { return values_; }
    int year() const { return year_; }

private:
    QChart *chart_ = nullptr;
    QValueAxis *values_ = nullptr;
    int year_ = 0;
};

} // namespace shopdesk
