#pragma once
// Timing helpers: every measurement is the median of several runs and is
// printed as one line "NAME: X ms, baseline Y ms, ratio R".
#include <QString>
#include <functional>

namespace shopdesk::bench {

double medianMs(int runs, const std::function<void()> &work);
// Processor time of the process (user + system) spent in work, median.
double medianCpuMs(int runs, const std::function<void()> &work);
void report(const QString &name, double ms, double baselineMs);

} // namespace shopdesk::bench
