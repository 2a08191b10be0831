/*
 * Reads a business report for a chosen date and period into a grid, with extra columns when the
 * comparison box is ticked, and exports or prints that grid. showReport() is the one way data gets
 * in: it rebuilds the header through buildHeader(), reads the report, turns it into rows and adds
 * their fonts, colours and merged cells. Export and print read nothing new; they take the grid as
 * last filled, whatever the date and period boxes say by then.
 */
#include "finance/ui/overallreportwindow.h"

#include "common/clock.h"
#include "common/ui/exportgrid.h"
#include "common/ui/formkit.h"
#include "common/ui/gridprint.h"
#include "common/ui/readfailure.h"
#include "common/ui/reportlist.h"
#include "config/ui/gridprintsettings.h"
#include "finance/overallreport.h"
#include "users/session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace shopdesk {

using namespace Qt::StringLiterals;

OverallReportWindow::OverallReportWindow(Session &session, QWidget *parent) : QWidget(parent), session_(session)
{
    // Makes this a window of its own even when it has a parent; a plain QWidget would be drawn
    // inside the parent.
    setWindowFlag(Qt::Window);
    setObjectName(u"营业数据整体报表"_s);
    setWindowTitle(u"营业数据整体报表"_s);
    resize(1000, 560);

    tools_ = named<QFrame>(u"外形框_工具"_s, this);
    date_ = named<QDateEdit>(u"日期框1"_s, tools_);
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(u"yyyy年M月d日"_s);
    date_->setDate(Clock::today());
    period_ = named<QComboBox>(u"组合框1"_s, tools_);
    // showReport() casts the chosen index straight to ReportPeriod, so the captions must come in
    // the order of that enum's values.
    period_->addItems(reportPeriodCaptions());
    compare_ = named<QCheckBox>(u"选择框_晚年比较"_s, u"晚年比较"_s, tools_);
    auto *showButton = named<QPushButton>(u"按钮1"_s, u"显示数据"_s, tools_);
    auto *exportButton = named<QPushButton>(u"按钮2"_s, u"导出数据"_s, tools_);
    auto *printButton = named<QPushButton>(u"按钮3"_s, u"打印报表"_s, tools_);
    auto *closeButton = named<QPushButton>(u"按钮4"_s, u"退出"_s, tools_);
    connect(showButton, &QPushButton::clicked, this, &OverallReportWindow::showReport);
    connect(exportButton, &QPushButton::clicked, this, &OverallReportWindow::exportReport);
    connect(printButton, &QPushButton::clicked, this, &OverallReportWindow::printReport);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    auto *row = new QHBoxLayout(tools_);
    row->setContentsMargins(4, 4, 4, 4);
    row->addWidget(new QLabel(u"日期："_s, tools_));
    row->addWidget(date_);
    row->addWidget(period_);
    row->addWidget(compare_);
    row->addStretch();
    for (QPushButton *b : {showButton, exportButton, printButton, closeButton})
        row->addWidget(b);

    model_ = new QStandardItemModel(this);
    grid_ = named<QTableView>(u"高级表格_报表"_s, this);
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->setVisible(false);
    grid_->verticalHeader()->setDefaultSectionSize(22);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(tools_);
    layout->addWidget(grid_, 1);
    // Gives the empty grid its plain header. No report is read until the show button is pressed.
    buildHeader(false);
}

void OverallReportWindow::buildHeader(bool comparison)
{
    // Merged cells are kept by the view, not by the model, so clearing the model alone could leave
    // those of the last report over the new rows.
    grid_->clearSpans();
    model_->clear();
    const QStringList header = overallReportHeader(comparison);
    // model_->clear() has removed the columns too. They must exist again before the widths are
    // set, because a width for a missing column is ignored.
    model_->setColumnCount(header.size());
    model_->setHorizontalHeaderLabels(header);
    const QList<int> widths = overallReportWidths(comparison);
    for (int c = 0; c < widths.size(); ++c)
        grid_->setColumnWidth(c, widths[c]);
    // Comes after the fixed widths, which would otherwise overwrite the widened ones.
    widenDateColumns(grid_, grid_->horizontalHeader());
}

void OverallReportWindow::showReport()
{
    const bool comparison = compare_->isChecked();
    buildHeader(comparison);
    const auto period = ReportPeriod(period_->currentIndex());
    QString error;
    const std::optional<OverallReport> report =
        readOverallReport(session_.reports(), period, date_->date(), comparison, &error);
    // The header is already rebuilt at this point, so a failed read leaves an empty grid instead
    // of the previous report.
    if (!reportUnlessFilled(report.has_value(), this))
        return;
    const QList<ReportGridRow> rows = overallReportRows(*report, comparison);
    QFont bold = font();
    bold.setBold(true);
    for (int r = 0; r < rows.size(); ++r) {
        const ReportGridRow &row = rows[r];
        QList<QStandardItem *> items;
        for (int c = 0; c < row.width; ++c) {
            auto *item = new QStandardItem(row.cell(c));
            // Columns 2 to 10 and those from 14 on are aligned right; 0, 1 and 11 to 13 keep the
            // default alignment.
            if (c >= 2 && c != 11 && c != 12 && c != 13)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (row.kind != ReportGridRow::Data)
                item->setFont(bold);
            if (c == 12)
                item->setBackground(QColor(235, 235, 235));
            items << item;
        }
        // A banner has its text in column 1, so such a row must be at least two cells wide. Its
        // span below covers columns 1 to 10, while a profit row merges columns 2 to 10; both end
        // before column 11.
        if (row.kind == ReportGridRow::Banner) {
            items[1]->setBackground(Qt::gray);
            items[1]->setForeground(Qt::white);
            items[1]->setTextAlignment(Qt::AlignCenter);
        }
        // The model takes ownership of the items, so they are not deleted here.
        model_->appendRow(items);
        if (row.kind == ReportGridRow::Banner)
            grid_->setSpan(r, 1, 1, 10);
        else if (row.kind == ReportGridRow::Profit)
            grid_->setSpan(r, 2, 1, 9);
    }
    // Column 11 becomes one tall cell beside all rows: 20 rows give a span of 20 by 1. An empty
    // report is left out because a span of zero rows is not valid.
    if (comparison && !rows.isEmpty())
        grid_->setSpan(0, 11, int(rows.size()), 1);
}

void OverallReportWindow::exportReport() { exportGridToExcel(*model_, this); }

void OverallReportWindow::printReport()
{
    GridPrintOptions options = gridPrintOptions(session_.settings, u"宋体"_s);
    const QDate today = Clock::today();
    // The title carries the day of printing, not the date chosen for the report. Month and day are
    // written without leading zeros, as in 3月5日.
    options.title = session_.settings.read(u"系统配置"_s, u"标题"_s) + u"营业数据报表  ("_s
        + QString::number(today.year()) + u'年' + QString::number(today.month()) + u'月'
        + QString::number(today.day()) + u"日)"_s;
    // These are the widths on screen, so a column the user has dragged prints as dragged.
    QList<int> widths;
    for (int c = 0; c < model_->columnCount(); ++c)
        widths << grid_->columnWidth(c);
    // The merged cells live in the view and are not part of model_, so they are passed to the
    // print separately.
    options.spans = spansOf(*grid_);
    previewGrid(*model_, widths, options, this);
}

} // namespace shopdesk
