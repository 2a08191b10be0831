#include "startup/snapshotmark.h"

#include "common/regularfile.h"
#include "db/dbconnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include <sys/stat.h>
#include <ctime>

namespace shopdesk {

using namespace Qt::StringLiterals;

namespace {

// Beside the snapshots, hidden: the newest verified snapshot, what its file
// looked like, and the mark of the database it was taken from.
const QString markFileName = u".自动备份-标记"_s;

// File times come from a coarse clock (a few milliseconds a tick): a write
// within one tick of the mark could leave the same times. A mark is only
// read once its files have been still for longer than that.
constexpr qint64 settleNs = 30'000'000;

qint64 nanoseconds(const timespec &t) { return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

qint64 nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return nanoseconds(t);
}

QByteArray bytesAt(const QString &path, qint64 offset, qint64 count)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(offset))
        return {};
    return f.read(count);
}

// Which file it is (a restore puts another in place), its size, and the
// times the kernel sets on every write (ctime cannot be set back by hand).
QString statText(const struct stat &st)
{
    return u"%1:%2:%3:%4:%5"_s.arg(qulonglong(st.st_dev))
        .arg(qulonglong(st.st_ino))
        .arg(qlonglong(st.st_size))
        .arg(nanoseconds(st.st_mtim))
        .arg(nanoseconds(st.st_ctim));
}

// One reading of the mark, and the latest time either file was changed.
QString readMark(const QString &file, qint64 *changedNs)
{
    struct stat main{};
    if (!isRegularFile(file) || ::stat(QFile::encodeName(file).constData(), &main) != 0)
        return {};
    *changedNs = nanoseconds(main.st_ctim);
    QString mark = u"db "_s + statText(main) + u' ' + QString::fromLatin1(bytesAt(file, 24, 4).toHex());
    // A missing log and an empty one both hold no transaction.
    struct stat wal{};
    const QString log = file + u"-wal"_s;
    if (::stat(QFile::encodeName(log).constData(), &wal) == 0 && wal.st_size > 0) {
        *changedNs = std::max(*changedNs, nanoseconds(wal.st_ctim));
        mark += u" wal "_s + statText(wal) + u' ' + QString::fromLatin1(bytesAt(log, 0, 32).toHex());
    }
    return mark;
}

struct StoredMark {
    QString snapshot; // file name in the folder
    QString snapshotState;
    QString mark;
};

QString snapshotState(const QString &path)
{
    struct stat st{};
    if (!isRegularFile(path) || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return statText(st);
}

StoredMark readStored(const QString &folder)
{
    const QString path = QDir(folder).filePath(markFileName);
    if (!isRegularFile(path))
        return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(f.read(4096)).split(u'\n');
    if (lines.size() < 3)
        return {};
    return {lines.at(0), lines.at(1), lines.at(2)};
}

void store(const QString &folder, const StoredMark &m)
{
    QSaveFile f(QDir(folder).filePath(markFileName));
    const QByteArray text = (QStringList{m.snapshot, m.snapshotState, m.mark}.join(u'\n') + u'\n').toUtf8();
    if (f.open(QIODevice::WriteOnly) && f.write(text) == text.size())
        f.commit();
}

} // namespace

// In WAL mode a commit writes its pages to the log (data.db-wal) and a
// checkpoint later copies them into the file itself; SQLite's own change
// counter in the header (bytes 24..27) is not kept up in this mode, and
// PRAGMA data_version only compares within one connection. So the mark is
// what any commit must change on disk: the log's size and header (a commit
// appends frames; a log started afresh gets new salts in its header) and
// the times the kernel gives both files on every write. The log is first
// checkpointed into the file and emptied where no reader holds it, so the
// last connection's checkpoint at the program's end writes nothing and the
// mark holds across a restart. Equal marks therefore mean no commit in
// between; a mark that cannot be read, or whose files were written within a
// clock tick, is no mark, and the snapshot is taken.
QString databaseFileMark(DbConnection &db)
{
    if (!db.isOpen() || db.dialect().engine() != Engine::Sqlite || db.filePath().isEmpty())
        return {};
    db.runMaintenance(u"pragma wal_checkpoint(truncate)"_s);
    for (int attempt = 0; attempt < 5; ++attempt) {
        qint64 changed = 0;
        const QString mark = readMark(db.filePath(), &changed);
        if (mark.isEmpty())
            return {};
        const qint64 age = nowNs() - changed;
        if (age > settleNs)
            return mark;
        QThread::usleep(std::max<qint64>(settleNs - age, 0) / 1000 + 1000);
    }
    return {};
}

AutoBackupResult takeAutoBackupWhenChanged(DbConnection &db, const QString &folder, const QDateTime &now,
                                           const AutoBackupRules &rules, bool unlessUnchanged,
                                           const std::function<bool(const QString &part)> &startingCopy)
{
    const QString before = databaseFileMark(db);
    if (unlessUnchanged && !before.isEmpty()) {
        const StoredMark stored = readStored(folder);
        const QString newest = QDir(folder).filePath(stored.snapshot);
        // The snapshot must still be there as it was written and checked.
        if (stored.mark == before && autoBackupSnapshot(stored.snapshot) && !stored.snapshotState.isEmpty()
            && snapshotState(newest) == stored.snapshotState) {
            AutoBackupResult skipped;
            skipped.ok = true;
            skipped.skipped = true;
            skipped.file = newest;
            skipped.datedAfterToday = latestSnapshotDateAfter(folder, now.date());
            return skipped;
        }
    }
    AutoBackupResult result = takeAutoBackup(db, folder, now, rules, startingCopy);
    if (!result.ok)
        return result;
    // Only a database that stood still during the copy is known to be what
    // the snapshot holds.
    if (!before.isEmpty() && databaseFileMark(db) == before)
        store(folder, {QFileInfo(result.file).fileName(), snapshotState(result.file), before});
    else
        QFile::remove(QDir(folder).filePath(markFileName));
    return result;
}

} // namespace shopdesk
