#pragma once
// A progress bar that follows a copy on a worker thread.
#include "transfer/copyrelay.h"

class QProgressBar;
class QTimer;

namespace shopdesk {

// Busy until the copy tells its first step, then steps done of all; the
// timer it returns (a child of the bar) is stopped or deleted once the copy
// ended.
QTimer *followCopy(QProgressBar &bar, const CopyRelay &relay);

} // namespace shopdesk
