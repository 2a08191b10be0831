#pragma once
// Threads of the program's own for work that may wait long: downloads and
// mail (a hung server keeps its thread for the whole time-out) and reading
// large files. Qt's global pool is not used for these: the raster painter
// borrows its threads and waits for them, so on a small machine the windows
// would stop painting.
class QThreadPool;

namespace shopdesk {

QThreadPool &backgroundThreads();

} // namespace shopdesk
