/*
 * Shows the figures of a chosen day beside the month, year and previous-year columns, and lets the
 * user review that day. generate computes the day, fills the stored columns, draws the chart and
 * then sets the review button. Those readings go through session_.reports(), while the review and
 * everything that depends on its result use session_.db. fillStoredColumns and drawChart take the
 * connection as a parameter so that both paths can share them.
 */
#include "finance/ui/businessfigurespage.h"

#include "common/clock.h"
#include "common/messages.h"
#include "common/ui/formkit.h"
#include "common/ui/readfailure.h"
#include "finance/businessday.h"
#include "finance/ui/businessfigureschart.h"
#include "finance/ui/overallreportwindow.h"
#include "users/session.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace shopdesk {

using namespace Qt::StringLiterals;

namespace {
// The order has to agree with the header labels and the width list in buildControls; ColumnCount
// sizes the table.
enum Column { DayColumn, MonthColumn, YearColumn, PreviousYearColumn, DifferenceColumn, ColumnCount };
}

BusinessFiguresPage::BusinessFiguresPage(Session &session, QWidget *parent) : QWidget(parent), session_(session)
{
    setObjectName(u"营业数据"_s);
    // Must come before the day source is registered, because chosenDate reads the date box created
    // here.
    buildControls();
    // The expense page's "当天" and "本月" follow this page's date box.
    setBusinessDaySource([page = QPointer<BusinessFiguresPage>(this)] {
        // The callback can outlive the page. The QPointer turns null when the page is destroyed,
        // and the source then falls back to today.
        return page ? page->chosenDate() : Clock::today();
    });
}

void BusinessFiguresPage::buildControls()
{
    auto *group = named<QGroupBox>(u"分组框_营业数据"_s, u"营业数据"_s, this);

    list_ = named<QTableWidget>(u"超级列表框_营业数据"_s, group);
    list_->setColumnCount(ColumnCount);
    // One row per figure, indexed from 0 to FigureCount - 1 when filled, so figureLabels has to
    // give its captions in that same order.
    list_->setRowCount(FigureCount);
    list_->setHorizontalHeaderLabels({u"本日数据"_s, u"本月数据"_s, u"本年数据"_s, u"去年比较"_s, u"比较结果"_s});
    list_->setVerticalHeaderLabels(figureLabels());
    const QList<int> widths{130, 130, 130, 130, 150};
    for (int c = 0; c < ColumnCount; ++c)
        list_->setColumnWidth(c, widths[c]);
    list_->verticalHeader()->setDefaultSectionSize(22);
    list_->verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->horizontalHeader()->setStretchLastSection(true);
    // The vertical scroll bar is switched off, so the table must be tall enough for all its rows:
    // the header, 22 pixels per figure as set above, and 4 to spare.
    list_->setMinimumHeight(list_->horizontalHeader()->sizeHint().height() + 22 * FigureCount + 4);

    auto *lineCaption = named<QLabel>(u"标签18"_s, u"日营数据："_s, group);
    dayLine_ = named<QLabel>(u"标签_本日合计"_s, group);
    dayLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    date_ = named<QDateEdit>(u"日期框_营业数据"_s, group);
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(u"yyyy年M月d日"_s);
    // Set before the connection below, so building the page does not announce a changed date.
    date_->setDate(Clock::today());
    connect(date_, &QDateEdit::dateChanged, this, &BusinessFiguresPage::chosenDateChanged);

    auto *generateButton = named<QPushButton>(u"按钮_生成日数据"_s, u"生成日数据"_s, group);
    auto *reportButton = named<QPushButton>(u"按钮_整体报表"_s, u"整体报表"_s, group);
    review_ = named<QPushButton>(u"按钮_日审"_s, u"日审"_s, group);
    auto *detailButton = named<QPushButton>(u"按钮_日审明细表"_s, u"明细表"_s, group);
    // Stays off until followReviewState finds that the chosen day can still be reviewed.
    review_->setEnabled(false);
    connect(generateButton, &QPushButton::clicked, this, &BusinessFiguresPage::generate);
    connect(reportButton, &QPushButton::clicked, this, &BusinessFiguresPage::openOverallReport);
    connect(review_, &QPushButton::clicked, this, &BusinessFiguresPage::review);
    connect(detailButton, &QPushButton::clicked, this, &BusinessFiguresPage::showDetail);

    // The day and the buttons above the list, so that the list keeps its
    // column widths at the main window's default size.
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(date_);
    for (QPushButton *b : {generateButton, reportButton, review_, detailButton})
        buttons->addWidget(b);
    buttons->addStretch();

    auto *lineRow = new QHBoxLayout;
    lineRow->addWidget(lineCaption);
    lineRow->addWidget(dayLine_, 1);

    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(6, 4, 6, 4);
    groupLayout->addLayout(buttons);
    groupLayout->addWidget(list_);
    groupLayout->addLayout(lineRow);

    chart_ = new BusinessFiguresChart(this);
    chart_->setMinimumHeight(160);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(group);
    layout->addWidget(chart_, 1);
}

QDate BusinessFiguresPage::chosenDate() const { return date_->date(); }

// Goes through the date box, so a day that differs from the present one is announced like a change
// by the user.
void BusinessFiguresPage::setChosenDate(const QDate &day) { date_->setDate(day); }

// The table takes ownership of the new item and deletes the one it replaces, so cells can be
// refilled without clearing them first.
void BusinessFiguresPage::setCell(int row, int column, const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    list_->setItem(row, column, item);
}

// Old figures are removed before reading, so a failed computation leaves an empty table and not
// numbers of another day. In that case the review button is switched off too.
void BusinessFiguresPage::generate()
{
    list_->clearContents();
    dayLine_->clear();
    QString error;
    const std::optional<DayFigures> day = computeDayFigures(session_.reports(), chosenDate(), &error);
    if (!reportUnlessFilled(day.has_value(), this)) {
        review_->setEnabled(false);
        return;
    }
    for (int f = 0; f < FigureCount; ++f)
        setCell(f, DayColumn, day->values[f].text());
    dayLine_->setText(day->dayLine());
    // These steps report their own failures and do not stop each other, so the button is brought
    // up to date even if a column or the chart could not be read.
    fillStoredColumns(session_.reports());
    drawChart(session_.reports());
    followReviewState();
}

// Fills every column except the day's own. If the read fails, the cells stay as they are: empty
// when called from generate, the former values after a review.
void BusinessFiguresPage::fillStoredColumns(DbConnection &db)
{
    const std::optional<StoredColumns> stored = storedColumns(db, chosenDate());
    if (!reportUnlessFilled(stored.has_value(), this))
        return;
    for (int f = 0; f < FigureCount; ++f) {
        setCell(f, MonthColumn, stored->month.cellText(f));
        setCell(f, YearColumn, stored->year.cellText(f));
        setCell(f, PreviousYearColumn, stored->previousYear.cellText(f));
        setCell(f, DifferenceColumn, stored->difference[f].text());
    }
}

void BusinessFiguresPage::drawChart(DbConnection &db)
{
    // The chart always shows the current year, whatever day is chosen.
    const int year = Clock::today().year();
    const std::optional<YearCurves> curves = yearCurves(db, year);
    if (reportUnlessFilled(curves.has_value(), this))
        chart_->showYear(year, *curves);
}

// Offers the review only for a day up to today that is known not to be reviewed. It asks
// session_.db because a standby might still show a day just reviewed as open.
void BusinessFiguresPage::followReviewState()
{
    if (chosenDate() > Clock::today()) {
        review_->setEnabled(false);
        return;
    }
    const std::optional<bool> reviewed = isDayReviewed(session_.db, chosenDate());
    // An unreadable state counts as not reviewable. has_value comes first, as an empty optional
    // must not be dereferenced.
    review_->setEnabled(reviewed.has_value() && !*reviewed);
}

void BusinessFiguresPage::review()
{
    // The permission is asked before the confirmation, so a user without it never sees the
    // question.
    if (!session_.gate(u"营业日审"_s, this))
        return;
    if (!Messages::ask(u"日审最好在下班时候，或者当天晚上23.59之前日审，您确定现在日审！"_s, u"警告"_s,
                       MsgIcon::Warning, this))
        return;
    QString error;
    // The button state may be out of date by now, for instance after a review at another
    // workstation, so the outcome is taken from reviewDay and each case sets the button anew where
    // needed.
    switch (reviewDay(session_.db, chosenDate(), Clock::today(), &error)) {
    case ReviewResult::Stored:
        Messages::info(u"日审成功！"_s, u"OK"_s, this);
        review_->setEnabled(false);
        // The stored day now counts in the month and year sums and the chart;
        // read where it was stored, as a standby may not have it yet.
        fillStoredColumns(session_.db);
        drawChart(session_.db);
        break;
    case ReviewResult::AlreadyStored:
        Messages::warn(u"今天已日审过，请勿再次日审！"_s, u"NO"_s, this);
        review_->setEnabled(false);
        break;
    case ReviewResult::FutureDay:
        review_->setEnabled(false);
        break;
    // The button stays enabled, so the user can try again.
    case ReviewResult::Failed:
        Messages::error(session_.db.failureText(u"日审失败！"_s), u"NO"_s, this);
        break;
    }
}

// Keeps to one report window: a second click brings the open one to the front.
void BusinessFiguresPage::openOverallReport()
{
    if (reportWindow_) {
        reportWindow_->raise();
        reportWindow_->activateWindow();
        return;
    }
    reportWindow_ = new OverallReportWindow(session_, this);
    // Closing deletes the window, so reportWindow_ has to read as null afterwards for the next
    // click to open a new one.
    reportWindow_->setAttribute(Qt::WA_DeleteOnClose);
    reportWindow_->show();
}

} // namespace shopdesk
