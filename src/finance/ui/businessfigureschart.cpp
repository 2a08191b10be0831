#include "finance/ui/businessfigureschart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace shopdesk {

using namespace Qt::StringLiterals;

namespace {

// The smallest "nice" step (1, 2 or 5 times a power of ten, at least 1) that
// covers top in at most `ticks` intervals, so every label is a whole number.
qint64 niceStep(double top, int ticks)
{
    const double raw = std::max(1.0, top / ticks);
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (;;) {
        for (double f : {1.0, 2.0, 5.0}) {
            if (f * power >= raw)
                return std::max<qint64>(1, qint64(f * power));
        }
        power *= 10;
    }
}

} // namespace

BusinessFiguresChart::BusinessFiguresChart(QWidget *parent) : QChartView(parent)
{
    setObjectName(u"曲线图控件_营业数据"_s);
    setRenderHint(QPainter::Antialiasing);
    chart_ = new QChart();
    chart_->setTitle(u"综合营业数据曲线图"_s);
    chart_->legend()->setAlignment(Qt::AlignRight);
    chart_->setMargins(QMargins(4, 4, 4, 4));
    setChart(chart_);

    auto *months = new QCategoryAxis(chart_);
    months->setTitleText(u"月份"_s);
    months->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int m = 0; m < 12; ++m)
        months->append(monthCaptions()[m], m);
    months->setRange(0, 11);
    chart_->addAxis(months, Qt::AlignBottom);

    values_ = new QValueAxis(chart_);
    values_->setTitleText(u"元"_s);
    values_->setLabelFormat(u"%.0f"_s);
    chart_->addAxis(values_, Qt::AlignLeft);

    for (const QString &name : {u"收入"_s, u"支出"_s, u"欠款"_s, u"回款"_s}) {
        auto *series = new QLineSeries(chart_);
        series->setName(name);
        series->setPointsVisible(true);
        chart_->addSeries(series);
        series->attachAxis(months);
        series->attachAxis(values_);
    }
    showYear(0, YearCurves{});
}

void BusinessFiguresChart::showYear(int year, const YearCurves &curves)
{
    const QList<QAbstractSeries *> series = chart_->series();
    double low = 0;
    double high = 0;
    for (int s = 0; s < series.size(); ++s) {
        QList<QPointF> points;
        for (int m = 0; m < 12; ++m) {
            double y = 0;
            switch (s) {
            case 0: y = double(curves.income[m]); break;
            case 1: y = double(curves.outlay[m]); break;
            case 2: y = double(curves.debt[m].units()) / Money::unitsPerYuan; break;
            default: y = double(curves.repaid[m].units()) / Money::unitsPerYuan; break;
            }
            low = std::min(low, y);
            high = std::max(high, y);
            points << QPointF(m, y);
        }
        static_cast<QLineSeries *>(series[s])->replace(points);
    }
    // Whole-number ticks: the range is a multiple of a whole step.
    const int ticks = 5;
    // At least 0 … 100: the widest label then leaves room for the unit
    // title beside it, which Qt Charts would otherwise cut to "…".
    const double span = std::max(high - low, 100.0);
    const qint64 step = niceStep(span, ticks);
    const double bottom = std::floor(low / double(step)) * double(step);
    const int intervals = std::max(1, int(std::ceil((std::max(high, bottom + span) - bottom) / double(step))));
    values_->setRange(bottom, bottom + double(intervals) * double(step));
    values_->setTickCount(intervals + 1);
    year_ = year;
}

} // namespace shopdesk
