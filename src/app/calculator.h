#pragma once
#include <QString>

namespace shopdesk {

// The first desktop calculator found on PATH, or "" when there is none.
QString findCalculator();
// Starts it detached, without a shell; false when none was found or it did
// not start.
bool startCalculator();

} // namespace shopdesk
