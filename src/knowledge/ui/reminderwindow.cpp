/*
 * Builds a window with a reminder form on the left and the list of all reminders on the right.
 * Activating a line copies it into the boxes, and the three buttons write the boxes to the
 * database or delete the selected line. Each write that succeeds is followed by reload(), which
 * reads the whole list again, so row numbers and texts needed from the old list are taken before
 * it. The text boxes go through form_, while the day, hour and minute are separate controls that
 * are read and filled by hand.
 */
#include "knowledge/ui/reminderwindow.h"

#include "common/clock.h"
#include "common/messages.h"
#include "common/ui/formfields.h"
#include "common/ui/formkeys.h"
#include "common/ui/formkit.h"
#include "common/ui/lineboxes.h"
#include "common/ui/readfailure.h"
#include "common/ui/reportlist.h"
#include "db/recordset.h"
#include "db/recordtablemodel.h"
#include "db/ui/editsave.h"
#include "db/ui/listviews.h"
#include "knowledge/reminders.h"
#include "users/session.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
const QString no = QStringLiteral("NO");

// Fills the list with 0 to last inclusive, without leading zeros. showLine() looks items up by the
// plain number, so the texts must stay in that form.
QComboBox *numberCombo(const QString &objectName, int last, QWidget *parent)
{
    auto *combo = named<QComboBox>(objectName, parent);
    // Typed as well as chosen: "9" and Enter is quicker than the list.
    combo->setEditable(true);
    // Enter in an editable box would otherwise add the typed text to the list as a new item.
    combo->setInsertPolicy(QComboBox::NoInsert);
    for (int i = 0; i <= last; ++i)
        combo->addItem(QString::number(i));
    combo->setCurrentIndex(0);
    return combo;
}
} // namespace

ReminderWindow::ReminderWindow(Session &session, QWidget *parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("计划任务"));
    setWindowTitle(QStringLiteral("计划任务"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    reload();
}

ReminderWindow *ReminderWindow::openFor(Session &session, QWidget *parent)
{
    // The empty name matches any object name, so only the type counts. Without a parent there is
    // nothing to search, and each call makes a new window.
    ReminderWindow *w = parent ? parent->findChild<ReminderWindow *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!w)
        w = new ReminderWindow(session, parent);
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

// The form: caption, box, kind, grid row and column pair, span, limit. Row 1,
// the time, is made by hand.
QList<FormFields<Reminder>::Field> reminderFormFields()
{
    return {{{QStringLiteral("名称："), QStringLiteral("编辑框_标题"), FieldKind::Line, 0, 0, 1, reminderTitleLimit},
             &Reminder::title},
            {{QStringLiteral("备注："), QStringLiteral("编辑框_备注"), FieldKind::Text, 2}, &Reminder::note}};
}

void ReminderWindow::buildControls()
{
    auto *form = new QGridLayout;
    // The fields must be built first: control() and itemAtPosition() below pick out what this call
    // puts into the grid.
    form_.build(form, this);
    title_ = form_.control<QLineEdit>(&Reminder::title);
    // Cell (2, 0) holds the caption of the note, which stands level with the top of its box. If
    // the note moves to another row in reminderFormFields(), this position must follow, as an
    // empty cell gives a null pointer.
    form->itemAtPosition(2, 0)->setAlignment(Qt::AlignRight | Qt::AlignTop);
    day_ = named<QDateEdit>(QStringLiteral("日期框1"), this);
    day_->setCalendarPopup(true);
    day_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    day_->setDate(Clock::today());
    hour_ = numberCombo(QStringLiteral("组合框_时"), 23, this);
    minute_ = numberCombo(QStringLiteral("组合框_分"), 59, this);
    auto *add = named<QPushButton>(QStringLiteral("按钮_增加"), QStringLiteral("增加"), this);
    auto *change = named<QPushButton>(QStringLiteral("按钮_修改"), QStringLiteral("修改"), this);
    auto *remove = named<QPushButton>(QStringLiteral("按钮_删除"), QStringLiteral("删除"), this);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a box would
    // then click one of them.
    for (QPushButton *b : {add, change, remove})
        b->setAutoDefault(false);

    auto *timeRow = new QHBoxLayout;
    timeRow->setSpacing(3);
    timeRow->addWidget(day_, 1);
    timeRow->addWidget(hour_);
    timeRow->addWidget(named<QLabel>(QStringLiteral("标签_时"), QStringLiteral("时"), this));
    timeRow->addWidget(minute_);
    timeRow->addWidget(named<QLabel>(QStringLiteral("标签_分"), QStringLiteral("分"), this));
    auto *timeCell = new QWidget(this);
    timeCell->setLayout(timeRow);
    // The cell's own margins would push the day box out of line with the boxes above and below it.
    timeRow->setContentsMargins(0, 0, 0, 0);

    addFormRow(form, 1, 0, QStringLiteral("时间："), timeCell);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(add);
    buttons->addWidget(change);
    buttons->addWidget(remove);
    form->addLayout(buttons, 3, 0, 1, 2);
    // Tab and Enter go down the form: from the name to the time, then the
    // note; no button takes Enter, the list has three.
    followGridOrder(form, nullptr);

    list_ = new RecordTableModel(this);
    list_->setColumns(reminderListColumns());
    view_ = makeReportList(QStringLiteral("超级列表框1"), list_, this);
    view_->setMinimumWidth(500);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(view_, 1);
    resize(800, 320);
    dropControlCharactersInWindow(this);

    // Only activating a line fills the boxes; merely selecting another one leaves what has been
    // typed.
    connect(view_, &QTreeView::activated, this, &ReminderWindow::showLine);
    connect(add, &QPushButton::clicked, this, &ReminderWindow::addReminder);
    connect(change, &QPushButton::clicked, this, &ReminderWindow::changeReminder);
    connect(remove, &QPushButton::clicked, this, &ReminderWindow::deleteReminder);
}

// After a failed query or fill the list is emptied, so that old rows do not pass for the current
// ones.
bool ReminderWindow::reload()
{
    RecordSet rs(session_.db);
    const bool filled = rs.openQuery(allRemindersStatement()) && list_->fill(rs);
    if (!filled)
        list_->clear();
    return reportUnlessFilled(filled, this);
}

int ReminderWindow::selectedRow() const
{
    const QModelIndexList rows = view_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ReminderWindow::selectRow(int row) { selectListRow(view_, row); }

void ReminderWindow::showLine(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const int row = index.row();
    // The empty middle value is the reminder's time, which has no field in form_ and is set from
    // the list below.
    form_.fill({list_->text(row, ReminderTitle), {}, list_->text(row, ReminderNote)});
    const QDateTime time = reminderTimeOf(list_->text(row, ReminderTime));
    // A stored time that cannot be read leaves the day, hour and minute as they were. For 09:05
    // the items looked up are "9" and "5".
    if (time.isValid()) {
        day_->setDate(time.date());
        hour_->setCurrentIndex(hour_->findText(QString::number(time.time().hour())));
        minute_->setCurrentIndex(minute_->findText(QString::number(time.time().minute())));
    }
}

// The time is checked first, then the whole reminder with its texts. After a false result out may
// already be partly filled, so callers drop it.
bool ReminderWindow::reminderFromControls(Reminder &out)
{
    // The texts are read rather than the indexes, because a number may have been typed without
    // being chosen from the list.
    const std::optional<QDateTime> time = reminderTime(day_->date(), hour_->currentText(), minute_->currentText());
    if (!time) {
        // Stored, it would be a reminder that never comes.
        Messages::warn(invalidReminderTimeText(), no, this);
        return false;
    }
    out = {};
    form_.read(out);
    out.time = *time;
    if (const QString problem = reminderProblem(out); !problem.isEmpty()) {
        Messages::warn(problem, no, this);
        return false;
    }
    return true;
}

void ReminderWindow::addReminder()
{
    Reminder r;
    if (!reminderFromControls(r))
        return;
    qint64 id = 0;
    // The qualified name is needed: inside the class, addReminder alone means the slot.
    if (!shopdesk::addReminder(session_.db, r, &id)) {
        Messages::show(session_.db.failureText(QStringLiteral("计划增加失败！")), no, MsgIcon::None, this);
        return;
    }
    reload();
    // The position of the new row is up to the query's order, so it is found by the ID the insert
    // gave back. If the reload failed, the list is empty and nothing is selected.
    for (int row = 0; row < list_->rowCount(); ++row) {
        if (list_->text(row, ReminderId).toLongLong() == id)
            selectRow(row);
    }
}

void ReminderWindow::changeReminder()
{
    const int row = selectedRow();
    if (row < 0) {
        Messages::warn(QStringLiteral("请选择需要修改的计划！"), no, this);
        return;
    }
    Reminder r;
    if (!reminderFromControls(r))
        return;
    const qint64 id = list_->text(row, ReminderId).toLongLong();
    // The old values come from the list, since the boxes already hold the new ones. They go to
    // updateReminder() together with the edit.
    const Reminder shown{list_->text(row, ReminderTitle), reminderTimeOf(list_->text(row, ReminderTime)),
                         list_->text(row, ReminderNote)};
    if (!editSaved(session_.db, updateReminder(session_.db, id, shown, r), QStringLiteral("计划修改失败！"), no, this))
        return;
    reload();
    selectRow(row);
    // A saved change empties the name, hour and minute; the day and the note stay. The edit texts
    // are cleared along with the indexes because reminderFromControls() reads the text.
    title_->clear();
    hour_->setCurrentIndex(-1);
    hour_->clearEditText();
    minute_->setCurrentIndex(-1);
    minute_->clearEditText();
}

void ReminderWindow::deleteReminder()
{
    const int row = selectedRow();
    if (row < 0) {
        Messages::warn(QStringLiteral("请选择需要删除的计划！"), no, this);
        return;
    }
    if (!Messages::askBeforeLoss(QStringLiteral("你确定要删除该计划吗？"), QStringLiteral("提示"),
                                 MsgIcon::Information, this))
        return;
    if (!shopdesk::deleteReminder(session_.db, list_->text(row, ReminderId).toLongLong())) {
        Messages::show(session_.db.failureText(QStringLiteral("计划删除失败！")), no, MsgIcon::None, this);
        return;
    }
    reload();
    // The next reminder moves up into the deleted row's place. If row 4 of five was the last,
    // qMin(4, 3) selects the new last row, 3; an emptied list gives -1, which is also
    // selectedRow()'s value for no row.
    selectRow(qMin(row, list_->rowCount() - 1));
}

} // namespace shopdesk
