/*
 * Keeps one replaceable day function in a function-local static and falls back to the clock when
 * none is set or its date is invalid.
 */
#include "finance/businessday.h"

#include "common/clock.h"

namespace shopdesk {

namespace {
std::function<QDate()> &source()
{
    static std::function<QDate()> current;
    return current;
}
} // namespace

QDate businessDay()
{
    if (source()) {
        const QDate day = source()();
        if (day.isValid())
            return day;
    }
    return Clock::today();
}

void setBusinessDaySource(std::function<QDate()> s) { source() = std::move(s); }

} // namespace shopdesk
