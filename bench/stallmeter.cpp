#include "stallmeter.h"

#include <QEventLoop>

#include <algorithm>
#include <cstdio>

namespace shopdesk::bench {

namespace {
// Ticks in a row on which the step counts as done: slices and repaints
// queued behind the last check still come.
constexpr int doneTicks = 3;
} // namespace

StallMeter::StallMeter(int tickMs)
{
    ticks_.setTimerType(Qt::PreciseTimer);
    ticks_.setInterval(tickMs);
    connect(&ticks_, &QTimer::timeout, this, &StallMeter::tick);
    clock_.start();
}

void StallMeter::tick()
{
    const qint64 now = clock_.nsecsElapsed();
    longestGapNs_ = std::max(longestGapNs_, now - lastTickNs_);
    lastTickNs_ = now;
    if (onTick_)
        onTick_();
}

bool StallMeter::measure(const QString &name, const std::function<void()> &step, const std::function<bool()> &done,
                         qint64 limitMs)
{
    QEventLoop loop;
    bool returned = false;
    bool ended = false;
    int doneInARow = 0;
    qint64 startNs = 0;
    qint64 doneNs = 0;
    onTick_ = [&] {
        if (!returned)
            return;
        if (done()) {
            if (doneInARow++ == 0)
                doneNs = clock_.nsecsElapsed();
            if (doneInARow >= doneTicks) {
                ended = true;
                loop.quit();
            }
        } else {
            doneInARow = 0;
        }
        if (clock_.nsecsElapsed() - startNs > limitMs * 1000000)
            loop.quit();
    };
    QTimer::singleShot(0, this, [&] {
        startNs = clock_.nsecsElapsed();
        lastTickNs_ = startNs;
        longestGapNs_ = 0;
        step();
        // The time the step itself held the window counts as a gap too.
        tick();
        returned = true;
    });
    ticks_.start();
    loop.exec();
    ticks_.stop();
    onTick_ = nullptr;
    const qint64 endNs = ended ? doneNs : clock_.nsecsElapsed();
    std::printf("%s: longest stall %.1f ms, total %.1f ms%s\n", qPrintable(name), longestGapNs_ / 1e6,
                (endNs - startNs) / 1e6, ended ? "" : " (did not end)");
    std::fflush(stdout);
    return ended;
}

} // namespace shopdesk::bench
