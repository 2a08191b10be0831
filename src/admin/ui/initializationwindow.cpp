#include "admin/ui/initializationwindow.h"

#include "admin/initialization.h"
#include "common/messages.h"
#include "common/ui/formkit.h"
#include "users/session.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace shopdesk {

namespace {
constexpr int tickColumns = 4;

// The result replaces the caption of the box, which is why run() takes the captions of failed
// entries from initializationTicks() and not from the boxes.
void showOutcome(QCheckBox *box, bool done)
{
    box->setText(done ? QStringLiteral("执行成功") : QStringLiteral("执行失败"));
    QPalette pal = box->palette();
    pal.setColor(QPalette::WindowText, done ? QColor(0x00, 0x80, 0x00) : QColor(0xd0, 0x00, 0x00));
    box->setPalette(pal);
}
} // namespace

InitializationWindow::InitializationWindow(Session &session, QWidget *parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("系统初始化"));
    setWindowTitle(QStringLiteral("系统初始化"));

    group_ = named<QGroupBox>(QStringLiteral("分组框_初始化类别"), QStringLiteral("请选择要初始化的类别"), this);
    auto *grid = new QGridLayout(group_);
    grid->setHorizontalSpacing(18);
    const QList<InitializationTick> &ticks = initializationTicks();
    for (int i = 0; i < ticks.size(); ++i) {
        auto *box = named<QCheckBox>(ticks.at(i).objectName, ticks.at(i).caption, group_);
        grid->addWidget(box, i / tickColumns, i % tickColumns);
        ticks_.append(box);
    }

    progress_ = named<QProgressBar>(QStringLiteral("进度条_进度"), this);
    // Empty until a run sets its maximum to the number of ticked boxes.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setTextVisible(false);

    auto *warning = named<QLabel>(QStringLiteral("标签_警告"),
                                  QStringLiteral("系统初始化运行中是不可以被打断的。\r\n"
                                                 "数据无价，请谨慎操作，执行成功无法找回。"),
                                  this);
    QPalette pal = warning->palette();
    pal.setColor(QPalette::WindowText, QColor(0xd0, 0x00, 0x00));
    warning->setPalette(pal);

    start_ = named<QPushButton>(QStringLiteral("按钮_系统初始化"), QStringLiteral("系统初始化"), this);
    close_ = named<QPushButton>(QStringLiteral("按钮_关闭"), QStringLiteral("关闭"), this);
    // Enter never starts an erase.
    for (QPushButton *b : {start_, close_}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(warning, 1);
    buttons->addWidget(start_);
    buttons->addWidget(close_);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group_);
    layout->addWidget(progress_);
    layout->addLayout(buttons);

    connect(start_, &QPushButton::clicked, this, &InitializationWindow::run);
    connect(close_, &QPushButton::clicked, this, &InitializationWindow::reject);
}

void InitializationWindow::pause()
{
    if (pauseMs <= 0)
        return;
    // The local loop keeps the window painted during the wait, but it also delivers clicks and
    // close requests. That is why run() sets its locks before the first pause.
    QEventLoop loop;
    QTimer::singleShot(pauseMs, &loop, &QEventLoop::quit);
    loop.exec();
}

void InitializationWindow::run()
{
    // The slot is public, so it can be called without the button. The button stays disabled after
    // a run, so one window does one run, even if nothing was ticked.
    if (running_ || !start_->isEnabled())
        return;
    running_ = true;
    start_->setEnabled(false);
    close_->setEnabled(false);
    // The ticks read at the press are the ones processed; from then on the
    // boxes only show the outcome (disabled boxes would grey it out).
    for (QCheckBox *box : ticks_) {
        // The first setting stops the mouse. The other two keep the keyboard away, including from
        // a box that has the focus at this moment.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setFocusPolicy(Qt::NoFocus);
        box->clearFocus();
    }
    QList<int> chosen;
    for (int i = 0; i < ticks_.size(); ++i) {
        if (ticks_.at(i)->isChecked())
            chosen << i;
    }
    // A maximum of 0 would turn the bar into a busy indicator that never stops.
    progress_->setRange(0, qMax(1, int(chosen.size())));
    progress_->setValue(0);

    QStringList failed;
    const QList<InitializationTick> &ticks = initializationTicks();
    for (int i : chosen) {
        pause();
        // A failed table does not stop the run. The bar counts successes only: with five boxes
        // ticked and one failure it ends at 4 of 5.
        const bool done = emptyTable(session_.db, ticks.at(i).table);
        showOutcome(ticks_.at(i), done);
        if (done)
            progress_->setValue(progress_->value() + 1);
        else
            failed << ticks.at(i).caption;
    }
    close_->setEnabled(true);
    running_ = false;

    const InitializationOutcome outcome = initializationOutcome(failed);
    Messages::show(outcome.text, outcome.title, outcome.allDone ? MsgIcon::None : MsgIcon::Warning, this);
}

void InitializationWindow::reject()
{
    // Esc and the close box wait for a run to end.
    if (running_)
        return;
    QDialog::reject();
}

void InitializationWindow::closeEvent(QCloseEvent *event)
{
    if (running_) {
        // Ignoring the event keeps the window open when the title bar is used during a run.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace shopdesk
