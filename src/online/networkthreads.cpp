#include "online/networkthreads.h"

#include <QThreadPool>

namespace shopdesk {

QThreadPool &networkThreads()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        // A few waits at once (address, time, mail); more queue.
        p->setMaxThreadCount(4);
        return p;
    }();
    return *pool;
}

} // namespace shopdesk
