/*
 * Lists income and expense entries with their totals, and adds, changes and deletes them through
 * one shared set of entry fields. The period and search filters each build a Statement; fill()
 * keeps it in shown_, reads it in slices and counts the rows into counted_, and the model's
 * fillEnded signal puts the sums in the labels. Adding runs startAdding() then save(); changing
 * runs editSelected() then modify(). editedId_ and the enabled state of the two buttons keep these
 * paths apart. An edit also remembers the row as it was shown, which modify() hands to
 * updateExpense() with the new values.
 */
#include "finance/ui/expensepage.h"

#include "common/clock.h"
#include "common/datetext.h"
#include "common/messages.h"
#include "common/ui/exportgrid.h"
#include "common/ui/formkit.h"
#include "common/ui/gridprint.h"
#include "common/ui/lineboxes.h"
#include "common/ui/readfailure.h"
#include "common/ui/reportlist.h"
#include "config/ui/gridprintsettings.h"
#include "db/recordtablemodel.h"
#include "db/ui/editsave.h"
#include "db/ui/listviews.h"
#include "finance/businessday.h"
#include "finance/expenses.h"
#include "users/permissions.h"
#include "users/session.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
const QString on = QStringLiteral("ON");
const QString no = QStringLiteral("NO");
const QString hint = QStringLiteral("提示！");
const QString ok = QStringLiteral("OK");

QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = named<QPushButton>(name, caption, parent);
    b->setAutoDefault(false);
    return b;
}

QString totalText(const Money &m) { return QStringLiteral("￥") + m.groupedText(); }
} // namespace

ExpensePage::ExpensePage(Session &session, QWidget *parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("日常开支"));
    buildControls();
    // This also disables modify_, but not save_, which setEntryOpen() leaves to its callers; hence
    // the separate line below.
    setEntryOpen(false);
    save_->setEnabled(false);
}

void ExpensePage::buildControls()
{
    model_ = new RecordTableModel(this);
    model_->setColumns(expenseListColumns());
    // The totals are those of the whole list: shown once it is read.
    connect(model_, &RecordTableModel::fillEnded, this, [this](bool whole) {
        // After a failed read the sum covers only part of the list, so it is dropped and both
        // labels show zero.
        if (!reportUnlessFilled(whole, this))
            counted_ = ExpenseTotals();
        spent_->setText(totalText(counted_.spent));
        earned_->setText(totalText(counted_.earned));
    });
    grid_ = makeGrid(QStringLiteral("高级表格_日常开支"), model_, this);
    sayWhenEmpty(grid_, QStringLiteral("没有符合条件的收支记录"));
    // One whole row at a time: selectedRow() takes the first of selectedRows(), which reports only
    // rows selected across their full width.
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // The entry fields.
    date_ = named<QDateEdit>(QStringLiteral("日期框_开支时间"), this);
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date_->setDate(Clock::today());
    kind_ = named<QComboBox>(QStringLiteral("组合框_开支类型"), this);
    // editSelected() sets this box by index, 0 for expenseKind and 1 for incomeKind, so this order
    // must stay.
    kind_->addItems({expenseKind, incomeKind});
    category_ = named<QComboBox>(QStringLiteral("组合框_开支分类"), this);
    category_->setMinimumWidth(110);
    name_ = named<QLineEdit>(QStringLiteral("编辑框_开支名称"), this);
    amount_ = named<QLineEdit>(QStringLiteral("编辑框_支出金额"), this);
    amount_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    note_ = named<QPlainTextEdit>(QStringLiteral("编辑框_开支备注"), this);
    // Tab leaves the note for the next control instead of typing a tab into it.
    note_->setTabChangesFocus(true);
    note_->setFixedHeight(60);

    auto *entry = named<QGroupBox>(QStringLiteral("分组框_开支"), QStringLiteral("开支收入"), this);
    auto *form = new QGridLayout(entry);
    addFormRow(form, 0, 0, QStringLiteral("时    间："), date_);
    addFormRow(form, 0, 1, QStringLiteral("类型："), kind_);
    addFormRow(form, 0, 2, QStringLiteral("分类："), category_);
    addFormRow(form, 1, 0, QStringLiteral("开支名称："), name_);
    addFormRow(form, 1, 1, QStringLiteral("金    额："), amount_);
    addFormRow(form, 2, 0, QStringLiteral("备    注："), note_, 5);
    // The three field columns share the width: the name box and the note in
    // the first would otherwise give all of it to the date box above them.
    for (const int column : {1, 3, 5})
        form->setColumnStretch(column, 1);

    add_ = button(QStringLiteral("按钮_日常开支增加"), QStringLiteral("增加"), this);
    save_ = button(QStringLiteral("按钮_日常开支保存"), QStringLiteral("保存"), this);
    modify_ = button(QStringLiteral("按钮_日常开支修改"), QStringLiteral("修改"), this);
    auto *remove = button(QStringLiteral("按钮_日常开支删除"), QStringLiteral("删除"), this);
    auto *printButton = button(QStringLiteral("按钮_日常开支打印"), QStringLiteral("打印"), this);
    auto *exportButton = button(QStringLiteral("按钮_开支导出Excel"), QStringLiteral("导出EXCEL"), this);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {add_, save_, modify_, remove, printButton, exportButton})
        buttons->addWidget(b);
    buttons->addStretch(1);
    form->addLayout(buttons, 3, 0, 1, 6);

    // The filters.
    period_ = named<QComboBox>(QStringLiteral("组合框_开支显示"), this);
    period_->addItems(expensePeriods());
    // No period is chosen at first; showPeriod() then reads the whole table. Choosing any item,
    // the first included, is thus a change that runs the filter.
    period_->setCurrentIndex(-1);
    searchColumn_ = named<QComboBox>(QStringLiteral("组合框_开支查询列表"), this);
    searchColumn_->addItems({QStringLiteral("名称"), QStringLiteral("时间")});
    // With no column chosen search() returns at once, so the other search controls have no effect
    // until one is picked.
    searchColumn_->setCurrentIndex(-1);
    searchText_ = named<QLineEdit>(QStringLiteral("编辑框_开支查询"), this);
    searchText_->setClearButtonEnabled(true);
    searchDate_ = named<QDateEdit>(QStringLiteral("日期框_开支查询"), this);
    searchDate_->setCalendarPopup(true);
    searchDate_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    searchDate_->setDate(Clock::today());
    // The text box is added first and so is the one on view until searchColumnChosen() switches to
    // the date box.
    searchInput_ = new QStackedWidget(this);
    searchInput_->addWidget(searchText_);
    searchInput_->addWidget(searchDate_);
    searchInput_->setFixedWidth(130);
    categoryFilter_ = named<QComboBox>(QStringLiteral("组合框_开支分类查找"), this);
    categoryFilter_->setMinimumWidth(100);
    kindFilter_ = named<QComboBox>(QStringLiteral("组合框_开支类型查找"), this);
    // The empty item matches every kind.
    kindFilter_->addItems({QString(), expenseKind, incomeKind});
    spent_ = named<QLabel>(QStringLiteral("标签_支出"), QStringLiteral("0"), this);
    earned_ = named<QLabel>(QStringLiteral("标签_收入"), QStringLiteral("0"), this);
    for (QLabel *l : {spent_, earned_}) {
        l->setMinimumWidth(90);
        l->setStyleSheet(QStringLiteral("color: #b00000;"));
    }

    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("显示"), this));
    filters->addWidget(period_);
    filters->addSpacing(8);
    filters->addWidget(new QLabel(QStringLiteral("查询"), this));
    filters->addWidget(searchColumn_);
    filters->addWidget(searchInput_);
    filters->addWidget(new QLabel(QStringLiteral("分类"), this));
    filters->addWidget(categoryFilter_);
    filters->addWidget(new QLabel(QStringLiteral("类型"), this));
    filters->addWidget(kindFilter_);
    filters->addStretch(1);
    filters->addWidget(new QLabel(QStringLiteral("支出"), this));
    filters->addWidget(spent_);
    filters->addWidget(new QLabel(QStringLiteral("收入"), this));
    filters->addWidget(earned_);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(3);
    layout->addLayout(filters);
    layout->addWidget(grid_, 1);
    layout->addWidget(entry);
    dropControlCharactersInWindow(this);

    // The filters are connected only now, after their items and starting dates are set, so
    // building the page reads nothing from the database.
    connect(period_, &QComboBox::currentIndexChanged, this, &ExpensePage::applyPeriod);
    connect(searchText_, &QLineEdit::textChanged, this, &ExpensePage::search);
    connect(searchDate_, &QDateEdit::dateChanged, this, &ExpensePage::search);
    connect(categoryFilter_, &QComboBox::currentIndexChanged, this, &ExpensePage::search);
    connect(kindFilter_, &QComboBox::currentIndexChanged, this, &ExpensePage::search);
    // Choosing a column only swaps the input box. The list is read again at the next change of the
    // text, the date, the category or the kind.
    connect(searchColumn_, &QComboBox::currentIndexChanged, this, &ExpensePage::searchColumnChosen);
    // The right is checked in the button handlers, not in the slots: startAdding(), modify() and
    // removeSelected() ask for none themselves, so any other caller has to pass the gate first.
    // save() needs no gate of its own here because its button is enabled only by startAdding().
    connect(add_, &QPushButton::clicked, this, [this] {
        if (session_.gate(QStringLiteral("开支新增"), this))
            startAdding();
    });
    connect(save_, &QPushButton::clicked, this, &ExpensePage::save);
    connect(modify_, &QPushButton::clicked, this, [this] {
        if (session_.gate(QStringLiteral("开支修改"), this))
            modify();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (session_.gate(QStringLiteral("开支删除"), this))
            removeSelected();
    });
    connect(printButton, &QPushButton::clicked, this, &ExpensePage::print);
    connect(exportButton, &QPushButton::clicked, this, &ExpensePage::exportGrid);
    connect(grid_, &QTableView::doubleClicked, this, [this] {
        // Without the right a double-click does nothing, silently.
        if (checkPermission(session_.permissionText, QStringLiteral("开支修改")) == GateResult::Allowed)
            editSelected();
    });
    // setFocus() has an overload that takes a focus reason; qOverload<>() picks the one without
    // arguments, which fits returnPressed.
    connect(name_, &QLineEdit::returnPressed, amount_, qOverload<>(&QWidget::setFocus));
}

// Runs each time the page is activated, so entries and categories changed elsewhere show up. The
// list goes back to the period filter, even if a search was shown before.
void ExpensePage::activatePage()
{
    applyPeriod();
    fillCategories();
}

// Reads the categories again into the entry box and the filter box and puts back what was chosen
// in each, by text, since positions may have moved.
void ExpensePage::fillCategories()
{
    const QStringList names = expenseCategories(session_.db);
    const QString entered = category_->currentText();
    const QString filtered = categoryFilter_->currentText();
    // Clearing and refilling the filter changes its index, which would run search() several times
    // on half-filled boxes. The entry box has no such connection and needs no blocker.
    QSignalBlocker blockFilter(categoryFilter_);
    category_->clear();
    category_->addItems(names);
    categoryFilter_->clear();
    categoryFilter_->addItem(QString()); // every category
    categoryFilter_->addItems(names);
    // findText() gives -1 for a category that is gone, which leaves the entry box without a
    // choice.
    category_->setCurrentIndex(category_->findText(entered));
    // The filter has the empty item in front: with categories A and B it holds "", A, B, so B is
    // found at 2. A category that is gone gives -1, raised to 0, the empty item for every
    // category.
    categoryFilter_->setCurrentIndex(std::max(0, categoryFilter_->findText(filtered)));
}

void ExpensePage::applyPeriod() { showPeriod(0); }

// A showId of 0 keeps the row that is selected now; save() passes the ID of its new entry instead.
void ExpensePage::showPeriod(qint64 showId)
{
    // Nothing chosen yet: the whole table, as the page opens.
    const QString period = period_->currentText().isEmpty() ? QStringLiteral("全部") : period_->currentText();
    fill(expensePeriodStatement(session_.db.dialect(), period, businessDay()), showId);
}

void ExpensePage::search()
{
    const QString column = searchColumn_->currentText();
    if (column.isEmpty())
        return;
    // The date goes in as text made by dateText(), the same form in which entryOf() writes an
    // entry's date.
    const QString text = column == QStringLiteral("时间") ? dateText(searchDate_->date()) : searchText_->text();
    fill(expenseSearchStatement(session_.db.dialect(), column, text, categoryFilter_->currentText(),
                                kindFilter_->currentText()));
}

void ExpensePage::searchColumnChosen()
{
    // Both branches need one common pointer type, which QDateEdit and QLineEdit do not offer by
    // themselves; hence the casts to QWidget.
    searchInput_->setCurrentWidget(searchColumn_->currentText() == QStringLiteral("时间")
                                       ? static_cast<QWidget *>(searchDate_)
                                       : static_cast<QWidget *>(searchText_));
}

void ExpensePage::fill(const Statement &statement, qint64 showId)
{
    // Read before the fill, which replaces the rows. With showId 57 the result is 57; with showId
    // 0 and a selected row of ID 42 it is 42; with neither it is 0, and no row is selected
    // afterwards.
    const qint64 selectedId =
        showId ? showId : selectedRow() < 0 ? 0 : model_->text(selectedRow(), ExpenseIdColumn).toLongLong();
    // Kept so that removeSelected() can repeat the same read, whether it came from the period or
    // from a search.
    shown_ = statement;
    // The first rows at once, the rest in slices; each row counts in the
    // exact totals as it is read.
    counted_ = ExpenseTotals();
    // The counter adds to counted_ row by row, so the reset has to come before the read starts;
    // otherwise the sums of the previous list would be carried into this one.
    model_->fillInSlices(session_.db, statement, countingInto(counted_));
    // The row that was selected stays selected when it is still listed.
    if (selectedId)
        selectWhenRead(grid_, *model_, ExpenseIdColumn, QString::number(selectedId));
}

int ExpensePage::selectedRow() const
{
    const QModelIndexList rows = grid_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Opens or closes the entry fields except date_, which is left as it is. Closing also disables
// modify_, but opening does not enable it: that is for editSelected() alone, as startAdding()
// opens the same fields.
void ExpensePage::setEntryOpen(bool open)
{
    for (QWidget *w : std::initializer_list<QWidget *>{kind_, category_, name_, amount_, note_})
        w->setEnabled(open);
    if (!open)
        modify_->setEnabled(false);
}

// Leaves the date and the category alone, so the next entry starts with those of the last one. The
// kind goes back to no choice.
void ExpensePage::clearEntry()
{
    kind_->setCurrentIndex(-1);
    name_->clear();
    amount_->clear();
    note_->clear();
}

void ExpensePage::startAdding()
{
    // Forgets a row that was being edited, so that its ID cannot be used while a new entry is
    // typed.
    editedId_ = 0;
    setEntryOpen(true);
    modify_->setEnabled(false);
    clearEntry();
    save_->setEnabled(true);
    // Comes after setEntryOpen(true), because a disabled widget cannot take the focus.
    name_->setFocus();
}

namespace {
// The entry fields but the amount, which is read with the entry's checks.
Expense entryOf(const QDateEdit *date, const QComboBox *kind, const QComboBox *category, const QLineEdit *name,
                const QPlainTextEdit *note)
{
    Expense e;
    e.date = dateText(date->date());
    e.name = name->text();
    e.kind = kind->currentText();
    e.category = category->currentText();
    e.note = note->toPlainText();
    return e;
}
} // namespace

void ExpensePage::save()
{
    Expense e = entryOf(date_, kind_, category_, name_, note_);
    // This call also reads the amount text into the entry: entryOf() leaves the amount out, and
    // addExpense() below stores what is set here.
    const QString problem = expenseFormProblem(e, amount_->text());
    if (!problem.isEmpty()) {
        Messages::show(problem, on, MsgIcon::None, this);
        return;
    }
    qint64 newId = 0;
    // On failure the fields stay open and filled, so the clerk can try again without typing the
    // entry a second time.
    if (!addExpense(session_.db, e, &newId)) {
        Messages::show(session_.db.failureText(QStringLiteral("保存失败")), on, MsgIcon::None, this);
        return;
    }
    setEntryOpen(false);
    clearEntry();
    save_->setEnabled(false);
    // The list returns to the chosen period, not to a search shown before. The new row is selected
    // only if that period lists it.
    showPeriod(newId);
}

// Copies the selected row into the entry fields and remembers it for modify(). With no row
// selected it closes the entry and forgets the edited row.
void ExpensePage::editSelected()
{
    const int row = selectedRow();
    if (row < 0) {
        editedId_ = 0;
        setEntryOpen(false);
        return;
    }
    editedId_ = model_->text(row, ExpenseIdColumn).toLongLong();
    setEntryOpen(true);
    date_->setEnabled(true);
    modify_->setEnabled(true);
    // One entry at a time: a save now would store the edited row a second time.
    save_->setEnabled(false);
    // A date cell that cannot be read leaves the date box as it was.
    const QDate day = parseDateText(model_->text(row, ExpenseDateColumn));
    if (day.isValid())
        date_->setDate(day);
    name_->setText(model_->text(row, ExpenseNameColumn));
    kind_->setCurrentIndex(model_->text(row, ExpenseKindColumn) == expenseKind ? 0 : 1);
    const int category = category_->findText(model_->text(row, ExpenseCategoryColumn));
    if (category >= 0)
        category_->setCurrentIndex(category);
    // The shown text and the stored value are kept apart because the grid may show fewer digits.
    // If it shows 12.35 for a stored 12.345 and only the note is changed, modify() finds the text
    // untouched and saves 12.345.
    editedAmountShown_ = model_->text(row, ExpenseAmountColumn);
    editedAmountStored_ = storedExpenseAmount(session_.db, editedId_);
    amount_->setText(editedAmountShown_);
    note_->setPlainText(model_->text(row, ExpenseNoteColumn));
    // The values are given in the order of Expense's members, so a change there must be followed
    // here. The amount is the stored one. The zero used when none was found is not written over
    // anything, because modify() then skips updateExpense().
    editedShown_ = {editedId_,
                    model_->text(row, ExpenseDateColumn),
                    model_->text(row, ExpenseNameColumn),
                    model_->text(row, ExpenseKindColumn),
                    model_->text(row, ExpenseCategoryColumn),
                    editedAmountStored_.value_or(Money()),
                    model_->text(row, ExpenseNoteColumn)};
}

void ExpensePage::modify()
{
    if (editedId_ <= 0) {
        Messages::show(QStringLiteral("请选择需要修改的数据！"), hint, MsgIcon::None, this);
        return;
    }
    Expense e = entryOf(date_, kind_, category_, name_, note_);
    QString problem;
    // An untouched amount takes the stored value and has only the entry itself checked. A changed
    // one, or a row without a stored amount, is read from the text together with the checks.
    if (amount_->text() == editedAmountShown_ && editedAmountStored_) {
        e.amount = *editedAmountStored_;
        problem = expenseEntryProblem(e);
    } else {
        problem = expenseFormProblem(e, amount_->text());
    }
    if (!problem.isEmpty()) {
        // The fields stay open so the clerk can put the entry right.
        Messages::show(problem, on, MsgIcon::None, this);
        return;
    }
    // A row gone before the edit began shows nothing to save over.
    const EditSave saved = editedAmountStored_ ? updateExpense(session_.db, editedShown_, e) : EditSave::Changed;
    // From here on the edit ends whatever the outcome: unlike a rejected entry, a failed or
    // refused update also closes the fields, and the clerk has to open the row again.
    setEntryOpen(false);
    clearEntry();
    editedId_ = 0;
    if (!editSaved(session_.db, saved, QStringLiteral("修改信息失败！"), no, this))
        return;
    // Reads the period's list again with the selection kept; a search shown before gives way to
    // it.
    applyPeriod();
}

// Works on the row selected in the grid, not on editedId_, so no edit has to be open. Afterwards
// it repeats the statement in shown_, so a search stays in place, unlike after save() or modify().
void ExpensePage::removeSelected()
{
    const int row = selectedRow();
    if (row < 0) {
        Messages::show(QStringLiteral("请选中需要删除的数据！"), hint, MsgIcon::None, this);
        return;
    }
    if (!Messages::askBeforeLoss(QStringLiteral("确定要删除选中的这条记录吗？"), hint, MsgIcon::Warning, this))
        return;
    if (!deleteExpense(session_.db, model_->text(row, ExpenseIdColumn).toLongLong())) {
        Messages::show(session_.db.failureText(QStringLiteral("删除数据失败！")), no, MsgIcon::None, this);
        return;
    }
    Messages::show(QStringLiteral("删除数据成功！"), ok, MsgIcon::None, this);
    // The list and its totals are read again, so neither counts the removed row.
    if (shown_.isValid())
        fill(shown_);
    else
        model_->removeRowAt(row);
}

// Uses the same model, widths and options as print(); a change to one belongs in the other too, or
// the preview and the direct print will differ.
void ExpensePage::printTo(QPrinter *printer) const
{
    printGrid(printer, *model_, expenseGridWidths(), gridPrintOptions(session_.settings, QStringLiteral("宋体")));
}

void ExpensePage::print()
{
    previewGrid(*model_, expenseGridWidths(), gridPrintOptions(session_.settings, QStringLiteral("宋体")), this);
}

void ExpensePage::exportGrid() { exportGridToExcel(*model_, this); }

} // namespace shopdesk
