/*
 * Shows the debt accounts in a list and offers adding, editing, deleting, repayment and export on
 * it. Listing and searching both end in fill(), which remembers the statement it ran, so that
 * refresh() can repeat it after an edit. The actions work on the selected row and take the
 * account's data from the list's cells. The account window reports back through its stored()
 * signal, which reloads the list.
 */
#include "finance/ui/debtpage.h"

#include "common/messages.h"
#include "common/ui/exportlist.h"
#include "common/ui/formkit.h"
#include "common/ui/lineboxes.h"
#include "common/ui/overridecursor.h"
#include "common/ui/readfailure.h"
#include "common/ui/reportlist.h"
#include "db/recordtablemodel.h"
#include "db/ui/listviews.h"
#include "finance/debts.h"
#include "finance/ui/debtaccountwindow.h"
#include "finance/ui/debtstatementwindow.h"
#include "users/session.h"
#include "users/ui/pageactions.h"

#include <QApplication>
#include <algorithm>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
const QString no = QStringLiteral("NO");
const QString deleteQuestion = QStringLiteral(
    "你确定要删除该欠款账户，删除账号将同步删除，欠款挂账信息以及回款信息,删除后无法找回！\r\n请谨慎操作");
constexpr int progressSteps = 50;

} // namespace

DebtPage::DebtPage(Session &session, QWidget *parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("欠款管理"));
    buildControls();
}

void DebtPage::buildControls()
{
    auto *toolbar = named<QToolBar>(QStringLiteral("工具条_欠款管理"), this);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The third text of an entry names the right its action needs; 导出 has an empty one. The double
    // click below passes the same 欠款回款 to runGated().
    addPageActions(toolbar, session_,
                   {{QStringLiteral("增加"), QStringLiteral("增加应收账户"), QStringLiteral("欠款新增"),
                     [this] { addAccount(); }},
                    {QStringLiteral("编辑"), QStringLiteral("编辑应收账户"), QStringLiteral("欠款修改"),
                     [this] { editAccount(); }},
                    {QStringLiteral("删除"), QStringLiteral("删除应收账户"), QStringLiteral("欠款删除"),
                     [this] { deleteAccount(); }},
                    {QStringLiteral("回款"), QStringLiteral("账务回款"), QStringLiteral("欠款回款"),
                     [this] { openStatement(); }},
                    {QStringLiteral("导出"), QStringLiteral("导出Excel"), QString(), [this] { exportList(); }}});

    searchColumn_ = named<QComboBox>(QStringLiteral("组合框_欠款查找"), this);
    searchColumn_->addItems(debtSearchCaptions());
    searchText_ = named<QLineEdit>(QStringLiteral("编辑框_欠款查找条件"), this);
    searchText_->setFixedWidth(140);
    searchText_->setClearButtonEnabled(true);
    auto *go = named<QPushButton>(QStringLiteral("按钮_欠款开始"), QStringLiteral("查询"), this);
    go->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(toolbar);
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("查找"), this));
    top->addWidget(searchColumn_);
    top->addWidget(searchText_);
    top->addWidget(go);

    model_ = new RecordTableModel(this);
    QList<ListColumn> columns;
    const QStringList headers = debtListHeaders();
    const QList<int> widths = debtListWidths();
    // Headers and widths are read by the same index, so both lists need the same length and order,
    // matching the column constants.
    for (int c = 0; c < headers.size(); ++c) {
        const bool numeric = c == DebtIdColumn || c == DebtCreditColumn || c == DebtBalanceColumn;
        columns.append({headers[c], widths[c], QString(), nullptr,
                        numeric ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter});
    }
    model_->setColumns(columns);
    list_ = makeReportList(QStringLiteral("超级列表框_欠款记录"), model_, this);
    sayWhenEmpty(list_, QStringLiteral("没有符合条件的欠款账户"));

    progressPanel_ = named<QFrame>(QStringLiteral("外形框_删除欠款"), this);
    progressPanel_->setFrameShape(QFrame::StyledPanel);
    progress_ = named<QProgressBar>(QStringLiteral("进度条_删除欠款"), progressPanel_);
    progress_->setRange(0, progressSteps);
    auto *panelLayout = new QHBoxLayout(progressPanel_);
    panelLayout->addWidget(new QLabel(QStringLiteral("正在删除欠款账户..."), progressPanel_));
    panelLayout->addWidget(progress_, 1);
    progressPanel_->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(3);
    layout->addLayout(top);
    layout->addWidget(list_, 1);
    layout->addWidget(progressPanel_);

    connect(go, &QPushButton::clicked, this, &DebtPage::search);
    connect(searchText_, &QLineEdit::returnPressed, this, &DebtPage::search);
    // A double click goes through the same check as the toolbar's 回款, so it opens nothing that the
    // button would refuse.
    connect(list_, &QTreeView::doubleClicked, this, [this] {
        if (selectedRow() >= 0)
            runGated(session_, QStringLiteral("欠款回款"), [this] { openStatement(); }, this);
    });
    dropControlCharactersInWindow(this);
}

void DebtPage::listAll() { fill(allDebtAccountsStatement()); }

// Repeats the last listing or search. Before the first one shown_ is not valid, and all accounts
// are listed.
void DebtPage::refresh() { fill(shown_.isValid() ? shown_ : allDebtAccountsStatement()); }

// Lists everything first, since the last search might not include the account. If the number is
// not found, the selection stays as fill() left it.
void DebtPage::listAllShowing(const QString &accountNumber)
{
    listAll();
    for (int r = 0; r < model_->rowCount(); ++r) {
        if (model_->text(r, DebtNumberColumn) == accountNumber) {
            list_->setCurrentIndex(model_->index(r, 0));
            list_->scrollTo(model_->index(r, 0));
            break;
        }
    }
}

// Reloads the list and selects the same account again by its ID, as its row may have moved. The
// statement is remembered even if reading fails, so refresh() can try it again; the list is
// emptied then, so that no old rows pass for the result.
void DebtPage::fill(const Statement &statement)
{
    // Has to be read before setRows() replaces the rows the selection refers to.
    const int row = selectedRow();
    const QString selectedId = row < 0 ? QString() : model_->text(row, DebtIdColumn);
    shown_ = statement;
    std::optional<std::vector<QStringList>> rows = readDebtList(session_.db, statement);
    if (!reportUnlessFilled(rows.has_value(), this)) {
        model_->clear();
        return;
    }
    model_->setRows(std::move(*rows));
    for (int r = 0; !selectedId.isEmpty() && r < model_->rowCount(); ++r) {
        if (model_->text(r, DebtIdColumn) == selectedId) {
            list_->setCurrentIndex(model_->index(r, 0));
            break;
        }
    }
}

void DebtPage::search()
{
    if (searchText_->text().isEmpty()) {
        Messages::show(QStringLiteral("查询条件不能为空！"), no, MsgIcon::None, this);
        return;
    }
    const Statement s = debtSearchStatement(session_.db.dialect(), searchColumn_->currentText(), searchText_->text());
    // An invalid statement leaves the list and the remembered statement untouched.
    if (s.isValid())
        fill(s);
}

// Gives -1 when nothing is selected, which callers must check. The view's row is used directly as
// a row of model_, which holds only while no sorting or filtering model sits between them.
int DebtPage::selectedRow() const
{
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void DebtPage::addAccount()
{
    auto *w = new DebtAccountWindow(session_, DebtAccountWindow::AddMode, {}, this);
    // A new account is shown at once, whatever the last search found.
    connect(w, &DebtAccountWindow::stored, this, [this, w] { listAllShowing(w->accountNumber()); });
    accountWindow_ = w;
    // open() returns at once, so the outcome arrives only through stored(), not as a return value.
    w->open();
}

void DebtPage::editAccount()
{
    const int row = selectedRow();
    if (row < 0) {
        Messages::warn(QStringLiteral("请选择需要修改的数据！"), no, this);
        return;
    }
    // The cells go over in column order, and the window edits the account as listed, not as read
    // afresh from the database.
    QStringList cells;
    for (int c = 0; c < model_->columnCount(); ++c)
        cells << model_->text(row, c);
    auto *w = new DebtAccountWindow(session_, DebtAccountWindow::EditMode, debtAccountFromListRow(cells), this);
    // Unlike adding, this keeps the last search, and fill() selects the edited account again.
    connect(w, &DebtAccountWindow::stored, this, &DebtPage::refresh);
    accountWindow_ = w;
    w->open();
}

// Deletes the selected account after a confirmation. The inner block ends the wait cursor before a
// result message appears.
void DebtPage::deleteAccount()
{
    const int row = selectedRow();
    if (row < 0) {
        Messages::warn(QStringLiteral("请选择需要删除的数据！"), no, this);
        return;
    }
    if (!Messages::askBeforeLoss(deleteQuestion, Messages::defaultTitle, MsgIcon::Warning, this))
        return;
    std::optional<DebtRemoval> removed;
    {
        const OverrideCursor wait;
        // An earlier deletion may have left a larger maximum, so the range is set again.
        progress_->setRange(0, progressSteps);
        progress_->setValue(0);
        progressPanel_->show();
        // The deletion blocks this thread, so the panel is painted now. Leaving out user input
        // keeps a click from starting another action in between.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        removed = deleteDebtAccount(session_.db, model_->text(row, DebtIdColumn).toLongLong());
        if (removed) {
            // Counts debt lines, repayments and the account itself: 70 lines and 9 repayments give
            // 80 steps. The maximum is raised from 50 to 80 first, because QProgressBar ignores a
            // value beyond its range; 6 steps leave it at 50.
            const int steps = removed->lines + removed->repayments + 1;
            progress_->setRange(0, std::max(progressSteps, steps));
            progress_->setValue(steps);
        }
        progressPanel_->hide();
    }
    if (!removed) {
        Messages::show(session_.db.failureText(QStringLiteral("欠款账户删除失败！")), no, MsgIcon::None, this);
        return;
    }
    Messages::show(QStringLiteral("欠款账号成功删除！"), QStringLiteral("OK"), MsgIcon::None, this);
    // Drops the last search and shows all remaining accounts.
    listAll();
}

// Reached from the toolbar and by double click. The statement window is given the account number,
// not the ID.
void DebtPage::openStatement()
{
    const int row = selectedRow();
    if (row < 0) {
        Messages::warn(QStringLiteral("请选择需要回款的数据！"), no, this);
        return;
    }
    auto *w = new DebtStatementWindow(session_, model_->text(row, DebtNumberColumn), this);
    statementWindow_ = w;
    w->open();
}

void DebtPage::exportList()
{
    const QString path =
        Messages::saveFileName(QStringLiteral("导出"), QString(), QStringLiteral("*.xls|*.xls|*.*|*.*"), this);
    // An empty path means that no file was chosen.
    if (path.isEmpty())
        return;
    // Writes the rows now in the model, so after a search only its results are exported.
    exportListToText(*model_, path, true, this);
}

} // namespace shopdesk
