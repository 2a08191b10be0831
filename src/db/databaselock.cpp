#include "db/databaselock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace shopdesk {

namespace {

// As long as SQLite waits for a busy database.
constexpr int kWaitMs = 10000;

bool lockWithin(int fd, int operation, int waitMs)
{
    QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
}

} // namespace

DatabaseLock::~DatabaseLock() { release(); }

bool DatabaseLock::openFor(const QString &databasePath)
{
    const QString lockPath = databasePath + QStringLiteral(".lock");
    if (fd_ >= 0 && path_ == lockPath)
        return true;
    release();
    // flock() locks belong to the open file, so two instances (or two locks
    // in one process) exclude each other as they should.
    fd_ = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0)
        return false;
    path_ = lockPath;
    return true;
}

bool DatabaseLock::share(const QString &databasePath)
{
    if (!openFor(databasePath))
        return false;
    shared_ = lockWithin(fd_, LOCK_SH, kWaitMs);
    return shared_;
}

bool DatabaseLock::takeAlone(const QString &databasePath, int waitMs)
{
    if (!openFor(databasePath))
        return false;
    if (lockWithin(fd_, LOCK_EX, waitMs))
        return true;
    // Converting a shared lock first lets go of it: take it back.
    if (shared_)
        shared_ = lockWithin(fd_, LOCK_SH, kWaitMs);
    return false;
}

bool DatabaseLock::shareAgain()
{
    if (fd_ < 0)
        return false;
    shared_ = lockWithin(fd_, LOCK_SH, kWaitMs);
    return shared_;
}

void DatabaseLock::release()
{
    if (fd_ >= 0)
        ::close(fd_); // lets go of the lock
    fd_ = -1;
    path_.clear();
    shared_ = false;
}

} // namespace shopdesk
