/*
 * Fills one grid with a day's records, chosen by the kind list, the date box and the operator box.
 * showDetail rebuilds the model from scratch each time: kinds below the first give one plain list,
 * the first gives two stacked tables, debt lines and then repayments. Captions are ordinary model
 * rows written by appendHeader, so one grid can hold both tables. Printing and exporting work on
 * the rows already in the model and read nothing anew.
 */
#include "finance/ui/businessfiguresdetailpage.h"

#include "common/clock.h"
#include "common/ui/exportgrid.h"
#include "common/ui/formkit.h"
#include "common/ui/gridprint.h"
#include "common/ui/readfailure.h"
#include "config/ui/gridprintsettings.h"
#include "finance/businessfiguresdetail.h"
#include "users/session.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace shopdesk {

using namespace Qt::StringLiterals;

namespace {
// Every row gets this many cells. Shorter rows are padded with empty ones, because
// QStringList::value returns an empty string past the end.
constexpr int detailColumns = 7;
}

BusinessFiguresDetailPage::BusinessFiguresDetailPage(Session &session, QWidget *parent)
    : QWidget(parent), session_(session)
{
    setObjectName(u"明细表"_s);
    auto *group = named<QGroupBox>(u"分组框_明细"_s, u"明细"_s, this);

    kinds_ = named<QListWidget>(u"列表框_明细列表"_s, group);
    kinds_->addItems({u"综合明细"_s, u"销售明细"_s, u"入库明细"_s, u"业务明细"_s});
    // Selected before the signal is connected and before model_ and grid_ exist; showDetail would
    // otherwise run on null pointers.
    kinds_->setCurrentRow(0);
    kinds_->setMaximumWidth(110);

    date_ = named<QDateEdit>(u"日期框1"_s, group);
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(u"yyyy年M月d日"_s);
    date_->setDate(Clock::today());
    operator_ = named<QComboBox>(u"组合框_明细操作员"_s, group);
    operator_->setMinimumWidth(120);
    auto *queryButton = named<QPushButton>(u"按钮1"_s, u"查询明细"_s, group);
    auto *printButton = named<QPushButton>(u"按钮2"_s, u"打印明细"_s, group);
    auto *exportButton = named<QPushButton>(u"按钮3"_s, u"导出明细"_s, group);
    // activated fires only when the user picks an entry, so refilling the box in fillOperators
    // does not start a query. The date box is not connected here: a new date takes effect at the
    // next showDetail.
    connect(operator_, &QComboBox::activated, this, &BusinessFiguresDetailPage::showDetail);
    connect(kinds_, &QListWidget::currentRowChanged, this, &BusinessFiguresDetailPage::showDetail);
    connect(queryButton, &QPushButton::clicked, this, &BusinessFiguresDetailPage::showDetail);
    connect(printButton, &QPushButton::clicked, this, &BusinessFiguresDetailPage::printDetail);
    connect(exportButton, &QPushButton::clicked, this, &BusinessFiguresDetailPage::exportDetail);

    model_ = new QStandardItemModel(this);
    grid_ = named<QTableView>(u"高级表格_明细表"_s, group);
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setVisible(false);
    grid_->verticalHeader()->setVisible(false);
    grid_->verticalHeader()->setDefaultSectionSize(22);

    auto *tools = new QHBoxLayout;
    tools->addWidget(new QLabel(u"日期："_s, group));
    tools->addWidget(date_);
    tools->addWidget(new QLabel(u"操作员："_s, group));
    tools->addWidget(operator_);
    for (QPushButton *b : {queryButton, printButton, exportButton})
        tools->addWidget(b);
    tools->addStretch();

    auto *right = new QVBoxLayout;
    right->addLayout(tools);
    right->addWidget(grid_, 1);
    auto *groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(kinds_);
    groupLayout->addLayout(right, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(group);
}

// Only sets the box; activatePage or a query then loads the day.
void BusinessFiguresDetailPage::setDay(const QDate &day) { date_->setDate(day); }

// Reads the operators again but keeps the user's choice. If the read fails, the old list stays as
// it was.
void BusinessFiguresDetailPage::fillOperators()
{
    const std::optional<QStringList> names = detailOperators(session_.reports());
    if (!reportUnlessFilled(names.has_value(), this))
        return;
    const QSignalBlocker blocker(operator_);
    const QString current = operator_->currentText();
    operator_->clear();
    operator_->addItems(*names);
    // The choice is found again by its text, as its position may have moved. If the name is gone,
    // the first entry stays current.
    if (const int at = operator_->findText(current); at >= 0)
        operator_->setCurrentIndex(at);
}

// Adds a caption row that looks like a header but is an ordinary row of the model. Callers can
// reach it right afterwards as the last row, which the repayment table uses to set its span.
void BusinessFiguresDetailPage::appendHeader(const QStringList &captions)
{
    QFont bold = font();
    bold.setBold(true);
    QList<QStandardItem *> items;
    for (int c = 0; c < detailColumns; ++c) {
        auto *item = new QStandardItem(captions.value(c));
        item->setFont(bold);
        item->setBackground(QColor(0xd8, 0xe4, 0xf4));
        item->setTextAlignment(Qt::AlignCenter);
        items << item;
    }
    model_->appendRow(items);
}

// A failed read returns early and leaves the grid without records, so rows of an earlier query are
// never taken for the current choice.
void BusinessFiguresDetailPage::showDetail()
{
    // Clearing drops the columns as well as the rows, so the column count and widths are set again
    // below. Spans belong to the view and have to be removed separately.
    model_->clear();
    grid_->clearSpans();
    model_->setColumnCount(detailColumns);
    // The grid's own rows carry the captions; an export leaves the header blank.
    model_->setHorizontalHeaderLabels(QStringList(detailColumns, QString()));
    for (int c = 0; c < detailColumns; ++c)
        grid_->setColumnWidth(c, 90);
    // Row 0 is 综合明细; the later rows map to DayListKind by position, row 1 to value 0. The order of
    // the entries in the constructor therefore has to follow that enum. No selection (-1) also
    // falls through to the combined view.
    if (const int kind = kinds_->currentRow(); kind > 0) {
        const std::optional<DayList> list = readDayList(session_.reports(), DayListKind(kind - 1), date_->date());
        if (!reportUnlessFilled(list.has_value(), this))
            return;
        appendHeader(list->header);
        // The amount is the last caption, except for 入库明细 (kind 2), where it is the third from the
        // end. With seven captions that gives column 6, or column 4 for kind 2, whose column 3 is
        // right-aligned too.
        const int amountColumn = int(list->header.size()) - (kind == 2 ? 3 : 1);
        for (const QStringList &row : list->rows) {
            QList<QStandardItem *> items;
            for (int c = 0; c < detailColumns; ++c) {
                auto *item = new QStandardItem(row.value(c));
                if (c == amountColumn || (kind == 2 && c == amountColumn - 1))
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                items << item;
            }
            model_->appendRow(items);
        }
        if (list->rows.isEmpty())
            model_->appendRow(new QStandardItem(u"当天没有记录"_s));
        return;
    }
    const std::optional<DayDetail> detail = readDayDetail(session_.reports(), operator_->currentText(), date_->date());
    if (!reportUnlessFilled(detail.has_value(), this))
        return;
    // amountColumn also tells the tables apart: 4 means a debt line, whose column 5 holds a figure
    // as well, 3 means a repayment, and -1 aligns nothing.
    const auto appendCells = [this](const QStringList &cells, int amountColumn) {
        QList<QStandardItem *> items;
        for (int c = 0; c < detailColumns; ++c) {
            auto *item = new QStandardItem(cells.value(c));
            if (c == amountColumn || (amountColumn == 4 && c == 5))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            items << item;
        }
        model_->appendRow(items);
    };
    appendHeader(debtLineHeader());
    for (const QStringList &line : detail->debtLines)
        appendCells(line, 4);
    // An empty row separates the two tables.
    appendCells({}, -1);
    appendHeader(repaymentHeader());
    // The note of a repayment spans the last three columns.
    grid_->setSpan(model_->rowCount() - 1, 4, 1, 3);
    for (const QStringList &payment : detail->repayments) {
        appendCells(payment, 3);
        // A span covers only the row it is set on, so each payment needs its own, set once the row
        // has been appended.
        grid_->setSpan(model_->rowCount() - 1, 4, 1, 3);
    }
}

void BusinessFiguresDetailPage::printDetail()
{
    GridPrintOptions options = gridPrintOptions(session_.settings, u"宋体"_s);
    options.title = u"营业明细  "_s + date_->date().toString(u"yyyy年M月d日"_s) + u"  "_s + operator_->currentText();
    // Uses the same width of 90 for each column as showDetail gives the grid.
    previewGrid(*model_, QList<int>(detailColumns, 90), options, this);
}

void BusinessFiguresDetailPage::exportDetail() { exportGridToExcel(*model_, this); }

} // namespace shopdesk
