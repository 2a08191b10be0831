#pragma once
// Threads of their own for downloads and mail. A hung server keeps its
// thread for the whole time-out; on Qt's global pool that thread is one the
// raster painter borrows, so on a small machine the windows would stop
// painting.
class QThreadPool;

namespace shopdesk {

QThreadPool &networkThreads();

} // namespace shopdesk
