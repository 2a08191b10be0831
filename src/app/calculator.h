#pragma once
#include <QString>

namespace shopdesk {

// The first desktop calculator found on PATH, or "" when there is none.
QString findCalculator();
// Starts it detached, without a shell; nothing is reported when none starts.
void startCalculator();

} // namespace shopdesk
