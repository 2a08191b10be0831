/*
 * Shows today's reminders one at a time, using a hidden list as the store and a few labels as the
 * view. reload() fills the list from the session's database and starts at the first reminder;
 * next() and previous() move position_ and then call showPosition(), which copies one row of the
 * list into the labels. position_ is 1-based while list rows are 0-based, and it is 0 exactly when
 * showPosition() has found the list empty.
 */
#include "knowledge/ui/todayreminders.h"

#include "common/clock.h"
#include "common/ui/formkit.h"
#include "common/ui/readfailure.h"
#include "common/ui/reportlist.h"
#include "db/recordtablemodel.h"
#include "db/ui/listviews.h"
#include "knowledge/reminders.h"
#include "users/session.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
QLabel *transparentLabel(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *label = named<QLabel>(objectName, text, parent);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

// The width is measured from the button's own font, as "<<" plus 16 pixels, so both step buttons
// come out equally wide. autoDefault is off so that Enter in a surrounding dialog does not press
// them.
QPushButton *stepButton(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *b = named<QPushButton>(objectName, text, parent);
    b->setAutoDefault(false);
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("<<")) + 16);
    return b;
}
} // namespace

TodayReminders::TodayReminders(Session &session, QWidget *parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("今日计划"));

    list_ = new RecordTableModel(this);
    list_->setColumns(reminderListColumns());
    // The store behind the labels; the clerk reads the labels.
    store_ = makeReportList(QStringLiteral("超级列表框_计划列表"), list_, this);
    // A hidden widget takes no room in the layout, so the store can be added below without moving
    // the panel.
    store_->hide();

    panel_ = named<QFrame>(QStringLiteral("外形框_温馨提示"), this);
    // The selector names the object, so the border and background apply to the frame and not to
    // the labels inside it. It must match the object name given to panel_ above.
    panel_->setStyleSheet(QStringLiteral("#外形框_温馨提示 { background: rgba(255, 255, 255, 200); "
                                         "border: 1px solid #9fb7d0; border-radius: 6px; }"));
    panel_->setFixedWidth(380);
    heading_ = transparentLabel(QStringLiteral("透明标签_温馨提示"), QStringLiteral("温馨提示："), panel_);
    // A changed copy of the label's font; title_ takes the same copy below.
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);
    counter_ = transparentLabel(QStringLiteral("透明标签_计划数目"), QStringLiteral("(0/0)"), panel_);
    previous_ = stepButton(QStringLiteral("按钮_计划上一个"), QStringLiteral("<"), panel_);
    next_ = stepButton(QStringLiteral("按钮_计划下一个"), QStringLiteral(">"), panel_);
    title_ = transparentLabel(QStringLiteral("透明标签_计划标题"), QStringLiteral("加载中..."), panel_);
    title_->setFont(bold);
    title_->setWordWrap(true);
    body_ = transparentLabel(QStringLiteral("透明标签_计划备注"), QStringLiteral("加载中..."), panel_);
    body_->setWordWrap(true);
    body_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    body_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *headRow = new QHBoxLayout;
    headRow->addWidget(heading_);
    headRow->addWidget(counter_);
    headRow->addStretch(1);
    headRow->addWidget(previous_);
    headRow->addWidget(next_);
    auto *panelLayout = new QVBoxLayout(panel_);
    panelLayout->setContentsMargins(10, 8, 10, 10);
    panelLayout->addLayout(headRow);
    panelLayout->addWidget(title_);
    panelLayout->addWidget(body_, 1);

    // The panel in the top left corner; the rest of the picture stays free.
    auto *row = new QHBoxLayout;
    row->addWidget(panel_);
    row->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addLayout(row);
    layout->addStretch(1);
    layout->addWidget(store_);

    connect(next_, &QPushButton::clicked, this, &TodayReminders::next);
    connect(previous_, &QPushButton::clicked, this, &TodayReminders::previous);
}

void TodayReminders::reload()
{
    const bool filled = fillRemindersOn(session_.db, Clock::today(), *list_);
    // Provisional: showPosition() turns it into 0 when the list came back empty. The labels are
    // brought up to date before a failed read is reported.
    position_ = 1;
    showPosition();
    reportUnlessFilled(filled, this);
}

void TodayReminders::showPosition()
{
    const int n = list_->rowCount();
    // No reminder today: only the picture.
    for (QWidget *w : {static_cast<QWidget *>(panel_), static_cast<QWidget *>(heading_),
                       static_cast<QWidget *>(counter_), static_cast<QWidget *>(title_), static_cast<QWidget *>(body_)})
        w->setVisible(n > 0);
    // With a single reminder there is nothing to step to, so both buttons go while the panel
    // stays.
    previous_->setVisible(n > 1);
    next_->setVisible(n > 1);
    if (n == 0) {
        position_ = 0;
        return;
    }
    // Keeps the position inside the list should it have become shorter: position 5 of 3 rows
    // becomes 3, which is row 2.
    position_ = qBound(1, position_, n);
    const int row = position_ - 1;
    counter_->setText(QStringLiteral("(%1/%2)").arg(position_).arg(n));
    title_->setText(list_->text(row, ReminderTitle));
    body_->setText(QStringLiteral("提示时间：") + list_->text(row, ReminderTime) + QStringLiteral("\n\n")
                   + list_->text(row, ReminderNote));
}

// Stops at the last reminder without wrapping round: at (3/3) nothing changes. On an empty list 0
// < 0 fails, so position_ stays 0.
void TodayReminders::next()
{
    if (position_ < list_->rowCount()) {
        ++position_;
        showPosition();
    }
}

void TodayReminders::previous()
{
    if (position_ > 1) {
        --position_;
        showPosition();
    }
}

} // namespace shopdesk
