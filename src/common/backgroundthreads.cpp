#include "common/backgroundthreads.h"

#include <QThreadPool>

namespace shopdesk {

QThreadPool &backgroundThreads()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        // A few waits at once (address, time, mail, a file load and a
        // cancelled one still finishing); more queue.
        p->setMaxThreadCount(4);
        return p;
    }();
    return *pool;
}

} // namespace shopdesk
