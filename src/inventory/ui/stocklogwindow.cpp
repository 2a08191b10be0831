/*
 * Shows the stock-in log in a grid, searched by one entry at a time, with the total of the amounts
 * and a printout. Both the full list and the searches load through fillFrom(), which replaces the
 * model's rows and then recalculates the total from them, so the total covers the lines listed and
 * not the whole log. The chosen search entry decides how the search text is entered: for the date
 * it comes from a calendar popup, otherwise it is typed. Printing takes its rows from the same
 * model.
 */
#include "inventory/ui/stocklogwindow.h"

#include "common/clock.h"
#include "common/datetext.h"
#include "common/ui/gridprint.h"
#include "common/ui/lineboxes.h"
#include "common/ui/readfailure.h"
#include "common/ui/reportlist.h"
#include "config/ui/gridprintsettings.h"
#include "db/recordset.h"
#include "db/recordtablemodel.h"
#include "db/ui/listviews.h"
#include "inventory/stocklog.h"
#include "users/session.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QItemSelectionModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace shopdesk {

// The window opens on today's lines: the date entry is chosen, today's date is put in the box, and
// the closing search() replaces the full log loaded just before it.
StockLogWindow::StockLogWindow(Session &session, QWidget *parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("进货日志查询"));
    setWindowTitle(QStringLiteral("进货日志查询"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(645, 601);

    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    total_ = new QLabel(QStringLiteral("0元"), panel);
    total_->setObjectName(QStringLiteral("标签_进货总额"));
    auto *print = new QPushButton(QStringLiteral("打印"), panel);
    print->setObjectName(QStringLiteral("按钮_打印"));
    auto *remove = new QPushButton(QStringLiteral("删除"), panel);
    remove->setObjectName(QStringLiteral("按钮_删除"));
    entry_ = new QComboBox(panel);
    entry_->setObjectName(QStringLiteral("组合框_库存查找"));
    entry_->addItems(searchCaptions(stockLogSearchEntries()));
    text_ = new QLineEdit(panel);
    text_->setObjectName(QStringLiteral("编辑框_库存查找条件"));
    text_->setMinimumWidth(120);
    calendar_ = new QToolButton(panel);
    calendar_->setObjectName(QStringLiteral("按钮_选择日期"));
    calendar_->setText(QStringLiteral("…"));
    calendar_->setToolTip(QStringLiteral("选择日期"));
    connect(calendar_, &QToolButton::clicked, this, &StockLogWindow::pickDate);
    auto *go = new QPushButton(QStringLiteral("查询"), panel);
    go->setObjectName(QStringLiteral("按钮_库存开始"));
    // With auto-default off, these buttons do not become the default when focused, so Enter stays
    // with 查询 instead of starting a printout.
    for (QPushButton *b : {print, remove, go})
        b->setAutoDefault(false);
    go->setDefault(true);

    auto *top = new QHBoxLayout(panel);
    top->setContentsMargins(6, 4, 10, 4);
    top->addWidget(new QLabel(QStringLiteral("进货总额："), panel));
    top->addWidget(total_);
    top->addSpacing(10);
    top->addWidget(print);
    top->addWidget(remove);
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("查找"), panel));
    top->addWidget(entry_);
    top->addWidget(text_);
    top->addWidget(calendar_);
    top->addWidget(go);

    model_ = new RecordTableModel(this);
    model_->setColumns(stockLogColumns());
    grid_ = makeGrid(QStringLiteral("高级表格1"), model_, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(panel);
    layout->addWidget(grid_, 1);

    connect(print, &QPushButton::clicked, this, &StockLogWindow::print);
    connect(go, &QPushButton::clicked, this, &StockLogWindow::search);
    connect(text_, &QLineEdit::returnPressed, this, &StockLogWindow::search);
    connect(entry_, &QComboBox::currentIndexChanged, this, &StockLogWindow::entryChanged);

    dropControlCharactersInWindow(this);
    entry_->setCurrentText(QStringLiteral("日期"));
    // Called directly as well, because the combo sends no signal when 日期 is already its current
    // entry.
    entryChanged();
    text_->setText(dateText(Clock::today()));
    fillFrom(allStockLogStatement());
    search();
}

// Switching to the date overwrites whatever was typed with today's date. Switching away keeps the
// text and makes it editable again. Neither starts a search.
void StockLogWindow::entryChanged()
{
    // The date entry takes a DateText, picked from the calendar.
    const bool date = entry_->currentText() == QStringLiteral("日期");
    setReadOnlyLook(text_, date);
    calendar_->setVisible(date);
    if (date)
        text_->setText(dateText(Clock::today()));
}

// Opens a month calendar by the button. Clicking a day writes it into the search box and closes
// the popup; closing it any other way leaves the box as it was. The search itself still has to be
// started by the user.
void StockLogWindow::pickDate()
{
    // The popup deletes itself on closing, which resets the guarded pointer, so a non-null value
    // here is a popup that still exists.
    if (datePicker_)
        datePicker_->close();
    auto *popup = new QFrame(this, Qt::Popup);
    popup->setObjectName(QStringLiteral("日期选择"));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::StyledPanel);
    auto *calendar = new QCalendarWidget(popup);
    calendar->setSelectedDate(Clock::today());
    auto *layout = new QVBoxLayout(popup);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(calendar);
    // The popup is the context object, so the connection ends with it and the lambda cannot run on
    // a deleted popup.
    connect(calendar, &QCalendarWidget::clicked, popup, [this, popup](const QDate &d) {
        text_->setText(dateText(d));
        popup->close();
    });
    // The popup is not shown yet, so it needs its final size now; the placement below calculates
    // with it.
    popup->adjustSize();
    // Under the button with the right edges aligned, moved back into the
    // window where it would stick out (the button sits at the right edge).
    const QPoint corner = calendar_->mapTo(this, QPoint(calendar_->width(), calendar_->height()));
    // In window coordinates: with the button's right edge at 635 and a popup 250 wide, the left
    // edge is 385 and the last column 634.
    QRect r(QPoint(corner.x() - popup->width(), corner.y()), popup->size());
    if (r.right() > rect().right())
        r.moveRight(rect().right());
    if (r.left() < 0)
        r.moveLeft(0);
    // Moves the popup above the button, but never past the window's top. For a popup 200 high, a
    // button top at 400 gives rows 201 to 400; a button top at 10 gives max(199, 10) = 199, so
    // rows 0 to 199.
    if (r.bottom() > rect().bottom())
        r.moveBottom(qMax(r.height() - 1, calendar_->mapTo(this, QPoint(0, 0)).y()));
    // A popup is a top-level window, so its position has to be given in screen coordinates.
    popup->move(mapToGlobal(r.topLeft()));
    datePicker_ = popup;
    popup->show();
}

// The view's row number is used directly as a row of model_. That holds only while the grid shows
// model_ itself; a sorting proxy in between would need mapping first.
StockLogLine StockLogWindow::selectedLine() const
{
    const QModelIndexList rows = grid_->selectionModel() ? grid_->selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? StockLogLine{} : stockLogLineAt(*model_, rows.first().row());
}

// The model is filled only if the query opened. On failure it is emptied, so lines of an earlier
// search do not stay under a new search text, and the total is recalculated before the failure is
// reported.
void StockLogWindow::fillFrom(const Statement &statement)
{
    RecordSet rs(session_.db);
    const bool filled = rs.openQuery(statement) && model_->fill(rs, true);
    if (!filled)
        model_->clear();
    updateTotal();
    reportUnlessFilled(filled, this);
}

// Adds up the amounts as the model's text, so it must run after every change of the rows; an empty
// list gives the total of no amounts.
void StockLogWindow::updateTotal()
{
    const int amountColumn = model_->columnOf(QStringLiteral("应付金额"));
    QStringList amounts;
    amounts.reserve(model_->rowCount());
    for (int r = 0; r < model_->rowCount(); ++r)
        amounts << model_->text(r, amountColumn);
    total_->setText(QString::number(stockLogTotal(amounts)));
}

void StockLogWindow::search()
{
    // An empty search box keeps the lines of the previous search.
    if (text_->text().isEmpty()) {
        updateTotal();
        return;
    }
    // With text but no entry chosen there is no column to search, so the list is emptied instead
    // of keeping old lines.
    if (entry_->currentIndex() < 0) {
        model_->clear();
        updateTotal();
        return;
    }
    fillFrom(stockLogSearchStatement(session_.db.dialect(), entry_->currentText(), text_->text()));
}

// The widths come from the column definitions, not from the grid, so columns the user has dragged
// wider print unchanged. print() passes the same widths and options, which keeps preview and paper
// alike.
void StockLogWindow::printTo(QPrinter *printer) const
{
    QList<int> widths;
    for (const ListColumn &c : model_->columns())
        widths << c.width;
    printGrid(printer, *model_, widths, gridPrintOptions(session_.settings, QStringLiteral("555")));
}

void StockLogWindow::print()
{
    QList<int> widths;
    for (const ListColumn &c : model_->columns())
        widths << c.width;
    previewGrid(*model_, widths, gridPrintOptions(session_.settings, QStringLiteral("555")), this);
}

} // namespace shopdesk
