#pragma once
// What the clerk feels of a step in the window: a timer on the window's
// thread ticks every few milliseconds, and the longest gap between two ticks
// while the step runs is the longest time the window did not answer. A step
// lasts from its start until the window is done with it (lists filled,
// background work ended), and prints one line
// "STEP: longest stall X ms, total Y ms".
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace shopdesk::bench {

class StallMeter : public QObject {
public:
    explicit StallMeter(int tickMs = 5);

    // Starts step from the event loop and lets the loop run until done()
    // holds (checked once step has returned), at most limitMs; prints the
    // line. False when done() never held.
    bool measure(const QString &name, const std::function<void()> &step, const std::function<bool()> &done,
                 qint64 limitMs = 600000);

private:
    void tick();

    QTimer ticks_;
    QElapsedTimer clock_;
    qint64 lastTickNs_ = 0;
    qint64 longestGapNs_ = 0;
    std::function<void()> onTick_;
};

} // namespace shopdesk::bench
