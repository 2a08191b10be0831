#pragma once
// The day the business-data page is set to. The expense page's "当天" and
// "本月" filters follow that page's date box, not the clock; the page that
// owns the box installs its source, and without one the day is today.
#include <QDate>
#include <functional>

namespace shopdesk {

QDate businessDay();
// An empty function goes back to today.
void setBusinessDaySource(std::function<QDate()> source);

} // namespace shopdesk
