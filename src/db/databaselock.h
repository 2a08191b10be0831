#pragma once
// Every instance running on the standalone database holds a shared lock of
// "data.db.lock" beside it for its whole life. Replacing the file (restore)
// or building it (first start) needs the lock alone, so it cannot happen
// under another instance that still writes to the file.
#include <QString>

namespace shopdesk {

class DatabaseLock {
public:
    DatabaseLock() = default;
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock &) = delete;
    DatabaseLock &operator=(const DatabaseLock &) = delete;

    // Shares the database with other instances; waits a while for one that
    // has it alone (a restore or first build in progress).
    bool share(const QString &databasePath);
    // The database alone: false (keeping a shared lock held before) while
    // another instance shares it, after waiting up to waitMs.
    bool takeAlone(const QString &databasePath, int waitMs = 0);
    // From alone back to shared.
    bool shareAgain();
    void release();

private:
    bool openFor(const QString &databasePath);

    int fd_ = -1;
    QString path_;
    bool shared_ = false;
};

} // namespace shopdesk
