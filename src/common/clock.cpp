/*
 * Gives the fixed moment while it is valid, otherwise the system's current local time.
 */
#include "common/clock.h"

namespace shopdesk::Clock {
namespace {
QDateTime fixedMoment;
}

QDateTime now() { return fixedMoment.isValid() ? fixedMoment : QDateTime::currentDateTime(); }
QDate today() { return now().date(); }
void setFixed(const QDateTime &moment) { fixedMoment = moment; }

} // namespace shopdesk::Clock
