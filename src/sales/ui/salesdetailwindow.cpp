/*
 * Shows sales lines in a grid, with their total and count, and prints them. The constructor builds
 * the controls and then loads the lines of the order it was given; a later search replaces those
 * rows with what the chosen entry and its text or day select. Both paths meet in fillFrom, which
 * refills the shared model and then recomputes total and count. Printing the grid reads that same
 * model and so follows the last search, while the order form goes by the order row kept since
 * opening.
 */
#include "sales/ui/salesdetailwindow.h"

#include "common/clock.h"
#include "common/ui/formkit.h"
#include "common/ui/gridprint.h"
#include "common/ui/lineboxes.h"
#include "common/ui/readfailure.h"
#include "common/ui/reportlist.h"
#include "config/settings.h"
#include "config/ui/gridprintsettings.h"
#include "db/recordset.h"
#include "db/recordtablemodel.h"
#include "db/ui/listviews.h"
#include "sales/saleslist.h"
#include "sales/ui/storedorderpreview.h"
#include "users/session.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace shopdesk {

SalesDetailWindow::SalesDetailWindow(Session &session, const SalesOrderRow &order, QWidget *parent)
    : QDialog(parent), session_(session), order_(order)
{
    setObjectName(QStringLiteral("销售详细/打印"));
    setWindowTitle(QStringLiteral("销售详细/打印"));
    // Closing deletes the window, so it must be created with new and a plain pointer to it is
    // dangling afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(680, 520);

    auto *panel = named<QFrame>(QStringLiteral("外形框_库存管理"), this);
    panel->setFrameShape(QFrame::StyledPanel);
    total_ = named<QLabel>(QStringLiteral("标签_进货总额"), QStringLiteral("0元"), panel);
    auto *print = named<QPushButton>(QStringLiteral("按钮_打印"), QStringLiteral("打印"), panel);
    auto *printForm = named<QPushButton>(QStringLiteral("按钮_打印单据"), QStringLiteral("打印单据"), panel);
    printForm->setToolTip(QStringLiteral("打印本销售单"));
    // Push buttons in a QDialog are auto-default: left so, Enter in the search text could press
    // one of them besides starting the search through returnPressed. The other two are switched
    // off below for the same reason.
    printForm->setAutoDefault(false);
    entry_ = named<QComboBox>(QStringLiteral("组合框_库存查找"), panel);
    entry_->addItems(salesDetailSearchCaptions());
    text_ = named<QLineEdit>(QStringLiteral("编辑框_库存查找条件"), panel);
    text_->setMinimumWidth(120);
    text_->setClearButtonEnabled(true);
    day_ = named<QDateEdit>(QStringLiteral("日期框_库存查找条件"), panel);
    day_->setCalendarPopup(true);
    day_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    day_->setDate(Clock::today());
    day_->hide();
    auto *go = named<QPushButton>(QStringLiteral("按钮_库存开始"), QStringLiteral("查询"), panel);
    print->setAutoDefault(false);
    go->setAutoDefault(false);

    auto *top = new QHBoxLayout(panel);
    top->setContentsMargins(6, 4, 10, 4);
    top->addWidget(new QLabel(QStringLiteral("当前销售总额："), panel));
    top->addWidget(total_);
    count_ = named<QLabel>(QStringLiteral("标签_明细记录数"), panel);
    top->addSpacing(10);
    top->addWidget(count_);
    top->addSpacing(10);
    top->addWidget(print);
    top->addWidget(printForm);
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("查找"), panel));
    top->addWidget(entry_);
    top->addWidget(text_);
    top->addWidget(day_);
    top->addWidget(go);

    model_ = new RecordTableModel(this);
    model_->setColumns(salesDetailColumns());
    grid_ = makeGrid(QStringLiteral("高级表格1"), model_, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(panel);
    layout->addWidget(grid_, 1);

    connect(print, &QPushButton::clicked, this, &SalesDetailWindow::print);
    connect(printForm, &QPushButton::clicked, this, &SalesDetailWindow::printOrderForm);
    connect(go, &QPushButton::clicked, this, &SalesDetailWindow::search);
    connect(text_, &QLineEdit::returnPressed, this, &SalesDetailWindow::search);
    // Filling the combo has already made its first entry current, so entryChanged has not run;
    // until the user picks another entry, the hide() above decides which box shows.
    connect(entry_, &QComboBox::currentIndexChanged, this, &SalesDetailWindow::entryChanged);
    dropControlCharactersInWindow(this);

    // The order's own lines only: its number is the start of others'
    // ("XS2012429-1" of "XS2012429-10").
    entry_->setCurrentIndex(0);
    // The box only displays the number here. Pressing the search button later sends it through
    // salesDetailSearchStatement, not through the statement used for this first load.
    text_->setText(order.number);
    fillFrom(salesDetailOfOrderStatement(order.number));
}

void SalesDetailWindow::entryChanged()
{
    const bool day = entry_->currentText() == detailDateEntry;
    text_->setVisible(!day);
    day_->setVisible(day);
}

void SalesDetailWindow::fillFrom(const Statement &statement)
{
    RecordSet rs(session_.db);
    // If the query does not open, fill is skipped. Either failure empties the model, so rows of an
    // earlier search never stand under a new condition.
    const bool filled = rs.openQuery(statement) && model_->fill(rs);
    if (!filled)
        model_->clear();
    // Comes after the clearing, so a failed load shows the total of no rows, and before the
    // failure is reported.
    updateTotal();
    reportUnlessFilled(filled, this);
}

void SalesDetailWindow::updateTotal()
{
    const int column = model_->columnOf(QStringLiteral("金额"));
    QStringList amounts;
    amounts.reserve(model_->rowCount());
    for (int r = 0; r < model_->rowCount(); ++r)
        amounts << model_->text(r, column);
    total_->setText(salesDetailTotal(amounts));
    count_->setText(model_->rowCount() ? QStringLiteral("共 %1 条").arg(model_->rowCount())
                                       : QStringLiteral("没有符合条件的明细"));
}

void SalesDetailWindow::search()
{
    const QString entry = entry_->currentText();
    const QString text = entry == detailDateEntry ? salesDayText(day_->date()) : text_->text();
    const Statement s = salesDetailSearchStatement(session_.db.dialect(), entry, text, Clock::today());
    // Entry and text that give no valid statement count as finding nothing: the grid is emptied
    // without a failure message.
    if (!s.isValid()) {
        model_->clear();
        updateTotal();
        return;
    }
    fillFrom(s);
}

void SalesDetailWindow::printTo(QPrinter *printer) const
{
    // The widths come from the model's column definitions, not from the grid's header. print()
    // builds its preview with the same widths and font, so both must be changed together.
    QList<int> widths;
    for (const ListColumn &c : model_->columns())
        widths << c.width;
    printGrid(printer, *model_, widths, gridPrintOptions(session_.settings, QStringLiteral("宋体")));
}

void SalesDetailWindow::print()
{
    QList<int> widths;
    for (const ListColumn &c : model_->columns())
        widths << c.width;
    previewGrid(*model_, widths, gridPrintOptions(session_.settings, QStringLiteral("宋体")), this);
}

} // namespace shopdesk

namespace shopdesk {

void SalesDetailWindow::printOrderForm() { previewStoredOrder(session_, order_, order_.note, this); }

} // namespace shopdesk
