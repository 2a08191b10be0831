/*
 * Shows one account's debt lines above the items of the selected line's document, and passes a
 * line on for repayment or the lines on for export and print. query() fills the upper list from
 * the account and mode boxes; a new current row there runs showItems(), which fills the lower
 * list. repaySelected() copies the current line's cells into a RepaymentLine for a
 * RepaymentWindow, whose booked signal runs query() again, so the list shows the debts as they
 * stand after the booking.
 */
#include "finance/ui/debtstatementwindow.h"

#include "common/messages.h"
#include "common/ui/exportlist.h"
#include "common/ui/formkit.h"
#include "common/ui/gridprint.h"
#include "common/ui/lineboxes.h"
#include "common/ui/readfailure.h"
#include "common/ui/reportlist.h"
#include "config/ui/gridprintsettings.h"
#include "db/recordset.h"
#include "db/tablenames.h"
#include "db/ui/listviews.h"
#include "finance/repayments.h"
#include "finance/ui/repaymentwindow.h"
#include "users/session.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeView>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = named<QPushButton>(name, caption, parent);
    // Push buttons in a QDialog are auto-default, so Enter in the account box would also click one
    // of them; there Enter is meant to run query() alone.
    b->setAutoDefault(false);
    return b;
}
} // namespace

DebtStatementWindow::DebtStatementWindow(Session &session, const QString &account, QWidget *parent)
    : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("欠款回款明细表"));
    setWindowTitle(QStringLiteral("欠款回款明细表"));
    // The window deletes itself when it is closed or rejected, so whoever opened it must hold it
    // in a guarded pointer, as DebtPage does with its QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // Loaded before buildControls(), which hands the map's address to the columns of both lists.
    // It is read once per window, so a customer renamed while the window is open keeps the old
    // name here.
    customerNames_ = loadCodeMap(session_.db, Table::customers, QStringLiteral("编号"), QStringLiteral("姓名"));
    buildControls();
    account_->setText(account);
    {
        // buildControls() has already connected the mode box, so an unblocked change from item 0
        // to item 1 would run query() here and again at the end of the constructor.
        const QSignalBlocker block(mode_);
        mode_->setCurrentIndex(1); // 显示欠款
    }
    query();
}

void DebtStatementWindow::buildControls()
{
    auto *repay = button(QStringLiteral("按钮_单项付款"), QStringLiteral("单项回款"), this);
    auto *exportButton = button(QStringLiteral("按钮_导出列表"), QStringLiteral("导出列表"), this);
    auto *printButton = button(QStringLiteral("按钮_打印账单"), QStringLiteral("打印账单"), this);
    account_ = named<QLineEdit>(QStringLiteral("编辑框_账号"), this);
    account_->setFixedWidth(130);
    mode_ = named<QComboBox>(QStringLiteral("组合框_显示方式"), this);
    mode_->addItems(statementModes());
    auto *go = button(QStringLiteral("按钮_查询"), QStringLiteral("查询"), this);
    auto *quit = button(QStringLiteral("按钮_关闭"), QStringLiteral("退出"), this);

    auto *top = new QHBoxLayout;
    top->addWidget(repay);
    top->addWidget(exportButton);
    top->addWidget(printButton);
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("账号"), this));
    top->addWidget(account_);
    top->addWidget(mode_);
    top->addWidget(go);
    top->addWidget(quit);

    lines_ = new RecordTableModel(this);
    lines_->setColumns(debtLineColumns(&customerNames_));
    lineList_ = makeReportList(QStringLiteral("超级列表框_欠款记录"), lines_, this);
    items_ = new RecordTableModel(this);
    items_->setColumns(documentItemColumns(QStringLiteral("销售"), &customerNames_));
    auto *itemList = makeReportList(QStringLiteral("超级列表框_欠款明细"), items_, this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lineList_, 3);
    layout->addWidget(named<QLabel>(QStringLiteral("标签1"), QStringLiteral("账单明细表  ↓"), this));
    layout->addWidget(itemList, 2);
    resize(960, 560);
    dropControlCharactersInWindow(this);

    connect(repay, &QPushButton::clicked, this, &DebtStatementWindow::repaySelected);
    connect(exportButton, &QPushButton::clicked, this, &DebtStatementWindow::exportLines);
    connect(printButton, &QPushButton::clicked, this, &DebtStatementWindow::printLines);
    connect(go, &QPushButton::clicked, this, &DebtStatementWindow::query);
    connect(account_, &QLineEdit::returnPressed, this, &DebtStatementWindow::query);
    // Connected after addItems() and after both models exist: the first item added changes the
    // index, and query() would then use lines_ and items_ while they are still null.
    connect(mode_, &QComboBox::currentIndexChanged, this, &DebtStatementWindow::query);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    // The selection model belongs to the model now set on the view. Giving the view another model
    // later would replace it and silently end this connection.
    connect(lineList_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &DebtStatementWindow::showItems);
    connect(lineList_, &QTreeView::doubleClicked, this, &DebtStatementWindow::repaySelected);
}

void DebtStatementWindow::query()
{
    const QString account = account_->text().trimmed();
    // The items belong to a line of the old list, so they go first, whichever way this method
    // ends.
    items_->clear();
    if (account.isEmpty()) {
        lines_->clear();
        return;
    }
    const Statement s = debtLinesStatement(session_.db.dialect(), mode_->currentText(), account);
    if (!s.isValid()) {
        lines_->clear();
        return;
    }
    RecordSet rs(session_.db);
    // The failure of either step empties the list, so a read that broke off halfway does not stand
    // as the account's full debt.
    const bool filled = rs.openQuery(s) && lines_->fill(rs);
    if (!filled)
        lines_->clear();
    reportUnlessFilled(filled, this);
}

int DebtStatementWindow::selectedLine() const
{
    const QModelIndex current = lineList_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void DebtStatementWindow::showItems()
{
    const int row = selectedLine();
    if (row < 0)
        return;
    // The category of the line decides both which statement reads the items and which columns show
    // them, so the columns are set again before each fill.
    const QString category = lines_->text(row, LineCategoryColumn);
    const Statement s =
        documentItemsStatement(session_.db.dialect(), category, lines_->text(row, LineDocumentColumn));
    if (!s.isValid())
        return; // another category shows nothing new
    items_->setColumns(documentItemColumns(category, &customerNames_));
    RecordSet rs(session_.db);
    const bool filled = rs.openQuery(s) && items_->fill(rs);
    if (!filled)
        items_->clear();
    reportUnlessFilled(filled, this);
}

void DebtStatementWindow::repaySelected()
{
    const int row = selectedLine();
    if (row < 0) {
        Messages::info(QStringLiteral("选中要操作的单号！"), QStringLiteral("NO"), this);
        return;
    }
    // The values come from the cells as last read by query(), not from a new read. An ID cell that
    // holds no number gives 0.
    RepaymentLine line;
    line.id = lines_->text(row, LineIdColumn).toLongLong();
    line.document = lines_->text(row, LineDocumentColumn);
    line.account = lines_->text(row, LineAccountColumn);
    line.total = MoneyText::read(lines_->text(row, LineTotalColumn));
    line.outstanding = MoneyText::read(lines_->text(row, LineOutstandingColumn));
    auto *w = new RepaymentWindow(session_, line, this);
    connect(w, &RepaymentWindow::booked, this, &DebtStatementWindow::query);
    repayment_ = w;
    // open() returns at once, so the window is created on the heap and must outlive this call;
    // repayment_ turns null by itself once it is destroyed.
    w->open();
}

void DebtStatementWindow::exportLines()
{
    const QString path =
        Messages::saveFileName(QStringLiteral("导出列表"), QString(), QStringLiteral("*.xls|*.xls|*.*|*.*"), this);
    if (!path.isEmpty())
        exportListToText(*lines_, path, true, this);
}

void DebtStatementWindow::printLines()
{
    // The widths come from the model's column definitions, not from the view.
    QList<int> widths;
    for (const ListColumn &c : lines_->columns())
        widths << c.width;
    GridPrintOptions options = gridPrintOptions(session_.settings, QStringLiteral("宋体"));
    options.title = QStringLiteral("欠款回款明细表  ") + account_->text().trimmed();
    previewGrid(*lines_, widths, options, this);
}

} // namespace shopdesk
