/*
 * Builds a frameless tool window whose bar is a label widened inside a sunken panel. setPercent
 * drives it: the value is stored, the bar resized, and at 100 a timer is started that closes and
 * thereby deletes the window. That timer needs a running event loop, and a caller holding a
 * pointer must expect the window to vanish.
 */
#include "common/ui/exportprogresswindow.h"

#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace shopdesk {
namespace {
// Long enough for the user to see "done" before the window goes.
constexpr int closeDelayMs = 150;
} // namespace

ExportProgressWindow::ExportProgressWindow(QWidget *parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("导出进度"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::Box);
    setLineWidth(1);

    auto *caption = new QLabel(QStringLiteral("请稍候，正在导出数据..."), this);
    caption->setObjectName(QStringLiteral("标签_提示"));

    panel_ = new QFrame(this);
    panel_->setObjectName(QStringLiteral("外形框_进度"));
    panel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel_->setFixedSize(240, 20);

    // The bar is a filled label grown inside the panel; it carries the percent text.
    bar_ = new QLabel(panel_);
    bar_->setObjectName(QStringLiteral("标签_进度"));
    bar_->setAlignment(Qt::AlignCenter);
    bar_->setAutoFillBackground(true);
    bar_->setBackgroundRole(QPalette::Highlight);
    bar_->setForegroundRole(QPalette::HighlightedText);
    // Starts at width 0. The full width is 240 - 3 = 237 and the height 20 - 3 = 17.
    bar_->setGeometry(1, 1, 0, panel_->height() - 3);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(panel_);
    adjustSize();
}

void ExportProgressWindow::setPercent(int percent)
{
    percent_ = percent;
    const int full = panel_->width() - 3;
    if (percent >= 100) {
        bar_->resize(full, bar_->height());
        bar_->setText(QStringLiteral("已完成"));
        // With this as the context object, the timer does nothing if the window is destroyed
        // first.
        QTimer::singleShot(closeDelayMs, this, &QWidget::close);
        return;
    }
    // Multiplies before dividing, as integer division would otherwise give 0 below 100: 50 percent
    // is 237 * 50 / 100 = 118 pixels. A negative percent draws an empty bar.
    bar_->resize(full * std::max(percent, 0) / 100, bar_->height());
    bar_->setText(QString::number(percent) + QLatin1Char('%'));
}

void ExportProgressWindow::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    QRect area;
    // A tool window is a top-level window, placed in screen coordinates, so the parent's corner
    // has to be mapped.
    if (QWidget *owner = parentWidget())
        area = QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
    else if (QScreen *s = screen())
        area = s->availableGeometry();
    move(area.center() - rect().center());
}

} // namespace shopdesk
