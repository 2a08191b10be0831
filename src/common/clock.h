#pragma once
// "Today" and "now" for the whole program. Tests fix the clock to a moment.
#include <QDate>
#include <QDateTime>

namespace shopdesk::Clock {
QDateTime now();
QDate today();
void setFixed(const QDateTime &moment); // an invalid moment returns to the system clock
} // namespace shopdesk::Clock
