/*
 * Times work over several runs, by wall clock or processor time, and prints the median beside a
 * baseline. The median keeps one slow run from shifting the result. The run count must be at least
 * 1, as an empty list has no middle.
 */
#include "measure.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace shopdesk::bench {

namespace {
// Takes a copy, so sorting leaves the caller's order alone. Four values give the third smallest.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Counts all threads of the process, but not time spent waiting.
double cpuNowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}
} // namespace

double medianMs(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    return median(times);
}

std::pair<double, double> pairedMedianCpuMs(int runs, const std::function<void()> &work,
                                            const std::function<void()> &baseline)
{
    std::vector<double> a;
    std::vector<double> b;
    for (int i = 0; i < runs; ++i) {
        // Taking turns spreads slow drifts of the machine over both sides.
        a.push_back(medianCpuMs(1, work));
        b.push_back(medianCpuMs(1, baseline));
    }
    return {median(a), median(b)};
}

double medianCpuMs(int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = cpuNowMs();
        work();
        times.push_back(cpuNowMs() - start);
    }
    return median(times);
}

void report(const QString &name, double ms, double baselineMs)
{
    // A baseline of 0 prints ratio 0.00 instead of dividing by it.
    std::printf("%s: %.1f ms, baseline %.1f ms, ratio %.2f\n", qPrintable(name), ms, baselineMs,
                baselineMs > 0 ? ms / baselineMs : 0.0);
    std::fflush(stdout);
}

} // namespace shopdesk::bench
