/*
 * Polls the relay every 50 ms from a timer owned by the bar, so the copying thread never has to
 * touch the widget.
 */
#include "startup/ui/copyfollow.h"

#include <QProgressBar>
#include <QTimer>

namespace shopdesk {

QTimer *followCopy(QProgressBar &bar, const CopyRelay &relay)
{
    bar.setRange(0, 0);
    bar.setValue(0);
    auto *timer = new QTimer(&bar);
    QObject::connect(timer, &QTimer::timeout, &bar, [&bar, relay] {
        if (relay.total() <= 0)
            return;
        bar.setRange(0, relay.total());
        bar.setValue(relay.done());
    });
    timer->start(50);
    return timer;
}

} // namespace shopdesk
