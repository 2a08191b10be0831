#pragma once
// Timing helpers: every measurement is the median of several runs and is
// printed as one line "NAME: X ms, baseline Y ms, ratio R".
#include <QString>
#include <functional>
#include <utility>

namespace shopdesk::bench {

double medianMs(int runs, const std::function<void()> &work);
// Processor time of the process (user + system) spent in work, median.
double medianCpuMs(int runs, const std::function<void()> &work);
// Processor-time medians of work and of its baseline, run in turns so that
// a busy machine weighs on both alike.
std::pair<double, double> pairedMedianCpuMs(int runs, const std::function<void()> &work,
                                            const std::function<void()> &baseline);
void report(const QString &name, double ms, double baselineMs);

} // namespace shopdesk::bench
